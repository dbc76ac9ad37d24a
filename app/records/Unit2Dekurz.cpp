// The care-record side of the patients window: the records of the current patient.

#include "app/records/Unit2.h"
#include "app/records/TiskDekurzu.h"

#include "app/data/DetailDialog.h"
#include "app/data/SqlBeh.h"
#include "app/data/Udm.h"
#include "app/records/PacientiPrvky.h"
#include "app/records/Unit4.h"
#include "controls/kodraComboBox.h"
#include "controls/kodraEdit.h"
#include "controls/kodraMemo.h"
#include "controls/kodra_ruzne.h"
#include "platform/formats/Clock.h"
#include "platform/formats/DateTime.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/MessageBoxes.h"

#include <QAction>

namespace {

const QString rsSmazatDekurz = QStringLiteral("Smazat záznam v dekurzu?");
const QString rsJenAutorOpravi = QStringLiteral("Záznam může opravovat pouze uživatel, který jej vytvořil");
const QString rsJenAutorSmaze = QStringLiteral("Záznam může smazat pouze uživatel, který jej vytvořil");

const QStringList vlozeni_dekurzu = { QStringLiteral("INSERT INTO DEKURZ ("),
    QStringLiteral("ID, DATUM, CAS, TEXT, PRISTI_DATUM, PRISTI_CAS, ID_PACIENT, ID_UZIVATEL"),
    QStringLiteral(") VALUES ("),
    QStringLiteral(":ID, :DATUM, :CAS, :TEXT, :PRISTI_DATUM, :PRISTI_CAS, :ID_PACIENT, :ID_UZIVATEL"),
    QStringLiteral(")") };
// Only the author changes or deletes a record, whatever the window was shown.
const QStringList oprava_dekurzu = { QStringLiteral("UPDATE DEKURZ SET"),
    QStringLiteral("DATUM=:DATUM, CAS=:CAS, TEXT=:TEXT, PRISTI_DATUM=:PRISTI_DATUM, PRISTI_CAS=:PRISTI_CAS"),
    QStringLiteral("WHERE ID=:ID AND ID_UZIVATEL=:ID_UZIVATEL") };
const QStringList smazani_dekurzu = { QStringLiteral("DELETE FROM DEKURZ WHERE ID=:ID AND ID_UZIVATEL=:ID_UZIVATEL") };
// A care record as stored now, for an edit: the list may be older than another
// workstation's change, and saving what it showed would undo that change. The whole text,
// however long, as one blob of this one record.
const QStringList dekurz_podle_id = { QStringLiteral("SELECT ID_UZIVATEL, DATUM, CAS, TEXT, PRISTI_DATUM, PRISTI_CAS"),
    QStringLiteral("FROM DEKURZ WHERE ID = :ID") };
// The author as stored, locked by the change or delete that checks it.
const QStringList zamek_dekurzu = { QStringLiteral("SELECT ID_UZIVATEL FROM DEKURZ WHERE ID = :ID WITH LOCK") };

// Only the author may change a record; one without an author nobody may.
bool je_autor(const QString& autor)
{
    return !autor.isEmpty() && autor == PrihlasenyId;
}

// A change or delete of the record `id` checked against its author as stored: another
// program may have changed the author since the list was read, and the user is then told
// why, not that the record is gone.
qint64 zapis_autora(fb::Query& q, const QString& id, const QString& odmitnuti, const QStringList& prikaz,
    const SqlParametry& parametry, QString* vysledne_odmitnuti)
{
    const ZapisRadku z = sql_zapis_radku(
        q, zamek_dekurzu, id,
        [](const fb::Query& r) { return je_autor(r.field(QStringLiteral("ID_UZIVATEL")).toString()); }, prikaz,
        parametry);
    if (vysledne_odmitnuti)
        *vysledne_odmitnuti = z.odmitnuto ? odmitnuti : QString();
    return z.zmeneno;
}

} // namespace

