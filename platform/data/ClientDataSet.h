#pragma once

#include "platform/data/DataSet.h"

#include <functional>

namespace ds {

// One stored row as a filter sees it.
class Record
{
public:
    Record(const DataSet& dataSet, const QVariantList& row)
        : m_dataSet(dataSet)
        , m_row(row)
    {
    }
    // Names match without regard to case; an unknown name throws ds::Error.
    QVariant value(const QString& field) const;
    QString text(const QString& field) const { return displayText(value(field)); }

private:
    const DataSet& m_dataSet;
    const QVariantList& m_row;
};

using Filter = std::function<bool(const Record&)>;

// The filter the windows write as "Field='value'": the field's text equals the value's text.
Filter fieldEquals(const QString& field, const QVariant& value, Qt::CaseSensitivity cs = Qt::CaseSensitive);

// The platform's in-memory client dataset: created empty from field definitions, filled
// and changed by the program, never written anywhere.
//
// - A text field holds at most its size in characters; a longer text is cut.
// - Without an index an inserted row goes in front of the current row, an appended one
//   to the end; with an index (setIndexFieldNames) a posted row moves to its place in the
//   index order, behind the rows with an equal key; an edited row whose key did not
//   change keeps its place.
// - A row being inserted or edited stays shown until it is posted, even if the filter
//   would hide it; moving to another row, locating or switching the filter posts it first.
// - Deleting makes the following row current (the preceding one at the end).
// - Switching the filter on or off, or changing it while it is on, makes the first shown
//   row current.
class ClientDataSet : public DataSet
{
    Q_OBJECT

public:
    enum class State
    {
        Inactive,
        Browse,
        Edit,
        Insert
    };

    explicit ClientDataSet(QObject* parent = nullptr);
    explicit ClientDataSet(const QList<FieldDef>& defs, QObject* parent = nullptr);
    ~ClientDataSet() override;

    // Only while closed.
    void setFieldDefs(const QList<FieldDef>& defs);
    // Opens the dataset empty; open() does the same.
    void createDataSet() { open(); }
    void emptyDataSet();

    // The field that orders the rows, "" for none. Texts compare in Czech alphabetical
    // order, letter case counting only between otherwise equal texts; NULL comes first;
    // rows with equal values keep their order of arrival.
    void setIndexFieldNames(const QString& field);
    QString indexFieldNames() const { return m_indexField; }

    State state() const;
    void insert();
    void append();
    void edit();
    void post();
    void cancel();
    void deleteRecord();
    void setFieldValue(int field, const QVariant& value) override;

    // Many rows at once, ordered as the same number of insert() (or append()) and post()
    // calls would leave them, yet with one rebuild of the shown rows and one notification,
    // so that a load of n rows costs O(n log n) instead of O(n²): without an index each
    // inserted row goes in front of the one inserted before it (the first in front of the
    // current row) and appended rows go to the end in their order; with an index every
    // row goes to its place after the rows of equal value. The last row given becomes
    // current. A row holds its values in field order, NULL for the ones it lacks; a value
    // that its field cannot take throws before any row is added.
    void insertRecords(const QList<QVariantList>& rows);
    void appendRecords(const QList<QVariantList>& rows);

    void setFilter(const Filter& filter);
    void setFiltered(bool filtered);
    bool filtered() const { return m_filtered; }

protected:
    void doOpen() override;
    void doClose() override;
    void checkBrowseMode() override;
    bool rowVisible(int storedRow) const override;

private:
    void addRow(bool atEnd);
    void addRows(const QList<QVariantList>& rows, bool atEnd);
    bool rowBefore(const QVariantList& a, const QVariantList& b, int field) const;
    bool sameIndexKey(const QVariantList& a, const QVariantList& b) const;
    int sortedPosition(const QVariantList& row) const;
    int sortRows(int follow); // returns where the stored row `follow` went
    void refilter();

    QList<FieldDef> m_defs;
    State m_state = State::Browse;
    int m_editRow = -1; // stored row being inserted or edited
    QVariantList m_saved; // its values before editing, for cancel()
    QString m_indexField;
    Filter m_filter;
    bool m_filtered = false;
};

} // namespace ds
