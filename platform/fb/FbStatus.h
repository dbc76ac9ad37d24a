#pragma once

// Internal to the database layer: the status object every Firebird call reports into.

#include "platform/fb/ClientLibrary.h"
#include "platform/fb/FbError.h"

#include <firebird/Interface.h>

namespace fb::detail {

class Status {
public:
    explicit Status(const ClientLibrary& client)
        : m_client(client)
        , m_raw(client.master()->getStatus())
        , m_wrapper(m_raw)
    {
    }
    ~Status() { m_raw->dispose(); }
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    Firebird::CheckStatusWrapper* operator&() { return &m_wrapper; }
    bool failed() const { return (m_wrapper.getState() & Firebird::IStatus::STATE_ERRORS) != 0; }
    QString text() const;
    // The error codes (isc_arg_gds entries) of the status vector.
    QList<long> codes() const;
    // Throws fb::Error with Firebird's message when the last call failed.
    void check() const
    {
        if (failed())
            throw Error(text(), codes());
    }
    void reset() { m_wrapper.init(); }

private:
    const ClientLibrary& m_client;
    Firebird::IStatus* m_raw;
    Firebird::CheckStatusWrapper m_wrapper;
};

} // namespace fb::detail
