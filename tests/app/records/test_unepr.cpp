#include "../main/LoginTestHelpers.h"
#include "MessageRecorder.h"
#include "ModalDriver.h"
#include "TestDatabase.h"
#include "app/data/DetailDialog.h"
#include "app/data/Prava.h"
#include "app/data/Udm.h"
#include "app/records/UNepr.h"
#include "app/records/UNeprDet.h"
#include "controls/kodraComboBox.h"
#include "controls/kodraEdit.h"
#include "platform/data/ClientDataSet.h"
#include "platform/formats/Clock.h"
#include "platform/ui/DbCtrlGrid.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/WheelAsArrowKeys.h"

#include <QAction>
#include <QPushButton>
#include <QSignalSpy>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QWheelEvent>
#include <memory>

using namespace logintest;

namespace {

const QDateTime dnes(QDate(2021, 6, 15), QTime(10, 0));

// "20-28,30" -> the day string with those days marked.
QString dny(const QString& useky)
{
    QString s = prazdne_dny();
    for (const QString& usek : useky.split(u',', Qt::SkipEmptyParts)) {
        const int od = usek.section(u'-', 0, 0).toInt();
        const int do_ = usek.contains(u'-') ? usek.section(u'-', 1, 1).toInt() : od;
        for (int d = od; d <= do_; ++d)
            s[d - 1] = u'1';
    }
    return s;
}

QString addAbsence(fb::Connection& c, const QString& user, const QDate& od, const QDate& do_,
    const QString& duvod = QStringLiteral("Dovolená"), const QString& cas = QStringLiteral("7:00-15:30"))
{
    const QString id = nove_id();
    run(c,
        { QStringLiteral("INSERT INTO Nepr (Id, Id_Uziv, DatumOd, DatumDo, Duvod, Misto, Cas)"),
            QStringLiteral("VALUES (:Id, :Id_Uziv, :DatumOd, :DatumDo, :Duvod, :Misto, :Cas)") },
        { { "Id", id }, { "Id_Uziv", user }, { "DatumOd", od }, { "DatumDo", do_ }, { "Duvod", duvod },
            { "Misto", QStringLiteral("Brno") }, { "Cas", cas } });
    return id;
}

// Every stored absence as "user|from|to|reason|place|time", in the order of the start.
QStringList storedAbsences(fb::Connection& c)
{
    fb::Transaction t(&c);
    fb::Query q(&c, &t);
    q.setSql({ QStringLiteral("SELECT Id_Uziv, DatumOd, DatumDo, Duvod, Misto, Cas FROM Nepr ORDER BY DatumOd, Id") });
    q.open();
    QStringList rows;
    for (; !q.eof(); q.next())
        rows << QStringList { q.field("Id_Uziv").toString(), q.field("DatumOd").toDate().toString("d.M.yyyy"),
                    q.field("DatumDo").toDate().toString("d.M.yyyy"), q.field("Duvod").toString(),
                    q.field("Misto").toString(), q.field("Cas").toString() }
                    .join(u'|');
    q.close();
    t.commit();
    return rows;
}

// The day string of each shown user, in the calendar's order, as "name:days".
QStringList userDays(const TFNepr* w)
{
    QStringList out;
    for (int row = 0; row < w->qUziv->recordCount(); ++row)
        out << w->qUziv->textAt(row, w->qUziv->fieldIndex("Id")) + u':'
                + w->qUziv->textAt(row, w->qUziv->fieldIndex("Nepritomnost"));
    return out;
}

QStringList listed(const TFNepr* w, const char* field = "Duvod")
{
    QStringList out;
    for (int row = 0; row < w->qNepr->recordCount(); ++row)
        out << w->qNepr->textAt(row, w->qNepr->fieldIndex(field));
    return out;
}

QString actions(const TFNepr* w)
{
    return QString(w->acPridat->isEnabled() ? u'P' : u'-') + (w->acOpravit->isEnabled() ? u'O' : u'-')
        + (w->acSmazat->isEnabled() ? u'S' : u'-');
}

void turnWheel(QWidget* receiver, QPoint delta)
{
    QWheelEvent e(QPointF(5, 5), receiver->mapToGlobal(QPointF(5, 5)), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(receiver, &e);
}

void fillDetail(TFNeprDet* d, const QStringList& values)
{
    TkdEdit* const inputs[] = { d->scDatumOd, d->scDatumDo, d->scDuvod, d->scMisto, d->scCasOd, d->scCasDo };
    for (int i = 0; i < 6; ++i)
        inputs[i]->setText(values.value(i));
}

QStringList detailTexts(const TFNeprDet* d)
{
    return { d->scDatumOd->text(), d->scDatumDo->text(), d->scDuvod->text(), d->scMisto->text(), d->scCasOd->text(),
        d->scCasDo->text() };
}

} // namespace

class TestUNepr : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<DmOnDatabase> m_dm;
    QString m_ja, m_novak1, m_novak2, m_adam;

