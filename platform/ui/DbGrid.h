#pragma once

#include "platform/ui/DataSetModel.h"

#include <QPointer>
#include <QTableView>
#include <functional>

namespace ds {
class DataSet;
}

namespace ui {

// The list colours shared by every grid, written $BBGGRR.
constexpr quint32 listRowOdd = 0xFFFFFF;
constexpr quint32 listRowEven = 0xF7FCF5;
constexpr quint32 listRowCurrent = 0x80FFFF;

// One data cell about to be painted. `rect` leaves out the grid lines.
struct GridCell
{
    QRect rect;
    int row = -1; // 0 is record 1
    int column = -1;
    const GridColumn* gridColumn = nullptr;
    int recNo = 0;
    bool current = false; // the row under the grid's cursor
    bool focused = false; // the grid has the keyboard focus
    QVariant value;
    QString text; // the field's display text
    Qt::Alignment alignment;
};

// The read-only list grid of the platform (a data grid on a data source): titles, no
// indicator column, no editing, the whole current row shown also without the focus.
// The grid and its dataset's current record follow each other: clicks, keys and the
// mouse wheel move the record, and moving the record moves the grid.
class DbGrid : public QTableView
{
    Q_OBJECT

public:
    using CellPainter = std::function<void(QPainter& painter, const GridCell& cell)>;

    explicit DbGrid(QWidget* parent = nullptr);
    ~DbGrid() override;

    void setDataSet(ds::DataSet* dataSet);
    ds::DataSet* dataSet() const;
    DataSetModel* dataSetModel() const { return m_model; }

    void setColumns(const QList<GridColumn>& columns);
    QList<GridColumn> columns() const { return m_model->columns(); }

    void setColumnLines(bool on);
    bool columnLines() const { return m_columnLines; }
    void setRowLines(bool on);
    bool rowLines() const { return m_rowLines; }

    // Every data row has this height; by default the font's line height plus 3.
    void setDefaultRowHeight(int height);
    int defaultRowHeight() const;

    // Data rows that fit whole between the titles and the bottom.
    int visibleRowCount() const;
    // The visible line (0 = the top one) of the current row.
    int currentLine() const;
    // Scrolls so that the current row stands on `line`, as far as the rows allow: with too
    // few rows before it, it stands higher; with too few after it, lower, so that the grid
    // stays filled. While the dataset's display is switched off the line is kept and taken
    // when the grid shows the dataset again.
    void setCurrentLine(int line);

    // Paints each data cell in place of the shared list painting; empty restores it.
    void setCellPainter(const CellPainter& painter);
    // The shared list painting: alternating rows by record number, the current row light
    // yellow, text in the window-text colour in the column's alignment.
    static void paintListCell(QPainter& painter, const GridCell& cell);
    // The field's display text in the cell's alignment, in the painter's pen, 2 pixels in
    // from the side it is aligned to; one line, cut at the cell's edge.
    static void paintCellText(QPainter& painter, const GridCell& cell);

    // Used by the cell delegate.
    GridCell cellAt(const QModelIndex& index, const QRect& rect) const;
    const CellPainter& cellPainter() const { return m_cellPainter; }

Q_SIGNALS:
    // A double click anywhere in the data area.
    void dblClicked();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void aboutToReset();
    void afterReset();
    void showCurrentRecord();
    void placeCurrentOnLine(int line);
    void applyColumnWidths();

    DataSetModel* m_model;
    bool m_columnLines = true;
    bool m_rowLines = false;
    bool m_rowHeightSet = false;
    bool m_following = false;
    int m_lineBeforeReset = 0;
    int m_pendingLine = -1;
    int m_wheelDelta = 0;
    int m_widthsFor = -1; // column count the widths were last applied for
    CellPainter m_cellPainter;
};

} // namespace ui
