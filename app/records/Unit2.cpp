#include "app/records/Unit2.h"

#include "app/data/DetailDialog.h"
#include "app/data/SqlBeh.h"
#include "app/data/Udm.h"
#include "app/data/kodra_fdb.h"
#include "app/records/PacientiPrvky.h"
#include "app/records/Unit3.h"
#include "controls/kodraComboBox.h"
#include "controls/kodraEdit.h"
#include "controls/kodra_ruzne.h"
#include "platform/formats/BgrColor.h"
#include "platform/formats/Numbers.h"
#include "platform/ui/ActionButton.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WindowPlacement.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>

TForm2* Form2 = nullptr;

namespace {

const QString rsZahajitSmazaniPacienta = QStringLiteral("Chcete zahájit proces smazání pacienta?");
const QString rsSmazatPacienta
    = QStringLiteral("POZOR!!!!! Smažete také všechny dekurzy pacienta. Opravdu smazat pacienta?");

const QStringList vlozeni_pacienta = { QStringLiteral("INSERT INTO PACIENTI ("),
    QStringLiteral("ID, PRIJMENI, JMENO, ROCNIK, ADRESA, POZORNOST"), QStringLiteral(") VALUES ("),
    QStringLiteral(":ID, :PRIJMENI, :JMENO, :ROCNIK, :ADRESA, :POZORNOST"), QStringLiteral(")") };
const QStringList oprava_pacienta = { QStringLiteral("UPDATE PACIENTI SET"),
    QStringLiteral("JMENO=:JMENO, PRIJMENI=:PRIJMENI, ROCNIK=:ROCNIK, ADRESA=:ADRESA, POZORNOST=:POZORNOST"),
    QStringLiteral("WHERE ID=:ID") };
const QStringList smazani_pacienta = { QStringLiteral("DELETE FROM PACIENTI WHERE ID=:ID") };
// A patient as stored now, for an edit: the list may be older than another workstation's
// change, and saving what it showed would undo that change.
const QStringList pacient_podle_id
    = { QStringLiteral("SELECT JMENO, PRIJMENI, ROCNIK, ADRESA, POZORNOST FROM PACIENTI WHERE ID = :ID") };

// A multi-line text shows its first line in the grid. Runs for every painted cell, so it
// looks for the line ends itself rather than through an expression built each time.
QString prvni_radek(const QString& text)
{
    const auto konec = std::find_if(text.cbegin(), text.cend(), [](QChar c) {
        return c == u'\r' || c == u'\n' || c == QChar(0x2028) || c == QChar(0x2029);
    });
    return konec == text.cend() ? text : text.left(konec - text.cbegin());
}

QLabel* titulek_strany(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QFont f(QStringLiteral("Times New Roman"));
    f.setPixelSize(24);
    f.setItalic(true);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, fmt::colorFromBgr(0x0000AA));
    l->setPalette(p);
    return l;
}

// The white header above a list.
QFrame* zahlavi_strany(QWidget* parent)
{
    auto* z = new QFrame(parent);
    z->setAutoFillBackground(true);
    QPalette p = z->palette();
    p.setColor(QPalette::Window, Qt::white);
    z->setPalette(p);
    return z;
}

QPushButton* tlacitko(QAction* akce, QWidget* parent)
{
    QPushButton* b = ui::actionButton(akce, parent);
    b->setObjectName(QStringLiteral("bt") + akce->objectName().mid(2));
    b->setFixedWidth(64);
    b->setAutoDefault(false);
    return b;
}

// A side of the window: its header over its list.
void sloz_stranu(QWidget* strana, QFrame* zahlavi, ui::DbGrid* mrizka)
{
    auto* sloupec = new QVBoxLayout(strana);
    sloupec->setContentsMargins(0, 0, 0, 0);
    sloupec->setSpacing(0);
    sloupec->addWidget(zahlavi);
    sloupec->addWidget(mrizka, 1);
}

