#include "platform/ui/DbGrid.h"

#include "platform/data/DataSet.h"
#include "platform/formats/BgrColor.h"
#include "platform/ui/MessageBoxes.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QWheelEvent>
#include <algorithm>

namespace ui {

namespace {

constexpr quint32 gridLineColor = 0xC0C0C0; // clSilver
constexpr int wheelStep = 120; // one notch of a mouse wheel

// Paints every data cell through the grid, so that the grid's own selection and focus
// drawing never show: the current row is the grid's painting alone.
class ListCellDelegate : public QStyledItemDelegate
{
public:
    explicit ListCellDelegate(DbGrid* grid)
        : QStyledItemDelegate(grid)
        , m_grid(grid)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QRect rect = option.rect;
        if (m_grid->columnLines())
            rect.setRight(rect.right() - 1);
        if (m_grid->rowLines())
            rect.setBottom(rect.bottom() - 1);
        const GridCell cell = m_grid->cellAt(index, rect);

        painter->save();
        painter->setClipRect(rect);
        painter->setFont(option.font);
        if (m_grid->cellPainter())
            m_grid->cellPainter()(*painter, cell);
        else
            DbGrid::paintListCell(*painter, cell);
        painter->restore();

        painter->save();
        painter->setPen(fmt::colorFromBgr(gridLineColor));
        if (m_grid->columnLines())
            painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        if (m_grid->rowLines())
            painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }

private:
    DbGrid* m_grid;
};

} // namespace

DbGrid::DbGrid(QWidget* parent)
    : QTableView(parent)
    , m_model(new DataSetModel(this))
{
    setModel(m_model);
    setItemDelegate(new ListCellDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Whole rows, so that the top row of the scroll position is the grid's first line.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);

    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setStretchLastSection(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 3);

    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, &DbGrid::aboutToReset);
    connect(m_model, &QAbstractItemModel::modelReset, this, &DbGrid::afterReset);
}

DbGrid::~DbGrid() = default;

void DbGrid::setDataSet(ds::DataSet* dataSet)
{
    if (ds::DataSet* old = m_model->dataSet())
        disconnect(old, nullptr, this, nullptr);
    m_pendingLine = -1;
    m_model->setDataSet(dataSet);
    if (dataSet)
        connect(dataSet, &ds::DataSet::scrolled, this, &DbGrid::showCurrentRecord);
}

ds::DataSet* DbGrid::dataSet() const
{
    return m_model->dataSet();
}

void DbGrid::setColumns(const QList<GridColumn>& columns)
{
    m_widthsFor = -1;
    m_model->setColumns(columns);
}

void DbGrid::applyColumnWidths()
{
    const QList<GridColumn> shown = m_model->columns();
    for (int i = 0; i < shown.size(); ++i)
        horizontalHeader()->resizeSection(i, shown.at(i).width);
    m_widthsFor = int(shown.size());
}

void DbGrid::setColumnLines(bool on)
{
    m_columnLines = on;
    viewport()->update();
}

void DbGrid::setRowLines(bool on)
{
    m_rowLines = on;
    viewport()->update();
}

void DbGrid::setDefaultRowHeight(int height)
{
    m_rowHeightSet = true;
    verticalHeader()->setDefaultSectionSize(height);
}

int DbGrid::defaultRowHeight() const
{
    return verticalHeader()->defaultSectionSize();
}

void DbGrid::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange && !m_rowHeightSet)
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 3);
}

int DbGrid::visibleRowCount() const
{
    return viewport()->height() / std::max(1, defaultRowHeight());
}

int DbGrid::currentLine() const
{
    if (!currentIndex().isValid())
        return 0;
    const int line = currentIndex().row() - verticalScrollBar()->value();
    return std::clamp(line, 0, std::max(0, visibleRowCount() - 1));
}

void DbGrid::setCurrentLine(int line)
{
    if (dataSet() && dataSet()->controlsDisabled()) {
        m_pendingLine = line;
        return;
    }
    m_pendingLine = -1;
    updateGeometries();
    placeCurrentOnLine(line);
}

