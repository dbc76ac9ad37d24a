#include "RezervaceTestKit.h"
#include "app/data/SqlKatalog.h"
#include "app/records/ZapisRezervace.h"
#include "platform/fb/ClientLibrary.h"
#include "platform/fb/FbError.h"
#include "platform/formats/FormatSettings.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <thread>

using namespace rezervacetest;

namespace {

ZapisovanaRezervace rezervace(const QString& idVozu, const QString& idUziv, int odHodiny, int doHodiny)
{
    ZapisovanaRezervace r;
    r.Id = nove_id();
    r.Id_Voz = idVozu;
    r.Id_Uziv = idUziv;
    r.DatumOd = r.DatumDo = QDate(2025, 3, 5);
    r.CasOd = QTime(odHodiny, 0);
    r.CasDo = QTime(doHodiny, 0);
    r.Duvod = QStringLiteral("Návštěva");
    r.Misto = QStringLiteral("Jihlava");
    return r;
}

// Any owner may be changed: the rights are not what these cases are about.
const SmiMenitRezervaci kazdy = [](const QString&) { return true; };

QString stav(const VysledekZapisu& v)
{
    switch (v.stav) {
    case VysledekZapisu::Zapsano:
        return QStringLiteral("saved");
    case VysledekZapisu::Kryje:
        return QStringLiteral("overlaps %1").arg(v.pocet_kryti);
    case VysledekZapisu::Neexistuje:
        return QStringLiteral("gone");
    case VysledekZapisu::Neopravneno:
        return QStringLiteral("not allowed");
    case VysledekZapisu::JinyProstredek:
        return QStringLiteral("moved");
    }
    return QString();
}

// A second workstation: its own connection, transaction and query.
struct Pracoviste
{
    explicit Pracoviste(const fb::ConnectionParams& p)
    {
        spojeni.params = p;
        spojeni.open();
    }
    fb::Connection spojeni;
    fb::Transaction transakce { &spojeni };
    fb::Query dotaz { &spojeni, &transakce };
};

// True once the attachment has a statement running that holds or waits for a row lock.
bool ceka_na_zamek(fb::Connection& c, qint64 pripojeni)
{
    return run(c,
               { QStringLiteral("SELECT COUNT(*) AS Pocet FROM MON$STATEMENTS"),
                   QStringLiteral("WHERE MON$ATTACHMENT_ID = :Pripojeni AND MON$STATE = 1"),
                   QStringLiteral("AND MON$SQL_TEXT CONTAINING 'WITH LOCK'") },
               { { QStringLiteral("Pripojeni"), pripojeni } }, QStringLiteral("Pocet"))
               .toInt()
        > 0;
}

} // namespace

// The save that locks the resource, counts the overlaps again and writes in one
// transaction, so that two workstations never book one resource twice.
class TestZapisRezervace : public QObject
{
    Q_OBJECT

    SqlKatalog m_katalog;

private Q_SLOTS:
    void initTestCase() { fmt::fixProgramFormats(); }

    void cleanupTestCase() { fb::ClientLibrary::shutdownAll(); }

    void addsChangesAndRefuses()
    {
        TestDatabase db(TestDatabase::Mode::Embedded);
        fb::Connection& c = db.connection;
        const QString uziv = logintest::addUser(c, "7", "Dvořák Petr", QString(), 2);
        const QString vuz = addResource(c, "Škoda Octavia", "clRed");
        Pracoviste p(db.params());

        ZapisovanaRezervace r = rezervace(vuz, uziv, 8, 10);
        QCOMPARE(stav(zapis_rezervace(p.dotaz, m_katalog, false, r, kazdy)), QString("saved"));
        QCOMPARE(storedReservation(c, r.Id), vuz + "|" + uziv + "|5.3.2025 8:00:00|5.3.2025 10:00:00|Návštěva|Jihlava");
        QVERIFY(!p.transakce.active());

        // An edit moves it without counting itself, and keeps its resource and owner.
        ZapisovanaRezervace zmena = r;
        zmena.Id_Uziv = QStringLiteral("someone else");
        zmena.CasOd = QTime(9, 0);
        zmena.CasDo = QTime(11, 30);
        zmena.Duvod = QStringLiteral("Porada");
        QCOMPARE(stav(zapis_rezervace(p.dotaz, m_katalog, true, zmena, kazdy)), QString("saved"));
        QCOMPARE(storedReservation(c, r.Id), vuz + "|" + uziv + "|5.3.2025 9:00:00|5.3.2025 11:30:00|Porada|Jihlava");

        const ZapisovanaRezervace prekryv = rezervace(vuz, uziv, 11, 12);
        QCOMPARE(stav(zapis_rezervace(p.dotaz, m_katalog, false, prekryv, kazdy)), QString("overlaps 1"));
        QCOMPARE(storedReservation(c, prekryv.Id), QString());
        QVERIFY(!p.transakce.active());

        ZapisovanaRezervace navazuje = rezervace(vuz, uziv, 11, 12);
        navazuje.CasOd = QTime(11, 30);
        QCOMPARE(stav(zapis_rezervace(p.dotaz, m_katalog, false, navazuje, kazdy)), QString("saved"));

        run(c, { QStringLiteral("DELETE FROM RezVoz WHERE Id = :Id") }, { { QStringLiteral("Id"), r.Id } });
        zmena.Duvod = QStringLiteral("Znovu");
        QCOMPARE(stav(zapis_rezervace(p.dotaz, m_katalog, true, zmena, kazdy)), QString("gone"));
        QCOMPARE(storedReservation(c, r.Id), QString());

        // A resource deleted meanwhile takes no new reservation.
        run(c, { QStringLiteral("DELETE FROM Vozy WHERE Id = :Id") }, { { QStringLiteral("Id"), vuz } });
        const ZapisovanaRezervace sirotek = rezervace(vuz, uziv, 14, 15);
        QCOMPARE(stav(zapis_rezervace(p.dotaz, m_katalog, false, sirotek, kazdy)), QString("gone"));
        QCOMPARE(countReservations(c), 0);
        QVERIFY(!p.transakce.active());
    }

