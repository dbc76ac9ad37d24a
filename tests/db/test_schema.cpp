#include "TestDatabase.h"
#include "app/data/SqlKatalog.h"
#include "db/SchemaScript.h"
#include "platform/fb/ClientLibrary.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"

#include <QTest>

class TestSchema : public QObject {
    Q_OBJECT

    static void run(fb::Query& q, const QString& sql)
    {
        q.setSql({ sql });
        q.execute();
    }
    static int count(fb::Query& q, const QString& table, const QString& where = "1 = 1")
    {
        q.setSql({ "SELECT COUNT(*) AS Pocet FROM " + table + " WHERE " + where });
        q.execute();
        return q.field("Pocet").toInt();
    }

private Q_SLOTS:
    void cleanupTestCase() { fb::ClientLibrary::shutdownAll(); }

    void split_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("statements");
        QTest::newRow("plain") << "CREATE TABLE A (X INT);\nCREATE TABLE B (Y INT);\n"
                               << QStringList { "CREATE TABLE A (X INT)", "CREATE TABLE B (Y INT)" };
        QTest::newRow("comments kept with their statement, dropped alone")
            << "/* tables */\nCREATE TABLE A (X INT);\n/* the end */\n"
            << QStringList { "/* tables */\nCREATE TABLE A (X INT)" };
        QTest::newRow("set term")
            << "/* triggers */\nSET TERM ^ ;\nCREATE TRIGGER T FOR A AFTER DELETE AS\nBEGIN\n  DELETE FROM B;\nEND^\nSET TERM ; ^\nCREATE INDEX I ON A (X);"
            << QStringList { "CREATE TRIGGER T FOR A AFTER DELETE AS\nBEGIN\n  DELETE FROM B;\nEND", "CREATE INDEX I ON A (X)" };
        QTest::newRow("no closing terminator") << "SELECT 1 FROM RDB$DATABASE" << QStringList { "SELECT 1 FROM RDB$DATABASE" };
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
        run(q, "DELETE FROM Uziv WHERE Id = 'U1'");
        QCOMPARE(count(q, "RezVoz", "Id_Uziv = 'U1'"), 0);
        QCOMPARE(count(q, "Nepr", "Id_Uziv = 'U1'"), 0);
        QCOMPARE(count(q, "RezVoz"), 2); // R2 and the orphan R4
        QCOMPARE(count(q, "Nepr"), 1);
        QCOMPARE(count(q, "DEKURZ"), 2); // care records stay with their patient

        run(q, "DELETE FROM Vozy WHERE Id = 'V2'");
        QCOMPARE(count(q, "RezVoz"), 1);
        run(q, "DELETE FROM PACIENTI WHERE ID = 'P1'");
        QCOMPARE(count(q, "DEKURZ"), 1);
        QCOMPARE(count(q, "DEKURZ", "ID_PACIENT = 'P2'"), 1);
        t.commit();
    }

    // The month views and the overlap check compare expressions of the dates; an index
    // serves them only while its expression is the statement's, to the letter.
    void datesServedByIndexes_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QStringList>("indexes");
        QTest::newRow("absences of a month") << "sql_0017" << QStringList { "IX_NEPR_ROKOD", "IX_NEPR_ROKDO" };
        QTest::newRow("reservations of a month")
            << "sql_0019" << QStringList { "IX_REZVOZ_ID_VOZ", "IX_REZVOZ_ROKOD", "IX_REZVOZ_ROKDO" };
        QTest::newRow("overlaps of a new reservation")
            << "sql_0025" << QStringList { "IX_REZVOZ_ID_VOZ", "IX_REZVOZ_ZACATEK", "IX_REZVOZ_KONEC" };
        QTest::newRow("overlaps of a changed reservation")
            << "sql_0026" << QStringList { "IX_REZVOZ_ID_VOZ", "IX_REZVOZ_ZACATEK", "IX_REZVOZ_KONEC" };
    }
    void datesServedByIndexes()
    {
        QFETCH(QString, statement);
        QFETCH(QStringList, indexes);
        TestDatabase database(TestDatabase::Mode::Embedded);
        fb::Transaction t(&database.connection);
        fb::Query q(&database.connection, &t);
        const SqlKatalog katalog;
        q.setSql(*katalog.prikaz(statement));
        const QString plan = q.plan();
        for (const QString& index : indexes)
            QVERIFY2(plan.contains(index), qPrintable(plan));
        t.commit();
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
        q.setSql({ "SELECT CeleJmeno FROM Uziv" });
        q.open();
        QCOMPARE(q.field("CeleJmeno").toString(), name);
        t.commit();
    }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "test_schema.moc"
