#include "app/records/URezVoz.h"

#include "app/data/DetailDialog.h"
#include "app/data/Hlavicka.h"
#include "app/data/Prava.h"
#include "app/data/SqlBeh.h"
#include "app/data/Udm.h"
#include "app/records/PlanRezervaci.h"
#include "app/records/URezVozDet.h"
#include "app/records/VyberMesice.h"
#include "app/records/ZapisRezervace.h"
#include "controls/kodraComboBox.h"
#include "controls/kodraEdit.h"
#include "controls/kodra_ruzne.h"
#include "platform/data/ClientDataSet.h"
#include "platform/fb/Query.h"
#include "platform/formats/BgrColor.h"
#include "platform/formats/Clock.h"
#include "platform/formats/ColorText.h"
#include "platform/formats/DateTime.h"
#include "platform/ui/ActionButton.h"
#include "platform/ui/ControlFocus.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WindowPlacement.h"

#include <QAction>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <algorithm>
#include <exception>

TFRezVoz* FRezVoz = nullptr;

namespace {

constexpr int sirkaOkna = 913;
constexpr int vyskaOkna = 636;

// The window's own statements: only the columns it shows, never a password.
const QStringList sql_vozy { QStringLiteral("SELECT Id, Typ, Barva FROM Vozy ORDER BY Typ") };
const QStringList sql_uzivatele { QStringLiteral("SELECT Id, CeleJmeno, Cislo, Prava FROM Uziv") };
// A reservation as stored now, for an edit: the month was read before another
// workstation's change, and saving what it showed would undo that change.
const QStringList sql_rezervace {
    QStringLiteral(
        "SELECT r.Id_Voz, r.Id_Uziv, r.DatumOd, r.DatumDo, r.CasOd, r.CasDo, r.Duvod, r.Misto, u.CeleJmeno, u.Cislo"),
    QStringLiteral("FROM RezVoz r LEFT OUTER JOIN Uziv u ON r.Id_Uziv = u.Id"),
    QStringLiteral("WHERE r.Id = :Id"),
};

// The frame round the list: a white rounded rectangle with a silver outline.
class TRamecek : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter g(this);
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(fmt::colorFromBgr(0xC0C0C0));
        g.setBrush(Qt::white);
        g.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 21, 21);
    }
};

// The list's display stays switched off while it is refilled, and is switched on again
// however the refill ends.
class VypnuteZobrazeni
{
public:
    explicit VypnuteZobrazeni(ds::DataSet& d)
        : m_d(d)
    {
        m_d.disableControls();
    }
    ~VypnuteZobrazeni() { m_d.enableControls(); }
    VypnuteZobrazeni(const VypnuteZobrazeni&) = delete;
    VypnuteZobrazeni& operator=(const VypnuteZobrazeni&) = delete;

private:
    ds::DataSet& m_d;
};

// The busy window goes when an error leaves the scope, before the error box shows (it
// would cover the box); on the normal path it stays for the reload that follows.
class BublinaDoChyby
{
public:
    BublinaDoChyby() { zobraz_bublinu(true); }
    ~BublinaDoChyby()
    {
        if (std::uncaught_exceptions() > m_chyby)
            zobraz_bublinu(false);
    }
    BublinaDoChyby(const BublinaDoChyby&) = delete;
    BublinaDoChyby& operator=(const BublinaDoChyby&) = delete;

private:
    int m_chyby = std::uncaught_exceptions();
};

TkdComboBox* vyber(QWidget* parent, const char* jmeno, const QStringList& polozky, int radku, int x, int sirka)
{
    auto* c = new TkdComboBox(parent);
    c->setObjectName(QString::fromLatin1(jmeno));
    c->addItems(polozky);
    c->setMaxVisibleItems(radku);
    c->setColorEnter(fmt::colorFromBgr(fmt::clWindow));
    c->setSwitchAmong(TkdComboBox::saEnter);
    c->setParentTagOnChange(0);
    c->setGeometry(x, 9, sirka, 23);
    return c;
}

QString text_data(const QVariant& datum)
{
    return datum.isNull() ? QString() : fmt::dateToStr(datum.toDate());
}

QString text_casu(const QVariant& cas)
{
    return cas.isNull() ? QString() : hodiny_a_minuty(fmt::timeToStr(cas.toTime()));
}

