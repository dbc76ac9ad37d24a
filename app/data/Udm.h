#pragma once

#include <QString>
#include <QtGlobal>

// The program-wide state that every window reads: the connection settings, the logged-in
// user, the program's directory and the reservation defaults.

extern QString DatabasePath;     // server; "LOCAL" in any letter case: the embedded engine
extern QString DatabasePort;
extern QString DatabaseName;
extern QString DatabaseUser;
extern QString DatabasePassword; // plain text in memory, enciphered in Velsora.ini
extern QString DatabaseFirebird; // path of the Firebird client library

extern QString PrihlasenyId;
extern QString PrihlasenyJmeno;
extern quint16 PrihlasenyPrava;

extern QString AdresarProgramu; // without a trailing separator

extern QString VychoziCasOd;
extern quint16 VychoziDelkaRezervace;

// Texts shared by the record windows.
extern const QString rsUlozitZmeny;
extern const QString rsKopirovani;
extern const QString rsOprava;
extern const QString rsPridani;
extern const QString rsSmazatZaznam;
extern const QString rsSmazaniZaznamu; // the caption of every delete question

#include "app/data/SqlKatalog.h"
#include "platform/fb/Connection.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"

#include <QObject>
#include <QPixmap>

// The data module: the one connection, the shared transaction and queries, the SQL
// catalogue and the header picture. Never shown; lives as long as the program.
class Tdm : public QObject, public SqlKatalog {
    Q_OBJECT

public:
    explicit Tdm(QObject* parent = nullptr);
    ~Tdm() override;

    fb::Connection IBCDatabase1;
    fb::Transaction IBCTransaction1;
    fb::Query IBCQuery1; // look-ups
    fb::Query qSQL;      // writes
    QPixmap zahlavi;     // the header banner every window with a header shows
    QList<QPixmap> ImageList1; // the toolbar images of the list windows (ObrazkyNastroju.h)

    // Opens the connection anew from the six connection settings; the busy window is shown
    // before connecting and stays up: hiding it is the caller's step, also on failure.
    void otevri_databazi();
    void nacti_nastaveni_database();
    void zapis_nastaveni_database();

private:
    void FormCreate();
    void IBCDatabase1BeforeConnect();
};

extern Tdm* dm;

// Shows (true) or hides (false) the busy window; no counting: one hide ends any number of
// shows.
void zobraz_bublinu(bool zobrazit);

// Hides the busy window when the scope ends, whichever way it ends.
class SkryjBublinu {
public:
    SkryjBublinu() = default;
    ~SkryjBublinu() { zobraz_bublinu(false); }
    SkryjBublinu(const SkryjBublinu&) = delete;
    SkryjBublinu& operator=(const SkryjBublinu&) = delete;
};
