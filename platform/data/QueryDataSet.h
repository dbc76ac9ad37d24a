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

    // A text field that the list makes itself, in front of the statement's fields: the
    // texts of the fields `parts` joined by `separator`, NULL where one of them is NULL, as
    // SQL's || would join them. Each part arrives decoded by its own column's character set,
    // which a join in SQL cannot promise: a text of a column without a character set joined
    // with one of a UTF8 column is taken for UTF8. An empty name makes none.
    void setJoinedField(const QString& name, const QStringList& parts, const QString& separator)
    {
        m_joinedName = name;
        m_joinedParts = parts;
        m_joinedSeparator = separator;
    }

protected:
    void doOpen() override;

private:
    void sortRows();
    QVariant joinedValue(const QVariantList& row, const QList<int>& parts) const;

    fb::Query m_query;
    QString m_orderField;
    QString m_joinedName;
    QStringList m_joinedParts;
    QString m_joinedSeparator;
};

} // namespace ds
