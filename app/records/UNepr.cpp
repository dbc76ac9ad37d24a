#include "app/records/UNepr.h"

#include "app/data/DetailDialog.h"
#include "app/data/Hlavicka.h"
#include "app/data/Prava.h"
#include "app/data/Udm.h"
#include "app/records/UNeprDet.h"
#include "app/records/VyberMesice.h"
#include "controls/kodraComboBox.h"
#include "controls/kodraEdit.h"
#include "controls/kodra_ruzne.h"
#include "platform/data/ClientDataSet.h"
#include "platform/formats/BgrColor.h"
#include "platform/formats/Clock.h"
#include "platform/formats/DateTime.h"
#include "platform/formats/Numbers.h"
#include "platform/ui/ActionButton.h"
#include "platform/ui/ControlFocus.h"
#include "platform/ui/DbCtrlGrid.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WheelAsArrowKeys.h"
#include "platform/ui/WindowPlacement.h"

#include <QAction>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QStatusBar>
#include <algorithm>
#include <functional>

TFNepr* FNepr = nullptr;

namespace {

// The calendar's panels and their day cells.
constexpr int panelu = 7;
constexpr int sirkaPanelu = 824;
constexpr int vyskaPanelu = 44;
constexpr int sirkaJmena = 137;
constexpr int xPrvniBunky = 167;
constexpr int krokBunky = 21;
constexpr int sirkaBunky = 20;
constexpr int vyskaBunky = 41;
constexpr quint32 barvaNepritomnosti = 0x5E5EFF;
constexpr quint32 barvaVybranehoPanelu = 0x80FFFF;

constexpr int xKalendare = 16;
constexpr int yKalendare = 100;
constexpr int sirkaOkna = 883;
constexpr int vyskaOkna = 634;


// Only the columns the calendar shows: the password never leaves the database here.
const QStringList sqlUzivatele { QStringLiteral("SELECT Id, CeleJmeno, Cislo FROM Uziv") };
// An absence as stored now, for an edit: the month was read before another workstation's
// change, and saving what it showed would undo that change.
const QStringList sqlNepritomnost {
    QStringLiteral("SELECT Id_Uziv, DatumOd, DatumDo, Duvod, Misto, Cas FROM Nepr WHERE Id = :Id"),
};
// The owner as stored, locked by the change or delete that checks it.
const QStringList sqlZamekNepritomnosti {
    QStringLiteral("SELECT Id_Uziv FROM Nepr WHERE Id = :Id WITH LOCK"),
};

QString pole(const char* jmeno)
{
    return QString::fromLatin1(jmeno);
}

// The day numbers over the calendar, each over its day cell.
class CislaDnu : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(Qt::black);
        for (int d = 1; d <= dnuVRetezci; ++d)
            p.drawText(QRect(krokBunky * (d - 1), 0, sirkaBunky, height()), Qt::AlignCenter, QString::number(d));
    }
};

// The display updates of the two datasets, switched off for a reload and back on in the
// given order whichever way the reload ends, so that the calendar never stays frozen.
class PozastaveniZobrazeni
{
public:
    explicit PozastaveniZobrazeni(std::initializer_list<ds::DataSet*> data)
        : m_data(data)
    {
        for (ds::DataSet* d : m_data)
            d->disableControls();
    }
    ~PozastaveniZobrazeni()
    {
        for (ds::DataSet* d : m_data)
            d->enableControls();
    }
    PozastaveniZobrazeni(const PozastaveniZobrazeni&) = delete;
    PozastaveniZobrazeni& operator=(const PozastaveniZobrazeni&) = delete;

private:
    QList<ds::DataSet*> m_data;
};

} // namespace

