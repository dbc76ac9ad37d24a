#include "platform/fb/Transaction.h"

#include "platform/fb/Connection.h"
#include "platform/fb/FbStatus.h"
#include "platform/fb/Query.h"

#include <algorithm>

namespace fb {

using namespace Firebird;

Transaction::Transaction(Connection* connection)
{
    setConnection(connection);
}

Transaction::~Transaction()
{
    if (active()) {
        try {
            rollback();
        } catch (const Error&) {
            forget();
        }
    }
    setConnection(nullptr);
}

void Transaction::setConnection(Connection* connection)
{
    if (connection == m_connection)
        return;
    if (active())
        throw Error(QStringLiteral("Aktivní transakci nelze převést na jiné spojení."));
    if (m_connection)
        std::erase(m_connection->m_transactions, this);
    m_connection = connection;
    if (m_connection)
        m_connection->m_transactions.push_back(this);
}

void Transaction::start()
{
    if (active())
        throw Error(QStringLiteral("Transakce je již aktivní."));
    if (!m_connection || !m_connection->connected())
        throw Error(QStringLiteral("Databáze není připojena."));
    // Read committed, waiting at most 10 s for a row another workstation holds, so that
    // a lock ends in an error message instead of a frozen window.
    static const unsigned char tpb[] = { isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
        isc_tpb_rec_version, isc_tpb_wait, isc_tpb_lock_timeout, 1, 10 };
    detail::Status status(*m_connection->client());
    m_handle = m_connection->attachment()->startTransaction(&status, sizeof tpb, tpb);
    if (status.failed()) {
        m_handle = nullptr;
        status.check();
    }
    ++m_connection->m_transactionsStarted;
}

std::optional<QString> Transaction::end(bool commit)
{
    if (!active())
        throw Error(QStringLiteral("Transakce není aktivní."));
    for (Query* q : m_connection->m_queries)
        if (q->transaction() == this)
            q->close();
    detail::Status status(*m_connection->client());
    if (commit)
        m_handle->commit(&status);
    else
        m_handle->rollback(&status);
    if (status.failed())
        return status.text();
    m_handle = nullptr;
    return std::nullopt;
}

void Transaction::commit()
{
    // A refused commit leaves the transaction active, so that it can still be rolled back.
    if (const std::optional<QString> error = end(true))
        throw Error(*error);
}

void Transaction::rollback()
{
    if (const std::optional<QString> error = end(false)) {
        // The server has lost it already (connection gone): nothing left to undo.
        forget();
        throw Error(*error);
    }
}

void Transaction::restart()
{
    if (active())
        commit();
    start();
}

void Transaction::rollbackAfterFailure() noexcept
{
    try {
        if (active())
            rollback();
    } catch (...) {
    }
}

void Transaction::forget()
{
    if (m_handle)
        m_handle->release();
    m_handle = nullptr;
}

} // namespace fb
