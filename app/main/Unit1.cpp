#include "app/main/Unit1.h"

#include "app/data/Hlavicka.h"
#include "app/data/Konfigurace.h"
#include "app/data/Prava.h"
#include "app/data/Udm.h"
#include "app/main/ULogin.h"
#include "app/main/UNast.h"
#include "app/main/UZmeny.h"
#include "app/main/ZmenaHesla.h"
#include "app/records/URezVoz.h"
#include "app/records/Unit2.h"
#include "app/records/UUziv.h"
#include "app/records/UVozy.h"
#include "app/records/UNepr.h"
#include "platform/formats/BgrColor.h"
#include "platform/formats/FormatSettings.h"
#include "platform/ui/ActionButton.h"
#include "platform/ui/ControlFocus.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/ui/WindowTitle.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

TForm1* Form1 = nullptr;

namespace {

const QString rsNespravneHodnoty = QStringLiteral("Nesprávné připojovací hodnoty. Aplikace bude ukončena.");

// A quiet decoration beside the buttons: a calendar page and the care cross.
QPixmap dekorace()
{
    QPixmap p(151, 205);
    p.fill(Qt::white);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(fmt::colorFromBgr(0x0000AA), 3));
    g.setBrush(fmt::colorFromBgr(0xF7FCF5));
    g.drawRoundedRect(QRectF(16, 30, 119, 130), 8, 8);
    g.fillRect(QRectF(17.5, 31.5, 116, 26), fmt::colorFromBgr(0x0000AA));
    g.setPen(QPen(QColor(200, 200, 200), 1));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c)
            g.drawRect(QRectF(26 + c * 20, 68 + r * 21, 14, 14));
    g.setPen(Qt::NoPen);
    g.setBrush(fmt::colorFromBgr(0x0000AA));
    g.drawRect(QRectF(62, 168, 28, 9));
    g.drawRect(QRectF(71.5, 159, 9, 27));
    return p;
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
              | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form1"));
    ui::setMainWindow(this);
    // Empty until the first login ends, also on the title bar.
    ui::keepEmptyTitleEmpty(this);
    resize(648, 438);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    setFont(font);

    Panel1 = new THlavicka(this, 65, 0x0000AA, QString());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->Label1->hide();
    Label2 = new QLabel(QStringLiteral("informační systém Velsora"), Panel1);
    QFont titleFont(QStringLiteral("Times New Roman"));
    titleFont.setPixelSize(27);
    titleFont.setItalic(true);
    Label2->setFont(titleFont);
    Label1 = new QLabel(QStringLiteral("verze 10"), Panel1);
    QFont versionFont(QStringLiteral("Arial"));
    versionFont.setPixelSize(13);
    versionFont.setBold(true);
    Label1->setFont(versionFont);
    for (QLabel* l : { Label1, Label2 }) {
        QPalette lp = l->palette();
        lp.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(lp);
        l->adjustSize();
    }
    Label2->move(16, 8);
    Label1->move(Label2->x() + Label2->width() + 12, 8 + Label2->height() - Label1->height() - 3);

    Image2 = new QLabel(this);
    Image2->setPixmap(dekorace());
    Image2->setGeometry(466, 90, 151, 205);

    auto akce = [this](const char* jmeno, const QString& text, void (TForm1::*handler)()) {
        auto* a = new QAction(text, this);
        a->setObjectName(QString::fromLatin1(jmeno));
        connect(a, &QAction::triggered, this, [this, handler] { ui::guarded([&] { (this->*handler)(); }); });
        return a;
    };
    acRezervaceVozidel = akce("acRezervaceVozidel", QStringLiteral("Rezervace prostředků"), &TForm1::acRezervaceVozidelExecute);
    acVozy = akce("acVozy", QStringLiteral("Prostředky"), &TForm1::acVozyExecute);
    acPlanKal = akce("acPlanKal", QStringLiteral("Plánovací kalendář"), &TForm1::acPlanKalExecute);
    acDekurz = akce("acDekurz", QStringLiteral("Pacienti a dekurz"), &TForm1::acDekurzExecute);
    acUzivatele = akce("acUzivatele", QStringLiteral("Uživatelé"), &TForm1::acUzivateleExecute);
    acLogin = akce("acLogin", QStringLiteral("Přihlášení"), &TForm1::acLoginExecute);
    acZmenitHeslo = akce("acZmenitHeslo", QStringLiteral("Změnit heslo"), &TForm1::acZmenitHesloExecute);
    acNastaveni = akce("acNastaveni", QStringLiteral("Nastavení připojení"), &TForm1::acNastaveniExecute);
    acKonec = akce("acKonec", QStringLiteral("konec"), &TForm1::acKonecExecute);
    acZmenyVProgramu = akce("acZmenyVProgramu", QStringLiteral("Změny v programu"), &TForm1::acZmenyVProgramuExecute);

    const int left = 24, right = 240, top = 90, step = 50;
    Button4 = tlacitko(acRezervaceVozidel, left, top);
    Button2 = tlacitko(acVozy, left, top + step);
    Button3 = tlacitko(acPlanKal, left, top + 2 * step);
    Button9 = tlacitko(acDekurz, left, top + 3 * step);
    Button1 = tlacitko(acUzivatele, right, top);
    Button6 = tlacitko(acLogin, right, top + step);
    Button8 = tlacitko(acZmenitHeslo, right, top + 2 * step);
    Button5 = tlacitko(acNastaveni, right, top + 3 * step);
    Button7 = tlacitko(acKonec, right, 360);
    ui::setTabChain({ Button4, Button2, Button3, Button9, Button1, Button6, Button8, Button5, Button7 });

    SpeedButton1 = ui::actionButton(acZmenyVProgramu, this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setFlat(true);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    QFont linkFont = font;
    linkFont.setUnderline(true);
    SpeedButton1->setFont(linkFont);
    SpeedButton1->adjustSize();
    SpeedButton1->move(648 - SpeedButton1->width() - 8, 438 - SpeedButton1->height() - 6);

    FormCreate();
}