void DbGrid::placeCurrentOnLine(int line)
{
    const int rows = m_model->rowCount();
    if (rows == 0 || !currentIndex().isValid())
        return;
    const int visible = std::max(1, visibleRowCount());
    line = std::clamp(line, 0, visible - 1);
    const int top = std::clamp(currentIndex().row() - line, 0, std::max(0, rows - visible));
    verticalScrollBar()->setValue(top);
}

void DbGrid::aboutToReset()
{
    m_lineBeforeReset = currentLine();
}

// A reload keeps the current row on the line it stood on, unless a line was asked for
// while the display was switched off.
void DbGrid::afterReset()
{
    if (m_widthsFor != m_model->columnCount())
        applyColumnWidths();
    const int line = m_pendingLine >= 0 ? m_pendingLine : m_lineBeforeReset;
    m_pendingLine = -1;
    updateGeometries();
    showCurrentRecord();
    placeCurrentOnLine(line);
}

void DbGrid::showCurrentRecord()
{
    ds::DataSet* data = dataSet();
    const int rows = m_model->rowCount();
    if (!data || rows == 0 || m_model->columnCount() == 0)
        return;
    const int row = std::clamp(data->recNo() - 1, 0, rows - 1);
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    QScopedValueRollback<bool> following(m_following, true);
    setCurrentIndex(m_model->index(row, column));
    viewport()->update();
}

void DbGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (current.row() != previous.row())
        viewport()->update();
    ds::DataSet* data = dataSet();
    if (m_following || !current.isValid() || !data || !data->active() || data->recNo() == current.row() + 1)
        return;
    guarded([&] { data->setRecNo(current.row() + 1); });
}

void DbGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    guarded([this] { Q_EMIT dblClicked(); });
}

// The wheel moves the current record, one row a notch, as the platform's grid does.
void DbGrid::wheelEvent(QWheelEvent* event)
{
    ds::DataSet* data = dataSet();
    if (event->angleDelta().y() == 0 || !data || !data->active() || data->isEmpty()) {
        QTableView::wheelEvent(event);
        return;
    }
    m_wheelDelta += event->angleDelta().y();
    const int steps = m_wheelDelta / wheelStep;
    m_wheelDelta -= steps * wheelStep;
    if (steps != 0)
        guarded([&] { data->moveBy(-steps); });
    event->accept();
}

void DbGrid::setCellPainter(const CellPainter& painter)
{
    m_cellPainter = painter;
    viewport()->update();
}

GridCell DbGrid::cellAt(const QModelIndex& index, const QRect& rect) const
{
    GridCell cell;
    cell.rect = rect;
    cell.row = index.row();
    cell.column = index.column();
    cell.gridColumn = &m_model->column(index.column());
    cell.recNo = index.row() + 1;
    cell.current = currentIndex().isValid() && currentIndex().row() == index.row();
    cell.focused = hasFocus();
    cell.value = m_model->data(index, Qt::EditRole);
    cell.text = m_model->data(index, Qt::DisplayRole).toString();
    cell.alignment = m_model->alignment(index);
    return cell;
}

void DbGrid::paintListCell(QPainter& painter, const GridCell& cell)
{
    painter.fillRect(cell.rect, fmt::colorFromBgr(cell.recNo % 2 == 0 ? listRowEven : listRowOdd));
    if (cell.current)
        painter.fillRect(cell.rect, fmt::colorFromBgr(listRowCurrent));
    painter.setPen(fmt::colorFromBgr(fmt::clWindowText));
    paintCellText(painter, cell);
}

// As the platform's grid: the text keeps 2 pixels from the side it is aligned to and
// none from the other, so that a text as wide as its column less those 2 pixels shows
// whole ("12:00:00" in 50 pixels); what is wider is cut at the cell's edge.
void DbGrid::paintCellText(QPainter& painter, const GridCell& cell)
{
    QRect rect = cell.rect;
    if (cell.alignment & Qt::AlignRight)
        rect.setRight(rect.right() - 2);
    else if (!(cell.alignment & Qt::AlignHCenter))
        rect.setLeft(rect.left() + 2);
    painter.drawText(rect, int(cell.alignment) | Qt::TextSingleLine, cell.text);
}

} // namespace ui