// The author's password and rights never reach the list, the report or an export: the
// user row gives its number and name only.
QStringList TForm2::prikaz_dekurzu(int poradi, const QString& znakovaSadaTextu)
{
    QStringList p { QStringLiteral("SELECT d.ID, d.DATUM, d.CAS,") };
    for (const QString& s : DekurzDataSet::sloupce_textu(QStringLiteral("d.TEXT"), znakovaSadaTextu))
        p << s + u',';
    p << QStringLiteral("d.PRISTI_DATUM, d.PRISTI_CAS, d.ID_PACIENT, d.ID_UZIVATEL, u.CISLO, u.CELEJMENO")
      << QStringLiteral("FROM DEKURZ d") << QStringLiteral("LEFT OUTER JOIN UZIV u ON d.ID_UZIVATEL = u.ID")
      << QStringLiteral("WHERE d.ID_PACIENT = :ID_PACIENT");
    if (poradi == 0)
        p << QStringLiteral("ORDER BY DATUM DESC, CAS DESC");
    else if (poradi == 1)
        p << QStringLiteral("ORDER BY DATUM, CAS");
    return p;
}

void TForm2::nacti_dekurz()
{
    qDek->close();
    // Looked up in the transaction that reads the list next, not in one of its own.
    const QString znakovaSada
        = dm->IBCDatabase1.columnCharacterSets(trDek).of(QStringLiteral("DEKURZ"), QStringLiteral("TEXT"));
    nastav_prikaz(qDek, prikaz_dekurzu(scTriditDekurz->currentIndex(), znakovaSada));
    // Without a patient nothing matches, not even records left with an empty patient id.
    const QString pacient = aktualni_id(qPac);
    qDek->query().setParam(QStringLiteral("ID_PACIENT"), pacient.isEmpty() ? QVariant() : QVariant(pacient));
    otevri_seznam(qDek, trDek);
    nastav_akce_dekurzu();
}

void TForm2::nastav_akce_dekurzu()
{
    acDekPridat->setEnabled(acPacOpravit->isEnabled());
    const bool jeZaznam = qDek->active() && !qDek->isEmpty();
    acDekOpravit->setEnabled(jeZaznam);
    acDekSmazat->setEnabled(jeZaznam);
    acTisk->setEnabled(jeZaznam);
}

qint64 TForm2::zapis_dekurz(Zapis typ, const QString& id, QString* odmitnuti)
{
    const auto ja = qMakePair(QStringLiteral("ID_UZIVATEL"), QVariant(PrihlasenyId));
    if (typ == Zapis::Smazat)
        return zapis_autora(
            IBCQuery1, id, rsJenAutorSmaze, smazani_dekurzu, { { QStringLiteral("ID"), id }, ja }, odmitnuti);
    SqlParametry parametry { { QStringLiteral("ID"), id }, ja,
        { QStringLiteral("DATUM"), datum_dekurzu(Form4->scDatum->text()) },
        { QStringLiteral("CAS"), cas_dekurzu(Form4->scCas->text()) },
        { QStringLiteral("TEXT"), Form4->scText->storedText() },
        { QStringLiteral("PRISTI_DATUM"), datum_dekurzu(Form4->scPristiDatum->text()) },
        { QStringLiteral("PRISTI_CAS"), cas_dekurzu(Form4->scPristiCas->text()) } };
    if (typ == Zapis::Opravit)
        return zapis_autora(IBCQuery1, id, rsJenAutorOpravi, oprava_dekurzu, parametry, odmitnuti);
    const QString pacient = aktualni_id(qPac);
    if (pacient.isEmpty() || PrihlasenyId.isEmpty())
        return 0; // a record of nobody or for nobody could never be found again
    parametry << qMakePair(QStringLiteral("ID_PACIENT"), QVariant(pacient));
    return sql_zapis(IBCQuery1, vlozeni_dekurzu, parametry);
}

