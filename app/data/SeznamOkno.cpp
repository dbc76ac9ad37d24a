#include "app/data/SeznamOkno.h"

#include "app/data/DetailDialog.h"
#include "app/data/Hlavicka.h"
#include "app/data/SqlBeh.h"
#include "app/data/Udm.h"
#include "app/data/kodra_fdb.h"
#include "controls/kodra_ruzne.h"
#include "platform/ui/ActionToolBar.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/WindowPlacement.h"

#include <QAction>
#include <QHeaderView>
#include <QShowEvent>
#include <QVBoxLayout>
#include <optional>


namespace {

const QString rsCelkemZaznamu = QStringLiteral("Celkem záznamů  ");

// Images of the data module's list by role.
enum Obrazek
{
    obVybrat = 0,
    obPridat = 1,
    obOpravit = 2,
    obKopirovat = 3,
    obSmazat = 4,
    obTisk = 5,
    obZpet = 6,
};

const QList<QKeySequence> klavesaEnter { QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter) };

void ukonci(fb::Transaction& t)
{
    if (t.active())
        t.commit();
}

} // namespace

QString text_poctu(int pocet)
{
    return rsCelkemZaznamu + QString::number(pocet);
}

TSeznamOkno::TSeznamOkno(const Nastaveni& nastaveni, QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
            | Qt::WindowCloseButtonHint)
    , trMaster(&dm->IBCDatabase1)
    , qMaster(&dm->IBCDatabase1, &trMaster)
    , m_nastaveni(nastaveni)
{
    QFont pismo(QStringLiteral("Arial"));
    pismo.setPixelSize(12);
    setFont(pismo);
    setSizeGripEnabled(false); // the status bar has its own

    qMaster.query().setSql(nastaveni.seznam);

    Panel1 = new THlavicka(this, 41, 0x804000, nastaveni.nadpis);
    Panel1->setObjectName(QStringLiteral("Panel1"));

    acVybrat = akce("acVybrat", QStringLiteral("&Vybrat"), {}, nullptr);
    acPridat
        = akce("acPridat", QStringLiteral("&Přidat"), { QKeySequence(Qt::Key_Insert) }, [this] { acPridatExecute(); });
    if (nastaveni.kopirovani) {
        acKopirovat = akce("acKopirovat", QStringLiteral("&Kopírovat"), { QKeySequence(Qt::CTRL | Qt::Key_K) },
            [this] { acKopirovatExecute(); });
    }
    acOpravit = akce("acOpravit", QStringLiteral("&Opravit"), klavesaEnter, [this] { acOpravitExecute(); });
    acSmazat = akce("acSmazat", QStringLiteral("&Smazat"), { QKeySequence(Qt::CTRL | Qt::Key_Delete) },
        [this] { acSmazatExecute(); });
    acTisk = akce("acTisk", QStringLiteral("&Tisk"), { QKeySequence(Qt::CTRL | Qt::Key_P) }, nullptr);
    acZpet = akce("acZpet", QStringLiteral("&Zpět"), { QKeySequence(Qt::Key_Escape) }, [this] { acZpetExecute(); });
    acObnovit = akce("acObnovit", QStringLiteral("Obnovit zobrazení tabulky"), { QKeySequence(Qt::Key_F5) },
        [this] { acObnovitExecute(); });
    acVybrat->setEnabled(false);
    acTisk->setEnabled(false);

    ActionToolBar1 = new ui::ActionToolBar(this);
    ActionToolBar1->setObjectName(QStringLiteral("ActionToolBar1"));
    ActionToolBar1->setImages(dm->ImageList1);
    ActionToolBar1->addButton(acVybrat, obVybrat);
    ActionToolBar1->addSeparator();
    ActionToolBar1->addButton(acPridat, obPridat);
    if (acKopirovat)
        ActionToolBar1->addButton(acKopirovat, obKopirovat);
    ActionToolBar1->addButton(acOpravit, obOpravit);
    ActionToolBar1->addButton(acSmazat, obSmazat);
    ActionToolBar1->addSeparator();
    ActionToolBar1->addButton(acTisk, obTisk);
    ActionToolBar1->addSeparator();
    ActionToolBar1->addButton(acZpet, obZpet);

    grMaster = new ui::DbGrid(this);
    grMaster->setObjectName(QStringLiteral("grMaster"));
    grMaster->setTabKeyNavigation(false);
    grMaster->setDataSet(&qMaster);
    grMaster->setColumns(nastaveni.sloupce);
    if (!nastaveni.sloupce.isEmpty() && nastaveni.sloupce.last().width == 0)
        grMaster->horizontalHeader()->setStretchLastSection(true);
    connect(grMaster, &ui::DbGrid::dblClicked, this, &TSeznamOkno::grMasterDblClick);

    StatusBar1 = new ui::StatusBar({ 150, 50 }, this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(ActionToolBar1);
    layout->addWidget(grMaster, 1);
    layout->addWidget(StatusBar1);
    // Wide enough for every toolbar button to show.
    resize(qMax(440, ActionToolBar1->sizeHint().width() + 24), 420);

    grMaster->setFocus();
}

QAction* TSeznamOkno::akce(
    const char* jmeno, const QString& text, const QList<QKeySequence>& klavesy, const std::function<void()>& prikaz)
{
    auto* a = new QAction(text, this);
    a->setObjectName(QString::fromLatin1(jmeno));
    a->setShortcuts(klavesy);
    // On the window, so that a key works also for an action without a toolbar button.
    addAction(a);
    if (prikaz)
        connect(a, &QAction::triggered, this, [prikaz] { ui::guarded(prikaz); });
    return a;
}

void TSeznamOkno::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    ui::centerOnMainWindow(this);
    ui::guarded([this] { FormShow(); });
}

