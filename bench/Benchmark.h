#pragma once

#include "bench/Operation.h"

#include <QList>
#include <QString>
#include <optional>

namespace bench {

struct Settings {
    int runs = 7;
    int year = 2018;
    int month = 6;
    QString isql = QStringLiteral("isql-fb");
    QString programDir; // where the program and the probe lie
    QString password; // the program's administrator (number 1) and generated users log in with it
};

// One operation measured one way: medians in nanoseconds, round trips of one run. `ours` is
// the whole operation, `sql` its statements alone through our client layer.
struct Result {
    QString name;
    std::optional<qint64> ours;
    std::optional<qint64> sql;
    std::optional<qint64> isql;
    std::optional<qint64> qt;
    std::optional<qint64> oursTrips;
    std::optional<qint64> isqlTrips;
    std::optional<qint64> qtTrips;
};

// Measures every operation on the database of `params`: our code, isql and Qt's driver, and
// with Protocol::Tcp also the round trips of each, counted on a relay in front of the server.
// The embedded engine opens a file for one process at a time, so the three take turns.
QList<Result> measure(const fb::ConnectionParams& params, const QList<Operation>& operations, const Settings& settings);

// A Markdown table of the results: times in ms; the operation's ratio to isql, and its
// statements' (through our layer) to isql and to Qt's driver; round trips where counted.
QString table(const QList<Result>& results);

} // namespace bench