QPushButton* TForm1::tlacitko(QAction* akce, int x, int y)
{
    QPushButton* b = ui::actionButton(akce, this);
    b->setObjectName(QStringLiteral("bt") + akce->objectName().mid(2));
    b->setGeometry(x, y, 204, 41);
    return b;
}

void TForm1::FormCreate()
{
    // Every date and number conversion relies on these; set before any other window exists.
    fmt::fixProgramFormats();
    setWindowTitle(QString());
    // Until somebody logs in, only what needs no rights is open.
    nastav_akce();
}

void TForm1::showEvent(QShowEvent* event)
{
    if (!m_shown)
        ui::centerOnScreen(this);
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // The start-up runs once the message loop is going, as on the original platform, so
    // that ending the program from it ends the loop.
    QTimer::singleShot(0, this, [this] {
        FormShow();
        Q_EMIT startDokoncen();
    });
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The header follows the window's width; the buttons keep their places.
    Panel1->setGeometry(0, 0, width(), Panel1->height());
}

void TForm1::FormShow()
{
    Panel1->nacti_obrazek();
    const QString ini = cesta_konfigurace(AdresarProgramu);
    if (QFileInfo::exists(ini)) {
        pripoj_a_prihlas();
        return;
    }
    acNastaveniExecute();
    if (QFileInfo::exists(ini)) {
        pripoj_a_prihlas();
        return;
    }
    ui::showMessage(rsNespravneHodnoty);
    close(); // the main window: closing it ends the program
    QCoreApplication::quit();
}

void TForm1::pripoj_a_prihlas()
{
    // The busy window goes before the error box can show: it stays on top and would cover it.
    const bool pripojeno = ui::guarded([] {
        SkryjBublinu skryj;
        dm->nacti_nastaveni_database();
        dm->otevri_databazi();
    });
    if (pripojeno)
        acLoginExecute();
}

void TForm1::acLoginExecute()
{
    if (!FLogin)
        FLogin = new TFLogin;
    FLogin->exec();
    PrihlaseniProbehlo = true;
    setWindowTitle(QStringLiteral("přihlášený uživatel: ") + PrihlasenyJmeno);
    nastav_akce();
}

void TForm1::nastav_akce()
{
    const PovoleneAkce a = povolene_akce();
    acPlanKal->setEnabled(a.acPlanKal);
    acRezervaceVozidel->setEnabled(a.acRezervaceVozidel);
    acUzivatele->setEnabled(a.acUzivatele);
    acVozy->setEnabled(a.acVozy);
    acNastaveni->setEnabled(a.acNastaveni);
    acZmenitHeslo->setEnabled(a.acZmenitHeslo);
    acDekurz->setEnabled(a.acDekurz);
}

void TForm1::acZmenitHesloExecute()
{
    zmen_heslo(this); // checks the rights itself
}

void TForm1::acKonecExecute()
{
    close();
}

void TForm1::acRezervaceVozidelExecute()
{
    if (!ma_opravneni(povolene_akce().acRezervaceVozidel))
        return;
    if (!FRezVoz)
        FRezVoz = new TFRezVoz;
    FRezVoz->exec();
}

void TForm1::acVozyExecute()
{
    if (!ma_opravneni(povolene_akce().acVozy))
        return;
    if (!FVozy)
        FVozy = new TFVozy;
    FVozy->exec();
}

void TForm1::acPlanKalExecute()
{
    if (!ma_opravneni(povolene_akce().acPlanKal))
        return;
    if (!FNepr)
        FNepr = new TFNepr;
    FNepr->exec();
}

void TForm1::acDekurzExecute()
{
    if (!ma_opravneni(povolene_akce().acDekurz))
        return;
    if (!Form2)
        Form2 = new TForm2(this);
    Form2->exec();
}

void TForm1::acUzivateleExecute()
{
    if (!ma_opravneni(povolene_akce().acUzivatele))
        return;
    if (!FUziv)
        FUziv = new TFUziv;
    FUziv->exec();
}

void TForm1::acNastaveniExecute()
{
    if (!ma_opravneni(povolene_akce().acNastaveni))
        return;
    if (!FNast)
        FNast = new TFNast;
    FNast->exec();
    // A save reconnects, and a failed reconnect leaves no connection: the rule for the
    // settings depends on it.
    nastav_akce();
}

void TForm1::acZmenyVProgramuExecute()
{
    if (!FZmeny)
        FZmeny = new TFZmeny(this);
    FZmeny->exec();
}
