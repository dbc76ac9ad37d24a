#include "db/HeavyData.h"

#include "controls/kodra_ruzne.h"
#include "db/HeavyRandom.h"
#include "db/HeavyTexts.h"
#include "platform/fb/Connection.h"
#include "platform/fb/FbError.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"
#include "platform/formats/ColorText.h"

#include <QDate>
#include <QElapsedTimer>
#include <QSet>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <vector>

namespace db {

using namespace heavy;

namespace {

// Eighteen years of data, 2009 to 2026, counted in days (and minutes) from its first day.
const QDate firstDate(2009, 1, 1);
constexpr int dayCount = 6574;
constexpr int minutesPerDay = 1440;
constexpr int lastYear = 2050;

// Each table draws from a stream of its own, so that a change to one table's generator
// leaves the other tables as they were.
enum Table : quint64 { Users = 1, Resources, Reservations, Absences, Patients, CareRecords };

constexpr int commitEvery = 50000;
constexpr int longestCareList = 3000;

QDate dateOf(int day)
{
    return firstDate.addDays(day);
}

QTime timeOf(int minute)
{
    return QTime(minute / 60, minute % 60);
}

int lastDayOfYear(int day)
{
    return int(firstDate.daysTo(QDate(dateOf(day).year(), 12, 31)));
}

void checkYear(int day)
{
    if (dateOf(day).year() > lastYear)
        throw std::invalid_argument("Data se do roku 2050 nevejdou; zvolte menší měřítko.");
}

// The rows of one table through one prepared insert, committed in large batches.
class Loader {
public:
    Loader(fb::Connection& connection, const HeavyOptions& options, Table table, QString name, int rows, const QString& sql)
        : m_options(options)
        , m_table(std::move(name))
        , m_rows(rows)
        , m_transaction(&connection)
        , query(&connection, &m_transaction)
        , random(mix(options.seed ^ table))
        , id(options.seed, table)
    {
        m_timer.start();
        m_transaction.start();
        query.setSql({ sql });
        query.prepare();
    }

    void insert()
    {
        query.execute();
        if (++m_done % commitEvery == 0) {
            m_transaction.commit();
            m_transaction.start();
            if (m_rows > 2 * commitEvery)
                tell(QStringLiteral("%1: %2 z %3").arg(m_table).arg(m_done).arg(m_rows));
        }
    }

    void finish()
    {
        m_transaction.commit();
        tell(QStringLiteral("%1: %2 řádků za %3 s").arg(m_table).arg(m_done).arg(double(m_timer.elapsed()) / 1000.0, 0, 'f', 1));
    }

private:
    void tell(const QString& line) const
    {
        if (m_options.progress)
            m_options.progress(line);
    }

