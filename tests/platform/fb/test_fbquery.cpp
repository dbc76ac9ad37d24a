#include "TestDatabase.h"
#include "platform/data/Field.h"
#include "platform/data/QueryDataSet.h"
#include "platform/fb/ClientLibrary.h"
#include "platform/fb/FbError.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"
#include "platform/formats/DateTime.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// A table of every kind of value the program stores.
static const QStringList createTable {
    "CREATE TABLE HODNOTY (",
    "  ID VARCHAR(32) NOT NULL PRIMARY KEY,",
    "  TXT VARCHAR(100), N INTEGER, M SMALLINT, D DATE, T TIME, TS TIMESTAMP, PEVNY CHAR(5),",
    "  DLOUHY BLOB SUB_TYPE TEXT",
    ")",
};

class TestFbQuery : public QObject {
    Q_OBJECT

    struct Fixture {
        explicit Fixture(TestDatabase::Mode mode)
            : database(mode, false)
            , transaction(&database.connection)
            , query(&database.connection, &transaction)
        {
            run(createTable);
        }
        void run(const QStringList& sql)
        {
            if (transaction.active())
                transaction.commit();
            transaction.start();
            query.setSql(sql);
            query.execute();
            transaction.commit();
        }
        TestDatabase database;
        fb::Transaction transaction;
        fb::Query query;
    };

