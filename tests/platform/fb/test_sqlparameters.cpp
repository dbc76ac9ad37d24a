#include "platform/fb/Connection.h"
#include "platform/fb/SqlParameters.h"

#include <QTest>

class TestSqlParameters : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void positional_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");

        QTest::newRow("names upper-cased") << "SELECT * FROM Uziv WHERE Cislo = :Cislo AND Id <> :id"
                                           << "SELECT * FROM Uziv WHERE Cislo = ? AND Id <> ?"
                                           << QStringList { "CISLO", "ID" };
        QTest::newRow("a name twice") << "x >= :rok and y <= :Rok" << "x >= ? and y <= ?" << QStringList { "ROK", "ROK" };
        QTest::newRow("block comment") << "/* duplicita na \"Cislo\" :Ne */\nSELECT :Ano"
                                       << "/* duplicita na \"Cislo\" :Ne */\nSELECT ?" << QStringList { "ANO" };
        QTest::newRow("line comment") << "SELECT 1 -- :Ne\n, :Ano" << "SELECT 1 -- :Ne\n, ?" << QStringList { "ANO" };
        QTest::newRow("string literal") << "WHERE a = ':Ne' || 'it''s :Ne' AND b = :Ano"
                                        << "WHERE a = ':Ne' || 'it''s :Ne' AND b = ?" << QStringList { "ANO" };
        QTest::newRow("quoted identifier") << "SELECT \"a:Ne\" FROM t WHERE x = :Ano"
                                           << "SELECT \"a:Ne\" FROM t WHERE x = ?" << QStringList { "ANO" };
        QTest::newRow("q literal") << "SELECT q'{it's :Ne}' , :Ano" << "SELECT q'{it's :Ne}' , ?" << QStringList { "ANO" };
        QTest::newRow("identifier ending in q") << "SELECT seq':Ne' , :Ano" << "SELECT seq':Ne' , ?"
                                                << QStringList { "ANO" };
        QTest::newRow("cast, no parameter") << "cast(datumDo || ' ' || casDo as timestamp) > :Od"
                                            << "cast(datumDo || ' ' || casDo as timestamp) > ?" << QStringList { "OD" };
        QTest::newRow("unterminated comment") << "SELECT 1 /* :Ne" << "SELECT 1 /* :Ne" << QStringList {};
        QTest::newRow("lone colon") << "SELECT ': ' , a : b" << "SELECT ': ' , a : b" << QStringList {};
        QTest::newRow("Czech name") << "SET Jméno = :Jméno" << "SET Jméno = ?" << QStringList { "JMÉNO" };
    }

    void positional()
    {
        QFETCH(QString, sql);
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        const fb::PositionalSql out = fb::toPositional(sql);
        QCOMPARE(out.text, text);
        QCOMPARE(out.names, names);
    }

    void localServer_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("local");
        QTest::newRow("LOCAL") << "LOCAL" << true;
        QTest::newRow("local") << "local" << true;
        QTest::newRow("LoCaL") << "LoCaL" << true;
        QTest::newRow("leading blank") << " LOCAL" << false;
        QTest::newRow("localhost") << "localhost" << false;
        QTest::newRow("empty") << "" << false;
    }

    void localServer()
    {
        QFETCH(QString, server);
        QFETCH(bool, local);
        QCOMPARE(fb::isLocalServer(server), local);
    }

    void connectionString_data()
    {
        QTest::addColumn<int>("protocol");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("expected");
        QTest::newRow("local ignores server") << int(fb::Protocol::Local) << "LOCAL" << "3050" << "/data/v.fdb";
        QTest::newRow("tcp with port") << int(fb::Protocol::Tcp) << "10.0.0.5" << "3050" << "10.0.0.5/3050:/data/v.fdb";
        QTest::newRow("tcp without port") << int(fb::Protocol::Tcp) << "server" << "" << "server:/data/v.fdb";
        QTest::newRow("tcp without server") << int(fb::Protocol::Tcp) << "" << "3050" << "localhost/3050:/data/v.fdb";
    }

    void connectionString()
    {
        QFETCH(int, protocol);
        QFETCH(QString, server);
        QFETCH(QString, port);
        QFETCH(QString, expected);
        fb::ConnectionParams p;
        p.protocol = fb::Protocol(protocol);
        p.server = server;
        p.port = port;
        p.database = "/data/v.fdb";
        QCOMPARE(fb::connectionString(p), expected);
    }
};

QTEST_GUILESS_MAIN(TestSqlParameters)
#include "test_sqlparameters.moc"
