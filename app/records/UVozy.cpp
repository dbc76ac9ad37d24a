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

// The columns the list shows and the key; the colour is read with the rest of a resource
// when it is edited or copied.
const QStringList sqlSeznam { QStringLiteral("SELECT Id, SPZ, Typ FROM VOZY ORDER BY SPZ") };
// The resource as stored now, for an edit or a copy: the list may be older than another
// workstation's change, and saving what it showed would undo that change.
const QStringList sqlVuz { QStringLiteral("SELECT SPZ, Typ, Barva FROM VOZY WHERE Id = :Id") };

TSeznamOkno::Nastaveni nastaveni()
{
    TSeznamOkno::Nastaveni n;
    n.nadpis = QStringLiteral("Prostředky");
    n.titulek = QStringLiteral("Vozidla");
    n.seznam = sqlSeznam;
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

bool TFVozy::priprav_dialog(quint16 typ, const QString& zdroj)
{
    QString spz, nazev, barva;
    if (!zdroj.isEmpty()) {
        const bool nalezen = sql_radek(qSQLProstredky, sqlVuz, zdroj, [&](const fb::Query& q) {
            spz = q.field(QStringLiteral("SPZ")).toString();
            nazev = q.field(QStringLiteral("Typ")).toString();
            barva = q.field(QStringLiteral("Barva")).toString();
        });
        if (!nalezen) {
            zaznam_zmizel();
            return false;
        }
    }
    if (!FVozyDet)
        FVozyDet = new TFVozyDet;
    FVozyDet->typ_editace = typ;
    if (typ == 2) {
        FVozyDet->pocet_stejnych = [this, zdroj](const QString& SPZ) {
            return sql_kontrola(
                qSQLProstredky, dm->sql_0008, { { QStringLiteral("SPZ"), SPZ }, { QStringLiteral("Id"), zdroj } });
        };
    } else {
        FVozyDet->pocet_stejnych = [this](const QString& SPZ) {
            return sql_kontrola(qSQLProstredky, dm->sql_0009, { { QStringLiteral("SPZ"), SPZ } });
        };
    }
    FVozyDet->scSPZ->setText(spz);
    FVozyDet->scTyp->setText(nazev);
    // A new resource starts white; a colour that cannot be read shows green, when copying
    // as when editing.
    FVozyDet->scBarva->setBrushColor(zdroj.isEmpty() ? fmt::clWhite : fmt::colorFromTextOr(barva, fmt::clGreen));
    return true;
}

void TFVozy::acPridatExecute()
{
    if (!smi_menit())
        return;
    const QString id = nove_id();
    priprav_dialog(0, QString());
    uloz_z_dialogu(FVozyDet, id, false, [&] { return zapis(dm->sql_0010, id); });
}

// The copy starts from the resource as it is stored, not as the list last showed it.
void TFVozy::acKopirovatExecute()
{
    if (!smi_menit() || !ma_radek())
        return;
    const QString id = nove_id();
    if (!priprav_dialog(1, id_radku()))
        return;
    uloz_z_dialogu(FVozyDet, id, false, [&] { return zapis(dm->sql_0010, id); });
}

void TFVozy::acOpravitExecute()
{
    if (!smi_menit() || !ma_radek())
        return;
    const QString id = id_radku();
    if (!priprav_dialog(2, id))
        return;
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
