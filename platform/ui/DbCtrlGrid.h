#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QPointer>
#include <QSize>
#include <functional>

namespace ds {
class DataSet;
}

namespace ui {

// The platform's panel grid on a data source: one panel per record, a fixed number of
// panels one under the other, the current record's panel in the selected colour and,
// while the grid has the focus, framed. The window paints what each panel shows. The grid
// and the dataset's current record follow each other: a click, Up, Down, Page Up, Page
// Down, Home, End and the wheel move the record, and moving the record scrolls the grid
// to it.
//
// One widget paints every visible panel, reading the rows by their index: painting never
// moves the dataset's cursor, so the window hears of no change of record while it paints.
class DbCtrlGrid : public QAbstractScrollArea
{
    Q_OBJECT

public:
    // `panel` is the panel's rectangle in the painter's coordinates; `row` 0 is record 1.
    using PanelPainter = std::function<void(QPainter& painter, const QRect& panel, int row, bool selected)>;

    explicit DbCtrlGrid(QWidget* parent = nullptr);
    ~DbCtrlGrid() override;

    void setDataSet(ds::DataSet* dataSet);
    ds::DataSet* dataSet() const { return m_dataSet; }

    // Panels shown at once and the size of one; the grid sizes itself to hold them and its
    // scroll bar.
    void setRowCount(int panels);
    int rowCount() const { return m_panels; }
    void setPanelSize(const QSize& size);
    QSize panelSize() const { return m_panelSize; }

    void setColor(const QColor& color);
    QColor color() const { return m_color; }
    void setSelectedColor(const QColor& color);
    QColor selectedColor() const { return m_selectedColor; }

    void setPanelPainter(const PanelPainter& painter);

    // The record shown in the top panel, 0 for record 1.
    int topRow() const;
    // The panel rectangle of a row in the viewport; empty when the row is not shown.
    QRect panelRect(int row) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void reload();
    void followCurrent();
    void updateScrollRange();
    void moveRecord(const std::function<void(ds::DataSet&)>& move);
    int currentRow() const;

    QPointer<ds::DataSet> m_dataSet;
    int m_rows = 0; // taken at each change of the rows, as the list grid does
    int m_panels = 1;
    QSize m_panelSize { 200, 40 };
    QColor m_color { Qt::white };
    QColor m_selectedColor { Qt::yellow };
    PanelPainter m_painter;
    int m_wheelDelta = 0;
};

} // namespace ui