TFNepr::TFNepr(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FNepr"));
    setFixedSize(sirkaOkna, vyskaOkna);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    setFont(font);

    Panel1 = new THlavicka(this, 41, 0x804000, QStringLiteral("Plánovací kalendář"));
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, sirkaOkna, 41);

    cbRok = new TkdComboBox(this);
    cbRok->setObjectName(QStringLiteral("cbRok"));
    cbRok->addItems(roky_vyberu());
    cbRok->setMaxVisibleItems(30);
    cbRok->setGeometry(xKalendare, 52, 80, 23);
    cbMesic = new TkdComboBox(this);
    cbMesic->setObjectName(QStringLiteral("cbMesic"));
    cbMesic->addItems(mesice_vyberu());
    cbMesic->setMaxVisibleItems(12);
    cbMesic->setGeometry(cbRok->geometry().right() + 9, 52, 120, 23);
    for (TkdComboBox* cb : { cbRok, cbMesic }) {
        cb->setColorEnter(fmt::colorFromBgr(fmt::clWindow));
        cb->setSwitchAmong(TkdComboBox::saEnter);
    }
    connect(cbRok, &TkdComboBox::changed, this, [this] { ui::guarded([this] { cbRokChange(); }); });
    connect(cbMesic, &TkdComboBox::changed, this, [this] { ui::guarded([this] { cbMesicChange(); }); });

    qNepr = new ds::ClientDataSet({ { pole("Id"), ds::FieldType::String, 32 },
                                      { pole("Id_uziv"), ds::FieldType::String, 32 },
                                      { pole("DatumOd"), ds::FieldType::Date },
                                      { pole("DatumDo"), ds::FieldType::Date },
                                      { pole("Duvod"), ds::FieldType::String, 100 },
                                      { pole("Misto"), ds::FieldType::String, 50 },
                                      { pole("Cas"), ds::FieldType::String, 30 } },
        this);
    qNepr->setObjectName(QStringLiteral("qNepr"));
    qUziv = new ds::ClientDataSet({ { pole("Id"), ds::FieldType::String, 32 },
                                      { pole("CeleJmeno"), ds::FieldType::String, 50 },
                                      { pole("Cislo"), ds::FieldType::String, 15 },
                                      { pole("Nepritomnost"), ds::FieldType::String, dnuVRetezci } },
        this);
    qUziv->setObjectName(QStringLiteral("qUziv"));
    qUziv->setIndexFieldNames(pole("CeleJmeno"));

    DBCtrlGrid1 = new ui::DbCtrlGrid(this);
    DBCtrlGrid1->setObjectName(QStringLiteral("DBCtrlGrid1"));
    DBCtrlGrid1->setRowCount(panelu);
    DBCtrlGrid1->setPanelSize(QSize(sirkaPanelu, vyskaPanelu));
    DBCtrlGrid1->setColor(Qt::white);
    DBCtrlGrid1->setSelectedColor(fmt::colorFromBgr(0xEAD5C6));
    DBCtrlGrid1->setPanelPainter([this](QPainter& p, const QRect& r, int row, bool selected) {
        DBCtrlGrid1PaintPanel(p, r, row, selected);
    });
    DBCtrlGrid1->setGeometry(QRect(QPoint(xKalendare, yKalendare), DBCtrlGrid1->sizeHint()));
    DBCtrlGrid1->setDataSet(qUziv);

    Label4 = new CislaDnu(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    QFont cisla(QStringLiteral("Courier New"));
    cisla.setPixelSize(12);
    Label4->setFont(cisla);
    Label4->setGeometry(xKalendare + DBCtrlGrid1->frameWidth() + xPrvniBunky, yKalendare - 17, krokBunky * dnuVRetezci, 16);

    grNepr = new ui::DbGrid(this);
    grNepr->setObjectName(QStringLiteral("grNepr"));
    grNepr->setFrameShape(QFrame::NoFrame);
    grNepr->setColumns({ { pole("DatumOd"), QStringLiteral("Od"), 77 }, { pole("DatumDo"), QStringLiteral("Do"), 71 },
        { pole("Duvod"), QStringLiteral("Důvod"), 276 }, { pole("Misto"), QStringLiteral("Místo"), 170 },
        { pole("Cas"), QStringLiteral("Čas od-do"), 98 } });
    grNepr->setDataSet(qNepr);
    // The rounded frame round the list.
    auto* ramecek = new QFrame(this);
    ramecek->setObjectName(QStringLiteral("Shape1"));
    ramecek->setStyleSheet(QStringLiteral("#Shape1 { border: 1px solid #c0c0c0; border-radius: 8px; }"));
    const int yRamecku = DBCtrlGrid1->geometry().bottom() + 12;
    const int sirkaRamecku = 77 + 71 + 276 + 170 + 98 + grNepr->verticalScrollBar()->sizeHint().width() + 14;
    ramecek->setGeometry(xKalendare, yRamecku, sirkaRamecku, vyskaOkna - yRamecku - 32);
    grNepr->setParent(ramecek);
    grNepr->setGeometry(ramecek->rect().adjusted(6, 6, -6, -6));

    auto akce = [this](QAction*& a, const char* jmeno, const QString& text, void (TFNepr::*handler)()) {
        a = new QAction(text, this);
        a->setObjectName(QString::fromLatin1(jmeno));
        addAction(a);
        connect(a, &QAction::triggered, this, [this, handler] { ui::guarded([&] { (this->*handler)(); }); });
    };
    akce(acPridat, "acPridat", QStringLiteral("Přidat"), &TFNepr::acPridatExecute);
    akce(acOpravit, "acOpravit", QStringLiteral("Opravit"), &TFNepr::acOpravitExecute);
    akce(acSmazat, "acSmazat", QStringLiteral("Smazat"), &TFNepr::acSmazatExecute);
    akce(acZpet, "acZpet", QStringLiteral("Zpět"), &TFNepr::acZpetExecute);
    acZpet->setShortcut(QKeySequence(Qt::Key_Escape));

    const int xTlacitek = ramecek->geometry().right() + 16;
    const int sirkaTlacitka = sirkaOkna - xTlacitek - 16;
    auto tlacitko = [&](QPushButton*& b, QAction* a, const char* jmeno, int y) {
        b = ui::actionButton(a, this);
        b->setObjectName(QString::fromLatin1(jmeno));
        // No default button: Enter presses only the button that has the focus.
        b->setAutoDefault(false);
        b->setGeometry(xTlacitek, y, sirkaTlacitka, 30);
    };
    tlacitko(btPridat, acPridat, "btPridat", yRamecku);
    tlacitko(btOpravit, acOpravit, "btOpravit", yRamecku + 36);
    tlacitko(btSmazat, acSmazat, "btSmazat", yRamecku + 72);
    tlacitko(btZpet, acZpet, "btZpet", ramecek->geometry().bottom() - 29);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setGeometry(0, vyskaOkna - 20, sirkaOkna, 20);

    ui::setTabChain({ DBCtrlGrid1, cbMesic, cbRok, grNepr, btPridat, btOpravit, btSmazat, btZpet });

    connect(qUziv, &ds::DataSet::dataChange, this, [this] { ui::guarded([this] { dsUzivDataChange(); }); });
    // Once the calendar has been opened, the wheel moves by keys in every window.
    ui::installWheelAsArrowKeys();
    FormCreate();
}

