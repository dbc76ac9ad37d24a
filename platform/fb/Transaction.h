#pragma once

#include <QString>
#include <optional>

namespace Firebird {
class ITransaction;
}

namespace fb {

class Connection;

// A read-write, read-committed transaction; several queries may share one.
class Transaction {
public:
    explicit Transaction(Connection* connection = nullptr);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void setConnection(Connection* connection);
    Connection* connection() const { return m_connection; }

    void start();
    void commit();
    void rollback();
    // Commits what is active and starts anew: the platform's way of running a statement
    // in a fresh transaction of a component that may still hold the last one.
    void restart();
    // After a failure: rolls back what is still active. A second error on the way (a
    // connection already lost) is dropped, as the first one is the one worth showing.
    void rollbackAfterFailure() noexcept;
    bool active() const { return m_handle != nullptr; }

    Firebird::ITransaction* handle() const { return m_handle; }

private:
    friend class Connection;
    // Closes the cursors of this transaction's queries and ends it on the server; Firebird's
    // message when the server refused, the handle then still held.
    std::optional<QString> end(bool commit);
    void forget(); // the connection went away under us

    Connection* m_connection = nullptr;
    Firebird::ITransaction* m_handle = nullptr;
};

} // namespace fb