// What the window says once the month is read again after a save or delete that did not
// go through (nothing for one that did).
QString slovo_po_zapisu(VysledekZapisu::Stav stav)
{
    switch (stav) {
    case VysledekZapisu::Neexistuje:
        return rsZaznamNeexistuje;
    case VysledekZapisu::Neopravneno:
        return rsNemateOpravneni;
    case VysledekZapisu::JinyProstredek:
        return rsRezervacePreslaJinam;
    case VysledekZapisu::Zapsano:
    case VysledekZapisu::Kryje:
        break;
    }
    return QString();
}

TFRezVozDet* detail()
{
    if (!FRezVozDet)
        FRezVozDet = new TFRezVozDet;
    return FRezVozDet;
}

} // namespace

PravaRezervaci prava_rezervaci(
    quint16 prava, const QString& prihlasenyId, bool je_vuz, bool je_radek, const QString& id_uziv_radku)
{
    const bool zapisuje = prava >= 2 && prava <= 4;
    const bool cizi = prava == 3 || prava == 4;
    const bool vlastni = je_radek && id_uziv_radku == prihlasenyId;
    PravaRezervaci p;
    p.pridat = zapisuje && je_vuz;
    p.opravit = p.smazat = je_radek && (cizi || (zapisuje && vlastni));
    return p;
}

