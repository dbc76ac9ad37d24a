#include "app/records/Unit4.h"

#include "controls/kodraEdit.h"
#include "controls/kodraMemo.h"
#include "platform/formats/BgrColor.h"
#include "platform/formats/DateTime.h"
#include "platform/ui/ControlFocus.h"

#include <QPushButton>

TForm4* Form4 = nullptr;

namespace {

constexpr int sirkaOkna = 520;
constexpr int xDatum = 190;
constexpr int xCas = 282;

bool je_datum(const QString& text)
{
    QDate d;
    return fmt::tryStrToDate(text, d);
}

bool je_cas(const QString& text)
{
    QTime t;
    return fmt::tryStrToTime(text, t);
}

} // namespace

QStringList kontrola_dekurzu(
    const QString& text, const QString& datum, const QString& cas, const QString& pristiDatum, const QString& pristiCas)
{
    QStringList chyby;
    if (text.isEmpty())
        chyby << QStringLiteral("Text dekurzu musí být vyplněn.");
    if (datum.isEmpty())
        chyby << QStringLiteral("Datum návštěvy musí být vyplněn.");
    else if (!je_datum(datum))
        chyby << QStringLiteral("Datum návštěvy není platné datum.");
    if (!cas.isEmpty() && !je_cas(cas))
        chyby << QStringLiteral("Čas návštěvy není platný čas.");
    else if (cas_dekurzu(cas).isNull())
        chyby << QStringLiteral("Čas návštěvy musí být vyplněn.");
    if (!pristiDatum.isEmpty() && !je_datum(pristiDatum))
        chyby << QStringLiteral("Datum příští návštěvy není platné datum.");
    if (!pristiCas.isEmpty() && !je_cas(pristiCas))
        chyby << QStringLiteral("Čas příští návštěvy není platný čas.");
    return chyby;
}

QVariant datum_dekurzu(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(fmt::strToDate(text));
}

QVariant cas_dekurzu(const QString& text)
{
    if (text.isEmpty())
        return QVariant();
    const QTime cas = fmt::strToTime(text);
    return cas == QTime(0, 0) ? QVariant() : QVariant(cas);
}

QString text_data_dekurzu(const QVariant& datum)
{
    return datum.isNull() ? QString() : fmt::dateToStr(datum.toDate());
}

QString text_casu_dekurzu(const QVariant& cas)
{
    return cas.isNull() ? QString() : fmt::formatDateTime(QStringLiteral("h:nn"), cas.toTime());
}

TForm4::TForm4(QWidget* parent)
    : TDialogPacientu(parent, "Form4", QStringLiteral("Dekurz"), QSize(sirkaOkna, 392))
{
    int y = horniOkraj() + 14;

    popisek(this, QStringLiteral("datum a čas návštěvy"), 16, y + 3);
    scDatum = vstup(this, "scDatum", TkdEdit::etDate, 10, QRect(xDatum, y, 85, 21));
    scCas = vstup(this, "scCas", TkdEdit::etPeriod, 5, QRect(xCas, y, 50, 21));
    y += 32;

    popisek(this, QStringLiteral("průběh ošetření, doporučení"), 16, y);
    y += 18;
    scText = new TkdMemo(this);
    scText->setObjectName(QStringLiteral("scText"));
    scText->setMaxLength(5000);
    scText->setSwitchAmong(TkdMemo::saNone);
    scText->setColorEnter(fmt::colorFromBgr(fmt::clWindow));
    scText->setParentTagOnChange(0);
    scText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scText->setGeometry(16, y, sirkaOkna - 32, 220);
    y += 220 + 12;

    popisek(this, QStringLiteral("datum a čas příští návštěvy"), 16, y + 3);
    scPristiDatum = vstup(this, "scPristiDatum", TkdEdit::etDate, 10, QRect(xDatum, y, 85, 21));
    scPristiCas = vstup(this, "scPristiCas", TkdEdit::etPeriod, 5, QRect(xCas, y, 50, 21));

    ui::setTabChain({ scDatum, scCas, scText, scPristiDatum, scPristiCas, btUlozit, btZpet });
}

TForm4::~TForm4()
{
    if (Form4 == this)
        Form4 = nullptr;
}

QStringList TForm4::kontrola() const
{
    return kontrola_dekurzu(
        scText->toPlainText(), scDatum->text(), scCas->text(), scPristiDatum->text(), scPristiCas->text());
}
