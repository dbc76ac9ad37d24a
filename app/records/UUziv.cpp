#include "app/records/UUziv.h"

#include "app/data/SqlBeh.h"
#include "app/data/Udm.h"
#include "app/records/UUzivDet.h"
#include "controls/kodraComboBox.h"
#include "controls/kodraEdit.h"
#include "controls/kodra_ruzne.h"
#include "platform/formats/ConvertError.h"
#include "platform/ui/MessageBoxes.h"

TFUziv* FUziv = nullptr;

const QString rsSmazeteRezervaceANepritomnosti
    = QStringLiteral("Smažete také všechny odpovídající rezervace vozů a nepřítomnosti.");
const QString rsHesloNelzePrecist = QStringLiteral("Uložené heslo nelze přečíst, zadejte nové heslo.");

namespace {

// The columns the list shows and the key; an edit reads the rest afresh.
const QStringList sqlSeznam { QStringLiteral("SELECT Id, Cislo, CeleJmeno FROM UZIV ORDER BY CISLO") };
// The user as stored now, for an edit: the list may be older than another workstation's
// change, and saving what it showed would undo that change. The window's only statement
// that reads the password.
const QStringList sqlUzivatel { QStringLiteral("SELECT Cislo, CeleJmeno, Heslo, Prava FROM UZIV WHERE Id = :Id") };

TSeznamOkno::Nastaveni nastaveni()
{
    TSeznamOkno::Nastaveni n;
    n.nadpis = QStringLiteral("Uživatelé");
    n.titulek = QStringLiteral("Uživatelé");
    n.skryva_bublinu = true;
    n.seznam = sqlSeznam;
    n.sloupce = { { QStringLiteral("CISLO"), QStringLiteral("Číslo"), 67 },
        { QStringLiteral("CELEJMENO"), QStringLiteral("Jméno"), 0 } };
    n.pravo = &PovoleneAkce::acUzivatele;
    return n;
}

// A stored level outside the seven shows no item.
int polozka_prav(const QVariant& prava)
{
    bool ok = false;
    const int p = prava.toInt(&ok);
    return !prava.isNull() && ok && p >= 0 && p < texty_prav().size() ? p : -1;
}

} // namespace

TFUziv::TFUziv(QWidget* parent)
    : TSeznamOkno(nastaveni(), parent)
    , IBCSQL1(&dm->IBCDatabase1, &dm->IBCTransaction1)
{
    setObjectName(QStringLiteral("FUziv"));
}

int TFUziv::pocet_zaznamu()
{
    return sql_pocet(IBCSQL1, dm->sql_0001);
}

void TFUziv::priprav_dialog(quint16 typ)
{
    if (!FUzivDet)
        FUzivDet = new TFUzivDet;
    FUzivDet->typ_editace = typ;
}

void TFUziv::acPridatExecute()
{
    if (!smi_menit())
        return;
    const QString id = nove_id();
    priprav_dialog(0);
    FUzivDet->pocet_stejnych = [this](const QString& Cislo) {
        return sql_kontrola(IBCSQL1, dm->sql_0003, { { QStringLiteral("Cislo"), Cislo } });
    };
    FUzivDet->scCislo->clear();
    FUzivDet->scCeleJmeno->clear();
    FUzivDet->scHeslo->clear();
    FUzivDet->scPrava->setCurrentIndex(0);
    uloz_z_dialogu(FUzivDet, id, true, [&] { return zapis(dm->sql_0004, id, 0); });
    FUzivDet->scHeslo->clear();
}

void TFUziv::acOpravitExecute()
{
    if (!smi_menit() || !ma_radek())
        return;
    const QString id = id_radku();
    QString cislo, jmeno, ulozene;
    QVariant prava;
    const bool nalezen = sql_radek(IBCSQL1, sqlUzivatel, id, [&](const fb::Query& q) {
        cislo = q.field(QStringLiteral("Cislo")).toString();
        jmeno = q.field(QStringLiteral("CeleJmeno")).toString();
        ulozene = q.field(QStringLiteral("Heslo")).toString();
        prava = q.field(QStringLiteral("Prava"));
    });
    if (!nalezen) {
        zaznam_zmizel();
        return;
    }
    QString heslo;
    try {
        heslo = desifruj_heslo(ulozene);
    } catch (const fmt::ConvertError&) {
        // Not a way to lock the row for good: a new password mends it.
        ui::showMessage(rsHesloNelzePrecist);
    }
    priprav_dialog(2);
    FUzivDet->pocet_stejnych = [this, id](const QString& Cislo) {
        return sql_kontrola(
            IBCSQL1, dm->sql_0002, { { QStringLiteral("Cislo"), Cislo }, { QStringLiteral("Id"), id } });
    };
    FUzivDet->scCislo->setText(cislo);
    FUzivDet->scCeleJmeno->setText(jmeno);
    FUzivDet->scHeslo->setText(heslo);
    FUzivDet->scPrava->setCurrentIndex(polozka_prav(prava));
    uloz_z_dialogu(FUzivDet, id, true, [&] { return zapis(dm->sql_0005, id, prava); });
    FUzivDet->scHeslo->clear();
}

void TFUziv::acSmazatExecute()
{
    smaz_zaznam(IBCSQL1, dm->sql_0006, rsSmazeteRezervaceANepritomnosti);
}

qint64 TFUziv::zapis(const QStringList& prikaz, const QString& id, const QVariant& prava)
{
    const int polozka = FUzivDet->scPrava->currentIndex();
    return sql_zapis(IBCSQL1, prikaz,
        { { QStringLiteral("Id"), id }, { QStringLiteral("Cislo"), FUzivDet->scCislo->text() },
            { QStringLiteral("CeleJmeno"), FUzivDet->scCeleJmeno->text() },
            { QStringLiteral("Heslo"), zasifruj_heslo(FUzivDet->scHeslo->text()) },
            { QStringLiteral("Prava"), polozka >= 0 ? QVariant(polozka) : prava } });
}