TFRezVoz::TFRezVoz(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FRezVoz"));
    setFixedSize(sirkaOkna, vyskaOkna);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    setFont(font);

    Panel1 = new THlavicka(this, 41, 0x804000, QStringLiteral("Rezervace prostředků"));
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, sirkaOkna, 41);
    int x = Panel1->Label1->geometry().right() + 20;
    cbVozy = vyber(Panel1, "cbVozy", {}, 30, x, 280);
    QFont tucne = cbVozy->font();
    tucne.setBold(true);
    cbVozy->setFont(tucne);
    Label2 = new QLabel(QStringLiteral("v období"), Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setPalette(Panel1->Label1->palette());
    Label2->adjustSize();
    Label2->move(x + 280 + 12, (41 - Label2->height()) / 2);
    x = Label2->geometry().right() + 12;
    cbRok = vyber(Panel1, "cbRok", roky_vyberu(), 30, x, 70);
    cbMesic = vyber(Panel1, "cbMesic", mesice_vyberu(), 20, x + 78, 110);

    Plan = new TPlanRezervaci(this);
    Plan->setObjectName(QStringLiteral("Plan"));
    Plan->setGeometry(0, 44, sirkaOkna, 378);

    auto akce = [this](const char* jmeno, const QString& text, void (TFRezVoz::*handler)()) {
        auto* a = new QAction(text, this);
        a->setObjectName(QString::fromLatin1(jmeno));
        addAction(a);
        connect(a, &QAction::triggered, this, [this, handler] { ui::guarded([&] { (this->*handler)(); }); });
        return a;
    };
    acZpet = akce("acZpet", QStringLiteral("Zpět"), &TFRezVoz::acZpetExecute);
    acZpet->setShortcut(QKeySequence(Qt::Key_Escape));
    acPridat = akce("acPridat", QStringLiteral("Přidat"), &TFRezVoz::acPridatExecute);
    acPridat->setShortcut(QKeySequence(Qt::Key_Insert));
    acOpravit = akce("acOpravit", QStringLiteral("Opravit"), &TFRezVoz::acOpravitExecute);
    acSmazat = akce("acSmazat", QStringLiteral("Smazat"), &TFRezVoz::acSmazatExecute);

    auto tlacitko = [this](QAction* a, const char* jmeno, int vlevo) {
        QPushButton* b = ui::actionButton(a, this);
        b->setObjectName(QString::fromLatin1(jmeno));
        b->setGeometry(vlevo, 425, 75, 25);
        // Enter in the list must not press a button.
        b->setAutoDefault(false);
        return b;
    };
    Button2 = tlacitko(acPridat, "Button2", 32);
    Button3 = tlacitko(acOpravit, "Button3", 113);
    Button4 = tlacitko(acSmazat, "Button4", 194);
    Button1 = tlacitko(acZpet, "Button1", 806);

    Shape1 = new TRamecek(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(8, 456, 897, 169);

    qRezVoz = new ds::ClientDataSet(
        {
            { QStringLiteral("Duvod"), ds::FieldType::String, 100 },
            { QStringLiteral("DatumOd"), ds::FieldType::Date },
            { QStringLiteral("DatumDo"), ds::FieldType::Date },
            { QStringLiteral("CasOd"), ds::FieldType::Time },
            { QStringLiteral("CasDo"), ds::FieldType::Time },
            { QStringLiteral("Misto"), ds::FieldType::String, 50 },
            { QStringLiteral("CeleJmeno"), ds::FieldType::String, 50 },
            { QStringLiteral("Pocitadlo"), ds::FieldType::Integer },
            { QStringLiteral("Id"), ds::FieldType::String, 32 },
            { QStringLiteral("Id_Uziv"), ds::FieldType::String, 32 },
        },
        this);
    qRezVoz->setObjectName(QStringLiteral("qRezVoz"));
    qRezVoz->createDataSet();
    qUziv = new ds::ClientDataSet(
        {
            { QStringLiteral("Id"), ds::FieldType::String, 32 },
            { QStringLiteral("CeleJmeno"), ds::FieldType::String, 50 },
            { QStringLiteral("Cislo"), ds::FieldType::String, 4 },
            { QStringLiteral("Prava"), ds::FieldType::SmallInt },
        },
        this);
    qUziv->setObjectName(QStringLiteral("qUziv"));
    qUziv->setIndexFieldNames(QStringLiteral("Cislo"));

    grRezVoz = new ui::DbGrid(this);
    grRezVoz->setObjectName(QStringLiteral("grRezVoz"));
    grRezVoz->setFrameShape(QFrame::NoFrame);
    grRezVoz->setGeometry(21, 466, 873, 151);
    grRezVoz->setColumnLines(true);
    grRezVoz->setRowLines(false);
    grRezVoz->setDataSet(qRezVoz);
    grRezVoz->setColumns({
        { QStringLiteral("DatumOd"), QStringLiteral("Datum od"), 78 },
        { QStringLiteral("CasOd"), QStringLiteral("Čas od"), 51 },
        { QStringLiteral("DatumDo"), QStringLiteral("Datum do"), 68 },
        { QStringLiteral("CasDo"), QStringLiteral("Čas do"), 50 },
        { QStringLiteral("Duvod"), QStringLiteral("Důvod"), 228 },
        { QStringLiteral("Misto"), QStringLiteral("Místo"), 185 },
        { QStringLiteral("CeleJmeno"), QStringLiteral("Uživatel"), 179 },
    });

    ui::setTabChain({ cbVozy, cbRok, cbMesic, Button2, Button3, Button4, Button1, grRezVoz });

    connect(qRezVoz, &ds::DataSet::dataChange, this, [this] { dsRezVozDataChange(); });
    connect(Plan, &TPlanRezervaci::pruhStisknut, this, [this](int p) { RezervaceMouseDown(p); });
    // Only the user's picks: the program's own selection of the first resource would
    // otherwise draw the plan twice.
    connect(cbMesic, &TkdComboBox::changed, this, [this] { ui::guarded([this] { cbMesicChange(); }); });
    connect(cbRok, &TkdComboBox::changed, this, [this] { ui::guarded([this] { cbRokChange(); }); });
    connect(cbVozy, &TkdComboBox::changed, this, [this] { ui::guarded([this] { cbVozyChange(); }); });

    FormCreate();
}

TFRezVoz::~TFRezVoz()
{
    if (FRezVoz == this)
        FRezVoz = nullptr;
}

void TFRezVoz::FormCreate()
{
    Panel1->nacti_obrazek();
    qUziv->createDataSet();
    // A year outside the list gets the nearest listed one.
    const QDate dnes = fmt::Clock::today();
    cbRok->setCurrentIndex(polozka_roku(dnes.year()));
    cbMesic->setCurrentIndex(dnes.month() - 1);
    Plan->nastav(kresli_kalendar(cbRok->currentText().toInt(), dnes.month()));
    dsRezVozDataChange();
}

void TFRezVoz::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    ui::centerOnMainWindow(this);
    FormShow();
}