QString TForm2::dekurz_autora(const QString& odmitnuti)
{
    const QString id = aktualni_id(qDek);
    if (id.isEmpty())
        return id;
    if (!je_autor(qDek->value(QStringLiteral("ID_UZIVATEL")).toString())) {
        ui::showMessage(odmitnuti);
        return QString();
    }
    return id;
}

void TForm2::acDekPridatExecute()
{
    if (aktualni_id(qPac).isEmpty())
        return;
    const QString id = nove_id();
    if (!Form4)
        Form4 = new TForm4(this);
    Form4->scDatum->setText(fmt::dateToStr(fmt::Clock::today()));
    Form4->scCas->setText(QString());
    Form4->scText->setStoredText(QString());
    Form4->scPristiDatum->setText(QString());
    Form4->scPristiCas->setText(QString());
    const qint64 zmeneno = uloz_z_dialogu(Form4, [&] { return zapis_dekurz(Zapis::Pridat, id); });
    if (zmeneno >= 0)
        po_zapisu(zmeneno, qDek, trDek, id);
}

void TForm2::acDekOpravitExecute()
{
    const QString id = dekurz_autora(rsJenAutorOpravi);
    if (id.isEmpty())
        return;
    QString autor, datum, cas, text, pristiDatum, pristiCas;
    const bool nalezen = sql_radek(IBCQuery1, dekurz_podle_id, id, [&](const fb::Query& q) {
        autor = q.field(QStringLiteral("ID_UZIVATEL")).toString();
        datum = text_data_dekurzu(q.field(QStringLiteral("DATUM")));
        cas = text_casu_dekurzu(q.field(QStringLiteral("CAS")));
        text = q.field(QStringLiteral("TEXT")).toString();
        pristiDatum = text_data_dekurzu(q.field(QStringLiteral("PRISTI_DATUM")));
        pristiCas = text_casu_dekurzu(q.field(QStringLiteral("PRISTI_CAS")));
    });
    if (!nalezen) {
        po_zapisu(0, qDek, trDek, id);
        return;
    }
    // The rule again on the stored author, which may not be the one the list showed.
    if (!je_autor(autor)) {
        ui::showMessage(rsJenAutorOpravi);
        po_zapisu(-1, qDek, trDek, id);
        return;
    }
    if (!Form4)
        Form4 = new TForm4(this);
    Form4->scDatum->setText(datum);
    Form4->scCas->setText(cas);
    Form4->scText->setStoredText(text);
    Form4->scPristiDatum->setText(pristiDatum);
    Form4->scPristiCas->setText(pristiCas == QLatin1String("0:00") ? QString() : pristiCas);
    QString odmitnuti;
    const qint64 zmeneno = uloz_z_dialogu(Form4, [&] { return zapis_dekurz(Zapis::Opravit, id, &odmitnuti); });
    if (!odmitnuti.isEmpty()) {
        ui::showMessage(odmitnuti);
        po_zapisu(-1, qDek, trDek, id);
    } else if (zmeneno >= 0) {
        po_zapisu(zmeneno, qDek, trDek, id);
    }
}

void TForm2::acDekSmazatExecute()
{
    const QString id = dekurz_autora(rsJenAutorSmaze);
    if (id.isEmpty())
        return;
    if (!dotaz(rsSmazatZaznam + QStringLiteral("\r\n\r\n") + rsSmazatDekurz, rsSmazaniZaznamu)) {
        nastav_akce();
        return;
    }
    QString odmitnuti;
    const qint64 zmeneno = zapis_dekurz(Zapis::Smazat, id, &odmitnuti);
    if (!odmitnuti.isEmpty())
        ui::showMessage(odmitnuti);
    po_zapisu(odmitnuti.isEmpty() ? zmeneno : -1, qDek, trDek, QString());
    grDek->setFocus();
}

void TForm2::acTiskExecute()
{
    if (qPac->isEmpty() || qDek->isEmpty())
        return;
    tisk_dekurzu(qDek, qPac, this);
}
