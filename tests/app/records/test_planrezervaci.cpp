#include "app/records/PlanRezervaci.h"
#include "platform/formats/DateTime.h"
#include "platform/formats/FormatSettings.h"

#include <QHelpEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

namespace {

// "d.m.yyyy h:nn" (a missing time is midnight)
void moment(const QString& text, QDate& datum, QTime& cas)
{
    datum = fmt::strToDate(text.section(u' ', 0, 0));
    const QString c = text.section(u' ', 1);
    cas = c.isEmpty() ? QTime(0, 0) : fmt::strToTime(c);
}

RezervaceVPlanu rezervace(const QString& od, const QString& do_, int pocitadlo = 1)
{
    RezervaceVPlanu r;
    moment(od, r.DatumOd, r.CasOd);
    moment(do_, r.DatumDo, r.CasDo);
    r.barva = Qt::red;
    r.Pocitadlo = pocitadlo;
    r.napoveda = QStringLiteral("hint %1").arg(pocitadlo);
    return r;
}

// The bars as "day:top:height;..."; a bar outside a day's column fails the test.
QString pruhy(const QList<PolozkaPlanu>& polozky)
{
    QStringList out;
    for (const PolozkaPlanu& p : polozky) {
        if (p.druh != PolozkaPlanu::Pruh)
            continue;
        const int den = (p.rect.x() - 45) / 26;
        if (p.rect.x() != 26 * den + 45 || p.rect.width() != 24)
            return QStringLiteral("bar off its column at x %1 width %2").arg(p.rect.x()).arg(p.rect.width());
        out << QStringLiteral("%1:%2:%3").arg(den).arg(p.rect.y()).arg(p.rect.height());
    }
    return out.join(u';');
}

QList<PolozkaPlanu> druhu(const QList<PolozkaPlanu>& polozky, PolozkaPlanu::Druh druh)
{
    QList<PolozkaPlanu> out;
    for (const PolozkaPlanu& p : polozky)
        if (p.druh == druh)
            out << p;
    return out;
}

} // namespace

