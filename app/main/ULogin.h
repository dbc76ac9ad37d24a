#pragma once

#include <QDialog>
#include <QString>

class QAction;
class QLabel;
class QPushButton;
class THlavicka;
class TkdEdit;

// Looks the number up in Uziv and compares the deciphered stored password with `Heslo`.
// The logged-in user of Udm is ended first and set again only when the password matches,
// so a failed attempt leaves nobody logged in. Returns the message for the user: empty
// when the login succeeded, else "Nesprávné heslo" or "Neexistující uživatel". Database
// and conversion errors (an unreadable stored password) are thrown; the shared query is
// closed and its transaction ended on every path.
QString prihlas_uzivatele(const QString& Cislo, const QString& Heslo);

// The login window. Accepted when the user logged in, rejected after a failed attempt or
// Storno; stays open when the check ended with an error.
class TFLogin : public QDialog
{
    Q_OBJECT

public:
    explicit TFLogin(QWidget* parent = nullptr);

    THlavicka* Panel1;
    QLabel* Label4;
    TkdEdit* scCislo;
    QLabel* Label3;
    TkdEdit* scHeslo;
    QPushButton* btOk;
    QPushButton* btStorno;
    QAction* acOk;
    QAction* acStorno;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void acOkExecute();
    void acStornoExecute();
};

// Created by the main window on the first login and kept.
extern TFLogin* FLogin;