TFNepr::~TFNepr() = default;

void TFNepr::FormCreate()
{
    Panel1->nacti_obrazek();
    qNepr->createDataSet();
    qUziv->createDataSet();
    const QDate dnes = fmt::Clock::today();
    // A clock outside the listed years takes the nearest one, so that a month can be loaded.
    cbRok->setCurrentIndex(polozka_roku(dnes.year()));
    cbMesic->setCurrentIndex(dnes.month() - 1);
}

void TFNepr::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    ui::centerOnMainWindow(this);
    ui::guarded([this] { FormShow(); });
}

void TFNepr::FormShow()
{
    setWindowTitle(QStringLiteral("Velsora Zelmora"));
    SkryjBublinu skryj;
    zobraz_bublinu(true);
    if (dm->IBCTransaction1.active())
        dm->IBCTransaction1.commit();
    nacti_uzivatele();
    nacti_mesic();
}

void TFNepr::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TFNepr::FormActivate()
{
    DBCtrlGrid1->setSelectedColor(fmt::colorFromBgr(barvaVybranehoPanelu));
}

// Until "Opravit" takes Enter as its shortcut, Enter presses the focused button and
// nothing else: the window has no default button.
void TFNepr::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto* b = qobject_cast<QPushButton*>(focusWidget()); b && b->isEnabled())
            b->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFNepr::cbRokChange()
{
    nacti_mesic();
}

void TFNepr::cbMesicChange()
{
    nacti_mesic();
}

void TFNepr::acZpetExecute()
{
    reject();
}

void TFNepr::nacti_uzivatele()
{
    PozastaveniZobrazeni pozastaveni { qUziv };
    qUziv->emptyDataSet();
    sql_cti(dm->IBCQuery1, sqlUzivatele, {}, [this](const fb::Query& q) {
        qUziv->append();
        qUziv->fieldByName(pole("Id")).setValue(q.field(pole("Id")).toString());
        qUziv->fieldByName(pole("CeleJmeno")).setValue(q.field(pole("CeleJmeno")).toString());
        qUziv->fieldByName(pole("Cislo")).setValue(q.field(pole("Cislo")).toString());
        qUziv->post();
    });
    qUziv->first();
    qUziv->locate(pole("Id"), PrihlasenyId, Qt::CaseInsensitive);
}

