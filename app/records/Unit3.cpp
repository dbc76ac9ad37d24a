#include "app/records/Unit3.h"

#include "controls/kodraEdit.h"
#include "platform/formats/Numbers.h"
#include "platform/ui/ControlFocus.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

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
    : TDialogPacientu(parent, "Form3", QStringLiteral("pacient"), QSize(sirkaOkna, 205))
{
    int y = horniOkraj() + 16;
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

QStringList TForm3::kontrola() const
{
    return kontrola_pacienta(scPrijmeni->text(), scJmeno->text(), scRocnik->text(), scAdresa->text());
}
