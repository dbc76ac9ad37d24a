#include "app/data/Prava.h"

#include "app/data/Udm.h"
#include "platform/ui/MessageBoxes.h"

const QString rsNemateOpravneni = QStringLiteral("K této funkci nemáte oprávnění.");

bool PrihlaseniProbehlo = false;

PovoleneAkce povolene_akce(bool prihlasen, quint16 prava, bool prihlaseni_probehlo, bool pripojeno)
{
    PovoleneAkce a;
    if (prihlasen) {
        a.acPlanKal = a.acRezervaceVozidel = prava >= 1 && prava <= 4;
        a.acUzivatele = a.acVozy = a.acNastaveni = prava == 4;
        a.acZmenitHeslo = prava >= 1 && prava <= 6;
        a.acDekurz = prava == 5 || prava == 6;
    }
    if (!prihlaseni_probehlo || !pripojeno)
        a.acNastaveni = true;
    return a;
}

PovoleneAkce povolene_akce()
{
    const bool pripojeno = dm && dm->IBCDatabase1.connected();
    return povolene_akce(je_prihlasen(), PrihlasenyPrava, PrihlaseniProbehlo, pripojeno);
}

bool je_prihlasen()
{
    return !PrihlasenyId.isEmpty();
}

bool ma_opravneni(bool povoleno)
{
    if (!povoleno)
        ui::showMessage(rsNemateOpravneni);
    return povoleno;
}
