#pragma once

#include "app/records/PacientiPrvky.h"

#include <QStringList>

class QCheckBox;

// The checks of a patient on OK, in the order the user reads them back (the surname
// before the first name); empty when the patient may be saved.
QStringList kontrola_pacienta(
    const QString& prijmeni, const QString& jmeno, const QString& rocnik, const QString& adresa);

// The patient dialog: shows and checks a patient; the patients window fills its controls
// before showing it, reads them after OK and does the writing.
class TForm3 : public TDialogPacientu
{
    Q_OBJECT

public:
    explicit TForm3(QWidget* parent = nullptr);
    ~TForm3() override;

    TkdEdit* scJmeno;
    TkdEdit* scPrijmeni;
    TkdEdit* scRocnik;
    TkdEdit* scAdresa;
    QCheckBox* scPozornost;

protected:
    QStringList kontrola() const override;
    QWidget* prvni_pole() const override { return scJmeno; }
};

extern TForm3* Form3;
