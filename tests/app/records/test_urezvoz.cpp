/*
 * Drives the reservations window and its detail dialog against an embedded database that init
 * seeds with two users, two resources and six reservations, with the clock fixed at 10 March 2025
 * 9:00 so the window opens on that month. Each slot opens a fresh window through open(), steers
 * combo boxes with pick and the plan with pressOnPlan, and fills or cancels modal dialogs in
 * ModalDriver callbacks. It then reads back the list, the plan's items, the enabled actions and
 * the stored rows. MessageRecorder captures message boxes and answers confirmations. The global dm
 * and the global detail dialog live across slots and are freed only in cleanupTestCase.
 */
#include "MessageRecorder.h"
#include "ModalDriver.h"
#include "RezervaceTestKit.h"
#include "app/data/DetailDialog.h"
#include "app/data/Hlavicka.h"
#include "app/data/Prava.h"
#include "app/data/Udm.h"
#include "app/main/Unit1.h"
#include "app/records/PlanRezervaci.h"
#include "app/records/URezVoz.h"
#include "app/records/URezVozDet.h"
#include "controls/kodraComboBox.h"
#include "controls/kodraEdit.h"
#include "platform/data/ClientDataSet.h"
#include "platform/fb/ClientLibrary.h"
#include "platform/formats/Clock.h"
#include "platform/formats/FormatSettings.h"
#include "platform/ui/DbGrid.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace rezervacetest;

namespace {

// The texts of one field over the list's rows, top to bottom.
QString column(ds::DataSet* d, const QString& field)
{
    // Rows are read by index with textAt, so the current record is left where it was, and an empty
    // list gives an empty string.
    QStringList out;
    for (int r = 0; r < d->recordCount(); ++r)
        out << d->textAt(r, d->fieldIndex(field));
    return out.join(u'|');
}

// The bars as "day:load number:colour name".
QString bars(const TPlanRezervaci* plan)
{
    // Only Pruh items count; day and text items are skipped.
    QStringList out;
    for (const PolozkaPlanu& p : plan->polozky())
        if (p.druh == PolozkaPlanu::Pruh)
            out << QStringLiteral("%1:%2:%3").arg((p.rect.x() - 45) / 26).arg(p.Pocitadlo).arg(p.barva.name());
    return out.join(u' ');
}

int countOf(const TPlanRezervaci* plan, PolozkaPlanu::Druh druh)
{
    // Counts the plan's items of one kind; with Den this is the number of day columns drawn, 31
    // for March.
    return int(std::count_if(
        plan->polozky().cbegin(), plan->polozky().cend(), [druh](const PolozkaPlanu& p) { return p.druh == druh; }));
}

// A user's pick in a combo box (the program's own selections are no change).
void pick(TkdComboBox* box, int index)
{
    // QComboBox emits activated only on user interaction, so setting the index alone would not
    // make the window reload; the signal is emitted by hand after the index is set.
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
}

// Pressing a mouse button on the plan at a day and an hour.
void pressOnPlan(TPlanRezervaci* plan, int day, int hour, Qt::MouseButton button = Qt::LeftButton)
{
    // Coordinates are in the plan's parent: days are 26 pixels apart from x 50, and the 7 o'clock
    // row starts at y 70 with 26 pixels per hour, +13 aiming at the row's middle. Day 10 at hour 8
    // gives (310, 109); hour 6 gives y 57, above the first row.
    const QPoint at(26 * day + 50, 70 + 26 * (hour - 7) + 13);
    // Subtracting the plan's position turns the parent coordinates into the plan widget's own.
    QTest::mousePress(plan, button, {}, at - plan->pos());
}

QString actions(const TFRezVoz& w)
{
    // One letter per action in the order add, edit, delete, '-' where disabled, so "P--" means
    // only adding is allowed.
    return QString(w.acPridat->isEnabled() ? u'P' : u'-') + (w.acOpravit->isEnabled() ? u'O' : u'-')
        + (w.acSmazat->isEnabled() ? u'S' : u'-');
}

// Fills the detail as the keyboard would, paste-like, within each field's limit.
void type(TFRezVozDet* d, const QStringList& texts)
{
    // The six edits in the order the texts list is given: start date, start time, end date, end
    // time, reason, place.
    TkdEdit* pole[] = { d->scDatumOd, d->scCasOd, d->scDatumDo, d->scCasDo, d->scDuvod, d->scMisto };
    for (int i = 0; i < 6; ++i) {
        pole[i]->clear();
        // insertFiltered goes through the edit's filtering and length limit, unlike setText.
        // value(i) yields an empty string past the list's end, so a shorter list leaves the
        // remaining fields blank.
        pole[i]->insertFiltered(texts.value(i));
    }
}

QStringList texts(const TFRezVozDet* d)
{
    // Same field order as type(), so a list typed in can be compared with the list read back.
    return { d->scDatumOd->text(), d->scCasOd->text(), d->scDatumDo->text(), d->scCasDo->text(), d->scDuvod->text(),
        d->scMisto->text() };
}

} // namespace

