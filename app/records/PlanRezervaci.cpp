#include "app/records/PlanRezervaci.h"

#include "platform/formats/BgrColor.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QToolTip>
#include <algorithm>

namespace {

constexpr int horni_okraj = 70; // top of the columns, the line of 7:00 just above
constexpr int krok = 26; // a day's width and an hour's height, gaps included
constexpr int sirka_sloupce = 24;
constexpr quint32 barva_vsedni = 0xFFFFFF;
constexpr quint32 barva_vikend = 0xC0C0C0;
constexpr qint64 ms_za_den = 24 * 3600 * 1000;

int levy_okraj_dne(int den)
{
    return krok * den + 20 + okraj_planu;
}

// A moment as the plan sees it: the day from the date, the place from the time of day,
// never from a difference of date-times, so that a change to or from summer time does
// not move a bar.
struct Okamzik
{
    QDate datum;
    qint64 ms = 0;

    qint64 poradi() const { return datum.toJulianDay() * ms_za_den + ms; }
    bool operator<(const Okamzik& o) const { return poradi() < o.poradi(); }
    bool operator<=(const Okamzik& o) const { return poradi() <= o.poradi(); }
    bool operator>=(const Okamzik& o) const { return poradi() >= o.poradi(); }
};

// The time of day to the second, as the reservation's texts give it; none is midnight.
qint64 ms_dne(const QTime& cas)
{
    return cas.isValid() ? qint64(cas.msecsSinceStartOfDay() / 1000) * 1000 : 0;
}

int vyska(qint64 ms)
{
    return std::max(0, pixely_planu(ms));
}

} // namespace

QList<PolozkaPlanu> kresli_kalendar(int rok, int mesic)
{
    const int dni = QDate(rok, mesic, 1).daysInMonth();
    QList<PolozkaPlanu> p;
    for (int d = 1; d <= dni; ++d) {
        const bool vikend = QDate(rok, mesic, d).dayOfWeek() >= Qt::Saturday;
        p << PolozkaPlanu { PolozkaPlanu::Den, QRect(levy_okraj_dne(d), horni_okraj, sirka_sloupce, vyska_dne),
            fmt::colorFromBgr(vikend ? barva_vikend : barva_vsedni), QString(), 0 };
    }
    for (int i = 0; i <= 13; ++i)
        p << PolozkaPlanu { PolozkaPlanu::Cara, QRect(okraj_planu, krok * i + 69, krok * dni + 50, 2), QColor(), QString(), 0 };
    for (int i = 0; i <= 12; ++i)
        p << PolozkaPlanu { PolozkaPlanu::Hodina, QRect(okraj_planu + 4, krok * i + 70, 30, 0), QColor(),
            QString::number(i + 7) + QStringLiteral(":00"), 0 };
    for (int d = 1; d <= dni; ++d)
        p << PolozkaPlanu { PolozkaPlanu::CisloDne, QRect(krok * d + 22 + okraj_planu, 52, 0, 0), QColor(),
            QString::number(d), 0 };
    return p;
}

QList<PolozkaPlanu> kresli_rezervaci(int rok, int mesic, const RezervaceVPlanu& r)
{
    if (!r.DatumOd.isValid() || !r.DatumDo.isValid())
        return {}; // the month's selection never brings such a row
    const QDate prvni(rok, mesic, 1);
    const Okamzik zacatek_mesice { prvni, 0 };
    const Okamzik konec_mesice { QDate(rok, mesic, prvni.daysInMonth()), ms_za_den - 1 };
    Okamzik od { r.DatumOd, ms_dne(r.CasOd) };
    Okamzik do_ { r.DatumDo, ms_dne(r.CasDo) };
    if (do_ <= zacatek_mesice || od >= konec_mesice)
        return {};
    od = std::max(od, zacatek_mesice);
    do_ = std::min(do_, konec_mesice);

    const int d1 = od.datum.day();
    const int d2 = do_.datum.day();
    const qint64 zacatek_pruhu_ms = std::max(od.ms, zacatek_dne_ms);
    const qint64 konec_pruhu_ms = std::min(do_.ms, konec_dne_ms);

    QList<PolozkaPlanu> pruhy;
    for (int d = d1; d <= d2; ++d) {
        // Top and height are cut each on its own, so the lower edge may lie a pixel above
        // where the end's own place would put it.
        const bool prvni_den = d == d1;
        const bool posledni_den = d == d2;
        const int top = prvni_den ? horni_okraj + pixely_planu(zacatek_pruhu_ms - zacatek_dne_ms) : horni_okraj;
        const qint64 od_ms = prvni_den ? zacatek_pruhu_ms : zacatek_dne_ms;
        const qint64 do_ms = posledni_den ? konec_pruhu_ms : konec_dne_ms;
        pruhy << PolozkaPlanu { PolozkaPlanu::Pruh, QRect(levy_okraj_dne(d), top, sirka_sloupce, vyska(do_ms - od_ms)),
            r.barva, r.napoveda, r.Pocitadlo };
    }
    return pruhy;
}

