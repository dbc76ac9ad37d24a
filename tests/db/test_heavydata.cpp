#include "TestDatabase.h"
#include "db/DatabaseCreator.h"
#include "db/HeavyData.h"
#include "platform/fb/ClientLibrary.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"

#include <QCryptographicHash>
#include <QTest>
#include <memory>

// The heavy data set keeps what the program and its statements rely on; checked by SQL on a
// small generated database.
class TestHeavyData : public QObject {
    Q_OBJECT

    // Three resources with as many reservations each as at full scale: dense enough to overlap
    // if the generator let them.
    static constexpr double scale = 0.05;
    static inline const QString adminNumber = QStringLiteral("1000"); // also the first generated number

    std::unique_ptr<TestDatabase> m_database;

    static void fill(TestDatabase& database, quint64 seed, double scale)
    {
        db::addAdministrator(database.connection, { adminNumber, QStringLiteral("Heslo-1") });
        db::addHeavyData(database.connection, { seed, scale, QStringLiteral("Heslo-1"), adminNumber, {} });
    }

    static qint64 number(fb::Connection& connection, const QString& sql)
    {
        fb::Transaction t(&connection);
        fb::Query q(&connection, &t);
        q.setSql({ sql });
        q.open();
        const qint64 n = q.value(0).toLongLong();
        t.commit();
        return n;
    }

