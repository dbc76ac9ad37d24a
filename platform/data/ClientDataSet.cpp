#include "platform/data/ClientDataSet.h"

#include <algorithm>
#include <numeric>

namespace ds {

QVariant Record::value(const QString& field) const
{
    const int i = m_dataSet.fieldIndex(field);
    if (i < 0)
        throw Error(QStringLiteral("Field '%1' not found").arg(field));
    return m_row.value(i);
}

Filter fieldEquals(const QString& field, const QVariant& value, Qt::CaseSensitivity cs)
{
    return [field, value, cs](const Record& r) { return valuesMatch(r.value(field), value, cs); };
}

ClientDataSet::ClientDataSet(QObject* parent)
    : DataSet(parent)
{
}

ClientDataSet::ClientDataSet(const QList<FieldDef>& defs, QObject* parent)
    : DataSet(parent)
    , m_defs(defs)
{
}

ClientDataSet::~ClientDataSet() = default;

void ClientDataSet::setFieldDefs(const QList<FieldDef>& defs)
{
    if (active())
        throw Error(errorPrefix() + QStringLiteral("Cannot perform this operation on an open dataset"));
    m_defs = defs;
}

void ClientDataSet::doOpen()
{
    setStructure(m_defs);
    if (!m_indexField.isEmpty())
        fieldByName(m_indexField);
    m_rows.clear();
    m_state = State::Browse;
    m_editRow = -1;
}

void ClientDataSet::doClose()
{
    m_state = State::Browse;
    m_editRow = -1;
}

ClientDataSet::State ClientDataSet::state() const
{
    return active() ? m_state : State::Inactive;
}

void ClientDataSet::emptyDataSet()
{
    checkActive();
    m_state = State::Browse;
    m_editRow = -1;
    m_rows.clear();
    rebuildView(-1, 0);
    notifyDataSet();
}

void ClientDataSet::checkBrowseMode()
{
    if (m_state != State::Browse)
        post();
}

bool ClientDataSet::rowVisible(int storedRow) const
{
    if (storedRow == m_editRow || !m_filtered || !m_filter)
        return true;
    return m_filter(Record(*this, m_rows.at(storedRow)));
}

void ClientDataSet::addRow(bool atEnd)
{
    checkActive();
    checkBrowseMode();
    const int at = atEnd || isEmpty() ? int(m_rows.size()) : currentStoredRow();
    m_rows.insert(at, QVariantList(fieldCount()));
    m_state = State::Insert;
    m_editRow = at;
    rebuildView(at, 0);
    notifyDataSet();
}

void ClientDataSet::insert()
{
    addRow(false);
}

void ClientDataSet::append()
{
    addRow(true);
}

void ClientDataSet::edit()
{
    checkNotEmpty();
    if (m_state != State::Browse)
        return;
    m_editRow = currentStoredRow();
    m_saved = m_rows.at(m_editRow);
    m_state = State::Edit;
}

void ClientDataSet::setFieldValue(int field, const QVariant& value)
{
    if (!active() || m_state == State::Browse)
        DataSet::setFieldValue(field, value);
    m_rows[m_editRow][field] = toFieldValue(fieldDef(field), value);
    notifyRecord(recNo() - 1);
}

void ClientDataSet::post()
{
    if (!active() || m_state == State::Browse)
        return;
    int row = m_editRow;
    // Moving an edited row whose key stayed the same would put it behind its equals, and
    // a loop that edits every row in turn ("edit, post, next") would then skip one.
    const bool keepPlace = m_state == State::Edit && !m_indexField.isEmpty() && sameIndexKey(m_rows.at(row), m_saved);
    m_state = State::Browse;
    m_editRow = -1;
    m_saved.clear();
    if (!m_indexField.isEmpty() && !keepPlace) {
        const QVariantList values = m_rows.takeAt(row);
        row = sortedPosition(values);
        m_rows.insert(row, values);
    }
    rebuildView(row, recNo() - 1);
    notifyDataSet();
}

void ClientDataSet::cancel()
{
    if (!active() || m_state == State::Browse)
        return;
    const int row = m_editRow;
    const State was = m_state;
    m_state = State::Browse;
    m_editRow = -1;
    if (was == State::Insert) {
        m_rows.removeAt(row);
        rebuildView(-1, recNo() - 1);
    } else {
        m_rows[row] = m_saved;
        rebuildView(row, recNo() - 1);
    }
    m_saved.clear();
    notifyDataSet();
}

void ClientDataSet::deleteRecord()
{
    checkNotEmpty();
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    const int current = recNo() - 1;
    m_rows.removeAt(currentStoredRow());
    m_state = State::Browse;
    m_editRow = -1;
    m_saved.clear();
    rebuildView(-1, current);
    notifyDataSet();
}

bool ClientDataSet::rowBefore(const QVariantList& a, const QVariantList& b, int field) const
{
    return valueBefore(a.at(field), b.at(field));
}

bool ClientDataSet::sameIndexKey(const QVariantList& a, const QVariantList& b) const
{
    const int field = fieldIndex(m_indexField);
    return !rowBefore(a, b, field) && !rowBefore(b, a, field);
}

int ClientDataSet::sortedPosition(const QVariantList& row) const
{
    const int field = fieldIndex(m_indexField);
    const auto at = std::upper_bound(m_rows.cbegin(), m_rows.cend(), row,
        [this, field](const QVariantList& a, const QVariantList& b) { return rowBefore(a, b, field); });
    return int(at - m_rows.cbegin());
}

int ClientDataSet::sortRows(int follow)
{
    const int field = fieldIndex(m_indexField);
    QList<int> order(m_rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
        [this, field](int a, int b) { return rowBefore(m_rows.at(a), m_rows.at(b), field); });
    QList<QVariantList> sorted;
    sorted.reserve(m_rows.size());
    for (int i : order)
        sorted.append(m_rows.at(i));
    m_rows = sorted;
    return int(order.indexOf(follow));
}

void ClientDataSet::setIndexFieldNames(const QString& field)
{
    if (active()) {
        checkBrowseMode();
        if (!field.isEmpty())
            fieldByName(field);
    }
    m_indexField = field;
    if (!active() || field.isEmpty())
        return;
    rebuildView(sortRows(currentStoredRow()), 0);
    notifyDataSet();
}

void ClientDataSet::refilter()
{
    if (!active())
        return;
    checkBrowseMode();
    rebuildView(-1, 0);
    notifyDataSet();
}

void ClientDataSet::setFilter(const Filter& filter)
{
    m_filter = filter;
    if (m_filtered)
        refilter();
}

void ClientDataSet::setFiltered(bool filtered)
{
    if (m_filtered == filtered)
        return;
    m_filtered = filtered;
    refilter();
}

void ClientDataSet::insertRecords(const QList<QVariantList>& rows)
{
    addRows(rows, false);
}

void ClientDataSet::appendRecords(const QList<QVariantList>& rows)
{
    addRows(rows, true);
}

void ClientDataSet::addRows(const QList<QVariantList>& rows, bool atEnd)
{
    checkActive();
    checkBrowseMode();
    if (rows.isEmpty())
        return;
    QList<QVariantList> added;
    added.reserve(rows.size());
    for (const QVariantList& row : rows) {
        QVariantList values(fieldCount());
        for (int f = 0; f < fieldCount(); ++f)
            values[f] = toFieldValue(fieldDef(f), row.value(f));
        added.append(values);
    }
    int current = 0;
    if (!m_indexField.isEmpty()) {
        // Sorting is stable, so rows of equal value stay in their order of arrival,
        // the rows already held first.
        m_rows.append(added);
        current = sortRows(int(m_rows.size()) - 1);
    } else if (atEnd) {
        m_rows.append(added);
        current = int(m_rows.size()) - 1;
    } else {
        // Each row in front of the one before it: the whole block in reverse.
        current = isEmpty() ? int(m_rows.size()) : currentStoredRow();
        std::reverse(added.begin(), added.end());
        m_rows.insert(current, added.size(), QVariantList());
        std::move(added.begin(), added.end(), m_rows.begin() + current);
    }
    rebuildView(current, recNo() - 1);
    notifyDataSet();
}

} // namespace ds