    void twoWorkstationsOneSucceeds_data()
    {
        QTest::addColumn<int>("databaseMode");
        QTest::addColumn<QString>("holdsResource");
        // Another save holds the resource's row locked, or the resources window is
        // changing that row: either way the save waits for it.
        const QString zamek = "SELECT Id FROM Vozy WHERE Id = :Id WITH LOCK";
        const QString zmena = "UPDATE Vozy SET Typ = Typ WHERE Id = :Id";
        for (const auto mode : { TestDatabase::Mode::Embedded, TestDatabase::Mode::Tcp }) {
            const char* jak = mode == TestDatabase::Mode::Tcp ? "tcp" : "embedded";
            QTest::addRow("%s, another save", jak) << int(mode) << zamek;
            QTest::addRow("%s, the resource being changed", jak) << int(mode) << zmena;
        }
    }

    void twoWorkstationsOneSucceeds()
    {
        FETCH_DATABASE_MODE(mode);
        QFETCH(QString, holdsResource);
        TestDatabase db(mode);
        fb::Connection& c = db.connection;
        const QString uziv = logintest::addUser(c, "7", "Dvořák Petr", QString(), 2);
        const QString vuz = addResource(c, "Škoda Octavia", "clRed");
        Pracoviste a(db.params());
        Pracoviste b(db.params());

        // B saves while A, having counted no overlap, holds the resource and writes.
        const ZapisovanaRezervace ra = rezervace(vuz, uziv, 8, 10);
        const ZapisovanaRezervace rb = rezervace(vuz, uziv, 9, 11);
        a.transakce.start();
        a.dotaz.setSql({ holdsResource });
        a.dotaz.setParam(QStringLiteral("Id"), vuz);
        a.dotaz.execute();
        a.dotaz.close();
        a.dotaz.setSql(m_katalog.sql_0018);
        for (const auto& [jmeno, hodnota] : QList<QPair<QString, QVariant>> { { "Id", ra.Id }, { "Id_Voz", vuz },
                 { "Id_Uziv", uziv }, { "DatumOd", "5.3.2025" }, { "DatumDo", "5.3.2025" }, { "CasOd", ra.CasOd },
                 { "CasDo", ra.CasDo }, { "Duvod", ra.Duvod }, { "Misto", ra.Misto } })
            a.dotaz.setParam(jmeno, hodnota);
        a.dotaz.execute();

        const qint64 pripojeniB =
            run(b.spojeni, { QStringLiteral("SELECT CURRENT_CONNECTION AS Id FROM RDB$DATABASE") }, {}, QStringLiteral("Id"))
                .toLongLong();
        VysledekZapisu vysledekB;
        QString chybaB;
        std::thread druhy([&] {
            try {
                vysledekB = zapis_rezervace(b.dotaz, m_katalog, false, rb, kazdy);
            } catch (const fb::Error& e) {
                chybaB = e.message();
            }
        });
        // Commit only once B is really waiting for the lock (well within its 10 s).
        QElapsedTimer cas;
        cas.start();
        bool ceka = false;
        while (!(ceka = ceka_na_zamek(c, pripojeniB)) && cas.elapsed() < 8000)
            QThread::msleep(20);
        a.transakce.commit();
        druhy.join();

        QVERIFY2(ceka, "the second workstation never waited for the lock");
        QCOMPARE(chybaB, QString());
        QCOMPARE(stav(vysledekB), QString("overlaps 1"));
        QCOMPARE(countReservations(c), 1);
        QVERIFY(!b.transakce.active());

        // The same when B only saves after A's reservation is committed: its dialog
        // check came too early to see it, the save does not.
        const ZapisovanaRezervace ra2 = rezervace(vuz, uziv, 14, 16);
        ZapisovanaRezervace rb2 = rezervace(vuz, uziv, 15, 17);
        QCOMPARE(stav(zapis_rezervace(a.dotaz, m_katalog, false, ra2, kazdy)), QString("saved"));
        QCOMPARE(stav(zapis_rezervace(b.dotaz, m_katalog, false, rb2, kazdy)), QString("overlaps 1"));
        QCOMPARE(countReservations(c), 2);
    }

