#include "TestDatabase.h"
#include "app/data/UBublina.h"
#include "app/data/Udm.h"
#include "platform/fb/FbError.h"

#include <QApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Points the connection settings at a test database, as Velsora.ini or the settings window
// would, with the server text as given.
void nastav_pripojeni(const TestDatabase& db, const QString& path)
{
    const fb::ConnectionParams p = db.params();
    DatabasePath = path;
    DatabasePort = p.port;
    DatabaseName = p.database;
    DatabaseUser = p.user;
    DatabasePassword = p.password;
    DatabaseFirebird.clear();
}

bool bublinaViditelna()
{
    return FBublina && FBublina->isVisible();
}

} // namespace

class TestTdm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void formCreate();
    void connects_data();
    void connects();
    void serverTextChoosesProtocol_data();
    void serverTextChoosesProtocol();
    void reconnectReplacesTheConnection();
    void badDatabaseNameRaisesFirebirdsText();
    void hideBeforeFirstShowCreatesItHidden();
    void oneHideEndsTwoShows();
};

void TestTdm::initTestCase()
{
    PrihlasenyPrava = 5;
    PrihlasenyJmeno = QStringLiteral("někdo");
    dm = new Tdm;
}

void TestTdm::init()
{
    // Each case starts without a busy window, so that its creation can be watched.
    delete FBublina;
    FBublina = nullptr;
}

void TestTdm::cleanup()
{
    dm->IBCDatabase1.close();
}

void TestTdm::cleanupTestCase()
{
    delete dm;
    dm = nullptr;
}

void TestTdm::formCreate()
{
    QCOMPARE(AdresarProgramu, QCoreApplication::applicationDirPath());
    QVERIFY(!AdresarProgramu.endsWith(u'/'));
    QCOMPARE(PrihlasenyPrava, quint16(0));
    QCOMPARE(PrihlasenyJmeno, QString());
    QVERIFY(!dm->IBCDatabase1.connected());
    QVERIFY(!dm->zahlavi.isNull());
}

void TestTdm::connects_data()
{
    QTest::addColumn<int>("databaseMode");
    QTest::addColumn<QString>("path"); // empty for the TCP row: the test server's address
    const int embedded = int(TestDatabase::Mode::Embedded);
    QTest::newRow("LOCAL") << embedded << QStringLiteral("LOCAL");
    QTest::newRow("Local") << embedded << QStringLiteral("Local");
    QTest::newRow("lOcAl") << embedded << QStringLiteral("lOcAl");
    QTest::newRow("tcp to the test server") << int(TestDatabase::Mode::Tcp) << QString();
}

void TestTdm::connects()
{
    FETCH_DATABASE_MODE(mode);
    QFETCH(QString, path);
    std::unique_ptr<TestDatabase> db;
    QVERIFY_THROWS_NO_EXCEPTION(db = std::make_unique<TestDatabase>(mode, false));
    nastav_pripojeni(*db, path.isEmpty() ? db->params().server : path);

    QVERIFY_THROWS_NO_EXCEPTION(dm->otevri_databazi());
    auto closeFirst = qScopeGuard([] { dm->IBCDatabase1.close(); });

    QVERIFY(dm->IBCDatabase1.connected());
    const fb::Protocol expected = mode == TestDatabase::Mode::Tcp ? fb::Protocol::Tcp : fb::Protocol::Local;
    QCOMPARE(dm->IBCDatabase1.params.protocol, expected);
    // Hiding is the caller's step.
    QVERIFY(bublinaViditelna());
    zobraz_bublinu(false);

    // The shared transaction and queries work on the new connection.
    QVariant jedna;
    QVERIFY_THROWS_NO_EXCEPTION([&] {
        dm->IBCTransaction1.start();
        dm->IBCQuery1.setSql({ QStringLiteral("SELECT 1 AS JEDNA FROM RDB$DATABASE") });
        dm->IBCQuery1.open();
        jedna = dm->IBCQuery1.field(QStringLiteral("JEDNA"));
        dm->IBCQuery1.close();
        dm->IBCTransaction1.commit();
    }());
    QCOMPARE(jedna.toInt(), 1);
}