void TFNepr::nacti_mesic()
{
    const QString id = qUziv->value(pole("Id")).toString();
    {
        PozastaveniZobrazeni pozastaveni { qUziv, qNepr };
        const int mesic = cbMesic->currentIndex() + 1;
        const int rok = fmt::strToInt(cbRok->currentText());
        nacti_nepritomnosti(rok, mesic);
        sestav_plan(rok, mesic);
        qUziv->locate(pole("Id"), id);
        // Also when the users' rows did not change (no users): the list follows the row.
        dsUzivDataChange();
    }
    DBCtrlGrid1->setFocus();
}

void TFNepr::nacti_nepritomnosti(int Rok, int Mesic)
{
    qNepr->setFiltered(false);
    qNepr->emptyDataSet();
    // Appended in the statement's order, so that the list shows them by start date; all at
    // once, as a row appended at a time rebuilt the shown rows for every absence of the month.
    QList<QVariantList> radky;
    sql_cti(dm->IBCQuery1, dm->sql_0017, { { pole("Rok"), Rok }, { pole("Mesic"), Mesic } }, [&radky](const fb::Query& q) {
        radky << QVariantList { q.field(pole("Id")).toString(), q.field(pole("Id_uziv")).toString(),
            q.field(pole("DatumOd")).toDate(), q.field(pole("DatumDo")).toDate(), q.field(pole("Duvod")).toString(),
            q.field(pole("Misto")).toString(), q.field(pole("Cas")).toString() };
    });
    qNepr->appendRecords(radky);
}

void TFNepr::sestav_plan(int Rok, int Mesic)
{
    const int fId = qNepr->fieldIndex(pole("Id_uziv"));
    const int fOd = qNepr->fieldIndex(pole("DatumOd"));
    const int fDo = qNepr->fieldIndex(pole("DatumDo"));
    QList<NeprTermin> terminy;
    terminy.reserve(qNepr->recordCount());
    for (int row = 0; row < qNepr->recordCount(); ++row)
        terminy.append({ qNepr->valueAt(row, fId).toString(), qNepr->valueAt(row, fOd).toDate(),
            qNepr->valueAt(row, fDo).toDate() });
    const QHash<QString, QString> dny = sestav_dny(terminy, Rok, Mesic);
    const ds::Field id = qUziv->fieldByName(pole("Id"));
    const ds::Field nepritomnost = qUziv->fieldByName(pole("Nepritomnost"));
    for (qUziv->first(); !qUziv->eof(); qUziv->next()) {
        qUziv->edit();
        nepritomnost.setValue(dny.value(id.asString(), prazdne_dny()));
        qUziv->post();
    }
    qUziv->first();
}

void TFNepr::dsUzivDataChange()
{
    const bool jeUzivatel = !qUziv->isEmpty();
    const QString id = qUziv->value(pole("Id")).toString();
    qNepr->setFilter(ds::fieldEquals(pole("Id_uziv"), id));
    qNepr->setFiltered(true);
    qNepr->first();
    const bool smi = smi_menit_nepritomnost(PrihlasenyPrava, jeUzivatel && id == PrihlasenyId);
    acOpravit->setEnabled(smi);
    acPridat->setEnabled(smi);
    acSmazat->setEnabled(smi);
}

