/*
 * Tests the database layer from several sides: how db::splitScript cuts SQL scripts into
 * statements, that deleting a parent row takes its dependent rows, that the catalog's date
 * statements use their indexes, and that the script in db/ brings an older database to the
 * program's indexes and triggers. The script tests build an ExistingDatabase through isql-fb, run
 * the script on it with runIsql or isql, and compare indexesAndTriggers of it with the same
 * listing of a fresh TestDatabase of the same mode. Its connection is closed while isql-fb runs
 * and opened only to read, so each step opens and closes it. Helpers report failures through QTest
 * macros, which return only from the helper, so callers check QTest::currentTestFailed after them.
 */
#include "TestDatabase.h"
#include "app/data/SqlKatalog.h"
#include "db/SchemaScript.h"
#include "platform/fb/ClientLibrary.h"
#include "platform/fb/FbError.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace {

// Outcome of one isql-fb run. exitCode stays -1 when the process timed out or did not exit
// normally, so a crash never reads as success.
struct IsqlResult
{
    int exitCode = -1;
    QString errors;
};

// Runs isql-fb as an administrator would, with the script file and, unless the script
// creates it, the database; the password goes through the environment, not the command line.
IsqlResult runIsql(const fb::ConnectionParams& params, const QString& script, bool create = false)
{
    // -q quiets isql, -bail stops it at the first failing statement, and -i names the script file.
    QStringList args { "-q", "-bail", "-i", script };
    // When the script creates the database, its own CREATE DATABASE names the file, so no
    // connection string is passed.
    if (!create)
        args << fb::connectionString(params);
    QProcess p;
    // Keeps the rest of the system environment and adds the credentials that isql reads from
    // ISC_USER and ISC_PASSWORD.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ISC_USER", params.user);
    env.insert("ISC_PASSWORD", params.password);
    p.setProcessEnvironment(env);
    p.start("isql-fb", args);
    IsqlResult result;
    // Waits two minutes. A hung isql-fb is killed and waited on so it does not outlive the test,
    // and the result keeps exitCode -1.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        result.errors = "isql-fb did not finish";
        return result;
    }
    // Errors are read from stderr only. They are trimmed so that a run printing only whitespace
    // still counts as clean.
    result.errors = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    // A crash leaves exitCode at -1.
    if (p.exitStatus() == QProcess::NormalExit)
        result.exitCode = p.exitCode();
    return result;
}

// Fails the current test unless isql-fb exited with 0 and wrote nothing to stderr. QVERIFY2
// returns only from this function, so callers must check QTest::currentTestFailed themselves.
void isql(const fb::ConnectionParams& params, const QString& script, bool create = false)
{
    const IsqlResult r = runIsql(params, script, create);
    QVERIFY2(r.exitCode == 0 && r.errors.isEmpty(),
        qPrintable(
            QString("isql-fb %1: exit code %2: %3").arg(QFileInfo(script).fileName()).arg(r.exitCode).arg(r.errors)));
}

// A database of the program's tables as an office made it before this program came: its own
// script, in its own character set, with none of the program's indexes and no triggers.
class ExistingDatabase {
public:
    // A fresh UUID in the file name keeps every run and every data row on a database of its own.
    explicit ExistingDatabase(TestDatabase::Mode mode)
    {
        fb::ConnectionParams& p = connection.params;
        const QString name = QString("velsora-existing-%1.fdb").arg(QUuid::createUuid().toString(QUuid::Id128));
        // Tcp mode takes host, port, password and the server-side directory from the
        // VELSORA_TEST_FB_* variables, with the user defaulting to SYSDBA.
        if (mode == TestDatabase::Mode::Tcp) {
            p.protocol = fb::Protocol::Tcp;
            p.server = qEnvironmentVariable("VELSORA_TEST_FB_HOST");
            p.port = qEnvironmentVariable("VELSORA_TEST_FB_PORT");
            p.user = qEnvironmentVariable("VELSORA_TEST_FB_USER", "SYSDBA");
            p.password = qEnvironmentVariable("VELSORA_TEST_FB_PASSWORD");
            p.database = QDir(qEnvironmentVariable("VELSORA_TEST_FB_DIR")).filePath(name);
        } else {
            p.protocol = fb::Protocol::Local;
            p.user = "SYSDBA";
            p.database = m_dir.filePath(name);
        }
    }

