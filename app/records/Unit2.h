#pragma once

#include "app/records/DekurzDataSet.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"

#include <QDialog>
#include <QStringList>

class QAction;
class QCheckBox;
class QStatusBar;
class TkdComboBox;

namespace ui {
class DbGrid;
}

// "Pacienti a dekurz": the patients on the left, the care records of the current patient
// on the right. Created once and kept, so the lists, the filter and the order stay as
// they were between openings.
//
// The two lists hold all their rows in memory and are read by the report as they stand:
// qPac ("pacienti", of which the current row is printed) and qDek ("dekurz": the current
// patient's records in the list's order, with the author's CISLO and CELEJMENO); both
// give their rows by index (valueAt) without moving a cursor.
class TForm2 : public QDialog
{
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    // The lists, each read in a transaction of its own, committed once the rows are in.
    fb::Transaction trPac;
    fb::Transaction trDek;
    ds::QueryDataSet* qPac;
    DekurzDataSet* qDek;
    // Every write of this window, of patients and care records alike.
    fb::Transaction IBCTransaction1;
    fb::Query IBCQuery1;

    ui::DbGrid* grPac;
    ui::DbGrid* grDek;
    QCheckBox* scPacPozornost;
    TkdComboBox* scTriditDekurz;
    QStatusBar* StatusBar1;

    QAction* acPacPridat;
    QAction* acPacOpravit;
    QAction* acPacSmazat;
    QAction* acPacObnovit;
    QAction* acDekPridat;
    QAction* acDekOpravit;
    QAction* acDekSmazat;
    QAction* acTisk;
    QAction* acZpet;

    void nacti_pacienty();
    void nastav_akce_pacientu();
    void nacti_dekurz();
    void nastav_akce_dekurzu();

    void acPacPridatExecute();
    void acPacOpravitExecute();
    void acPacSmazatExecute();
    void acPacObnovitExecute();
    void acDekPridatExecute();
    void acDekOpravitExecute();
    void acDekSmazatExecute();
    void acTiskExecute();
    void acZpetExecute();

    // How a care record is written from the dialog's controls.
    enum class Zapis
    {
        Pridat,
        Opravit,
        Smazat
    };
    // Writes the care record `id` as `Form4` holds it (the current patient and the
    // logged-in user for a new one). A change and a delete touch the record only while
    // the logged-in user is its author. Returns the rows written: 0 when the record is
    // gone or belongs to another user; for another user `odmitnuti` gets the author
    // refusal. Rolled back and rethrown on failure.
    qint64 zapis_dekurz(Zapis typ, const QString& id, QString* odmitnuti = nullptr);

    // The statements of the two lists for the filter and the order; the care records' for
    // the character set of the column `TEXT` (Firebird's name, as the connection reads it).
    static QStringList prikaz_pacientu(bool jenPozornost);
    static QStringList prikaz_dekurzu(int poradi, const QString& znakovaSadaTextu = QStringLiteral("UTF8"));

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    QWidget* strana_pacientu();
    QWidget* strana_dekurzu();
    void dsPacDataChange();

    qint64 zapis_pacient(Zapis typ, const QString& id);
    // After a write of `zmeneno` rows: a write that found no row is reported; the list is
    // read anew with the row of `id` current (the first row for none or when it is gone),
    // with one change for the final state; the actions follow.
    void po_zapisu(qint64 zmeneno, ds::QueryDataSet* seznam, fb::Transaction& transakce, const QString& id);
    // Both sides' actions, the patients' first.
    void nastav_akce();
    // The id of the current care record when the logged-in user wrote it; else empty,
    // with `odmitnuti` shown when there is a record.
    QString dekurz_autora(const QString& odmitnuti);
};

extern TForm2* Form2;