    fb::Connection& db() { return m_db->connection; }

    // A fresh database with four users (two of one name) and a fresh calendar, logged in
    // as "Já Sám" with the given rights.
    void fresh(quint16 rights, TestDatabase::Mode mode = TestDatabase::Mode::Embedded)
    {
        delete FNepr;
        FNepr = nullptr;
        m_dm.reset();
        m_db = std::make_unique<TestDatabase>(mode);
        m_ja = addUser(db(), "100", "Já Sám", zasifruj_heslo("x"), rights);
        m_novak1 = addUser(db(), "201", "Novák Jan", zasifruj_heslo("x"), 1);
        m_adam = addUser(db(), "300", "Adam Áda", zasifruj_heslo("x"), 1);
        m_novak2 = addUser(db(), "202", "Novák Jan", zasifruj_heslo("x"), 1);
        m_dm = std::make_unique<DmOnDatabase>(*m_db);
        setLogin(m_ja, "Já Sám", rights);
    }

    TFNepr* open()
    {
        if (!FNepr)
            FNepr = new TFNepr;
        FNepr->show();
        activate(FNepr);
        return FNepr;
    }

    // Keys reach the window's shortcuts only while it is active; on the offscreen platform
    // a window does not become active again by itself when a modal dialog closes.
    static void activate(QWidget* w)
    {
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }

    void select(const QString& userId)
    {
        QVERIFY(FNepr->qUziv->locate("Id", userId));
    }

private Q_SLOTS:
    void initTestCase()
    {
        fmt::Clock::setNow(dnes);
        QVERIFY(!ui::wheelAsArrowKeysInstalled());
    }

    void cleanup()
    {
        if (FNepr)
            FNepr->hide();
    }

    void cleanupTestCase()
    {
        delete FNepr;
        FNepr = nullptr;
        delete FNeprDet;
        FNeprDet = nullptr;
        m_dm.reset();
        m_db.reset();
        fmt::Clock::reset();
    }

    void dayStrings_data()
    {
        QTest::addColumn<QString>("absences"); // "user d.m.yyyy d.m.yyyy; ..."
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("days"); // of user "a"

        // clang-format off
        QTest::newRow("no absence") << "" << 2021 << 6 << "";
        QTest::newRow("another user's absence") << "b 3.6.2021 5.6.2021" << 2021 << 6 << "";
        QTest::newRow("within the month") << "a 3.6.2021 5.6.2021" << 2021 << 6 << "3-5";
        QTest::newRow("one day") << "a 30.6.2021 30.6.2021" << 2021 << 6 << "30";
        QTest::newRow("across the start") << "a 20.2.2021 10.3.2021" << 2021 << 3 << "1-10";
        QTest::newRow("across the end") << "a 20.2.2021 10.3.2021" << 2021 << 2 << "20-28";
        QTest::newRow("across both, common February") << "a 25.1.2023 5.3.2023" << 2023 << 2 << "1-28";
        QTest::newRow("across both, leap February") << "a 25.1.2024 5.3.2024" << 2024 << 2 << "1-29";
        QTest::newRow("end before start") << "a 10.6.2021 3.6.2021" << 2021 << 6 << "";
        QTest::newRow("two overlapping") << "a 3.6.2021 10.6.2021; a 8.6.2021 12.6.2021" << 2021 << 6 << "3-12";
        QTest::newRow("two apart") << "a 1.6.2021 2.6.2021; b 4.6.2021 9.6.2021; a 30.6.2021 30.6.2021"
                                   << 2021 << 6 << "1-2,30";
        QTest::newRow("to the 31st") << "a 28.12.2021 31.12.2021" << 2021 << 12 << "28-31";
        // clang-format on
    }