ui::DbGrid* mrizka(QWidget* parent, const char* jmeno, const QList<ui::GridColumn>& sloupce, bool radky)
{
    auto* g = new ui::DbGrid(parent);
    g->setObjectName(QString::fromLatin1(jmeno));
    g->setColumns(sloupce);
    g->setColumnLines(true);
    g->setRowLines(radky);
    g->setTabKeyNavigation(true);
    // Titles in a gradient that ends in red; the one under the mouse stands out.
    g->horizontalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView::section { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFFFFF, stop:1 #FF0000);"
        " border: none; border-right: 1px solid #C0C0C0; border-bottom: 1px solid #C0C0C0; padding-left: 2px; }"
        "QHeaderView::section:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFFFFF,"
        " stop:1 #FF8080); }"));
    return g;
}

} // namespace

TForm2::TForm2(QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
            | Qt::WindowCloseButtonHint)
    , trPac(&dm->IBCDatabase1)
    , trDek(&dm->IBCDatabase1)
    , IBCTransaction1(&dm->IBCDatabase1)
    , IBCQuery1(&dm->IBCDatabase1, &IBCTransaction1)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Pacienti a dekurz"));
    setSizeGripEnabled(true);
    resize(1100, 600);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    setFont(font);

    qPac = new ds::QueryDataSet(&dm->IBCDatabase1, &trPac, this);
    qPac->setObjectName(QStringLiteral("qPac"));
    // The full name is joined here rather than by the statement: a surname of a column
    // without a character set beside a first name of a UTF8 column would join into UTF8,
    // which the surname's Windows-1250 bytes break.
    qPac->setJoinedField(
        QStringLiteral("CELE_JMENO"), { QStringLiteral("PRIJMENI"), QStringLiteral("JMENO") }, QStringLiteral(" "));
    // Names in the order Czech users expect ("Č" after "C", "Ch" after "H"). The database
    // sorts them by code point; a Czech collation in the schema would need the server's
    // ICU, which crashed the Firebird 3 server under concurrent use and ties the database
    // file to one ICU version.
    qPac->setOrderField(QStringLiteral("CELE_JMENO"));
    qDek = new DekurzDataSet(&dm->IBCDatabase1, &trDek, this);
    qDek->setObjectName(QStringLiteral("qDek"));

    auto akce = [this](const char* jmeno, const QString& text, void (TForm2::*obsluha)(),
                    const QKeySequence& klavesa = QKeySequence()) {
        return akce_okna(this, jmeno, text, klavesa, [this, obsluha] { (this->*obsluha)(); });
    };
    acPacPridat = akce("acPacPridat", QStringLiteral("přidat"), &TForm2::acPacPridatExecute);
    acPacOpravit = akce("acPacOpravit", QStringLiteral("opravit"), &TForm2::acPacOpravitExecute);
    acPacSmazat = akce("acPacSmazat", QStringLiteral("smazat"), &TForm2::acPacSmazatExecute);
    acPacObnovit = akce("acPacObnovit", QStringLiteral("obnovit"), &TForm2::acPacObnovitExecute);
    acDekPridat = akce("acDekPridat", QStringLiteral("přidat"), &TForm2::acDekPridatExecute);
    acDekOpravit = akce("acDekOpravit", QStringLiteral("opravit"), &TForm2::acDekOpravitExecute);
    acDekSmazat = akce("acDekSmazat", QStringLiteral("smazat"), &TForm2::acDekSmazatExecute);
    acTisk = akce("acTisk", QStringLiteral("tisk"), &TForm2::acTiskExecute);
    acZpet = akce("acZpet", QStringLiteral("zpět"), &TForm2::acZpetExecute, QKeySequence(Qt::Key_Escape));

    auto* rozdeleni = new QSplitter(Qt::Horizontal, this);
    rozdeleni->setChildrenCollapsible(false);
    rozdeleni->addWidget(strana_pacientu());
    rozdeleni->addWidget(strana_dekurzu());
    rozdeleni->setSizes({ 430, 670 });

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    auto* panel0 = new QLabel(StatusBar1);
    panel0->setMinimumWidth(200);
    StatusBar1->addWidget(panel0);
    StatusBar1->addWidget(new QLabel(StatusBar1), 1);

    auto* okno = new QVBoxLayout(this);
    okno->setContentsMargins(0, 0, 0, 0);
    okno->setSpacing(0);
    okno->addWidget(rozdeleni, 1);
    okno->addWidget(StatusBar1);

    connect(grPac, &ui::DbGrid::dblClicked, this, [this] {
        if (acPacOpravit->isEnabled())
            acPacOpravit->trigger();
    });
    connect(grDek, &ui::DbGrid::dblClicked, this, [this] {
        if (acDekOpravit->isEnabled())
            acDekOpravit->trigger();
    });
    grDek->setCellPainter([](QPainter& painter, const ui::GridCell& cell) {
        if (cell.gridColumn->field != QLatin1String("TEXT")) {
            ui::DbGrid::paintListCell(painter, cell);
            return;
        }
        ui::GridCell radek = cell;
        radek.text = prvni_radek(cell.text);
        ui::DbGrid::paintListCell(painter, radek);
    });
    connect(qPac, &ds::DataSet::dataChange, this, &TForm2::dsPacDataChange);

    FormCreate();
}