    // Another program is giving the reservation to another user, or to another resource,
    // and has not committed yet: a change or delete waits for the row and then checks it as
    // committed, refusing with nothing written and nothing left open.
    void checksTheRowAsCommitted_data()
    {
        QTest::addColumn<int>("databaseMode");
        QTest::addColumn<bool>("smazat");
        QTest::addColumn<QString>("sloupec");
        QTest::addColumn<QString>("vysledek");
        for (const auto mode : { TestDatabase::Mode::Embedded, TestDatabase::Mode::Tcp }) {
            const char* jak = mode == TestDatabase::Mode::Tcp ? "tcp" : "embedded";
            for (const bool smazat : { false, true }) {
                const char* co = smazat ? "delete" : "change";
                QTest::addRow("%s, another owner, %s", co, jak) << int(mode) << smazat << "Id_Uziv"
                                                                << "not allowed";
                QTest::addRow("%s, another resource, %s", co, jak) << int(mode) << smazat << "Id_Voz"
                                                                   << "moved";
            }
        }
    }

    void checksTheRowAsCommitted()
    {
        FETCH_DATABASE_MODE(mode);
        QFETCH(bool, smazat);
        QFETCH(QString, sloupec);
        QFETCH(QString, vysledek);
        TestDatabase db(mode);
        fb::Connection& c = db.connection;
        const QString ja = logintest::addUser(c, "7", "Dvořák Petr", QString(), 2);
        const QString kolega = logintest::addUser(c, "8", "Kolegyně Eva", QString(), 2);
        const QString vuz = addResource(c, "Škoda Octavia", "clRed");
        const QString jiny = addResource(c, "Škoda Fabia", "clBlue");
        const SmiMenitRezervaci jen_vlastni = [ja](const QString& vlastnik) { return vlastnik == ja; };
        Pracoviste a(db.params());
        Pracoviste b(db.params());
        const ZapisovanaRezervace r = rezervace(vuz, ja, 8, 10);
        QCOMPARE(stav(zapis_rezervace(a.dotaz, m_katalog, false, r, kazdy)), QString("saved"));

        const QString novy = sloupec == "Id_Uziv" ? kolega : jiny;
        b.transakce.start();
        b.dotaz.setSql({ QStringLiteral("UPDATE RezVoz SET %1 = :Novy WHERE Id = :Id").arg(sloupec) });
        b.dotaz.setParam(QStringLiteral("Novy"), novy);
        b.dotaz.setParam(QStringLiteral("Id"), r.Id);
        b.dotaz.execute();

        const qint64 pripojeniA = run(a.spojeni,
            { QStringLiteral("SELECT CURRENT_CONNECTION AS Id FROM RDB$DATABASE") }, {}, QStringLiteral("Id"))
                                      .toLongLong();
        ZapisovanaRezervace zmena = r;
        zmena.CasDo = QTime(11, 0);
        zmena.Duvod = QStringLiteral("Porada");
        VysledekZapisu vysledekA;
        QString chybaA;
        std::thread prvni([&] {
            try {
                vysledekA = smazat ? smaz_rezervaci(a.dotaz, m_katalog, r.Id, vuz, jen_vlastni)
                                   : zapis_rezervace(a.dotaz, m_katalog, true, zmena, jen_vlastni);
            } catch (const fb::Error& e) {
                chybaA = e.message();
            }
        });
        QElapsedTimer cas;
        cas.start();
        bool ceka = false;
        while (!(ceka = ceka_na_zamek(c, pripojeniA)) && cas.elapsed() < 8000)
            QThread::msleep(20);
        b.transakce.commit();
        prvni.join();

        QVERIFY2(ceka, "the write never waited for the row");
        QCOMPARE(chybaA, QString());
        QCOMPARE(stav(vysledekA), vysledek);
        const QString voz = sloupec == "Id_Voz" ? jiny : vuz;
        const QString vlastnik = sloupec == "Id_Uziv" ? kolega : ja;
        QCOMPARE(
            storedReservation(c, r.Id), voz + "|" + vlastnik + "|5.3.2025 8:00:00|5.3.2025 10:00:00|Návštěva|Jihlava");
        QVERIFY(!a.transakce.active());
    }
};

QTEST_GUILESS_MAIN(TestZapisRezervace)
#include "test_zapisrezervace.moc"