    // Drops only a database that create made, opening the connection first if a test left it
    // closed. A failed drop is only warned about, so the destructor never throws.
    ~ExistingDatabase()
    {
        if (!m_created)
            return;
        try {
            if (!connection.connected())
                connection.open();
            connection.dropDatabase();
        } catch (const fb::Error& e) {
            qWarning("could not drop %s: %s", qPrintable(connection.params.database), qPrintable(e.message()));
        }
    }

    // Through isql-fb; the test has failed when it returns without the database. Some offices
    // keep the reservations' times as text.
    void create(const QString& charset, const QString& timeType = "TIME")
    {
        // The script is written next to the database and rewritten on every call.
        QFile script(m_dir.filePath("tables.sql"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // CREATE DATABASE takes the full connection string, so in Tcp mode the server named in
        // params makes the file.
        script.write(QString("CREATE DATABASE '%1' PAGE_SIZE 8192 DEFAULT CHARACTER SET %2;\n")
                         .arg(fb::connectionString(connection.params), charset)
                         .toUtf8());
        // The tables in their older layout, with no triggers and only primary-key indexes. %1 is
        // timeType for RezVoz's CasOd and CasDo; VARCHAR(8), for example, lets a start of 25:99 be
        // stored, which no TIME column would take.
        script.write(QString(R"(
CREATE TABLE Uziv (Id VARCHAR(32) NOT NULL PRIMARY KEY, Cislo VARCHAR(15), CeleJmeno VARCHAR(50),
  Heslo VARCHAR(1003), Prava SMALLINT);
CREATE TABLE Vozy (Id VARCHAR(32) NOT NULL PRIMARY KEY, SPZ VARCHAR(10), Typ VARCHAR(50), Barva VARCHAR(30));
CREATE TABLE Nepr (Id VARCHAR(32) NOT NULL PRIMARY KEY, Id_Uziv VARCHAR(32), DatumOd DATE, DatumDo DATE,
  Duvod VARCHAR(100), Misto VARCHAR(50), Cas VARCHAR(30));
CREATE TABLE RezVoz (Id VARCHAR(32) NOT NULL PRIMARY KEY, Id_Voz VARCHAR(32), Id_Uziv VARCHAR(32),
  DatumOd DATE, DatumDo DATE, CasOd %1, CasDo %1, Duvod VARCHAR(100), Misto VARCHAR(50));
CREATE TABLE PACIENTI (ID VARCHAR(32) NOT NULL PRIMARY KEY, JMENO VARCHAR(20), PRIJMENI VARCHAR(20),
  ROCNIK INTEGER, ADRESA VARCHAR(100), POZORNOST SMALLINT);
CREATE TABLE DEKURZ (ID VARCHAR(32) NOT NULL PRIMARY KEY, ID_PACIENT VARCHAR(32), ID_UZIVATEL VARCHAR(32),
  DATUM DATE, CAS TIME, TEXT VARCHAR(5000), PRISTI_DATUM DATE, PRISTI_CAS TIME);
)")
                         .arg(timeType)
                         .toUtf8());
        script.close();
        // create = true: isql-fb gets no database argument and reaches the file through the
        // script's CREATE DATABASE.
        isql(connection.params, script.fileName(), true);
        // Only a run that left the test unfailed marks the database for the destructor to drop.
        m_created = !QTest::currentTestFailed();
    }

    // Closed while isql-fb works on it: the embedded engine holds a database exclusively.
    fb::Connection connection;

private:
    // Holds the generated script and, in embedded mode, the database file.
    QTemporaryDir m_dir;
    bool m_created = false;
};

// The program's indexes and triggers as the system tables hold them, one line each, without
// the indexes of keys and constraints.
QStringList indexesAndTriggers(fb::Connection& connection)
{
    fb::Transaction t(&connection);
    fb::Query q(&connection, &t);
    QStringList lines;
    // Each user-defined index with its columns joined by LIST, or its expression source for an
    // expression index. Indexes behind primary keys and other constraints are left out, so the
    // older tables' own keys do not count.
    q.setSql({ "SELECT i.RDB$INDEX_NAME AS Jmeno, i.RDB$RELATION_NAME AS Tabulka, COALESCE(i.RDB$UNIQUE_FLAG, 0) AS Jedinecny,",
        "  COALESCE(i.RDB$INDEX_INACTIVE, 0) AS Neaktivni, i.RDB$EXPRESSION_SOURCE AS Vyraz,",
        "  (SELECT LIST(TRIM(s.RDB$FIELD_NAME)) FROM RDB$INDEX_SEGMENTS s WHERE s.RDB$INDEX_NAME = i.RDB$INDEX_NAME) AS Sloupce",
        "FROM RDB$INDICES i",
        "WHERE COALESCE(i.RDB$SYSTEM_FLAG, 0) = 0",
        "  AND NOT EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS c WHERE c.RDB$INDEX_NAME = i.RDB$INDEX_NAME)",
        "ORDER BY i.RDB$INDEX_NAME" });
    // Columns and expression share the parentheses, and one of the two is empty. Names are trimmed
    // because the system tables pad them with blanks, and ORDER BY makes the list independent of
    // creation order.
    for (q.open(); !q.eof(); q.next())
        lines << QString("index %1 ON %2 (%3%4) unique %5 inactive %6")
                     .arg(q.field("Jmeno").toString().trimmed(), q.field("Tabulka").toString().trimmed(),
                         q.field("Sloupce").toString(), q.field("Vyraz").toString())
                     .arg(q.field("Jedinecny").toInt())
                     .arg(q.field("Neaktivni").toInt());
    // Triggers with their type, inactive flag and source. simplified() collapses whitespace, so
    // only the words of a body are compared, not its layout.
    q.setSql({ "SELECT t.RDB$TRIGGER_NAME AS Jmeno, t.RDB$RELATION_NAME AS Tabulka, t.RDB$TRIGGER_TYPE AS Druh,",
        "  COALESCE(t.RDB$TRIGGER_INACTIVE, 0) AS Neaktivni, t.RDB$TRIGGER_SOURCE AS Telo",
        "FROM RDB$TRIGGERS t WHERE COALESCE(t.RDB$SYSTEM_FLAG, 0) = 0 ORDER BY t.RDB$TRIGGER_NAME" });
    for (q.open(); !q.eof(); q.next())
        lines << QString("trigger %1 FOR %2 type %3 inactive %4: %5")
                     .arg(q.field("Jmeno").toString().trimmed(), q.field("Tabulka").toString().trimmed())
                     .arg(q.field("Druh").toInt())
                     .arg(q.field("Neaktivni").toInt())
                     .arg(q.field("Telo").toString().simplified());
    // Commits the read-only transaction so the connection can be closed or dropped afterwards.
    t.commit();
    return lines;
}

QString indexesAndTriggersFile()
{
    // VELSORA_SOURCE_DIR points at the source tree, so the tests run the very script kept in db/.
    return QDir(VELSORA_SOURCE_DIR).filePath("db/indexes-and-triggers.sql");
}

} // namespace

class TestSchema : public QObject {
    Q_OBJECT

