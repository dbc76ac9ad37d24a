#include "platform/data/QueryDataSet.h"

#include <QCollator>
#include <algorithm>
#include <numeric>
#include <optional>
#include <thread>
#include <vector>

namespace ds {

QueryDataSet::QueryDataSet(fb::Connection* connection, fb::Transaction* transaction, QObject* parent)
    : DataSet(parent)
    , m_query(connection, transaction)
{
}

QueryDataSet::~QueryDataSet() = default;

void QueryDataSet::doOpen()
{
    m_query.open();
    try {
        QList<FieldDef> defs;
        const bool joined = !m_joinedName.isEmpty();
        if (joined)
            defs.append(FieldDef { m_joinedName, FieldType::Any, 0 });
        const int first = int(defs.size()); // the statement's first field
        const QStringList names = m_query.fieldNames();
        for (const QString& name : names)
            defs.append(FieldDef { name, FieldType::Any, 0 });
        setStructure(defs);
        QList<int> parts;
        if (joined) {
            for (const QString& part : m_joinedParts) {
                const int at = fieldIndex(part);
                if (at < first)
                    throw Error(errorPrefix() + QStringLiteral("Field '%1' not found").arg(part));
                parts.append(at);
            }
        }
        m_rows.clear();
        for (; !m_query.eof(); m_query.next()) {
            QVariantList row;
            row.reserve(defs.size());
            if (joined)
                row.append(QVariant());
            for (int i = 0; i < names.size(); ++i)
                row.append(m_query.value(i));
            if (joined)
                row[0] = joinedValue(row, parts);
            m_rows.append(std::move(row));
        }
    } catch (...) {
        m_query.close();
        throw;
    }
    m_query.close();
    if (!m_orderField.isEmpty())
        sortRows();
}

QVariant QueryDataSet::joinedValue(const QVariantList& row, const QList<int>& parts) const
{
    QString text;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QVariant& part = row.at(parts.at(i));
        if (part.isNull())
            return QVariant();
        if (i > 0)
            text += m_joinedSeparator;
        text += part.toString();
    }
    return text;
}

void QueryDataSet::sortRows()
{
    const int field = fieldIndex(m_orderField);
    if (field < 0)
        throw Error(errorPrefix() + QStringLiteral("Field '%1' not found").arg(m_orderField));
    // Texts are compared through their collation keys, made once per row: comparing the
    // texts themselves would run the collation on every one of n log n comparisons.
    QList<int> order(m_rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::vector<std::optional<QCollatorSortKey>> keys(m_rows.size());
    // Making the keys is most of the sort's time on a long list (a register of all patients),
    // so they are made in slices on several threads, each with a collator of its own: a
    // shared one is not safe to use from two threads at once.
    const auto makeKeys = [&](qsizetype from, qsizetype to) {
        const QCollator collator = czechCollator();
        for (qsizetype i = from; i < to; ++i) {
            const QVariant& v = m_rows.at(i).at(field);
            if (v.typeId() == QMetaType::QString)
                keys[i] = collator.sortKey(v.toString());
        }
    };
    const qsizetype rows = m_rows.size();
    constexpr qsizetype rowsPerThread = 2000;
    const qsizetype threads = std::clamp<qsizetype>(
        std::min<qsizetype>(rows / rowsPerThread, std::thread::hardware_concurrency()), 1, 8);
    std::vector<std::thread> helpers;
    for (qsizetype t = 1; t < threads; ++t)
        helpers.emplace_back(makeKeys, rows * t / threads, rows * (t + 1) / threads);
    makeKeys(0, rows / threads);
    for (std::thread& helper : helpers)
        helper.join();
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (keys[a] && keys[b])
            return keys[a]->compare(*keys[b]) < 0;
        return valueBefore(m_rows.at(a).at(field), m_rows.at(b).at(field));
    });
    QList<QVariantList> sorted;
    sorted.reserve(m_rows.size());
    for (int i : order)
        sorted.append(std::move(m_rows[i]));
    m_rows = std::move(sorted);
}

} // namespace ds
