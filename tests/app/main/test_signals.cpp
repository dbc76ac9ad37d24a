#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <csignal>

// SIGTERM and SIGINT end the program cleanly, also after the Firebird client has taken
// them for itself at its first connection.
class TestSignals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void endsCleanly_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<QString>("where");
        QTest::newRow("SIGTERM in the main loop") << int(SIGTERM) << "loop";
        QTest::newRow("SIGINT in the main loop") << int(SIGINT) << "loop";
        QTest::newRow("SIGTERM in a modal window") << int(SIGTERM) << "modal";
        QTest::newRow("SIGINT in a modal window") << int(SIGINT) << "modal";
    }

    void endsCleanly()
    {
        QFETCH(int, signalNumber);
        QFETCH(QString, where);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationDirPath() + "/velsora_signal_child", { where });
        QVERIFY(child.waitForStarted());
        while (!child.canReadLine())
            QVERIFY2(child.waitForReadyRead(60000), "the child never got ready");
        QCOMPARE(child.readLine().trimmed(), QByteArray("ready"));

        QCOMPARE(::kill(pid_t(child.processId()), signalNumber), 0);
        if (!child.waitForFinished(60000)) {
            child.kill();
            child.waitForFinished();
            QFAIL("the signal did not end the program");
        }
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(child.readAll().trimmed(), QByteArray("closed"));
    }
};

QTEST_GUILESS_MAIN(TestSignals)
#include "test_signals.moc"