// The reservations window: loading a month, the plan and the list, and adding, editing
// and deleting within the rights, against a real database.
class TestURezVoz : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Built on m_db, so cleanup releases it before the database.
    std::unique_ptr<logintest::DmOnDatabase> m_dm;
    QString m_novak, m_svobodova, m_ford, m_skoda;
    // Ids from addReservation, kept to locate and check those rows later.
    QString m_r3, m_r10, m_r20; // Ford's March reservations, starting on those days

    fb::Connection& c() { return m_db->connection; }

    // A fresh window per call; if it never becomes active, the slot only warns and goes on.
    std::unique_ptr<TFRezVoz> open()
    {
        auto w = std::make_unique<TFRezVoz>();
        w->show();
        if (!QTest::qWaitForWindowActive(w.get()))
            qWarning("the reservations window did not become active");
        return w;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Fixes the program's date and time formats, which the expected texts such as "3.3.2025"
        // and "8:00:00" rely on.
        fmt::fixProgramFormats();
        // The global data module outlives the slots; it is created once here and deleted in
        // cleanupTestCase.
        if (!dm)
            dm = new Tdm;
    }

    void cleanupTestCase()
    {
        // The detail dialog is a global the window creates on demand; it is freed before the data
        // module and the client library are shut down.
        delete FRezVozDet;
        FRezVozDet = nullptr;
        delete dm;
        dm = nullptr;
        fmt::Clock::reset();
        fb::ClientLibrary::shutdownAll();
    }

    void init()
    {
        // The window opens on the clock's month and year, so every slot starts on March 2025
        // unless it moves the clock.
        fmt::Clock::setNow(QDateTime(QDate(2025, 3, 10), QTime(9, 0)));
        m_db = std::make_unique<TestDatabase>(TestDatabase::Mode::Embedded);
        m_dm = std::make_unique<logintest::DmOnDatabase>(*m_db);
        m_novak = logintest::addUser(c(), "12345", "Novák Jan", QString(), 2);
        m_svobodova = logintest::addUser(c(), "0007", "Svobodová Eva", QString(), 3);
        m_skoda = addResource(c(), "Škoda Octavia", "modrá");
        m_ford = addResource(c(), "Ford Transit", "clBlue");
        // A user id that matches no added user, so the list and the plan show this reservation
        // with empty number and name.
        m_r20 = addReservation(c(), m_ford, "0123456789ABCDEF0123456789ABCDEF", "20.3.2025 12:00", "20.3.2025 14:00",
            "Servis", "Jihlava");
        m_r10 = addReservation(c(), m_ford, m_svobodova, "10.3.2025 7:00", "10.3.2025 10:30", "Návštěva", "Brno");
        m_r3 = addReservation(c(), m_ford, m_novak, "3.3.2025 8:00", "5.3.2025 10:30", "Školení", "Praha");
        addReservation(c(), m_ford, m_novak, "5.4.2025 8:00", "5.4.2025 9:00");
        // A reservation across the new year, which switchesMonthYearAndResource expects no month
        // to list.
        addReservation(c(), m_ford, m_novak, "30.12.2024 8:00", "2.1.2025 9:00");
        addReservation(c(), m_skoda, m_novak, "12.3.2025 9:00", "12.3.2025 11:00");
        // The window reads the login, so the default user is Novák with rights 2; slots that need
        // other rights call setLogin again before open().
        logintest::setLogin(m_novak, "Novák Jan", 2);
    }

    void cleanup()
    {
        // The data module goes first because it was built on m_db.
        m_dm.reset();
        m_db.reset();
    }

    void rightsRule_data()
    {
        QTest::addColumn<int>("rights");
        QTest::addColumn<QString>("row"); // "own", "other", "empty" month, "none": no resource
        QTest::addColumn<QString>("allowed");

        // Rights 0, 1, 5 and 6 allow nothing, whether or not the row is the user's own.
        for (int r : { 0, 1, 5, 6 })
            for (const char* row : { "own", "other" })
                QTest::addRow("%d, %s", r, row) << r << row << "---";
        QTest::newRow("2, own") << 2 << "own" << "POS";
        QTest::newRow("2, other") << 2 << "other" << "P--";
        // The owner id in lower case is not taken as the user's own, so the comparison is
        // case-sensitive.
        QTest::newRow("2, own id in other letter case") << 2 << "case" << "P--";
        QTest::newRow("2, empty month") << 2 << "empty" << "P--";
        QTest::newRow("3, other") << 3 << "other" << "POS";
        QTest::newRow("4, other") << 4 << "other" << "POS";
        QTest::newRow("3, empty month") << 3 << "empty" << "P--";
        QTest::newRow("4, no resource") << 4 << "none" << "---";
    }

    void rightsRule()
    {
        QFETCH(int, rights);
        QFETCH(QString, row);
        QFETCH(QString, allowed);
        const QString ja = "ABCDEF0123456789ABCDEF0123456789";
        // "none" and "empty" pass an empty owner; "none" also reports no resource and "empty" no
        // current row.
        const QString owner = row == "own" ? ja : row == "case" ? ja.toLower() : row == "other" ? "0123" : QString();
        const PravaRezervaci p
            = prava_rezervaci(quint16(rights), ja, row != "none", row == "own" || row == "other" || row == "case", owner);
        QCOMPARE(QString(p.pridat ? u'P' : u'-') + (p.opravit ? u'O' : u'-') + (p.smazat ? u'S' : u'-'), allowed);
    }

    void loadsTheMonth()
    {
        MessageRecorder messages;
        auto w = open();
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(w->windowTitle(), QString("Velsora Zelmora"));
        QCOMPARE(w->size(), QSize(913, 636));
        QCOMPARE(w->Panel1->Label1->text(), QString("Rezervace prostředků"));
        QCOMPARE(w->cbRok->currentText(), QString("2025"));
        // Years from 2009 through 2050, 42 entries; the index of a year is the year minus 2009.
        QCOMPARE(w->cbRok->count(), 42);
        QCOMPARE(w->cbMesic->currentText(), QString("Březen"));
        QCOMPARE(w->cbVozy->currentText(), QString("Ford Transit")); // by Typ, the first
        QCOMPARE(w->cbVozy->count(), 2);

        // The list from the earliest start, its first row current and loaded last.
        QCOMPARE(column(w->qRezVoz, "DatumOd"), QString("3.3.2025|10.3.2025|20.3.2025"));
        // The counter numbers rows in the statement's order, latest start first, so the earliest
        // reservation carries 3.
        QCOMPARE(column(w->qRezVoz, "Pocitadlo"), QString("3|2|1"));
        QCOMPARE(column(w->qRezVoz, "CasOd"), QString("8:00:00|7:00:00|12:00:00"));
        // The number and name joined by " - "; the row with no matching user keeps just the
        // separator.
        QCOMPARE(column(w->qRezVoz, "CeleJmeno"), QString("12345 - Novák Jan|0007 - Svobodová Eva| - "));
        QCOMPARE(w->qRezVoz->recNo(), 1);
        QCOMPARE(w->qRezVoz->value("Id").toString(), m_r3);

        // Bars in the statement's order (latest start first), in the resource's colour.
        QCOMPARE(bars(w->Plan), QString("20:1:#0000ff 10:2:#0000ff 3:3:#0000ff 4:3:#0000ff 5:3:#0000ff"));
        QCOMPARE(countOf(w->Plan, PolozkaPlanu::Den), 31);
        // Hour 12 on day 20 lies inside the 12:00–14:00 reservation, so the lookup returns its
        // counter 1.
        QCOMPARE(w->Plan->pruh_na(QPoint(26 * 20 + 50, 70 + 26 * 5 + 13)), 1);
        // The item at this index carries the text of the reservation with no matching user: an
        // empty name followed by reason and place.
        const PolozkaPlanu& smazanyUzivatel = w->Plan->polozky()[31 + 14 + 13 + 31];
        QCOMPARE(smazanyUzivatel.text, QString(", Servis, Jihlava"));
        QCOMPARE(w->Plan->polozky().last().text, QString("Novák Jan, Školení, Praha"));

        QList<QPair<QString, int>> titles;
        for (const ui::GridColumn& col : w->grRezVoz->columns())
            titles << qMakePair(col.title, col.width);
        QCOMPARE(titles,
            (QList<QPair<QString, int>> { { "Datum od", 78 }, { "Čas od", 51 }, { "Datum do", 68 }, { "Čas do", 50 },
                { "Důvod", 228 }, { "Místo", 185 }, { "Uživatel", 179 } }));

        QVERIFY(!logintest::busyWindowVisible());
        // Loading has to end its transaction; an open one here would be left behind by the read.
        QVERIFY(!dm->IBCTransaction1.active());
        QCOMPARE(w->focusWidget(), w->grRezVoz);
        QCOMPARE(actions(*w), QString("POS")); // rights 2 on the user's own row
    }

    void switchesMonthYearAndResource()
    {
        MessageRecorder messages;
        auto w = open();
        // Index 1 is February; the plan is rebuilt with 28 day items, and the item after them
        // spans 26 × 28 + 50 = 778 pixels.
        pick(w->cbMesic, 1); // February: no leftover of March's 31 days
        QCOMPARE(countOf(w->Plan, PolozkaPlanu::Den), 28);
        QCOMPARE(w->Plan->polozky()[28].rect.width(), 26 * 28 + 50);
        QCOMPARE(w->qRezVoz->recordCount(), 0);
        QCOMPARE(bars(w->Plan), QString());

        pick(w->cbMesic, 0); // January: the reservation over the new year is listed in no month
        QCOMPARE(w->qRezVoz->recordCount(), 0);
        // The year's index is the year minus 2009, so index 15 is 2024; with month 11 this is
        // December 2024.
        pick(w->cbRok, 2024 - 2009);
        pick(w->cbMesic, 11);
        QCOMPARE(w->qRezVoz->recordCount(), 0);

        pick(w->cbRok, 2025 - 2009);
        pick(w->cbMesic, 2);
        // "modrá" is not a colour the window recognises, so the bar falls back to #008000.
        pick(w->cbVozy, 1); // a colour that is no colour: green
        QCOMPARE(w->cbVozy->currentText(), QString("Škoda Octavia"));
        QCOMPARE(bars(w->Plan), QString("12:1:#008000"));
        QCOMPARE(messages.texts(), QStringList());
        QVERIFY(!logintest::busyWindowVisible());

        // Reopening keeps the month and year but starts again at the first resource.
        w->hide();
        w->show();
        QCOMPARE(w->cbVozy->currentText(), QString("Ford Transit"));
        QCOMPARE(w->cbMesic->currentText(), QString("Březen"));
        QCOMPARE(w->qRezVoz->recordCount(), 3);
    }

    void noResourceIsAnEmptyMonth()
    {
        // With no resources the list and plan stay empty, yet the days are still drawn, no message
        // is shown, and even adding is disabled.
        run(c(), { "DELETE FROM Vozy" }, {});
        MessageRecorder messages;
        auto w = open();
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(w->cbVozy->count(), 0);
        QCOMPARE(countOf(w->Plan, PolozkaPlanu::Den), 31);
        QCOMPARE(bars(w->Plan), QString());
        QCOMPARE(w->qRezVoz->recordCount(), 0);
        QVERIFY(!w->qRezVoz->controlsDisabled());
        QCOMPARE(actions(*w), QString("---"));
        QVERIFY(!logintest::busyWindowVisible());
        // Called directly despite the disabled action; it has to do nothing and show nothing.
        w->acPridatExecute();
        QCOMPARE(messages.texts(), QStringList());
    }

    void loadingErrorLeavesNothingStuck()
    {
        auto w = open();
        // With the connection closed, loading April fails; the check is that the error leaves the
        // list's controls enabled, the grid empty and the plan with April's 30 days but no bars.
        dm->IBCDatabase1.close();
        MessageRecorder messages;
        pick(w->cbMesic, 3);
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages[0].kind, ui::MessageKind::Error);
        QVERIFY(!w->qRezVoz->controlsDisabled());
        QCOMPARE(w->qRezVoz->recordCount(), 0);
        QCOMPARE(w->grRezVoz->model()->rowCount(), 0);
        QCOMPARE(countOf(w->Plan, PolozkaPlanu::Den), 30);
        QCOMPARE(bars(w->Plan), QString());

        messages.clear();
        w->hide();
        w->show();
        // Reopening tries to load again and reports one more error rather than staying silent or
        // stuck.
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY(!logintest::busyWindowVisible());
        QCOMPARE(w->qRezVoz->recordCount(), 0);
        // Reopened so cleanup and later slots find the connection usable.
        dm->IBCDatabase1.open();
    }

    void yearOutsideTheList_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("shown");
        // A current year past the list's end selects its last year, 2050, and one before the start
        // selects its first, 2009; the window's year follows the combo box.
        QTest::newRow("after the last") << 2061 << "2050";
        QTest::newRow("before the first") << 2001 << "2009";
    }

    void yearOutsideTheList()
    {
        QFETCH(int, year);
        QFETCH(QString, shown);
        fmt::Clock::setNow(QDateTime(QDate(year, 3, 10), QTime(9, 0)));
        MessageRecorder messages;
        auto w = open();
        QCOMPARE(w->cbRok->currentText(), shown);
        QCOMPARE(w->rok_planu, shown.toInt());
        QCOMPARE(messages.texts(), QStringList());
    }

    void pressOnABarSelectsItsRow()
    {
        auto w = open();
        QCOMPARE(w->focusWidget(), w->grRezVoz);

        // Day 10 at 8 o'clock lies in Svobodová's 7:00–10:30 reservation, so that row becomes
        // current and rights 2 allow only adding there.
        pressOnPlan(w->Plan, 10, 8); // Svobodová's reservation
        QCOMPARE(w->qRezVoz->value("Id").toString(), m_r10);
        QCOMPARE(actions(*w), QString("P--"));

        // A right-button press selects a bar too.
        pressOnPlan(w->Plan, 4, 15, Qt::RightButton); // the middle day of the user's own
        QCOMPARE(w->qRezVoz->value("Id").toString(), m_r3);
        QCOMPARE(actions(*w), QString("POS"));

        // Hour 6 falls above the first hour row; the current row stays and the grid keeps the
        // focus.
        pressOnPlan(w->Plan, 4, 6); // above the plan's day: nothing
        QCOMPARE(w->qRezVoz->value("Id").toString(), m_r3);
        QCOMPARE(QApplication::focusWidget(), w->grRezVoz);

        // Moving in the list recomputes the rights too.
        w->qRezVoz->setRecNo(3);
        QCOMPARE(actions(*w), QString("P--"));
    }

    void rightsOfTheOpeningUser_data()
    {
        QTest::addColumn<int>("rights");
        QTest::addColumn<QString>("onOwnRow");
        QTest::newRow("1 viewing") << 1 << "---";
        QTest::newRow("3 others' data") << 3 << "POS";
        QTest::newRow("6 nurse") << 6 << "---";
    }

    void rightsOfTheOpeningUser()
    {
        QFETCH(int, rights);
        QFETCH(QString, onOwnRow);
        logintest::setLogin(m_novak, "Novák Jan", quint16(rights));
        auto w = open();
        QCOMPARE(actions(*w), onOwnRow);
        // Only users with no actions go on to call the handlers directly.
        if (onOwnRow != "---")
            return;
        // A handler started without the rights refuses by itself.
        MessageRecorder messages;
        // Waits up to 3000 ms for a dialog; a timeout counts as none shown, so zero timeouts means
        // none appeared.
        ModalDriver driver(3000);
        w->acPridatExecute();
        w->acOpravitExecute();
        w->acSmazatExecute();
        // Each of the three handlers refuses with the same message, and the row count stays at the
        // seeded six.
        QCOMPARE(messages.texts(), QStringList(3, rsNemateOpravneni));
        QCOMPARE(driver.timeouts(), 0);
        QCOMPARE(countReservations(c()), 6);
    }

    void add_data()
    {
        // An empty list stands for pressing Storno instead of filling the dialog.
        QTest::addColumn<QStringList>("typed"); // empty: Storno
        QTest::addColumn<QString>("current"); // the list's current row afterwards (its start)

        QTest::newRow("saved and selected")
            << QStringList { "12.3.2025", "13:00", "12.3.2025", "15:30", "Odběry", "Třebíč" } << "12.3.2025";
        QTest::newRow("cancelled") << QStringList {} << "3.3.2025";
        QTest::newRow("saved in another month") << QStringList { "2.6.2025", "8:00", "2.6.2025", "9:00", "Odběry", "" }
                                                << "3.3.2025";
    }

    void add()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, current);
        logintest::setLogin(m_novak, "Novák Jan", 2);
        auto w = open();
        // The 10 March row is made current so the new reservation's proposed start can be seen to
        // come from it.
        w->qRezVoz->setRecNo(2);
        MessageRecorder messages;
        ModalDriver driver;
        QString user, proposed;
        driver.then([&](QWidget*) {
            user = FRezVozDet->scUzivatel->text();
            proposed = texts(FRezVozDet).join(u'|');
            QCOMPARE(FRezVozDet->scVozidlo->text(), QString("Ford Transit"));
            if (typed.isEmpty()) {
                FRezVozDet->acStorno->trigger();
                return;
            }
            type(FRezVozDet, typed);
            FRezVozDet->acOK->trigger();
        });
        // Insert on the window starts adding, the same as the add action.
        QTest::keyClick(w.get(), Qt::Key_Insert);
        QVERIFY(driver.done());
        QCOMPARE(messages.texts(), QStringList());
        // The dialog shows the user number as the list holds it, cut to four characters, not the
        // five-character id.
        QCOMPARE(user, QString("Novák Jan (1234)")); // the number as the list holds it, four characters
        // Only the start date and time are filled in, copied from the current row; the other four
        // fields are blank.
        QCOMPARE(proposed, QString("10.3.2025|7:00||||"));
        // A saved reservation in the shown month becomes current; after Storno, or a save into
        // another month, the first row, 3 March, is current.
        QCOMPARE(w->qRezVoz->value("DatumOd").toDate(), fmt::strToDate(current));
        QVERIFY(!logintest::busyWindowVisible());
        QVERIFY(!dm->IBCTransaction1.active());
        QCOMPARE(countReservations(c()), typed.isEmpty() ? 6 : 7);
        if (!typed.isEmpty()) {
            const QString id = run(c(), { "SELECT Id FROM RezVoz WHERE Duvod = 'Odběry'" }, {}, "Id").toString();
            // storedReservation joins resource, user, start, end, reason and place with '|', and
            // times are stored with seconds, so "13:00" reads back as "13:00:00".
            const QStringList expected { m_ford, m_novak, typed[0] + " " + typed[1] + ":00",
                typed[2] + " " + typed[3] + ":00", typed[4], typed[5] };
            QCOMPARE(storedReservation(c(), id), expected.join(u'|'));
        }
    }

    void addForAUserNotInTheList()
    {
        // nove_id() gives an id that matches no user in the list, so the dialog falls back to the
        // login name alone.
        logintest::setLogin(nove_id(), "Host Hostující", 4);
        auto w = open();
        ModalDriver driver;
        QString user;
        driver.then([&](QWidget*) {
            user = FRezVozDet->scUzivatel->text();
            FRezVozDet->acStorno->trigger();
        });
        w->acPridat->trigger();
        QCOMPARE(user, QString("Host Hostující"));
    }

    void edit()
    {
        logintest::setLogin(m_novak, "Novák Jan", 3);
        auto w = open();
        // Rights 3 let Novák edit Svobodová's reservation.
        QVERIFY(w->qRezVoz->locate("Id", m_r10));
        MessageRecorder messages;
        ModalDriver driver;
        QStringList shown;
        driver.then([&](QWidget*) {
            shown = texts(FRezVozDet) << FRezVozDet->scUzivatel->text();
            FRezVozDet->acStorno->trigger();
        });
        w->acOpravit->trigger();
        // The dialog is filled from the stored row, with times without seconds and the user as
        // number and name.
        QCOMPARE(shown.join(u'|'), QString("10.3.2025|7:00|10.3.2025|10:30|Návštěva|Brno|0007 - Svobodová Eva"));
        QCOMPARE(w->qRezVoz->value("Id").toString(), m_r10); // selected again after the reload

        const QString before = storedReservation(c(), m_r10);
        // Answers yes to the save confirmation the dialog asks after OK.
        messages.answerNext(true);
        driver.then([&](QWidget*) {
            FRezVozDet->scDuvod->setText("Převoz");
            FRezVozDet->scCasDo->setText("11:00");
            FRezVozDet->acOK->trigger();
        });
        w->acOpravit->trigger();
        QVERIFY(driver.done());
        QCOMPARE(messages.texts(), QStringList { rsUlozitZmeny });
        // Only the end time and the reason change in the stored row; the resource, user and start
        // stay as they were.
        QCOMPARE(storedReservation(c(), m_r10),
            QString(before).replace("10:30:00", "11:00:00").replace("Návštěva", "Převoz"));
        QCOMPARE(w->qRezVoz->value("Id").toString(), m_r10);
        QCOMPARE(w->qRezVoz->value("Duvod").toString(), QString("Převoz"));
        QVERIFY(!dm->IBCTransaction1.active());
    }

    void editOrDeleteOfARowGoneMeanwhile_data()
    {
        QTest::addColumn<bool>("deleting");
        QTest::newRow("edit") << false;
        QTest::newRow("delete") << true;
    }

    void editOrDeleteOfARowGoneMeanwhile()
    {
        QFETCH(bool, deleting);
        logintest::setLogin(m_novak, "Novák Jan", 4);
        auto w = open();
        QVERIFY(w->qRezVoz->locate("Id", m_r10));
        // Deleted behind the window's back, so the list still shows the row while the database no
        // longer has it.
        run(c(), { "DELETE FROM RezVoz WHERE Id = :Id" }, { { "Id", m_r10 } });
        MessageRecorder messages;
        // Confirms the delete prompt; editing asks nothing before finding the row gone.
        messages.answerNext(true);
        ModalDriver driver;
        // Only editing registers a dialog callback; deleting opens no dialog, so its driver has
        // nothing to wait for.
        if (!deleting)
            driver.then([](QWidget*) { FRezVozDet->acOK->trigger(); });
        (deleting ? w->acSmazat : w->acOpravit)->trigger();
        // The edit reads the reservation before its dialog shows, and shows none for one
        // that is gone.
        QCOMPARE(driver.done(), deleting);
        // Either way the last message reports the record is gone, and the list is reloaded without
        // it.
        QCOMPARE(messages.texts().last(), rsZaznamNeexistuje);
        QCOMPARE(column(w->qRezVoz, "DatumOd"), QString("3.3.2025|20.3.2025"));
        QCOMPARE(countReservations(c()), 5);
        QVERIFY(!logintest::busyWindowVisible());
    }

    void deleting()
    {
        logintest::setLogin(m_novak, "Novák Jan", 3);
        auto w = open();
        QVERIFY(w->qRezVoz->locate("Id", m_r10));
        MessageRecorder messages;
        // Answering no keeps the row current and the count unchanged.
        messages.answerNext(false);
        w->acSmazat->trigger();
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages[0].text, QString("Smazat záznam?"));
        QCOMPARE(messages.messages[0].caption, QString("Smazání záznamu."));
        QCOMPARE(w->qRezVoz->value("Id").toString(), m_r10);
        QCOMPARE(countReservations(c()), 6);

        // Focus is moved away on purpose to show that the delete returns it to the grid.
        w->Button1->setFocus();
        messages.answerNext(true);
        w->acSmazat->trigger();
        QCOMPARE(countReservations(c()), 5);
        QCOMPARE(storedReservation(c(), m_r10), QString());
        QCOMPARE(column(w->qRezVoz, "DatumOd"), QString("3.3.2025|20.3.2025"));
        // After the reload the first row is current, 3 March.
        QCOMPARE(w->qRezVoz->recNo(), 1);
        QCOMPARE(w->focusWidget(), w->grRezVoz);
        QVERIFY(!dm->IBCTransaction1.active()); // committed, not started again
        QVERIFY(!logintest::busyWindowVisible());
    }

    void emptyMonthOffersNoEditOrDelete()
    {
        logintest::setLogin(m_novak, "Novák Jan", 4);
        auto w = open();
        // Index 5 is June, which has no reservations.
        pick(w->cbMesic, 5);
        QCOMPARE(w->qRezVoz->recordCount(), 0);
        QCOMPARE(actions(*w), QString("P--"));
        MessageRecorder messages;
        ModalDriver driver(3000);
        // With no current row, editing and deleting do nothing, open no dialog and show no
        // message.
        w->acOpravitExecute();
        w->acSmazatExecute();
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(driver.timeouts(), 0);
        QCOMPARE(countReservations(c()), 6);
    }

    void hostileInput_data()
    {
        QTest::addColumn<QStringList>("typed");
        // "dialog": the detail refuses and stays open; "window": the detail accepts and the window
        // refuses and reopens it.
        QTest::addColumn<QString>("outcome"); // "saved", or who refused it: "dialog" or "window"
        QTest::addColumn<QString>("message"); // the refusal, or the stored reason|place

        const QString d = "12.3.2025";
        QTest::newRow("reason at its 100 characters")
            << QStringList { d, "8:00", d, "9:00", QString(100, u'ř'), QString(50, u'Ž') } << "saved"
            << QString(100, u'ř') + "|" + QString(50, u'Ž');
        QTest::newRow("typing stops at the limit")
            << QStringList { d, "8:00", d, "9:00", QString(130, u'a'), QString(60, u'b') } << "saved"
            << QString(100, u'a') + "|" + QString(50, u'b');
        QTest::newRow("beyond Latin-1") << QStringList { d, "8:00", d, "9:00", "Łódź → Κρήτη 🚑 漢字", "Ωmega ✓" }
                                        << "saved" << "Łódź → Κρήτη 🚑 漢字|Ωmega ✓";
        // Quotes and statement text have to be stored literally.
        QTest::newRow("quotes and SQL") << QStringList { d, "8:00", d, "9:00", "x' OR '1'='1", "'); DROP TABLE RezVoz; --" }
                                        << "saved" << "x' OR '1'='1|'); DROP TABLE RezVoz; --";
        QTest::newRow("31 February") << QStringList { "31.2.2025", "8:00", "1.3.2025", "9:00", "x", "" } << "dialog"
                                     << "!'31.2.2025 8:00' is not a valid date and time";
        QTest::newRow("hour 24") << QStringList { d, "8:00", d, "24:00", "x", "" } << "dialog"
                                 << "!'12.3.2025 24:00' is not a valid date and time";
        QTest::newRow("75 minutes") << QStringList { d, "7:75", d, "9:00", "x", "" } << "dialog"
                                    << "!'12.3.2025 7:75' is not a valid date and time";
        QTest::newRow("empty end time passes the dialog") << QStringList { d, "8:00", d, "", "x", "" } << "window"
                                                          << "!'' is not a valid time";
        QTest::newRow("empty start time passes the dialog") << QStringList { d, "", d, "9:00", "x", "" } << "window"
                                                            << "!'' is not a valid time";
    }

    void hostileInput()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, outcome);
        QFETCH(QString, message);
        // Starts from no reservations so no overlap check can interfere with what is typed.
        run(c(), { "DELETE FROM RezVoz" }, {});
        auto w = open();
        MessageRecorder messages;
        ModalDriver driver;
        QStringList kept;
        driver.then([&](QWidget*) {
            FRezVozDet->scDuvod->setFocus();
            type(FRezVozDet, typed);
            FRezVozDet->acOK->trigger();
            // If the dialog is still visible after OK, it refused; its fields are kept for
            // comparison before cancelling.
            if (FRezVozDet->isVisible()) {
                kept = texts(FRezVozDet);
                FRezVozDet->acStorno->trigger();
            }
        });
        if (outcome == "window")
            driver.then([&](QWidget*) {
                kept = texts(FRezVozDet);
                FRezVozDet->acStorno->trigger();
            });
        w->acPridat->trigger();
        QVERIFY(driver.done());
        QVERIFY(!logintest::busyWindowVisible());
        QVERIFY(!dm->IBCTransaction1.active());
        if (outcome == "saved") {
            QCOMPARE(messages.texts(), QStringList());
            const QString id = w->qRezVoz->value("Id").toString();
            // Field 4 onwards of the stored row is "reason|place".
            QCOMPARE(storedReservation(c(), id).section(u'|', 4), message);
            return;
        }
        QCOMPARE(countReservations(c()), 0);
        QCOMPARE(messages.messages.size(), 1);
        // The expected text starts with '!', so a "!" is put before the recorded text before
        // comparing.
        QCOMPARE("!" + messages.messages[0].text, message);
        QCOMPARE(messages.messages[0].kind, ui::MessageKind::Error);
        // After either refusal the fields still hold exactly what was typed.
        QCOMPARE(kept, typed); // nothing typed is lost
    }

    void overlapSavedElsewhereMeanwhile()
    {
        auto w = open();
        MessageRecorder messages;
        ModalDriver driver;
        const QStringList typed { "12.3.2025", "8:00", "12.3.2025", "9:00", "Odběry", "Třebíč" };
        QStringList kept;
        // Another workstation saves between this dialog's check and this window's save.
        if (!FRezVozDet)
            FRezVozDet = new TFRezVozDet;
        auto jinde = connect(FRezVozDet, &QDialog::accepted, this,
            [&] { addReservation(c(), m_ford, m_svobodova, "12.3.2025 8:30", "12.3.2025 10:00"); });
        driver.then([&](QWidget*) {
            type(FRezVozDet, typed);
            FRezVozDet->acOK->trigger();
        });
        // The window finds one overlap, reports it, and reopens the detail for correction; this
        // second callback cancels it.
        driver.then([&](QWidget*) {
            kept = texts(FRezVozDet);
            FRezVozDet->acStorno->trigger();
        });
        w->acPridat->trigger();
        // Disconnected so the insert does not fire in later slots that reuse the dialog.
        disconnect(jinde);
        QVERIFY(driver.done());
        QCOMPARE(messages.texts(), QStringList { text_chyb({ text_kryti(1) }) });
        QCOMPARE(kept, typed);
        // The only new row is the one inserted on accept; the typed reservation is not saved.
        QCOMPARE(countReservations(c()), 7);
        QCOMPARE(run(c(), { "SELECT COUNT(*) AS Pocet FROM RezVoz WHERE Duvod = 'Odběry'" }, {}, "Pocet").toInt(), 0);
        QVERIFY(!logintest::busyWindowVisible());
    }

    void mainWindowOpensIt_data()
    {
        QTest::addColumn<int>("rights");
        QTest::addColumn<bool>("opens");
        QTest::newRow("2 own data") << 2 << true;
        QTest::newRow("5 physician") << 5 << false;
    }

    void mainWindowOpensIt()
    {
        QFETCH(int, rights);
        QFETCH(bool, opens);
        logintest::setLogin(m_novak, "Novák Jan", quint16(rights));
        TForm1 hlavni;
        MessageRecorder messages;
        ModalDriver driver(5000);
        QString caption;
        // The reservations window opens modally from the main window; Escape closes it so the call
        // returns.
        driver.then([&](QWidget* okno) {
            caption = okno->windowTitle();
            QVERIFY(QTest::qWaitForWindowActive(okno));
            QTest::keyClick(okno, Qt::Key_Escape);
        });
        hlavni.acRezervaceVozidelExecute();
        // Rights 2 open the window with its title; rights 5 are refused with a message and no
        // window is seen.
        QCOMPARE(caption, opens ? QString("Velsora Zelmora") : QString());
        QCOMPARE(messages.texts(), opens ? QStringList() : QStringList { rsNemateOpravneni });
        QCOMPARE(driver.timeouts(), 0);
        // The main window's handler leaves the window in the global FRezVoz; it is deleted here.
        delete FRezVoz;
    }

    // Pictures for looking at: the window, the plan of three resources, the detail.
    void screenshots()
    {
        // Pictures go next to the build output, one level up, in "screenshots".
        const QString out = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("../screenshots");
        QVERIFY(QDir().mkpath(out));
        const QString oranzova = addResource(c(), "Renault Master", "$0080C0FF");
        addReservation(c(), m_ford, m_svobodova, "13.3.2025 14:00", "17.3.2025 11:15", "Rozvoz obědů", "Třebíč");
        addReservation(c(), m_ford, m_novak, "24.3.2025 6:30", "24.3.2025 12:45", "Kontrola", "Jihlava");
        addReservation(c(), m_ford, m_novak, "27.3.2025 9:20", "28.3.2025 18:00", "Převoz pacienta", "Brno");
        addReservation(c(), m_skoda, m_svobodova, "1.3.2025 8:00", "4.3.2025 16:00", "Školení", "Praha");
        addReservation(c(), m_skoda, m_novak, "18.3.2025 10:00", "21.3.2025 13:30", "Návštěvy", "Velké Meziříčí");
        addReservation(c(), oranzova, m_novak, "6.3.2025 7:00", "8.3.2025 20:00", "Stěhování", "Znojmo");
        addReservation(c(), oranzova, m_svobodova, "25.3.2025 12:00", "31.3.2025 9:00", "Výjezd", "Telč");

        auto w = open();
        QVERIFY(w->grab().save(out + "/rezervace.png"));

        // One plan per resource, one under another.
        const QRect planArea(0, 44, 913, 378);
        // Tall enough for one strip per resource stacked top to bottom.
        QImage plans(planArea.width(), planArea.height() * w->cbVozy->count(), QImage::Format_RGB32);
        QPainter g(&plans);
        for (int i = 0; i < w->cbVozy->count(); ++i) {
            pick(w->cbVozy, i);
            g.drawPixmap(0, i * planArea.height(), w->grab(planArea));
            // Labels each strip with its resource's name near its lower right corner.
            g.drawText(QRect(580, i * planArea.height() + 364, 300, 14), Qt::AlignRight, w->cbVozy->currentText());
        }
        g.end();
        QVERIFY(plans.save(out + "/rezervace-plan.png"));

        ModalDriver driver;
        driver.then([&](QWidget*) {
            FRezVozDet->scDatumDo->setText("12.3.2025");
            FRezVozDet->scCasDo->setText("10:00");
            FRezVozDet->scDuvod->setText("Odběry krve");
            FRezVozDet->scMisto->setText("Náměšť nad Oslavou");
            // Grabbed while the dialog is still open, with the end, reason and place filled in
            // over the proposed start.
            QVERIFY(FRezVozDet->grab().save(out + "/rezervace-detail.png"));
            FRezVozDet->acStorno->trigger();
        });
        w->acPridat->trigger();
        QVERIFY(driver.done());
    }
};

QTEST_MAIN(TestURezVoz)
#include "test_urezvoz.moc"
