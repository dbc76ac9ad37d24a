#include "bench/Operation.h"

#include "app/data/SqlKatalog.h"
#include "bench/Startup.h"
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

// The windows' own statements, as they read them: only the columns they show.
Statement userList(const Facts&)
{
    return { { QStringLiteral("SELECT Id, Cislo, CeleJmeno, Prava FROM Uziv ORDER BY Cislo") }, {} };
}

Statement patientList(const Facts&)
{
    return { { QStringLiteral("SELECT PRIJMENI||' '||JMENO AS CELE_JMENO, ID, JMENO, PRIJMENI, ROCNIK, ADRESA, POZORNOST FROM PACIENTI"),
                 QStringLiteral("ORDER BY CELE_JMENO") },
        {} };
}

Statement careRecords(const Facts& f)
{
    return { { QStringLiteral("SELECT d.ID, d.ID_PACIENT, d.ID_UZIVATEL, d.DATUM, d.CAS, d.TEXT, d.PRISTI_DATUM, d.PRISTI_CAS,"),
                 QStringLiteral("  u.CISLO, u.CELEJMENO"),
                 QStringLiteral("FROM DEKURZ d"),
                 QStringLiteral("LEFT OUTER JOIN UZIV u ON d.ID_UZIVATEL = u.ID"),
                 QStringLiteral("WHERE d.ID_PACIENT = :ID_PACIENT"),
                 QStringLiteral("ORDER BY d.DATUM DESC, d.CAS DESC") },
        { { QStringLiteral("ID_PACIENT"), f.patientId } } };
}

Statement careRecordCount(const Facts& f)
{
    return { { QStringLiteral("SELECT COUNT(*) AS POCET FROM DEKURZ"), QStringLiteral("WHERE ID_PACIENT = :ID_PACIENT") },
        { { QStringLiteral("ID_PACIENT"), f.patientId } } };
}

Statement reservationsOfMonth(const Facts& f)
{
    return { katalog().sql_0019,
        { { QStringLiteral("rok"), f.year }, { QStringLiteral("mesic"), f.month },
            { QStringLiteral("Id_Voz"), f.resourceIds.value(0) } } };
}

Statement overlapCount(const Facts& f)
{
    return { katalog().sql_0025,
        { { QStringLiteral("Id_Voz"), f.resourceIds.value(0) }, { QStringLiteral("Od"), f.overlapFrom },
            { QStringLiteral("Do"), f.overlapTo } } };
}

Statement absencesOfMonth(const Facts& f)
{
    return { katalog().sql_0017, { { QStringLiteral("rok"), f.year }, { QStringLiteral("mesic"), f.month } } };
}

std::function<QList<Statement>(const Facts&)> one(Statement (*make)(const Facts&))
{
    return [make](const Facts& f) { return QList<Statement> { make(f) }; };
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
    query.setSql({ QStringLiteral("SELECT Id FROM Vozy ORDER BY SPZ") });
    for (query.open(); !query.eof(); query.next())
        f.resourceIds << query.value(0).toString();
    if (f.resourceIds.isEmpty())
        throw fb::Error(QStringLiteral("V databázi nejsou žádná vozidla."));
    const QDate day(year, month, 15);
    f.overlapFrom = QDateTime(day, QTime(8, 0));
    f.overlapTo = QDateTime(day, QTime(11, 0));
    return f;
}

QList<Operation> operations()
{
    return {
        { .name = QStringLiteral("Start po přihlašovací okno"), .launch = startUpToLogin },
        { .name = QStringLiteral("Seznam uživatelů"), .statements = one(userList), .bulkFetch = true },
        { .name = QStringLiteral("Seznam pacientů"), .statements = one(patientList), .bulkFetch = true },
        { .name = QStringLiteral("Dekurz pacienta s 500 záznamy, s texty"), .statements = one(careRecords), .bulkFetch = true },
        { .name = QStringLiteral("Počet záznamů dekurzu pacienta"), .statements = one(careRecordCount) },
        { .name = QStringLiteral("Rezervace vozidla v měsíci (sql_0019)"), .statements = one(reservationsOfMonth), .bulkFetch = true },
        { .name = QStringLiteral("Kontrola překryvu rezervace (sql_0025)"), .statements = one(overlapCount) },
        { .name = QStringLiteral("Nepřítomnosti v měsíci (sql_0017)"), .statements = one(absencesOfMonth), .bulkFetch = true },
    };
}

} // namespace bench
