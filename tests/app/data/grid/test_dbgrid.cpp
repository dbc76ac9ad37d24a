#include "platform/data/ClientDataSet.h"
#include "platform/ui/DbGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

// The list grid as every list window shows it: row colours, the current row, and the
// grid and its dataset following each other.
class TestDbGrid : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        Fixture()
            : data({ { "Cislo", ds::FieldType::String, 15 }, { "Jmeno", ds::FieldType::String, 50 },
                { "Pocet", ds::FieldType::Integer } })
        {
            QFont font = window.font();
            font.setPixelSize(15);
            window.setFont(font);
            auto* layout = new QVBoxLayout(&window);
            grid = new ui::DbGrid;
            edit = new QLineEdit;
            layout->addWidget(grid);
            layout->addWidget(edit);
            grid->setColumns({ { "Cislo", "Číslo", 60 }, { "JMENO", "Jméno", 120 }, { "Pocet", "Počet", 70 } });
            grid->setDataSet(&data);
            grid->setDefaultRowHeight(20);
            data.createDataSet();
            for (int i = 1; i <= 5; ++i) {
                data.append();
                data.fieldByName("Cislo").setValue(QString("0%1").arg(i));
                data.fieldByName("Jmeno").setValue(QString("W%1").arg(i));
                data.fieldByName("Pocet").setValue(i * 111);
                data.post();
            }
            window.resize(300, 250);
            window.show();
            QApplication::setActiveWindow(&window);
        }

        QImage image() const { return grid->viewport()->grab().toImage(); }
        QRect cell(int row, int column) const { return grid->visualRect(grid->model()->index(row, column)); }

        ds::ClientDataSet data;
        QWidget window;
        ui::DbGrid* grid;
        QLineEdit* edit;
    };

    // A point of the cell's background, clear of its text.
    static QColor background(const QImage& image, const QRect& cell)
    {
        return image.pixelColor(cell.center().x(), cell.top() + 1);
    }

    // The horizontal extent of the text pixels, which differ from the background.
    static QPair<int, int> ink(const QImage& image, const QRect& cell)
    {
        const QColor bg = background(image, cell);
        int left = cell.right();
        int right = cell.left();
        for (int x = cell.left(); x < cell.right(); ++x)
            for (int y = cell.top() + 2; y < cell.bottom() - 1; ++y)
                if (image.pixelColor(x, y) != bg) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return { left, right };
    }

