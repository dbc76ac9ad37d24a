#pragma once

#include "platform/report/PageModel.h"

#include <QAbstractScrollArea>

namespace report {

// The pages of a prepared report one below another, painted from the page model as
// they come into view.
class PreviewView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    enum class MouseMode
    {
        Hand, // dragging moves the pages
        Zoom // a click zooms in at the point, a right click out
    };

    explicit PreviewView(QWidget* parent = nullptr);

    // Not owned; the view keeps its zoom and goes to the first page.
    void setReport(const PreparedReport* report);

    qreal zoom() const { return m_zoom; } // 1 = 100 %
    void setZoom(qreal zoom);
    void zoomIn();
    void zoomOut();
    void fitWidth(); // stays fitted when the window is resized, until the zoom is set
    void fitPage();

    int currentPage() const { return m_currentPage; } // 0-based; -1 without pages
    void goToPage(int page);

    void setMouseMode(MouseMode mode);
    MouseMode mouseMode() const { return m_mouseMode; }

    // The found text is highlighted and scrolled into view.
    void showMatch(const Match& match);
    Match match() const { return m_match; }

    // Where a page lies in the scrolled contents, in widget pixels.
    QRectF pageRect(int page) const;

Q_SIGNALS:
    void currentPageChanged(int page);
    void zoomChanged(qreal zoom);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    enum class Fit
    {
        None,
        Width,
        Page
    };
    qreal scale() const; // widget pixels per report pixel
    void relayout();
    void applyFit();
    void zoomAt(qreal zoom, const QPoint& viewportPoint);
    void updateCurrentPage();
    QPointF contentOffset() const;

    const PreparedReport* m_report = nullptr;
    qreal m_zoom = 1;
    Fit m_fit = Fit::None;
    QList<qreal> m_tops; // page tops in contents, widget pixels
    qreal m_contentWidth = 0;
    qreal m_contentHeight = 0;
    int m_currentPage = -1;
    MouseMode m_mouseMode = MouseMode::Hand;
    QPoint m_dragStart;
    QPoint m_dragScroll;
    bool m_dragging = false;
    Match m_match;
};

} // namespace report
