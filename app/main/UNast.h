#pragma once

#include <QDialog>
#include <QStringList>

class QAction;
class QLabel;
class QPushButton;
class THlavicka;
class TkdEdit;

// The connection settings window: the six settings for editing and, after a confirmed
// change, the variables, Velsora.ini and a new connection made with them.
class TFNast : public QDialog
{
    Q_OBJECT

public:
    explicit TFNast(QWidget* parent = nullptr);

    THlavicka* Panel1;
    QLabel* Label6; // heading of the example column

    TkdEdit* scDatabasePath;
    TkdEdit* scDatabasePort;
    TkdEdit* scDatabaseName;
    TkdEdit* scDatabaseUser;
    TkdEdit* scDatabasePassword;
    TkdEdit* scDatabaseFirebird;

    QPushButton* btOk;
    QPushButton* btStorno;
    QAction* acOk; // F2
    QAction* acStorno; // Esc

    // The six field texts in the snapshot's order: server, database, port, user, password,
    // client library.
    QStringList udaje() const;

    // True when a field differs from the snapshot of the last opening or the last
    // settled OK.
    bool zmena_udaju() const;

    void acOkExecute();
    void acStornoExecute();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void uloz_nastaveni(const QStringList& hodnoty);

    // The settings as they were when the window opened or were last saved (or declined);
    // field by field, so that text moved from one field into the next is a change too.
    QStringList ulozene_udaje;
};

extern TFNast* FNast;
