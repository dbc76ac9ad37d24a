#pragma once

#include "controls/kodraEdit.h"

#include <QDialog>
#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QLabel;
class QPushButton;
class QWidget;

namespace ds {
class DataSet;
class QueryDataSet;
} // namespace ds

namespace fb {
class Transaction;
}

// What the patients window and its two dialogs are built from alike.

// An action of a window, bound to `klavesa` (none when empty) while the window is active;
// an error that ends its handler goes to the error box.
QAction* akce_okna(
    QWidget* okno, const char* jmeno, const QString& text, const QKeySequence& klavesa, std::function<void()> obsluha);

// The patient and care-record dialogs alike: a fixed size, a silver panel at the top with
// "uložit" (F2) and "zpět" (Esc, also the cancel button), the focus in the first input at
// every showing, and OK only for values that pass the dialog's checks. The dialog only
// shows and checks; the patients window fills it, reads it and writes.
class TDialogPacientu : public QDialog
{
    Q_OBJECT

public:
    QAction* acUlozit;
    QAction* acZpet;
    QPushButton* btUlozit;
    QPushButton* btZpet;

    // The checks; all problems in one box and the focus back in the first input, or OK.
    void acUlozitExecute();
    void acZpetExecute();

protected:
    TDialogPacientu(QWidget* parent, const char* jmeno, const QString& titulek, const QSize& velikost);

    // The problems of the values held, in the order they are listed.
    virtual QStringList kontrola() const = 0;
    // Where the focus goes when the dialog shows and after refused values.
    virtual QWidget* prvni_pole() const = 0;

    void showEvent(QShowEvent* event) override;
    // Below the top panel.
    int horniOkraj() const { return m_horniOkraj; }

private:
    void FormShow();
    QString m_titulek;
    int m_horniOkraj = 0;
};

// An input of a dialog: Enter moves on, no colour of its own while focused, no minus.
TkdEdit* vstup(QWidget* parent, const char* jmeno, TkdEdit::TEditType druh, int maxDelka, const QRect& misto);

// A label at a place.
QLabel* popisek(QWidget* parent, const QString& text, int x, int y);


// Shows the dialog until what it holds is written or it is cancelled (-1). A write that
// failed has been rolled back and shown in the error box; the dialog then opens again
// with everything typed, so a long text is never lost to it. Returns the rows written.
qint64 uloz_z_dialogu(QDialog* dialog, const std::function<qint64()>& zapis);

// Reads a list in its own transaction and commits it at once, so that a window kept open
// holds no transaction (and with it the server's garbage collection); rolled back when
// the reading fails.
void otevri_seznam(ds::QueryDataSet* seznam, fb::Transaction& transakce);

// Gives a list its statement. A statement is prepared again only when its text changes,
// not for every patient shown.
void nastav_prikaz(ds::QueryDataSet* seznam, const QStringList& prikaz);

// The `ID` of a list's current row; empty without one.
QString aktualni_id(const ds::DataSet* seznam);
