#include "app/main/UZmeny.h"

#include "platform/formats/BgrColor.h"
#include "platform/ui/WindowPlacement.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TFZmeny* FZmeny = nullptr;

namespace {

struct Verze
{
    int cislo;
    const char* datum;
    QStringList zmeny;
};

const QList<Verze>& verze()
{
    static const QList<Verze> v {
        { 10, "20. 12. 2020",
            {
                QStringLiteral("přepracovány databázové komponenty a práce s transakcemi"),
                QStringLiteral("nastavitelné umístění klientské knihovny Firebird"),
                QStringLiteral("seznamy roků rozšířeny až do roku 2050"),
                QStringLiteral("obrázek záhlaví a přehled změn jsou součástí programu"),
                QStringLiteral("nové nastavení připojení k databázi"),
                QStringLiteral("instalace s vestavěným serverem Firebird 2.5, nezávislá na dřívější instalaci"),
                QStringLiteral("přepracován instalační program"),
            } },
        { 9, "5. 12. 2017",
            {
                QStringLiteral("opravena chyba knihovny klientských datových sad, knihovna je nyní přímo součástí "
                               "programu"),
            } },
        { 8, "27. 11. 2017",
            {
                QStringLiteral("rok 2017 se v seznamech roků již nezobrazuje dvakrát"),
            } },
        { 7, "10. 9. 2013",
            {
                QStringLiteral("opraveny titulky oken pacientů a dekurzu"),
                QStringLiteral("rezervace vozidel se nyní nazývají rezervace prostředků, vozidla prostředky"),
            } },
        { 6, "2. 6. 2013",
            {
                QStringLiteral("samostatný přístup lékařů a sester k dekurzu"),
                QStringLiteral("nová položka hlavní nabídky Pacienti a dekurz"),
            } },
        { 5, "28. 8. 2012",
            {
                QStringLiteral("samostatný přístup lékařů a sester k dekurzu"),
                QStringLiteral("nová položka hlavní nabídky Pacienti a dekurz"),
            } },
        { 4, "10. 11. 2009",
            {
                QStringLiteral("server se zadává jménem místo IP adresy"),
                QStringLiteral("plánovací kalendář je řazen podle příjmení a jména"),
            } },
        { 3, "25. 9. 2009",
            {
                QStringLiteral("rezervace vozidla ani nepřítomnost uživatele nesmí zasahovat do dvou roků"),
            } },
        { 2, "23. 9. 2009",
            {
                QStringLiteral("kontrola překrývání rezervací vozidel"),
                QStringLiteral("větší plán rezervací, přesunutá tlačítka a filtry"),
                QStringLiteral("oprava rezervací"),
                QStringLiteral("přísnější uplatnění práv v rezervacích"),
                QStringLiteral("každé vozidlo se kreslí vlastní barvou"),
                QStringLiteral("rezervace jsou řazeny podle data začátku"),
                QStringLiteral("ve sloupci uživatele se zobrazuje číslo uživatele"),
                QStringLiteral("vozidlu lze přiřadit libovolnou barvu"),
                QStringLiteral("nepřítomnosti jsou řazeny podle data začátku a mají čas od a čas do"),
                QStringLiteral("hlavní nabídka: změna hesla a přehled změn v programu"),
            } },
        { 1, "31. 8. 2009",
            {
                QStringLiteral("první verze"),
            } },
    };
    return v;
}

} // namespace

QString zmeny_v_programu()
{
    QStringList radky {
        QStringLiteral("IS Velsora - informační systém pečovatelské služby"),
        QStringLiteral("Autor: vývojový tým IS Velsora"),
        QStringLiteral("Další naše programy: evidence docházky, sklad a výdej materiálu,"),
        QStringLiteral("kniha jízd a správa vozového parku."),
        QString(70, u'='),
    };
    for (const Verze& v : verze()) {
        radky << QString();
        radky << QStringLiteral("verze %1 (%2)").arg(v.cislo).arg(QString::fromUtf8(v.datum));
        radky << QString(40, u'-');
        for (const QString& z : v.zmeny)
            radky << QStringLiteral("- ") + z;
    }
    return radky.join(u'\n');
}

TFZmeny::TFZmeny(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Změny v programu"));
    setSizeGripEnabled(true);
    resize(717, 469);
    QFont pismo(QStringLiteral("Arial"));
    pismo.setPixelSize(12);
    setFont(pismo);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette barvy = Memo1->palette();
    barvy.setColor(QPalette::Text, fmt::colorFromBgr(0x804000));
    Memo1->setPalette(barvy);
    Memo1->setPlainText(zmeny_v_programu());

    Button1 = new QPushButton(QStringLiteral("Zpět"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    connect(Button1, &QPushButton::clicked, this, &TFZmeny::Button1Click);

    auto* dole = new QHBoxLayout;
    dole->addStretch();
    dole->addWidget(Button1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo1);
    layout->addLayout(dole);
}

void TFZmeny::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    ui::centerOnMainWindow(this);
    FormShow();
}

void TFZmeny::FormShow()
{
    Button1->setFocus(Qt::OtherFocusReason);
}

void TFZmeny::Button1Click()
{
    reject();
}
