#pragma once

#include "app/data/SqlBeh.h"
#include "app/records/NeprKalendar.h"

#include <QDialog>
#include <QString>
#include <functional>

class QAction;
class QPainter;
class QPushButton;
class QStatusBar;
class THlavicka;
class TkdComboBox;

namespace ds {
class ClientDataSet;
}
namespace ui {
class DbCtrlGrid;
class DbGrid;
}

// The planning calendar: one month of every user as a row of 31 day cells, and below it
// the selected user's absences of that month, which it adds, edits and deletes.
class TFNepr : public QDialog
{
    Q_OBJECT

public:
    explicit TFNepr(QWidget* parent = nullptr);
    ~TFNepr() override;

    THlavicka* Panel1;
    TkdComboBox* cbRok;
    TkdComboBox* cbMesic;
    QWidget* Label4; // the day numbers over the calendar
    ui::DbCtrlGrid* DBCtrlGrid1;
    ui::DbGrid* grNepr;
    QPushButton* btPridat;
    QPushButton* btOpravit;
    QPushButton* btSmazat;
    QPushButton* btZpet;
    QStatusBar* StatusBar1;

    QAction* acPridat;
    QAction* acOpravit;
    QAction* acSmazat;
    QAction* acZpet; // Esc

    // Users (Id, CeleJmeno, Cislo, Nepritomnost) ordered by name, and the shown month's
    // absences, filtered to the selected user outside a reload.
    ds::ClientDataSet* qUziv;
    ds::ClientDataSet* qNepr;

    void nacti_mesic();
    void acPridatExecute();
    void acOpravitExecute();
    void acSmazatExecute();
    void nastav_akce();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormActivate();
    void cbRokChange();
    void cbMesicChange();
    void acZpetExecute();
    void dsUzivDataChange();
    void DBCtrlGrid1PaintPanel(QPainter& painter, const QRect& panel, int row, bool selected);
    void nacti_uzivatele();
    void nacti_nepritomnosti(int Rok, int Mesic);
    void sestav_plan(int Rok, int Mesic);

    bool smi_menit();
    void napln_detail(const QString& DatumOd, const QString& DatumDo, const QString& Duvod, const QString& Misto,
        const QString& CasOd, const QString& CasDo);
    SqlParametry parametry_detailu();
    // `id`: the absence a change or delete writes; none for a new one.
    bool zapis(const QStringList& prikaz, const std::function<SqlParametry()>& parametry, qint64& zmeneno,
        const QString& id = QString());
    bool uloz_detail(const QStringList& prikaz, const std::function<SqlParametry()>& parametry, qint64& zmeneno,
        const QString& id = QString());
    void po_zapisu(qint64 zmeneno);
};

// Created by the main window on the first opening and kept until the program ends.
extern TFNepr* FNepr;
