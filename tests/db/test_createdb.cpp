#include "app/data/Konfigurace.h"
#include "app/data/Udm.h"
#include "controls/kodra_ruzne.h"
#include "platform/fb/ClientLibrary.h"
#include "platform/fb/Connection.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

// The creation tool as the run command uses it.
class TestCreateDb : public QObject {
    Q_OBJECT

    static int tool(const QStringList& args, QString* err = nullptr)
    {
        QProcess p;
        p.start(QCoreApplication::applicationDirPath() + "/velsora-createdb", args);
        p.waitForFinished(120000);
        if (err)
            *err = QString::fromLocal8Bit(p.readAllStandardError());
        return p.exitCode();
    }

    // Opens a database the tool made through the embedded engine.
    static void attach(fb::Connection& c, const QString& database)
    {
        c.params.protocol = fb::Protocol::Local;
        c.params.database = database;
        c.params.user = "SYSDBA";
        c.open();
    }

private Q_SLOTS:
    void cleanupTestCase() { fb::ClientLibrary::shutdownAll(); }

    void demoDatabase()
    {
        QTemporaryDir dir;
        const QString database = dir.filePath("demo.fdb");
        QFile secret(dir.filePath("heslo.txt"));
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write("Tajné123\n");
        secret.close();
        QString err;
        QCOMPARE(tool({ "--database", database, "--admin-number", "1", "--admin-password-file", secret.fileName(), "--demo",
                     "--write-config", dir.path() },
                     &err),
            0);
        QVERIFY2(err.isEmpty(), qPrintable(err));

        fb::Connection c;
        attach(c, database);
        fb::Transaction t(&c);
        fb::Query q(&c, &t);
        q.setSql({ "SELECT * FROM Uziv WHERE Cislo = '1'" });
        q.open();
        QCOMPARE(q.field("Prava").toInt(), 4);
        QCOMPARE(desifruj_heslo(q.field("Heslo").toString()), QString("Tajné123"));
        q.setSql({ "SELECT COUNT(DISTINCT Prava) AS Pocet FROM Uziv" });
        q.execute();
        QCOMPARE(q.field("Pocet").toInt(), 7); // every rights level
        const QDate today = QDate::currentDate();
        for (const char* table : { "RezVoz", "Nepr" }) {
            q.setSql({ QString("SELECT COUNT(*) AS Pocet FROM %1 WHERE extract(month from DatumOd) = :m "
                               "AND extract(year from DatumOd) = :y")
                           .arg(table) });
            q.setParam("m", today.month());
            q.setParam("y", today.year());
            q.execute();
            QVERIFY2(q.field("Pocet").toInt() > 0, table);
        }
        q.setSql({ "SELECT COUNT(*) AS Pocet FROM DEKURZ d JOIN PACIENTI p ON p.ID = d.ID_PACIENT" });
        q.execute();
        QVERIFY(q.field("Pocet").toInt() > 0);
        t.commit();
        c.close();

        // The configuration it wrote opens the same file through the embedded engine.
        QCOMPARE(QFile::permissions(cesta_konfigurace(dir.path())) & 0x0077, QFileDevice::Permissions());
        nacti_nastaveni_database(dir.path());
        QCOMPARE(DatabasePath, QString("LOCAL"));
        QCOMPARE(DatabaseName, database);
        QCOMPARE(DatabaseUser, QString("SYSDBA"));
        // The client library named is the one the program will load.
        QVERIFY2(QFileInfo(DatabaseFirebird).isFile(), qPrintable(DatabaseFirebird));
        QCOMPARE(DatabaseFirebird, fb::ClientLibrary::load(DatabaseFirebird).path());

        // An existing database is never overwritten.
        QVERIFY(tool({ "--database", database, "--admin-number", "1", "--admin-password", "x" }) != 0);
    }

    // A database made with a key of its own is usable only with a configuration that
    // names the key.
    void ownCipherKey()
    {
        QTemporaryDir dir;
        const QString database = dir.filePath("klic.fdb");
        const QString key = "0123456789abcdefFEDCBA9876543210";
        QCOMPARE(tool({ "--database", database, "--admin-number", "1", "--admin-password", "Tajne-1", "--cipher-key",
                     key, "--write-config", dir.path() }),
            0);
        const QString before = klic_hesla();
        auto restore = qScopeGuard([&] { nastav_klic_hesla(before); });
        nastav_klic_hesla(QString::fromLatin1(vychozi_klic_hesla));
        nacti_nastaveni_database(dir.path());
        QCOMPARE(klic_hesla(), key);

        fb::Connection c;
        attach(c, database);
        fb::Transaction t(&c);
        fb::Query q(&c, &t);
        q.setSql({ "SELECT Heslo FROM Uziv WHERE Cislo = '1'" });
        q.open();
        QCOMPARE(desifruj_heslo(q.field("Heslo").toString()), QString("Tajne-1"));
        t.commit();
        c.close();
    }

    void refusedPassword()
    {
        QTemporaryDir dir;
        QString err;
        QVERIFY(tool({ "--database", dir.filePath("x.fdb"), "--admin-number", "1", "--admin-password", "heslo-č" }, &err) != 0);
        QVERIFY2(err.contains(rsHesloNelzeUlozit), qPrintable(err));
        QVERIFY(!QFile::exists(dir.filePath("x.fdb")));
    }
};

QTEST_GUILESS_MAIN(TestCreateDb)
#include "test_createdb.moc"
