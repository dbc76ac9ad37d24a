#include "app/records/UNeprDet.h"

#include "app/data/DetailDialog.h"
#include "app/data/Hlavicka.h"
#include "controls/kodraEdit.h"
#include "platform/formats/BgrColor.h"
#include "platform/formats/DateTime.h"
#include "platform/ui/ActionButton.h"
#include "platform/ui/ControlFocus.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WindowPlacement.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>

TFNeprDet* FNeprDet = nullptr;

namespace {

constexpr int sirkaOkna = 602;
constexpr int vyskaOkna = 321;
constexpr int xPopisek = 24;
constexpr int xPole = 104;
constexpr int yPrvniRadek = 64;
constexpr int krokRadku = 30;
constexpr int sirkaTlacitka = 90;

} // namespace

QStringList chyby_nepritomnosti(const QString& DatumOd, const QString& DatumDo, const QString& Duvod)
{
    QStringList chyby;
    if (!DatumOd.isEmpty() && !DatumDo.isEmpty()) {
        const QDate od = fmt::strToDate(DatumOd);
        const QDate do_ = fmt::strToDate(DatumDo);
        if (od.year() != do_.year())
            chyby << QStringLiteral("Nepřítomnost musí být zapsána v jednom roce.");
        if (do_ < od)
            chyby << QStringLiteral("Datum od nesmí být větší než Datum do.");
    }
    if (DatumOd.isEmpty())
        chyby << QStringLiteral("Datum od musí být vyplněn.");
    if (DatumDo.isEmpty())
        chyby << QStringLiteral("Datum do musí být vyplněn.");
    if (Duvod.isEmpty())
        chyby << QStringLiteral("Důvod musí být vyplněn.");
    return chyby;
}

TFNeprDet::TFNeprDet(QWidget* parent)
    : QDialog(parent,
          Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
              | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FNeprDet"));
    resize(sirkaOkna, vyskaOkna);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    setFont(font);

    Panel1 = new THlavicka(this, 41, 0x804000, QStringLiteral("Nepřítomnost uživatele"));
    Panel1->setObjectName(QStringLiteral("Panel1"));

    struct Vstup
    {
        TkdEdit*& pole;
        const char* jmeno;
        QString popis;
        TkdEdit::TEditType typ;
        int delka;
        int sirka;
    };
    const Vstup vstupy[] = {
        { scDatumOd, "scDatumOd", QStringLiteral("Datum od"), TkdEdit::etDate, 10, 90 },
        { scDatumDo, "scDatumDo", QStringLiteral("Datum do"), TkdEdit::etDate, 10, 90 },
        { scDuvod, "scDuvod", QStringLiteral("Důvod"), TkdEdit::etString, 100, 470 },
        { scMisto, "scMisto", QStringLiteral("Místo"), TkdEdit::etString, 50, 300 },
        { scCasOd, "scCasOd", QStringLiteral("Čas od"), TkdEdit::etPeriod, 5, 50 },
        { scCasDo, "scCasDo", QString(), TkdEdit::etPeriod, 5, 50 },
    };
    int y = yPrvniRadek;
    for (const Vstup& v : vstupy) {
        v.pole = new TkdEdit(this);
        v.pole->setObjectName(QString::fromLatin1(v.jmeno));
        v.pole->setEditType(v.typ);
        v.pole->setMaxLength(v.delka);
        v.pole->setColorEnter(fmt::colorFromBgr(0x80FFFF));
        v.pole->setSwitchAmong(TkdEdit::saEnter);
        v.pole->setNegative(false);
        v.pole->setSwitchOnFinish(false);
        v.pole->setParentTagOnChange(0);
        v.pole->setGeometry(xPole, y, v.sirka, 21);
        if (!v.popis.isEmpty()) {
            auto* l = new QLabel(v.popis, this);
            l->adjustSize();
            l->move(xPopisek, y + 3);
            l->setBuddy(v.pole);
        }
        y += krokRadku;
    }
    // The to-time stands on the from-time's line.
    scCasDo->move(xPole + scCasOd->width() + 40, scCasOd->y());
    auto* lbDo = new QLabel(QStringLiteral("do"), this);
    lbDo->adjustSize();
    lbDo->move(scCasDo->x() - lbDo->width() - 8, scCasOd->y() + 3);
    connect(scDatumDo, &TkdEdit::entered, this, &TFNeprDet::scDatumDoEnter);

    lbTypEditace = new QLabel(this);
    lbTypEditace->setObjectName(QStringLiteral("lbTypEditace"));
    QFont tucne = font;
    tucne.setBold(true);
    lbTypEditace->setFont(tucne);

    ok_storno(this);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(true);

    ui::setTabChain({ scDatumOd, scDatumDo, scDuvod, scMisto, scCasOd, scCasDo, btOk, btStorno });
    FormCreate();
}

void TFNeprDet::FormCreate()
{
    Panel1->nacti_obrazek();
}

// The header, the buttons and the status bar follow the sizeable window; the inputs stay.
void TFNeprDet::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Panel1->setGeometry(0, 0, width(), Panel1->height());
    const int status = StatusBar1->sizeHint().height();
    StatusBar1->setGeometry(0, height() - status, width(), status);
    const int yTlacitek = height() - status - 44;
    btStorno->setGeometry(width() - 24 - sirkaTlacitka, yTlacitek, sirkaTlacitka, 30);
    btOk->setGeometry(btStorno->x() - 10 - sirkaTlacitka, yTlacitek, sirkaTlacitka, 30);
    lbTypEditace->setGeometry(xPopisek, yTlacitek, btOk->x() - xPopisek - 10, 30);
}

void TFNeprDet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    ui::centerOnMainWindow(this);
    FormShow();
}

void TFNeprDet::FormShow()
{
    setWindowTitle(QStringLiteral("Nepřítomnost uživatele"));
    nastav_typ_editace(lbTypEditace, typ_editace);
    scDatumOd->setFocus();
}

void TFNeprDet::scDatumDoEnter()
{
    if (!scDatumOd->text().isEmpty() && scDatumDo->text().isEmpty())
        scDatumDo->setText(scDatumOd->text());
}

void TFNeprDet::acOKExecute()
{
    if (!potvrd_opravu(typ_editace))
        return;
    if (ukaz_chyby(chyby_nepritomnosti(scDatumOd->text(), scDatumDo->text(), scDuvod->text()))) {
        scDatumOd->setFocus();
        return;
    }
    accept();
}

void TFNeprDet::acStornoExecute()
{
    reject();
}
