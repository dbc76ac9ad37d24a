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

// The rights level of a user logged in with the right password decides. The connection
// settings are open to rights 4, and besides to anybody until the first login has run
// (the start-up paths where wrong settings must be corrected) and whenever no connection
// is open; a failed or cancelled login with nobody logged in leaves them closed.
PovoleneAkce povolene_akce(bool prihlasen, quint16 prava, bool prihlaseni_probehlo = true, bool pripojeno = true);

// The same for the user of the Udm variables and the data module's connection.
PovoleneAkce povolene_akce();

// Set once the login window has been closed for the first time, whatever its outcome.
extern bool PrihlaseniProbehlo;

// True after a login whose password matched.
bool je_prihlasen();

// Shown when a function is started without the rights for it.
extern const QString rsNemateOpravneni;

// The check every handler makes again before it opens or writes anything: true when the
// function is allowed, else rsNemateOpravneni is shown and false returned. Called as
// ma_opravneni(povolene_akce().acNastaveni).
bool ma_opravneni(bool povoleno);
