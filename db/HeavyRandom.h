#pragma once

#include <QString>
#include <QtGlobal>
#include <cmath>

namespace db::heavy {

// splitmix64's finaliser: a bijection of 64-bit numbers, so distinct inputs stay distinct.
inline quint64 mix(quint64 x)
{
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ULL;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBULL;
    x ^= x >> 31;
    return x;
}

// Our own generator rather than std's distributions, whose results differ between
// standard libraries: the same seed must give the same data set everywhere.
class Random {
public:
    explicit Random(quint64 seed)
        : m_state(seed)
    {
    }

    quint64 next()
    {
        m_state += 0x9E3779B97F4A7C15ULL;
        return mix(m_state);
    }
    // 0 <= result < n, for n >= 1.
    int below(int n) { return int((static_cast<unsigned __int128>(next()) * quint64(n)) >> 64); }
    // lo <= result <= hi.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    double unit() { return double(next() >> 11) * 0x1.0p-53; }
    bool chance(double p) { return unit() < p; }
    // A normally distributed number (Box and Muller).
    double normal()
    {
        const double u = 1.0 - unit();
        return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * M_PI * unit());
    }
    template <typename T, std::size_t N>
    const T& pick(const T (&items)[N])
    {
        return items[below(int(N))];
    }

private:
    quint64 m_state;
};

// The ids of one table: 32 upper-case hex digits, the first half a bijection of the row's
// number, so that no two rows of the table share an id.
class IdMaker {
public:
    IdMaker(quint64 seed, quint64 table)
        : m_first(mix(seed ^ mix(table)))
        , m_second(mix(m_first + table))
    {
    }
    QString operator()(quint64 row) const
    {
        return QStringLiteral("%1%2")
            .arg(mix(row ^ m_first), 16, 16, QLatin1Char('0'))
            .arg(mix(row + m_second), 16, 16, QLatin1Char('0'))
            .toUpper();
    }

private:
    quint64 m_first;
    quint64 m_second;
};

} // namespace db::heavy