void TFNepr::DBCtrlGrid1PaintPanel(QPainter& painter, const QRect& panel, int row, bool selected)
{
    Q_UNUSED(selected);
    const QRect jmeno(panel.left() + 6, panel.top() + 4, sirkaJmena, 17);
    QFont tucne = font();
    tucne.setBold(true);
    painter.setFont(tucne);
    painter.setPen(Qt::black);
    const auto text = [&](const char* field) { return qUziv->textAt(row, qUziv->fieldIndex(pole(field))); };
    painter.drawText(jmeno, Qt::AlignLeft | Qt::AlignVCenter,
        painter.fontMetrics().elidedText(text("CeleJmeno"), Qt::ElideRight, sirkaJmena));
    painter.setFont(font());
    painter.setPen(Qt::gray);
    painter.drawText(jmeno.translated(0, 18), Qt::AlignLeft | Qt::AlignVCenter,
        painter.fontMetrics().elidedText(text("Cislo"), Qt::ElideRight, sirkaJmena));

    // A day the string does not reach (a user not built yet) is painted as a day present.
    const QString dny = text("Nepritomnost");
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(fmt::colorFromBgr(0xC0C0C0), 1));
    for (int d = 1; d <= dnuVRetezci; ++d) {
        const bool nepritomen = d <= dny.size() && dny.at(d - 1) != u'0';
        painter.setBrush(nepritomen ? fmt::colorFromBgr(barvaNepritomnosti) : QColor(Qt::white));
        const QRectF bunka(panel.left() + xPrvniBunky + krokBunky * (d - 1) + 0.5, panel.top() + 2 + 0.5,
            sirkaBunky - 1, vyskaBunky - 1);
        painter.drawRoundedRect(bunka, 4, 4);
    }
}

bool TFNepr::smi_menit()
{
    if (qUziv->isEmpty())
        return false;
    const bool vlastni = qUziv->value(pole("Id")).toString() == PrihlasenyId;
    return ma_opravneni(smi_menit_nepritomnost(PrihlasenyPrava, vlastni));
}

void TFNepr::napln_detail(const QString& DatumOd, const QString& DatumDo, const QString& Duvod, const QString& Misto,
    const QString& CasOd, const QString& CasDo)
{
    if (!FNeprDet)
        FNeprDet = new TFNeprDet;
    FNeprDet->scDatumOd->setText(DatumOd);
    FNeprDet->scDatumDo->setText(DatumDo);
    FNeprDet->scDuvod->setText(Duvod);
    FNeprDet->scMisto->setText(Misto);
    FNeprDet->scCasOd->setText(CasOd);
    FNeprDet->scCasDo->setText(CasDo);
}

// The dates go as the short date text of the date they read as, so that the database never
// reads a typed text by rules of its own.
SqlParametry TFNepr::parametry_detailu()
{
    QString casOd = FNeprDet->scCasOd->text();
    QString casDo = FNeprDet->scCasDo->text();
    const QString cas = sloz_cas(casOd, casDo);
    FNeprDet->scCasOd->setText(casOd);
    FNeprDet->scCasDo->setText(casDo);
    return {
        { pole("DatumOd"), fmt::dateToStr(fmt::strToDate(FNeprDet->scDatumOd->text())) },
        { pole("DatumDo"), fmt::dateToStr(fmt::strToDate(FNeprDet->scDatumDo->text())) },
        { pole("Duvod"), FNeprDet->scDuvod->text() },
        { pole("Misto"), FNeprDet->scMisto->text() },
        { pole("Cas"), cas },
    };
}

// One write with the busy window; false when it failed (the error box has been shown and
// nothing of it stays in the database). The values are taken inside, so that a date that
// does not read ends in the error box too. A change or delete of the absence `id` holds
// for its owner as stored, which another program may have changed since the month was
// read: refused by the rule, it writes nothing, says so and leaves `zmeneno` at -1.
bool TFNepr::zapis(
    const QStringList& prikaz, const std::function<SqlParametry()>& parametry, qint64& zmeneno, const QString& id)
{
    QString odmitnuti;
    const bool hotovo = ui::guarded([&] {
        const SqlParametry p = parametry();
        SkryjBublinu skryj;
        zobraz_bublinu(true);
        if (id.isEmpty()) {
            zmeneno = sql_zapis(dm->qSQL, prikaz, p);
            return;
        }
        const ZapisRadku z = sql_zapis_radku(
            dm->qSQL, sqlZamekNepritomnosti, id,
            [](const fb::Query& q) {
                return smi_menit_nepritomnost(PrihlasenyPrava, q.field(pole("Id_Uziv")).toString() == PrihlasenyId);
            },
            prikaz, p);
        if (z.odmitnuto)
            odmitnuti = rsNemateOpravneni;
        zmeneno = z.odmitnuto ? -1 : z.zmeneno;
    });
    if (!odmitnuti.isEmpty())
        ui::showMessage(odmitnuti);
    return hotovo;
}

