#include "app/records/URezVozDet.h"

#include "app/data/DetailDialog.h"
#include "app/data/Hlavicka.h"
#include "app/data/SqlBeh.h"
#include "app/data/Udm.h"
#include "controls/kodraEdit.h"
#include "platform/formats/BgrColor.h"
#include "platform/formats/DateTime.h"
#include "platform/ui/ActionButton.h"
#include "platform/ui/ControlFocus.h"
#include "platform/ui/ControlLook.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WindowPlacement.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>

TFRezVozDet* FRezVozDet = nullptr;

const QString rsRezervaceJedenRok = QStringLiteral("Rezervace musí být zapsána v jednom roce.");
const QString rsDatumOdVetsi = QStringLiteral("Datum od nesmí být větší než Datum do.");
const QString rsDatumOdVyplnit = QStringLiteral("Datum od musí být vyplněn.");
const QString rsDatumDoVyplnit = QStringLiteral("Datum do musí být vyplněn.");
const QString rsDuvodVyplnit = QStringLiteral("Důvod musí být vyplněn.");

QString text_kryti(int pocet)
{
    return QStringLiteral("Rezervace vozidla se kryje s jinou rezervací (%1).").arg(pocet);
}

QString hodiny_a_minuty(const QString& cas)
{
    const qsizetype i = cas.indexOf(u':');
    return i < 0 ? cas : cas.left(i + 3);
}

namespace {

constexpr int sirkaOkna = 568;
constexpr int vyskaOkna = 308;
constexpr int xPole = 96;

QLabel* popisek(QWidget* parent, const QString& text, int x, int y)
{
    auto* l = new QLabel(text, parent);
    l->adjustSize();
    l->move(x, y + 3);
    return l;
}

} // namespace

TFRezVozDet::TFRezVozDet(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FRezVozDet"));
    setFixedSize(sirkaOkna, vyskaOkna);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    setFont(font);

    Panel1 = new THlavicka(this, 41, 0x804000, QStringLiteral("Rezervace prostředku"));
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, sirkaOkna, 41);
    scVozidlo = new QLabel(Panel1);
    scVozidlo->setObjectName(QStringLiteral("scVozidlo"));
    // The resource's name as it was typed, never read as markup.
    scVozidlo->setTextFormat(Qt::PlainText);
    scVozidlo->setFont(Panel1->Label1->font());
    scVozidlo->setPalette(Panel1->Label1->palette());
    scVozidlo->setGeometry(Panel1->Label1->geometry().right() + 16, Panel1->Label1->y(),
        sirkaOkna - Panel1->Label1->geometry().right() - 28, Panel1->Label1->height());

    auto pole = [this](const char* jmeno, TkdEdit::TEditType druh, int delka, quint32 barva, int x, int y, int w) {
        auto* e = new TkdEdit(this);
        e->setObjectName(QString::fromLatin1(jmeno));
        e->setEditType(druh);
        e->setMaxLength(delka);
        e->setColorEnter(fmt::colorFromBgr(barva));
        e->setSwitchAmong(TkdEdit::saEnter);
        e->setNegative(false);
        e->setSwitchOnFinish(false);
        e->setParentTagOnChange(0);
        e->setGeometry(x, y, w, 21);
        return e;
    };
    constexpr quint32 zluta = 0x80FFFF;
    popisek(this, QStringLiteral("Kdy"), 24, 64);
    scDatumOd = pole("scDatumOd", TkdEdit::etDate, 10, zluta, xPole, 64, 84);
    scCasOd = pole("scCasOd", TkdEdit::etPeriod, 5, fmt::clWindow, xPole + 90, 64, 48);
    popisek(this, QStringLiteral("až"), xPole + 152, 64);
    scDatumDo = pole("scDatumDo", TkdEdit::etDate, 10, zluta, xPole + 174, 64, 84);
    scCasDo = pole("scCasDo", TkdEdit::etPeriod, 5, fmt::clWindow, xPole + 264, 64, 48);
    popisek(this, QStringLiteral("Důvod"), 24, 100);
    scDuvod = pole("scDuvod", TkdEdit::etString, 100, zluta, xPole, 100, 448);
    popisek(this, QStringLiteral("Místo"), 24, 136);
    scMisto = pole("scMisto", TkdEdit::etString, 50, zluta, xPole, 136, 312);
    popisek(this, QStringLiteral("Uživatel"), 24, 172);
    scUzivatel = pole("scUzivatel", TkdEdit::etString, 0, fmt::clWindow, xPole, 172, 312);
    scUzivatel->setReadOnly(true);
    scUzivatel->setColor(fmt::colorFromBgr(fmt::clBtnFace));

    ok_storno(this);
    btOk->setGeometry(sirkaOkna - 24 - 2 * 85 - 8, 226, 85, 27);
    btStorno->setGeometry(sirkaOkna - 24 - 85, 226, 85, 27);
    // Enter moves from field to field onto OK, and the next Enter presses it.
    btOk->setAutoDefault(true);
    btStorno->setAutoDefault(true);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setGeometry(0, vyskaOkna - 20, sirkaOkna, 20);

    ui::setTabChain({ scDatumOd, scCasOd, scDatumDo, scCasDo, scDuvod, scMisto, btOk, btStorno, scUzivatel });

    connect(scDatumDo, &TkdEdit::entered, this, [this] { scDatumDoEnter(); });
    // An error box of the proposal gives the focus back to the end time without that
    // being a new entry, so the proposal does not run again.
    connect(scCasDo, &TkdEdit::entered, this, [this] { ui::guarded([this] { scCasDoEnter(); }); });

    FormCreate();
}

