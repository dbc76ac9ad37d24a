#include "app/records/Unit3.h"

#include "app/data/DetailDialog.h"
#include "app/records/PacientiPrvky.h"
#include "controls/kodraEdit.h"
#include "platform/formats/Numbers.h"
#include "platform/ui/ControlFocus.h"
#include "platform/ui/WindowPlacement.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

TForm3* Form3 = nullptr;

namespace {

constexpr int sirkaOkna = 420;
constexpr int xPole = 90;
constexpr int nejmensiRocnik = 1800;
constexpr int nejvetsiRocnik = 2100;

} // namespace

QStringList kontrola_pacienta(
    const QString& prijmeni, const QString& jmeno, const QString& rocnik, const QString& adresa)
{
    QStringList chyby;
    if (prijmeni.isEmpty())
        chyby << QStringLiteral("Příjmení musí být vyplněno.");
    if (jmeno.isEmpty())
        chyby << QStringLiteral("Jméno musí být vyplněno.");
    int rok = 0;
    if (!fmt::tryStrToInt(rocnik, rok) || rok < nejmensiRocnik || rok > nejvetsiRocnik)
        chyby << QStringLiteral("Ročník narození musí být vyplněn a být v rozmezí 1800 až 2100.");
    if (adresa.isEmpty())
        chyby << QStringLiteral("Adresa musí být vyplněna.");
    return chyby;
}

TForm3::TForm3(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form3"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    setFont(font);

    acUlozit = akce_okna(
        this, "acUlozit", QStringLiteral("uložit"), QKeySequence(Qt::Key_F2), [this] { acUlozitExecute(); });
    acZpet
        = akce_okna(this, "acZpet", QStringLiteral("zpět"), QKeySequence(Qt::Key_Escape), [this] { acZpetExecute(); });

    setFixedSize(sirkaOkna, 205);
    int y = horni_panel(this, acUlozit, acZpet, btUlozit, btZpet) + 16;
    auto radek = [&](const QString& text, const char* jmeno, TkdEdit::TEditType druh, int delka, int sirka) {
        popisek(this, text, 16, y + 3);
        TkdEdit* e = vstup(this, jmeno, druh, delka, QRect(xPole, y, sirka, 21));
        y += 28;
        return e;
    };
    scJmeno = radek(QStringLiteral("jméno"), "scJmeno", TkdEdit::etString, 20, 170);
    scPrijmeni = radek(QStringLiteral("příjmení"), "scPrijmeni", TkdEdit::etString, 20, 170);
    scRocnik = radek(QStringLiteral("ročník"), "scRocnik", TkdEdit::etInteger, 4, 50);
    scRocnik->setAlignment(TkdEdit::taRightJustify);
    scAdresa = radek(QStringLiteral("adresa"), "scAdresa", TkdEdit::etString, 100, sirkaOkna - xPole - 16);
    scPozornost = new QCheckBox(QStringLiteral("tento pacient vyžaduje další pozornost"), this);
    scPozornost->setObjectName(QStringLiteral("scPozornost"));
    scPozornost->adjustSize();
    scPozornost->move(xPole, y);

    ui::setTabChain({ scJmeno, scPrijmeni, scRocnik, scAdresa, scPozornost, btUlozit, btZpet });
}

TForm3::~TForm3()
{
    if (Form3 == this)
        Form3 = nullptr;
}

void TForm3::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    ui::centerOnMainWindow(this);
    FormShow();
}

void TForm3::FormShow()
{
    setWindowTitle(QStringLiteral("pacient"));
    scJmeno->setFocus();
}

void TForm3::acUlozitExecute()
{
    setResult(QDialog::Rejected);
    if (ukaz_chyby(kontrola_pacienta(scPrijmeni->text(), scJmeno->text(), scRocnik->text(), scAdresa->text()))) {
        scJmeno->setFocus();
        return;
    }
    accept();
}

void TForm3::acZpetExecute()
{
    reject();
}
