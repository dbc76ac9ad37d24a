#include "bench/Benchmark.h"

#include "bench/Clock.h"
#include "bench/References.h"
#include "bench/RoundTripCounter.h"

#include <QTextStream>
#include <algorithm>
#include <optional>
#include <tuple>

namespace bench {

namespace {

constexpr qint64 blockNs = 20000000;
constexpr qint64 maxRepeats = 500;

// One warm-up, then the median of the runs.
qint64 timed(int runs, const std::function<qint64()>& work)
{
    work();
    QList<qint64> samples;
    for (int i = 0; i < runs; ++i)
        samples << work();
    return median(samples);
}

qint64 timed(int runs, const std::function<void()>& work)
{
    return timed(runs, std::function<qint64()>([&work] {
        const qint64 started = monotonicNs();
        work();
        return monotonicNs() - started;
    }));
}

// Two ways of the same work, a run of each in turn after a warm-up of each, so that both
// meet the machine as it is at the moment (its load moves within seconds); their medians.
std::pair<qint64, qint64> timedInTurn(int runs, const std::function<void()>& a, const std::function<void()>& b)
{
    const auto once = [](const std::function<void()>& work) {
        const qint64 started = monotonicNs();
        work();
        return monotonicNs() - started;
    };
    a();
    b();
    QList<qint64> first, second;
    for (int i = 0; i < runs; ++i) {
        first << once(a);
        second << once(b);
    }
    return { median(first), median(second) };
}

// The round trips of one run, once every connection it opened has closed.
qint64 countedOnce(RoundTripCounter& counter, const std::function<void()>& work)
{
    const int open = counter.openConnections();
    const qint64 before = counter.roundTrips();
    work();
    counter.waitForOpenConnections(open);
    return counter.roundTrips() - before;
}

// The same after a warm-up, which fetches what a repeated run has already; `setUp` goes
// before each run, uncounted.
qint64 counted(RoundTripCounter& counter, const std::function<void()>& work, const std::function<void()>& setUp = {})
{
    if (setUp)
        setUp();
    work();
    if (setUp)
        setUp();
    return countedOnce(counter, work);
}

std::function<void(Session&)> statementsOf(const Operation& op)
{
    return [statements = op.statements](Session& s) { runStatements(s, statements(s.facts)); };
}

// Measures (or, with a counter, counts) one way through every operation it applies to.
class Pass {
public:
    Pass(const fb::ConnectionParams& params, const QList<Operation>& ops, const Settings& settings, QList<Result>& results,
        RoundTripCounter* counter)
        : m_params(params)
        , m_ops(ops)
        , m_settings(settings)
        , m_results(results)
        , m_counter(counter)
    {
    }

    Facts ours(std::optional<Facts> known)
    {
        Session session(m_params);
        // Timing, Qt's driver fetches in turn with our layer (the counting pass counts it apart).
        std::optional<QtDriver> driver;
        if (!m_counter && std::any_of(m_ops.begin(), m_ops.end(), [](const Operation& op) { return op.bulkFetch; }))
            driver.emplace(m_params);
        session.password = m_settings.password;
        session.facts = known ? *known : findFacts(session, m_settings.year, m_settings.month);
        for (qsizetype i = 0; i < m_ops.size(); ++i) {
            const Operation& op = m_ops[i];
            if (op.launch)
                continue;
            if (op.prepare)
                op.prepare(session);
            const auto run = op.run ? op.run : statementsOf(op);
            const auto setUp = [&session, before = op.before] {
                if (before)
                    before(session);
            };
            if (m_counter) {
                m_results[i].oursTrips = counted(*m_counter, [&] { run(session); }, setUp);
            } else {
                m_results[i].ours = timed(m_settings.runs, std::function<qint64()>([&] {
                    setUp();
                    session.runEnded.reset();
                    session.startClock();
                    run(session);
                    return session.runEnded.value_or(monotonicNs()) - session.runStarted;
                }));
            }
            if (op.finish)
                op.finish(session);
            if (!m_counter)
                timeReferences(session, op, m_results[i], driver ? &*driver : nullptr);
        }
        return session.facts;
    }

    // A window's statements alone, as it sends them, for the comparison with isql; the
    // fetches through Qt's driver in turn with them.
    void timeReferences(Session& session, const Operation& op, Result& result, QtDriver* driver)
    {
        const bool window = op.run && op.statements;
        if (!window && !op.bulkFetch)
            return;
        const QList<Statement> statements = op.statements(session.facts);
        const std::function<void()> ours = [&] { runStatements(session, statements); };
        const std::function<void()> qt = [&] {
            for (const Statement& s : statements)
                driver->run(s);
        };
        if (window && op.bulkFetch)
            std::tie(result.sql, result.qt) = timedInTurn(m_settings.runs, ours, qt);
        else if (window)
            result.sql = timed(m_settings.runs, ours);
        else
            result.qt = timed(m_settings.runs, qt);
    }

    // The round trips of Qt's driver; its times are taken in turn with our layer's.
    void qtTrips(const Facts& facts)
    {
        QtDriver driver(m_params);
        for (qsizetype i = 0; i < m_ops.size(); ++i) {
            if (!m_ops[i].bulkFetch)
                continue;
            const QList<Statement> statements = m_ops[i].statements(facts);
            m_results[i].qtTrips = counted(*m_counter, [&] {
                for (const Statement& s : statements)
                    driver.run(s);
            });
        }
    }