QList<PolozkaPlanu> plan_mesice(int rok, int mesic, const QList<RezervaceVPlanu>& rezervace)
{
    QList<PolozkaPlanu> p = kresli_kalendar(rok, mesic);
    for (const RezervaceVPlanu& r : rezervace)
        p << kresli_rezervaci(rok, mesic, r);
    return p;
}

TPlanRezervaci::TPlanRezervaci(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void TPlanRezervaci::nastav(const QList<PolozkaPlanu>& polozky)
{
    m_polozky = polozky;
    update();
}

const PolozkaPlanu* TPlanRezervaci::pruh(const QPoint& bodOkna) const
{
    // Later bars lie on top.
    for (auto it = m_polozky.crbegin(); it != m_polozky.crend(); ++it)
        if (it->druh == PolozkaPlanu::Pruh && it->rect.contains(bodOkna))
            return &*it;
    return nullptr;
}

int TPlanRezervaci::pruh_na(const QPoint& bodOkna) const
{
    const PolozkaPlanu* p = pruh(bodOkna);
    return p ? p->Pocitadlo : 0;
}

void TPlanRezervaci::mousePressEvent(QMouseEvent* event)
{
    const int pocitadlo = pruh_na(mapToParent(event->position().toPoint()));
    if (pocitadlo != 0)
        Q_EMIT pruhStisknut(pocitadlo);
    event->accept();
}

bool TPlanRezervaci::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const PolozkaPlanu* p = pruh(mapToParent(help->pos()));
    // The hint is what users typed: shown as it stands on one line, never read as markup
    // (a reason such as "<b>" would otherwise change or hide the rest).
    if (p)
        QToolTip::showText(help->globalPos(),
            QStringLiteral("<p style='white-space:pre'>%1</p>").arg(p->text.toHtmlEscaped()), this,
            p->rect.translated(-pos()));
    else
        QToolTip::hideText();
    return true;
}

void TPlanRezervaci::paintEvent(QPaintEvent* event)
{
    QPainter g(this);
    g.translate(-pos());
    const QRect oblast = event->rect().translated(pos());
    const QFontMetrics fm(font());
    const QColor text = palette().color(QPalette::WindowText);
    for (const PolozkaPlanu& p : m_polozky) {
        switch (p.druh) {
        case PolozkaPlanu::Den:
        case PolozkaPlanu::Pruh:
            if (p.rect.height() <= 0 || !p.rect.intersects(oblast))
                break;
            g.setPen(Qt::black);
            g.setBrush(p.barva);
            g.drawRect(p.rect.adjusted(0, 0, -1, -1));
            break;
        case PolozkaPlanu::Cara:
            g.fillRect(QRect(p.rect.x(), p.rect.y(), p.rect.width(), 1), palette().color(QPalette::Light));
            g.fillRect(QRect(p.rect.x(), p.rect.y() + 1, p.rect.width(), 1), palette().color(QPalette::Dark));
            break;
        case PolozkaPlanu::Hodina:
        case PolozkaPlanu::CisloDne: {
            const int sirka = p.rect.width() > 0 ? p.rect.width() : fm.horizontalAdvance(p.text);
            const QRect r(p.rect.x(), p.rect.y(), sirka, fm.height());
            if (!r.intersects(oblast))
                break;
            g.setPen(text);
            g.drawText(r, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, p.text);
            break;
        }
        }
    }
}
