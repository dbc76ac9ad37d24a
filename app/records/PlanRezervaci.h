#pragma once

#include <QColor>
#include <QDate>
#include <QList>
#include <QRect>
#include <QString>
#include <QTime>
#include <QWidget>

// The month plan of the reservations window: one column per day, hour lines from 7:00
// to 20:00 and one bar per reservation and day. Where everything goes is worked out by
// plain functions (the items below, in the reservations window's coordinates); one
// widget paints the items and reports presses on the bars.

// The plan's day runs from 7:00 to 20:00 over 338 pixels, 26 pixels an hour.
constexpr int okraj_planu = 25;
constexpr qint64 zacatek_dne_ms = 7 * 3600 * 1000;
constexpr qint64 konec_dne_ms = 20 * 3600 * 1000;
constexpr int vyska_dne = 338;

// Pixels of plan height for milliseconds of the day, the fraction dropped.
constexpr int pixely_planu(qint64 ms)
{
    return int(ms * vyska_dne / (konec_dne_ms - zacatek_dne_ms));
}

struct PolozkaPlanu
{
    enum Druh
    {
        Den, // a day's column: a rectangle with a black outline
        Cara, // an hour line: 2 pixels, light over dark
        Hodina, // an hour label, its text right-aligned in the width
        CisloDne, // a day number at the top left of its rectangle
        Pruh, // a reservation's bar on one day: a rectangle with a black outline
    };
    Druh druh = Den;
    // Labels have no height of their own (that of their text), and a day number no width.
    QRect rect;
    QColor barva;
    QString text; // a label's text; the hint of a bar
    int Pocitadlo = 0; // a bar's reservation (its load number)

    bool operator==(const PolozkaPlanu&) const = default;
};

// One reservation as the plan draws it: from a date and time of day to a date and time
// of day. A missing time is the start of its day.
struct RezervaceVPlanu
{
    QDate DatumOd;
    QTime CasOd;
    QDate DatumDo;
    QTime CasDo;
    QColor barva;
    int Pocitadlo = 0;
    QString napoveda;
};

// The columns, hour lines, hour labels and day numbers of a month, in painting order.
QList<PolozkaPlanu> kresli_kalendar(int rok, int mesic);

// The bars of one reservation in the month: one per day from its first to its last day
// within the month, each cut to 7:00-20:00; none when it lies wholly outside.
QList<PolozkaPlanu> kresli_rezervaci(int rok, int mesic, const RezervaceVPlanu& rezervace);

// The whole plan: the month's grid, then the bars in the order given, each later bar
// painted over the earlier ones.
QList<PolozkaPlanu> plan_mesice(int rok, int mesic, const QList<RezervaceVPlanu>& rezervace);

// Paints the items; its own position on the window is taken off their coordinates.
// It never takes the focus, so pressing on a bar leaves the keyboard where it was.
class TPlanRezervaci : public QWidget
{
    Q_OBJECT

public:
    explicit TPlanRezervaci(QWidget* parent = nullptr);

    void nastav(const QList<PolozkaPlanu>& polozky);
    const QList<PolozkaPlanu>& polozky() const { return m_polozky; }

    // The load number of the topmost bar under a point of the window; 0 for none.
    int pruh_na(const QPoint& bodOkna) const;

Q_SIGNALS:
    // Any mouse button pressed on a bar.
    void pruhStisknut(int Pocitadlo);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    const PolozkaPlanu* pruh(const QPoint& bodOkna) const;

    QList<PolozkaPlanu> m_polozky;
};
