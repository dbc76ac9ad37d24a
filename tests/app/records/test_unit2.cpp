#include "MessageRecorder.h"
#include "ModalDriver.h"
#include "PacientiTestKit.h"
#include "app/main/Unit1.h"
#include "app/records/Unit2.h"
#include "app/records/Unit3.h"
#include "app/records/Unit4.h"
#include "controls/kodraComboBox.h"
#include "controls/kodraEdit.h"
#include "controls/kodraMemo.h"
#include "platform/fb/ClientLibrary.h"
#include "platform/formats/Clock.h"
#include "platform/formats/FormatSettings.h"
#include "platform/report/PreviewDialog.h"
#include "platform/ui/DbGrid.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace pacienti;

namespace {

const QString rsNeexistuje = "Záznam již neexistuje.";
const QString rsCaption = "Smazání záznamu.";

// The actions that need a row, as letters: patient edit, delete, refresh; care record
// add, edit, delete, print.
QString akce(const TForm2* f)
{
    QString s;
    const QList<QPair<QAction*, QChar>> vsechny
        = { { f->acPacOpravit, u'O' }, { f->acPacSmazat, u'S' }, { f->acPacObnovit, u'R' }, { f->acDekPridat, u'p' },
              { f->acDekOpravit, u'o' }, { f->acDekSmazat, u's' }, { f->acTisk, u't' } };
    for (const auto& [a, pismeno] : vsechny)
        s += a->isEnabled() ? pismeno : u'-';
    return s;
}

// A column of a list, read by index without moving its cursor.
QStringList sloupec(const ds::DataSet* d, const QString& pole)
{
    QStringList out;
    for (int r = 0; r < d->recordCount(); ++r)
        out << d->textAt(r, d->fieldIndex(pole));
    return out;
}

struct Pacient
{
    QString prijmeni, jmeno, rocnik, adresa;
    bool pozornost = true;
};

// Fills the patient dialog and saves; a refused patient is cancelled.
void uloz_pacienta(QWidget* w, const Pacient& p)
{
    auto* f = qobject_cast<TForm3*>(w);
    QVERIFY(f);
    f->scPrijmeni->setText(p.prijmeni);
    f->scJmeno->setText(p.jmeno);
    f->scRocnik->setText(p.rocnik);
    f->scAdresa->setText(p.adresa);
    f->scPozornost->setChecked(p.pozornost);
    f->acUlozit->trigger();
    if (f->isVisible())
        f->reject();
}

struct Zaznam
{
    QString text, datum, cas, pristiDatum, pristiCas;
};

void uloz_dekurz(QWidget* w, const Zaznam& z)
{
    auto* f = qobject_cast<TForm4*>(w);
    QVERIFY(f);
    f->scText->setPlainText(z.text);
    f->scDatum->setText(z.datum);
    f->scCas->setText(z.cas);
    f->scPristiDatum->setText(z.pristiDatum);
    f->scPristiCas->setText(z.pristiCas);
    f->acUlozit->trigger();
    if (f->isVisible())
        f->reject();
}

Zaznam v_dialogu(const TForm4* f)
{
    return { f->scText->toPlainText(), f->scDatum->text(), f->scCas->text(), f->scPristiDatum->text(),
        f->scPristiCas->text() };
}

} // namespace

class TestUnit2 : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<DmNaDatabazi> m_dm;
    QString m_ja;
    QString m_kolega;
    TForm2* okno = nullptr;

    fb::Connection& c() { return m_db->connection; }

    TForm2* otevri()
    {
        okno = new TForm2;
        okno->show();
        return okno;
    }

    QString pacient(const char* prijmeni, int zaznamu = 0, int pozornost = 1)
    {
        const QString id = pridej_pacienta(c(), QString::fromUtf8(prijmeni), "Jan", pozornost);
        for (int i = 0; i < zaznamu; ++i)
            pridej_dekurz(
                c(), id, m_ja, { QDate(2024, 3, 1 + i), QTime(8, 0), QString("návštěva %1").arg(i + 1), {}, {} });
        return id;
    }

    // Runs `body` with the data module on a database of its own, in the given mode.
    template <typename F> void na_jine_databazi(TestDatabase::Mode mode, F body)
    {
        m_dm.reset();
        {
            TestDatabase db(mode);
            DmNaDatabazi d(db);
            body(db.connection);
            delete okno;
            okno = nullptr;
        }
        m_dm = std::make_unique<DmNaDatabazi>(*m_db);
    }