void TSeznamOkno::FormShow()
{
    setWindowTitle(m_nastaveni.titulek);
    Panel1->nacti_obrazek();
    otevri_seznam();
    if (m_nastaveni.skryva_bublinu)
        zobraz_bublinu(false);
    nastav_akce();
}

void TSeznamOkno::otevri_seznam()
{
    if (qMaster.active())
        return;
    try {
        qMaster.open();
        ukonci(trMaster);
    } catch (...) {
        trMaster.rollbackAfterFailure();
        throw;
    }
}

void TSeznamOkno::nacti_znovu(const QString& id)
{
    qMaster.disableControls();
    try {
        qMaster.close();
        trMaster.restart();
        qMaster.open();
        if (id.isEmpty() || !qMaster.locate(QStringLiteral("ID"), id, Qt::CaseInsensitive))
            qMaster.first();
        ukonci(trMaster);
    } catch (...) {
        trMaster.rollbackAfterFailure();
        qMaster.enableControls();
        throw;
    }
    qMaster.enableControls();
}

void TSeznamOkno::nastav_akce()
{
    const int pocet = pocet_zaznamu();
    for (QAction* a : { acKopirovat, acOpravit, acSmazat, acObnovit }) {
        if (a)
            a->setEnabled(pocet != 0);
    }
    acVybrat->setEnabled(false);
    acOpravit->setShortcuts(klavesaEnter);
    StatusBar1->setPanelText(0, text_poctu(pocet));
}

bool TSeznamOkno::smi_menit() const
{
    return ma_opravneni(m_nastaveni.pravo && povolene_akce().*m_nastaveni.pravo);
}

bool TSeznamOkno::ma_radek() const
{
    return qMaster.active() && !qMaster.isEmpty();
}

QString TSeznamOkno::id_radku() const
{
    return qMaster.value(QStringLiteral("Id")).toString();
}

void TSeznamOkno::acObnovitExecute()
{
    obnov_tabulku(grMaster, &trMaster);
    ukonci(trMaster);
}

void TSeznamOkno::acZpetExecute()
{
    close();
}

void TSeznamOkno::grMasterDblClick()
{
    if (acOpravit->isEnabled())
        acOpravit->trigger();
}

void TSeznamOkno::zaznam_zmizel()
{
    ui::showMessage(rsZaznamNeexistuje);
    ui::guarded([this] {
        nacti_znovu(QString());
        nastav_akce();
    });
}

void TSeznamOkno::uloz_z_dialogu(QDialog* dialog, const QString& id, bool bublina, const std::function<qint64()>& zapis)
{
    for (;;) {
        if (dialog->exec() != QDialog::Accepted)
            return;
        bool zapsano = false;
        qint64 zmeneno = 0;
        const bool hotovo = ui::guarded([&] {
            // Gone before an error box or a message can show: it stays on top.
            std::optional<SkryjBublinu> skryj;
            if (bublina) {
                skryj.emplace();
                zobraz_bublinu(true);
            }
            zmeneno = zapis();
            zapsano = true;
            if (zmeneno > 0) {
                nacti_znovu(id);
                nastav_akce();
            }
        });
        if (!hotovo && !zapsano)
            continue;
        if (hotovo && zmeneno == 0)
            zaznam_zmizel();
        return;
    }
}

void TSeznamOkno::smaz_zaznam(fb::Query& q, const QStringList& prikaz, const QString& dusledek)
{
    if (!smi_menit() || !ma_radek())
        return;
    if (dotaz(rsSmazatZaznam + QStringLiteral("\n\n") + dusledek, rsSmazaniZaznamu)) {
        const QString id = id_radku();
        if (sql_zapis(q, prikaz, { { QStringLiteral("Id"), id } }) == 0) {
            zaznam_zmizel();
            return;
        }
        nacti_znovu(QString());
        grMaster->setFocus();
    }
    nastav_akce();
}
