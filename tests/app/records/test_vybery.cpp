#include "RezervaceTestKit.h"
#include "app/data/Udm.h"
#include "app/records/UNepr.h"
#include "app/records/URezVoz.h"
#include "app/records/UUzivDet.h"
#include "app/records/Unit2.h"
#include "controls/kodraComboBox.h"
#include "platform/fb/ClientLibrary.h"
#include "platform/formats/Clock.h"
#include "platform/formats/FormatSettings.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QScrollBar>
#include <QTest>
#include <memory>

namespace {

// Rows of the open list that show whole, top to bottom.
int shownLines(QAbstractItemView* view)
{
    const int height = view->viewport()->height();
    int lines = 0;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const QRect r = view->visualRect(view->model()->index(row, 0));
        lines += r.top() >= 0 && r.bottom() < height;
    }
    return lines;
}

} // namespace

// The drop-down lists of the windows as the user meets them: how many lines an open list
// shows, and Esc on an open list against Esc on the window.
class TestVybery : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<logintest::DmOnDatabase> m_dm;

    // The window by its name in the table, shown and active.
    static std::unique_ptr<QDialog> open(const QString& window)
    {
        std::unique_ptr<QDialog> w;
        if (window == "reservations")
            w = std::make_unique<TFRezVoz>();
        else if (window == "absences")
            w = std::make_unique<TFNepr>();
        else if (window == "patients")
            w = std::make_unique<TForm2>();
        else
            w = std::make_unique<TFUzivDet>();
        w->show();
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w.get()))
            qWarning("the window did not become active");
        return w;
    }

    static void windowsAndLists()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("scrollBar");
        // clang-format off
        QTest::newRow("reservations, 35 resources") << "reservations" << "cbVozy" << 30 << true;
        QTest::newRow("reservations, 42 years") << "reservations" << "cbRok" << 30 << true;
        QTest::newRow("reservations, 12 months") << "reservations" << "cbMesic" << 12 << false;
        QTest::newRow("absences, 42 years") << "absences" << "cbRok" << 30 << true;
        QTest::newRow("absences, 12 months") << "absences" << "cbMesic" << 12 << false;
        QTest::newRow("patients, order of care records") << "patients" << "scTriditDekurz" << 2 << false;
        QTest::newRow("user, rights") << "user" << "scPrava" << 7 << false;
        // clang-format on
    }

private Q_SLOTS:
    void initTestCase()
    {
        fmt::fixProgramFormats();
        fmt::Clock::setNow(QDateTime(QDate(2025, 3, 10), QTime(9, 0)));
        m_db = std::make_unique<TestDatabase>(TestDatabase::Mode::Embedded);
        m_dm = std::make_unique<logintest::DmOnDatabase>(*m_db);
        const QString id = logintest::addUser(m_db->connection, "1", "Správce Systému", QString(), 4);
        logintest::setLogin(id, "Správce Systému", 4);
        for (int i = 1; i <= 35; ++i)
            rezervacetest::addResource(
                m_db->connection, QStringLiteral("Prostředek %1").arg(i, 2, 10, QChar(u'0')), "clRed");
    }

    void cleanupTestCase()
    {
        m_dm.reset();
        m_db.reset();
        delete dm;
        dm = nullptr;
        fmt::Clock::reset();
        fb::ClientLibrary::shutdownAll();
    }

    void linesOfAnOpenList_data() { windowsAndLists(); }

    // An open list shows the lines its window gives, the rest by its scroll bar.
    void linesOfAnOpenList()
    {
        QFETCH(QString, window);
        QFETCH(QString, list);
        QFETCH(int, lines);
        QFETCH(bool, scrollBar);
        const auto w = open(window);
        auto* box = w->findChild<TkdComboBox*>(list);
        QVERIFY(box);
        box->showPopup();
        QAbstractItemView* view = box->view();
        QTRY_VERIFY(view->isVisible());
        QCOMPARE(shownLines(view), lines);
        QCOMPARE(view->verticalScrollBar()->isVisible(), scrollBar);
        box->hidePopup();
    }

    void escClosesTheOpenListOnly_data() { windowsAndLists(); }

    // Esc on an open list closes the list and leaves the window open; Esc on the closed
    // list is the window's own Esc, which closes it.
    void escClosesTheOpenListOnly()
    {
        QFETCH(QString, window);
        QFETCH(QString, list);
        const auto w = open(window);
        auto* box = w->findChild<TkdComboBox*>(list);
        QVERIFY(box);
        box->setFocus();
        const int chosen = box->currentIndex();
        box->showPopup();
        QTRY_VERIFY(box->view()->isVisible());

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!box->view()->isVisible());
        QVERIFY(w->isVisible());
        QCOMPARE(box->currentIndex(), chosen);

        QTRY_COMPARE(QApplication::focusWidget(), box);
        QTest::keyClick(box, Qt::Key_Escape);
        QVERIFY(!w->isVisible());
        QCOMPARE(w->result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(TestVybery)
#include "test_vybery.moc"