void TFRezVoz::FormShow()
{
    setWindowTitle(QStringLiteral("Velsora Zelmora"));
    mesic_planu = quint16(cbMesic->currentIndex() + 1);
    rok_planu = cbRok->currentText().toInt();
    const bool nacteno = ui::guarded([this] {
        SkryjBublinu skryj;
        zobraz_bublinu(true);
        if (dm->IBCTransaction1.active())
            dm->IBCTransaction1.commit();
        nacti_vozy();
        nacti_uzivatele();
        obnov_plan();
    });
    if (!nacteno) {
        // Nothing of an earlier opening stays on show as if it were current.
        qRezVoz->emptyDataSet();
        Plan->nastav(kresli_kalendar(rok_planu, mesic_planu));
    }
}

QString TFRezVoz::vybrany_vuz() const
{
    return seznam_id_vozu.value(cbVozy->currentIndex());
}

void TFRezVoz::nacti_vozy()
{
    seznam_id_vozu.clear();
    seznam_barev_vozu.clear();
    cbVozy->clear();
    QStringList typy;
    sql_cti(dm->IBCQuery1, sql_vozy, {}, [&](const fb::Query& q) {
        seznam_id_vozu << q.field(QStringLiteral("Id")).toString();
        seznam_barev_vozu << q.field(QStringLiteral("Barva")).toString();
        typy << q.field(QStringLiteral("Typ")).toString();
    });
    cbVozy->addItems(typy);
    cbVozy->setCurrentIndex(typy.isEmpty() ? -1 : 0);
}

void TFRezVoz::nacti_uzivatele()
{
    QList<QVariantList> radky;
    sql_cti(dm->IBCQuery1, sql_uzivatele, {}, [&](const fb::Query& q) {
        radky << QVariantList { q.field(QStringLiteral("Id")), q.field(QStringLiteral("CeleJmeno")),
            q.field(QStringLiteral("Cislo")).toString(), q.field(QStringLiteral("Prava")).toInt() };
    });
    qUziv->emptyDataSet();
    qUziv->appendRecords(radky);
    qUziv->first();
}

void TFRezVoz::obnov_plan()
{
    Plan->nastav(kresli_kalendar(rok_planu, mesic_planu));
    {
        VypnuteZobrazeni vypnuto(*qRezVoz);
        nacti_rezervace(vybrany_vuz(), rok_planu, mesic_planu);
    }
    grRezVoz->setFocus();
}

void TFRezVoz::nacti_rezervace(const QString& Id_Voz, int rok, int mesic)
{
    qRezVoz->emptyDataSet();
    if (Id_Voz.isEmpty())
        return; // no resource: the empty month
    const QColor barva =
        fmt::colorFromBgr(fmt::colorFromTextOr(seznam_barev_vozu.value(cbVozy->currentIndex()), fmt::clGreen));
    QList<QVariantList> radky;
    QList<RezervaceVPlanu> pruhy;
    const SqlParametry parametry { { QStringLiteral("Id_Voz"), Id_Voz }, { QStringLiteral("rok"), rok },
        { QStringLiteral("mesic"), mesic } };
    sql_cti(dm->IBCQuery1, dm->sql_0019, parametry, [&](const fb::Query& q) {
        const int pocitadlo = int(radky.size()) + 1;
        const QString jmeno = q.field(QStringLiteral("CeleJmeno")).toString();
        const QString duvod = q.field(QStringLiteral("Duvod")).toString();
        const QString misto = q.field(QStringLiteral("Misto")).toString();
        const QVariant datumOd = q.field(QStringLiteral("DatumOd"));
        const QVariant datumDo = q.field(QStringLiteral("DatumDo"));
        const QVariant casOd = q.field(QStringLiteral("CasOd"));
        const QVariant casDo = q.field(QStringLiteral("CasDo"));
        radky << QVariantList { duvod, datumOd, datumDo, casOd, casDo, misto,
            q.field(QStringLiteral("Cislo")).toString() + QStringLiteral(" - ") + jmeno, pocitadlo,
            q.field(QStringLiteral("Id")), q.field(QStringLiteral("Id_Uziv")) };
        pruhy << RezervaceVPlanu { datumOd.toDate(), casOd.toTime(), datumDo.toDate(), casDo.toTime(), barva,
            pocitadlo, jmeno + QStringLiteral(", ") + duvod + QStringLiteral(", ") + misto };
    });
    // Each row in front of the one loaded before it: the list runs from the earliest
    // start, with the row loaded last current.
    qRezVoz->insertRecords(radky);
    qRezVoz->first();
    Plan->nastav(plan_mesice(rok, mesic, pruhy));
}

