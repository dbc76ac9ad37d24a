#include "TestDatabase.h"
#include "bench/Operation.h"
#include "bench/References.h"
#include "bench/RoundTripCounter.h"
#include "db/DatabaseCreator.h"
#include "db/HeavyData.h"
#include "platform/fb/ClientLibrary.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

// The benchmark's own parts, and one short run of the whole benchmark on a tiny data set.
class TestBench : public QObject {
    Q_OBJECT

    // A server that answers every line with one line, on a port of its own.
    struct LineServer {
        int listener = socket(AF_INET, SOCK_STREAM, 0);
        quint16 port = 0;
        std::thread thread;

        LineServer()
        {
            sockaddr_in a {};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            socklen_t length = sizeof a;
            bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
            listen(listener, 1);
            getsockname(listener, reinterpret_cast<sockaddr*>(&a), &length);
            port = ntohs(a.sin_port);
            thread = std::thread([this] {
                const int c = accept(listener, nullptr, nullptr);
                char ch;
                while (recv(c, &ch, 1, 0) == 1)
                    if (ch == '\n')
                        send(c, "ok\n", 3, 0);
                close(c);
            });
        }
        ~LineServer()
        {
            thread.join();
            close(listener);
        }
    };

    static int connectTo(quint16 port)
    {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        return s;
    }

    static QString readLine(int s)
    {
        QString line;
        char ch;
        while (recv(s, &ch, 1, 0) == 1 && ch != '\n')
            line += QChar::fromLatin1(ch);
        return line;
    }

private Q_SLOTS:
    void cleanupTestCase() { fb::ClientLibrary::shutdownAll(); }

    // A request sent in pieces is one round trip; speaking again after the answer is the next.
    void roundTripsAreTurns_data()
    {
        QTest::addColumn<QStringList>("requests"); // pieces of one request joined by '|'
        QTest::addColumn<int>("roundTrips");
        QTest::newRow("one request") << QStringList { "a" } << 1;
        QTest::newRow("one request in three pieces") << QStringList { "a|b|c" } << 1;
        QTest::newRow("three requests") << QStringList { "a", "b", "c" } << 3;
        QTest::newRow("pieces, then another request") << QStringList { "a|b", "c" } << 2;
    }
    void roundTripsAreTurns()
    {
        QFETCH(QStringList, requests);
        QFETCH(int, roundTrips);
        LineServer server;
        bench::RoundTripCounter counter(QStringLiteral("127.0.0.1"), server.port);
        const int s = connectTo(counter.port());
        for (const QString& request : requests) {
            const QStringList pieces = request.split(u'|');
            for (qsizetype i = 0; i < pieces.size(); ++i) {
                const QByteArray bytes = pieces[i].toLatin1() + (i + 1 == pieces.size() ? "\n" : "");
                send(s, bytes.constData(), size_t(bytes.size()), 0);
                QTest::qWait(5); // the pieces reach the relay apart
            }
            QCOMPARE(readLine(s), QString("ok"));
        }
        close(s);
        counter.waitForOpenConnections(0);
        QCOMPARE(counter.roundTrips(), qint64(roundTrips));
    }

    // isql binds nothing: the values stand in the text, as Firebird reads them back.
    void isqlText_data()
    {
        QTest::addColumn<QStringList>("sql");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("text with a quote") << QStringList { "SELECT 1 FROM Uziv WHERE Cislo = :C" } << QVariant("O'Neil")
                                           << "SELECT 1 FROM Uziv WHERE Cislo = 'O''Neil';\n";
        QTest::newRow("number, twice, name in any case")
            << QStringList { "/* 0017 */", "SELECT 1 FROM Nepr WHERE :c <= 2 AND :C >= 1", ";", "" } << QVariant(2018)
            << "/* 0017 */\nSELECT 1 FROM Nepr WHERE 2018 <= 2 AND 2018 >= 1;\n";
        QTest::newRow("date") << QStringList { "SELECT :C FROM RDB$DATABASE" } << QVariant(QDate(2018, 6, 5))
                              << "SELECT DATE '2018-06-05' FROM RDB$DATABASE;\n";
        QTest::newRow("timestamp") << QStringList { "SELECT :C FROM RDB$DATABASE" }
                                   << QVariant(QDateTime(QDate(2018, 6, 15), QTime(8, 0)))
                                   << "SELECT TIMESTAMP '2018-06-15 08:00:00' FROM RDB$DATABASE;\n";
        QTest::newRow("null") << QStringList { "SELECT :C FROM RDB$DATABASE" } << QVariant() << "SELECT NULL FROM RDB$DATABASE;\n";
    }
    void isqlText()
    {
        QFETCH(QStringList, sql);
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(bench::isqlText({ sql, { { "c", value } } }), text);
    }

    // The whole benchmark once, with one run per operation: every line gets its numbers,
    // and over TCP its round trips.
    void oneShortRun_data() { addDatabaseModes(); }
    void oneShortRun()
    {
        FETCH_DATABASE_MODE(mode);
        TestDatabase database(mode);
        db::addAdministrator(database.connection, { "1", "Heslo-1" });
        db::addHeavyData(database.connection, { 1, 0.0005, "Heslo-1", "1", {} });
        const fb::ConnectionParams p = database.params();
        database.connection.close(); // the embedded engine lets one process at a time in

        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VELSORA_DB_PASSWORD", p.password);
        run.setProcessEnvironment(env);
        QTemporaryDir dir;
        QFile secret(dir.filePath("heslo"));
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write("Heslo-1\n");
        secret.close();
        QStringList args { "--runs", "1", "--password-file", secret.fileName() };
        if (mode == TestDatabase::Mode::Tcp)
            args << "--tcp-database" << p.database << "--server" << p.server << "--port" << p.port;
        else
            args << "--database" << p.database;
        run.start(QCoreApplication::applicationDirPath() + "/velsora-bench", args);
        QVERIFY(run.waitForFinished(240000));
        const QString out = QString::fromUtf8(run.readAllStandardOutput());
        QVERIFY2(run.exitCode() == 0, qPrintable(QString::fromLocal8Bit(run.readAllStandardError())));

        const QString number = QStringLiteral("\\d+(\\.\\d+)?");
        const QString none = QStringLiteral("–");
        for (const bench::Operation& op : bench::operations()) {
            // the operation; its statements through our layer, isql and (fetches) Qt's
            // driver; the ratios of the operation to isql, and of its statements to both
            const QString statements = op.statements ? number : none;
            const QString fetches = op.bulkFetch ? number : none;
            const QStringList cells { number, statements, statements, fetches, statements, statements, fetches };
            QString row = "\\| " + QRegularExpression::escape(op.name) + " \\| " + cells.join(" \\| ") + " \\|";
            // a window that reads talks to the server; printing what it holds does not
            if (mode == TestDatabase::Mode::Tcp)
                row += op.statements ? " [1-9]\\d* \\|" : " \\d+ \\|";
            QVERIFY2(QRegularExpression(row).match(out).hasMatch(), qPrintable(op.name + "\n" + out));
        }
    }
};

QTEST_MAIN(TestBench)
#include "test_bench.moc"
