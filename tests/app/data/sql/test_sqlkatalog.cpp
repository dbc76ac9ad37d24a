#include "TestDatabase.h"
#include "app/data/SqlBeh.h"
#include "app/data/SqlKatalog.h"
#include "platform/fb/ClientLibrary.h"
#include "platform/fb/FbError.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"

#include <QTest>

// Every catalogue statement, run the way the windows run it, on a fresh database.
class TestSqlKatalog : public QObject {
    Q_OBJECT

    struct Fixture {
        explicit Fixture(TestDatabase::Mode mode)
            : database(mode)
            , transaction(&database.connection)
            , query(&database.connection, &transaction)
        {
        }
        TestDatabase database;
        fb::Transaction transaction;
        fb::Query query;
        SqlKatalog k;

        void user(const QString& id, const QString& cislo)
        {
            sql_zapis(query, k.sql_0004,
                { { "Id", id }, { "Cislo", cislo }, { "CeleJmeno", "Jméno " + cislo }, { "Heslo", "000" }, { "Prava", 2 } });
        }
        void resource(const QString& id, const QString& spz)
        {
            sql_zapis(query, k.sql_0010, { { "Id", id }, { "SPZ", spz }, { "Typ", "Škoda" }, { "Barva", "clRed" } });
        }
        void reservation(const QString& id, const QString& car, const QString& user, const QString& from,
            const QString& to, QTime start = QTime(7, 0), QTime end = QTime(10, 0))
        {
            sql_zapis(query, k.sql_0018,
                { { "Id", id }, { "Id_Voz", car }, { "Id_Uziv", user }, { "DatumOd", from }, { "DatumDo", to },
                    { "CasOd", start }, { "CasDo", end }, { "Duvod", "Návštěva" }, { "Misto", "Velsora" } });
        }
        void absence(const QString& id, const QString& user, const QString& from, const QString& to)
        {
            sql_zapis(query, k.sql_0014,
                { { "Id", id }, { "Id_Uziv", user }, { "DatumOd", from }, { "DatumDo", to }, { "Duvod", "Dovolená" },
                    { "Misto", "" }, { "Cas", "7:00-15:30" } });
        }
        QStringList ids(const QStringList& statement, const SqlParametry& params, const QString& column = "Id")
        {
            sql_vyber(query, statement, params);
            QStringList out;
            for (; !query.eof(); query.next())
                out << query.field(column).toString();
            query.close();
            if (transaction.active())
                transaction.commit();
            return out;
        }
        int count(const QString& table)
        {
            return sql_pocet(query, { "SELECT COUNT(*) AS Pocet FROM " + table });
        }
    };

private Q_SLOTS:
    void cleanupTestCase() { fb::ClientLibrary::shutdownAll(); }

    void catalogue()
    {
        SqlKatalog k;
        int statements = 0;
        for (const auto& group : k.skupiny()) {
            statements += int(group.prikazy.size());
            for (const QStringList* s : group.prikazy)
                QVERIFY(s->first().startsWith("/*") && s->first().endsWith("*/"));
        }
        QCOMPARE(statements, 26);
        QCOMPARE(k.prikaz("sql_0019"), &k.sql_0019);
        QCOMPARE(k.sql_0019.size(), 19); // comment, 14 lines and four empty lines
        QCOMPARE(k.sql_0005.last(), QString());
        QVERIFY(!k.prikaz("sql_0027"));
    }

    void users_data() { addDatabaseModes(); }
    void users()
    {
        FETCH_DATABASE_MODE(mode);
        Fixture f(mode);
        QCOMPARE(sql_pocet(f.query, f.k.sql_0001), 0);
        f.user("U1", "100");
        f.user("U2", "200");
        QCOMPARE(sql_pocet(f.query, f.k.sql_0001), 2);
        QVERIFY(!f.transaction.active());

        QCOMPARE(sql_kontrola(f.query, f.k.sql_0003, { { "Cislo", "100" } }), 1);
        QCOMPARE(sql_kontrola(f.query, f.k.sql_0003, { { "Cislo", "300" } }), 0);
        QCOMPARE(sql_kontrola(f.query, f.k.sql_0002, { { "Cislo", "100" }, { "Id", "U1" } }), 0); // itself
        QCOMPARE(sql_kontrola(f.query, f.k.sql_0002, { { "Cislo", "100" }, { "Id", "U2" } }), 1);
        QVERIFY(!f.transaction.active());

        sql_zapis(f.query, f.k.sql_0005,
            { { "Id", "U2" }, { "Cislo", "201" }, { "CeleJmeno", "Černá Jana" }, { "Heslo", "0FF61" }, { "Prava", 3 } });
        sql_zapis(f.query, f.k.sql_0024, { { "Id", "U2" }, { "Heslo", "00A62" } });
        sql_vyber(f.query, f.k.sql_0021, { { "Cislo", "201" } });
        QCOMPARE(f.query.field("Pocet").toInt(), 1);
        sql_vyber(f.query, f.k.sql_0020, { { "Cislo", "201" } });
        QCOMPARE(f.query.field("Id").toString(), QString("U2"));
        QCOMPARE(f.query.field("CeleJmeno").toString(), QString("Černá Jana"));
        QCOMPARE(f.query.field("Heslo").toString(), QString("00A62"));
        QCOMPARE(f.query.field("Prava").toInt(), 3);

        sql_zapis(f.query, f.k.sql_0006, { { "Id", "U1" } });
        QCOMPARE(sql_pocet(f.query, f.k.sql_0001), 1);
    }

