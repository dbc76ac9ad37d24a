#pragma once

#include "platform/fb/CharacterSets.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace Firebird {
class IAttachment;
}

namespace fb {

class ClientLibrary;
class Transaction;
class Query;

enum class Protocol { Tcp, Local };

struct ConnectionParams {
    QString server;   // host name or address (empty: localhost); unused with Protocol::Local
    QString port;     // empty: Firebird's default
    QString database; // file path (on the server for TCP)
    // Set: the database's forced writes (each written page straight to the disk) switched on
    // or off from this attachment on, for good; needs the database's owner. Unset: left as
    // they are. Off only where a lost database costs nothing, as while a bulk load runs.
    std::optional<bool> forcedWrites;
    QString user;
    QString password;
    QString clientLibrary; // path of libfbclient; empty or missing file: the system's
    Protocol protocol = Protocol::Tcp;
    // Seconds a server may take to answer a connect before it fails. Firebird's own default
    // of three minutes, several times over, froze the program with a server that had
    // stopped without closing its port.
    int connectTimeout = 15;
};

// The attachment string Firebird understands for the given parameters.
QString connectionString(const ConnectionParams& params);

// True when `server` spells LOCAL in any letter case (no trimming).
bool isLocalServer(const QString& server);

// One attachment to a database, always with the UTF8 connection character set.
class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    ConnectionParams params;
    // Runs at the start of every open(), before the client library is loaded.
    std::function<void()> beforeConnect;

    void open();
    // Rolls back what its transactions left active and frees their statements.
    void close();
    bool connected() const { return m_attachment != nullptr; }

    // Creates a new database with dialect 3 and the given default character set (UTF8 for
    // the program's databases; others only for trying the program on databases made
    // elsewhere), and leaves this connection attached to it.
    void createDatabase(const QString& defaultCharacterSet = QStringLiteral("UTF8"));
    // Drops the attached database; the connection is closed afterwards.
    void dropDatabase();

    // The character sets of the user tables' text columns, read from the system tables at
    // the first call after each open; the windows ask only where a text needs them. Read in
    // `transaction`, the one the caller works in, started when it is not active and left
    // so for the caller's next statement: a transaction of its own would cost two more
    // round trips over a network.
    const ColumnCharacterSets& columnCharacterSets(Transaction& transaction);

    // The transactions started on this connection so far: what an operation costs in them,
    // which the database's transaction numbers do not tell, since the server's own garbage
    // collector takes numbers too.
    quint64 transactionsStarted() const { return m_transactionsStarted; }

    Firebird::IAttachment* attachment() const { return m_attachment; }
    ClientLibrary* client() const { return m_client; }

private:
    friend class Transaction;
    friend class Query;
    void attach(bool create, const QString& defaultCharacterSet = QString());
    void releaseDependents();

    Firebird::IAttachment* m_attachment = nullptr;
    ClientLibrary* m_client = nullptr;
    std::vector<Transaction*> m_transactions;
    std::vector<Query*> m_queries;
    std::optional<ColumnCharacterSets> m_columnCharacterSets;
    quint64 m_transactionsStarted = 0;
};

} // namespace fb
