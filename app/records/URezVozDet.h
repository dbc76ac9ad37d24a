#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QAction;
class QLabel;
class QPushButton;
class QStatusBar;
class THlavicka;
class TkdEdit;

// The detail of one reservation of one resource: from when to when, why and where. On OK
// it checks the input, counting in the database the other reservations of the resource
// that overlap it, and lists every problem in one box; it writes nothing. The
// reservations window fills the fields before showing it and reads them after OK.
class TFRezVozDet : public QDialog
{
    Q_OBJECT

public:
    explicit TFRezVozDet(QWidget* parent = nullptr);

    // 2 edit, any other value add.
    quint16 typ_editace = 0;

    // The resource the reservation belongs to (its id and name) and, in edit mode, the
    // reservation itself, which the overlap count leaves out. Set before each showing.
    void nastav_prostredek(const QString& IdVozu, const QString& NazevVozu, const QString& IdRezervace);

    THlavicka* Panel1;
    QLabel* scVozidlo;
    TkdEdit* scDatumOd;
    TkdEdit* scCasOd;
    TkdEdit* scDatumDo;
    TkdEdit* scCasDo;
    TkdEdit* scDuvod;
    TkdEdit* scMisto;
    TkdEdit* scUzivatel;
    QPushButton* btOk;
    QPushButton* btStorno;
    QStatusBar* StatusBar1;
    QAction* acOK; // F2
    QAction* acStorno; // Esc

    void acOKExecute();
    void acStornoExecute();
    void scDatumDoEnter();
    void scCasDoEnter();

    // The problems of the entered texts in the order they are listed; runs the overlap
    // count when both dates are filled. A date or time that does not convert throws.
    QStringList kontrola();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    int pocet_kryti();

    QString m_idVozu;
    QString m_nazevVozu;
    QString m_idRezervace;
};

extern TFRezVozDet* FRezVozDet;

extern const QString rsRezervaceJedenRok;
extern const QString rsDatumOdVetsi;
extern const QString rsDatumOdVyplnit;
extern const QString rsDatumDoVyplnit;
extern const QString rsDuvodVyplnit;

// "Rezervace vozidla se kryje s jinou rezervací (N)."
QString text_kryti(int pocet);

// A time text cut after the two characters that follow its first ":" (hours and
// minutes of the long time format: 7:00:00 gives 7:00).
QString hodiny_a_minuty(const QString& cas);
