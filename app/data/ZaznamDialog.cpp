#include "app/data/ZaznamDialog.h"

#include "app/data/DetailDialog.h"
#include "app/data/Hlavicka.h"
#include "app/data/Udm.h"
#include "platform/formats/BgrColor.h"
#include "platform/ui/ActionButton.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WindowPlacement.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TZaznamDialog::TZaznamDialog(const QString& nadpis, const QString& titulek, QWidget* parent, Qt::WindowFlags okraj)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | okraj)
    , m_titulek(titulek)
{
    QFont pismo(QStringLiteral("Arial"));
    pismo.setPixelSize(12);
    setFont(pismo);
    setSizeGripEnabled(false);

    Panel1 = new THlavicka(this, 41, 0x804000, nadpis);
    Panel1->setObjectName(QStringLiteral("Panel1"));

    ok_storno(this);
    for (QPushButton* b : { btOk, btStorno })
        b->setMinimumSize(90, 28);

    lbTypEditace = new QLabel(this);
    lbTypEditace->setObjectName(QStringLiteral("lbTypEditace"));
    // Room for the longest of the mode texts, which come only as the dialog is shown.
    int sirkaTextu = 0;
    for (const QString& text : { rsPridani, rsKopirovani, rsOprava })
        sirkaTextu = qMax(sirkaTextu, lbTypEditace->fontMetrics().horizontalAdvance(text));
    lbTypEditace->setMinimumWidth(sirkaTextu + 4);

    m_formular = new QGridLayout;
    m_formular->setContentsMargins(16, 16, 16, 8);
    m_formular->setHorizontalSpacing(12);
    m_formular->setVerticalSpacing(8);
    m_formular->setColumnStretch(1, 1);

    auto* dole = new QHBoxLayout;
    dole->setContentsMargins(16, 8, 16, 12);
    dole->addWidget(lbTypEditace);
    dole->addStretch(1);
    dole->addWidget(btOk);
    dole->addWidget(btStorno);

    m_rozlozeni = new QVBoxLayout(this);
    m_rozlozeni->setContentsMargins(0, 0, 0, 0);
    m_rozlozeni->setSpacing(0);
    m_rozlozeni->addWidget(Panel1);
    m_rozlozeni->addLayout(m_formular);
    m_rozlozeni->addStretch(1);
    m_rozlozeni->addLayout(dole);
}

TkdEdit* TZaznamDialog::vstup(const char* jmeno, TkdEdit::TEditType druh, int delka, int sirka)
{
    auto* e = new TkdEdit(this);
    e->setObjectName(QString::fromLatin1(jmeno));
    e->setEditType(druh);
    e->setMaxLength(delka);
    e->setSwitchAmong(TkdEdit::saEnter);
    e->setColorEnter(fmt::colorFromBgr(0x80FFFF));
    e->setFixedWidth(sirka);
    return e;
}

QLabel* TZaznamDialog::radek(const QString& popis, QWidget* pole)
{
    const int r = m_formular->rowCount();
    auto* l = new QLabel(popis, this);
    l->setBuddy(pole);
    m_formular->addWidget(l, r, 0, Qt::AlignLeft | Qt::AlignVCenter);
    m_formular->addWidget(pole, r, 1, Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

void TZaznamDialog::pridej_dole(QWidget* widget)
{
    m_rozlozeni->addWidget(widget);
}

void TZaznamDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    ui::centerOnMainWindow(this);
    FormShow();
}

void TZaznamDialog::FormShow()
{
    Panel1->nacti_obrazek();
    setWindowTitle(m_titulek);
    prvni_pole()->setFocus(Qt::OtherFocusReason);
    nastav_typ_editace(lbTypEditace, typ_editace);
}

void TZaznamDialog::acOKExecute()
{
    if (!potvrd_opravu(typ_editace))
        return;
    if (ukaz_chyby(kontroly())) {
        prvni_pole()->setFocus(Qt::OtherFocusReason);
        return;
    }
    accept();
}

void TZaznamDialog::acStornoExecute()
{
    reject();
}
