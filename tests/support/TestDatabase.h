#pragma once

#include "platform/fb/Connection.h"
#include "platform/fb/FbError.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

// A fresh database for one test case or fixture, dropped again at the end.
//
// Embedded: a file in a temporary directory, opened by the embedded engine.
// Tcp: a database on the Firebird server that the test command starts; the server is
// named by VELSORA_TEST_FB_HOST, VELSORA_TEST_FB_PORT, VELSORA_TEST_FB_USER,
// VELSORA_TEST_FB_PASSWORD and VELSORA_TEST_FB_DIR (a directory the server may write).
class TestDatabase {
public:
    enum class Mode { Embedded, Tcp };

    // False, with the reason, when the test server is not configured.
    static bool tcpAvailable(QString* reason = nullptr);

    // Creates the database; with `schema` the program's tables too. Without them the
    // database may take another default character set, as databases made elsewhere do.
    // Throws fb::Error.
    explicit TestDatabase(Mode mode, bool schema = true, const QString& defaultCharacterSet = QStringLiteral("UTF8"));
    ~TestDatabase();

    // Attached to the new database.
    fb::Connection connection;
    // The parameters a second connection (or the program) would use.
    fb::ConnectionParams params() const { return connection.params; }
    Mode mode() const { return m_mode; }
    QString modeName() const { return m_mode == Mode::Tcp ? QStringLiteral("tcp") : QStringLiteral("embedded"); }

private:
    Mode m_mode;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// True, with the reason, when a failure says that the server lacks a character set: a
// server that cannot load Firebird's character set module (as one whose root folder links
// the module's folder instead of holding it) knows UTF8, NONE and OCTETS only.
bool lacksCharacterSet(const fb::Error& error, QString* reason = nullptr);

// Runs `statement`, which makes a database: where the server lacks a character set the
// database needs, the test is skipped, saying why; any other failure fails it with
// Firebird's message.
#define SKIP_WITHOUT_CHARACTER_SET(statement)                                                                          \
    try {                                                                                                              \
        statement;                                                                                                     \
    } catch (const fb::Error& makeError_) {                                                                            \
        QString makeReason_;                                                                                           \
        if (lacksCharacterSet(makeError_, &makeReason_))                                                               \
            QSKIP(qPrintable(makeReason_));                                                                            \
        QFAIL(qPrintable(makeError_.message()));                                                                       \
    }

// Adds the column "databaseMode" with the rows "embedded" and "tcp" for database tests that run
// both ways.
void addDatabaseModes();

// Declares `var` as the mode of the current data row; skips the test, saying why, when
// the row asks for TCP and no server is configured.
#define FETCH_DATABASE_MODE(var)                                                                                       \
    QFETCH(int, databaseMode);                                                                                               \
    const TestDatabase::Mode var = TestDatabase::Mode(databaseMode);                                                         \
    if (var == TestDatabase::Mode::Tcp) {                                                                              \
        QString fetchReason_;                                                                                          \
        if (!TestDatabase::tcpAvailable(&fetchReason_))                                                                \
            QSKIP(qPrintable(fetchReason_));                                                                           \
    }