    void dayStrings()
    {
        QFETCH(QString, absences);
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QString, days);
        QList<NeprTermin> terms;
        for (const QString& a : absences.split(u';', Qt::SkipEmptyParts)) {
            const QStringList p = a.simplified().split(u' ');
            terms.append({ p[0], QDate::fromString(p[1], "d.M.yyyy"), QDate::fromString(p[2], "d.M.yyyy") });
        }
        const QHash<QString, QString> built = sestav_dny(terms, year, month);
        QCOMPARE(built.value("a", prazdne_dny()), dny(days));
        QCOMPARE(built.value("a", prazdne_dny()).size(), 31);
    }

    void timeText_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("stored");

        QTest::newRow("both filled") << "8:30" << "12:00" << "8:30-12:00";
        QTest::newRow("both empty") << "" << "" << "0:00-23:59";
        QTest::newRow("to-time empty") << "7:00" << "" << "7:00-23:59";
        QTest::newRow("from-time empty") << "" << "10:00" << "0:00-10:00";
    }

    // Composed for storing, with the replacements written back into the inputs' texts.
    void timeText()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, stored);
        QCOMPARE(sloz_cas(from, to), stored);
        QCOMPARE(from + u'-' + to, stored);
    }

    void splitStoredTime_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("from and to") << "8:30-12:00" << "8:30" << "12:00";
        QTest::newRow("a whole day") << "0:00-23:59" << "0:00" << "23:59";
        QTest::newRow("at the first dash") << "8:00-9:00-10:00" << "8:00" << "9:00-10:00";
        QTest::newRow("no dash") << "10:00" << "" << "10:00";
        QTest::newRow("empty") << "" << "" << "";
        QTest::newRow("dash alone") << "-" << "" << "";
        QTest::newRow("dash at the end") << "8:00-" << "8:00" << "";
    }

    // The stored text split for editing.
    void splitStoredTime()
    {
        QFETCH(QString, stored);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QString casOd = "x", casDo = "y";
        rozdel_cas(stored, casOd, casDo);
        QCOMPARE(casOd, from);
        QCOMPARE(casDo, to);
    }

    void rightsRule_data()
    {
        QTest::addColumn<int>("rights");
        QTest::addColumn<bool>("ownRow");
        QTest::addColumn<bool>("otherRow");
        QTest::newRow("0 blocked") << 0 << false << false;
        QTest::newRow("1 viewing") << 1 << false << false;
        QTest::newRow("2 own data") << 2 << true << false;
        QTest::newRow("3 others' data") << 3 << true << true;
        QTest::newRow("4 administration") << 4 << true << true;
        QTest::newRow("5 physician") << 5 << false << false;
        QTest::newRow("6 nurse") << 6 << false << false;
    }

    // The rule itself, the calendar's actions on the own and another row (also one without
    // absences), and the check the handlers make again when an action is run regardless.
    void rightsRule()
    {
        QFETCH(int, rights);
        QFETCH(bool, ownRow);
        QFETCH(bool, otherRow);
        QCOMPARE(smi_menit_nepritomnost(quint16(rights), true), ownRow);
        QCOMPARE(smi_menit_nepritomnost(quint16(rights), false), otherRow);
        if (rights > 4)
            return;

        fresh(quint16(rights));
        addAbsence(db(), m_adam, QDate(2021, 6, 1), QDate(2021, 6, 2));
        TFNepr* w = open();
        QCOMPARE(w->qUziv->value("Id").toString(), m_ja);
        QCOMPARE(actions(w), ownRow ? "POS" : "---");
        select(m_adam);
        QCOMPARE(actions(w), otherRow ? "POS" : "---");
        select(m_novak1);
        QCOMPARE(actions(w), otherRow ? "POS" : "---");

        if (otherRow)
            return;
        select(m_adam);
        MessageRecorder messages;
        messages.answerNext(true);
        ModalDriver driver;
        bool opened = false;
        driver.then([&](QWidget* d) {
            opened = true;
            static_cast<QDialog*>(d)->reject();
        });
        for (QAction* a : { w->acPridat, w->acOpravit, w->acSmazat }) {
            a->setEnabled(true);
            a->trigger();
        }
        QVERIFY(!opened);
        QCOMPARE(messages.texts(), QStringList(3, rsNemateOpravneni));
        QCOMPARE(storedAbsences(db()).size(), 1);
    }

    // Users by name, the logged-in one selected, each with the right days also where two
    // share a name; the list below holds the selected user's absences by start date.
    void loadingAMonth()
    {
        fresh(3);
        addAbsence(db(), m_novak2, QDate(2021, 6, 20), QDate(2021, 6, 22), "pozdější");
        addAbsence(db(), m_novak1, QDate(2021, 5, 28), QDate(2021, 6, 3), "přes měsíc");
        addAbsence(db(), m_novak2, QDate(2021, 6, 1), QDate(2021, 6, 2), "dřívější");
        addAbsence(db(), m_novak2, QDate(2021, 6, 10), QDate(2021, 6, 11), "prostřední");
        addAbsence(db(), m_ja, QDate(2021, 7, 1), QDate(2021, 7, 5), "červenec");
        TFNepr* w = open();

        QCOMPARE(w->windowTitle(), "Velsora Zelmora");
        QCOMPARE(w->cbRok->currentText(), "2021");
        QCOMPARE(w->cbMesic->currentText(), "Červen");
        QCOMPARE(w->qUziv->value("Id").toString(), m_ja);
        QCOMPARE(listed(w), QStringList());
        const QStringList expected { m_adam + ':' + dny(""), m_ja + ':' + dny(""), m_novak1 + ':' + dny("1-3"),
            m_novak2 + ':' + dny("1-2,10-11,20-22") };
        QStringList got = userDays(w);
        // The two of one name may stand in either order; each must carry its own days.
        if (got.size() == 4 && got[2].startsWith(m_novak2))
            got.swapItemsAt(2, 3);
        QCOMPARE(got, expected);

        // Painting reads the rows without moving the current user.
        QSignalSpy moved(w->qUziv, &ds::DataSet::dataChange);
        const QImage calendar = w->DBCtrlGrid1->viewport()->grab().toImage();
        QCOMPARE(moved.count(), 0);
        const QRect panel = w->DBCtrlGrid1->panelRect(int(userDays(w).indexOf(m_novak1 + ':' + dny("1-3"))));
        QVERIFY(!panel.isEmpty());
        const auto cell = [&](int day) {
            return calendar.pixelColor(panel.left() + 167 + 21 * (day - 1) + 10, panel.center().y());
        };
        QCOMPARE(cell(1), QColor(255, 94, 94));
        QCOMPARE(cell(3), QColor(255, 94, 94));
        QCOMPARE(cell(4), QColor(Qt::white));
        QCOMPARE(cell(31), QColor(Qt::white));

        select(m_novak2);
        QCOMPARE(listed(w), (QStringList { "dřívější", "prostřední", "pozdější" }));
        QCOMPARE(w->qNepr->recNo(), 1);
        QVERIFY(!dm->IBCTransaction1.active());
        QVERIFY(!busyWindowVisible());
    }

    // A change of month keeps the user and gives the calendar the focus; a second opening
    // keeps the month but selects the logged-in user again.
    void changingTheMonth()
    {
        fresh(3);
        addAbsence(db(), m_adam, QDate(2021, 5, 3), QDate(2021, 5, 4), "květen");
        TFNepr* w = open();
        select(m_adam);
        QVERIFY(listed(w).isEmpty());
        w->cbMesic->setFocus();
        QTest::keyClick(w->cbMesic, Qt::Key_Up);
        QCOMPARE(w->cbMesic->currentText(), "Květen");
        QCOMPARE(w->qUziv->value("Id").toString(), m_adam);
        QCOMPARE(listed(w), QStringList { "květen" });
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->DBCtrlGrid1));
        // The calendar now moves by the arrow keys.
        QTest::keyClick(w->DBCtrlGrid1, Qt::Key_Down);
        QCOMPARE(w->qUziv->value("Id").toString(), m_ja);

        w->hide();
        open();
        QCOMPARE(w->cbMesic->currentText(), "Květen");
        QCOMPARE(w->qUziv->value("Id").toString(), m_ja);
    }

    void addEditDelete_data() { addDatabaseModes(); }

    // One real round: add through the dialog, Enter then edits, delete after the question.
    void addEditDelete()
    {
        FETCH_DATABASE_MODE(mode);
        fresh(2, mode);
        TFNepr* w = open();
        MessageRecorder messages;
        ModalDriver driver;

        // Before the first saved change Enter opens nothing.
        bool opened = false;
        driver.then([&](QWidget* d) {
            opened = true;
            static_cast<QDialog*>(d)->reject();
        });
        QTest::keyClick(w->DBCtrlGrid1, Qt::Key_Return);
        QVERIFY(!opened);
        // Enter on the focused button presses it; Storno in the add dialog writes nothing.
        static_cast<QWidget*>(w->btPridat)->setFocus();
        QTest::keyClick(static_cast<QWidget*>(w->btPridat), Qt::Key_Return);
        QVERIFY(opened);
        QVERIFY(storedAbsences(db()).isEmpty());

        QStringList shown;
        driver.then([&](QWidget* d) {
            auto* det = static_cast<TFNeprDet*>(d);
            shown = detailTexts(det) << det->lbTypEditace->text();
            fillDetail(det, { "15.6.2021", "18.6.2021", "Dovolená", "Brno", "7:00", "" });
            det->acOK->trigger();
        });
        w->acPridat->trigger();
        QCOMPARE(shown, (QStringList { "15.6.2021", "", "", "", "7:00", "", "Přidáváme nový záznam" }));
        QCOMPARE(storedAbsences(db()), QStringList { m_ja + "|15.6.2021|18.6.2021|Dovolená|Brno|7:00-23:59" });
        QCOMPARE(w->qUziv->value("Nepritomnost").toString(), dny("15-18"));
        QCOMPARE(listed(w, "Cas"), QStringList { "7:00-23:59" });
        QCOMPARE(messages.texts(), QStringList());

        // Enter now edits, also from the month box.
        driver.then([&](QWidget* d) {
            auto* det = static_cast<TFNeprDet*>(d);
            shown = detailTexts(det) << det->lbTypEditace->text();
            det->scDuvod->setText("Nemoc");
            det->scCasOd->setText("");
            messages.answerNext(true);
            det->acOK->trigger();
        });
        activate(w);
        w->cbMesic->setFocus();
        QTest::keyClick(w->cbMesic, Qt::Key_Return);
        QCOMPARE(shown,
            (QStringList { "15.6.2021", "18.6.2021", "Dovolená", "Brno", "7:00", "23:59", "Opravujeme existující záznam" }));
        QCOMPARE(storedAbsences(db()), QStringList { m_ja + "|15.6.2021|18.6.2021|Nemoc|Brno|0:00-23:59" });
        QCOMPARE(messages.texts(), QStringList { rsUlozitZmeny });
        QCOMPARE(listed(w), QStringList { "Nemoc" });

        messages.clear();
        w->acSmazat->trigger(); // No
        QCOMPARE(storedAbsences(db()).size(), 1);
        messages.answerNext(true);
        w->grNepr->setFocus();
        w->acSmazat->trigger();
        QCOMPARE(messages.texts(), QStringList(2, rsSmazatZaznam));
        QCOMPARE(messages.messages[0].caption, "Smazání záznamu.");
        QVERIFY(storedAbsences(db()).isEmpty());
        QCOMPARE(w->qUziv->value("Nepritomnost").toString(), dny(""));
        QCOMPARE(w->focusWidget(), static_cast<QWidget*>(w->DBCtrlGrid1));
        // With no absence left, edit and delete do nothing, though still enabled.
        QCOMPARE(actions(w), "POS");
        w->acOpravit->trigger();
        w->acSmazat->trigger();
        QCOMPARE(messages.texts().size(), 2);
        QVERIFY(driver.done());
        QVERIFY(!dm->IBCTransaction1.active());
        QVERIFY(!busyWindowVisible());
    }

    // An absence deleted at another workstation: the edit and the delete say so and the
    // month is read again.
    void goneMeanwhile_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::newRow("edit") << true;
        QTest::newRow("delete") << false;
    }

    void goneMeanwhile()
    {
        QFETCH(bool, edit);
        fresh(3);
        const QString id = addAbsence(db(), m_ja, QDate(2021, 6, 7), QDate(2021, 6, 8));
        TFNepr* w = open();
        QCOMPARE(listed(w).size(), 1);
        run(db(), { "DELETE FROM Nepr WHERE Id = :Id" }, { { "Id", id } });
        MessageRecorder messages;
        messages.answerNext(true);
        ModalDriver driver;
        driver.then([](QWidget* d) { static_cast<TFNeprDet*>(d)->accept(); });
        (edit ? w->acOpravit : w->acSmazat)->trigger();
        QCOMPARE(messages.texts().last(), rsZaznamNeexistuje);
        QVERIFY(listed(w).isEmpty());
        QCOMPARE(w->qUziv->value("Nepritomnost").toString(), dny(""));
        QVERIFY(storedAbsences(db()).isEmpty());
    }

    void hostileInput_data()
    {
        QTest::addColumn<QStringList>("typed"); // from, to, reason, place, from-time, to-time
        QTest::addColumn<QString>("stored"); // "" when nothing may be stored
        QTest::addColumn<QString>("message"); // the first box, "" for none

        const QString reason100 = QString(100, u'ž');
        const QString place50 = QString(50, u'Ř');
        const QString refused = "Opravte chyby a zkuste údaje uložit znovu.";
        // clang-format off
        QTest::newRow("texts at their limits")
            << QStringList { "1.6.2021", "1.6.2021", reason100, place50, "23:59", "0:00" }
            << "1.6.2021|1.6.2021|" + reason100 + "|" + place50 + "|23:59-0:00" << "";
        QTest::newRow("outside Latin-1")
            << QStringList { "2.6.2021", "3.6.2021", "Łódź – 東京 ☃ 😀", "Ελλάδα", "", "" }
            << "2.6.2021|3.6.2021|Łódź – 東京 ☃ 😀|Ελλάδα|0:00-23:59" << "";
        QTest::newRow("quotes and SQL")
            << QStringList { "4.6.2021", "4.6.2021", "O'Brien\"; DROP TABLE Nepr; --", "' OR '1'='1", "8:00", "9:00" }
            << "4.6.2021|4.6.2021|O'Brien\"; DROP TABLE Nepr; --|' OR '1'='1|8:00-9:00" << "";
        QTest::newRow("two-digit year") << QStringList { "5.6.21", "07.06.21", "x", "", "", "" }
            << "5.6.2021|7.6.2021|x||0:00-23:59" << "";
        QTest::newRow("day and month alone") << QStringList { "8.6", "9.6", "x", "", "", "" }
            << "8.6.2021|9.6.2021|x||0:00-23:59" << "";
        QTest::newRow("impossible day") << QStringList { "31.2.2021", "1.3.2021", "x", "", "", "" }
            << "" << "'31.2.2021' is not a valid date";
        QTest::newRow("no date at all") << QStringList { "1.6.2021", "1..2021", "x", "", "", "" }
            << "" << "'1..2021' is not a valid date";
        QTest::newRow("two years") << QStringList { "31.12.2021", "1.1.2022", "x", "", "", "" }
            << "" << "Nepřítomnost musí být zapsána v jednom roce.\n\n" + refused + "\n";
        QTest::newRow("blank reason is a reason") << QStringList { "1.6.2021", "1.6.2021", " ", "", "", "" }
            << "1.6.2021|1.6.2021| ||0:00-23:59" << "";
        // clang-format on
    }

    // Whatever is typed is stored exactly and read back, or refused by the dialog's own
    // checks and conversions with the dialog left open.
    void hostileInput()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        fresh(4);
        TFNepr* w = open();
        select(m_adam);
        MessageRecorder messages;
        ModalDriver driver;
        bool stayedOpen = false;
        driver.then([&](QWidget* d) {
            auto* det = static_cast<TFNeprDet*>(d);
            fillDetail(det, typed);
            det->acOK->trigger();
            stayedOpen = det->isVisible();
            if (stayedOpen)
                det->reject();
        });
        w->acPridat->trigger();
        QCOMPARE(stayedOpen, stored.isEmpty());
        QCOMPARE(storedAbsences(db()), stored.isEmpty() ? QStringList() : QStringList { m_adam + '|' + stored });
        QCOMPARE(messages.texts().value(0), message);
        if (stored.isEmpty())
            return;
        QStringList shown;
        for (const char* f : { "DatumOd", "DatumDo", "Duvod", "Misto", "Cas" })
            shown << w->qNepr->fieldByName(f).asString();
        QCOMPARE(shown.join(u'|'), stored);
    }

    // A write the database refuses rolls back and opens the dialog again with what was
    // typed; Storno then leaves nothing.
    void failedWriteReopensTheDialog()
    {
        fresh(4);
        TFNepr* w = open();
        MessageRecorder messages;
        ModalDriver driver;
        const QStringList typed { "1.6.2021", "2.6.2021", "Školení", "Praha", "8:00", "16:00" };
        driver.then([&](QWidget* d) {
            auto* det = static_cast<TFNeprDet*>(d);
            fillDetail(det, typed);
            run(db(), { "ALTER TABLE Nepr ADD CONSTRAINT CK_Nepr_Test CHECK (Misto <> 'Praha')" }, {});
            det->acOK->trigger();
        });
        QStringList again;
        driver.then([&](QWidget* d) {
            again = detailTexts(static_cast<TFNeprDet*>(d));
            static_cast<QDialog*>(d)->reject();
        });
        w->acPridat->trigger();
        QVERIFY(driver.done());
        QCOMPARE(again, typed);
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages[0].kind, ui::MessageKind::Error);
        QVERIFY(storedAbsences(db()).isEmpty());
        QVERIFY(!dm->IBCTransaction1.active());
        QVERIFY(!busyWindowVisible());
    }

    // A database error while loading leaves neither the display switched off nor the busy
    // window up.
    void loadErrorFreezesNothing()
    {
        fresh(3);
        TFNepr* w = open();
        w->hide();
        dm->IBCDatabase1.close();
        MessageRecorder messages;
        open();
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages[0].kind, ui::MessageKind::Error);
        QVERIFY(!w->qUziv->controlsDisabled());
        QVERIFY(!w->qNepr->controlsDisabled());
        QVERIFY(!busyWindowVisible());
        dm->IBCDatabase1.open();
        w->hide();
        open();
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(w->qUziv->recordCount(), 4);
    }

    void yearOutsideTheList_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("shown");
        QTest::newRow("before") << 2001 << "2009";
        QTest::newRow("first") << 2009 << "2009";
        QTest::newRow("last") << 2050 << "2050";
        QTest::newRow("after") << 2071 << "2050";
    }

    void yearOutsideTheList()
    {
        QFETCH(int, year);
        QFETCH(QString, shown);
        delete FNepr;
        fmt::Clock::setNow(QDateTime(QDate(year, 3, 1), QTime(8, 0)));
        FNepr = new TFNepr;
        fmt::Clock::setNow(dnes);
        QCOMPARE(FNepr->cbRok->currentText(), shown);
        QCOMPARE(FNepr->cbMesic->currentText(), "Březen");
    }

    void wheel_data()
    {
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<int>("index");
        QTest::newRow("away from the user: Up") << QPoint(0, 120) << 0;
        QTest::newRow("towards the user: Down") << QPoint(0, -120) << 2;
        QTest::newRow("a small touchpad step is one key") << QPoint(0, 8) << 0;
        QTest::newRow("several notches at once are one key") << QPoint(0, -360) << 2;
        QTest::newRow("sideways stays a wheel") << QPoint(120, 0) << 1;
    }

    // Once the calendar has existed, the wheel over any control of any window acts as one
    // arrow key for the control with the focus.
    void wheel()
    {
        QFETCH(QPoint, delta);
        QFETCH(int, index);
        if (!FNepr)
            FNepr = new TFNepr;
        QVERIFY(ui::wheelAsArrowKeysInstalled());
        QWidget other;
        auto* box = new TkdComboBox(&other);
        box->addItems({ "a", "b", "c" });
        box->setCurrentIndex(1);
        auto* underMouse = new QLabel("pod myší", &other);
        underMouse->move(0, 40);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        box->setFocus();
        turnWheel(underMouse, delta);
        QCOMPARE(box->currentIndex(), index);
    }

    // A month with several users' absences: build/screenshots/planovaci-kalendar.png.
    void screenshots()
    {
        fresh(3);
        const QString names[] = { "Černá Marie", "Dvořák Petr", "Horáková Eva", "Kovář Tomáš", "Malá Jana",
            "Procházka Jiří", "Veselá Lucie" };
        QStringList ids;
        int n = 400;
        for (const QString& name : names)
            ids << addUser(db(), QString::number(n++), name, zasifruj_heslo("x"), 1);
        addAbsence(db(), ids[0], QDate(2021, 6, 1), QDate(2021, 6, 4), "Dovolená", "0:00-23:59");
        addAbsence(db(), ids[0], QDate(2021, 6, 21), QDate(2021, 6, 25), "Dovolená", "0:00-23:59");
        addAbsence(db(), ids[1], QDate(2021, 5, 24), QDate(2021, 6, 9), "Nemoc", "0:00-23:59");
        addAbsence(db(), ids[2], QDate(2021, 6, 14), QDate(2021, 6, 14), "Školení", "8:00-16:00");
        addAbsence(db(), ids[3], QDate(2021, 6, 28), QDate(2021, 7, 9), "Lázně", "0:00-23:59");
        addAbsence(db(), m_ja, QDate(2021, 6, 7), QDate(2021, 6, 11), "Dovolená", "0:00-23:59");
        addAbsence(db(), m_ja, QDate(2021, 6, 16), QDate(2021, 6, 16), "Lékař", "7:00-10:30");
        addAbsence(db(), m_ja, QDate(2021, 6, 29), QDate(2021, 6, 30), "Služební cesta", "6:00-20:00");
        TFNepr* w = open();
        const QString out = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("../screenshots");
        QVERIFY(QDir().mkpath(out));
        QVERIFY(w->grab().save(out + "/planovaci-kalendar.png"));
        if (!FNeprDet)
            FNeprDet = new TFNeprDet;
        FNeprDet->typ_editace = 2;
        fillDetail(FNeprDet, { "7.6.2021", "11.6.2021", "Dovolená", "Chorvatsko", "0:00", "23:59" });
        FNeprDet->show();
        QVERIFY(FNeprDet->grab().save(out + "/nepritomnost-uzivatele.png"));
        FNeprDet->hide();
        qInfo("window pictures written to %s", qPrintable(QDir::cleanPath(out)));
    }
};

QTEST_MAIN(TestUNepr)
#include "test_unepr.moc"