TForm2::~TForm2()
{
    if (Form2 == this)
        Form2 = nullptr;
    // The lists go before the transactions they read in.
    delete qDek;
    delete qPac;
}

QWidget* TForm2::strana_pacientu()
{
    auto* strana = new QWidget(this);
    QFrame* zahlavi = zahlavi_strany(strana);
    auto* tlacitka = new QHBoxLayout;
    tlacitka->addWidget(titulek_strany(QStringLiteral("pacienti"), zahlavi));
    tlacitka->addSpacing(12);
    for (QAction* a : { acPacPridat, acPacOpravit, acPacSmazat })
        tlacitka->addWidget(tlacitko(a, zahlavi));
    tlacitka->addStretch(1);
    scPacPozornost = new QCheckBox(QStringLiteral("pouze pacienti vyžadující pozornost"), zahlavi);
    scPacPozornost->setObjectName(QStringLiteral("scPacPozornost"));
    auto* obsah = new QVBoxLayout(zahlavi);
    obsah->setContentsMargins(8, 4, 8, 6);
    obsah->addLayout(tlacitka);
    obsah->addWidget(scPacPozornost);

    grPac = mrizka(strana, "grPac",
        { { QStringLiteral("CELE_JMENO"), QStringLiteral("jméno"), 140 },
            { QStringLiteral("ROCNIK"), QStringLiteral("ročník"), 45 },
            { QStringLiteral("ADRESA"), QStringLiteral("adresa"), 170 },
            { QStringLiteral("POZORNOST"), QStringLiteral("!"), 20 } },
        true);
    grPac->setDataSet(qPac);
    sloz_stranu(strana, zahlavi, grPac);
    return strana;
}

