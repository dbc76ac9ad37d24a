#pragma once

#include <QString>
#include <QVariant>

namespace ds {
class DataSet;
}

namespace report {

// What a report reads of its data: rows by index and fields by column name, without
// regard to letter case. A report never moves a window's cursor: a moved patient row
// would reload the care records while they are being printed.
class DataSource
{
public:
    virtual ~DataSource() = default;
    virtual int rowCount() const = 0;
    virtual int fieldIndex(const QString& name) const = 0; // -1 when there is none
    virtual QVariant value(int row, int field) const = 0;
};

// A dataset's rows as a report reads them: all of them in the order shown, or only one.
class DataSetSource : public DataSource
{
public:
    static DataSetSource allRows(const ds::DataSet* dataSet) { return DataSetSource(dataSet, false, 0); }
    // Row 0 is record 1; a row outside the dataset (no current row) gives no rows.
    static DataSetSource oneRow(const ds::DataSet* dataSet, int row) { return DataSetSource(dataSet, true, row); }

    int rowCount() const override;
    int fieldIndex(const QString& name) const override;
    QVariant value(int row, int field) const override;

private:
    DataSetSource(const ds::DataSet* dataSet, bool oneRow, int row)
        : m_dataSet(dataSet)
        , m_oneRow(oneRow)
        , m_row(row)
    {
    }
    const ds::DataSet* m_dataSet;
    bool m_oneRow;
    int m_row;
};

// A value as a report prints it: NULL as "", dates as "d.m.yyyy", times as "h:mm", a
// date with a time as both, numbers with the decimal comma.
QString printedText(const QVariant& value);

} // namespace report
