#include "platform/data/DataSet.h"

#include <algorithm>

namespace ds {

DataSet::DataSet(QObject* parent)
    : QObject(parent)
{
}

DataSet::~DataSet() = default;

void DataSet::open()
{
    if (m_active)
        return;
    try {
        doOpen();
    } catch (...) {
        m_rows.clear();
        m_view.clear();
        m_current = -1;
        throw;
    }
    m_active = true;
    rebuildView(-1, 0);
    m_bof = true;
    m_eof = isEmpty();
    notifyDataSet();
}

void DataSet::close()
{
    if (!m_active)
        return;
    doClose();
    m_rows.clear();
    m_view.clear();
    m_current = -1;
    m_active = false;
    m_bof = m_eof = true;
    notifyDataSet();
}

void DataSet::setStructure(const QList<FieldDef>& defs)
{
    m_defs = defs;
}

int DataSet::fieldIndex(const QString& name) const
{
    for (int i = 0; i < m_defs.size(); ++i)
        if (m_defs.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString DataSet::errorPrefix() const
{
    return objectName().isEmpty() ? QString() : objectName() + QStringLiteral(": ");
}

Field DataSet::fieldByName(const QString& name)
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw Error(errorPrefix() + QStringLiteral("Field '%1' not found").arg(name));
    return Field(this, i);
}

QVariant DataSet::value(const QString& name) const
{
    return const_cast<DataSet*>(this)->fieldByName(name).value();
}

void DataSet::checkActive() const
{
    if (!m_active)
        throw Error(errorPrefix() + QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void DataSet::checkNotEmpty() const
{
    checkActive();
    if (isEmpty())
        throw Error(errorPrefix() + QStringLiteral("Cannot perform this operation on an empty dataset"));
}

void DataSet::setFieldValue(int field, const QVariant& value)
{
    Q_UNUSED(field);
    Q_UNUSED(value);
    throw Error(errorPrefix() + QStringLiteral("Dataset not in edit or insert mode"));
}

void DataSet::setCurrentRow(int row)
{
    m_current = isEmpty() ? -1 : std::clamp(row, 0, recordCount() - 1);
}

void DataSet::rebuildView(int currentStored, int fallbackRow)
{
    m_view.clear();
    int found = -1;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (!rowVisible(i))
            continue;
        if (i == currentStored)
            found = int(m_view.size());
        m_view.append(i);
    }
    setCurrentRow(found >= 0 ? found : fallbackRow);
    m_bof = m_eof = false;
    if (isEmpty())
        m_bof = m_eof = true;
}

void DataSet::setRecNo(int recNo)
{
    checkActive();
    checkBrowseMode();
    const int old = m_current;
    setCurrentRow(recNo - 1);
    m_bof = m_eof = isEmpty();
    if (m_current != old)
        notifyScroll();
}

void DataSet::first()
{
    setRecNo(1);
    m_bof = true;
}

void DataSet::last()
{
    setRecNo(recordCount());
    m_eof = true;
}

void DataSet::moveBy(int distance)
{
    checkActive();
    checkBrowseMode();
    const int old = m_current;
    const int wanted = m_current + distance;
    setCurrentRow(wanted);
    m_eof = isEmpty() || (distance > 0 && wanted > m_current);
    m_bof = isEmpty() || (distance < 0 && wanted < m_current);
    if (m_current != old)
        notifyScroll();
}

void DataSet::next()
{
    moveBy(1);
}

void DataSet::prior()
{
    moveBy(-1);
}

bool DataSet::locate(const QString& field, const QVariant& value, Qt::CaseSensitivity cs)
{
    checkActive();
    const int f = fieldByName(field).index();
    checkBrowseMode();
    for (int row = 0; row < recordCount(); ++row) {
        if (!valuesMatch(m_rows.at(m_view.at(row)).at(f), value, cs))
            continue;
        const int old = m_current;
        m_current = row;
        m_bof = m_eof = false;
        if (old != row)
            notifyScroll();
        return true;
    }
    return false;
}

QVariant DataSet::valueAt(int row, int field) const
{
    const int stored = storedRow(row);
    if (stored < 0 || field < 0 || field >= m_rows.at(stored).size())
        return QVariant();
    return m_rows.at(stored).at(field);
}

void DataSet::disableControls()
{
    ++m_disableCount;
}

void DataSet::enableControls()
{
    if (m_disableCount == 0)
        return;
    if (--m_disableCount > 0 || !m_changedWhileDisabled)
        return;
    m_changedWhileDisabled = false;
    Q_EMIT dataSetChanged();
    if (m_active)
        Q_EMIT dataChange();
}

bool DataSet::holdWhileDisabled()
{
    if (controlsDisabled())
        m_changedWhileDisabled = true;
    return controlsDisabled();
}

void DataSet::notifyDataSet()
{
    if (holdWhileDisabled())
        return;
    Q_EMIT dataSetChanged();
    if (m_active)
        Q_EMIT dataChange();
}

void DataSet::notifyScroll()
{
    if (holdWhileDisabled())
        return;
    Q_EMIT scrolled();
    Q_EMIT dataChange();
}

void DataSet::notifyRecord(int row)
{
    if (holdWhileDisabled())
        return;
    Q_EMIT recordChanged(row);
    Q_EMIT dataChange();
}

} // namespace ds
