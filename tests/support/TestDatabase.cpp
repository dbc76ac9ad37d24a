#include "TestDatabase.h"

#include "db/DatabaseCreator.h"
#include "platform/fb/FbError.h"

#include <QDir>
#include <QRegularExpression>
#include <QTest>
#include <QUuid>

namespace {

QString env(const char* name, const QString& fallback = QString())
{
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? fallback : v;
}

} // namespace

bool TestDatabase::tcpAvailable(QString* reason)
{
    // The test server has a port of its own: Firebird's default would reach the machine's
    // server, whose password the tests do not know.
    if (env("VELSORA_TEST_FB_HOST").isEmpty() || env("VELSORA_TEST_FB_PORT").isEmpty()
        || env("VELSORA_TEST_FB_DIR").isEmpty()) {
        if (reason)
            *reason = QStringLiteral("VELSORA_TEST_FB_HOST, VELSORA_TEST_FB_PORT and VELSORA_TEST_FB_DIR are not set: "
                                     "no Firebird server for TCP tests (the README's test command starts one)");
        return false;
    }
    return true;
}

TestDatabase::TestDatabase(Mode mode, bool schema, const QString& defaultCharacterSet)
    : m_mode(mode)
{
    fb::ConnectionParams& p = connection.params;
    const QString name = QStringLiteral("velsora-test-%1.fdb").arg(QUuid::createUuid().toString(QUuid::Id128));
    if (mode == Mode::Tcp) {
        QString reason;
        if (!tcpAvailable(&reason))
            throw fb::Error(reason);
        p.protocol = fb::Protocol::Tcp;
        p.server = env("VELSORA_TEST_FB_HOST");
        p.port = env("VELSORA_TEST_FB_PORT");
        p.user = env("VELSORA_TEST_FB_USER", QStringLiteral("SYSDBA"));
        p.password = env("VELSORA_TEST_FB_PASSWORD");
        p.database = QDir(env("VELSORA_TEST_FB_DIR")).filePath(name);
    } else {
        m_dir = std::make_unique<QTemporaryDir>();
        p.protocol = fb::Protocol::Local;
        p.server = QStringLiteral("LOCAL");
        p.user = QStringLiteral("SYSDBA");
        p.database = m_dir->filePath(name);
    }
    if (schema)
        db::createDatabase(connection);
    else
        connection.createDatabase(defaultCharacterSet);
}

TestDatabase::~TestDatabase()
{
    try {
        if (!connection.connected())
            connection.open();
        connection.dropDatabase();
    } catch (const fb::Error& e) {
        qWarning("could not drop test database %s: %s", qPrintable(connection.params.database), qPrintable(e.message()));
    }
}

bool lacksCharacterSet(const fb::Error& error, QString* reason)
{
    static const QRegularExpression missing(QStringLiteral("CHARACTER SET (\\w+) is not installed"));
    const QRegularExpressionMatch m = missing.match(error.message());
    if (m.hasMatch() && reason)
        *reason = QStringLiteral("the Firebird server cannot load the character set %1 (its intl folder must be a "
                                 "folder, not a link)")
                      .arg(m.captured(1));
    return m.hasMatch();
}

void addDatabaseModes()
{
    QTest::addColumn<int>("databaseMode");
    QTest::newRow("embedded") << int(TestDatabase::Mode::Embedded);
    QTest::newRow("tcp") << int(TestDatabase::Mode::Tcp);
}