QWidget* TForm2::strana_dekurzu()
{
    auto* strana = new QWidget(this);
    QFrame* zahlavi = zahlavi_strany(strana);
    auto* radek = new QHBoxLayout(zahlavi);
    radek->setContentsMargins(8, 4, 8, 6);
    radek->addWidget(titulek_strany(QStringLiteral("dekurz"), zahlavi));
    radek->addSpacing(12);
    for (QAction* a : { acDekPridat, acDekOpravit, acDekSmazat })
        radek->addWidget(tlacitko(a, zahlavi));
    radek->addSpacing(12);
    radek->addWidget(new QLabel(QStringLiteral("nahoře"), zahlavi));
    scTriditDekurz = new TkdComboBox(zahlavi);
    scTriditDekurz->setObjectName(QStringLiteral("scTriditDekurz"));
    scTriditDekurz->addItems({ QStringLiteral("nejnovější"), QStringLiteral("nejstarší") });
    scTriditDekurz->setColorEnter(fmt::colorFromBgr(fmt::clWindow));
    scTriditDekurz->setSwitchAmong(TkdComboBox::saEnter);
    scTriditDekurz->setParentTagOnChange(0);
    radek->addWidget(scTriditDekurz);
    radek->addStretch(1);
    for (QAction* a : { acTisk, acZpet })
        radek->addWidget(tlacitko(a, zahlavi));

    grDek = mrizka(strana, "grDek",
        { { QStringLiteral("DATUM"), QStringLiteral("datum"), 72 },
            { QStringLiteral("CAS"), QStringLiteral("cas"), 60 },
            { QStringLiteral("TEXT"), QStringLiteral("první řádek textu"), 240 },
            { QStringLiteral("PRISTI_DATUM"), QStringLiteral("příští datum"), 80 },
            { QStringLiteral("PRISTI_CAS"), QStringLiteral("příští čas"), 64 },
            { QStringLiteral("CELEJMENO"), QStringLiteral("ošetřující"), 130 } },
        false);
    grDek->setDataSet(qDek);
    sloz_stranu(strana, zahlavi, grDek);
    return strana;
}

void TForm2::FormCreate()
{
    scTriditDekurz->setCurrentIndex(0);
    connect(scTriditDekurz, &QComboBox::currentIndexChanged, this, [this] { ui::guarded([this] { nacti_dekurz(); }); });
    // Checking the filter loads the list, as every later click on it does.
    connect(scPacPozornost, &QCheckBox::toggled, this, [this] { ui::guarded([this] { nacti_pacienty(); }); });
    scPacPozornost->setChecked(true);
}

void TForm2::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    ui::centerOnMainWindow(this);
    ui::guarded([this] { FormShow(); });
}

void TForm2::FormShow()
{
    setWindowTitle(QStringLiteral("Pacienti a dekurz"));
    if (!qPac->active())
        nacti_pacienty();
    nastav_akce();
}

QStringList TForm2::prikaz_pacientu(bool jenPozornost)
{
    // CELE_JMENO is joined by the list (qPac).
    QStringList p { QStringLiteral("SELECT ID, JMENO, PRIJMENI, ROCNIK, ADRESA, POZORNOST FROM PACIENTI") };
    if (jenPozornost)
        p << QStringLiteral("WHERE POZORNOST = 1");
    // No ORDER BY: the list puts the names in Czech order itself (qPac), and the server's
    // sort of the whole list cost more than reading it.
    return p;
}

void TForm2::nacti_pacienty()
{
    qPac->close();
    nastav_prikaz(qPac, prikaz_pacientu(scPacPozornost->isChecked()));
    otevri_seznam(qPac, trPac);
    nastav_akce();
}

// Enabled by the rows the list really holds: a count taken apart from the list could be
// stale and let an action run on a patient who is not shown.
void TForm2::nastav_akce_pacientu()
{
    const bool jePacient = qPac->active() && !qPac->isEmpty();
    acPacOpravit->setEnabled(jePacient);
    acPacSmazat->setEnabled(jePacient);
    acPacObnovit->setEnabled(jePacient);
}

void TForm2::dsPacDataChange()
{
    ui::guarded([this] { nacti_dekurz(); });
}

void TForm2::po_zapisu(qint64 zmeneno, ds::QueryDataSet* seznam, fb::Transaction& transakce, const QString& id)
{
    if (zmeneno == 0)
        ui::showMessage(rsZaznamNeexistuje);
    seznam->disableControls();
    try {
        seznam->close();
        otevri_seznam(seznam, transakce);
        if (id.isEmpty() || !seznam->locate(QStringLiteral("ID"), id, Qt::CaseInsensitive))
            seznam->first();
    } catch (...) {
        seznam->enableControls();
        throw;
    }
    seznam->enableControls();
    nastav_akce();
}

void TForm2::nastav_akce()
{
    nastav_akce_pacientu();
    nastav_akce_dekurzu();
}

