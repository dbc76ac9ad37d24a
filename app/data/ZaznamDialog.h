#pragma once

#include "controls/kodraEdit.h"

#include <QDialog>
#include <QStringList>

class QAction;
class QGridLayout;
class QVBoxLayout;
class QLabel;
class QPushButton;
class QWidget;
class THlavicka;

// The frame of a record's detail dialog: the header, the edit-mode label at the bottom
// left, OK (F2) and Storno (Esc, also the frame's close button), and OK's order of work:
// the save question in edit mode, then all checks, then one box listing the problems
// with the focus on a fixed input, or OK.
class TZaznamDialog : public QDialog
{
    Q_OBJECT

public:
    TZaznamDialog(const QString& nadpis, const QString& titulek, QWidget* parent = nullptr,
        Qt::WindowFlags okraj = Qt::MSWindowsFixedSizeDialogHint);

    THlavicka* Panel1;
    QLabel* lbTypEditace;
    QPushButton* btOk;
    QPushButton* btStorno;
    QAction* acOK;
    QAction* acStorno;

    // Set by the list window before every showing.
    quint16 typ_editace = 0;

    void acOKExecute();
    void acStornoExecute();

protected:
    void showEvent(QShowEvent* event) override;

    // The messages of the failing checks, in their order.
    virtual QStringList kontroly() = 0;
    // The input that takes the focus on showing and after failed checks.
    virtual QWidget* prvni_pole() const = 0;

    // A text input as every detail dialog has them: Enter moves on, light yellow while
    // focused, at most `delka` characters.
    TkdEdit* vstup(const char* jmeno, TkdEdit::TEditType druh, int delka, int sirka);
    // A label and its input (or inputs, in a container) on the next row of the form.
    QLabel* radek(const QString& popis, QWidget* pole);
    // Below the buttons, for a dialog with a status bar.
    void pridej_dole(QWidget* widget);

private:
    void FormShow();

    QString m_titulek;
    QGridLayout* m_formular;
    QVBoxLayout* m_rozlozeni;
};