void TestTdm::serverTextChoosesProtocol_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("local");
    QTest::newRow("upper case") << QStringLiteral("LOCAL") << true;
    QTest::newRow("lower case") << QStringLiteral("local") << true;
    QTest::newRow("leading blank") << QStringLiteral(" LOCAL") << false;
    QTest::newRow("trailing blank") << QStringLiteral("LOCAL ") << false;
    QTest::newRow("localhost") << QStringLiteral("localhost") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestTdm::serverTextChoosesProtocol()
{
    QFETCH(QString, path);
    QFETCH(bool, local);
    QTemporaryDir dir;
    DatabasePath = path;
    DatabasePort = QStringLiteral("1"); // nothing listens there: a TCP attempt fails at once
    DatabaseName = dir.filePath(QStringLiteral("chybi.fdb"));
    DatabaseUser = QStringLiteral("SYSDBA");
    DatabasePassword.clear();
    DatabaseFirebird.clear();

    SkryjBublinu skryj;
    QVERIFY_THROWS_EXCEPTION(fb::Error, dm->otevri_databazi());
    QCOMPARE(dm->IBCDatabase1.params.protocol == fb::Protocol::Local, local);
    QCOMPARE(dm->IBCDatabase1.params.server, path);
}

void TestTdm::reconnectReplacesTheConnection()
{
    std::unique_ptr<TestDatabase> first, second;
    QVERIFY_THROWS_NO_EXCEPTION(first = std::make_unique<TestDatabase>(TestDatabase::Mode::Embedded, false));
    QVERIFY_THROWS_NO_EXCEPTION(second = std::make_unique<TestDatabase>(TestDatabase::Mode::Embedded, false));
    nastav_pripojeni(*first, QStringLiteral("LOCAL"));
    QVERIFY_THROWS_NO_EXCEPTION(dm->otevri_databazi());
    nastav_pripojeni(*second, QStringLiteral("LOCAL"));
    QVERIFY_THROWS_NO_EXCEPTION(dm->otevri_databazi());
    auto closeFirst = qScopeGuard([] { dm->IBCDatabase1.close(); });
    zobraz_bublinu(false);

    QVERIFY(dm->IBCDatabase1.connected());
    QCOMPARE(dm->IBCDatabase1.params.database, second->params().database);
}

void TestTdm::badDatabaseNameRaisesFirebirdsText()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("neni-tu.fdb"));
    DatabasePath = QStringLiteral("LOCAL");
    DatabasePort = QStringLiteral("3050");
    DatabaseName = missing;
    DatabaseUser = QStringLiteral("SYSDBA");
    DatabasePassword.clear();
    DatabaseFirebird.clear();

    QString text;
    bool shownAtFailure = false;
    {
        SkryjBublinu skryj; // the caller's guard
        try {
            dm->otevri_databazi();
        } catch (const fb::Error& e) {
            text = e.message();
            shownAtFailure = bublinaViditelna();
        }
    }
    QVERIFY2(text.contains(missing), qPrintable(text));
    QVERIFY(shownAtFailure);
    QVERIFY(!bublinaViditelna());
    QVERIFY(!dm->IBCDatabase1.connected());
}

void TestTdm::hideBeforeFirstShowCreatesItHidden()
{
    zobraz_bublinu(false);
    QVERIFY(FBublina);
    QVERIFY(!FBublina->isVisible());
    QCOMPARE(FBublina->Panel1->text(), QStringLiteral("Komunikuji se serverem ..."));
    QCOMPARE(FBublina->size(), QSize(451, 87));
}

void TestTdm::oneHideEndsTwoShows()
{
    zobraz_bublinu(true);
    TFBublina* const first = FBublina;
    QVERIFY(first && first->isVisible());
    zobraz_bublinu(true);
    QCOMPARE(FBublina, first); // created once, then only shown and hidden
    zobraz_bublinu(false);
    QVERIFY(!FBublina->isVisible());
}

QTEST_MAIN(TestTdm)
#include "test_tdm.moc"