qint64 TForm2::zapis_pacient(Zapis typ, const QString& id)
{
    if (typ == Zapis::Smazat)
        return sql_zapis(IBCQuery1, smazani_pacienta, { { QStringLiteral("ID"), id } });
    const SqlParametry parametry { { QStringLiteral("ID"), id },
        { QStringLiteral("PRIJMENI"), Form3->scPrijmeni->text() }, { QStringLiteral("JMENO"), Form3->scJmeno->text() },
        { QStringLiteral("ROCNIK"), fmt::strToInt(Form3->scRocnik->text()) },
        { QStringLiteral("ADRESA"), Form3->scAdresa->text() },
        { QStringLiteral("POZORNOST"), Form3->scPozornost->isChecked() ? 1 : 0 } };
    return sql_zapis(IBCQuery1, typ == Zapis::Pridat ? vlozeni_pacienta : oprava_pacienta, parametry);
}

void TForm2::acPacPridatExecute()
{
    const QString id = nove_id();
    if (!Form3)
        Form3 = new TForm3(this);
    Form3->scPrijmeni->setText(QString());
    Form3->scJmeno->setText(QString());
    Form3->scRocnik->setText(QStringLiteral("1900"));
    Form3->scAdresa->setText(QString());
    Form3->scPozornost->setChecked(true);
    const qint64 zmeneno = uloz_z_dialogu(Form3, [&] { return zapis_pacient(Zapis::Pridat, id); });
    if (zmeneno >= 0)
        po_zapisu(zmeneno, qPac, trPac, id);
}

void TForm2::acPacOpravitExecute()
{
    const QString id = aktualni_id(qPac);
    if (id.isEmpty())
        return;
    QString jmeno, prijmeni, rocnik, adresa;
    bool pozornost = false;
    const bool nalezen = sql_radek(IBCQuery1, pacient_podle_id, id, [&](const fb::Query& q) {
        jmeno = q.field(QStringLiteral("JMENO")).toString();
        prijmeni = q.field(QStringLiteral("PRIJMENI")).toString();
        // An empty year shows 0.
        rocnik = fmt::intToStr(q.field(QStringLiteral("ROCNIK")).toInt());
        adresa = q.field(QStringLiteral("ADRESA")).toString();
        pozornost = q.field(QStringLiteral("POZORNOST")).toInt() == 1;
    });
    if (!nalezen) {
        po_zapisu(0, qPac, trPac, id);
        return;
    }
    if (!Form3)
        Form3 = new TForm3(this);
    Form3->scJmeno->setText(jmeno);
    Form3->scPrijmeni->setText(prijmeni);
    Form3->scRocnik->setText(rocnik);
    Form3->scAdresa->setText(adresa);
    Form3->scPozornost->setChecked(pozornost);
    const qint64 zmeneno = uloz_z_dialogu(Form3, [&] { return zapis_pacient(Zapis::Opravit, id); });
    if (zmeneno >= 0)
        po_zapisu(zmeneno, qPac, trPac, id);
}

void TForm2::acPacSmazatExecute()
{
    const QString id = aktualni_id(qPac);
    if (id.isEmpty())
        return;
    const QString uvod = rsSmazatZaznam + QStringLiteral("\r\n\r\n");
    if (!dotaz(uvod + rsZahajitSmazaniPacienta, rsSmazaniZaznamu))
        return;
    if (!dotaz(uvod + rsSmazatPacienta, rsSmazaniZaznamu)) {
        nastav_akce();
        return;
    }
    // The patient row only: the database takes the patient's care records with it.
    const qint64 zmeneno = zapis_pacient(Zapis::Smazat, id);
    po_zapisu(zmeneno, qPac, trPac, QString());
    grPac->setFocus();
}

void TForm2::acPacObnovitExecute()
{
    obnov_tabulku(grPac, &trPac);
    if (trPac.active())
        trPac.commit();
    nastav_akce();
}

void TForm2::acZpetExecute()
{
    reject();
}