    static void run(fb::Query& q, const QString& sql)
    {
        q.setSql({ sql });
        q.execute();
    }
    static int count(fb::Query& q, const QString& table, const QString& where = "1 = 1")
    {
        // where is pasted into the SQL as given. The default 1 = 1 counts every row of the table.
        q.setSql({ "SELECT COUNT(*) AS Pocet FROM " + table + " WHERE " + where });
        q.execute();
        return q.field("Pocet").toInt();
    }

private Q_SLOTS:
    // Runs once after every test, when all connections are gone.
    void cleanupTestCase() { fb::ClientLibrary::shutdownAll(); }

    void split_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("statements");
        QTest::newRow("plain") << "CREATE TABLE A (X INT);\nCREATE TABLE B (Y INT);\n"
                               << QStringList { "CREATE TABLE A (X INT)", "CREATE TABLE B (Y INT)" };
        // A comment before a statement is kept with it. A trailing comment with no statement after
        // it yields nothing.
        QTest::newRow("comments kept with their statement, dropped alone")
            << "/* tables */\nCREATE TABLE A (X INT);\n/* the end */\n"
            << QStringList { "/* tables */\nCREATE TABLE A (X INT)" };
        // Under SET TERM ^ the semicolons inside the trigger body stay and the statement ends at
        // ^. Both SET TERM lines are dropped, and so is the comment before them, which does not
        // join the trigger.
        QTest::newRow("set term")
            << "/* triggers */\nSET TERM ^ ;\nCREATE TRIGGER T FOR A AFTER DELETE AS\nBEGIN\n  DELETE FROM B;\nEND^\nSET TERM ; ^\nCREATE INDEX I ON A (X);"
            << QStringList { "CREATE TRIGGER T FOR A AFTER DELETE AS\nBEGIN\n  DELETE FROM B;\nEND", "CREATE INDEX I ON A (X)" };
        QTest::newRow("no closing terminator") << "SELECT 1 FROM RDB$DATABASE" << QStringList { "SELECT 1 FROM RDB$DATABASE" };
        // A script run by isql as one transaction: its settings and its COMMIT are isql's alone.
        QTest::newRow("isql's settings and commit skipped")
            << "SET BAIL ON;\nSET AUTODDL OFF;\n\nSET TERM ^ ;\n"
               "CREATE TRIGGER T FOR A AFTER DELETE AS\nBEGIN\n  DELETE FROM B;\nEND^\nSET TERM ; ^\n\nCOMMIT;\n"
            << QStringList { "CREATE TRIGGER T FOR A AFTER DELETE AS\nBEGIN\n  DELETE FROM B;\nEND" };
        // isql commands are recognised in any letter case. The final "commit work" without a
        // terminator is still skipped, and the -- line before it is dropped with it.
        QTest::newRow("isql's commands in any case, with comments, without a closing terminator")
            << "/* settings */\nset autoddl off;\nSet Names WIN1250;\nSET SQL DIALECT 3;\n"
               "CREATE INDEX I ON A (X);\n-- the end\ncommit work"
            << QStringList { "CREATE INDEX I ON A (X)" };
        // Only isql's own SET commands are removed. SET GENERATOR and SET STATISTICS are SQL, and
        // a word merely beginning with COMMIT is not the COMMIT command.
        QTest::newRow("SET statements of SQL kept")
            << "SET GENERATOR G TO 5;\nSET STATISTICS INDEX I;\nCOMMIT_LOG_INSERT;\n"
            << QStringList { "SET GENERATOR G TO 5", "SET STATISTICS INDEX I", "COMMIT_LOG_INSERT" };
    }

