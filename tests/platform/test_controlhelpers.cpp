#include "platform/formats/BgrColor.h"
#include "platform/ui/ControlFocus.h"
#include "platform/ui/ControlLook.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

class TestControlHelpers : public QObject
{
    Q_OBJECT

private slots:
    void bgrColours_data();
    void bgrColours();
    void systemColourComesFromThePalette();
    void tagIsZeroUntilSet();
    void controlColourIsTheBase();
    void focusMovesAmongTabStops();
    void displayLineCountsWrappedLines();
};

void TestControlHelpers::bgrColours_data()
{
    QTest::addColumn<quint32>("bgr");
    QTest::addColumn<QColor>("color");

    QTest::newRow("red is the low byte") << 0x0000FFu << QColor(255, 0, 0);
    QTest::newRow("blue is the high byte") << 0xFF0000u << QColor(0, 0, 255);
    QTest::newRow("row colour") << 0xF7FCF5u << QColor(0xF5, 0xFC, 0xF7);
    QTest::newRow("current row") << 0x80FFFFu << QColor(0xFF, 0xFF, 0x80);
    QTest::newRow("green") << 0x008000u << QColor(0, 0x80, 0);
}

void TestControlHelpers::bgrColours()
{
    QFETCH(quint32, bgr);
    QFETCH(QColor, color);
    QCOMPARE(fmt::colorFromBgr(bgr), color);
    QCOMPARE(fmt::bgrFromColor(color), bgr);
}

void TestControlHelpers::systemColourComesFromThePalette()
{
    QCOMPARE(fmt::colorFromBgr(fmt::clWindow), QGuiApplication::palette().color(QPalette::Base));
    QCOMPARE(fmt::colorFromBgr(fmt::clBtnFace), QGuiApplication::palette().color(QPalette::Button));
}

void TestControlHelpers::tagIsZeroUntilSet()
{
    QWidget w;
    QCOMPARE(ui::tag(&w), 0);
    ui::setTag(&w, 7);
    QCOMPARE(ui::tag(&w), 7);
    QCOMPARE(ui::tag(nullptr), 0);
}

void TestControlHelpers::controlColourIsTheBase()
{
    QLineEdit e;
    ui::setControlColor(&e, QColor(1, 2, 3));
    QCOMPARE(ui::controlColor(&e), QColor(1, 2, 3));
    QCOMPARE(e.palette().color(QPalette::Inactive, QPalette::Base), QColor(1, 2, 3));
}

// Labels, hidden and disabled controls are passed over, and the ends wrap round.
void TestControlHelpers::focusMovesAmongTabStops()
{
    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    auto* first = new QLineEdit(&w);
    auto* label = new QLabel(QStringLiteral("x"), &w);
    auto* disabled = new QLineEdit(&w);
    disabled->setEnabled(false);
    auto* hidden = new QLineEdit(&w);
    auto* check = new QCheckBox(&w);
    auto* last = new QLineEdit(&w);
    for (QWidget* c : { static_cast<QWidget*>(first), static_cast<QWidget*>(label), static_cast<QWidget*>(disabled),
             static_cast<QWidget*>(hidden), static_cast<QWidget*>(check), static_cast<QWidget*>(last) })
        layout->addWidget(c);
    w.show();
    hidden->hide();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    first->setFocus();
    ui::focusNextControl(first);
    QCOMPARE(QApplication::focusWidget(), check);
    ui::focusNextControl(check);
    QCOMPARE(QApplication::focusWidget(), last);
    ui::focusNextControl(last);
    QCOMPARE(QApplication::focusWidget(), first);
    ui::focusPreviousControl(first);
    QCOMPARE(QApplication::focusWidget(), last);
}

void TestControlHelpers::displayLineCountsWrappedLines()
{
    QPlainTextEdit e;
    e.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    e.resize(200, 300);
    const QString longLine = QString(QStringLiteral("word ")).repeated(60);
    e.setPlainText(QStringLiteral("first\n") + longLine + QStringLiteral("\nlast"));
    e.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    QCOMPARE(ui::displayLineAt(&e, 0), 0);
    QCOMPARE(ui::displayLineAt(&e, 6), 1); // start of the long paragraph
    const int lastStart = int(e.toPlainText().lastIndexOf(u'\n')) + 1;
    const int lastLine = ui::displayLineAt(&e, lastStart);
    QVERIFY2(lastLine > 3, qPrintable(QString::number(lastLine)));
    QCOMPARE(ui::displayLineAt(&e, lastStart - 1), lastLine - 1); // end of the long paragraph
}

QTEST_MAIN(TestControlHelpers)
#include "test_controlhelpers.moc"