private Q_SLOTS:
    void initTestCase()
    {
        fmt::fixProgramFormats();
        fmt::Clock::setNow(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        m_db = std::make_unique<TestDatabase>(TestDatabase::Mode::Embedded);
        m_dm = std::make_unique<DmNaDatabazi>(*m_db);
        m_ja = pridej_uzivatele(c(), "201", "MUDr. Králová Eva", 5);
        m_kolega = pridej_uzivatele(c(), "202", "Procházková Lenka", 6);
    }

    void cleanupTestCase()
    {
        m_dm.reset();
        m_db.reset();
        delete dm;
        dm = nullptr;
        fmt::Clock::reset();
        fb::ClientLibrary::shutdownAll();
    }

    void init()
    {
        spust(c(), "DELETE FROM DEKURZ");
        spust(c(), "DELETE FROM PACIENTI");
        PrihlasenyId = m_ja;
        PrihlasenyJmeno = "MUDr. Králová Eva";
        PrihlasenyPrava = 5;
    }

    void cleanup()
    {
        delete okno;
        okno = nullptr;
        QVERIFY(!Form2 && !Form3 && !Form4);
    }

    // The filter is on at first; the actions follow the rows the lists hold.
    void filterAndActions_data()
    {
        QTest::addColumn<QList<int>>("pozornosti");
        QTest::addColumn<int>("zaznamu");
        QTest::addColumn<bool>("filtr");
        QTest::addColumn<int>("radku");
        QTest::addColumn<QString>("stavy");
        QTest::newRow("no patients") << QList<int> {} << 0 << true << 0 << "-------";
        QTest::newRow("none needs attention") << QList<int> { 0, 0 } << 0 << true << 0 << "-------";
        QTest::newRow("filter off") << QList<int> { 0, 0 } << 0 << false << 2 << "OSRp---";
        QTest::newRow("one of two, no records") << QList<int> { 0, 1 } << 0 << true << 1 << "OSRp---";
        QTest::newRow("with records") << QList<int> { 1 } << 2 << true << 1 << "OSRpost";
    }
    void filterAndActions()
    {
        QFETCH(QList<int>, pozornosti);
        QFETCH(int, zaznamu);
        QFETCH(bool, filtr);
        QFETCH(int, radku);
        QFETCH(QString, stavy);
        for (int p : pozornosti)
            pacient("Novák", zaznamu, p);
        MessageRecorder messages;
        otevri();
        QVERIFY(okno->scPacPozornost->isChecked());
        if (!filtr)
            okno->scPacPozornost->click();
        QCOMPARE(okno->scPacPozornost->isChecked(), filtr);
        QCOMPARE(okno->qPac->recordCount(), radku);
        QCOMPARE(okno->qDek->recordCount(), zaznamu);
        QCOMPARE(akce(okno), stavy);
        QVERIFY(messages.texts().isEmpty());
        // Read lists hold no transaction open.
        QVERIFY(!okno->trPac.active() && !okno->trDek.active() && !okno->IBCTransaction1.active());
    }

    void czechOrder()
    {
        for (const char* p : { "Žák", "Chudý", "Čapek", "Sova", "Hora", "Cyril", "Šimek", "Zeman", "Ivan", "čapek" })
            pacient(p, 0, 0);
        otevri();
        okno->scPacPozornost->setChecked(false);
        QCOMPARE(sloupec(okno->qPac, "CELE_JMENO"),
            QStringList({ "Cyril Jan", "čapek Jan", "Čapek Jan", "Hora Jan", "Chudý Jan", "Ivan Jan", "Sova Jan",
                "Šimek Jan", "Zeman Jan", "Žák Jan" }));
    }

    // A window opened again re-reads no list; actions follow what the list really shows,
    // so a patient added elsewhere meanwhile enables nothing until the list is read.
    void staleCount()
    {
        MessageRecorder messages;
        ModalDriver driver(2000);
        otevri();
        okno->acZpet->trigger();
        QVERIFY(!okno->isVisible());
        const QString id = pacient("Horáková", 1);
        okno->show();
        QCOMPARE(okno->qPac->recordCount(), 0);
        QCOMPARE(akce(okno), QString("-------"));
        okno->acDekPridatExecute();
        okno->acPacOpravitExecute();
        okno->acPacSmazatExecute();
        okno->acDekOpravitExecute();
        okno->acDekSmazatExecute();
        Q_EMIT okno->grPac->dblClicked();
        Q_EMIT okno->grDek->dblClicked();
        QCOMPARE(driver.timeouts(), 0);
        QVERIFY(messages.texts().isEmpty());
        QCOMPARE(pocet(c(), "DEKURZ"), 1);
        QCOMPARE(pocet(c(), "PACIENTI"), 1);

        okno->scPacPozornost->setChecked(false);
        okno->scPacPozornost->setChecked(true);
        QCOMPARE(okno->qPac->value("ID").toString(), id);
        QCOMPARE(akce(okno), QString("OSRpost"));
    }

    // After a write the list is read with the same filter and the written row is current.
    void addAndEditPatient_data()
    {
        QTest::addColumn<bool>("pozornost");
        QTest::newRow("needs attention: listed") << true;
        QTest::newRow("no attention: written, not listed") << false;
    }
    void addAndEditPatient()
    {
        QFETCH(bool, pozornost);
        pacient("Beneš");
        MessageRecorder messages;
        ModalDriver driver;
        otevri();
        driver.then([&](QWidget* w) {
            auto* f = qobject_cast<TForm3*>(w);
            QCOMPARE(f->scRocnik->text(), QString("1900"));
            QVERIFY(f->scPozornost->isChecked() && f->scJmeno->text().isEmpty());
            uloz_pacienta(w, { "Adamová", "Eva", "1940", "Zelmora 3", pozornost });
        });
        okno->acPacPridat->trigger();
        QVERIFY(driver.done());
        QCOMPARE(pocet(c(), "PACIENTI", "PRIJMENI = 'Adamová' AND POZORNOST = :P", { { "P", pozornost ? 1 : 0 } }), 1);
        QCOMPARE(
            sloupec(okno->qPac, "PRIJMENI"), pozornost ? QStringList({ "Adamová", "Beneš" }) : QStringList { "Beneš" });
        QCOMPARE(okno->qPac->value("PRIJMENI").toString(), pozornost ? "Adamová" : "Beneš");

        // Clearing the mark on the filtered list takes the row out.
        driver.then([](QWidget* w) {
            auto* f = qobject_cast<TForm3*>(w);
            uloz_pacienta(
                w, { f->scPrijmeni->text(), f->scJmeno->text(), f->scRocnik->text(), f->scAdresa->text(), false });
        });
        okno->acPacOpravit->trigger();
        QVERIFY(driver.done());
        QCOMPARE(okno->qPac->recordCount(), pozornost ? 1 : 0);
        QVERIFY(messages.texts().isEmpty());
    }

    // Whatever the user types is stored as typed and shown again for editing.
    void hostilePatients_data()
    {
        QTest::addColumn<QString>("prijmeni");
        QTest::addColumn<QString>("jmeno");
        QTest::addColumn<QString>("rocnik");
        QTest::addColumn<QString>("adresa");
        QTest::addColumn<bool>("ulozen");
        QTest::newRow("at the limits") << "Ďáblíková-Šťastnáčů" + QString("ž") << QString("Ř").repeated(20) << "2100"
                                       << QString("Úzká ").repeated(20) << true;
        QTest::newRow("quotes and SQL") << "O'Neill"
                                        << "'; DROP TABLE Uziv--"
                                        << "1800"
                                        << "Robert'); DELETE FROM PACIENTI; --\"" << true;
        QTest::newRow("outside Latin-1") << "Łukasiewicz"
                                         << "Ωμέγα"
                                         << "1950"
                                         << "漢字 🙂 Zelmora" << true;
        QTest::newRow("blanks") << " "
                                << "  "
                                << "1950"
                                << "   " << true;
        QTest::newRow("year refused") << "Nová"
                                      << "Eva"
                                      << "1799"
                                      << "Velsora" << false;
    }
    void hostilePatients()
    {
        QFETCH(QString, prijmeni);
        QFETCH(QString, jmeno);
        QFETCH(QString, rocnik);
        QFETCH(QString, adresa);
        QFETCH(bool, ulozen);
        MessageRecorder messages;
        ModalDriver driver;
        otevri();
        driver.then([&](QWidget* w) { uloz_pacienta(w, { prijmeni, jmeno, rocnik, adresa, true }); });
        okno->acPacPridat->trigger();
        QVERIFY(driver.done());
        if (!ulozen) {
            QCOMPARE(messages.texts().size(), 1);
            QCOMPARE(pocet(c(), "PACIENTI"), 0);
            return;
        }
        QVERIFY(messages.texts().isEmpty());
        const QVariantMap radek = spust(c(), "SELECT * FROM PACIENTI");
        QCOMPARE(radek.value("PRIJMENI").toString(), prijmeni);
        QCOMPARE(radek.value("JMENO").toString(), jmeno);
        QCOMPARE(radek.value("ROCNIK").toString(), rocnik);
        QCOMPARE(radek.value("ADRESA").toString(), adresa);
        QCOMPARE(okno->qPac->value("CELE_JMENO").toString(), prijmeni + " " + jmeno);
        driver.then([&](QWidget* w) {
            auto* f = qobject_cast<TForm3*>(w);
            QCOMPARE(f->scPrijmeni->text(), prijmeni);
            QCOMPARE(f->scJmeno->text(), jmeno);
            QCOMPARE(f->scRocnik->text(), rocnik);
            QCOMPARE(f->scAdresa->text(), adresa);
            f->reject();
        });
        okno->acPacOpravit->trigger();
        QVERIFY(driver.done());
    }

    // A write the database refuses is rolled back, and the dialog comes back with
    // everything typed.
    void failedWriteOpensTheDialogAgain()
    {
        MessageRecorder messages;
        ModalDriver driver;
        otevri();
        const QString dlouhe = QString("Dlouhé příjmení nad dvacet");
        driver.then([&](QWidget* w) { uloz_pacienta(w, { dlouhe, "Eva", "1950", "Velsora", true }); });
        driver.then([&](QWidget* w) {
            auto* f = qobject_cast<TForm3*>(w);
            QCOMPARE(f->scPrijmeni->text(), dlouhe);
            QCOMPARE(f->scAdresa->text(), QString("Velsora"));
            uloz_pacienta(w, { "Krátká", f->scJmeno->text(), f->scRocnik->text(), f->scAdresa->text(), true });
        });
        okno->acPacPridat->trigger();
        QVERIFY(driver.done());
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages[0].kind, ui::MessageKind::Error);
        QCOMPARE(pocet(c(), "PACIENTI"), 1);
        QCOMPARE(okno->qPac->value("PRIJMENI").toString(), QString("Krátká"));
        QVERIFY(!okno->IBCTransaction1.active());
    }

    // The same for a care record: its long text survives a write the database refuses.
    void failedRecordWriteKeepsTheText()
    {
        na_jine_databazi(TestDatabase::Mode::Embedded, [&](fb::Connection& db) {
            spust(db,
                "ALTER TABLE DEKURZ ADD CONSTRAINT CK_PRISTI CHECK (PRISTI_DATUM IS NULL OR PRISTI_DATUM >= DATUM)");
            pridej_pacienta(db, "Beneš", "Jan");
            const QString text = QString("Průběh ošetření.\n").repeated(250);
            MessageRecorder messages;
            ModalDriver driver;
            otevri();
            driver.then([&](QWidget* w) { uloz_dekurz(w, { text, "15.3.2024", "8:30", "1.3.2024", "" }); });
            driver.then([&](QWidget* w) {
                Zaznam z = v_dialogu(static_cast<TForm4*>(w));
                QCOMPARE(z.text, text);
                QCOMPARE(z.pristiDatum, QString("1.3.2024"));
                z.pristiDatum = "22.3.2024";
                uloz_dekurz(w, z);
            });
            okno->acDekPridat->trigger();
            QVERIFY(driver.done());
            QCOMPARE(messages.messages.size(), 1);
            QCOMPARE(messages.messages[0].kind, ui::MessageKind::Error);
            QCOMPARE(pocet(db, "DEKURZ"), 1);
            QCOMPARE(okno->qDek->value("TEXT").toString(), QString(text).replace("\n", "\r\n"));
            QVERIFY(!okno->IBCTransaction1.active());
        });
    }

    // The window deletes the patient row; the database takes the care records with it.
    void deletePatient_data()
    {
        QTest::addColumn<QList<bool>>("odpovedi");
        QTest::addColumn<int>("otazek");
        QTest::addColumn<bool>("smazan");
        QTest::newRow("No at first") << QList<bool> { false } << 1 << false;
        QTest::newRow("Yes, then No") << QList<bool> { true, false } << 2 << false;
        QTest::newRow("Yes, Yes") << QList<bool> { true, true } << 2 << true;
    }
    void deletePatient()
    {
        QFETCH(QList<bool>, odpovedi);
        QFETCH(int, otazek);
        QFETCH(bool, smazan);
        const QString id = pacient("Beneš", 2);
        pridej_dekurz(c(), id, m_kolega, { QDate(2024, 1, 2), QTime(9, 0), "kolegyně", {}, {} });
        const QString druhy = pacient("Horáková", 1);
        MessageRecorder messages;
        for (bool o : odpovedi)
            messages.answerNext(o);
        otevri();
        okno->acPacSmazat->trigger();
        QCOMPARE(messages.messages.size(), otazek);
        QCOMPARE(messages.messages[0].text, QString("Smazat záznam?\r\n\r\nChcete zahájit proces smazání pacienta?"));
        if (otazek > 1)
            QCOMPARE(messages.messages[1].text,
                QString("Smazat záznam?\r\n\r\nPOZOR!!!!! Smažete také všechny dekurzy pacienta. Opravdu smazat "
                        "pacienta?"));
        for (const auto& m : messages.messages)
            QCOMPARE(m.caption, rsCaption);
        QCOMPARE(pocet(c(), "PACIENTI"), smazan ? 1 : 2);
        QCOMPARE(pocet(c(), "DEKURZ", "ID_PACIENT = :ID", { { "ID", id } }), smazan ? 0 : 3);
        QCOMPARE(pocet(c(), "DEKURZ", "ID_PACIENT = :ID", { { "ID", druhy } }), 1);
        QCOMPARE(okno->qPac->value("ID").toString(), smazan ? druhy : id);
        QCOMPARE(okno->qDek->recordCount(), smazan ? 1 : 3);
    }

    // Only the author changes or deletes a record: in the window, and in the statement.
    void authorRule_data()
    {
        QTest::addColumn<QString>("autor");
        QTest::addColumn<bool>("smi");
        QTest::newRow("the author") << "ja" << true;
        QTest::newRow("another user") << "kolega" << false;
        QTest::newRow("nobody") << "" << false;
        QTest::newRow("the author in other letter case") << "ja-mala" << false;
    }
    void authorRule()
    {
        QFETCH(QString, autor);
        QFETCH(bool, smi);
        const QVariant idAutora = autor == "ja" ? QVariant(m_ja)
            : autor == "kolega"                 ? QVariant(m_kolega)
            : autor == "ja-mala"                ? QVariant(m_ja.toLower())
                                                : QVariant();
        const QString pac = pacient("Beneš");
        const QString id = pridej_dekurz(c(), pac, idAutora, { QDate(2024, 3, 1), QTime(8, 0), "původní", {}, {} });
        MessageRecorder messages;
        ModalDriver driver(2000);
        otevri();
        QCOMPARE(akce(okno), QString("OSRpost"));

        driver.then([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
        okno->acDekOpravit->trigger();
        QCOMPARE(driver.done(), smi);
        okno->acDekSmazat->trigger(); // the question is answered No
        const QString otazka = "Smazat záznam?\r\n\r\nSmazat záznam v dekurzu?";
        const QStringList odmitnuti { "Záznam může opravovat pouze uživatel, který jej vytvořil",
            "Záznam může smazat pouze uživatel, který jej vytvořil" };
        QCOMPARE(messages.texts(), smi ? QStringList { otazka } : odmitnuti);
        if (smi)
            QCOMPARE(messages.messages[0].caption, rsCaption);

        // The statements themselves hold the rule, whatever the window let through.
        if (!Form4)
            Form4 = new TForm4(okno);
        Form4->scText->setPlainText("přepsáno");
        Form4->scDatum->setText("2.3.2024");
        Form4->scCas->setText("9:00");
        QCOMPARE(okno->zapis_dekurz(TForm2::Zapis::Opravit, id), smi ? 1 : 0);
        QCOMPARE(dekurz(c(), id).value("TEXT").toString(), smi ? "přepsáno" : "původní");
        QCOMPARE(okno->zapis_dekurz(TForm2::Zapis::Smazat, id), smi ? 1 : 0);
        QCOMPARE(pocet(c(), "DEKURZ"), smi ? 0 : 1);
        QCOMPARE(driver.timeouts(), 0);
    }

    // A record deleted elsewhere while its dialog was open is reported, not taken as saved.
    void recordGoneMeanwhile()
    {
        const QString pac = pacient("Beneš");
        const QString id = pridej_dekurz(c(), pac, m_ja, { QDate(2024, 3, 1), QTime(8, 0), "text", {}, {} });
        MessageRecorder messages;
        ModalDriver driver;
        otevri();
        driver.then([&](QWidget* w) {
            spust(c(), "DELETE FROM DEKURZ WHERE ID = :ID", { { "ID", id } });
            static_cast<TForm4*>(w)->acUlozit->trigger();
        });
        okno->acDekOpravit->trigger();
        QVERIFY(driver.done());
        QCOMPARE(messages.texts(), QStringList { rsNeexistuje });
        QCOMPARE(pocet(c(), "DEKURZ"), 0);
        QCOMPARE(okno->qDek->recordCount(), 0);
        QCOMPARE(akce(okno), QString("OSRp---"));
    }

    // What the user types into a care record is stored exactly, or refused with a message
    // while the dialog still holds it.
    void hostileRecords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("datum");
        QTest::addColumn<QString>("cas");
        QTest::addColumn<QString>("pristiDatum");
        QTest::addColumn<QString>("pristiCas");
        QTest::addColumn<QVariantList>("ulozeno"); // DATUM, CAS, PRISTI_DATUM, PRISTI_CAS; empty: refused
        QTest::addColumn<QString>("chyba");
        QString dlouhy;
        for (int i = 0; dlouhy.size() < 5000; ++i)
            dlouhy += QString("%1. řádek: TK 135/85, převaz, „uvozovky“ a 'apostrofy'\r\n").arg(i);
        dlouhy.truncate(dlouhy.at(4999) == u'\r' ? 4999 : 5000);
        const QVariantList obycejny { QDate(2024, 3, 15), QTime(8, 30), QVariant(), QVariant() };
        QTest::newRow("5000 characters over lines") << dlouhy << "15.3.2024"
                                                    << "8:30"
                                                    << ""
                                                    << "" << obycejny << "";
        QTest::newRow("quotes and SQL") << "'); DELETE FROM DEKURZ; --\n\"x\" OR '1'='1'"
                                        << "15.3.2024"
                                        << "8:30"
                                        << ""
                                        << "" << obycejny << "";
        QTest::newRow("outside Latin-1") << "Łódź Ωμέγα 漢字 🙂\nkonec"
                                         << "15.3.2024"
                                         << "8:30"
                                         << ""
                                         << "" << obycejny << "";
        QTest::newRow("next visit, time 0:00 is none")
            << "t"
            << "1.1.1800"
            << "23:59"
            << "31.12.2100"
            << "0:00" << QVariantList { QDate(1800, 1, 1), QTime(23, 59), QDate(2100, 12, 31), QVariant() } << "";
        QTest::newRow("a day and month") << "t"
                                         << "5.3"
                                         << "7:05"
                                         << ""
                                         << "9:15"
                                         << QVariantList { QDate(2024, 3, 5), QTime(7, 5), QVariant(), QTime(9, 15) }
                                         << "";
        QTest::newRow("31 February") << "t"
                                     << "31.2.2024"
                                     << "8:30"
                                     << ""
                                     << "" << QVariantList {} << "Datum návštěvy není platné datum.";
        QTest::newRow("24:00") << "t"
                               << "15.3.2024"
                               << "24:00"
                               << ""
                               << "" << QVariantList {} << "Čas návštěvy není platný čas.";
        QTest::newRow("next date 0.1.") << "t"
                                        << "15.3.2024"
                                        << "8:30"
                                        << "0.1.2024"
                                        << "" << QVariantList {} << "Datum příští návštěvy není platné datum.";
        QTest::newRow("next time 99:99") << "t"
                                         << "15.3.2024"
                                         << "8:30"
                                         << ""
                                         << "99:99" << QVariantList {} << "Čas příští návštěvy není platný čas.";
    }
    void hostileRecords()
    {
        QFETCH(QString, text);
        QFETCH(QString, datum);
        QFETCH(QString, cas);
        QFETCH(QString, pristiDatum);
        QFETCH(QString, pristiCas);
        QFETCH(QVariantList, ulozeno);
        QFETCH(QString, chyba);
        const QString pac = pacient("Beneš");
        MessageRecorder messages;
        ModalDriver driver;
        otevri();
        driver.then([&](QWidget* w) {
            QCOMPARE(v_dialogu(static_cast<TForm4*>(w)).datum, QString("15.3.2024")); // today
            uloz_dekurz(w, { text, datum, cas, pristiDatum, pristiCas });
        });
        okno->acDekPridat->trigger();
        QVERIFY(driver.done());
        if (ulozeno.isEmpty()) {
            QCOMPARE(messages.texts(), QStringList { chyba + "\n\nOpravte chyby a zkuste údaje uložit znovu.\n" });
            QCOMPARE(pocet(c(), "DEKURZ"), 0);
            return;
        }
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('|')));
        // Line breaks are stored as CR LF.
        const QString ulozenyText = QString(text).replace("\r\n", "\n").replace("\n", "\r\n");
        const QString id = okno->qDek->value("ID").toString();
        const QVariantMap radek = dekurz(c(), id);
        QCOMPARE(radek.value("TEXT").toString(), ulozenyText);
        QCOMPARE(radek.value("DATUM"), ulozeno[0]);
        QCOMPARE(radek.value("CAS"), ulozeno[1]);
        QCOMPARE(radek.value("PRISTI_DATUM"), ulozeno[2]);
        QCOMPARE(radek.value("PRISTI_CAS"), ulozeno[3]);
        QCOMPARE(radek.value("ID_PACIENT").toString(), pac);
        QCOMPARE(radek.value("ID_UZIVATEL").toString(), m_ja);
        QCOMPARE(okno->qDek->value("TEXT").toString(), ulozenyText);
        QCOMPARE(okno->qDek->value("CELEJMENO").toString(), QString("MUDr. Králová Eva"));

        // Edited without a change, it stays as it is.
        driver.then([&](QWidget* w) {
            QCOMPARE(v_dialogu(static_cast<TForm4*>(w)).text, QString(text).replace("\r\n", "\n"));
            static_cast<TForm4*>(w)->acUlozit->trigger();
        });
        okno->acDekOpravit->trigger();
        QVERIFY(driver.done());
        QCOMPARE(dekurz(c(), id), radek);
    }

    // How a stored record is shown for editing, and that saving it unchanged keeps it.
    void editShowsWhatIsStored_data()
    {
        QTest::addColumn<QVariantList>("ulozeno"); // DATUM, CAS, PRISTI_DATUM, PRISTI_CAS
        QTest::addColumn<QStringList>("zobrazeno"); // the four inputs
        QTest::newRow("everything") << QVariantList { QDate(2024, 3, 1), QTime(8, 30), QDate(2024, 3, 8), QTime(9, 5) }
                                    << QStringList { "1.3.2024", "8:30", "8.3.2024", "9:05" };
        QTest::newRow("no next visit") << QVariantList { QDate(2024, 3, 1), QTime(14, 0), QVariant(), QVariant() }
                                       << QStringList { "1.3.2024", "14:00", "", "" };
        QTest::newRow("next visit at midnight") << QVariantList { QDate(2024, 3, 1), QTime(8, 0), QDate(2024, 3, 8),
            QTime(0, 0) } << QStringList { "1.3.2024", "8:00", "8.3.2024", "" };
        QTest::newRow("a next date long ago stays") << QVariantList { QDate(1960, 5, 1), QTime(8, 0), QDate(1960, 5, 2),
            QVariant() } << QStringList { "1.5.1960", "8:00", "2.5.1960", "" };
        QTest::newRow("no visit date or time")
            << QVariantList { QVariant(), QVariant(), QVariant(), QVariant() } << QStringList { "", "", "", "" };
    }
    void editShowsWhatIsStored()
    {
        QFETCH(QVariantList, ulozeno);
        QFETCH(QStringList, zobrazeno);
        const QString pac = pacient("Beneš");
        const QString id = pridej_dekurz(c(), pac, m_ja, { ulozeno[0], ulozeno[1], "text", ulozeno[2], ulozeno[3] });
        const QVariantMap pred = dekurz(c(), id);
        MessageRecorder messages;
        ModalDriver driver;
        otevri();
        driver.then([&](QWidget* w) {
            const Zaznam z = v_dialogu(static_cast<TForm4*>(w));
            QCOMPARE(QStringList({ z.datum, z.cas, z.pristiDatum, z.pristiCas }), zobrazeno);
            uloz_dekurz(w, z);
        });
        okno->acDekOpravit->trigger();
        QVERIFY(driver.done());
        const bool ulozitelne = !ulozeno[0].isNull();
        QCOMPARE(messages.texts().size(), ulozitelne ? 0 : 1);
        QVariantMap ocekavano = pred;
        if (ulozitelne && ulozeno[3] == QVariant(QTime(0, 0)))
            ocekavano["PRISTI_CAS"] = QVariant(); // "0:00" is how the input says "no time"
        QCOMPARE(dekurz(c(), id), ocekavano);
    }

    void orderAndCurrentRow()
    {
        const QString pac = pacient("Beneš");
        for (const auto& [den, hodina] : { QPair(3, 8), QPair(1, 9), QPair(3, 7), QPair(2, 8) })
            pridej_dekurz(c(), pac, m_ja,
                { QDate(2024, 3, den), QTime(hodina, 0), QString("%1/%2").arg(den).arg(hodina), {}, {} });
        MessageRecorder messages;
        ModalDriver driver;
        otevri();
        QCOMPARE(sloupec(okno->qDek, "TEXT"), QStringList({ "3/8", "3/7", "2/8", "1/9" }));
        okno->scTriditDekurz->setCurrentIndex(1);
        QCOMPARE(sloupec(okno->qDek, "TEXT"), QStringList({ "1/9", "2/8", "3/7", "3/8" }));

        driver.then([](QWidget* w) { uloz_dekurz(w, { "nový", "2.3.2024", "12:00", "", "" }); });
        okno->acDekPridat->trigger();
        QVERIFY(driver.done());
        QCOMPARE(sloupec(okno->qDek, "TEXT"), QStringList({ "1/9", "2/8", "nový", "3/7", "3/8" }));
        QCOMPARE(okno->qDek->value("TEXT").toString(), QString("nový"));
        QCOMPARE(okno->grDek->currentIndex().row(), 2);

        messages.answerNext(true);
        okno->acDekSmazat->trigger();
        QCOMPARE(sloupec(okno->qDek, "TEXT"), QStringList({ "1/9", "2/8", "3/7", "3/8" }));
        QCOMPARE(okno->qDek->recNo(), 1);
        QCOMPARE(okno->focusWidget(), okno->grDek);
        // Moving to another patient follows with the list.
        const QString druhy = pacient("Cyril", 1);
        okno->scPacPozornost->setChecked(false);
        QVERIFY(okno->qPac->locate("ID", druhy));
        QCOMPARE(sloupec(okno->qDek, "TEXT"), QStringList { "návštěva 1" });
    }

    // The character sets of the columns, looked up when the window first opens after
    // connecting, are read in a transaction the window opens anyway: the first opening
    // starts no more transactions than one made once they are known.
    void firstOpeningLookUp_data() { addDatabaseModes(); }
    void firstOpeningLookUp()
    {
        FETCH_DATABASE_MODE(mode);
        na_jine_databazi(mode, [&](fb::Connection& db) {
            pridej_dekurz(
                db, pridej_pacienta(db, "Beneš", "Jan"), m_ja, { QDate(2024, 3, 1), QTime(8, 0), "text", {}, {} });
            const auto zahajeno = [&] {
                const quint64 pred = dm->IBCDatabase1.transactionsStarted();
                otevri();
                const quint64 po = dm->IBCDatabase1.transactionsStarted();
                delete okno;
                okno = nullptr;
                return po - pred;
            };
            const quint64 prvni = zahajeno();
            QCOMPARE(prvni, zahajeno());
            QVERIFY(prvni > 0);
        });
    }

    // The report reads both lists by index, whole texts included, while the window stays
    // as it is; the author's password and rights never reach them. Over TCP too, where
    // texts come with the rows rather than one blob read per record.
    void listsForTheReport_data() { addDatabaseModes(); }
    void listsForTheReport()
    {
        FETCH_DATABASE_MODE(mode);
        na_jine_databazi(mode, [&](fb::Connection& db) {
            const QString autor = pridej_uzivatele(db, "201", "MUDr. Králová Eva", 5);
            const QString pac = pridej_pacienta(db, "Beneš", "František");
            QString plny;
            while (plny.size() < 5000)
                plny += QString("Řádek s diakritikou ěščřžýáíé %1\n").arg(plny.size());
            plny.truncate(5000);
            const QString starsi = QString("ž").repeated(7000) + "\nkonec"; // written by an older version
            pridej_dekurz(db, pac, autor, { QDate(2024, 3, 3), QTime(8, 0), plny, {}, {} });
            pridej_dekurz(db, pac, autor, { QDate(2024, 3, 2), QTime(8, 0), starsi, {}, {} });
            pridej_dekurz(db, pac, QVariant(), { QDate(2024, 3, 1), QTime(8, 0), QVariant(), {}, {} });
            otevri();
            QCOMPARE(okno->qDek->recordCount(), 3);
            QStringList pole;
            for (const auto& d : okno->qDek->fieldDefs())
                pole << d.name;
            QCOMPARE(pole,
                QStringList({ "ID", "DATUM", "CAS", "TEXT", "PRISTI_DATUM", "PRISTI_CAS", "ID_PACIENT", "ID_UZIVATEL",
                    "CISLO", "CELEJMENO" }));
            pole.clear();
            for (const auto& d : okno->qPac->fieldDefs())
                pole << d.name;
            QCOMPARE(pole, QStringList({ "CELE_JMENO", "ID", "JMENO", "PRIJMENI", "ROCNIK", "ADRESA", "POZORNOST" }));

            QSignalSpy zmeny(okno->qPac, &ds::DataSet::dataChange);
            okno->qDek->setRecNo(2);
            const int text = okno->qDek->fieldIndex("text");
            QCOMPARE(okno->qDek->valueAt(0, text).toString(), plny);
            QCOMPARE(okno->qDek->valueAt(1, text).toString(), starsi);
            QVERIFY(okno->qDek->valueAt(2, text).isNull());
            QCOMPARE(okno->qDek->valueAt(0, okno->qDek->fieldIndex("CISLO")).toString(), QString("201"));
            QCOMPARE(
                okno->qPac->valueAt(0, okno->qPac->fieldIndex("CELE_JMENO")).toString(), QString("Beneš František"));
            QCOMPARE(okno->qDek->recNo(), 2);
            QCOMPARE(zmeny.count(), 0);
            // The patient is a parameter, never part of the statement's text.
            QVERIFY(!okno->qDek->query().sql().join(' ').contains(pac));
        });
    }

    // "tisk" prints the current patient's records through the program's own template,
    // while the window's lists stay where they are.
    void printsTheCurrentPatient()
    {
        const QString prvni = pacient("Beneš", 2);
        pacient("Čermák", 1);
        otevri();
        okno->scPacPozornost->setChecked(false);
        QVERIFY(okno->qPac->locate("ID", prvni));
        QCOMPARE(okno->qDek->recordCount(), 2);
        okno->qDek->setRecNo(2);
        AdresarProgramu = QCoreApplication::applicationDirPath();
        MessageRecorder messages;
        ModalDriver driver;
        QStringList texty;
        driver.then([&](QWidget* w) {
            auto* nahled = qobject_cast<report::PreviewDialog*>(w);
            QVERIFY(nahled);
            for (int i = 0; i < nahled->prepared().pageCount(); ++i)
                texty += nahled->prepared().pageTexts(i);
            w->close();
        });
        QVERIFY(okno->acTisk->isEnabled());
        okno->acTisk->trigger();
        QVERIFY(driver.done());
        QVERIFY(messages.texts().isEmpty());
        const QString vse = texty.join('\n');
        QVERIFY2(vse.contains("Beneš Jan"), qPrintable(vse));
        QVERIFY(vse.contains("návštěva 1") && vse.contains("návštěva 2"));
        QVERIFY(!vse.contains("Čermák"));
        QCOMPARE(okno->qPac->value("ID").toString(), prvni);
        QCOMPARE(okno->qDek->recNo(), 2);
    }

    void mainWindowOpensIt()
    {
        pacient("Beneš", 2);
        MessageRecorder messages;
        ModalDriver driver;
        auto* hlavni = new TForm1;
        driver.then([](QWidget* w) {
            QCOMPARE(w, static_cast<QWidget*>(Form2));
            QCOMPARE(w->windowTitle(), QString("Pacienti a dekurz"));
            QCOMPARE(Form2->qDek->recordCount(), 2);
            Form2->acZpet->trigger();
        });
        hlavni->acDekurz->trigger();
        QVERIFY(driver.done());
        QVERIFY(messages.texts().isEmpty());
        PrihlasenyPrava = 4;
        hlavni->acDekurz->trigger();
        QCOMPARE(messages.texts(), QStringList { "K této funkci nemáte oprávnění." });
        delete hlavni; // and the window with it
        QVERIFY(!Form2);
    }

    // Pictures for looking at: build/screenshots/*.png.
    void screenshots()
    {
        const QString pac = pridej_pacienta(c(), "Horáková", "Marie", 1, 1938, "Velsora, Lipová 12");
        pacient("Beneš", 1);
        pridej_pacienta(c(), "Čermák", "Josef", 1, 1945, "Zelmora, Náměstí Míru 3");
        const Dekurz zaznamy[] = {
            { QDate(2024, 3, 14), QTime(8, 30), "Pacientka při vědomí, orientovaná.\nTK 135/85, P 72.",
                QDate(2024, 3, 21), QTime(8, 30) },
            { QDate(2024, 3, 7), QTime(9, 15), "Převaz bércového vředu, hojí se.\nBolest 3/10.", QDate(2024, 3, 14),
                QVariant() },
            { QDate(2024, 2, 29), QTime(10, 0), "Kontrola glykémie: 7,8 mmol/l.\nAplikace inzulínu dle ordinace.", {},
                {} },
            { QDate(2024, 2, 22), QTime(8, 45), "Odběr krve, výsledky do týdne.", QDate(2024, 2, 29), QTime(10, 0) },
        };
        int i = 0;
        for (const Dekurz& d : zaznamy)
            pridej_dekurz(c(), pac, i++ % 2 ? m_kolega : m_ja, d);
        otevri();
        auto titulky = [](const ui::DbGrid* g) {
            QStringList t;
            for (const auto& c : g->columns())
                t << c.title;
            return t;
        };
        QCOMPARE(titulky(okno->grPac), QStringList({ "jméno", "ročník", "adresa", "!" }));
        QCOMPARE(titulky(okno->grDek),
            QStringList({ "datum", "cas", "první řádek textu", "příští datum", "příští čas", "ošetřující" }));
        okno->resize(1100, 450);
        QVERIFY(okno->qPac->locate("ID", pac));
        const QString out = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("../screenshots");
        QVERIFY(QDir().mkpath(out));
        QVERIFY(okno->grab().save(out + "/pacienti-a-dekurz.png"));

        ModalDriver driver;
        driver.then([&](QWidget* w) {
            QVERIFY(w->grab().save(out + "/dekurz.png"));
            static_cast<QDialog*>(w)->reject();
        });
        driver.then([&](QWidget* w) {
            QVERIFY(w->grab().save(out + "/pacient.png"));
            static_cast<QDialog*>(w)->reject();
        });
        okno->acDekOpravit->trigger();
        okno->acPacOpravit->trigger();
        QVERIFY(driver.done());
    }
};

QTEST_MAIN(TestUnit2)
#include "test_unit2.moc"
