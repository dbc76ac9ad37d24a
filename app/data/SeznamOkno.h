#pragma once

#include "app/data/Prava.h"
#include "platform/data/QueryDataSet.h"
#include "platform/fb/Transaction.h"
#include "platform/ui/DataSetModel.h"

#include <QDialog>
#include <QStringList>
#include <functional>

class QAction;
class THlavicka;

namespace fb {
class Query;
}

namespace ui {
class ActionToolBar;
class DbGrid;
class StatusBar;
} // namespace ui

// What the users and the resources windows share: the header, the toolbar with its
// actions, the list grid on its own query and transaction, the status bar with the row
// count, the keys, and the way a record is written from its detail dialog and the list
// read again.
//
// The list's transaction is committed as soon as the rows are read: the grid holds them,
// and an idle transaction kept open for the window's life would stop the server's
// garbage collection for every workstation.
class TSeznamOkno : public QDialog
{
    Q_OBJECT

public:
    struct Nastaveni
    {
        QString nadpis; // the header's title
        QString titulek; // the window's caption, set on showing
        bool skryva_bublinu = false; // showing hides the busy window
        QStringList seznam; // the list statement
        QList<ui::GridColumn> sloupce; // a last column of width 0 takes the rest
        bool kopirovani = false; // the window copies records
        bool PovoleneAkce::*pravo = nullptr; // the main window's right for the whole window
    };

    TSeznamOkno(const Nastaveni& nastaveni, QWidget* parent = nullptr);

    THlavicka* Panel1;
    ui::ActionToolBar* ActionToolBar1;
    ui::DbGrid* grMaster;
    ui::StatusBar* StatusBar1;

    fb::Transaction trMaster;
    ds::QueryDataSet qMaster;

    QAction* acVybrat;
    QAction* acPridat;
    QAction* acKopirovat = nullptr; // only in a window that copies
    QAction* acOpravit;
    QAction* acSmazat;
    QAction* acTisk;
    QAction* acZpet;
    QAction* acObnovit;

    // Counts the records, enables the actions that need one, writes the count.
    void nastav_akce();

    virtual void acPridatExecute() = 0;
    virtual void acKopirovatExecute() { }
    virtual void acOpravitExecute() = 0;
    virtual void acSmazatExecute() = 0;
    void acObnovitExecute();
    void acZpetExecute();
    void grMasterDblClick();

protected:
    void showEvent(QShowEvent* event) override;

    // The number of records of the table, in the database.
    virtual int pocet_zaznamu() = 0;
    void FormShow();

    // Opens the list on the first showing; later showings keep the rows last read.
    void otevri_seznam();
    // Reads the list anew and makes the row with `id` current (the first when it is
    // gone or `id` is empty).
    void nacti_znovu(const QString& id);

    // The handlers that change records: the right for the window again, and a current row
    // where one is needed (the count may be newer than the rows the grid holds).
    bool smi_menit() const;
    bool ma_radek() const;
    QString id_radku() const;

    // Shows the detail dialog until what it returns is written or it is left. `zapis`
    // writes (the rows it changed); a write that fails has rolled back and shown its error,
    // and the dialog opens again with what was typed. A write that changed nothing (the
    // record was deleted meanwhile) says so. Afterwards the list is read anew on `id`.
    // With `bublina` the busy window is up from OK until the list stands again.
    void uloz_z_dialogu(QDialog* dialog, const QString& id, bool bublina, const std::function<qint64()>& zapis);

    // Asks, deletes the current record with `prikaz` on `q`, reads the list anew on its
    // first row; the count is taken anew whatever the answer.
    void smaz_zaznam(fb::Query& q, const QStringList& prikaz, const QString& dusledek);

    // The record was deleted at another workstation meanwhile.
    void zaznam_zmizel();

private:
    QAction* akce(const char* jmeno, const QString& text, const QList<QKeySequence>& klavesy,
        const std::function<void()>& prikaz);

    Nastaveni m_nastaveni;
};

// "Celkem záznamů  " and the count, as the status bar shows it.
QString text_poctu(int pocet);

