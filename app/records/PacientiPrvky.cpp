#include "app/records/PacientiPrvky.h"

#include "app/data/DetailDialog.h"
#include "platform/data/QueryDataSet.h"
#include "platform/fb/Transaction.h"
#include "platform/formats/BgrColor.h"
#include "platform/ui/ActionButton.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WindowPlacement.h"

#include <QAction>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>


QAction* akce_okna(
    QWidget* okno, const char* jmeno, const QString& text, const QKeySequence& klavesa, std::function<void()> obsluha)
{
    auto* a = new QAction(text, okno);
    a->setObjectName(QString::fromLatin1(jmeno));
    if (!klavesa.isEmpty())
        a->setShortcut(klavesa);
    okno->addAction(a);
    QObject::connect(a, &QAction::triggered, okno, [obsluha = std::move(obsluha)] { ui::guarded(obsluha); });
    return a;
}

TDialogPacientu::TDialogPacientu(QWidget* parent, const char* jmeno, const QString& titulek, const QSize& velikost)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_titulek(titulek)
{
    setObjectName(QString::fromLatin1(jmeno));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    setFont(font);
    setFixedSize(velikost);

    acUlozit = akce_okna(
        this, "acUlozit", QStringLiteral("uložit"), QKeySequence(Qt::Key_F2), [this] { acUlozitExecute(); });
    acZpet
        = akce_okna(this, "acZpet", QStringLiteral("zpět"), QKeySequence(Qt::Key_Escape), [this] { acZpetExecute(); });

    constexpr int vyska = 41;
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, fmt::colorFromBgr(0xC0C0C0)); // clSilver
    panel->setPalette(pal);
    panel->setGeometry(0, 0, width(), vyska);
    btUlozit = ui::actionButton(acUlozit, panel);
    btUlozit->setObjectName(QStringLiteral("btUlozit"));
    btUlozit->setGeometry(8, 6, 90, 29);
    btZpet = ui::actionButton(acZpet, panel);
    btZpet->setObjectName(QStringLiteral("btZpet"));
    btZpet->setGeometry(104, 6, 90, 29);
    // Enter in the inputs moves the focus; it must never press a button by default.
    btUlozit->setAutoDefault(false);
    btZpet->setAutoDefault(false);
    m_horniOkraj = vyska;
}

void TDialogPacientu::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    ui::centerOnMainWindow(this);
    FormShow();
}

void TDialogPacientu::FormShow()
{
    setWindowTitle(m_titulek);
    prvni_pole()->setFocus();
}

void TDialogPacientu::acUlozitExecute()
{
    setResult(QDialog::Rejected);
    if (ukaz_chyby(kontrola())) {
        prvni_pole()->setFocus();
        return;
    }
    accept();
}

void TDialogPacientu::acZpetExecute()
{
    reject();
}

TkdEdit* vstup(QWidget* parent, const char* jmeno, TkdEdit::TEditType druh, int maxDelka, const QRect& misto)
{
    auto* e = new TkdEdit(parent);
    e->setObjectName(QString::fromLatin1(jmeno));
    e->setEditType(druh);
    e->setMaxLength(maxDelka);
    e->setSwitchAmong(TkdEdit::saEnter);
    e->setColorEnter(fmt::colorFromBgr(fmt::clWindow));
    e->setNegative(false);
    e->setSwitchOnFinish(false);
    e->setParentTagOnChange(0);
    e->setGeometry(misto);
    return e;
}

QLabel* popisek(QWidget* parent, const QString& text, int x, int y)
{
    auto* l = new QLabel(text, parent);
    l->adjustSize();
    l->move(x, y);
    return l;
}

qint64 uloz_z_dialogu(QDialog* dialog, const std::function<qint64()>& zapis)
{
    for (;;) {
        if (dialog->exec() != QDialog::Accepted)
            return -1;
        qint64 zmeneno = 0;
        if (ui::guarded([&] { zmeneno = zapis(); }))
            return zmeneno;
    }
}

void otevri_seznam(ds::QueryDataSet* seznam, fb::Transaction& transakce)
{
    try {
        seznam->open();
        if (transakce.active())
            transakce.commit();
    } catch (...) {
        transakce.rollbackAfterFailure();
        throw;
    }
}

void nastav_prikaz(ds::QueryDataSet* seznam, const QStringList& prikaz)
{
    if (seznam->query().sql() != prikaz)
        seznam->query().setSql(prikaz);
}

QString aktualni_id(const ds::DataSet* seznam)
{
    return seznam->active() && !seznam->isEmpty() ? seznam->value(QStringLiteral("ID")).toString() : QString();
}
