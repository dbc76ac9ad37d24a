#include "platform/fb/Connection.h"

#include "platform/fb/FbStatus.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"

#include <algorithm>

namespace fb {

using namespace Firebird;

QString connectionString(const ConnectionParams& p)
{
    if (p.protocol == Protocol::Local)
        return p.database;
    // Without a host Firebird would open the file locally; TCP was asked for, so the
    // server is this machine.
    const QString server = p.server.isEmpty() ? QStringLiteral("localhost") : p.server;
    if (p.port.isEmpty())
        return server + u':' + p.database;
    return server + u'/' + p.port + u':' + p.database;
}

bool isLocalServer(const QString& server)
{
    return server.toUpper() == QLatin1String("LOCAL");
}

Connection::~Connection()
{
    close();
    for (Transaction* t : m_transactions)
        t->m_connection = nullptr;
    for (Query* q : m_queries)
        q->m_connection = nullptr;
}

void Connection::open()
{
    close();
    if (beforeConnect)
        beforeConnect();
    attach(false);
}

void Connection::createDatabase(const QString& defaultCharacterSet)
{
    close();
    attach(true, defaultCharacterSet);
}

void Connection::attach(bool create, const QString& defaultCharacterSet)
{
    m_columnCharacterSets.reset();
    ClientLibrary& client = ClientLibrary::load(params.clientLibrary);
    detail::Status status(client);
    IXpbBuilder* dpb = client.util()->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0);
    status.check();
    const QByteArray user = params.user.toUtf8();
    const QByteArray password = params.password.toUtf8();
    if (params.forcedWrites)
        dpb->insertInt(&status, isc_dpb_force_write, *params.forcedWrites ? 1 : 0);
    if (!user.isEmpty())
        dpb->insertString(&status, isc_dpb_user_name, user.constData());
    if (!password.isEmpty())
        dpb->insertString(&status, isc_dpb_password, password.constData());
    dpb->insertString(&status, isc_dpb_lc_ctype, "UTF8");
    // The embedded engine alone: by default a file it cannot open is tried once more through
    // a server on this machine's port 3050, which would hand that server our user name and
    // password for a database it was never meant to serve.
    if (params.protocol == Protocol::Local)
        dpb->insertString(&status, isc_dpb_config, "Providers = Engine12");
    if (params.connectTimeout > 0)
        dpb->insertInt(&status, isc_dpb_connect_timeout, params.connectTimeout);
    if (create) {
        dpb->insertString(&status, isc_dpb_set_db_charset, defaultCharacterSet.toLatin1().constData());
        dpb->insertInt(&status, isc_dpb_sql_dialect, 3);
        dpb->insertInt(&status, isc_dpb_page_size, 8192);
    }
    if (status.failed()) {
        dpb->dispose();
        status.check();
    }

    const QByteArray target = connectionString(params).toUtf8();
    const unsigned length = dpb->getBufferLength(&status);
    const unsigned char* buffer = dpb->getBuffer(&status);
    IAttachment* attachment = create ? client.provider()->createDatabase(&status, target.constData(), length, buffer)
                                     : client.provider()->attachDatabase(&status, target.constData(), length, buffer);
    dpb->dispose();
    status.check();
    m_attachment = attachment;
    m_client = &client;
}

void Connection::releaseDependents()
{
    for (Query* q : m_queries)
        q->forgetStatement();
    for (Transaction* t : m_transactions) {
        if (t->active()) {
            // Nothing half-done survives a closed connection.
            try {
                t->rollback();
            } catch (const Error&) {
                t->forget();
            }
        }
    }
}

void Connection::close()
{
    m_columnCharacterSets.reset();
    if (!m_attachment)
        return;
    releaseDependents();
    detail::Status status(*m_client);
    m_attachment->detach(&status);
    if (status.failed())
        m_attachment->release(); // a dead server: drop our side anyway
    m_attachment = nullptr;
}

const ColumnCharacterSets& Connection::columnCharacterSets(Transaction& transaction)
{
    if (m_columnCharacterSets)
        return *m_columnCharacterSets;
    // A column's own character set, or its domain's; a text column without one (possible in
    // databases of old versions) holds bytes like NONE.
    static const QStringList select {
        QStringLiteral("SELECT TRIM(rf.RDB$RELATION_NAME), TRIM(rf.RDB$FIELD_NAME),"),
        QStringLiteral("  TRIM(COALESCE(cs.RDB$CHARACTER_SET_NAME, 'NONE'))"),
        QStringLiteral("FROM RDB$RELATION_FIELDS rf"),
        QStringLiteral("JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME"),
        QStringLiteral("JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE"),
        QStringLiteral("LEFT JOIN RDB$CHARACTER_SETS cs ON cs.RDB$CHARACTER_SET_ID = f.RDB$CHARACTER_SET_ID"),
        QStringLiteral("WHERE COALESCE(r.RDB$SYSTEM_FLAG, 0) = 0"),
        QStringLiteral("  AND (f.RDB$FIELD_TYPE IN (14, 37) OR (f.RDB$FIELD_TYPE = 261 AND f.RDB$FIELD_SUB_TYPE = 1))"),
    };
    const bool started = !transaction.active();
    ColumnCharacterSets sets;
    try {
        Query query(this, &transaction);
        query.setSql(select);
        for (query.open(); !query.eof(); query.next())
            sets.add(query.value(0).toString(), query.value(1).toString(), query.value(2).toString());
    } catch (...) {
        // What the caller had open stays its own to end.
        if (started)
            transaction.rollbackAfterFailure();
        throw;
    }
    m_columnCharacterSets = std::move(sets);
    return *m_columnCharacterSets;
}

void Connection::dropDatabase()
{
    if (!m_attachment)
        throw Error(QStringLiteral("Databáze není připojena."));
    releaseDependents();
    detail::Status status(*m_client);
    m_attachment->dropDatabase(&status);
    if (status.failed()) {
        const QString text = status.text();
        close();
        throw Error(text);
    }
    m_attachment = nullptr;
}

} // namespace fb
