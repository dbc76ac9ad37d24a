#include "app/main/UNast.h"

#include "app/data/Hlavicka.h"
#include "app/data/Prava.h"
#include "app/data/Udm.h"
#include "controls/kodraEdit.h"
#include "controls/kodra_ruzne.h"
#include "platform/formats/BgrColor.h"
#include "platform/ui/ControlLook.h"
#include "platform/ui/ActionButton.h"
#include "platform/ui/ControlFocus.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WindowPlacement.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

TFNast* FNast = nullptr;

namespace {

const QString rsOpravaUdaju = QStringLiteral("Oprava údajů");

constexpr int sirkaOkna = 535;
constexpr int vyskaOkna = 350;
constexpr int xPopisek = 24;
constexpr int xPole = 104;
constexpr int sirkaPole = 209;
constexpr int xPriklad = 332;
constexpr int yPrvniRadek = 84;
constexpr int krokRadku = 32;

QLabel* popisek(QWidget* parent, const QString& text, int x, int y, quint32 barva = fmt::clWindowText)
{
    auto* l = new QLabel(text, parent);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, fmt::colorFromBgr(barva));
    l->setPalette(pal);
    l->adjustSize();
    l->move(x, y);
    return l;
}

QPushButton* tlacitko(QWidget* parent, QAction* akce, const char* jmeno, int x)
{
    QPushButton* b = ui::actionButton(akce, parent);
    b->setObjectName(QString::fromLatin1(jmeno));
    b->setGeometry(x, vyskaOkna - 44, 90, 30);
    return b;
}

// In the order the snapshot and udaje() use.
QStringList promenne()
{
    return { DatabasePath, DatabaseName, DatabasePort, DatabaseUser, DatabasePassword, DatabaseFirebird };
}

void nastav_promenne(const QStringList& h)
{
    DatabasePath = h[0];
    DatabaseName = h[1];
    DatabasePort = h[2];
    DatabaseUser = h[3];
    DatabasePassword = h[4];
    DatabaseFirebird = h[5];
}

} // namespace

TFNast::TFNast(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FNast"));
    setWindowTitle(QStringLiteral("FNast"));
    setFixedSize(sirkaOkna, vyskaOkna);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    setFont(font);

    Panel1 = new THlavicka(this, 41, 0x804000, QStringLiteral("Nastavení připojení"));
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, sirkaOkna, 41);

    Label6 = popisek(this, QStringLiteral("Příklad nastavení"), xPriklad, yPrvniRadek - 24, 0xFF8000);
    Label6->setObjectName(QStringLiteral("Label6"));

    struct Radek
    {
        TkdEdit*& pole;
        const char* jmeno;
        QString popis;
        QString priklad;
    };
    const Radek radky[] = {
        { scDatabasePath, "scDatabasePath", QStringLiteral("Server"), QStringLiteral("192.168.1.10") },
        { scDatabasePort, "scDatabasePort", QStringLiteral("Port"), QStringLiteral("3050") },
        { scDatabaseName, "scDatabaseName", QStringLiteral("Databáze"), QStringLiteral("MojeDatabase1") },
        { scDatabaseUser, "scDatabaseUser", QStringLiteral("Uživatel"), QStringLiteral("SYSDBA") },
        { scDatabasePassword, "scDatabasePassword", QStringLiteral("Heslo"), QStringLiteral("plumgrove") },
        { scDatabaseFirebird, "scDatabaseFirebird", QStringLiteral("Firebird"), QString() },
    };
    int y = yPrvniRadek;
    for (const Radek& r : radky) {
        r.pole = new TkdEdit(this);
        r.pole->setObjectName(QString::fromLatin1(r.jmeno));
        r.pole->setEditType(TkdEdit::etString);
        r.pole->setMaxLength(0);
        r.pole->setSwitchAmong(TkdEdit::saEnter);
        r.pole->setColorEnter(fmt::colorFromBgr(fmt::clWindow));
        r.pole->setGeometry(xPole, y, sirkaPole, 21);
        popisek(this, r.popis, xPopisek, y + 3);
        if (!r.priklad.isEmpty())
            popisek(this, r.priklad, xPriklad, y + 3, 0x808080);
        y += krokRadku;
    }
    // The client library's path is long: its field takes the example column too.
    scDatabaseFirebird->resize(sirkaOkna - xPole - 24, scDatabaseFirebird->height());
    ui::showPasswordAsStars(scDatabasePassword);

    acOk = new QAction(QStringLiteral("OK"), this);
    acOk->setObjectName(QStringLiteral("acOk"));
    acOk->setShortcut(QKeySequence(Qt::Key_F2));
    acStorno = new QAction(QStringLiteral("Storno"), this);
    acStorno->setObjectName(QStringLiteral("acStorno"));
    acStorno->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(acOk);
    addAction(acStorno);
    connect(acOk, &QAction::triggered, this, [this] { ui::guarded([this] { acOkExecute(); }); });
    connect(acStorno, &QAction::triggered, this, [this] { acStornoExecute(); });

    btOk = tlacitko(this, acOk, "btOk", sirkaOkna - 24 - 2 * 90 - 10);
    btStorno = tlacitko(this, acStorno, "btStorno", sirkaOkna - 24 - 90);

    ui::setTabChain({ btOk, btStorno, scDatabasePath, scDatabasePort, scDatabaseName, scDatabaseUser, scDatabasePassword, scDatabaseFirebird });

    FormCreate();
}

void TFNast::FormCreate()
{
    Panel1->nacti_obrazek();
}

void TFNast::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // Owned by the application, yet centred on the main window.
    ui::centerOnMainWindow(this);
    FormShow();
}

void TFNast::FormShow()
{
    Panel1->nacti_obrazek();
    scDatabasePath->setFocus();
    scDatabasePath->setText(DatabasePath);
    scDatabaseName->setText(DatabaseName);
    scDatabasePort->setText(DatabasePort);
    scDatabaseUser->setText(DatabaseUser);
    scDatabaseFirebird->setText(DatabaseFirebird);
    scDatabasePassword->setText(DatabasePassword);
    ulozene_udaje = udaje();
}

QStringList TFNast::udaje() const
{
    return { scDatabasePath->text(), scDatabaseName->text(), scDatabasePort->text(), scDatabaseUser->text(),
        scDatabasePassword->text(), scDatabaseFirebird->text() };
}

bool TFNast::zmena_udaju() const
{
    return udaje() != ulozene_udaje;
}

void TFNast::acOkExecute()
{
    const QStringList hodnoty = udaje();
    const bool zmena = zmena_udaju();
    if (zmena && !ma_opravneni(povolene_akce().acNastaveni))
        return;
    SkryjBublinu skryj;
    zobraz_bublinu(true);
    if (zmena) {
        if (dotaz(rsUlozitZmeny, rsOpravaUdaju))
            uloz_nastaveni(hodnoty);
        // Only now: after a failed save the window stays open, and a further OK has to
        // ask and try again rather than take the typed values as stored.
        ulozene_udaje = hodnoty;
    }
    accept();
}

void TFNast::uloz_nastaveni(const QStringList& hodnoty)
{
    const QStringList predtim = promenne();
    nastav_promenne(hodnoty);
    try {
        dm->zapis_nastaveni_database();
    } catch (...) {
        // Nothing was written, so the program goes on with what the file still holds.
        nastav_promenne(predtim);
        throw;
    }
    dm->otevri_databazi();
}

void TFNast::acStornoExecute()
{
    reject();
}
