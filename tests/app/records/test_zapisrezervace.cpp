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

QString stav(const VysledekZapisu& v)
{
    switch (v.stav) {
    case VysledekZapisu::Zapsano:
        return QStringLiteral("saved");
    case VysledekZapisu::Kryje:
        return QStringLiteral("overlaps %1").arg(v.pocet_kryti);
    case VysledekZapisu::Neexistuje:
        return QStringLiteral("gone");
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
        QCOMPARE(stav(zapis_rezervace(p.dotaz, m_katalog, false, r)), QString("saved"));
        QCOMPARE(storedReservation(c, r.Id), vuz + "|" + uziv + "|5.3.2025 8:00:00|5.3.2025 10:00:00|Návštěva|Jihlava");
        QVERIFY(!p.transakce.active());

        // An edit moves it without counting itself, and keeps its resource and owner.
        ZapisovanaRezervace zmena = r;
        zmena.Id_Uziv = QStringLiteral("someone else");
        zmena.CasOd = QTime(9, 0);
        zmena.CasDo = QTime(11, 30);
        zmena.Duvod = QStringLiteral("Porada");
        QCOMPARE(stav(zapis_rezervace(p.dotaz, m_katalog, true, zmena)), QString("saved"));
        QCOMPARE(storedReservation(c, r.Id), vuz + "|" + uziv + "|5.3.2025 9:00:00|5.3.2025 11:30:00|Porada|Jihlava");

        const ZapisovanaRezervace prekryv = rezervace(vuz, uziv, 11, 12);
        QCOMPARE(stav(zapis_rezervace(p.dotaz, m_katalog, false, prekryv)), QString("overlaps 1"));
        QCOMPARE(storedReservation(c, prekryv.Id), QString());
        QVERIFY(!p.transakce.active());

        ZapisovanaRezervace navazuje = rezervace(vuz, uziv, 11, 12);
        navazuje.CasOd = QTime(11, 30);
        QCOMPARE(stav(zapis_rezervace(p.dotaz, m_katalog, false, navazuje)), QString("saved"));

        run(c, { QStringLiteral("DELETE FROM RezVoz WHERE Id = :Id") }, { { QStringLiteral("Id"), r.Id } });
        zmena.Duvod = QStringLiteral("Znovu");
        QCOMPARE(stav(zapis_rezervace(p.dotaz, m_katalog, true, zmena)), QString("gone"));
        QCOMPARE(storedReservation(c, r.Id), QString());

        // A resource deleted meanwhile takes no new reservation.
        run(c, { QStringLiteral("DELETE FROM Vozy WHERE Id = :Id") }, { { QStringLiteral("Id"), vuz } });
        const ZapisovanaRezervace sirotek = rezervace(vuz, uziv, 14, 15);
        QCOMPARE(stav(zapis_rezervace(p.dotaz, m_katalog, false, sirotek)), QString("gone"));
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
                vysledekB = zapis_rezervace(b.dotaz, m_katalog, false, rb);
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
        QCOMPARE(stav(zapis_rezervace(a.dotaz, m_katalog, false, ra2)), QString("saved"));
        QCOMPARE(stav(zapis_rezervace(b.dotaz, m_katalog, false, rb2)), QString("overlaps 1"));
        QCOMPARE(countReservations(c), 2);
    }
};

QTEST_GUILESS_MAIN(TestZapisRezervace)
#include "test_zapisrezervace.moc"
