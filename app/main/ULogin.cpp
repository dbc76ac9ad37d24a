#include "app/main/ULogin.h"

#include "app/data/Hlavicka.h"
#include "app/data/SqlBeh.h"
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
#include <QHideEvent>
#include <QShowEvent>
#include <optional>

TFLogin* FLogin = nullptr;

namespace {

const QString rsNeexistujiciUzivatel = QStringLiteral("Neexistující uživatel");
const QString rsNespravneHeslo = QStringLiteral("Nesprávné heslo");

struct Uzivatel
{
    QString Id;
    QString CeleJmeno;
    QString Heslo;
    quint16 Prava = 0;
};

// The look-up runs on the data module's shared query and transaction, which the other
// windows use next; whatever way it ends, the query is closed and the transaction ended,
// committed after a good read and rolled back after a failed one.
class KonecCteni
{
public:
    explicit KonecCteni(fb::Query& q)
        : m_q(q)
    {
    }
    ~KonecCteni()
    {
        if (m_ukonceno)
            return;
        m_q.close();
        if (m_q.transaction())
            m_q.transaction()->rollbackAfterFailure();
    }
    KonecCteni(const KonecCteni&) = delete;
    KonecCteni& operator=(const KonecCteni&) = delete;

    void ukonci()
    {
        m_q.close();
        if (m_q.transaction() && m_q.transaction()->active())
            m_q.transaction()->commit();
        m_ukonceno = true;
    }

private:
    fb::Query& m_q;
    bool m_ukonceno = false;
};

// The user with this number, when exactly one has it: a number held twice identifies
// nobody.
std::optional<Uzivatel> najdi_uzivatele(const QString& Cislo)
{
    fb::Query& q = dm->IBCQuery1;
    KonecCteni konec(q);
    const SqlParametry parametry { { QStringLiteral("Cislo"), Cislo } };
    std::optional<Uzivatel> nalezeny;
    sql_vyber(q, dm->sql_0021, parametry);
    if (q.field(QStringLiteral("Pocet")).toInt() == 1) {
        sql_vyber(q, dm->sql_0020, parametry);
        // The row may have gone between the count and the select.
        if (!q.eof()) {
            nalezeny = Uzivatel {
                q.field(QStringLiteral("Id")).toString(),
                q.field(QStringLiteral("CeleJmeno")).toString(),
                q.field(QStringLiteral("Heslo")).toString(),
                static_cast<quint16>(q.field(QStringLiteral("Prava")).toInt()),
            };
        }
    }
    konec.ukonci();
    return nalezeny;
}

} // namespace

QString prihlas_uzivatele(const QString& Cislo, const QString& Heslo)
{
    PrihlasenyId.clear();
    PrihlasenyJmeno.clear();
    PrihlasenyPrava = 0;

    const std::optional<Uzivatel> uzivatel = najdi_uzivatele(Cislo);
    if (!uzivatel)
        return rsNeexistujiciUzivatel;
    if (Heslo != desifruj_heslo(uzivatel->Heslo))
        return rsNespravneHeslo;

    PrihlasenyId = uzivatel->Id;
    PrihlasenyJmeno = uzivatel->CeleJmeno;
    PrihlasenyPrava = uzivatel->Prava;
    return QString();
}

TFLogin::TFLogin(QWidget* parent)
    : QDialog(parent)
{
    setFixedSize(364, 223);
    QFont pismo(QStringLiteral("Arial"));
    pismo.setPixelSize(12);
    setFont(pismo);

    Panel1 = new THlavicka(this, 41, 0x804000, QStringLiteral("Přihlášení"));
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, width(), 41);

    auto pole = [this](const QString& jmeno, TkdEdit::TEditType druh, int delka, int y) {
        auto* e = new TkdEdit(this);
        e->setObjectName(jmeno);
        e->setEditType(druh);
        e->setMaxLength(delka);
        e->setSwitchAmong(TkdEdit::saEnter);
        e->setColorEnter(fmt::colorFromBgr(0x80FFFF));
        e->setGeometry(136, y, 160, 22);
        return e;
    };
    auto popisek = [this](const QString& jmeno, const QString& text, int y) {
        auto* l = new QLabel(text, this);
        l->setObjectName(jmeno);
        l->setGeometry(68, y, 64, 22);
        return l;
    };
    Label4 = popisek(QStringLiteral("Label4"), QStringLiteral("Číslo"), 72);
    scCislo = pole(QStringLiteral("scCislo"), TkdEdit::etBarCode, 15, 72);
    Label3 = popisek(QStringLiteral("Label3"), QStringLiteral("Heslo"), 108);
    scHeslo = pole(QStringLiteral("scHeslo"), TkdEdit::etString, 20, 108);
    ui::showPasswordAsStars(scHeslo);
    Label4->setBuddy(scCislo);
    Label3->setBuddy(scHeslo);

    acOk = new QAction(QStringLiteral("OK"), this);
    acOk->setObjectName(QStringLiteral("acOk"));
    acStorno = new QAction(QStringLiteral("Storno"), this);
    acStorno->setObjectName(QStringLiteral("acStorno"));
    connect(acOk, &QAction::triggered, this, &TFLogin::acOkExecute);
    connect(acStorno, &QAction::triggered, this, &TFLogin::acStornoExecute);

    btOk = ui::actionButton(acOk, this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setGeometry(100, 168, 80, 27);
    btStorno = ui::actionButton(acStorno, this);
    btStorno->setObjectName(QStringLiteral("btStorno"));
    btStorno->setGeometry(188, 168, 80, 27);
    // Enter in the password moves the focus onto OK, and the focused button takes the next
    // Enter.
    btOk->setAutoDefault(true);
    btStorno->setAutoDefault(true);

    ui::setTabChain({ scCislo, scHeslo, btOk, btStorno });

    FormCreate();
}

void TFLogin::FormCreate()
{
    setWindowTitle(QStringLiteral("Velsora"));
    Panel1->nacti_obrazek();
}

void TFLogin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    ui::centerOnScreen(this);
    FormShow();
}

void TFLogin::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // The window is kept for the next login: the password must not wait in it.
    if (!event->spontaneous())
        scHeslo->clear();
}

void TFLogin::FormShow()
{
    scCislo->clear();
    scHeslo->clear();
    scCislo->setFocus(Qt::OtherFocusReason);
}

void TFLogin::acOkExecute()
{
    QString zprava;
    const bool dokonceno = ui::guarded([&] {
        SkryjBublinu skryj;
        zobraz_bublinu(true);
        zprava = prihlas_uzivatele(scCislo->text(), scHeslo->text());
    });
    // After an error the window stays open for another attempt.
    if (!dokonceno)
        return;
    // The busy window is already hidden: it stays on top and would cover the message.
    if (!zprava.isEmpty()) {
        ui::showMessage(zprava);
        reject();
        return;
    }
    accept();
}

void TFLogin::acStornoExecute()
{
    reject();
}