void TFRezVozDet::FormCreate()
{
    setWindowTitle(QStringLiteral("Rezervace vozidla"));
    Panel1->nacti_obrazek();
}

void TFRezVozDet::nastav_prostredek(const QString& IdVozu, const QString& NazevVozu, const QString& IdRezervace)
{
    m_idVozu = IdVozu;
    m_nazevVozu = NazevVozu;
    m_idRezervace = IdRezervace;
}

void TFRezVozDet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    ui::centerOnMainWindow(this);
    FormShow();
}

void TFRezVozDet::FormShow()
{
    scVozidlo->setText(m_nazevVozu);
    scDatumOd->setFocus(Qt::OtherFocusReason);
}

void TFRezVozDet::acStornoExecute()
{
    reject();
}

void TFRezVozDet::acOKExecute()
{
    if (!potvrd_opravu(typ_editace))
        return;
    if (ukaz_chyby(kontrola())) {
        scDatumOd->setFocus(Qt::OtherFocusReason);
        return;
    }
    accept();
}

QStringList TFRezVozDet::kontrola()
{
    QStringList chyby;
    const bool obe_data = !scDatumOd->text().isEmpty() && !scDatumDo->text().isEmpty();
    if (obe_data) {
        const int pocet = pocet_kryti();
        if (pocet > 0)
            chyby << text_kryti(pocet);
        const QDate od = fmt::strToDate(scDatumOd->text());
        const QDate do_ = fmt::strToDate(scDatumDo->text());
        if (od.year() != do_.year())
            chyby << rsRezervaceJedenRok;
        if (do_ < od)
            chyby << rsDatumOdVetsi;
    }
    if (scDatumOd->text().isEmpty())
        chyby << rsDatumOdVyplnit;
    if (scDatumDo->text().isEmpty())
        chyby << rsDatumDoVyplnit;
    if (scDuvod->text().isEmpty())
        chyby << rsDuvodVyplnit;
    return chyby;
}

int TFRezVozDet::pocet_kryti()
{
    // Both bounds are converted before the count starts its transaction, so a text that
    // is no date and time leaves no transaction behind.
    const QDateTime od = fmt::strToDateTime(scDatumOd->text() + u' ' + scCasOd->text());
    const QDateTime do_ = fmt::strToDateTime(scDatumDo->text() + u' ' + scCasDo->text());
    const bool oprava = typ_editace == 2;
    SqlParametry parametry;
    if (oprava)
        parametry << qMakePair(QStringLiteral("Id"), QVariant(m_idRezervace));
    parametry << qMakePair(QStringLiteral("Id_Voz"), QVariant(m_idVozu)) << qMakePair(QStringLiteral("Od"), QVariant(od))
              << qMakePair(QStringLiteral("Do"), QVariant(do_));
    return sql_kontrola(dm->IBCQuery1, oprava ? dm->sql_0026 : dm->sql_0025, parametry);
}

void TFRezVozDet::scDatumDoEnter()
{
    if (!scDatumOd->text().isEmpty() && scDatumDo->text().isEmpty())
        scDatumDo->setText(scDatumOd->text());
}

void TFRezVozDet::scCasDoEnter()
{
    if (scCasOd->text().isEmpty())
        return;
    if (!scCasDo->text().isEmpty() && scCasDo->text() != QStringLiteral("0:00"))
        return;
    const QTime od = fmt::strToTime(scCasOd->text());
    const QTime konec = fmt::encodeTime(quint16(od.hour() + VychoziDelkaRezervace), od.minute(), 0);
    scCasDo->setText(hodiny_a_minuty(fmt::timeToStr(konec)));
}
