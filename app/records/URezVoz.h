#pragma once

#include <QDialog>
#include <QStringList>

class QAction;
class QLabel;
class QPushButton;
class THlavicka;
class TkdComboBox;
class TPlanRezervaci;
struct ZapisovanaRezervace;
struct RezervaceVPlanu;

namespace ds {
class ClientDataSet;
}
namespace ui {
class DbGrid;
}

// Which changes of reservations the logged-in user may make with the selected row.
struct PravaRezervaci
{
    bool pridat = false;
    bool opravit = false;
    bool smazat = false;

    bool operator==(const PravaRezervaci&) const = default;
};

// Adding needs rights 2 to 4 and a resource to add to; editing and deleting need a
// selected reservation and rights 3 or 4, or 2 to 4 on the user's own reservation (its
// owner's id exactly the logged-in user's).
PravaRezervaci prava_rezervaci(quint16 prava, const QString& prihlasenyId, bool je_vuz, bool je_radek,
    const QString& id_uziv_radku);

// The reservations of one resource in one month: the month plan above, the list below,
// the resource, year and month chosen in the header. Adds, edits and deletes within the
// rights; the detail dialog checks the input, this window writes.
class TFRezVoz : public QDialog
{
    Q_OBJECT

public:
    explicit TFRezVoz(QWidget* parent = nullptr);
    ~TFRezVoz() override;

    THlavicka* Panel1;
    TkdComboBox* cbVozy;
    QLabel* Label2; // "v období"
    TkdComboBox* cbRok;
    TkdComboBox* cbMesic;
    TPlanRezervaci* Plan;
    QWidget* Shape1;
    ui::DbGrid* grRezVoz;
    QPushButton* Button1; // Zpět
    QPushButton* Button2; // Přidat
    QPushButton* Button3; // Opravit
    QPushButton* Button4; // Smazat

    QAction* acZpet;
    QAction* acPridat;
    QAction* acOpravit;
    QAction* acSmazat;

    ds::ClientDataSet* qRezVoz;
    ds::ClientDataSet* qUziv;

    QStringList seznam_id_vozu;
    QStringList seznam_barev_vozu;
    int rok_planu = 0;
    quint16 mesic_planu = 1;

    void nacti_vozy();
    void nacti_uzivatele();
    void obnov_plan();
    void nacti_rezervace(const QString& Id_Voz, int rok, int mesic);

    // The Id of the resource chosen in cbVozy; empty when there is none.
    QString vybrany_vuz() const;

    void acZpetExecute();
    void acPridatExecute();
    void acOpravitExecute();
    void acSmazatExecute();
    void dsRezVozDataChange();
    void RezervaceMouseDown(int Pocitadlo);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void cbMesicChange();
    void cbRokChange();
    void cbVozyChange();
    PravaRezervaci prava() const;
    // The rule on a reservation's owner as stored, which may not be the one the month showed.
    bool smi_menit(const QString& Id_Uziv) const;
    // Shows the detail until it is cancelled or saved, then reloads the month and
    // selects the reservation.
    void uloz_z_dialogu(const QString& Id, bool oprava);
    // The word to say after the reload when the save found the reservation (or its
    // resource) gone, or refused it for the reservation as stored; empty otherwise.
    QString ukaz_dialog_a_uloz(const QString& Id, bool oprava);
    // The month as the database holds it now, the reservation `Id` selected when it is
    // among the shown ones.
    void obnov_a_vyber(const QString& Id);
    ZapisovanaRezervace rezervace_z_dialogu(const QString& Id) const;
};

extern TFRezVoz* FRezVoz;