// Where the month plan puts its columns, lines, labels and bars.
class TestPlanRezervaci : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { fmt::fixProgramFormats(); }

    void bars_data()
    {
        QTest::addColumn<int>("rok");
        QTest::addColumn<int>("mesic");
        QTest::addColumn<QString>("od");
        QTest::addColumn<QString>("do_");
        QTest::addColumn<QString>("bars");

        // March 2025: 31 days; a Sunday at summer time's start, the 30th.
        QTest::newRow("8:00-10:30") << 2025 << 3 << "5.3.2025 8:00" << "5.3.2025 10:30" << "5:96:65";
        QTest::newRow("7:15-7:45") << 2025 << 3 << "5.3.2025 7:15" << "5.3.2025 7:45" << "5:76:13";
        QTest::newRow("12:45-13:05") << 2025 << 3 << "5.3.2025 12:45" << "5.3.2025 13:05" << "5:219:8";
        QTest::newRow("19:59-20:00 has no height") << 2025 << 3 << "5.3.2025 19:59" << "5.3.2025 20:00" << "5:407:0";
        QTest::newRow("6:00-9:00 starts at 7:00") << 2025 << 3 << "5.3.2025 6:00" << "5.3.2025 9:00" << "5:70:52";
        QTest::newRow("18:00-22:00 ends at 20:00") << 2025 << 3 << "5.3.2025 18:00" << "5.3.2025 22:00" << "5:356:52";
        QTest::newRow("9:20-11:40: top and height cut each alone")
            << 2025 << 3 << "5.3.2025 9:20" << "5.3.2025 11:40" << "5:130:60";
        QTest::newRow("5:00-6:30 shows nothing") << 2025 << 3 << "5.3.2025 5:00" << "5.3.2025 6:30" << "5:70:0";
        QTest::newRow("21:00-23:00 shows nothing") << 2025 << 3 << "5.3.2025 21:00" << "5.3.2025 23:00" << "5:434:0";
        QTest::newRow("end before start on one day") << 2025 << 3 << "5.3.2025 10:00" << "5.3.2025 9:00" << "5:148:0";
        QTest::newRow("end date before start date") << 2025 << 3 << "6.3.2025 8:00" << "5.3.2025 9:00" << "";
        QTest::newRow("three days") << 2025 << 3 << "1.3.2025 14:00" << "3.3.2025 10:00"
                                    << "1:252:156;2:70:338;3:70:78";
        QTest::newRow("from last month") << 2025 << 3 << "25.2.2025 10:00" << "2.3.2025 9:00" << "1:70:338;2:70:52";
        QTest::newRow("into next month") << 2025 << 3 << "30.3.2025 15:00" << "2.4.2025 9:00" << "30:278:130;31:70:338";
        QTest::newRow("wholly in the next month") << 2025 << 3 << "1.4.2025 8:00" << "1.4.2025 9:00" << "";
        QTest::newRow("ending on the 1st at midnight") << 2025 << 3 << "28.2.2025 10:00" << "1.3.2025 0:00" << "";
        QTest::newRow("over the change to summer time")
            << 2025 << 3 << "29.3.2025 18:00" << "31.3.2025 9:00" << "29:356:52;30:70:338;31:70:52";
        QTest::newRow("on the day summer time ends") << 2025 << 10 << "26.10.2025 8:00" << "26.10.2025 10:30" << "26:96:65";
        QTest::newRow("February's last day") << 2025 << 2 << "27.2.2025 19:00" << "3.3.2025 8:00" << "27:382:26;28:70:338";
        QTest::newRow("leap day") << 2024 << 2 << "29.2.2024 8:00" << "29.2.2024 10:30" << "29:96:65";
        QTest::newRow("31st day of a 31-day month") << 2025 << 12 << "31.12.2025 8:00" << "31.12.2025 9:00" << "31:96:26";
    }

    void bars()
    {
        QFETCH(int, rok);
        QFETCH(int, mesic);
        QFETCH(QString, od);
        QFETCH(QString, do_);
        QFETCH(QString, bars);
        QCOMPARE(pruhy(kresli_rezervaci(rok, mesic, rezervace(od, do_))), bars);
    }

    void pixelsPerHour()
    {
        // 26 pixels an hour; for every whole second of the day the integer formula.
        for (qint64 s = 0; s <= 24 * 3600; s += 7)
            QCOMPARE(pixely_planu(s * 1000), int(s * 1000 * 13 / 1800000));
        QCOMPARE(pixely_planu(3600 * 1000), 26);
        QCOMPARE(pixely_planu(15 * 60 * 1000), 6);
    }

    void monthGrid_data()
    {
        QTest::addColumn<int>("rok");
        QTest::addColumn<int>("mesic");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("weekend");

        QTest::newRow("February 2025") << 2025 << 2 << 28 << "1,2,8,9,15,16,22,23";
        QTest::newRow("February 2024, leap") << 2024 << 2 << 29 << "3,4,10,11,17,18,24,25";
        QTest::newRow("March 2025") << 2025 << 3 << 31 << "1,2,8,9,15,16,22,23,29,30";
        QTest::newRow("April 2025") << 2025 << 4 << 30 << "5,6,12,13,19,20,26,27";
    }

    void monthGrid()
    {
        QFETCH(int, rok);
        QFETCH(int, mesic);
        QFETCH(int, days);
        QFETCH(QString, weekend);

        const QList<PolozkaPlanu> p = kresli_kalendar(rok, mesic);
        const QList<PolozkaPlanu> sloupce = druhu(p, PolozkaPlanu::Den);
        QCOMPARE(sloupce.size(), days);
        QStringList vikend;
        for (int d = 1; d <= days; ++d) {
            const PolozkaPlanu& s = sloupce[d - 1];
            QCOMPARE(s.rect, QRect(26 * d + 45, 70, 24, 338));
            if (s.barva == QColor(0xC0, 0xC0, 0xC0))
                vikend << QString::number(d);
            else
                QCOMPARE(s.barva, QColor(Qt::white));
        }
        QCOMPARE(vikend.join(u','), weekend);

        const QList<PolozkaPlanu> cary = druhu(p, PolozkaPlanu::Cara);
        QCOMPARE(cary.size(), 14);
        for (int i = 0; i < cary.size(); ++i)
            QCOMPARE(cary[i].rect, QRect(25, 26 * i + 69, 26 * days + 50, 2));

        const QList<PolozkaPlanu> hodiny = druhu(p, PolozkaPlanu::Hodina);
        QCOMPARE(hodiny.size(), 13);
        QCOMPARE(hodiny.first().text, QString("7:00"));
        QCOMPARE(hodiny.last().text, QString("19:00"));
        QCOMPARE(hodiny.last().rect, QRect(29, 26 * 12 + 70, 30, 0));

        const QList<PolozkaPlanu> cisla = druhu(p, PolozkaPlanu::CisloDne);
        QCOMPARE(cisla.size(), days);
        QCOMPARE(cisla.last().text, QString::number(days));
        QCOMPARE(cisla.last().rect.topLeft(), QPoint(26 * days + 47, 52));
    }

    void drawingOrder()
    {
        // Grid first, then the bars in the order given, so that later bars lie on top.
        const QList<PolozkaPlanu> p = plan_mesice(2025, 3,
            { rezervace("20.3.2025 8:00", "20.3.2025 9:00", 1), rezervace("3.3.2025 8:00", "4.3.2025 9:00", 2) });
        QList<int> druhy;
        for (const PolozkaPlanu& i : p)
            if (druhy.isEmpty() || druhy.last() != i.druh)
                druhy << i.druh;
        QCOMPARE(druhy, (QList<int> { PolozkaPlanu::Den, PolozkaPlanu::Cara, PolozkaPlanu::Hodina,
                            PolozkaPlanu::CisloDne, PolozkaPlanu::Pruh }));
        QCOMPARE(pruhy(p), QString("20:96:26;3:96:312;4:70:52"));
        QCOMPARE(p.last().Pocitadlo, 2);
        QCOMPARE(p.last().text, QString("hint 2"));
    }

    void pressOnBarSelectsTheTopmost_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("selected");

        // Bar 1: 5.3. 8:00-12:00 (y 96 to 225); bar 2, drawn later: 5.3. from 10:00 (y 148
        // to 407) and 6.3. all day.
        QTest::newRow("on the later bar") << QPoint(26 * 5 + 50, 160) << int(Qt::LeftButton) << 2;
        QTest::newRow("right button") << QPoint(26 * 5 + 50, 160) << int(Qt::RightButton) << 2;
        QTest::newRow("on the earlier bar alone") << QPoint(26 * 5 + 50, 100) << int(Qt::LeftButton) << 1;
        QTest::newRow("another day of the later bar") << QPoint(26 * 6 + 50, 300) << int(Qt::MiddleButton) << 2;
        QTest::newRow("in the gap between columns") << QPoint(26 * 6 + 44, 160) << int(Qt::LeftButton) << 0;
        QTest::newRow("on an empty column") << QPoint(26 * 9 + 50, 160) << int(Qt::LeftButton) << 0;
    }

    void pressOnBarSelectsTheTopmost()
    {
        QFETCH(QPoint, at);
        QFETCH(int, button);
        QFETCH(int, selected);

        QWidget okno;
        okno.resize(913, 500);
        TPlanRezervaci plan(&okno);
        plan.setGeometry(0, 44, 913, 378);
        plan.nastav(plan_mesice(2025, 3,
            { rezervace("5.3.2025 8:00", "5.3.2025 12:00", 1), rezervace("5.3.2025 10:00", "6.3.2025 20:00", 2) }));
        QSignalSpy pressed(&plan, &TPlanRezervaci::pruhStisknut);
        QTest::mousePress(&plan, Qt::MouseButton(button), {}, at - plan.pos());
        QCOMPARE(plan.pruh_na(at), selected);
        QCOMPARE(pressed.size(), selected ? 1 : 0);
        if (selected)
            QCOMPARE(pressed.first().first().toInt(), selected);
    }

    void hintShowsTheTextAsTyped_data()
    {
        QTest::addColumn<QString>("napoveda");

        QTest::newRow("plain") << QString("Novák Jan, Služební cesta, Brno");
        QTest::newRow("markup") << QString("Novák Jan, <b>Výjezd</b> <script>'; DROP TABLE RezVoz;--, Ostrava");
        QTest::newRow("entities and brackets") << QString("A & B, &lt; 5 km >, <");
    }

    void hintShowsTheTextAsTyped()
    {
        QFETCH(QString, napoveda);

        QWidget okno;
        okno.resize(913, 500);
        TPlanRezervaci plan(&okno);
        plan.setGeometry(0, 44, 913, 378);
        RezervaceVPlanu r = rezervace("5.3.2025 8:00", "5.3.2025 12:00");
        r.napoveda = napoveda;
        plan.nastav(plan_mesice(2025, 3, { r }));
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));

        const QPoint na = QPoint(26 * 5 + 50, 120) - plan.pos();
        QHelpEvent e(QEvent::ToolTip, na, plan.mapToGlobal(na));
        QCoreApplication::sendEvent(&plan, &e);
        const QString ukazano = QToolTip::text();
        QTextDocument d;
        if (Qt::mightBeRichText(ukazano))
            d.setHtml(ukazano);
        else
            d.setPlainText(ukazano);
        QCOMPARE(d.toPlainText(), napoveda);
        QToolTip::hideText();
    }
};

QTEST_MAIN(TestPlanRezervaci)
#include "test_planrezervaci.moc"
