#pragma once

#include "app/records/PacientiPrvky.h"

#include <QStringList>
#include <QVariant>

class TkdMemo;

// The checks of a care record on OK, in order: the text, the visit's date and time, the
// next visit's date and time. Anything that could not be stored is refused here, while
// the dialog still holds what was typed. Empty when the record may be saved.
QStringList kontrola_dekurzu(const QString& text, const QString& datum, const QString& cas, const QString& pristiDatum,
    const QString& pristiCas);

// The stored value of a date input: NULL for an empty text, else the date it reads as.
QVariant datum_dekurzu(const QString& text);
// The stored value of a time input: NULL for an empty text and for midnight ("0:00" is
// how the hours-and-minutes input says that no time was given), else the time of day.
QVariant cas_dekurzu(const QString& text);
// A stored date as the input shows it; empty for NULL.
QString text_data_dekurzu(const QVariant& datum);
// A stored time as hours and minutes; empty for NULL.
QString text_casu_dekurzu(const QVariant& cas);

// The care-record dialog: shows and checks one visit; the patients window fills its
// controls before showing it, reads them after OK and does the writing.
class TForm4 : public TDialogPacientu
{
    Q_OBJECT

public:
    explicit TForm4(QWidget* parent = nullptr);
    ~TForm4() override;

    TkdEdit* scDatum;
    TkdEdit* scCas;
    TkdMemo* scText;
    TkdEdit* scPristiDatum;
    TkdEdit* scPristiCas;

protected:
    QStringList kontrola() const override;
    QWidget* prvni_pole() const override { return scDatum; }
};

extern TForm4* Form4;
