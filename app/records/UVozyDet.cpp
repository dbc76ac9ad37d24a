#include "app/records/UVozyDet.h"

#include "controls/kodraEdit.h"
#include "platform/formats/BgrColor.h"
#include "platform/ui/ActionButton.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/ColorSwatch.h"
#include "platform/ui/ControlFocus.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/StatusBar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>

TFVozyDet* FVozyDet = nullptr;

const QString rsSPZMusiBytVyplnena = QStringLiteral("SPZ musí být vyplněna.");
const QString rsTypMusiBytVyplnen = QStringLiteral("Typ vozidla musí být vyplněn.");
const QString rsSPZExistuje = QStringLiteral("Tato SPZ již existuje.");

QStringList kontrola_vozidla(
    const QString& SPZ, const QString& Typ, const std::function<int(const QString& SPZ)>& pocet_stejnych)
{
    QStringList chyby;
    if (SPZ.isEmpty())
        chyby << rsSPZMusiBytVyplnena;
    if (Typ.isEmpty())
        chyby << rsTypMusiBytVyplnen;
    if (pocet_stejnych && pocet_stejnych(SPZ) > 0)
        chyby << rsSPZExistuje;
    return chyby;
}

TFVozyDet::TFVozyDet(QWidget* parent)
    : TZaznamDialog(QStringLiteral("Prostředek"), QStringLiteral("Vozidlo"), parent, Qt::WindowMaximizeButtonHint)
{
    setObjectName(QStringLiteral("FVozyDet"));

    scSPZ = vstup("scSPZ", TkdEdit::etString, 10, 110);
    scSPZ->setCharCase(TkdEdit::ecUpperCase);
    scTyp = vstup("scTyp", TkdEdit::etString, 50, 300);

    scBarva = new ui::ColorSwatch(this);
    scBarva->setObjectName(QStringLiteral("scBarva"));
    scBarva->setFixedSize(76, 62);
    acVyberBarvy = new QAction(QStringLiteral("Výběr barvy ..."), this);
    acVyberBarvy->setObjectName(QStringLiteral("acVyberBarvy"));
    connect(acVyberBarvy, &QAction::triggered, this, [this] { ui::guarded([this] { acVyberBarvyExecute(); }); });
    Button1 = ui::actionButton(acVyberBarvy, this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setMinimumHeight(28);
    auto* barva = new QWidget(this);
    auto* vedle = new QHBoxLayout(barva);
    vedle->setContentsMargins(0, 0, 0, 0);
    vedle->setSpacing(12);
    vedle->addWidget(scBarva);
    vedle->addWidget(Button1, 0, Qt::AlignBottom);
    vedle->addStretch(1);

    radek(QStringLiteral("Identifikace"), scSPZ);
    radek(QStringLiteral("Název"), scTyp);
    radek(QStringLiteral("Barevné označení"), barva);

    StatusBar1 = new ui::StatusBar({}, this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    pridej_dole(StatusBar1);

    ui::setTabChain({ scSPZ, scTyp, btOk, btStorno, Button1 });
    resize(sizeHint().expandedTo(QSize(460, 0)));
}

void TFVozyDet::acVyberBarvyExecute()
{
    if (const auto zvolena = ui::chooseColor(fmt::colorFromBgr(scBarva->brushColor()), this))
        scBarva->setBrushColor(fmt::bgrFromColor(*zvolena));
}

QStringList TFVozyDet::kontroly()
{
    return kontrola_vozidla(scSPZ->text(), scTyp->text(), pocet_stejnych);
}

QWidget* TFVozyDet::prvni_pole() const
{
    return scSPZ;
}