    static QString errorOf(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const fb::Error& e) {
            return e.message();
        }
        return QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString reason;
        if (TestDatabase::tcpAvailable(&reason))
            qInfo("TCP tests run against the Firebird server at %s:%s", qPrintable(qEnvironmentVariable("VELSORA_TEST_FB_HOST")),
                qPrintable(qEnvironmentVariable("VELSORA_TEST_FB_PORT")));
        else
            qInfo("%s", qPrintable(reason));
    }

    void cleanupTestCase() { fb::ClientLibrary::shutdownAll(); }

    void namedParameters_data() { addDatabaseModes(); }
    void namedParameters()
    {
        FETCH_DATABASE_MODE(mode);
        Fixture f(mode);
        f.query.setSql({ "/* HODNOTY - přidání, \"ID\" :NeniParametr ':ani' */", "INSERT INTO HODNOTY (ID, TXT, N)",
            "VALUES (:Id, ':ne' || :txt, :N)", ";" });
        f.query.setParam("ID", "A1");
        f.query.setParam("Txt", "Žluťoučký kůň");
        f.query.setParam("n", 7);
        f.query.execute();
        QCOMPARE(f.query.rowsAffected(), 1);

        // One name written twice takes one value at both places; the closing ";" goes
        // to the server as it stands.
        f.query.setSql({ "/* počet */", "SELECT COUNT(*) AS Pocet FROM HODNOTY", "WHERE (N >= :n) AND (N <= :N)", ";",
            "", "" });
        f.query.setParam("N", 7);
        f.query.execute();
        QVERIFY(f.query.isOpen());
        QCOMPARE(f.query.field("POCET").toInt(), 1);
        QCOMPARE(f.query.field("pocet").toInt(), 1);

        f.query.setSql({ "SELECT * FROM HODNOTY WHERE id = :id" });
        f.query.setParam("Id", "A1");
        f.query.open();
        QCOMPARE(f.query.field("txt").toString(), QString(":neŽluťoučký kůň"));
        QCOMPARE(f.query.field("N").toInt(), 7);
        QVERIFY(!f.query.next());
        QVERIFY(f.query.eof());
        f.transaction.commit();
    }

    void values_data() { addDatabaseModes(); }
    void values()
    {
        FETCH_DATABASE_MODE(mode);
        Fixture f(mode);
        const QString longText = QString("Dekurz: pacient bez obtíží.\n").repeated(2000); // over 32 KiB in UTF-8
        f.transaction.start();
        f.query.setSql({ "INSERT INTO HODNOTY (ID, TXT, N, M, D, T, TS, PEVNY, DLOUHY)",
            "VALUES (:Id, :Txt, :N, :M, :D, :T, :TS, :Pevny, :Dlouhy)" });
        f.query.setParam("Id", "V1");
        f.query.setParam("D", "1.3.2021"); // text in d.m.yyyy, as the windows pass dates
        f.query.setParam("T", QTime(7, 30));
        f.query.setParam("TS", fmt::makeDateTime(QDate(2020, 12, 31), QTime(23, 59, 59)));
        f.query.setParam("M", 4);
        f.query.setParam("Pevny", "ab");
        f.query.setParam("Dlouhy", longText);
        // Txt and N stay unset: NULL.
        f.query.execute();
        f.transaction.commit();

        f.query.setSql({ "SELECT * FROM HODNOTY" });
        f.query.open();
        QVERIFY(f.query.field("TXT").isNull());
        QVERIFY(f.query.field("N").isNull());
        QCOMPARE(f.query.field("M").toInt(), 4);
        QCOMPARE(f.query.field("D").toDate(), QDate(2021, 3, 1));
        QCOMPARE(f.query.field("T").toTime(), QTime(7, 30));
        QCOMPARE(f.query.field("TS").toDateTime(), fmt::makeDateTime(QDate(2020, 12, 31), QTime(23, 59, 59)));
        QCOMPARE(f.query.field("PEVNY").toString(), QString("ab"));
        QCOMPARE(f.query.field("DLOUHY").toString(), longText);
        f.transaction.commit();

        // A NULL set on purpose, a date given as a date, and a timestamp the local time
        // zone skips (the tests run under Europe/Prague), which comes back unmoved.
        f.run({ "DELETE FROM HODNOTY" });
        f.transaction.start();
        f.query.setSql({ "INSERT INTO HODNOTY (ID, D, TXT, TS) VALUES (:Id, :D, :Txt, :TS)" });
        f.query.setParam("Id", "V2");
        f.query.setParam("D", QDate(2009, 8, 31));
        f.query.setParam("Txt", QVariant());
        f.query.setParam("TS", "28.3.2021 2:30");
        f.query.execute();
        f.query.setSql({ "SELECT COUNT(*) AS Pocet FROM HODNOTY WHERE TXT IS NULL AND D = '31.8.2009'" });
        f.query.execute();
        QCOMPARE(f.query.field("Pocet").toInt(), 1);
        f.query.setSql({ "SELECT TS FROM HODNOTY" });
        f.query.open();
        QCOMPARE(f.query.field("TS").toDateTime().time(), QTime(2, 30));
        QCOMPARE(f.query.field("TS").toDateTime(), fmt::makeDateTime(QDate(2021, 3, 28), QTime(2, 30)));
        f.query.close();
        f.transaction.commit();
    }

    // One prepared statement run again and again, as a loop runs it: each run's values reach
    // the server as given, whether a value turns NULL, changes its kind or grows longer
    // than any before it.
    void repeatedRuns_data()
    {
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QStringList>("read"); // TXT as stored; "<null>" for NULL
        const QString longer = QString("Převoz pacienta na vyšetření do Hradce Králové, ").repeated(2);
        QTest::newRow("same kinds, longer texts")
            << QVariantList { "ab", QString("a").repeated(63), longer, "c" } << QStringList { "ab", QString("a").repeated(63), longer, "c" };
        QTest::newRow("null between texts") << QVariantList { "x", QVariant(), "y" } << QStringList { "x", "<null>", "y" };
        QTest::newRow("number, then text, then number")
            << QVariantList { 12, "třináct", 14 } << QStringList { "12", "třináct", "14" };
        QTest::newRow("empty text") << QVariantList { "", "z" } << QStringList { "", "z" };
    }
    void repeatedRuns()
    {
        QFETCH(QVariantList, values);
        QFETCH(QStringList, read);
        Fixture f(TestDatabase::Mode::Embedded);
        f.transaction.start();
        f.query.setSql({ "INSERT INTO HODNOTY (ID, TXT) VALUES (:Id, :Txt)" });
        f.query.prepare();
        for (int i = 0; i < values.size(); ++i) {
            f.query.setParam("Id", QString::number(i));
            f.query.setParam("Txt", values[i]);
            f.query.execute();
        }
        QStringList stored;
        f.query.setSql({ "SELECT TXT FROM HODNOTY ORDER BY ID" });
        for (f.query.open(); !f.query.eof(); f.query.next())
            stored << (f.query.field("TXT").isNull() ? QString("<null>") : f.query.field("TXT").toString());
        QCOMPARE(stored, read);
        f.transaction.commit();
    }

    // The same text set again keeps the statement, and it runs in a later transaction too;
    // another text prepares anew.
    void sameTextStaysPrepared()
    {
        Fixture f(TestDatabase::Mode::Embedded);
        fb::Transaction other(&f.database.connection);
        fb::Query insert(&f.database.connection, &other);
        const auto add = [&](const QString& id) {
            insert.setSql({ "INSERT INTO HODNOTY (ID, N) VALUES (:Id, 1)" });
            insert.setParam("Id", id);
            insert.execute();
            other.commit();
        };
        add("A");
        const QStringList count { "SELECT COUNT(*) AS Pocet FROM HODNOTY WHERE N = :N" };
        f.query.setSql(count);
        f.query.setParam("N", 1);
        f.query.execute();
        QCOMPARE(f.query.field("Pocet").toInt(), 1);
        f.transaction.commit();
        add("B");

        f.query.setSql(count);
        QVERIFY(f.query.prepared());
        f.query.prepare();
        QVERIFY(f.query.prepared());
        f.query.execute();
        QCOMPARE(f.query.field("Pocet").toInt(), 2);
        f.query.setSql({ "SELECT COUNT(*) AS Pocet FROM HODNOTY" });
        QVERIFY(!f.query.prepared());
        f.transaction.commit();
    }

    // A long list is put in Czech order on several threads at once; the result must be the
    // order the texts compare in one by one, NULLs first and equal names in the statement's
    // order.
    void longListInCzechOrder()
    {
        Fixture f(TestDatabase::Mode::Embedded);
        const QStringList select {
            "WITH D (N) AS (SELECT 0 FROM RDB$DATABASE UNION ALL SELECT 1 FROM RDB$DATABASE UNION ALL",
            "  SELECT 2 FROM RDB$DATABASE UNION ALL SELECT 3 FROM RDB$DATABASE UNION ALL SELECT 4 FROM RDB$DATABASE UNION ALL",
            "  SELECT 5 FROM RDB$DATABASE UNION ALL SELECT 6 FROM RDB$DATABASE UNION ALL SELECT 7 FROM RDB$DATABASE UNION ALL",
            "  SELECT 8 FROM RDB$DATABASE UNION ALL SELECT 9 FROM RDB$DATABASE),",
            "R (N) AS (SELECT A.N * 1000 + B.N * 100 + C.N * 10 + E.N FROM D A, D B, D C, D E)",
            "SELECT N, CASE WHEN MOD(N, 97) = 0 THEN NULL",
            "  ELSE DECODE(MOD(N, 9), 0, 'Čapek', 1, 'Cyril', 2, 'chudý', 3, 'Hora', 4, 'Šimek', 5, 'sova', 6, 'Žák',",
            "    7, 'čapek', 'Chudý') || IIF(MOD(N, 5) = 0, '', ' ' || MOD(N * 7919, 1000)) END AS JMENO",
            "FROM R ORDER BY N",
        };
        f.transaction.start();
        f.query.setSql(select);
        QList<std::pair<int, QVariant>> expected;
        for (f.query.open(); !f.query.eof(); f.query.next())
            expected.append({ f.query.value(0).toInt(), f.query.value(1) });
        f.query.close();
        QCOMPARE(expected.size(), 10000);
        std::stable_sort(expected.begin(), expected.end(),
            [](const auto& a, const auto& b) { return ds::valueBefore(a.second, b.second); });

        ds::QueryDataSet list(&f.database.connection, &f.transaction);
        list.query().setSql(select);
        list.setOrderField("JMENO");
        list.open();
        QCOMPARE(list.recordCount(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            if (list.valueAt(i, 0).toInt() != expected[i].first)
                QFAIL(qPrintable(QString("row %1: %2 \"%3\" in place of %4 \"%5\"")
                                     .arg(i)
                                     .arg(list.valueAt(i, 0).toInt())
                                     .arg(list.valueAt(i, 1).toString())
                                     .arg(expected[i].first)
                                     .arg(expected[i].second.toString())));
        }
        f.transaction.commit();
    }

    // A field the list joins itself from two others comes in front of the statement's,
    // NULL where a part is NULL, as SQL's || joins them; the order follows it.
    void joinedField()
    {
        Fixture f(TestDatabase::Mode::Embedded);
        const QStringList select {
            "SELECT 1 AS N, 'Čapek' AS P, 'Jan' AS J FROM RDB$DATABASE UNION ALL",
            "SELECT 2, 'Cyril', NULL FROM RDB$DATABASE UNION ALL SELECT 3, 'Chudý', 'Ota' FROM RDB$DATABASE UNION ALL",
            "SELECT 4, 'Hora', 'Iva' FROM RDB$DATABASE UNION ALL SELECT 5, NULL, 'Eva' FROM RDB$DATABASE",
        };
        ds::QueryDataSet list(&f.database.connection, &f.transaction);
        list.query().setSql(select);
        list.setJoinedField("CELE", { "P", "J" }, " ");
        list.setOrderField("CELE");
        list.open();
        QStringList fields;
        for (const auto& d : list.fieldDefs())
            fields << d.name;
        QCOMPARE(fields, QStringList({ "CELE", "N", "P", "J" }));
        QStringList rows;
        for (int i = 0; i < list.recordCount(); ++i)
            rows << list.valueAt(i, 1).toString() + u':'
                    + (list.valueAt(i, 0).isNull() ? "NULL" : list.valueAt(i, 0).toString());
        QCOMPARE(rows, QStringList({ "2:NULL", "5:NULL", "1:Čapek Jan", "4:Hora Iva", "3:Chudý Ota" }));
        list.close();

        list.setJoinedField("CELE", { "P", "X" }, " ");
        QVERIFY_THROWS_EXCEPTION(ds::Error, list.open());
        QVERIFY(!list.active());
        f.transaction.commit();
    }

    void errors_data() { addDatabaseModes(); }
    void errors()
    {
        FETCH_DATABASE_MODE(mode);
        Fixture f(mode);
        f.transaction.start();
        f.query.setSql({ "SELECT * FROM NEEXISTUJE" });
        const QString unknown = errorOf([&] { f.query.open(); });
        QVERIFY2(unknown.contains("Table unknown") && unknown.contains("NEEXISTUJE"), qPrintable(unknown));

        f.query.setSql({ "INSERT INTO HODNOTY (ID, D) VALUES (:Id, :D)" });
        f.query.setParam("Id", "E1");
        f.query.setParam("D", "32.1.2021");
        const QString badDate = errorOf([&] { f.query.execute(); });
        QVERIFY2(badDate.contains("conversion error"), qPrintable(badDate));

        f.query.setParam("D", QVariant());
        f.query.execute();
        const QString duplicate = errorOf([&] { f.query.execute(); });
        QVERIFY2(duplicate.contains("PRIMARY or UNIQUE KEY"), qPrintable(duplicate));

        f.query.setSql({ "SELECT ID FROM HODNOTY" });
        f.query.open();
        const QString field = errorOf([&] { f.query.field("NENI"); });
        QVERIFY(field.contains("NENI"));
        // Two statements in one text are refused by the server, not split by us.
        f.query.setSql({ "DELETE FROM HODNOTY; DELETE FROM HODNOTY;" });
        QVERIFY(!errorOf([&] { f.query.execute(); }).isEmpty());
        f.transaction.rollback();
    }

    // Forced writes change only when asked, and then stay as the last attachment set them.
    void forcedWrites_data()
    {
        QTest::addColumn<QList<int>>("settings"); // per attachment: -1 unset, 0 off, 1 on
        QTest::addColumn<int>("forced");
        QTest::newRow("a new database writes through") << QList<int> { -1 } << 1;
        QTest::newRow("switched off") << QList<int> { 0 } << 0;
        QTest::newRow("off stays when not asked") << QList<int> { 0, -1 } << 0;
        QTest::newRow("off, then on again") << QList<int> { 0, 1 } << 1;
    }
    void forcedWrites()
    {
        QFETCH(QList<int>, settings);
        QFETCH(int, forced);
        TestDatabase database(TestDatabase::Mode::Embedded, false);
        for (const int setting : settings) {
            database.connection.close();
            database.connection.params.forcedWrites = setting < 0 ? std::nullopt : std::optional<bool>(setting == 1);
            database.connection.open();
        }
        fb::Transaction t(&database.connection);
        fb::Query q(&database.connection, &t);
        q.setSql({ "SELECT MON$FORCED_WRITES AS F FROM MON$DATABASE" });
        q.open();
        QCOMPARE(q.field("F").toInt(), forced);
        t.commit();
    }

    void transactions_data() { addDatabaseModes(); }
    void transactions()
    {
        FETCH_DATABASE_MODE(mode);
        Fixture f(mode);
        fb::Query second(&f.database.connection, &f.transaction);
        QVERIFY(!f.transaction.active());
        f.query.setSql({ "INSERT INTO HODNOTY (ID) VALUES (:Id)" });
        f.query.setParam("Id", "T1");
        f.query.execute(); // starts the transaction it needs
        QVERIFY(f.transaction.active());
        second.setSql({ "SELECT COUNT(*) AS Pocet FROM HODNOTY" });
        second.execute(); // the same transaction sees the uncommitted row
        QCOMPARE(second.field("Pocet").toInt(), 1);
        f.transaction.rollback();
        QVERIFY(!f.transaction.active());
        QVERIFY(!second.isOpen());

        second.execute();
        QCOMPARE(second.field("Pocet").toInt(), 0);
        f.query.execute();
        f.transaction.commit();
        second.execute();
        QCOMPARE(second.field("Pocet").toInt(), 1);

        // Closing the connection rolls back what was left active.
        f.query.setParam("Id", "T2");
        f.query.execute();
        f.database.connection.close();
        QVERIFY(!f.transaction.active());
        f.database.connection.open();
        second.execute();
        QCOMPARE(second.field("Pocet").toInt(), 1);
        f.transaction.commit();
    }

    void beforeConnectHook()
    {
        TestDatabase database(TestDatabase::Mode::Embedded, false);
        int calls = 0;
        database.connection.beforeConnect = [&] { ++calls; };
        database.connection.open();
        QCOMPARE(calls, 1);
        QVERIFY(database.connection.connected());

        fb::Connection wrong;
        wrong.params = database.params();
        wrong.params.database += ".neni";
        wrong.beforeConnect = [&] { ++calls; };
        QVERIFY(!errorOf([&] { wrong.open(); }).isEmpty());
        QCOMPARE(calls, 2);
        QVERIFY(!wrong.connected());
    }

    // A server that takes the connection and never answers (stopped, not dead) ends the
    // connect with an error instead of freezing the program for minutes.
    void silentServerTimesOut()
    {
        QCOMPARE(fb::ConnectionParams().connectTimeout, 15);
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        QVERIFY(listener >= 0);
        auto closeListener = qScopeGuard([&] { ::close(listener); });
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        QVERIFY(::bind(listener, reinterpret_cast<sockaddr*>(&address), length) == 0);
        QVERIFY(::listen(listener, 8) == 0); // the kernel accepts; nobody ever answers
        QVERIFY(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0);

        fb::Connection c;
        c.params.protocol = fb::Protocol::Tcp;
        c.params.server = "127.0.0.1";
        c.params.port = QString::number(ntohs(address.sin_port));
        c.params.database = "/nikde/velsora.fdb";
        c.params.user = "SYSDBA";
        c.params.password = "heslo";
        c.params.connectTimeout = 1;
        const QString error = errorOf([&] { c.open(); });
        QVERIFY2(!error.isEmpty(), "the connect did not fail");
        QVERIFY(!c.connected());
    }

    // A local database is the embedded engine's alone: a file it cannot open is never
    // tried again through a server on this machine, which would get our user name and
    // password for it.
    void localNeverReachesAServer()
    {
        const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        QVERIFY(listener >= 0);
        auto closeListener = qScopeGuard([&] { ::close(listener); });
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(3050); // where Firebird's client looks for a server of its own
        if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            QSKIP("port 3050 of this machine is taken: a server of the machine runs there");
        QVERIFY(::listen(listener, 8) == 0);

        QTemporaryDir dir;
        fb::Connection c;
        c.params.protocol = fb::Protocol::Local;
        c.params.server = "LOCAL";
        c.params.database = dir.filePath("neni-tu.fdb");
        c.params.user = "SYSDBA";
        c.params.password = "heslo";
        const QString error = errorOf([&] { c.open(); });
        QVERIFY2(error.contains(c.params.database), qPrintable(error));
        const int reached = ::accept(listener, nullptr, nullptr);
        if (reached >= 0)
            ::close(reached);
        QVERIFY2(reached < 0, "the connect went on to a server on port 3050");
    }

    void clientLibrary()
    {
        // A missing file falls back to the system's library, named by its full path.
        const QString system = fb::ClientLibrary::load("/nonexistent/libfbclient.so.2").path();
        QVERIFY2(QFileInfo(system).isAbsolute() && QFileInfo(system).isFile(), qPrintable(system));
        QCOMPARE(QFileInfo(system).fileName(), QString(fb::ClientLibrary::systemLibrary));
        QCOMPARE(fb::ClientLibrary::load(QString()).path(), system);
        QCOMPARE(fb::ClientLibrary::load(system).path(), system);
        QTemporaryFile notALibrary;
        QVERIFY(notALibrary.open());
        notALibrary.write("not a library");
        notALibrary.flush();
        const QString error = errorOf([&] { fb::ClientLibrary::load(notALibrary.fileName()); });
        QVERIFY2(error.contains(notALibrary.fileName()), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestFbQuery)
#include "test_fbquery.moc"
