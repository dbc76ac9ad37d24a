#pragma once

#include <QDialog>
#include <QStringList>

class QAction;
class QLabel;
class QPushButton;
class QStatusBar;
class THlavicka;
class TkdEdit;

// The problems of an absence in the order the dialog lists them, each a line of the one
// box. Both dates are read in the short date format only when both are filled; a text
// that is no date throws fmt::ConvertError, which the dialog shows in its error box.
QStringList chyby_nepritomnosti(const QString& DatumOd, const QString& DatumDo, const QString& Duvod);

// One absence of a user for adding or editing. The calendar fills the inputs, sets the
// edit mode and shows it; the dialog only checks on OK and returns Accepted or Rejected.
// It reads and writes no database.
class TFNeprDet : public QDialog
{
    Q_OBJECT

public:
    explicit TFNeprDet(QWidget* parent = nullptr);

    // 0 add, 1 copy, 2 edit; set by the caller before each showing.
    quint16 typ_editace = 0;

    THlavicka* Panel1;
    TkdEdit* scDatumOd;
    TkdEdit* scDatumDo;
    TkdEdit* scDuvod;
    TkdEdit* scMisto;
    TkdEdit* scCasOd;
    TkdEdit* scCasDo;
    QLabel* lbTypEditace;
    QPushButton* btOk;
    QPushButton* btStorno;
    QAction* acOK; // F2
    QAction* acStorno; // Esc
    QStatusBar* StatusBar1;

    void acOKExecute();
    void acStornoExecute();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void scDatumDoEnter();
};

// Created by the calendar on its first use and kept.
extern TFNeprDet* FNeprDet;
