#include "app/main/ZmenaHesla.h"

#include "app/data/Prava.h"
#include "app/data/SqlBeh.h"
#include "app/data/Udm.h"
#include "controls/kodraEdit.h"
#include "controls/kodra_ruzne.h"
#include "platform/formats/BgrColor.h"
#include "platform/ui/ControlLook.h"
#include "platform/ui/ControlFocus.h"
#include "platform/ui/MessageBoxes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

const QString rsHesloZmeneno = QStringLiteral("Vaše heslo bylo úspěšně změněno.");
const QString rsZadneHeslo = QStringLiteral("Nezadali jste žádné heslo.");
const QString rsHeslaNesouhlasi = QStringLiteral("Zadaná hesla se neshodují. Heslo nebylo změněno.");
const QString rsHesloNezmeneno = QStringLiteral("Heslo nebylo změněno: přihlášený uživatel v databázi nebyl nalezen.");

namespace {

// The login field takes no more, so a longer password could never be typed there.
constexpr int maxDelkaHesla = 20;

TkdEdit* pole_hesla(QWidget* parent, const QString& jmeno)
{
    auto* e = new TkdEdit(parent);
    e->setObjectName(jmeno);
    e->setEditType(TkdEdit::etString);
    e->setMaxLength(maxDelkaHesla);
    ui::showPasswordAsStars(e);
    e->setSwitchAmong(TkdEdit::saEnter);
    e->setColorEnter(fmt::colorFromBgr(0x80FFFF));
    return e;
}

} // namespace

TFZmenaHesla::TFZmenaHesla(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Změna hesla"));
    QFont pismo(QStringLiteral("Arial"));
    pismo.setPixelSize(12);
    setFont(pismo);

    Label1 = new QLabel(QStringLiteral("Zadejte vaše NOVÉ heslo:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    scHeslo = pole_hesla(this, QStringLiteral("scHeslo"));
    Label2 = new QLabel(QStringLiteral("Zadejte nové heslo ještě jednou:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    scHesloZnovu = pole_hesla(this, QStringLiteral("scHesloZnovu"));
    Label1->setBuddy(scHeslo);
    Label2->setBuddy(scHesloZnovu);

    btOk = new QPushButton(QStringLiteral("OK"), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btStorno = new QPushButton(QStringLiteral("Storno"), this);
    btStorno->setObjectName(QStringLiteral("btStorno"));
    connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btStorno, &QPushButton::clicked, this, &QDialog::reject);

    auto* tlacitka = new QHBoxLayout;
    tlacitka->addStretch();
    tlacitka->addWidget(btOk);
    tlacitka->addWidget(btStorno);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(scHeslo);
    layout->addWidget(Label2);
    layout->addWidget(scHesloZnovu);
    layout->addSpacing(8);
    layout->addLayout(tlacitka);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    scHeslo->setMinimumWidth(280);

    ui::setTabChain({ scHeslo, scHesloZnovu, btOk, btStorno });
    scHeslo->setFocus(Qt::OtherFocusReason);
}

QString kontrola_noveho_hesla(const QString& Heslo, const QString& Znovu)
{
    if (Heslo.isEmpty())
        return rsZadneHeslo;
    if (Heslo != Znovu)
        return rsHeslaNesouhlasi;
    if (!heslo_lze_ulozit(Heslo))
        return rsHesloNelzeUlozit;
    return QString();
}

bool uloz_nove_heslo(const QString& Heslo, const QString& Znovu)
{
    if (!ma_opravneni(povolene_akce().acZmenitHeslo))
        return false;
    const QString chyba = kontrola_noveho_hesla(Heslo, Znovu);
    if (!chyba.isEmpty()) {
        ui::showMessage(chyba);
        return false;
    }
    qint64 zmeneno = 0;
    const bool zapsano = ui::guarded([&] {
        sql_zapis(dm->qSQL, dm->sql_0024,
            { { QStringLiteral("Heslo"), zasifruj_heslo(Heslo) }, { QStringLiteral("Id"), PrihlasenyId } });
        zmeneno = dm->qSQL.rowsAffected();
    });
    if (!zapsano)
        return false;
    // The user may have been deleted meanwhile; then nothing was stored.
    if (zmeneno != 1) {
        ui::showMessage(rsHesloNezmeneno);
        return false;
    }
    ui::showMessage(rsHesloZmeneno);
    return true;
}

bool zmen_heslo(QWidget* parent)
{
    if (!ma_opravneni(povolene_akce().acZmenitHeslo))
        return false;
    // Made anew each time, so that no typed password stays behind in a hidden window.
    TFZmenaHesla dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return uloz_nove_heslo(dialog.scHeslo->text(), dialog.scHesloZnovu->text());
}
