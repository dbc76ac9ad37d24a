#pragma once

#include "platform/data/DataSet.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>

namespace ui {

// One column of a list grid, given by the window's design.
struct GridColumn
{
    QString field; // without regard to letter case
    QString title;
    int width = 64;
    // Empty: the field's own alignment, numbers right and everything else left.
    Qt::Alignment alignment = {};
};

// A dataset's shown rows as a read-only table: row 0 is record 1. Without columns of its
// own it shows every field, titled by its name.
//
// The row count is taken at each dataSetChanged only, so that a view never sees rows
// appear or vanish while the dataset's display updates are suspended.
class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit DataSetModel(QObject* parent = nullptr);

    void setDataSet(ds::DataSet* dataSet);
    ds::DataSet* dataSet() const { return m_dataSet; }

    void setColumns(const QList<GridColumn>& columns);
    // The columns shown.
    QList<GridColumn> columns() const { return m_shown; }
    const GridColumn& column(int column) const { return m_shown.at(column); }
    int fieldOf(int column) const { return m_fields.value(column, -1); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Left or right by the column, always vertically centred.
    Qt::Alignment alignment(const QModelIndex& index) const;

private:
    void reload();
    void resolveColumns();

    QPointer<ds::DataSet> m_dataSet;
    QList<GridColumn> m_given;
    QList<GridColumn> m_shown;
    QList<int> m_fields; // field index of each shown column, -1 for a missing field
    int m_rows = 0;
};

} // namespace ui
