#pragma once

#include <QString>
#include <QtGlobal>

// Which of the main window's rights-bound functions the logged-in user may use. The
// login, the end and the change history are always available and are not listed.
struct PovoleneAkce {
    bool acRezervaceVozidel = false;
    bool acVozy = false;
    bool acPlanKal = false;
    bool acDekurz = false;
    bool acUzivatele = false;
    bool acZmenitHeslo = false;
    bool acNastaveni = false;

    bool operator==(const PovoleneAkce&) const = default;
};

// Until somebody has logged in with the right password, only the connection settings
// are open (so that wrong settings can be corrected); afterwards the rights level decides.
PovoleneAkce povolene_akce(bool prihlasen, quint16 prava);

// The same for the user of the Udm variables.
PovoleneAkce povolene_akce();

// True after a login whose password matched.
bool je_prihlasen();

// Shown when a function is started without the rights for it.
extern const QString rsNemateOpravneni;

// The check every handler makes again before it opens or writes anything: true when the
// function is allowed, else rsNemateOpravneni is shown and false returned. Called as
// ma_opravneni(povolene_akce().acNastaveni).
bool ma_opravneni(bool povoleno);
