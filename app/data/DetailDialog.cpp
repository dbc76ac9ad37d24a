#include "app/data/DetailDialog.h"

#include "app/data/Udm.h"
#include "controls/kodra_ruzne.h"
#include "platform/formats/BgrColor.h"
#include "platform/ui/ActionButton.h"
#include "platform/ui/MessageBoxes.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

const QString rsOpravteChyby = QStringLiteral("Opravte chyby a zkuste údaje uložit znovu.");
const QString rsZaznamNeexistuje = QStringLiteral("Záznam již neexistuje.");

QString text_chyb(const QStringList& chyby)
{
    if (chyby.isEmpty())
        return QString();
    QString text;
    for (const QString& radek : chyby + QStringList { QString(), rsOpravteChyby })
        text += radek + u'\n';
    return text;
}

bool ukaz_chyby(const QStringList& chyby)
{
    if (chyby.isEmpty())
        return false;
    ui::showMessage(text_chyb(chyby));
    return true;
}

bool potvrd_opravu(quint16 typ_editace)
{
    return typ_editace != 2 || dotaz(rsUlozitZmeny, QStringLiteral("Oprava záznamu"));
}

void nastav_typ_editace(QLabel* lbTypEditace, quint16 typ_editace)
{
    QString text;
    quint32 barva = 0;
    switch (typ_editace) {
    case 0:
        text = rsPridani;
        barva = 0x000000;
        break;
    case 1:
        text = rsKopirovani;
        barva = 0xFF0000;
        break;
    case 2:
        text = rsOprava;
        barva = 0x0000FF;
        break;
    default:
        return;
    }
    lbTypEditace->setText(text);
    QPalette p = lbTypEditace->palette();
    p.setColor(QPalette::WindowText, fmt::colorFromBgr(barva));
    lbTypEditace->setPalette(p);
}

void ok_storno(QDialog* dialog, QAction*& acOK, QAction*& acStorno, QPushButton*& btOk, QPushButton*& btStorno,
    const std::function<void()>& ok, const std::function<void()>& storno)
{
    acOK = new QAction(QStringLiteral("OK"), dialog);
    acOK->setObjectName(QStringLiteral("acOK"));
    acOK->setShortcut(QKeySequence(Qt::Key_F2));
    acStorno = new QAction(QStringLiteral("Storno"), dialog);
    acStorno->setObjectName(QStringLiteral("acStorno"));
    acStorno->setShortcut(QKeySequence(Qt::Key_Escape));
    dialog->addAction(acOK);
    dialog->addAction(acStorno);
    QObject::connect(acOK, &QAction::triggered, dialog, [ok] { ui::guarded(ok); });
    QObject::connect(acStorno, &QAction::triggered, dialog, storno);
    btOk = ui::actionButton(acOK, dialog);
    btOk->setObjectName(QStringLiteral("btOk"));
    btStorno = ui::actionButton(acStorno, dialog);
    btStorno->setObjectName(QStringLiteral("btStorno"));
}
