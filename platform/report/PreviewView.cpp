#include "platform/report/PreviewView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QtMath>
#include <cmath>

namespace report {

namespace {
constexpr qreal gap = 12; // around and between pages, widget pixels
constexpr qreal minZoom = 0.1;
constexpr qreal maxZoom = 8;
constexpr qreal zoomStep = 1.25;
} // namespace

PreviewView::PreviewView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    setMouseMode(MouseMode::Hand);
}

void PreviewView::setReport(const PreparedReport* report)
{
    m_report = report;
    m_match = Match();
    relayout();
    m_currentPage = -1;
    goToPage(0);
    updateCurrentPage();
}

qreal PreviewView::scale() const
{
    return m_zoom * logicalDpiX() / pixelsPerInch;
}

void PreviewView::relayout()
{
    m_tops.clear();
    m_contentWidth = 0;
    qreal y = gap;
    if (m_report) {
        for (const Page& page : m_report->pages) {
            m_tops.append(y);
            y += page.size.height() * scale() + gap;
            m_contentWidth = qMax(m_contentWidth, page.size.width() * scale());
        }
    }
    m_contentWidth += 2 * gap;
    m_contentHeight = y;
    const QSize vp = viewport()->size();
    horizontalScrollBar()->setRange(0, qMax(0, qCeil(m_contentWidth) - vp.width()));
    horizontalScrollBar()->setPageStep(vp.width());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, qMax(0, qCeil(m_contentHeight) - vp.height()));
    verticalScrollBar()->setPageStep(vp.height());
    verticalScrollBar()->setSingleStep(20);
    viewport()->update();
}

QPointF PreviewView::contentOffset() const
{
    const qreal spare = viewport()->width() - m_contentWidth;
    const qreal x = spare > 0 ? spare / 2 : -horizontalScrollBar()->value();
    return QPointF(x, -verticalScrollBar()->value());
}

QRectF PreviewView::pageRect(int page) const
{
    if (!m_report || page < 0 || page >= m_tops.size())
        return QRectF();
    const QSizeF size = m_report->pages.at(page).size * scale();
    const qreal left = (m_contentWidth - size.width()) / 2;
    return QRectF(QPointF(left, m_tops.at(page)), size);
}

void PreviewView::setZoom(qreal zoom)
{
    m_fit = Fit::None;
    zoomAt(zoom, QPoint(viewport()->width() / 2, 0));
}

void PreviewView::zoomAt(qreal zoom, const QPoint& at)
{
    zoom = qBound(minZoom, zoom, maxZoom);
    if (qFuzzyCompare(zoom, m_zoom))
        return;
    // The point under `at` stays under it.
    const QPointF before = QPointF(at) - contentOffset();
    const qreal factor = zoom / m_zoom;
    m_zoom = zoom;
    relayout();
    const QPointF after = before * factor;
    if (m_contentWidth > viewport()->width())
        horizontalScrollBar()->setValue(qRound(after.x() - at.x()));
    verticalScrollBar()->setValue(qRound(after.y() - at.y()));
    updateCurrentPage();
    Q_EMIT zoomChanged(m_zoom);
}

void PreviewView::zoomIn()
{
    setZoom(m_zoom * zoomStep);
}

void PreviewView::zoomOut()
{
    setZoom(m_zoom / zoomStep);
}

void PreviewView::fitWidth()
{
    m_fit = Fit::Width;
    applyFit();
}

void PreviewView::fitPage()
{
    m_fit = Fit::Page;
    applyFit();
}

void PreviewView::applyFit()
{
    if (!m_report || m_report->isEmpty() || m_fit == Fit::None)
        return;
    const int page = qMax(0, m_currentPage);
    const QSizeF size = m_report->pages.at(page).size * (logicalDpiX() / pixelsPerInch);
    const qreal byWidth = (viewport()->width() - 2 * gap) / size.width();
    const qreal byHeight = (viewport()->height() - 2 * gap) / size.height();
    const qreal zoom = qBound(minZoom, m_fit == Fit::Width ? byWidth : qMin(byWidth, byHeight), maxZoom);
    const Fit fit = m_fit;
    if (!qFuzzyCompare(zoom, m_zoom)) {
        m_zoom = zoom;
        relayout();
        Q_EMIT zoomChanged(m_zoom);
    }
    m_fit = fit;
    goToPage(page);
}

