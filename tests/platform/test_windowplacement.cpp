#include "platform/ui/WindowPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QScreen>
#include <QShowEvent>
#include <QTest>
#include <QVBoxLayout>

// Offscreen, a window's frame is known as soon as the window exists, so the window manager's
// late and at times half-built frames cannot be had here; what can: a window placed before its
// frame is known, reopened windows, and windows near the edges of the available area.

namespace {

// A dialog placed as the program's windows place themselves: as it is shown.
class Dialog : public QDialog
{
public:
    bool onScreen = false;

protected:
    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        if (event->spontaneous())
            return;
        if (onScreen)
            ui::centerOnScreen(this);
        else
            ui::centerOnMainWindow(this);
    }
};

QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

QMargins frameOf(const QWidget* w)
{
    const QRect f = w->frameGeometry(), g = w->geometry();
    return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
}

QString text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

class TestWindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void reopenedWindowOpensInTheSamePlace_data();
    void reopenedWindowOpensInTheSamePlace();
    void placedBeforeItExistsAsWhenShown();
    void keptOnTheAvailableArea_data();
    void keptOnTheAvailableArea();
    void layoutStillSizesTheDialog();

private:
    QWidget* m_main = nullptr;
};

void TestWindowPlacement::init()
{
    m_main = new QWidget(nullptr, Qt::Window);
    m_main->resize(648, 438);
    ui::setMainWindow(m_main);
    m_main->show();
    ui::centerOnScreen(m_main);
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
}

void TestWindowPlacement::cleanup()
{
    ui::setMainWindow(nullptr);
    delete m_main;
    m_main = nullptr;
}

void TestWindowPlacement::reopenedWindowOpensInTheSamePlace_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("onScreen");

    QTest::newRow("dialog on the main window") << QSize(568, 308) << false;
    QTest::newRow("odd size") << QSize(201, 213) << false;
    QTest::newRow("window on the screen") << QSize(364, 223) << true;
}

void TestWindowPlacement::reopenedWindowOpensInTheSamePlace()
{
    QFETCH(QSize, size);
    QFETCH(bool, onScreen);
    Dialog d;
    d.onScreen = onScreen;
    d.resize(size);
    QRect first;
    for (int i = 0; i < 4; ++i) {
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        if (i == 0)
            first = d.geometry();
        QCOMPARE(d.geometry(), first);
        d.hide();
    }
    const QRect over = onScreen ? available() : m_main->frameGeometry();
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    const QPoint off = d.frameGeometry().center() - over.center();
    QVERIFY2(off.manhattanLength() <= 1, qPrintable(text(d.frameGeometry()) + " over " + text(over)));
}

// The report preview is placed as it is made, before it exists on the screen and before its
// frame is known; it must open where a window placed as it is shown opens.
void TestWindowPlacement::placedBeforeItExistsAsWhenShown()
{
    const QSize size(700, 500);
    Dialog shown;
    shown.resize(size);
    shown.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown));

    QDialog early;
    early.resize(size);
    ui::centerOnMainWindow(&early);
    early.show();
    QVERIFY(QTest::qWaitForWindowExposed(&early));
    QCOMPARE(early.geometry(), shown.geometry());
    QCOMPARE(early.frameGeometry(), shown.frameGeometry());
}

void TestWindowPlacement::keptOnTheAvailableArea_data()
{
    // The main window's corner, as a share of the room the area leaves it; the window's size
    // against the area's.
    QTest::addColumn<QPointF>("mainAt");
    QTest::addColumn<QSizeF>("size");

    QTest::newRow("main window at the bottom right") << QPointF(1, 1) << QSizeF(0.6, 0.7);
    QTest::newRow("main window at the top left") << QPointF(0, 0) << QSizeF(0.6, 0.7);
    QTest::newRow("main window at the bottom left") << QPointF(0, 1) << QSizeF(0.9, 0.5);
    QTest::newRow("taller than the area") << QPointF(0.5, 0.5) << QSizeF(0.5, 1.2);
    QTest::newRow("wider than the area") << QPointF(1, 0.5) << QSizeF(1.3, 0.5);
    QTest::newRow("larger than the area") << QPointF(0.5, 0.5) << QSizeF(1.5, 1.5);
}

void TestWindowPlacement::keptOnTheAvailableArea()
{
    QFETCH(QPointF, mainAt);
    QFETCH(QSizeF, size);
    const QRect area = available();
    const QMargins mainFrame = frameOf(m_main);
    const QSize room = area.size() - m_main->frameGeometry().size();
    m_main->move(area.left() + qRound(room.width() * mainAt.x()), area.top() + qRound(room.height() * mainAt.y()));
    QTRY_VERIFY(area.contains(m_main->frameGeometry()));

    Dialog d;
    d.resize(qRound(area.width() * size.width()), qRound(area.height() * size.height()));
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(frameOf(&d), mainFrame);
    const QRect frame = d.frameGeometry();
    const QString where = text(frame) + " on " + text(area);
    if (frame.width() <= area.width()) {
        QVERIFY2(frame.left() >= area.left() && frame.right() <= area.right(), qPrintable(where));
    } else {
        QVERIFY2(frame.left() == area.left(), qPrintable(where));
    }
    if (frame.height() <= area.height()) {
        QVERIFY2(frame.top() >= area.top() && frame.bottom() <= area.bottom(), qPrintable(where));
    } else {
        QVERIFY2(frame.top() == area.top(), qPrintable(where));
    }
}

// Placing sets the position only: a dialog whose layout decides its size still gets the size
// its contents ask for when it is shown again.
void TestWindowPlacement::layoutStillSizesTheDialog()
{
    Dialog d;
    auto* layout = new QVBoxLayout(&d);
    layout->addWidget(new QLineEdit(&d));
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    const int before = d.height();
    d.hide();
    for (int i = 0; i < 8; ++i)
        layout->addWidget(new QLineEdit(&d));
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QVERIFY(d.height() > before);
    QCOMPARE(d.height(), d.sizeHint().height());
}

QTEST_MAIN(TestWindowPlacement)
#include "test_windowplacement.moc"
