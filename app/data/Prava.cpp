#include "app/data/Prava.h"

#include "app/data/Udm.h"
#include "platform/ui/MessageBoxes.h"

const QString rsNemateOpravneni = QStringLiteral("K této funkci nemáte oprávnění.");

PovoleneAkce povolene_akce(bool prihlasen, quint16 prava)
{
    PovoleneAkce a;
    if (!prihlasen) {
        a.acNastaveni = true;
        return a;
    }
    a.acPlanKal = a.acRezervaceVozidel = prava >= 1 && prava <= 4;
    a.acUzivatele = a.acVozy = a.acNastaveni = prava == 4;
    a.acZmenitHeslo = prava >= 1 && prava <= 6;
    a.acDekurz = prava == 5 || prava == 6;
    return a;
}

PovoleneAkce povolene_akce()
{
    return povolene_akce(je_prihlasen(), PrihlasenyPrava);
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