    void resources_data() { addDatabaseModes(); }
    void resources()
    {
        FETCH_DATABASE_MODE(mode);
        Fixture f(mode);
        QCOMPARE(sql_pocet(f.query, f.k.sql_0007), 0);
        f.resource("V1", "1AB 2345");
        f.resource("V2", "2AB 0001");
        QCOMPARE(sql_kontrola(f.query, f.k.sql_0009, { { "SPZ", "1AB 2345" } }), 1);
        QCOMPARE(sql_kontrola(f.query, f.k.sql_0008, { { "SPZ", "1AB 2345" }, { "Id", "V1" } }), 0);
        QCOMPARE(sql_kontrola(f.query, f.k.sql_0008, { { "SPZ", "1AB 2345" }, { "Id", "V2" } }), 1);
        sql_zapis(f.query, f.k.sql_0011, { { "Id", "V2" }, { "SPZ", "3XY 9999" }, { "Typ", "Dacia" }, { "Barva", "$00FF0000" } });
        QCOMPARE(f.ids({ "SELECT SPZ FROM Vozy WHERE Id = :Id" }, { { "Id", "V2" } }, "SPZ"), QStringList { "3XY 9999" });
        sql_zapis(f.query, f.k.sql_0012, { { "Id", "V1" } });
        QCOMPARE(sql_pocet(f.query, f.k.sql_0007), 1);
    }

    void absences_data() { addDatabaseModes(); }
    void absences()
    {
        FETCH_DATABASE_MODE(mode);
        Fixture f(mode);
        QCOMPARE(sql_pocet(f.query, f.k.sql_0013), 0);
        f.absence("N1", "U1", "5.3.2021", "9.3.2021");
        f.absence("N2", "U1", "1.2.2021", "2.3.2021");
        f.absence("N3", "U2", "28.12.2020", "3.1.2021"); // December into January
        QCOMPARE(sql_pocet(f.query, f.k.sql_0013), 3);

        const auto month = [&](int year, int m) {
            return f.ids(f.k.sql_0017, { { "Rok", year }, { "Mesic", m } });
        };
        QCOMPARE(month(2021, 3), (QStringList { "N2", "N1" })); // by start date
        QCOMPARE(month(2021, 2), QStringList { "N2" });
        QCOMPARE(month(2020, 12), QStringList {});
        QCOMPARE(month(2021, 1), QStringList {});

        sql_zapis(f.query, f.k.sql_0015,
            { { "Id", "N1" }, { "DatumOd", "1.4.2021" }, { "DatumDo", "2.4.2021" }, { "Duvod", "Školení" },
                { "Misto", "Praha" }, { "Cas", "0:00-23:59" } });
        QCOMPARE(month(2021, 4), QStringList { "N1" });
        sql_zapis(f.query, f.k.sql_0016, { { "Id", "N1" } });
        QCOMPARE(month(2021, 4), QStringList {});
    }

