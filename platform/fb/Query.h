#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace fb {

class Connection;
class Transaction;

// One statement with named parameters, run on a connection within a transaction.
//
// Values: QString (text; also for dates in "d.m.yyyy" form, which Firebird converts),
// int / qint64, double, bool, QDate, QTime, QDateTime; a null QVariant is SQL NULL.
// A parameter that was never set is NULL; a QDateTime goes by its date() and time().
// Fields come back as the same kinds, a timestamp as a value without a time zone
// (fmt::makeDateTime); text blobs come back as QString.
//
// Texts of character set NONE, columns and parameters alike, are read and written as
// Windows-1250, the bytes Czech Windows workstations store there; those of a real character
// set go through Firebird's own conversion. A text that its column cannot hold is refused
// with a Czech message naming the characters (fb::unstorableTextMessage), for NONE before
// anything is written.
class Query {
public:
    Query(Connection* connection = nullptr, Transaction* transaction = nullptr);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    void setConnection(Connection* connection);
    void setTransaction(Transaction* transaction);
    Connection* connection() const { return m_connection; }
    Transaction* transaction() const { return m_transaction; }

    // The statement as lines; the database receives them joined by line breaks, exactly
    // as they stand. Changing the text closes and unprepares the query; the same text set
    // again only closes it, so that a statement run over and over is prepared once.
    void setSql(const QStringList& lines);
    void addSql(const QString& line);
    void clearSql();
    QStringList sql() const { return m_lines; }

    // Names match without regard to letter case; a name written twice in the text takes
    // this one value at both places.
    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const;
    void clearParams();

    // Prepare is optional: execute() and open() prepare when needed. A transaction that
    // is not active is started first. A prepared query stays prepared (its cursor closed)
    // in any transaction of its connection until its text changes.
    void prepare();
    bool prepared() const;
    // The access plan the server chose, as isql's SET PLAN shows it; prepares when needed.
    QString plan();

    // Runs the statement. A statement that returns rows is left open on its first row,
    // so the row of a count is readable afterwards.
    void execute();
    // Opens a statement that returns rows and reads its first row.
    void open();
    bool isOpen() const { return m_open; }
    // Reads the next row; false, with eof() true, after the last one.
    bool next();
    bool eof() const { return m_eof; }
    // Closes the cursor; the statement stays prepared.
    void close();

    // Rows changed by the last executed insert, update or delete.
    qint64 rowsAffected() const { return m_rowsAffected; }

    // The current row. Names match without regard to case; an unknown name throws.
    QVariant field(const QString& name) const;
    bool hasField(const QString& name) const;
    QStringList fieldNames() const;
    int fieldCount() const;
    QVariant value(int index) const;

private:
    friend class Connection;
    struct Impl;
    void forgetStatement(); // the connection closed
    void unprepare();
    void ensureTransaction();
    void fetch();
    void checkUsable() const;

    Connection* m_connection = nullptr;
    Transaction* m_transaction = nullptr;
    QStringList m_lines;
    QMap<QString, QVariant> m_params; // keys upper-cased
    bool m_open = false;
    bool m_eof = true;
    qint64 m_rowsAffected = 0;
    std::unique_ptr<Impl> d;
};

} // namespace fb
