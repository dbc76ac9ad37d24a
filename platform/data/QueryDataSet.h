#pragma once

#include "platform/data/DataSet.h"
#include "platform/fb/Query.h"

namespace fb {
class Connection;
class Transaction;
} // namespace fb

namespace ds {

// A list query (the platform's query component): the statement and its parameters live
// in query(); open() runs it in the query's transaction, which it starts when needed, and
// holds all its rows; close() drops them. The database cursor is closed again as soon as
// the rows are read, so the rows stay readable after the transaction ends. For the same
// reason a commit does not close it: to read the list anew, close() and open() it.
class QueryDataSet : public DataSet
{
    Q_OBJECT

public:
    explicit QueryDataSet(
        fb::Connection* connection = nullptr, fb::Transaction* transaction = nullptr, QObject* parent = nullptr);
    ~QueryDataSet() override;

    fb::Query& query() { return m_query; }
    const fb::Query& query() const { return m_query; }
    fb::Transaction* transaction() const { return m_query.transaction(); }

    // A field whose order (valueBefore: Czech for texts) the rows take once they are read;
    // rows with equal values keep the statement's order. "" keeps the statement's order.
    void setOrderField(const QString& field) { m_orderField = field; }
    QString orderField() const { return m_orderField; }

protected:
    void doOpen() override;

private:
    void sortRows();

    fb::Query m_query;
    QString m_orderField;
};

} // namespace ds