void TFRezVoz::cbMesicChange()
{
    mesic_planu = quint16(cbMesic->currentIndex() + 1);
    obnov_plan();
}

void TFRezVoz::cbRokChange()
{
    rok_planu = cbRok->currentText().toInt();
    obnov_plan();
}

void TFRezVoz::cbVozyChange()
{
    obnov_plan();
}

void TFRezVoz::RezervaceMouseDown(int Pocitadlo)
{
    qRezVoz->locate(QStringLiteral("Pocitadlo"), Pocitadlo);
}

void TFRezVoz::acZpetExecute()
{
    reject();
}

PravaRezervaci TFRezVoz::prava() const
{
    return prava_rezervaci(PrihlasenyPrava, PrihlasenyId, !vybrany_vuz().isEmpty(), !qRezVoz->isEmpty(),
        qRezVoz->value(QStringLiteral("Id_Uziv")).toString());
}

bool TFRezVoz::smi_menit(const QString& Id_Uziv) const
{
    return prava_rezervaci(PrihlasenyPrava, PrihlasenyId, !vybrany_vuz().isEmpty(), true, Id_Uziv).opravit;
}

void TFRezVoz::dsRezVozDataChange()
{
    const PravaRezervaci p = prava();
    acPridat->setEnabled(p.pridat);
    acOpravit->setEnabled(p.opravit);
    acSmazat->setEnabled(p.smazat);
}

void TFRezVoz::acPridatExecute()
{
    if (vybrany_vuz().isEmpty() || !ma_opravneni(prava().pridat))
        return;
    const QString Id = nove_id();
    TFRezVozDet* d = detail();
    d->typ_editace = 0;
    d->nastav_prostredek(vybrany_vuz(), cbVozy->currentText(), QString());
    if (qUziv->locate(QStringLiteral("Id"), PrihlasenyId, Qt::CaseInsensitive))
        d->scUzivatel->setText(qUziv->value(QStringLiteral("CeleJmeno")).toString() + QStringLiteral(" (")
            + qUziv->value(QStringLiteral("Cislo")).toString() + u')');
    else
        d->scUzivatel->setText(PrihlasenyJmeno);
    d->scDatumOd->setText(fmt::dateToStr(fmt::Clock::today()));
    d->scDatumDo->clear();
    d->scCasOd->setText(VychoziCasOd);
    d->scCasDo->clear();
    d->scDuvod->clear();
    d->scMisto->clear();
    uloz_z_dialogu(Id, false);
}

void TFRezVoz::acOpravitExecute()
{
    if (qRezVoz->isEmpty() || !ma_opravneni(prava().opravit))
        return;
    const QString Id = qRezVoz->value(QStringLiteral("Id")).toString();
    QString Id_Voz, Id_Uziv, uzivatel, duvod, misto;
    QVariant datumOd, datumDo, casOd, casDo;
    const bool nalezen = sql_radek(dm->IBCQuery1, sql_rezervace, Id, [&](const fb::Query& q) {
        Id_Voz = q.field(QStringLiteral("Id_Voz")).toString();
        Id_Uziv = q.field(QStringLiteral("Id_Uziv")).toString();
        // The owner as the month's list shows one: number, " - ", full name.
        uzivatel = q.field(QStringLiteral("Cislo")).toString() + QStringLiteral(" - ")
            + q.field(QStringLiteral("CeleJmeno")).toString();
        datumOd = q.field(QStringLiteral("DatumOd"));
        datumDo = q.field(QStringLiteral("DatumDo"));
        casOd = q.field(QStringLiteral("CasOd"));
        casDo = q.field(QStringLiteral("CasDo"));
        duvod = q.field(QStringLiteral("Duvod")).toString();
        misto = q.field(QStringLiteral("Misto")).toString();
    });
    if (!nalezen) {
        obnov_a_vyber(Id);
        ui::showMessage(rsZaznamNeexistuje);
        return;
    }
    if (!ma_opravneni(smi_menit(Id_Uziv))) {
        obnov_a_vyber(Id);
        return;
    }
    // Moved meanwhile by another program: the dialog would check it against the overlaps
    // of the resource shown, and its save is refused anyway.
    if (Id_Voz != vybrany_vuz()) {
        obnov_a_vyber(Id);
        ui::showMessage(rsRezervacePreslaJinam);
        return;
    }
    TFRezVozDet* d = detail();
    d->typ_editace = 2;
    d->nastav_prostredek(vybrany_vuz(), cbVozy->currentText(), Id);
    d->scUzivatel->setText(uzivatel);
    d->scDatumOd->setText(text_data(datumOd));
    d->scDatumDo->setText(text_data(datumDo));
    d->scCasOd->setText(text_casu(casOd));
    d->scCasDo->setText(text_casu(casDo));
    d->scDuvod->setText(duvod);
    d->scMisto->setText(misto);
    uloz_z_dialogu(Id, true);
}