    void reservations_data() { addDatabaseModes(); }
    void reservations()
    {
        FETCH_DATABASE_MODE(mode);
        Fixture f(mode);
        f.user("U1", "100");
        f.reservation("R1", "V1", "U1", "2.3.2021", "2.3.2021");
        f.reservation("R2", "V1", "U1", "5.3.2021", "6.3.2021");
        f.reservation("R3", "V2", "U1", "5.3.2021", "5.3.2021");
        f.reservation("R4", "V1", "U9", "10.3.2021", "10.3.2021"); // its user no longer exists
        f.reservation("R5", "V1", "U1", "30.12.2021", "2.1.2022");

        const SqlParametry march { { "Rok", 2021 }, { "Mesic", 3 }, { "Id_voz", "V1" } };
        QCOMPARE(f.ids(f.k.sql_0019, march), (QStringList { "R4", "R2", "R1" })); // newest start first
        QCOMPARE(f.ids(f.k.sql_0019, { { "Rok", 2021 }, { "Mesic", 12 }, { "Id_voz", "V1" } }), QStringList {});
        QCOMPARE(f.ids(f.k.sql_0019, { { "Rok", 2022 }, { "Mesic", 1 }, { "Id_voz", "V1" } }), QStringList {});

        sql_vyber(f.query, f.k.sql_0019, march);
        QVERIFY(f.query.field("CeleJmeno").isNull());
        QVERIFY(f.query.field("Cislo").isNull());
        f.query.next();
        QCOMPARE(f.query.field("CeleJmeno").toString(), QString("Jméno 100"));
        QCOMPARE(f.query.field("CasOd").toTime(), QTime(7, 0));
        QCOMPARE(f.query.field("DatumOd").toDate(), QDate(2021, 3, 5));
        f.query.close();

        sql_zapis(f.query, f.k.sql_0023,
            { { "Id", "R2" }, { "DatumOd", "7.3.2021" }, { "DatumDo", "7.3.2021" }, { "CasOd", QTime(8, 0) },
                { "CasDo", QTime(9, 0) }, { "Duvod", "Oprava" }, { "Misto", "Servis" } });
        sql_zapis(f.query, f.k.sql_0022, { { "Id", "R1" } });
        QCOMPARE(f.ids(f.k.sql_0019, march), (QStringList { "R4", "R2" }));
    }

    void overlap_data()
    {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<QString>("editedId");
        QTest::addColumn<int>("count");
        // R1 of V1: 2.3.2021 7:00 to 10:00; R2 of V1: 5.3. 22:00 to 6.3. 6:00; R3 of V2 at the same times as R1.
        const QDate d(2021, 3, 2);
        QTest::newRow("ends as R1 begins") << QDateTime(d, QTime(5, 0)) << QDateTime(d, QTime(7, 0)) << "" << 0;
        QTest::newRow("begins as R1 ends") << QDateTime(d, QTime(10, 0)) << QDateTime(d, QTime(12, 0)) << "" << 0;
        QTest::newRow("one shared minute") << QDateTime(d, QTime(9, 59)) << QDateTime(d, QTime(12, 0)) << "" << 1;
        QTest::newRow("inside R1") << QDateTime(d, QTime(8, 0)) << QDateTime(d, QTime(9, 0)) << "" << 1;
        QTest::newRow("around both") << QDateTime(d, QTime(0, 0)) << QDateTime(QDate(2021, 3, 7), QTime(0, 0)) << "" << 2;
        QTest::newRow("over midnight") << QDateTime(QDate(2021, 3, 6), QTime(5, 0)) << QDateTime(QDate(2021, 3, 6), QTime(8, 0))
                                       << "" << 1;
        QTest::newRow("edited R1 not counted") << QDateTime(d, QTime(8, 0)) << QDateTime(d, QTime(11, 0)) << "R1" << 0;
        QTest::newRow("edited R2 meets R1") << QDateTime(d, QTime(8, 0)) << QDateTime(d, QTime(11, 0)) << "R2" << 1;
    }

    void overlap()
    {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(QString, editedId);
        QFETCH(int, count);
        Fixture f(TestDatabase::Mode::Embedded);
        f.reservation("R1", "V1", "U1", "2.3.2021", "2.3.2021");
        f.reservation("R2", "V1", "U1", "5.3.2021", "6.3.2021", QTime(22, 0), QTime(6, 0));
        f.reservation("R3", "V2", "U1", "2.3.2021", "2.3.2021");
        SqlParametry params { { "Id_Voz", "V1" }, { "Od", from }, { "Do", to } };
        if (editedId.isEmpty()) {
            QCOMPARE(sql_kontrola(f.query, f.k.sql_0025, params), count);
        } else {
            params.append({ "Id", editedId });
            QCOMPARE(sql_kontrola(f.query, f.k.sql_0026, params), count);
        }
        QVERIFY(!f.transaction.active());
    }

    void failedWriteLeavesNothingOpen()
    {
        Fixture f(TestDatabase::Mode::Embedded);
        f.user("U1", "100");
        bool failed = false;
        try {
            f.user("U1", "101"); // the same Id twice
        } catch (const fb::Error& e) {
            failed = e.message().contains("PRIMARY");
        }
        QVERIFY(failed);
        QVERIFY(!f.transaction.active());
        QVERIFY(!f.query.isOpen());
        QCOMPARE(sql_pocet(f.query, f.k.sql_0001), 1);
    }
};

QTEST_GUILESS_MAIN(TestSqlKatalog)
#include "test_sqlkatalog.moc"
