#include "app/data/ObrazkyNastroju.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace {

constexpr int strana = 16;
const QColor obrys(90, 90, 90);
const QColor papir(255, 255, 255);
const QColor zelena(46, 158, 62);
const QColor cervena(211, 47, 47);
const QColor modra(30, 111, 217);

// Drawn four times larger and scaled down, so that the edges stay soft at 16 pixels.
QPixmap nakresli(const std::function<void(QPainter&)>& kresba)
{
    constexpr int zvetseni = 4;
    QImage velky(strana * zvetseni, strana * zvetseni, QImage::Format_ARGB32_Premultiplied);
    velky.fill(Qt::transparent);
    {
        QPainter p(&velky);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(zvetseni, zvetseni);
        kresba(p);
    }
    return QPixmap::fromImage(velky.scaled(strana, strana, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

QPen pero(const QColor& barva, qreal sirka)
{
    return QPen(barva, sirka, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A sheet of paper with its top right corner folded.
void list(QPainter& p, const QRectF& r)
{
    QPainterPath cesta;
    const qreal ohyb = 3;
    cesta.moveTo(r.topLeft());
    cesta.lineTo(r.right() - ohyb, r.top());
    cesta.lineTo(r.right(), r.top() + ohyb);
    cesta.lineTo(r.bottomRight());
    cesta.lineTo(r.bottomLeft());
    cesta.closeSubpath();
    p.setPen(pero(obrys, 1));
    p.setBrush(papir);
    p.drawPath(cesta);
    p.drawLine(QPointF(r.right() - ohyb, r.top()), QPointF(r.right() - ohyb, r.top() + ohyb));
    p.drawLine(QPointF(r.right() - ohyb, r.top() + ohyb), QPointF(r.right(), r.top() + ohyb));
}

void radky(QPainter& p, qreal x1, qreal x2, qreal y, int pocet)
{
    p.setPen(pero(QColor(150, 170, 200), 1));
    for (int i = 0; i < pocet; ++i)
        p.drawLine(QPointF(x1, y + 2.5 * i), QPointF(x2, y + 2.5 * i));
}

void vybrat(QPainter& p)
{
    list(p, QRectF(1.5, 1.5, 10, 13));
    radky(p, 3.5, 8.5, 5, 3);
    p.setPen(pero(zelena, 2.6));
    p.drawPolyline(QPolygonF({ QPointF(6, 10.5), QPointF(8.8, 13.2), QPointF(14.2, 5.8) }));
}

void pridat(QPainter& p)
{
    list(p, QRectF(1.5, 1.5, 10, 13));
    radky(p, 3.5, 8.5, 5, 2);
    p.setPen(pero(QColor(30, 110, 40), 1));
    p.setBrush(zelena);
    p.drawEllipse(QPointF(11, 11), 4.3, 4.3);
    p.setPen(pero(Qt::white, 1.8));
    p.drawLine(QPointF(11, 8.6), QPointF(11, 13.4));
    p.drawLine(QPointF(8.6, 11), QPointF(13.4, 11));
}

void opravit(QPainter& p)
{
    p.translate(8, 8);
    p.rotate(-45);
    p.setPen(pero(QColor(120, 80, 20), 0.9));
    p.setBrush(QColor(242, 193, 78));
    p.drawRect(QRectF(-4.5, -2, 9, 4));
    p.setBrush(QColor(230, 120, 130));
    p.drawRect(QRectF(4.5, -2, 2.5, 4));
    p.setBrush(QColor(240, 220, 180));
    p.drawPolygon(QPolygonF({ QPointF(-4.5, -2), QPointF(-8, 0), QPointF(-4.5, 2) }));
    p.setBrush(QColor(60, 60, 60));
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({ QPointF(-6.8, -0.7), QPointF(-8.2, 0), QPointF(-6.8, 0.7) }));
}

void kopirovat(QPainter& p)
{
    list(p, QRectF(1.5, 0.5, 8.5, 11));
    radky(p, 3.2, 7, 4, 2);
    list(p, QRectF(6, 4.5, 8.5, 11));
    radky(p, 7.7, 12, 8.5, 3);
}

void smazat(QPainter& p)
{
    p.setPen(pero(QColor(140, 20, 20), 3.8));
    p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    p.setPen(pero(cervena, 2.4));
    p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
}

void tisk(QPainter& p)
{
    p.setPen(pero(obrys, 1));
    p.setBrush(papir);
    p.drawRect(QRectF(4.5, 1.5, 7, 6));
    p.setBrush(QColor(170, 175, 185));
    p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1.2, 1.2);
    p.setBrush(papir);
    p.drawRect(QRectF(4.5, 10.5, 7, 4));
    radky(p, 5.8, 10.2, 12, 1);
    p.setPen(Qt::NoPen);
    p.setBrush(zelena);
    p.drawEllipse(QPointF(12.3, 8.6), 0.9, 0.9);
}

void zpet(QPainter& p)
{
    p.setPen(pero(QColor(20, 70, 150), 1));
    p.setBrush(modra);
    p.drawPolygon(QPolygonF({ QPointF(1.5, 8), QPointF(7.5, 2.5), QPointF(7.5, 5.5), QPointF(14.5, 5.5),
        QPointF(14.5, 10.5), QPointF(7.5, 10.5), QPointF(7.5, 13.5) }));
}

void obnovit(QPainter& p)
{
    p.setPen(pero(zelena, 2));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(3, 3, 10, 10), 30 * 16, 240 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(zelena);
    p.drawPolygon(QPolygonF({ QPointF(14.8, 2.5), QPointF(14.8, 8), QPointF(9.5, 6.2) }));
}

void najit(QPainter& p)
{
    p.setPen(pero(QColor(110, 80, 50), 2.6));
    p.drawLine(QPointF(9.8, 9.8), QPointF(14, 14));
    p.setPen(pero(obrys, 1.4));
    p.setBrush(QColor(215, 235, 250));
    p.drawEllipse(QPointF(6.5, 6.5), 4.6, 4.6);
}

} // namespace

QList<QPixmap> obrazky_nastroju()
{
    return { nakresli(vybrat), nakresli(pridat), nakresli(opravit), nakresli(kopirovat), nakresli(smazat),
        nakresli(tisk), nakresli(zpet), nakresli(obnovit), nakresli(najit) };
}