// Shows the detail until it is cancelled or its values are written: a failed write opens
// it again with what was typed. True when written or refused.
bool TFNepr::uloz_detail(
    const QStringList& prikaz, const std::function<SqlParametry()>& parametry, qint64& zmeneno, const QString& id)
{
    while (FNeprDet->exec() == QDialog::Accepted)
        if (zapis(prikaz, parametry, zmeneno, id))
            return true;
    return false;
}

// After an action: the recount and the Enter shortcut when a row was changed, the month
// read again in any case, and a word when the row had gone meanwhile (0 rows changed;
// -1 when nothing was written).
void TFNepr::po_zapisu(qint64 zmeneno)
{
    ui::guarded([&] {
        SkryjBublinu skryj;
        zobraz_bublinu(true);
        if (zmeneno > 0)
            nastav_akce();
        nacti_mesic();
    });
    if (zmeneno == 0)
        ui::showMessage(rsZaznamNeexistuje);
}

void TFNepr::acPridatExecute()
{
    if (!smi_menit())
        return;
    const QString id = nove_id();
    const QString idUziv = qUziv->value(pole("Id")).toString();
    napln_detail(fmt::dateToStr(fmt::Clock::today()), QString(), QString(), QString(), QStringLiteral("7:00"), QString());
    FNeprDet->typ_editace = 0;
    qint64 zmeneno = -1;
    const bool zapsano = uloz_detail(
        dm->sql_0014,
        [&] { return SqlParametry { { pole("Id"), id }, { pole("Id_Uziv"), idUziv } } + parametry_detailu(); },
        zmeneno);
    // The month is read again also after Storno.
    po_zapisu(zapsano ? zmeneno : -1);
    if (zapsano)
        qNepr->locate(pole("Id"), id, Qt::CaseInsensitive);
}

void TFNepr::acOpravitExecute()
{
    // With no absence of the user in the month there is nothing to edit.
    if (!smi_menit() || qNepr->isEmpty())
        return;
    const QString id = qNepr->value(pole("Id")).toString();
    QString idUziv, datumOd, datumDo, duvod, misto, cas;
    const bool nalezena = sql_radek(dm->IBCQuery1, sqlNepritomnost, id, [&](const fb::Query& q) {
        const auto datum = [&q](const char* jmeno) {
            const QVariant d = q.field(pole(jmeno));
            return d.isNull() ? QString() : fmt::dateToStr(d.toDate());
        };
        idUziv = q.field(pole("Id_Uziv")).toString();
        datumOd = datum("DatumOd");
        datumDo = datum("DatumDo");
        duvod = q.field(pole("Duvod")).toString();
        misto = q.field(pole("Misto")).toString();
        cas = q.field(pole("Cas")).toString();
    });
    if (!nalezena) {
        po_zapisu(0);
        return;
    }
    // The rule again on the stored owner, which may not be the user the calendar shows.
    if (!ma_opravneni(smi_menit_nepritomnost(PrihlasenyPrava, idUziv == PrihlasenyId))) {
        po_zapisu(-1);
        qNepr->locate(pole("Id"), id, Qt::CaseInsensitive);
        return;
    }
    QString casOd, casDo;
    rozdel_cas(cas, casOd, casDo);
    napln_detail(datumOd, datumDo, duvod, misto, casOd, casDo);
    FNeprDet->typ_editace = 2;
    qint64 zmeneno = -1;
    const auto parametry = [&] { return parametry_detailu() + SqlParametry { { pole("Id"), id } }; };
    if (uloz_detail(dm->sql_0015, parametry, zmeneno, id))
        po_zapisu(zmeneno);
    qNepr->locate(pole("Id"), id, Qt::CaseInsensitive);
}

void TFNepr::acSmazatExecute()
{
    if (!smi_menit() || qNepr->isEmpty())
        return;
    if (!dotaz(rsSmazatZaznam, rsSmazaniZaznamu))
        return;
    const QString id = qNepr->value(pole("Id")).toString();
    qint64 zmeneno = -1;
    const auto parametry = [&] { return SqlParametry { { pole("Id"), id } }; };
    if (zapis(dm->sql_0016, parametry, zmeneno, id))
        po_zapisu(zmeneno);
    DBCtrlGrid1->setFocus();
}

void TFNepr::nastav_akce()
{
    acOpravit->setShortcuts({ QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter) });
    const int pocet = sql_pocet(dm->qSQL, dm->sql_0013);
    acOpravit->setEnabled(pocet != 0);
    acSmazat->setEnabled(pocet != 0);
}
