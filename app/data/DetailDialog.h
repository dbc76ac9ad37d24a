#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

class QAction;
class QDialog;
class QLabel;
class QPushButton;

// What every detail dialog does alike on OK: the save question of edit mode, the one box
// that lists all problems, the edit-mode label.

// The closing line under the listed problems.
extern const QString rsOpravteChyby;
// A change or delete that found its row gone (deleted at another workstation).
extern const QString rsZaznamNeexistuje;

// The problems, an empty line and rsOpravteChyby, each line ended by a line break, in one
// plain box. Nothing is shown for no problems; true when the box was shown.
bool ukaz_chyby(const QStringList& chyby);
// The box's text for the problems (empty for none).
QString text_chyb(const QStringList& chyby);

// Edit mode (2) asks rsUlozitZmeny with the caption "Oprava záznamu" before anything is
// checked; true when the checks may run (any other mode, or Yes).
bool potvrd_opravu(quint16 typ_editace);

// 0 add (black), 1 copy (blue), 2 edit (red); any other value leaves the label as it was.
void nastav_typ_editace(QLabel* lbTypEditace, quint16 typ_editace);

// OK (F2; an error of its handler goes to the error box) and Storno (Esc), added to the
// dialog, and the two buttons bound to them.
void ok_storno(QDialog* dialog, QAction*& acOK, QAction*& acStorno, QPushButton*& btOk, QPushButton*& btStorno,
    const std::function<void()>& ok, const std::function<void()>& storno);

// The same for a dialog with the members acOK, acStorno, btOk, btStorno and the handlers
// acOKExecute, acStornoExecute.
template <typename Dialog> void ok_storno(Dialog* d)
{
    ok_storno(d, d->acOK, d->acStorno, d->btOk, d->btStorno, [d] { d->acOKExecute(); }, [d] { d->acStornoExecute(); });
}