    const HeavyOptions& m_options;
    QString m_table;
    int m_rows;
    int m_done = 0;
    QElapsedTimer m_timer;
    fb::Transaction m_transaction;

public:
    fb::Query query;
    Random random;
    const IdMaker id;
};

QString quotedName(const QString& name)
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// The active indexes of our tables that no constraint owns: Firebird keeps the others
// active, and these it can build once from the loaded rows.
QStringList freeIndexes(fb::Connection& connection)
{
    fb::Transaction transaction(&connection);
    fb::Query query(&connection, &transaction);
    query.setSql({ QStringLiteral("SELECT TRIM(i.RDB$INDEX_NAME) AS NAME FROM RDB$INDICES i"),
        QStringLiteral("WHERE COALESCE(i.RDB$SYSTEM_FLAG, 0) = 0 AND COALESCE(i.RDB$INDEX_INACTIVE, 0) = 0"),
        QStringLiteral("AND NOT EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS c WHERE c.RDB$INDEX_NAME = i.RDB$INDEX_NAME)"),
        QStringLiteral("ORDER BY 1") });
    QStringList names;
    for (query.open(); !query.eof(); query.next())
        names << query.field(QStringLiteral("NAME")).toString();
    transaction.commit();
    return names;
}

void runEach(fb::Connection& connection, const QStringList& statements)
{
    fb::Transaction transaction(&connection);
    fb::Query query(&connection, &transaction);
    for (const QString& statement : statements) {
        transaction.start();
        query.setSql({ statement });
        query.execute();
        transaction.commit();
    }
}

// Every index of our tables learns the selectivity of the loaded rows; those made on empty
// tables would otherwise mislead the optimiser.
void refreshStatistics(fb::Connection& connection)
{
    fb::Transaction transaction(&connection);
    fb::Query query(&connection, &transaction);
    query.setSql({ QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) AS NAME FROM RDB$INDICES"),
        QStringLiteral("WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1") });
    QStringList statements;
    for (query.open(); !query.eof(); query.next())
        statements << QStringLiteral("SET STATISTICS INDEX %1").arg(quotedName(query.field(QStringLiteral("NAME")).toString()));
    transaction.commit();
    runEach(connection, statements);
}

bool forcedWrites(fb::Connection& connection)
{
    fb::Transaction transaction(&connection);
    fb::Query query(&connection, &transaction);
    query.setSql({ QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE") });
    query.open();
    const bool forced = query.value(0).toInt() != 0;
    transaction.commit();
    return forced;
}

// Attaches anew with forced writes as given; the caller's own setting stays in its params.
void reattach(fb::Connection& connection, bool forced)
{
    const std::optional<bool> kept = connection.params.forcedWrites;
    connection.close();
    connection.params.forcedWrites = forced;
    try {
        connection.open();
    } catch (...) {
        connection.params.forcedWrites = kept;
        throw;
    }
    connection.params.forcedWrites = kept;
}

struct Generated {
    QStringList userIds;
    std::vector<int> staff;   // users who drive and take leave: every rights level but blocked
    std::vector<int> authors; // physicians and nurses
    QStringList resourceIds;
    QStringList patientIds;
    std::vector<bool> femalePatient;
};

void addUsers(fb::Connection& connection, const HeavyOptions& options, int count, Generated& g)
{
    // Mostly nurses, then physicians; a few office staff, administrators and blocked users.
    static const int rightsByShare[] = { 0, 0, 1, 1, 2, 2, 3, 4, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6 };
    Loader load(connection, options, Users, QStringLiteral("Uživatelé"), count,
        QStringLiteral("INSERT INTO Uziv (Id, Cislo, CeleJmeno, Heslo, Prava) VALUES (:Id, :Cislo, :CeleJmeno, :Heslo, :Prava)"));
    Random& random = load.random;
    int number = 1000;
    for (int i = 0; i < count; ++i) {
        const int rights = i < 7 ? i : random.pick(rightsByShare);
        if (QString::number(number) == options.takenNumber)
            ++number;
        const PersonName name = personName(random);
        const QString id = load.id(quint64(i));
        g.userIds << id;
        if (rights != 0)
            g.staff.push_back(i);
        if (rights == 5 || rights == 6)
            g.authors.push_back(i);
        load.query.setParam(QStringLiteral("Id"), id);
        load.query.setParam(QStringLiteral("Cislo"), QString::number(number++));
        load.query.setParam(QStringLiteral("CeleJmeno"),
            (rights == 5 ? QStringLiteral("MUDr. ") : QString()) + name.last + u' ' + name.first);
        load.query.setParam(QStringLiteral("Heslo"), zasifruj_heslo(options.password, random.below(4096)));
        load.query.setParam(QStringLiteral("Prava"), rights);
        load.insert();
    }
    load.finish();
}

void addResources(fb::Connection& connection, const HeavyOptions& options, int count, Generated& g)
{
    Loader load(connection, options, Resources, QStringLiteral("Vozidla"), count,
        QStringLiteral("INSERT INTO Vozy (Id, SPZ, Typ, Barva) VALUES (:Id, :SPZ, :Typ, :Barva)"));
    Random& random = load.random;
    QSet<QString> plates;
    for (int i = 0; i < count; ++i) {
        QString spz;
        do
            spz = plate(random);
        while (plates.contains(spz));
        plates.insert(spz);
        const QString id = load.id(quint64(i));
        g.resourceIds << id;
        load.query.setParam(QStringLiteral("Id"), id);
        load.query.setParam(QStringLiteral("SPZ"), spz);
        load.query.setParam(QStringLiteral("Typ"), vehicleType(random));
        load.query.setParam(QStringLiteral("Barva"), fmt::colorToText(vehicleColour(random)));
        load.insert();
    }
    load.finish();
}

struct Reservation {
    int start; // minutes from the first day
    int end;
    int resource;
    int user;
};

// Each resource's reservations follow one another in time, so none overlaps the next; the
// targets spread them evenly over the years and working hours keep them believable.
std::vector<Reservation> planReservations(Random& random, int count, int resources, const Generated& g)
{
    std::vector<Reservation> plan;
    plan.reserve(size_t(count));
    const auto quarter = [&](int low, int high) { return random.between(low, high) * 15; };
    for (int r = 0; r < resources; ++r) {
        const int n = count / resources + (r < count % resources ? 1 : 0);
        const double slot = double(dayCount) * minutesPerDay / std::max(n, 1);
        int cursor = 0;
        for (int i = 0; i < n; ++i) {
            const int target = int(i * slot + random.unit() * slot * 0.6);
            const int start = std::max(cursor, target);
            int day = start / minutesPerDay;
            int minute = (start % minutesPerDay + 14) / 15 * 15;
            if (minute < 6 * 60) {
                minute = 6 * 60 + quarter(0, 8);
            } else if (minute > 17 * 60) {
                ++day;
                minute = 6 * 60 + quarter(0, 8);
            }
            int endDay = day;
            int endMinute;
            const double kind = random.unit();
            if (kind < 0.7) {
                endMinute = minute + quarter(4, 16);
            } else if (kind < 0.92) {
                endMinute = std::min(minute + quarter(16, 40), 21 * 60);
            } else {
                endDay = day + random.between(1, 4);
                endMinute = quarter(48, 76);
            }
            // A trip over New Year's Eve ends with the old year.
            endDay = std::min(endDay, lastDayOfYear(day));
            if (endDay == day)
                endMinute = std::max(endMinute, minute + 60);
            checkYear(endDay);
            cursor = endDay * minutesPerDay + endMinute;
            plan.push_back({ day * minutesPerDay + minute, cursor, r, g.staff[size_t(random.below(int(g.staff.size())))] });
        }
    }
    // Stored in the order they were made, as years of use would have left them.
    std::stable_sort(plan.begin(), plan.end(), [](const Reservation& a, const Reservation& b) { return a.start < b.start; });
    return plan;
}

void addReservations(fb::Connection& connection, const HeavyOptions& options, int count, const Generated& g)
{
    Loader load(connection, options, Reservations, QStringLiteral("Rezervace"), count,
        QStringLiteral("INSERT INTO RezVoz (Id, Id_Voz, Id_Uziv, DatumOd, DatumDo, CasOd, CasDo, Duvod, Misto) "
                       "VALUES (:Id, :Id_Voz, :Id_Uziv, :DatumOd, :DatumDo, :CasOd, :CasDo, :Duvod, :Misto)"));
    Random& random = load.random;
    const std::vector<Reservation> plan = planReservations(random, count, int(g.resourceIds.size()), g);
    for (size_t i = 0; i < plan.size(); ++i) {
        const Reservation& r = plan[i];
        load.query.setParam(QStringLiteral("Id"), load.id(i));
        load.query.setParam(QStringLiteral("Id_Voz"), g.resourceIds[r.resource]);
        load.query.setParam(QStringLiteral("Id_Uziv"), g.userIds[r.user]);
        load.query.setParam(QStringLiteral("DatumOd"), dateOf(r.start / minutesPerDay));
        load.query.setParam(QStringLiteral("DatumDo"), dateOf(r.end / minutesPerDay));
        load.query.setParam(QStringLiteral("CasOd"), timeOf(r.start % minutesPerDay));
        load.query.setParam(QStringLiteral("CasDo"), timeOf(r.end % minutesPerDay));
        load.query.setParam(QStringLiteral("Duvod"), reservationReason(random));
        load.query.setParam(QStringLiteral("Misto"), town(random));
        load.insert();
    }
    load.finish();
}

struct Absence {
    int first; // days from the first day
    int last;
    int user;
};

std::vector<Absence> planAbsences(Random& random, int count, int users)
{
    std::vector<Absence> plan;
    plan.reserve(size_t(count));
    for (int u = 0; u < users; ++u) {
        const int n = count / users + (u < count % users ? 1 : 0);
        const double slot = double(dayCount) / std::max(n, 1);
        int cursor = 0;
        for (int i = 0; i < n; ++i) {
            const int first = std::max(cursor, int(i * slot + random.unit() * slot * 0.5));
            const double kind = random.unit();
            const int length = kind < 0.55 ? 1 : kind < 0.8 ? random.between(2, 3) : kind < 0.92 ? random.between(4, 7) : random.between(8, 14);
            const int last = std::min(first + length - 1, lastDayOfYear(first));
            checkYear(last);
            cursor = last + 1;
            plan.push_back({ first, last, u });
        }
    }
    std::stable_sort(plan.begin(), plan.end(), [](const Absence& a, const Absence& b) { return a.first < b.first; });
    return plan;
}

void addAbsences(fb::Connection& connection, const HeavyOptions& options, int count, const Generated& g)
{
    Loader load(connection, options, Absences, QStringLiteral("Nepřítomnosti"), count,
        QStringLiteral("INSERT INTO Nepr (Id, Id_Uziv, DatumOd, DatumDo, Duvod, Misto, Cas) "
                       "VALUES (:Id, :Id_Uziv, :DatumOd, :DatumDo, :Duvod, :Misto, :Cas)"));
    Random& random = load.random;
    const std::vector<Absence> plan = planAbsences(random, count, int(g.userIds.size()));
    for (size_t i = 0; i < plan.size(); ++i) {
        const Absence& a = plan[i];
        load.query.setParam(QStringLiteral("Id"), load.id(i));
        load.query.setParam(QStringLiteral("Id_Uziv"), g.userIds[a.user]);
        load.query.setParam(QStringLiteral("DatumOd"), dateOf(a.first));
        load.query.setParam(QStringLiteral("DatumDo"), dateOf(a.last));
        load.query.setParam(QStringLiteral("Duvod"), absenceReason(random));
        load.query.setParam(QStringLiteral("Misto"), random.chance(0.4) ? QString() : town(random));
        load.query.setParam(QStringLiteral("Cas"), absenceTime(random));
        load.insert();
    }
    load.finish();
}

void addPatients(fb::Connection& connection, const HeavyOptions& options, int count, Generated& g)
{
    Loader load(connection, options, Patients, QStringLiteral("Pacienti"), count,
        QStringLiteral("INSERT INTO PACIENTI (ID, JMENO, PRIJMENI, ROCNIK, ADRESA, POZORNOST) "
                       "VALUES (:ID, :JMENO, :PRIJMENI, :ROCNIK, :ADRESA, :POZORNOST)"));
    Random& random = load.random;
    for (int i = 0; i < count; ++i) {
        const PersonName name = personName(random);
        const QString id = load.id(quint64(i));
        g.patientIds << id;
        g.femalePatient.push_back(name.female);
        load.query.setParam(QStringLiteral("ID"), id);
        load.query.setParam(QStringLiteral("JMENO"), name.first);
        load.query.setParam(QStringLiteral("PRIJMENI"), name.last);
        load.query.setParam(QStringLiteral("ROCNIK"), random.chance(0.75) ? random.between(1922, 1960) : random.between(1961, 2015));
        load.query.setParam(QStringLiteral("ADRESA"), address(random));
        load.query.setParam(QStringLiteral("POZORNOST"), random.chance(0.12) ? 1 : 0);
        load.insert();
    }
    load.finish();
}

// How many care records each patient has: one patient exactly heavyPatientRecords, the
// others a long-tailed share of the rest, never that number and at least one each.
std::vector<int> careCounts(Random& random, int patients, int total, int chosen)
{
    std::vector<double> weights(static_cast<size_t>(patients));
    double sum = 0;
    for (int p = 0; p < patients; ++p)
        sum += weights[size_t(p)] = p == chosen ? 0.0 : std::exp(random.normal());
    const int rest = total - heavyPatientRecords;
    const auto allowed = [](int n) { return n >= 1 && n <= longestCareList && n != heavyPatientRecords; };
    std::vector<int> counts(static_cast<size_t>(patients));
    int given = 0;
    for (int p = 0; p < patients; ++p) {
        if (p == chosen)
            continue;
        int n = std::clamp(int(rest * weights[size_t(p)] / sum), 1, longestCareList);
        if (n == heavyPatientRecords)
            ++n;
        counts[size_t(p)] = n;
        given += n;
    }
    for (int p = 0; given != rest; p = (p + 1) % patients) {
        if (p == chosen)
            continue;
        const int step = given < rest ? 1 : -1;
        if (allowed(counts[size_t(p)] + step)) {
            counts[size_t(p)] += step;
            given += step;
        }
    }
    counts[size_t(chosen)] = heavyPatientRecords;
    return counts;
}

struct Visit {
    int day;
    int minute;
    int patient;
    int author;
    int nextDay; // -1: no next visit planned
    int nextMinute;
};

std::vector<Visit> planVisits(Random& random, int total, const Generated& g)
{
    const int patients = int(g.patientIds.size());
    const std::vector<int> counts = careCounts(random, patients, total, random.below(patients));
    const int authorCount = int(g.authors.size());
    std::vector<Visit> plan;
    plan.reserve(size_t(total));
    for (int p = 0; p < patients; ++p) {
        const int n = counts[size_t(p)];
        // Some patients are visited every day, others every fortnight, as long as the years allow.
        double interval = 1.0 + random.unit() * 13.0;
        if (n * interval > dayCount - 1)
            interval = double(dayCount - 1) / n;
        const int start = int(random.unit() * (dayCount - 1 - n * interval));
        const int nurse = g.authors[size_t(random.below(authorCount))];
        const size_t first = plan.size();
        for (int k = 0; k < n; ++k) {
            const int day = start + int(k * interval + random.unit() * interval * 0.5);
            const int author = random.chance(0.7) ? nurse : g.authors[size_t(random.below(authorCount))];
            plan.push_back({ day, random.between(7 * 12, 19 * 12) * 5, p, author, -1, 0 });
        }
        for (size_t k = first; k + 1 < plan.size(); ++k) {
            if (random.chance(0.9)) {
                plan[k].nextDay = plan[k + 1].day;
                plan[k].nextMinute = plan[k + 1].minute;
            }
        }
    }
    std::stable_sort(plan.begin(), plan.end(),
        [](const Visit& a, const Visit& b) { return a.day != b.day ? a.day < b.day : a.minute < b.minute; });
    return plan;
}

void addCareRecords(fb::Connection& connection, const HeavyOptions& options, int count, const Generated& g)
{
    Loader load(connection, options, CareRecords, QStringLiteral("Dekurz"), count,
        QStringLiteral("INSERT INTO DEKURZ (ID, ID_PACIENT, ID_UZIVATEL, DATUM, CAS, TEXT, PRISTI_DATUM, PRISTI_CAS) "
                       "VALUES (:ID, :ID_PACIENT, :ID_UZIVATEL, :DATUM, :CAS, :TEXT, :PRISTI_DATUM, :PRISTI_CAS)"));
    Random& random = load.random;
    const std::vector<Visit> plan = planVisits(random, count, g);
    for (size_t i = 0; i < plan.size(); ++i) {
        const Visit& v = plan[i];
        load.query.setParam(QStringLiteral("ID"), load.id(i));
        load.query.setParam(QStringLiteral("ID_PACIENT"), g.patientIds[v.patient]);
        load.query.setParam(QStringLiteral("ID_UZIVATEL"), g.userIds[v.author]);
        load.query.setParam(QStringLiteral("DATUM"), dateOf(v.day));
        load.query.setParam(QStringLiteral("CAS"), timeOf(v.minute));
        load.query.setParam(QStringLiteral("TEXT"), careText(random, g.femalePatient[size_t(v.patient)]));
        load.query.setParam(QStringLiteral("PRISTI_DATUM"), v.nextDay < 0 ? QVariant() : QVariant(dateOf(v.nextDay)));
        load.query.setParam(QStringLiteral("PRISTI_CAS"), v.nextDay < 0 ? QVariant() : QVariant(timeOf(v.nextMinute)));
        load.insert();
    }
    load.finish();
}

} // namespace

HeavySizes heavySizes(double scale)
{
    const auto rows = [scale](double full, int least) { return std::max(least, int(std::lround(full * scale))); };
    HeavySizes s;
    s.users = rows(500, 12);
    s.resources = rows(60, 3);
    s.reservations = rows(400000, 20);
    s.absences = rows(150000, 20);
    s.patients = rows(20000, 3);
    s.careRecords = std::max(rows(1000000, 0), heavyPatientRecords + 2 * (s.patients - 1));
    return s;
}

void addHeavyData(fb::Connection& connection, const HeavyOptions& options)
{
    if (!(options.scale > 0.0 && options.scale <= heavyMaxScale))
        throw std::invalid_argument(QStringLiteral("Měřítko musí být větší než 0 a nejvýše %1.").arg(heavyMaxScale).toStdString());
    const HeavySizes sizes = heavySizes(options.scale);
    // Each evicted page written straight to the disk would make the load several times
    // slower; a half-loaded database is worth nothing anyway.
    const bool forced = forcedWrites(connection);
    reattach(connection, false);
    const QStringList indexes = freeIndexes(connection);
    QStringList off, on;
    for (const QString& name : indexes) {
        off << QStringLiteral("ALTER INDEX %1 INACTIVE").arg(quotedName(name));
        on << QStringLiteral("ALTER INDEX %1 ACTIVE").arg(quotedName(name));
    }
    runEach(connection, off);

    Generated g;
    addUsers(connection, options, sizes.users, g);
    addResources(connection, options, sizes.resources, g);
    addReservations(connection, options, sizes.reservations, g);
    addAbsences(connection, options, sizes.absences, g);
    addPatients(connection, options, sizes.patients, g);
    addCareRecords(connection, options, sizes.careRecords, g);

    QElapsedTimer timer;
    timer.start();
    runEach(connection, on);
    refreshStatistics(connection);
    reattach(connection, forced);
    if (options.progress)
        options.progress(QStringLiteral("Indexy: %1 za %2 s").arg(indexes.size()).arg(double(timer.elapsed()) / 1000.0, 0, 'f', 1));
}

} // namespace db