    void split()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, statements);
        QCOMPARE(db::splitScript(script), statements);
    }

    // The delete confirmations promise that dependent rows go with a user, a resource or
    // a patient; the program itself deletes only the one row.
    void dependentRowsGo_data() { addDatabaseModes(); }
    void dependentRowsGo()
    {
        FETCH_DATABASE_MODE(mode);
        TestDatabase database(mode);
        fb::Transaction t(&database.connection);
        fb::Query q(&database.connection, &t);
        // The first transaction lays out two users, two Vozy rows, reservations and absences that
        // point at them, and R4, which points at neither.
        t.start();
        for (const char* user : { "U1", "U2" })
            run(q, QString("INSERT INTO Uziv (Id, Cislo, Prava) VALUES ('%1', '%1', 1)").arg(user));
        run(q, "INSERT INTO Vozy (Id, SPZ) VALUES ('V1', '1AB')");
        run(q, "INSERT INTO Vozy (Id, SPZ) VALUES ('V2', '2AB')");
        run(q, "INSERT INTO RezVoz (Id, Id_Voz, Id_Uziv) VALUES ('R1', 'V1', 'U1')");
        run(q, "INSERT INTO RezVoz (Id, Id_Voz, Id_Uziv) VALUES ('R2', 'V2', 'U2')");
        run(q, "INSERT INTO RezVoz (Id, Id_Voz, Id_Uziv) VALUES ('R3', 'V2', 'U1')");
        run(q, "INSERT INTO RezVoz (Id, Id_Voz, Id_Uziv) VALUES ('R4', 'V9', 'U9')"); // orphans load
        run(q, "INSERT INTO Nepr (Id, Id_Uziv) VALUES ('N1', 'U1')");
        run(q, "INSERT INTO Nepr (Id, Id_Uziv) VALUES ('N2', 'U2')");
        run(q, "INSERT INTO PACIENTI (ID, PRIJMENI) VALUES ('P1', 'Horáková')");
        run(q, "INSERT INTO PACIENTI (ID, PRIJMENI) VALUES ('P2', 'Beneš')");
        run(q, "INSERT INTO DEKURZ (ID, ID_PACIENT, ID_UZIVATEL, TEXT) VALUES ('D1', 'P1', 'U1', 'text')");
        run(q, "INSERT INTO DEKURZ (ID, ID_PACIENT, ID_UZIVATEL, TEXT) VALUES ('D2', 'P2', 'U1', 'text')");
        t.commit();

        t.start();
        // A single DELETE must take R1, R3 and N1 with U1, so the cascade has to come from the
        // schema.
        run(q, "DELETE FROM Uziv WHERE Id = 'U1'");
        QCOMPARE(count(q, "RezVoz", "Id_Uziv = 'U1'"), 0);
        QCOMPARE(count(q, "Nepr", "Id_Uziv = 'U1'"), 0);
        QCOMPARE(count(q, "RezVoz"), 2); // R2 and the orphan R4
        QCOMPARE(count(q, "Nepr"), 1);
        QCOMPARE(count(q, "DEKURZ"), 2); // care records stay with their patient

        // V2 then has only R2 left, so RezVoz drops from 2 rows to 1, the orphan R4.
        run(q, "DELETE FROM Vozy WHERE Id = 'V2'");
        QCOMPARE(count(q, "RezVoz"), 1);
        // P1's record D1 goes; D2 stays with P2.
        run(q, "DELETE FROM PACIENTI WHERE ID = 'P1'");
        QCOMPARE(count(q, "DEKURZ"), 1);
        QCOMPARE(count(q, "DEKURZ", "ID_PACIENT = 'P2'"), 1);
        t.commit();
    }

    // The month views and the overlap check compare expressions of the dates; an index
    // serves them only while its expression is the statement's, to the letter.
    static QList<std::pair<QString, QStringList>> datesIndexes()
    {
        // SqlKatalog statement keys, each with the index names its plan must show. The data rows
        // and the existing-database test both use this list, so they check the same pairs.
        return { { "sql_0017", { "IX_NEPR_ROKOD", "IX_NEPR_ROKDO" } },
            { "sql_0019", { "IX_REZVOZ_ID_VOZ", "IX_REZVOZ_ROKOD", "IX_REZVOZ_ROKDO" } },
            { "sql_0025", { "IX_REZVOZ_ID_VOZ", "IX_REZVOZ_ZACATEK", "IX_REZVOZ_KONEC" } },
            { "sql_0026", { "IX_REZVOZ_ID_VOZ", "IX_REZVOZ_ZACATEK", "IX_REZVOZ_KONEC" } } };
    }
    static void verifyDatesServedByIndexes(fb::Connection& connection, const QString& statement, const QStringList& indexes)
    {
        fb::Transaction t(&connection);
        fb::Query q(&connection, &t);
        const SqlKatalog katalog;
        // The key must exist in the catalog, since the result of prikaz is dereferenced without a
        // check.
        q.setSql(*katalog.prikaz(statement));
        // The plan text must name every listed index. A failure prints the whole plan after the
        // statement key.
        const QString plan = q.plan();
        for (const QString& index : indexes)
            QVERIFY2(plan.contains(index), qPrintable(statement + ": " + plan));
        t.commit();
    }
    void datesServedByIndexes_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QStringList>("indexes");
        // The rows index datesIndexes by position, so these four names must keep its order.
        QTest::newRow("absences of a month") << datesIndexes()[0].first << datesIndexes()[0].second;
        QTest::newRow("reservations of a month") << datesIndexes()[1].first << datesIndexes()[1].second;
        QTest::newRow("overlaps of a new reservation") << datesIndexes()[2].first << datesIndexes()[2].second;
        QTest::newRow("overlaps of a changed reservation") << datesIndexes()[3].first << datesIndexes()[3].second;
    }
    void datesServedByIndexes()
    {
        QFETCH(QString, statement);
        QFETCH(QStringList, indexes);
        TestDatabase database(TestDatabase::Mode::Embedded);
        verifyDatesServedByIndexes(database.connection, statement, indexes);
    }

    // An existing database gets the program's indexes and triggers from the script in db/,
    // run with isql-fb as the README says; a second run changes nothing. Afterwards it holds
    // exactly what a new database holds, whatever its character set.
    void existingDatabaseScript_data()
    {
        // The mode travels as an int column.
        QTest::addColumn<int>("databaseMode");
        QTest::addColumn<QString>("charset");
        // Three character sets times two modes give six rows. NONE stores text bytes without
        // conversion, which the script must cope with.
        for (const char* charset : { "UTF8", "WIN1250", "NONE" }) {
            QTest::addRow("%s embedded", charset) << int(TestDatabase::Mode::Embedded) << charset;
            QTest::addRow("%s tcp", charset) << int(TestDatabase::Mode::Tcp) << charset;
        }
    }
    void existingDatabaseScript()
    {
        FETCH_DATABASE_MODE(mode);
        QFETCH(QString, charset);
        QStringList expected;
        {
            // The fresh database lives only in this block: its listing is kept as the expected
            // result, and it is released before the existing one is made.
            TestDatabase fresh(mode);
            expected = indexesAndTriggers(fresh.connection);
        }
        ExistingDatabase existing(mode);
        existing.create(charset);
        // create fails only inside create, hence this check.
        if (QTest::currentTestFailed())
            return;
        // Two runs: the second must succeed as well and leave the listing unchanged.
        for (int run = 1; run <= 2; ++run) {
            isql(existing.connection.params, indexesAndTriggersFile());
            if (QTest::currentTestFailed())
                return;
            // Opened just to read the system tables and closed again before the next isql run.
            existing.connection.open();
            QCOMPARE(indexesAndTriggers(existing.connection), expected);
            existing.connection.close();
        }
        // Finally the plans must use the script's indexes just as they use a fresh database's. The
        // connection stays open for the destructor's drop.
        existing.connection.open();
        for (const auto& [statement, indexes] : datesIndexes()) {
            verifyDatesServedByIndexes(existing.connection, statement, indexes);
            if (QTest::currentTestFailed())
                return;
        }
    }

    // A row that one of the indexes cannot hold stops the script: isql fails, naming the value
    // only, and the database keeps nothing of the script, neither the triggers that come
    // after the indexes nor an index. Once the row is mended a rerun does it all, and a
    // further rerun changes nothing.
    void existingDatabaseScriptAllOrNothing_data() { addDatabaseModes(); }
    void existingDatabaseScriptAllOrNothing()
    {
        FETCH_DATABASE_MODE(mode);
        QStringList expected;
        {
            TestDatabase fresh(mode);
            expected = indexesAndTriggers(fresh.connection);
        }
        ExistingDatabase existing(mode);
        // UTF8 with CasOd and CasDo as VARCHAR(8), so they can hold text that is no time.
        existing.create("UTF8", "VARCHAR(8)");
        if (QTest::currentTestFailed())
            return;
        // A start that no timestamp holds breaks the index on the reservations' starts.
        const auto storeStart = [&existing](const QString& start) {
            // Opens and closes around the write so that isql-fb can run afterwards. UPDATE OR
            // INSERT ... MATCHING (Id) keeps a single R1, so a second call mends the first call's
            // row instead of adding another.
            existing.connection.open();
            {
                fb::Transaction t(&existing.connection);
                fb::Query q(&existing.connection, &t);
                t.start();
                q.setSql({ "UPDATE OR INSERT INTO RezVoz (Id, Id_Voz, Id_Uziv, DatumOd, DatumDo, CasOd, CasDo)",
                    "VALUES ('R1', 'V1', 'U1', '2018-06-04', '2018-06-04', :CasOd, '10:00') MATCHING (Id)" });
                q.setParam("CasOd", start);
                q.execute();
                t.commit();
            }
            existing.connection.close();
        };
        // 25:99 fits VARCHAR(8) but is no valid time.
        storeStart("25:99");
        // Uses runIsql, not isql, because this run is meant to fail and isql would fail the test.
        const IsqlResult failed = runIsql(existing.connection.params, indexesAndTriggersFile());
        QVERIFY2(failed.exitCode != 0, qPrintable(failed.errors));
        QVERIFY2(failed.errors.contains("25:99"), qPrintable(failed.errors));
        existing.connection.open();
        // An empty list means nothing of the failed run was kept.
        QCOMPARE(indexesAndTriggers(existing.connection), QStringList());
        existing.connection.close();

        // 7:00 is a valid start, so both following runs must succeed and match the fresh database.
        storeStart("7:00");
        for (int run = 1; run <= 2; ++run) {
            isql(existing.connection.params, indexesAndTriggersFile());
            if (QTest::currentTestFailed())
                return;
            existing.connection.open();
            QCOMPARE(indexesAndTriggers(existing.connection), expected);
            existing.connection.close();
        }
    }

    void utf8Texts()
    {
        TestDatabase database(TestDatabase::Mode::Embedded);
        fb::Transaction t(&database.connection);
        fb::Query q(&database.connection, &t);
        // Widths count characters, not bytes: 50 Czech letters fit CeleJmeno.
        const QString name = QString("ěščřžýáíéů").repeated(5);
        q.setSql({ "INSERT INTO Uziv (Id, CeleJmeno) VALUES ('U1', :Jmeno)" });
        q.setParam("Jmeno", name);
        q.execute();
        // Read back in the same, uncommitted transaction, so the value makes the round trip
        // through the column.
        q.setSql({ "SELECT CeleJmeno FROM Uziv" });
        q.open();
        QCOMPARE(q.field("CeleJmeno").toString(), name);
        t.commit();
    }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "test_schema.moc"
