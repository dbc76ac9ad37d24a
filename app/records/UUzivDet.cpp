#include "app/records/UUzivDet.h"

#include "controls/kodraComboBox.h"
#include "controls/kodraEdit.h"
#include "controls/kodra_ruzne.h"
#include "platform/formats/BgrColor.h"
#include "platform/ui/ControlFocus.h"
#include "platform/ui/ControlLook.h"

#include <QPushButton>

TFUzivDet* FUzivDet = nullptr;

const QString rsCisloMusiBytVyplneno = QStringLiteral("Číslo musí být vyplněno.");
const QString rsJmenoMusiBytVyplneno = QStringLiteral("Celé jméno musí být vyplněno.");
const QString rsHesloMusiBytVyplneno = QStringLiteral("Heslo musí být vyplněno.");
const QString rsCisloUzivateleExistuje = QStringLiteral("Toto číslo uživatele již existuje.");

QStringList texty_prav()
{
    return { QStringLiteral("blokován"), QStringLiteral("prohlížení údajů"), QStringLiteral("editace vlastních údajů"),
        QStringLiteral("editace cizích údajů"), QStringLiteral("administrace systému"), QStringLiteral("lékař"),
        QStringLiteral("sestra") };
}

QStringList kontrola_uzivatele(const QString& Cislo, const QString& CeleJmeno, const QString& Heslo,
    const std::function<int(const QString& Cislo)>& pocet_stejnych)
{
    QStringList chyby;
    if (Cislo.isEmpty())
        chyby << rsCisloMusiBytVyplneno;
    if (CeleJmeno.isEmpty())
        chyby << rsJmenoMusiBytVyplneno;
    if (Heslo.isEmpty())
        chyby << rsHesloMusiBytVyplneno;
    else if (!heslo_lze_ulozit(Heslo))
        chyby << rsHesloNelzeUlozit;
    if (pocet_stejnych && pocet_stejnych(Cislo) > 0)
        chyby << rsCisloUzivateleExistuje;
    return chyby;
}

TFUzivDet::TFUzivDet(QWidget* parent)
    : TZaznamDialog(QStringLiteral("Uživatel"), QStringLiteral("Uživatel"), parent)
{
    setObjectName(QStringLiteral("FUzivDet"));

    scCislo = vstup("scCislo", TkdEdit::etBarCode, 15, 130);
    scHeslo = vstup("scHeslo", TkdEdit::etString, 20, 160);
    ui::showPasswordAsStars(scHeslo);
    scCeleJmeno = vstup("scCeleJmeno", TkdEdit::etString, 50, 300);
    scPrava = new TkdComboBox(this);
    scPrava->setObjectName(QStringLiteral("scPrava"));
    scPrava->addItems(texty_prav());
    scPrava->setSwitchAmong(TkdComboBox::saEnter);
    scPrava->setColorEnter(fmt::colorFromBgr(fmt::clWindow));
    scPrava->setFixedWidth(200);

    radek(QStringLiteral("Číslo"), scCislo);
    radek(QStringLiteral("Heslo"), scHeslo);
    radek(QStringLiteral("Příjmení, jméno"), scCeleJmeno);
    radek(QStringLiteral("Oprávnění"), scPrava);

    ui::setTabChain({ scCislo, scHeslo, scCeleJmeno, scPrava, btOk, btStorno });
    setFixedSize(sizeHint().expandedTo(QSize(460, 0)));
}

QStringList TFUzivDet::kontroly()
{
    return kontrola_uzivatele(scCislo->text(), scCeleJmeno->text(), scHeslo->text(), pocet_stejnych);
}

QWidget* TFUzivDet::prvni_pole() const
{
    return scCislo;
}
