#pragma once

#include "app/data/ZaznamDialog.h"

#include <QStringList>
#include <functional>

class QAction;
class QPushButton;
class TkdEdit;

namespace ui {
class ColorSwatch;
class StatusBar;
} // namespace ui

// The checks of the resource dialog, in their order: identification and name empty, the
// identification taken by another resource (`pocet_stejnych` counts them; it runs
// whatever the checks before found). The colour is not checked.
QStringList kontrola_vozidla(
    const QString& SPZ, const QString& Typ, const std::function<int(const QString& SPZ)>& pocet_stejnych);

extern const QString rsSPZMusiBytVyplnena;
extern const QString rsTypMusiBytVyplnen;
extern const QString rsSPZExistuje;

// One resource's values for adding, copying or editing, its colour picked in the
// platform's colour dialog. The resources window fills the controls before showing it
// and reads them after OK.
class TFVozyDet : public TZaznamDialog
{
    Q_OBJECT

public:
    explicit TFVozyDet(QWidget* parent = nullptr);

    TkdEdit* scSPZ;
    TkdEdit* scTyp;
    ui::ColorSwatch* scBarva;
    QPushButton* Button1;
    QAction* acVyberBarvy;
    ui::StatusBar* StatusBar1;

    // The duplicate check of the identification, given by the resources window for each
    // opening: in edit mode it leaves the edited resource out.
    std::function<int(const QString& SPZ)> pocet_stejnych;

    void acVyberBarvyExecute();

protected:
    QStringList kontroly() override;
    QWidget* prvni_pole() const override;
};

extern TFVozyDet* FVozyDet;
