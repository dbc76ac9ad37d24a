#include "platform/ui/ColorSwatch.h"

#include "platform/formats/BgrColor.h"

#include <QPainter>

namespace ui {

ColorSwatch::ColorSwatch(QWidget* parent)
    : QWidget(parent)
{
}

void ColorSwatch::setBrushColor(quint32 bgr)
{
    if (bgr == m_bgr)
        return;
    m_bgr = bgr;
    update();
}

void ColorSwatch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(fmt::colorFromBgr(m_bgr));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace ui