private Q_SLOTS:
    void rowColours_data()
    {
        QTest::addColumn<bool>("focus");
        QTest::newRow("grid with the focus") << true;
        QTest::newRow("grid without the focus") << false;
    }
    void rowColours()
    {
        QFETCH(bool, focus);
        Fixture f;
        f.data.setRecNo(3);
        (focus ? static_cast<QWidget*>(f.grid) : f.edit)->setFocus();
        QTRY_COMPARE(f.grid->hasFocus(), focus);

        const QImage image = f.image();
        const QColor white(255, 255, 255), even(245, 252, 247), current(255, 255, 128);
        for (int column = 0; column < 3; ++column) {
            QCOMPARE(background(image, f.cell(0, column)), white);
            QCOMPARE(background(image, f.cell(1, column)), even);
            QCOMPARE(background(image, f.cell(2, column)), current);
            QCOMPARE(background(image, f.cell(3, column)), even);
            QCOMPARE(background(image, f.cell(4, column)), white);
        }
    }

    void textColourAndAlignment()
    {
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Text, QColor(0, 0, 255));
        QApplication::setPalette(palette);
        Fixture f;
        f.data.setRecNo(2);
        const QImage image = f.image();

        // The current row's text, too, is in the window-text colour.
        for (int row : { 0, 1 }) {
            const QRect cell = f.cell(row, 1);
            bool blue = false;
            for (int x = cell.left(); x < cell.right() && !blue; ++x)
                for (int y = cell.top(); y < cell.bottom() && !blue; ++y) {
                    const QColor c = image.pixelColor(x, y);
                    blue = c.blue() > 200 && c.red() < 60 && c.green() < 60;
                }
            QVERIFY2(blue, qPrintable(QString("row %1").arg(row)));
        }
        QApplication::setPalette(QPalette());

        // Text left, numbers right, 2 pixels in from the cell's side.
        const QRect name = f.cell(0, 1), number = f.cell(0, 2);
        QVERIFY(ink(image, name).first >= name.left() + 2);
        QVERIFY(ink(image, name).second < name.center().x());
        QVERIFY(ink(image, number).first > number.center().x());
        QVERIFY(ink(image, number).second <= number.right() - 3);
    }

    void textToTheCellsEdge_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("a time in the reservations' 50-pixel column") << "12:00:00";
        QTest::newRow("a text wider than its column") << QString(12, QChar(0x2588)); // full blocks
    }

    // A left-aligned text starts 2 pixels in and may use the cell to its last pixel: in
    // Arial 12 pixels "12:00:00" shows whole in 50 pixels, and a wider text is cut only
    // at the cell's edge.
    void textToTheCellsEdge()
    {
        QFETCH(QString, text);
        ds::ClientDataSet data({ { "CasDo", ds::FieldType::String, 20 } });
        data.createDataSet();
        data.append();
        data.fieldByName("CasDo").setValue(text);
        data.post();
        QWidget window;
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(12);
        window.setFont(font);
        auto* grid = new ui::DbGrid(&window);
        grid->setColumns({ { "CasDo", "Čas do", 50 } });
        grid->setDataSet(&data);
        grid->setGeometry(0, 0, 200, 100);
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // The cell as the grid paints it, and the text drawn alone, uncut, at the same place;
        // the column inside the 2 pixels before the text gives the background.
        const QImage image = grid->viewport()->grab().toImage();
        const QRect cell = grid->visualRect(grid->model()->index(0, 0)).adjusted(0, 0, -1, 0); // less the column line
        const QColor bg = image.pixelColor(cell.left(), cell.center().y());
        QImage alone(cell.left() + 300, image.height(), QImage::Format_RGB32);
        alone.fill(bg);
        QPainter p(&alone);
        p.setFont(font);
        p.drawText(QRect(cell.left() + 2, cell.top(), 290, cell.height()), Qt::AlignLeft | Qt::TextSingleLine, text);
        p.end();
        auto inkColumns = [&](const QImage& i, int right) {
            int first = -1, last = -1;
            for (int x = cell.left(); x <= right; ++x)
                for (int y = cell.top(); y <= cell.bottom(); ++y)
                    if (i.pixelColor(x, y) != bg) {
                        first = first < 0 ? x : first;
                        last = x;
                        break;
                    }
            return std::pair { first, last };
        };
        const auto [shownLeft, shownRight] = inkColumns(image, cell.right());
        const auto [textLeft, textRight] = inkColumns(alone, alone.width() - 1);
        QVERIFY(textLeft > cell.left());
        QCOMPARE(shownLeft, textLeft);
        QCOMPARE(shownRight, std::min(textRight, cell.right()));
    }

    void followsDataSet()
    {
        Fixture f;
        QSignalSpy change(&f.data, &ds::DataSet::dataChange);
        f.data.setRecNo(4);
        QCOMPARE(f.grid->currentIndex().row(), 3);

        QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, f.cell(1, 2).center());
        QCOMPARE(f.data.recNo(), 2);
        QTest::keyClick(f.grid, Qt::Key_Down);
        QCOMPARE(f.data.recNo(), 3);
        QCOMPARE(change.count(), 3);

        QSignalSpy dbl(f.grid, &ui::DbGrid::dblClicked);
        QTest::mouseDClick(f.grid->viewport(), Qt::LeftButton, {}, f.cell(0, 0).center());
        QCOMPARE(dbl.count(), 1);
        QCOMPARE(f.data.recNo(), 1);

        // A changed value shows at once; a closed dataset leaves an empty grid.
        f.data.edit();
        f.data.fieldByName("Jmeno").setValue("Nové jméno");
        QCOMPARE(f.grid->model()->index(0, 1).data().toString(), QString("Nové jméno"));
        f.data.post();
        f.data.close();
        QCOMPARE(f.grid->model()->rowCount(), 0);
    }

    void cellPainter()
    {
        Fixture f;
        f.grid->setCellPainter([](QPainter& p, const ui::GridCell& cell) {
            p.fillRect(cell.rect, cell.column == 1 ? Qt::red : Qt::green);
        });
        const QImage image = f.image();
        QCOMPARE(background(image, f.cell(0, 1)), QColor(Qt::red));
        QCOMPARE(background(image, f.cell(0, 0)), QColor(Qt::green));
    }
};

QTEST_MAIN(TestDbGrid)
#include "test_dbgrid.moc"
