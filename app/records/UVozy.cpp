#include "app/records/UVozy.h"

#include "app/data/SqlBeh.h"
#include "app/data/Udm.h"
#include "app/records/UVozyDet.h"
#include "controls/kodraEdit.h"
#include "controls/kodra_ruzne.h"
#include "platform/formats/ColorText.h"
#include "platform/ui/ColorSwatch.h"

TFVozy* FVozy = nullptr;

const QString rsSmazeteRezervace = QStringLiteral("Smažete také všechny odpovídající rezervace vozů.");

namespace {

TSeznamOkno::Nastaveni nastaveni()
{
    TSeznamOkno::Nastaveni n;
    n.nadpis = QStringLiteral("Prostředky");
    n.titulek = QStringLiteral("Vozidla");
    n.seznam = { QStringLiteral("SELECT Id, SPZ, Typ, Barva FROM VOZY ORDER BY SPZ") };
    n.sloupce = { { QStringLiteral("SPZ"), QStringLiteral("Identifikace"), 103 },
        { QStringLiteral("TYP"), QStringLiteral("Název"), 192 } };
    n.kopirovani = true;
    n.pravo = &PovoleneAkce::acVozy;
    return n;
}

} // namespace

TFVozy::TFVozy(QWidget* parent)
    : TSeznamOkno(nastaveni(), parent)
    , trSQLProstredky(&dm->IBCDatabase1)
    , qSQLProstredky(&dm->IBCDatabase1, &trSQLProstredky)
{
    setObjectName(QStringLiteral("FVozy"));
}

int TFVozy::pocet_zaznamu()
{
    return sql_pocet(qSQLProstredky, dm->sql_0007);
}

void TFVozy::priprav_dialog(quint16 typ, bool z_radku)
{
    if (!FVozyDet)
        FVozyDet = new TFVozyDet;
    FVozyDet->typ_editace = typ;
    if (typ == 2) {
        FVozyDet->pocet_stejnych = [this, id = id_radku()](const QString& SPZ) {
            return sql_kontrola(
                qSQLProstredky, dm->sql_0008, { { QStringLiteral("SPZ"), SPZ }, { QStringLiteral("Id"), id } });
        };
    } else {
        FVozyDet->pocet_stejnych = [this](const QString& SPZ) {
            return sql_kontrola(qSQLProstredky, dm->sql_0009, { { QStringLiteral("SPZ"), SPZ } });
        };
    }
    if (!z_radku) {
        FVozyDet->scSPZ->clear();
        FVozyDet->scTyp->clear();
        FVozyDet->scBarva->setBrushColor(fmt::clWhite);
        return;
    }
    FVozyDet->scSPZ->setText(qMaster.value(QStringLiteral("SPZ")).toString());
    FVozyDet->scTyp->setText(qMaster.value(QStringLiteral("Typ")).toString());
    // A colour that cannot be read shows green, when copying as when editing.
    const QString barva = qMaster.value(QStringLiteral("Barva")).toString();
    FVozyDet->scBarva->setBrushColor(fmt::colorFromTextOr(barva, fmt::clGreen));
}

void TFVozy::acPridatExecute()
{
    if (!smi_menit())
        return;
    const QString id = nove_id();
    priprav_dialog(0, false);
    uloz_z_dialogu(FVozyDet, id, false, [&] { return zapis(dm->sql_0010, id); });
}

void TFVozy::acKopirovatExecute()
{
    if (!smi_menit() || !ma_radek())
        return;
    const QString id = nove_id();
    priprav_dialog(1, true);
    uloz_z_dialogu(FVozyDet, id, false, [&] { return zapis(dm->sql_0010, id); });
}

void TFVozy::acOpravitExecute()
{
    if (!smi_menit() || !ma_radek())
        return;
    const QString id = id_radku();
    priprav_dialog(2, true);
    uloz_z_dialogu(FVozyDet, id, false, [&] { return zapis(dm->sql_0011, id); });
}

void TFVozy::acSmazatExecute()
{
    smaz_zaznam(qSQLProstredky, dm->sql_0012, rsSmazeteRezervace);
}

qint64 TFVozy::zapis(const QStringList& prikaz, const QString& id)
{
    return sql_zapis(qSQLProstredky, prikaz,
        { { QStringLiteral("Id"), id }, { QStringLiteral("SPZ"), FVozyDet->scSPZ->text() },
            { QStringLiteral("Typ"), FVozyDet->scTyp->text() },
            { QStringLiteral("Barva"), fmt::colorToText(FVozyDet->scBarva->brushColor()) } });
}
