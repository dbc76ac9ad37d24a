#pragma once

#include "platform/data/Field.h"

#include <QList>
#include <QObject>
#include <QVariantList>

namespace ds {

// The platform's dataset as the windows use it: named fields, all rows held in memory and
// one current row. Records are numbered from 1 (recNo); 0 means no current row.
//
// Views follow it through the signals. While display updates are suspended
// (disableControls) nothing is signalled; the last enableControls then signals one
// dataSetChanged and one dataChange for the final state, if anything changed meanwhile.
class DataSet : public QObject
{
    Q_OBJECT

public:
    explicit DataSet(QObject* parent = nullptr);
    ~DataSet() override;

    bool active() const { return m_active; }
    // Opening an open dataset does nothing; a failed open leaves it closed.
    void open();
    void close();
    void setActive(bool active) { active ? open() : close(); }

    // Field names match without regard to letter case.
    QList<FieldDef> fieldDefs() const { return m_defs; }
    int fieldCount() const { return int(m_defs.size()); }
    int fieldIndex(const QString& name) const; // -1 when there is none
    Field fieldByName(const QString& name); // throws ds::Error for an unknown name
    Field field(int index) { return Field(this, index); }
    // The current row's value of a field; NULL without a current row.
    QVariant value(const QString& name) const;

    int recordCount() const { return int(m_view.size()); }
    bool isEmpty() const { return m_view.isEmpty(); }
    int recNo() const { return m_current + 1; }
    // Out-of-range numbers go to the first or the last record.
    void setRecNo(int recNo);

    // Moving past the last record leaves the last one current and sets eof; moving before
    // the first sets bof. first() sets bof, last() sets eof; an empty dataset has both.
    void first();
    void last();
    void next();
    void prior();
    void moveBy(int distance);
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }

    // Makes the first record whose field equals `value` current; leaves the current record
    // where it is and returns false when none does.
    bool locate(const QString& field, const QVariant& value, Qt::CaseSensitivity cs = Qt::CaseSensitive);

    // The rows as views show them: row 0 is record 1. Out of range gives NULL, because a
    // view may still paint from its last notification while updates are suspended.
    QVariant valueAt(int row, int field) const;
    QString textAt(int row, int field) const { return displayText(valueAt(row, field)); }

    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

    // Writing a field of the current row; only datasets that can edit allow it.
    virtual void setFieldValue(int field, const QVariant& value);

Q_SIGNALS:
    // The rows, their order or the dataset's state changed: views reload everything.
    void dataSetChanged();
    // Another record became current; the rows are the same.
    void scrolled();
    // Values of one shown row changed (row 0 is record 1).
    void recordChanged(int row);
    // What a data source reports to its window: the dataset opened or changed, or another
    // record became current. Follows each of the three above while the dataset is open.
    void dataChange();

protected:
    // Fills the structure and the rows (setStructure, m_rows); may throw.
    virtual void doOpen() = 0;
    virtual void doClose() { }
    // A dataset that edits posts its pending row before the cursor moves.
    virtual void checkBrowseMode() { }
    // Which stored rows are shown; the stored order is the shown order.
    virtual bool rowVisible(int storedRow) const
    {
        Q_UNUSED(storedRow);
        return true;
    }

    void setStructure(const QList<FieldDef>& defs);
    const FieldDef& fieldDef(int index) const { return m_defs.at(index); }
    void checkActive() const;
    void checkNotEmpty() const;

    // Shown row <-> stored row.
    int storedRow(int row) const { return row >= 0 && row < m_view.size() ? m_view.at(row) : -1; }
    int currentStoredRow() const { return storedRow(m_current); }
    // Rebuilds the shown rows and makes the given stored row current, or, when it is not
    // shown, the shown row at `fallbackRow` (clamped).
    void rebuildView(int currentStored, int fallbackRow);
    void setCurrentRow(int row); // no notification

    void notifyDataSet();
    void notifyScroll();
    void notifyRecord(int row);

    QString errorPrefix() const;

    QList<QVariantList> m_rows; // every stored row, in the shown order

private:
    friend class Field;
    // While display updates are suspended a change is only noted, for enableControls().
    bool holdWhileDisabled();

    QList<FieldDef> m_defs;
    QList<int> m_view; // stored rows that are shown
    int m_current = -1;
    bool m_active = false;
    bool m_eof = true;
    bool m_bof = true;
    int m_disableCount = 0;
    bool m_changedWhileDisabled = false;
};

} // namespace ds