void PreviewView::goToPage(int page)
{
    if (!m_report || m_report->isEmpty())
        return;
    page = qBound(0, page, m_report->pageCount() - 1);
    verticalScrollBar()->setValue(qRound(m_tops.at(page) - gap));
    m_currentPage = page;
    Q_EMIT currentPageChanged(page);
    viewport()->update();
}

void PreviewView::updateCurrentPage()
{
    int page = -1;
    if (m_report && !m_report->isEmpty()) {
        // The page that fills the upper third of the view.
        const qreal probe = verticalScrollBar()->value() + viewport()->height() / 3.0;
        page = 0;
        while (page + 1 < m_tops.size() && m_tops.at(page + 1) <= probe)
            ++page;
        // Scrolled to the end, the last page is the one looked at, however short.
        if (verticalScrollBar()->maximum() > 0 && verticalScrollBar()->value() >= verticalScrollBar()->maximum())
            page = int(m_tops.size()) - 1;
    }
    if (page != m_currentPage) {
        m_currentPage = page;
        Q_EMIT currentPageChanged(page);
    }
}

void PreviewView::setMouseMode(MouseMode mode)
{
    m_mouseMode = mode;
    viewport()->setCursor(mode == MouseMode::Hand ? Qt::OpenHandCursor : Qt::CrossCursor);
}

void PreviewView::showMatch(const Match& match)
{
    m_match = match;
    if (match.isValid() && m_report) {
        const QList<QRectF> rects = m_report->matchRects(match);
        const QRectF page = pageRect(match.page);
        if (!rects.isEmpty()) {
            const QRectF r = rects.first();
            const qreal y = page.top() + r.top() * scale();
            const qreal x = page.left() + r.left() * scale();
            if (y < verticalScrollBar()->value()
                || y + r.height() * scale() > verticalScrollBar()->value() + viewport()->height())
                verticalScrollBar()->setValue(qRound(y - viewport()->height() / 3.0));
            if (m_contentWidth > viewport()->width()
                && (x < horizontalScrollBar()->value() || x > horizontalScrollBar()->value() + viewport()->width()))
                horizontalScrollBar()->setValue(qRound(x - gap));
        }
        updateCurrentPage();
    }
    viewport()->update();
}

void PreviewView::paintEvent(QPaintEvent*)
{
    if (!m_report)
        return;
    QPainter painter(viewport());
    const QPointF offset = contentOffset();
    const QRectF visible(-offset, QSizeF(viewport()->size()));
    const qreal s = scale();
    for (int i = 0; i < m_tops.size(); ++i) {
        const QRectF r = pageRect(i);
        if (r.bottom() < visible.top())
            continue;
        if (r.top() > visible.bottom())
            break;
        const QRectF onScreen = r.translated(offset);
        painter.fillRect(onScreen.translated(3, 3), QColor(0, 0, 0, 70));
        painter.fillRect(onScreen, Qt::white);
        painter.save();
        painter.setClipRect(onScreen);
        painter.translate(onScreen.topLeft());
        painter.scale(s, s);
        m_report->paintPage(painter, i);
        if (m_match.isValid() && m_match.page == i) {
            for (const QRectF& m : m_report->matchRects(m_match))
                painter.fillRect(m, QColor(255, 200, 0, 110));
        }
        painter.restore();
    }
}

void PreviewView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
    applyFit();
}

void PreviewView::scrollContentsBy(int, int)
{
    updateCurrentPage();
    viewport()->update();
}

void PreviewView::mousePressEvent(QMouseEvent* event)
{
    if (m_mouseMode == MouseMode::Zoom) {
        if (event->button() == Qt::LeftButton)
            zoomAt(m_zoom * zoomStep, event->position().toPoint());
        else if (event->button() == Qt::RightButton)
            zoomAt(m_zoom / zoomStep, event->position().toPoint());
        m_fit = Fit::None;
        return;
    }
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_dragStart = event->position().toPoint();
        m_dragScroll = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
        viewport()->setCursor(Qt::ClosedHandCursor);
    }
}

void PreviewView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    const QPoint moved = event->position().toPoint() - m_dragStart;
    horizontalScrollBar()->setValue(m_dragScroll.x() - moved.x());
    verticalScrollBar()->setValue(m_dragScroll.y() - moved.y());
}

void PreviewView::mouseReleaseEvent(QMouseEvent*)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    viewport()->setCursor(Qt::OpenHandCursor);
}

void PreviewView::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        const int steps = event->angleDelta().y() / 120;
        if (steps != 0) {
            m_fit = Fit::None;
            zoomAt(m_zoom * std::pow(zoomStep, steps), event->position().toPoint());
        }
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

} // namespace report
