#pragma once

#include "bench/Operation.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace bench {

// A statement with its `:Name` parameters as Firebird's `?` and the values in their order.
struct PositionalStatement {
    QString text;
    QVariantList values;
};
PositionalStatement positional(const Statement& statement);

// The statement as isql runs it: each value written into the text as a literal (isql binds
// nothing), closed by one ";". The values are the benchmark's own, never outside input.
QString isqlText(const Statement& statement);

// The median of the samples (the mean of the middle two for an even count).
qint64 median(QList<qint64> samples);

// The same statements through isql-fb on the same database, started as a process.
class Isql {
public:
    Isql(const fb::ConnectionParams& params, const QString& program);

    // Runs every statement once to warm up, then `runs` blocks of `repeats` runs each (one
    // where the list has no entry), all in one session; returns each statement's median
    // nanoseconds per run. isql echoes each statement before it runs it, so the echoes, read
    // as they come, bracket every block; a block of a short statement runs it many times, so
    // that the reader's own delay in another process is spread over all of them. isql's own
    // timing shows only milliseconds.
    QList<qint64> medians(const QList<Statement>& statements, const QList<int>& repeats, int runs) const;

    // Runs the statements once each, in their order, in one session and waits for its end.
    void run(const QList<Statement>& statements) const;

private:
    struct Block {
        const Statement* statement;
        int times;
    };
    static QString script(const QList<Block>& blocks);
    // Runs the script; the arrival times of its tags.
    QList<qint64> session(const QString& script) const;

    fb::ConnectionParams m_params;
    QString m_program;
};

// The same fetches through Qt's own Firebird driver (QIBASE), the library a Qt developer would
// pick: prepared, bound, executed and every value of every row read, in one transaction.
class QtDriver {
public:
    // Throws fb::Error when the driver is missing or the database does not open.
    explicit QtDriver(const fb::ConnectionParams& params);
    ~QtDriver();
    QtDriver(const QtDriver&) = delete;
    QtDriver& operator=(const QtDriver&) = delete;

    void run(const Statement& statement) const;

private:
    QString m_name;
};

} // namespace bench
