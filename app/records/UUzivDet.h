#pragma once

#include "app/data/ZaznamDialog.h"

#include <QStringList>
#include <functional>

class TkdComboBox;
class TkdEdit;

// The rights levels in the order of the rights combo box: item index = stored value.
QStringList texty_prav();

// The checks of the user dialog, in their order, each failing one giving its message:
// number, name and password empty; a password the cipher cannot keep; the number taken
// by another user (`pocet_stejnych` counts them; it runs whatever the checks before
// found).
QStringList kontrola_uzivatele(const QString& Cislo, const QString& CeleJmeno, const QString& Heslo,
    const std::function<int(const QString& Cislo)>& pocet_stejnych);

extern const QString rsCisloMusiBytVyplneno;
extern const QString rsJmenoMusiBytVyplneno;
extern const QString rsHesloMusiBytVyplneno;
extern const QString rsCisloUzivateleExistuje;

// One user's values for adding or editing. The users window fills the inputs before
// showing it and reads them after OK; the dialog checks and returns OK or Cancel.
class TFUzivDet : public TZaznamDialog
{
    Q_OBJECT

public:
    explicit TFUzivDet(QWidget* parent = nullptr);

    TkdEdit* scCislo;
    TkdEdit* scHeslo;
    TkdEdit* scCeleJmeno;
    TkdComboBox* scPrava;

    // The duplicate check of the number, given by the users window for each opening: in
    // edit mode it leaves the edited user out. Without it no duplicate is counted.
    std::function<int(const QString& Cislo)> pocet_stejnych;

protected:
    QStringList kontroly() override;
    QWidget* prvni_pole() const override;
};

extern TFUzivDet* FUzivDet;
