#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class TkdEdit;

// The logged-in user's password change, the main window's "Změnit heslo": asks for the
// new password twice (masked) and stores it. Returns true when the password was changed.
bool zmen_heslo(QWidget* parent);

// What stands against storing `Heslo` typed with its repetition `Znovu`: the message
// for the user, or an empty text when the password may be stored.
QString kontrola_noveho_hesla(const QString& Heslo, const QString& Znovu);

// Checks the rights and the password and stores it for the logged-in user; every
// outcome ends in a message (an error in the error box). True when the row was updated.
bool uloz_nove_heslo(const QString& Heslo, const QString& Znovu);

extern const QString rsHesloZmeneno;
extern const QString rsZadneHeslo;
extern const QString rsHeslaNesouhlasi;
extern const QString rsHesloNezmeneno;

// Asks for the new password and its repetition.
class TFZmenaHesla : public QDialog
{
    Q_OBJECT

public:
    explicit TFZmenaHesla(QWidget* parent = nullptr);

    QLabel* Label1;
    TkdEdit* scHeslo;
    QLabel* Label2;
    TkdEdit* scHesloZnovu;
    QPushButton* btOk;
    QPushButton* btStorno;
};