    // Every generated row in a fixed order, the administrator left out: his id and cipher
    // offset are new on every run.
    static QByteArray contentHash(fb::Connection& connection)
    {
        static const char* const tables[] = { "Uziv WHERE Cislo <> '1000'", "Vozy", "RezVoz", "Nepr", "PACIENTI", "DEKURZ" };
        QCryptographicHash hash(QCryptographicHash::Sha256);
        fb::Transaction t(&connection);
        fb::Query q(&connection, &t);
        for (const char* table : tables) {
            q.setSql({ QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QString::fromLatin1(table)) });
            for (q.open(); !q.eof(); q.next())
                for (int i = 0; i < q.fieldCount(); ++i)
                    hash.addData(q.value(i).toString().toUtf8().append('\x1F'));
        }
        t.commit();
        return hash.result();
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_database = std::make_unique<TestDatabase>(TestDatabase::Mode::Embedded);
        fill(*m_database, 7, scale);
    }

    void cleanupTestCase()
    {
        m_database.reset();
        fb::ClientLibrary::shutdownAll();
    }

    void rowCounts_data()
    {
        const db::HeavySizes sizes = db::heavySizes(scale);
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("rows");
        QTest::newRow("users and the administrator") << "Uziv" << sizes.users + 1;
        QTest::newRow("resources") << "Vozy" << sizes.resources;
        QTest::newRow("reservations") << "RezVoz" << sizes.reservations;
        QTest::newRow("absences") << "Nepr" << sizes.absences;
        QTest::newRow("patients") << "PACIENTI" << sizes.patients;
        QTest::newRow("care records") << "DEKURZ" << sizes.careRecords;
    }
    void rowCounts()
    {
        QFETCH(QString, table);
        QFETCH(int, rows);
        QCOMPARE(number(m_database->connection, "SELECT COUNT(*) FROM " + table), qint64(rows));
    }

    void fullScaleSizes()
    {
        const db::HeavySizes s = db::heavySizes(1.0);
        QCOMPARE(s.users, 500);
        QCOMPARE(s.resources, 60);
        QCOMPARE(s.reservations, 400000);
        QCOMPARE(s.absences, 150000);
        QCOMPARE(s.patients, 20000);
        QCOMPARE(s.careRecords, 1000000);
    }

    // Each query counts rows; the row gives the range the count must fall in.
    void invariants_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<qint64>("least");
        QTest::addColumn<qint64>("most");
        const auto none = [](const char* name, const char* sql) { QTest::newRow(name) << QString::fromUtf8(sql) << qint64(0) << qint64(0); };
        // Ordered by start, a resource's reservations overlap exactly when one starts before
        // the one before it ends.
        none("overlapping reservations of one resource",
            "SELECT COUNT(*) FROM (SELECT DatumOd + CasOd AS Od, "
            "LAG(DatumDo + CasDo) OVER (PARTITION BY Id_Voz ORDER BY DatumOd + CasOd) AS PredchoziDo FROM RezVoz) "
            "WHERE PredchoziDo > Od");
        none("reservation ending before it starts",
            "SELECT COUNT(*) FROM RezVoz WHERE NOT (DatumOd + CasOd < DatumDo + CasDo) OR CasOd IS NULL OR CasDo IS NULL");
        none("reservation over two years", "SELECT COUNT(*) FROM RezVoz WHERE EXTRACT(YEAR FROM DatumOd) <> EXTRACT(YEAR FROM DatumDo)");
        none("reservation outside 2009-2050", "SELECT COUNT(*) FROM RezVoz WHERE DatumOd < DATE '2009-01-01' OR DatumDo > DATE '2050-12-31'");
        none("absence ending before it starts", "SELECT COUNT(*) FROM Nepr WHERE NOT (DatumDo >= DatumOd)");
        none("absence over two years", "SELECT COUNT(*) FROM Nepr WHERE EXTRACT(YEAR FROM DatumOd) <> EXTRACT(YEAR FROM DatumDo)");
        none("absence outside 2009-2050", "SELECT COUNT(*) FROM Nepr WHERE DatumOd < DATE '2009-01-01' OR DatumDo > DATE '2050-12-31'");
        none("user number twice", "SELECT COUNT(*) - COUNT(DISTINCT Cislo) FROM Uziv");
        none("user without a number", "SELECT COUNT(*) FROM Uziv WHERE Cislo IS NULL OR Cislo = ''");
        none("plate twice", "SELECT COUNT(*) - COUNT(DISTINCT SPZ) FROM Vozy");
        none("id not 32 upper-case hex digits",
            "SELECT (SELECT COUNT(*) FROM Uziv WHERE Id NOT SIMILAR TO '[0-9A-F]{32}')"
            " + (SELECT COUNT(*) FROM Vozy WHERE Id NOT SIMILAR TO '[0-9A-F]{32}')"
            " + (SELECT COUNT(*) FROM RezVoz WHERE Id NOT SIMILAR TO '[0-9A-F]{32}')"
            " + (SELECT COUNT(*) FROM Nepr WHERE Id NOT SIMILAR TO '[0-9A-F]{32}')"
            " + (SELECT COUNT(*) FROM PACIENTI WHERE ID NOT SIMILAR TO '[0-9A-F]{32}')"
            " + (SELECT COUNT(*) FROM DEKURZ WHERE ID NOT SIMILAR TO '[0-9A-F]{32}') FROM RDB$DATABASE");
        none("care record of no user", "SELECT COUNT(*) FROM DEKURZ d WHERE NOT EXISTS (SELECT 1 FROM Uziv u WHERE u.Id = d.ID_UZIVATEL)");
        none("care record of no patient", "SELECT COUNT(*) FROM DEKURZ d WHERE NOT EXISTS (SELECT 1 FROM PACIENTI p WHERE p.ID = d.ID_PACIENT)");
        none("reservation of no resource or user",
            "SELECT COUNT(*) FROM RezVoz r WHERE NOT EXISTS (SELECT 1 FROM Vozy v WHERE v.Id = r.Id_Voz) "
            "OR NOT EXISTS (SELECT 1 FROM Uziv u WHERE u.Id = r.Id_Uziv)");
        none("absence of no user", "SELECT COUNT(*) FROM Nepr n WHERE NOT EXISTS (SELECT 1 FROM Uziv u WHERE u.Id = n.Id_Uziv)");
        none("care text over 5000 characters or empty", "SELECT COUNT(*) FROM DEKURZ WHERE CHAR_LENGTH(TEXT) > 5000 OR CHAR_LENGTH(TEXT) < 100");
        none("care record without date or time", "SELECT COUNT(*) FROM DEKURZ WHERE DATUM IS NULL OR CAS IS NULL");
        none("next visit before the visit", "SELECT COUNT(*) FROM DEKURZ WHERE PRISTI_DATUM < DATUM");
        none("inactive index", "SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_INACTIVE = 1");
        none("name too long for its input",
            "SELECT COUNT(*) FROM PACIENTI WHERE CHAR_LENGTH(JMENO) > 20 OR CHAR_LENGTH(PRIJMENI) > 20");
        QTest::newRow("exactly one patient with 500 care records")
            << QString("SELECT COUNT(*) FROM (SELECT ID_PACIENT FROM DEKURZ GROUP BY ID_PACIENT HAVING COUNT(*) = %1)").arg(db::heavyPatientRecords)
            << qint64(1) << qint64(1);
        QTest::newRow("care texts over several lines")
            << QString("SELECT COUNT(*) FROM DEKURZ WHERE POSITION(ASCII_CHAR(10) IN TEXT) > 0") << qint64(1000) << qint64(1000000);
        QTest::newRow("long care texts") << QString("SELECT COUNT(*) FROM DEKURZ WHERE CHAR_LENGTH(TEXT) > 1500")
                                         << qint64(1) << qint64(1000000);
        QTest::newRow("texts with Czech letters") << QString::fromUtf8("SELECT COUNT(*) FROM DEKURZ WHERE TEXT CONTAINING 'ř' OR TEXT CONTAINING 'ů'")
                                                 << qint64(1000) << qint64(1000000);
        QTest::newRow("forced writes back on after the load")
            << QString("SELECT MON$FORCED_WRITES FROM MON$DATABASE") << qint64(1) << qint64(1);
        QTest::newRow("every rights level") << QString("SELECT COUNT(DISTINCT Prava) FROM Uziv") << qint64(7) << qint64(7);
        QTest::newRow("reservations over eighteen years")
            << QString("SELECT COUNT(DISTINCT EXTRACT(YEAR FROM DatumOd)) FROM RezVoz") << qint64(18) << qint64(19);
    }
    void invariants()
    {
        QFETCH(QString, sql);
        QFETCH(qint64, least);
        QFETCH(qint64, most);
        const qint64 n = number(m_database->connection, sql);
        QVERIFY2(n >= least && n <= most, qPrintable(QString("%1 rows").arg(n)));
    }

    // The administrator keeps his number; the generated users count on from it.
    void administratorKept()
    {
        QCOMPARE(number(m_database->connection, "SELECT COUNT(*) FROM Uziv WHERE Cislo = '1000' AND Prava = 4"), qint64(1));
    }

    void reproducible_data()
    {
        QTest::addColumn<quint64>("otherSeed");
        QTest::addColumn<bool>("same");
        QTest::newRow("same seed, same rows") << quint64(3) << true;
        QTest::newRow("another seed, other rows") << quint64(4) << false;
    }
    void reproducible()
    {
        QFETCH(quint64, otherSeed);
        QFETCH(bool, same);
        TestDatabase first(TestDatabase::Mode::Embedded);
        fill(first, 3, 0.001);
        TestDatabase second(TestDatabase::Mode::Embedded);
        fill(second, otherSeed, 0.001);
        QCOMPARE(contentHash(first.connection) == contentHash(second.connection), same);
    }

    void refusedScale_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("negative") << -1.0;
        QTest::newRow("past the last year") << db::heavyMaxScale * 2;
    }
    void refusedScale()
    {
        QFETCH(double, scale);
        TestDatabase database(TestDatabase::Mode::Embedded);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, db::addHeavyData(database.connection, { 1, scale, "x", "1", {} }));
        QCOMPARE(number(database.connection, "SELECT COUNT(*) FROM Uziv"), qint64(0));
    }
};

QTEST_GUILESS_MAIN(TestHeavyData)
#include "test_heavydata.moc"
