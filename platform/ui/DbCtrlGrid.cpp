#include "platform/ui/DbCtrlGrid.h"

#include "platform/data/DataSet.h"
#include "platform/ui/MessageBoxes.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

namespace ui {

namespace {

constexpr int wheelStep = 120; // one notch of a mouse wheel

} // namespace

DbCtrlGrid::DbCtrlGrid(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(1);
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

DbCtrlGrid::~DbCtrlGrid() = default;

void DbCtrlGrid::setDataSet(ds::DataSet* dataSet)
{
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = dataSet;
    if (dataSet) {
        connect(dataSet, &ds::DataSet::dataSetChanged, this, &DbCtrlGrid::reload);
        connect(dataSet, &ds::DataSet::scrolled, this, &DbCtrlGrid::followCurrent);
        connect(dataSet, &ds::DataSet::recordChanged, this, [this](int row) {
            const QRect r = panelRect(row);
            if (!r.isEmpty())
                viewport()->update(r);
        });
    }
    reload();
}

void DbCtrlGrid::setRowCount(int panels)
{
    m_panels = std::max(1, panels);
    updateGeometry();
    updateScrollRange();
    viewport()->update();
}

void DbCtrlGrid::setPanelSize(const QSize& size)
{
    m_panelSize = size;
    updateGeometry();
    viewport()->update();
}

void DbCtrlGrid::setColor(const QColor& color)
{
    m_color = color;
    viewport()->update();
}

void DbCtrlGrid::setSelectedColor(const QColor& color)
{
    m_selectedColor = color;
    viewport()->update();
}

void DbCtrlGrid::setPanelPainter(const PanelPainter& painter)
{
    m_painter = painter;
    viewport()->update();
}

QSize DbCtrlGrid::sizeHint() const
{
    const int frame = 2 * frameWidth();
    return QSize(m_panelSize.width() + verticalScrollBar()->sizeHint().width() + frame,
        m_panelSize.height() * m_panels + frame);
}

int DbCtrlGrid::topRow() const
{
    return verticalScrollBar()->value();
}

int DbCtrlGrid::currentRow() const
{
    return m_dataSet && m_dataSet->active() && m_rows > 0 ? std::clamp(m_dataSet->recNo() - 1, 0, m_rows - 1) : -1;
}

QRect DbCtrlGrid::panelRect(int row) const
{
    const int line = row - topRow();
    if (row < 0 || row >= m_rows || line < 0 || line >= m_panels)
        return QRect();
    return QRect(0, line * m_panelSize.height(), m_panelSize.width(), m_panelSize.height());
}

void DbCtrlGrid::updateScrollRange()
{
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, std::max(0, m_rows - m_panels));
    bar->setPageStep(m_panels);
}

void DbCtrlGrid::reload()
{
    m_rows = m_dataSet && m_dataSet->active() ? m_dataSet->recordCount() : 0;
    updateScrollRange();
    followCurrent();
}

// The current record's panel comes into view with the least scrolling.
void DbCtrlGrid::followCurrent()
{
    const int row = currentRow();
    if (row >= 0) {
        QScrollBar* bar = verticalScrollBar();
        if (row < bar->value())
            bar->setValue(row);
        else if (row >= bar->value() + m_panels)
            bar->setValue(row - m_panels + 1);
    }
    viewport()->update();
}

void DbCtrlGrid::scrollContentsBy(int, int)
{
    viewport()->update();
}

void DbCtrlGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

void DbCtrlGrid::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), m_color);
    const int current = currentRow();
    const int last = std::min(m_rows, topRow() + m_panels);
    for (int row = topRow(); row < last; ++row) {
        const QRect r = panelRect(row);
        if (!r.intersects(event->rect()))
            continue;
        const bool selected = row == current;
        painter.fillRect(r, selected ? m_selectedColor : m_color);
        if (m_painter) {
            painter.save();
            painter.setClipRect(r);
            m_painter(painter, r, row, selected);
            painter.restore();
        }
        if (selected && hasFocus()) {
            painter.save();
            painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r.adjusted(0, 0, -1, -1));
            painter.restore();
        }
    }
}

void DbCtrlGrid::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void DbCtrlGrid::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void DbCtrlGrid::moveRecord(const std::function<void(ds::DataSet&)>& move)
{
    if (!m_dataSet || !m_dataSet->active() || m_dataSet->isEmpty())
        return;
    guarded([&] { move(*m_dataSet); });
}

void DbCtrlGrid::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
        moveRecord([](ds::DataSet& d) { d.prior(); });
        break;
    case Qt::Key_Down:
        moveRecord([](ds::DataSet& d) { d.next(); });
        break;
    case Qt::Key_PageUp:
        moveRecord([this](ds::DataSet& d) { d.moveBy(-m_panels); });
        break;
    case Qt::Key_PageDown:
        moveRecord([this](ds::DataSet& d) { d.moveBy(m_panels); });
        break;
    case Qt::Key_Home:
        moveRecord([](ds::DataSet& d) { d.first(); });
        break;
    case Qt::Key_End:
        moveRecord([](ds::DataSet& d) { d.last(); });
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void DbCtrlGrid::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    const int line = int(event->position().y()) / std::max(1, m_panelSize.height());
    const int row = topRow() + line;
    if (event->button() == Qt::LeftButton && row < m_rows && event->position().x() < m_panelSize.width())
        moveRecord([row](ds::DataSet& d) { d.setRecNo(row + 1); });
    event->accept();
}

// The wheel moves the current record, one a notch, as the platform's grid does.
void DbCtrlGrid::wheelEvent(QWheelEvent* event)
{
    m_wheelDelta += event->angleDelta().y();
    const int steps = m_wheelDelta / wheelStep;
    m_wheelDelta -= steps * wheelStep;
    if (steps != 0)
        moveRecord([steps](ds::DataSet& d) { d.moveBy(-steps); });
    event->accept();
}

} // namespace ui