    void isql(const Facts& facts)
    {
        const Isql isql(m_params, m_settings.isql);
        QList<Statement> all;
        QList<qsizetype> owner;
        for (qsizetype i = 0; i < m_ops.size(); ++i) {
            if (!m_ops[i].statements)
                continue;
            for (const Statement& s : m_ops[i].statements(facts)) {
                all << s;
                owner << i;
            }
        }
        if (m_counter) {
            // What one more run of a statement adds to a session that runs each once: the
            // session's own start and end drop out.
            const qint64 once = countedOnce(*m_counter, [&] { isql.run(all); });
            for (qsizetype k = 0; k < all.size(); ++k) {
                const qint64 twice = countedOnce(*m_counter, [&] { isql.run(all.mid(0, k + 1) + all.mid(k)); });
                add(m_results[owner[k]].isqlTrips, twice - once);
            }
            return;
        }
        // Blocks of about 20 ms, judged by our own time for the operation.
        QList<int> repeats;
        for (qsizetype k = 0; k < all.size(); ++k) {
            const Result& r = m_results[owner[k]];
            const qint64 guess = r.sql.value_or(r.ours.value_or(0)) / std::max<qsizetype>(1, owner.count(owner[k]));
            repeats << int(std::clamp<qint64>(blockNs / std::max<qint64>(guess, 1), 1, maxRepeats));
        }
        const QList<qint64> medians = isql.medians(all, repeats, m_settings.runs);
        for (qsizetype k = 0; k < all.size(); ++k)
            add(m_results[owner[k]].isql, medians[k]);
    }

    void launches()
    {
        const Launch launch { m_params, m_settings.programDir };
        for (qsizetype i = 0; i < m_ops.size(); ++i) {
            const Operation& op = m_ops[i];
            if (!op.launch)
                continue;
            // Every start is a cold one: nothing to warm up.
            if (m_counter)
                m_results[i].oursTrips = countedOnce(*m_counter, [&] { op.launch(launch); });
            else
                m_results[i].ours = timed(m_settings.runs, std::function<qint64()>([&] { return op.launch(launch); }));
        }
    }

private:
    static void add(std::optional<qint64>& sum, qint64 value) { sum = sum.value_or(0) + value; }

    fb::ConnectionParams m_params;
    const QList<Operation>& m_ops;
    const Settings& m_settings;
    QList<Result>& m_results;
    RoundTripCounter* m_counter;
};

QString ms(const std::optional<qint64>& ns)
{
    return ns ? QString::number(double(*ns) / 1e6, 'f', 2) : QStringLiteral("–");
}

QString ratio(const std::optional<qint64>& ours, const std::optional<qint64>& other)
{
    if (!ours || !other || *other <= 0)
        return QStringLiteral("–");
    return QString::number(double(*ours) / double(*other), 'f', 2);
}

QString count(const std::optional<qint64>& n)
{
    return n ? QString::number(*n) : QStringLiteral("–");
}

} // namespace

QList<Result> measure(const fb::ConnectionParams& params, const QList<Operation>& operations, const Settings& settings)
{
    QList<Result> results;
    for (const Operation& op : operations) {
        results << Result();
        results.last().name = op.name;
    }

    // A server closes a database its last user leaves, and opens it again, cold, for the
    // next: over TCP one idle attachment stays, as the other users of a real server would.
    fb::Connection keeper;
    if (params.protocol == fb::Protocol::Tcp) {
        keeper.params = params;
        keeper.open();
    }

    // Timed straight against the database; the relay would add its own latency.
    Pass timing(params, operations, settings, results, nullptr);
    const Facts facts = timing.ours({});
    timing.isql(facts);
    timing.launches();

    if (params.protocol == fb::Protocol::Tcp) {
        RoundTripCounter counter(params.server.isEmpty() ? QStringLiteral("localhost") : params.server,
            params.port.isEmpty() ? 3050 : quint16(params.port.toUInt()));
        fb::ConnectionParams relayed = params;
        relayed.server = QStringLiteral("127.0.0.1");
        relayed.port = QString::number(counter.port());
        Pass counting(relayed, operations, settings, results, &counter);
        counting.ours(facts);
        counting.qtTrips(facts);
        counting.isql(facts);
        counting.launches();
    }
    return results;
}

QString table(const QList<Result>& results)
{
    const bool trips = std::any_of(results.begin(), results.end(), [](const Result& r) { return r.oursTrips.has_value(); });
    QString out;
    QTextStream s(&out);
    s << "| Operace | ms | SQL ms | isql ms | Qt ms | × isql | SQL × isql | SQL × Qt |";
    if (trips)
        s << " obrátky | isql | Qt |";
    s << "\n|---|--:|--:|--:|--:|--:|--:|--:|";
    if (trips)
        s << "--:|--:|--:|";
    s << '\n';
    for (const Result& r : results) {
        s << "| " << r.name << " | " << ms(r.ours) << " | " << ms(r.sql) << " | " << ms(r.isql) << " | " << ms(r.qt)
          << " | " << ratio(r.ours, r.isql) << " | " << ratio(r.sql, r.isql) << " | " << ratio(r.sql, r.qt) << " |";
        if (trips)
            s << ' ' << count(r.oursTrips) << " | " << count(r.isqlTrips) << " | " << count(r.qtTrips) << " |";
        s << '\n';
    }
    return out;
}

} // namespace bench
