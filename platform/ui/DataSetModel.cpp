#include "platform/ui/DataSetModel.h"

#include "platform/data/DataSet.h"

namespace ui {

namespace {

bool isNumberField(ds::FieldType type)
{
    return type == ds::FieldType::SmallInt || type == ds::FieldType::Integer || type == ds::FieldType::Float;
}

} // namespace

DataSetModel::DataSetModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void DataSetModel::setDataSet(ds::DataSet* dataSet)
{
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = dataSet;
    if (dataSet) {
        connect(dataSet, &ds::DataSet::dataSetChanged, this, &DataSetModel::reload);
        connect(dataSet, &ds::DataSet::recordChanged, this, [this](int row) {
            if (row >= 0 && row < m_rows && !m_shown.isEmpty())
                Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
        });
        connect(dataSet, &QObject::destroyed, this, &DataSetModel::reload);
    }
    reload();
}

void DataSetModel::setColumns(const QList<GridColumn>& columns)
{
    beginResetModel();
    m_given = columns;
    resolveColumns();
    endResetModel();
}

void DataSetModel::reload()
{
    beginResetModel();
    resolveColumns();
    m_rows = m_dataSet && m_dataSet->active() ? m_dataSet->recordCount() : 0;
    endResetModel();
}

void DataSetModel::resolveColumns()
{
    m_shown = m_given;
    if (m_shown.isEmpty() && m_dataSet) {
        for (const ds::FieldDef& def : m_dataSet->fieldDefs())
            m_shown.append(GridColumn { def.name, def.name });
    }
    m_fields.clear();
    for (const GridColumn& c : m_shown)
        m_fields.append(m_dataSet ? m_dataSet->fieldIndex(c.field) : -1);
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

Qt::Alignment DataSetModel::alignment(const QModelIndex& index) const
{
    const int c = index.column();
    Qt::Alignment horizontal
        = c >= 0 && c < m_shown.size() ? m_shown.at(c).alignment & Qt::AlignHorizontal_Mask : Qt::Alignment();
    if (!horizontal && m_dataSet && fieldOf(c) >= 0) {
        const ds::FieldType type = m_dataSet->fieldDefs().at(fieldOf(c)).type;
        const bool number = type == ds::FieldType::Any ? ds::isNumberValue(m_dataSet->valueAt(index.row(), fieldOf(c)))
                                                       : isNumberField(type);
        horizontal = number ? Qt::AlignRight : Qt::AlignLeft;
    }
    return (horizontal ? horizontal : Qt::AlignLeft) | Qt::AlignVCenter;
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_dataSet || fieldOf(index.column()) < 0)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return m_dataSet->textAt(index.row(), fieldOf(index.column()));
    case Qt::EditRole:
        return m_dataSet->valueAt(index.row(), fieldOf(index.column()));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignment(index));
    default:
        return QVariant();
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_shown.size())
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_shown.at(section).title;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return QVariant();
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace ui