void TFRezVoz::acSmazatExecute()
{
    if (qRezVoz->isEmpty() || !ma_opravneni(prava().smazat))
        return;
    if (!dotaz(rsSmazatZaznam, rsSmazaniZaznamu))
        return;
    const QString Id = qRezVoz->value(QStringLiteral("Id")).toString();
    VysledekZapisu v;
    const bool hotovo = ui::guarded([&] {
        SkryjBublinu skryj;
        zobraz_bublinu(true);
        // Committed and not started again: an idle transaction would hold back the
        // database's clean-up for every workstation.
        v = smaz_rezervaci(dm->qSQL, *dm, Id, vybrany_vuz(), [this](const QString& u) { return smi_menit(u); });
        obnov_plan();
    });
    grRezVoz->setFocus();
    if (hotovo)
        if (const QString slovo = slovo_po_zapisu(v.stav); !slovo.isEmpty())
            ui::showMessage(slovo);
}

ZapisovanaRezervace TFRezVoz::rezervace_z_dialogu(const QString& Id) const
{
    const TFRezVozDet* d = FRezVozDet;
    ZapisovanaRezervace r;
    r.Id = Id;
    r.Id_Voz = vybrany_vuz();
    r.Id_Uziv = PrihlasenyId;
    r.DatumOd = fmt::strToDate(d->scDatumOd->text());
    r.DatumDo = fmt::strToDate(d->scDatumDo->text());
    r.CasOd = fmt::strToTime(d->scCasOd->text());
    r.CasDo = fmt::strToTime(d->scCasDo->text());
    r.Duvod = d->scDuvod->text();
    r.Misto = d->scMisto->text();
    return r;
}

void TFRezVoz::uloz_z_dialogu(const QString& Id, bool oprava)
{
    const QString slovo = ukaz_dialog_a_uloz(Id, oprava);
    // Also after Storno.
    obnov_a_vyber(Id);
    if (!slovo.isEmpty())
        ui::showMessage(slovo);
}

void TFRezVoz::obnov_a_vyber(const QString& Id)
{
    ui::guarded([&] {
        SkryjBublinu skryj;
        obnov_plan();
        qRezVoz->locate(QStringLiteral("Id"), Id, Qt::CaseInsensitive);
    });
}

QString TFRezVoz::ukaz_dialog_a_uloz(const QString& Id, bool oprava)
{
    // Until the user cancels or the reservation is saved, a failed write or an overlap
    // brings the dialog back with what was typed. A reservation found gone, or refused as
    // it is stored now, ends the edit: typing again could not save it.
    while (FRezVozDet->exec() == QDialog::Accepted) {
        ZapisovanaRezervace r;
        // Converted before the busy window and any transaction: the dialog lets an empty
        // end time through, and that gives its error here.
        if (!ui::guarded([&] { r = rezervace_z_dialogu(Id); }))
            continue;
        VysledekZapisu v;
        if (!ui::guarded([&] {
                BublinaDoChyby bublina;
                v = zapis_rezervace(dm->qSQL, *dm, oprava, r, [this](const QString& u) { return smi_menit(u); });
            }))
            continue;
        if (v.stav != VysledekZapisu::Kryje)
            return slovo_po_zapisu(v.stav);
        // Another workstation saved an overlapping reservation after the dialog's check.
        zobraz_bublinu(false);
        ukaz_chyby({ text_kryti(v.pocet_kryti) });
    }
    return QString();
}
