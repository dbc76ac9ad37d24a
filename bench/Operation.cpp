#include "bench/Operation.h"

#include "app/data/SqlKatalog.h"
#include "bench/Clock.h"
#include "bench/Startup.h"
#include "bench/Windows.h"
#include "db/HeavyData.h"
#include "platform/fb/FbError.h"
#include "platform/fb/Query.h"

namespace bench {

namespace {

const SqlKatalog& katalog()
{
    static const SqlKatalog k;
    return k;
}

} // namespace

Session::Session(const fb::ConnectionParams& p)
    : params(p)
    , transaction(&connection)
{
    connection.params = params;
    connection.open();
    transaction.start();
}

Session::~Session()
{
    if (transaction.active())
        transaction.commit();
    connection.close();
}

void Session::startClock()
{
    runStarted = monotonicNs();
}

void Session::stopClock()
{
    runEnded = monotonicNs();
}

void runStatements(Session& session, const QList<Statement>& statements)
{
    fb::Query query(&session.connection, &session.transaction);
    for (const Statement& s : statements) {
        query.setSql(s.sql);
        query.clearParams();
        for (const auto& [name, value] : s.params)
            query.setParam(name, value);
        for (query.open(); !query.eof(); query.next())
            for (int i = 0; i < query.fieldCount(); ++i)
                query.value(i);
        query.close();
    }
}

Facts findFacts(Session& session, int year, int month)
{
    Facts f;
    f.year = year;
    f.month = month;
    fb::Query query(&session.connection, &session.transaction);
    query.setSql({ QStringLiteral("SELECT FIRST 1 ID_PACIENT FROM DEKURZ GROUP BY ID_PACIENT HAVING COUNT(*) = :POCET ORDER BY 1") });
    query.setParam(QStringLiteral("POCET"), db::heavyPatientRecords);
    query.open();
    if (query.eof())
        throw fb::Error(QStringLiteral("V databázi není pacient s %1 záznamy dekurzu; vytvořte ji přes velsora-createdb --heavy.")
                            .arg(db::heavyPatientRecords));
    f.patientId = query.value(0).toString();

    query.setSql({ QStringLiteral("SELECT FIRST 1 Cislo FROM Uziv WHERE Prava IN (5, 6) ORDER BY Cislo") });
    query.open();
    if (query.eof())
        throw fb::Error(QStringLiteral("V databázi není sestra ani lékař, kdo by otevřel pacienty."));
    f.nurseNumber = query.value(0).toString();

    // The reservations window's own statement, so that its order is the window's.
    query.setSql({ QStringLiteral("SELECT Id, Typ, Barva FROM Vozy ORDER BY Typ") });
    for (query.open(); !query.eof(); query.next())
        f.resourceIds << query.value(0).toString();
    if (f.resourceIds.size() < 2)
        throw fb::Error(QStringLiteral("V databázi nejsou aspoň dvě vozidla."));

    // An evening hour of the month that no reservation of the first resource touches.
    query.setSql(katalog().sql_0025);
    query.setParam(QStringLiteral("Id_Voz"), f.resourceIds.first());
    const QDate first(year, month, 1);
    for (int d = 0; d < first.daysInMonth() && !f.overlapFrom.isValid(); ++d) {
        const QDate day = first.addDays((14 + d) % first.daysInMonth());
        query.setParam(QStringLiteral("Od"), QDateTime(day, QTime(22, 0)));
        query.setParam(QStringLiteral("Do"), QDateTime(day, QTime(23, 0)));
        query.execute();
        if (query.value(0).toInt() == 0) {
            f.overlapFrom = QDateTime(day, QTime(22, 0));
            f.overlapTo = QDateTime(day, QTime(23, 0));
        }
        query.close();
    }
    if (!f.overlapFrom.isValid())
        throw fb::Error(QStringLiteral("Prvnímu vozidlu nezbyla v měsíci volná hodina."));
    return f;
}

QList<Operation> operations()
{
    return QList<Operation> { { .name = QStringLiteral("Start po přihlašovací okno"), .launch = startUpToLogin } }
        + windowOperations();
}

} // namespace bench
