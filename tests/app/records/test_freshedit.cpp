/*
 * Checks that each record window starts an edit, copy, save or delete from the row as it is stored
 * at that moment, not from the list it read earlier. A Druh subclass stands for one record kind:
 * zaloz writes its row and logs in, otevri opens the window on it, oprav starts the edit,
 * v_dialogu reads the dialog back and zavri tears everything down. Each test calls pripravit, then
 * writes through druhe() as the other workstation. It then drives the modal dialog with
 * ModalDriver and records the boxes with MessageRecorder. Its checks compare the stored columns,
 * the boxes shown, whether the list still holds the row and whether any transaction was left open.
 */
#include "../main/LoginTestHelpers.h"
#include "MessageRecorder.h"
#include "ModalDriver.h"
#include "TestDatabase.h"
#include "app/data/DetailDialog.h"
#include "app/data/Prava.h"
#include "app/data/Udm.h"
#include "app/records/UNepr.h"
#include "app/records/UNeprDet.h"
#include "app/records/URezVoz.h"
#include "app/records/URezVozDet.h"
#include "app/records/UUziv.h"
#include "app/records/UUzivDet.h"
#include "app/records/UVozy.h"
#include "app/records/UVozyDet.h"
#include "app/records/Unit2.h"
#include "app/records/Unit3.h"
#include "app/records/Unit4.h"
#include "app/records/ZapisRezervace.h"
#include "controls/kodraComboBox.h"
#include "controls/kodraEdit.h"
#include "controls/kodraMemo.h"
#include "platform/data/ClientDataSet.h"
#include "platform/fb/ClientLibrary.h"
#include "platform/fb/FbError.h"
#include "platform/formats/Clock.h"
#include "platform/formats/ColorText.h"
#include "platform/formats/DateTime.h"
#include "platform/formats/FormatSettings.h"
#include "platform/ui/ColorSwatch.h"

#include <QAction>
#include <QCheckBox>
#include <QTest>
#include <memory>

using namespace logintest;

namespace {

using Parametry = QList<QPair<QString, QVariant>>;

// Another user, who owns nothing until another workstation hands him a row.
const QString kolega = QStringLiteral("0000000000000000000000000000000B");

// The first row of a statement as "value|value|...", dates and times as the program writes
// them; "gone" when there is none.
QString stored(fb::Connection& c, const QString& sql, const QString& id)
{
    // Each call starts and commits a transaction of its own, so no read stays open between calls
    // or into the next step of a test.
    fb::Transaction t(&c);
    fb::Query q(&c, &t);
    t.start();
    q.setSql({ sql });
    q.setParam(QStringLiteral("Id"), id);
    q.open();
    QStringList out;
    // The loop adds nothing once the query is at eof, so a missing row yields no fields. Fields
    // follow the SELECT's column order, and a null becomes an empty string. A null column
    // therefore leaves two adjacent pipes in the joined result.
    for (int i = 0; !q.eof() && i < q.fieldCount(); ++i) {
        const QVariant v = q.value(i);
        if (v.isNull())
            out << QString();
        else if (v.typeId() == QMetaType::QDate)
            out << fmt::dateToStr(v.toDate());
        else if (v.typeId() == QMetaType::QTime)
            out << fmt::timeToStr(v.toTime());
        else
            out << v.toString();
    }
    // Read before close: eof straight after open means the statement found no row.
    const bool gone = q.eof();
    q.close();
    t.commit();
    return gone ? QStringLiteral("gone") : out.join(u'|');
}

// Questions are left out because the tests answer them through answerNext. The result lists only
// what the user was told or refused, in the order shown.
QStringList boxes(const MessageRecorder& m)
{
    QStringList out;
    for (const ui::Message& message : m.messages)
        if (message.kind != ui::MessageKind::Question)
            out << message.text;
    return out;
}

// The pointer is nulled after the delete, so a later test or check sees no stale object. Deleting
// a null pointer does nothing, so calling this on an already cleared global is harmless.
template <typename T> void zrus(T*& global)
{
    delete global;
    global = nullptr;
}

// One kind of record as its window edits it: the row written straight into the database
// and owned by the logged-in user, the window open on it, the edit started, what the
// detail dialog shows and its OK.
class Druh
{
public:
    // The tests call these in order: zaloz, otevri, then oprav (with a ModalDriver ready, because
    // the dialog opens modally), then ok on that dialog, and finally zavri from cleanup.
    virtual ~Druh() = default;
    // Writes the row and logs in with `prava`; returns the row's id.
    virtual QString zaloz(fb::Connection& c, quint16 prava) = 0;
    // The window open, with the row current.
    virtual void otevri(const QString& id) = 0;
    // Triggers the window's edit (or copy) action. When the row as stored allows it, this opens
    // the detail dialog modally; otherwise a box is shown instead.
    virtual void oprav() = 0;
    // Dialog fields joined with "|", in the order of the tests' expected "shown" strings. They are
    // not always the columns of ulozeno.
    virtual QString v_dialogu(QWidget* d) const = 0;
    // Triggers the dialog's OK or save action. A refused save may leave the dialog visible, so
    // callers reject it afterwards.
    virtual void ok(QWidget* d) = 0;
    // Whether the window's list holds the row.
    virtual bool uveden(const QString& id) const = 0;
    // No transaction of the window is left open, nor the busy window up.
    virtual bool nic_otevreno() const = 0;
    // Called from cleanup before the data module and database are reset, so windows and dialog
    // globals go while their data still exists.
    virtual void zavri() = 0;
    // Of the kinds that have an owner: the delete of the current row (its question is
    // answered by the test), and a change in the dialog that a write would store.
    virtual void smaz() { QFAIL("this kind has no owner"); }
    // QFAIL only returns from this function and marks the test failed. Only kinds with a non-empty
    // vlastnik override smaz and prepis.
    virtual void prepis(QWidget*) { QFAIL("this kind has no owner"); }
    // The table, and the stored columns that the dialog shows.
    QString tabulka;
    // A SELECT with an :Id parameter, read by stored(). It leaves out the owner column, so
    // reassigning the owner does not change its result.
    QString ulozeno;
    // The owner's column, for the kinds that have one.
    QString vlastnik;
};

// Users and resources: the list windows.
template <typename Okno, typename Dialog> class SeznamDruh : public Druh
{
public:
    // A failed QVERIFY here only leaves otevri. pripravit's callers therefore check
    // QTest::currentTestFailed before going on.
    void otevri(const QString& id) override
    {
        m_okno = new Okno;
        m_okno->show();
        QVERIFY(m_okno->qMaster.locate(QStringLiteral("Id"), id));
    }
    // False once the window's list has been read anew without the row.
    bool uveden(const QString& id) const override { return m_okno->qMaster.locate(QStringLiteral("Id"), id); }
    bool nic_otevreno() const override
    {
        // Checks the window's own master transaction, the global data module's IBCTransaction1 and
        // the busy window.
        return !m_okno->trMaster.active() && !dm->IBCTransaction1.active() && !busyWindowVisible();
    }
    // The dialog the ModalDriver hands over must be of this kind's Dialog type for the cast to
    // hold.
    void ok(QWidget* d) override { static_cast<Dialog*>(d)->acOK->trigger(); }

protected:
    Okno* m_okno = nullptr;
};

class Uzivatele : public SeznamDruh<TFUziv, TFUzivDet>
{
public:
    Uzivatele()
    {
        tabulka = QStringLiteral("Uziv");
        ulozeno = QStringLiteral("SELECT Cislo, CeleJmeno, Prava FROM Uziv WHERE Id = :Id");
    }
    // Ignores prava and always logs in as a rights-4 administrator. The returned row is a second
    // user, so the edited row is never the logged-in user.
    QString zaloz(fb::Connection& c, quint16) override
    {
        setLogin(addUser(c, "1", "Správce Systému", zasifruj_heslo("admin"), 4), "Správce Systému", 4);
        return addUser(c, "2001", "Horáková Eva", zasifruj_heslo("heslo"), 1);
    }
    void oprav() override { m_okno->acOpravit->trigger(); }
    QString v_dialogu(QWidget* d) const override
    {
        const auto* f = static_cast<TFUzivDet*>(d);
        // Rights are compared as the combo's current index. In the test data Prava = 3 shows as
        // "3", so index and stored value coincide.
        return QStringList { f->scCislo->text(), f->scCeleJmeno->text(), QString::number(f->scPrava->currentIndex()) }
            .join(u'|');
    }
    void zavri() override
    {
        // The window is deleted first, then the global detail dialog is deleted and nulled.
        delete m_okno;
        zrus(FUzivDet);
    }
};

class Vozy : public SeznamDruh<TFVozy, TFVozyDet>
{
public:
    explicit Vozy(bool kopie)
        : m_kopie(kopie)
    {
        tabulka = QStringLiteral("Vozy");
        // A copy is the other row.
        ulozeno = QStringLiteral("SELECT SPZ, Typ, Barva FROM Vozy WHERE Id %1 :Id").arg(kopie ? "<>" : "=");
    }
    QString zaloz(fb::Connection& c, quint16) override
    {
        setLogin(addUser(c, "1", "Správce Systému", zasifruj_heslo("admin"), 4), "Správce Systému", 4);
        // The row is written with a fresh id, colour stored as text, and read back through
        // colorToText in v_dialogu.
        const QString id = nove_id();
        run(c,
            { QStringLiteral("INSERT INTO Vozy (Id, SPZ, Typ, Barva) VALUES (:Id, '1A2 3456', 'Octavia', 'clRed')") },
            { { QStringLiteral("Id"), id } });
        return id;
    }
    // The copy kind starts the copy action, the plain kind the edit action; both open the same
    // dialog type.
    void oprav() override { (m_kopie ? m_okno->acKopirovat : m_okno->acOpravit)->trigger(); }
    QString v_dialogu(QWidget* d) const override
    {
        const auto* f = static_cast<TFVozyDet*>(d);
        return QStringList { f->scSPZ->text(), f->scTyp->text(), fmt::colorToText(f->scBarva->brushColor()) }.join(
            u'|');
    }
    // Adds the window's resources transaction to the base checks.
    bool nic_otevreno() const override { return SeznamDruh::nic_otevreno() && !m_okno->trSQLProstredky.active(); }
    // A copy needs an identification of its own.
    void ok(QWidget* d) override
    {
        // Only the copy's SPZ is replaced, so the other columns in "kept" show what the copy
        // dialog took from the stored row.
        if (m_kopie)
            static_cast<TFVozyDet*>(d)->scSPZ->setText(QStringLiteral("NOVA 1"));
        SeznamDruh::ok(d);
    }
    void zavri() override
    {
        delete m_okno;
        zrus(FVozyDet);
    }

private:
    bool m_kopie;
};

// One resource with one reservation of the logged-in user on 5.3.2025, the month shown.
class Rezervace : public Druh
{
public:
    Rezervace()
    {
        tabulka = QStringLiteral("RezVoz");
        ulozeno = QStringLiteral("SELECT DatumOd, CasOd, DatumDo, CasDo, Duvod, Misto FROM RezVoz WHERE Id = :Id");
        vlastnik = QStringLiteral("Id_Uziv");
    }
    // Logs in with the rights the test asks for and inserts the resource under the fixed id m_vuz.
    // It then adds one reservation of the logged-in user on that resource, 5.3.2025 from 8:00 to
    // 10:00.
    QString zaloz(fb::Connection& c, quint16 prava) override
    {
        const QString ja = addUser(c, "7", "Dvořák Petr", zasifruj_heslo("x"), prava);
        setLogin(ja, "Dvořák Petr", prava);
        run(c, { QStringLiteral("INSERT INTO Vozy (Id, SPZ, Typ, Barva) VALUES (:Id, 'OCT', 'Octavia', 'clRed')") },
            { { QStringLiteral("Id"), m_vuz } });
        const QString id = nove_id();
        run(c,
            { QStringLiteral("INSERT INTO RezVoz (Id, Id_Voz, Id_Uziv, DatumOd, DatumDo, CasOd, CasDo, Duvod, Misto)"),
                QStringLiteral(
                    "VALUES (:Id, :Voz, :Uziv, '5.3.2025', '5.3.2025', '8:00', '10:00', 'Návštěva', 'Brno')") },
            { { QStringLiteral("Id"), id }, { QStringLiteral("Voz"), m_vuz }, { QStringLiteral("Uziv"), ja } });
        return id;
    }
    void otevri(const QString& id) override
    {
        m_okno = new TFRezVoz;
        m_okno->show();
        QVERIFY(m_okno->qRezVoz->locate(QStringLiteral("Id"), id));
    }
    void oprav() override { m_okno->acOpravit->trigger(); }
    void smaz() override { m_okno->acSmazat->trigger(); }
    void prepis(QWidget* d) override { static_cast<TFRezVozDet*>(d)->scDuvod->setText(QStringLiteral("Přepsáno")); }
    QString v_dialogu(QWidget* d) const override
    {
        const auto* f = static_cast<TFRezVozDet*>(d);
        // The user field is compared too. After the other workstation renames user 7, the dialog
        // must show the new name after the number.
        return QStringList { f->scDatumOd->text(), f->scCasOd->text(), f->scDatumDo->text(), f->scCasDo->text(),
            f->scDuvod->text(), f->scMisto->text(), f->scUzivatel->text() }
            .join(u'|');
    }
    void ok(QWidget* d) override { static_cast<TFRezVozDet*>(d)->acOK->trigger(); }
    bool uveden(const QString& id) const override { return m_okno->qRezVoz->locate(QStringLiteral("Id"), id); }
    // Unlike the list windows, no window transaction is checked here, only the data module's and
    // the busy window.
    bool nic_otevreno() const override { return !dm->IBCTransaction1.active() && !busyWindowVisible(); }
    void zavri() override
    {
        delete m_okno;
        zrus(FRezVozDet);
    }

    static inline const QString m_vuz = QStringLiteral("0000000000000000000000000000000A");

private:
    TFRezVoz* m_okno = nullptr;
};

// An absence of the logged-in user in the month shown.
class Nepritomnosti : public Druh
{
public:
    Nepritomnosti()
    {
        tabulka = QStringLiteral("Nepr");
        ulozeno = QStringLiteral("SELECT DatumOd, DatumDo, Duvod, Misto, Cas FROM Nepr WHERE Id = :Id");
        vlastnik = QStringLiteral("Id_Uziv");
    }
    // Cas is stored as one "from-to" string, while the dialog has two time fields. A stored
    // "8:00-12:00" is expected as "8:00|12:00" in v_dialogu but kept as "8:00-12:00".
    QString zaloz(fb::Connection& c, quint16 prava) override
    {
        const QString ja = addUser(c, "7", "Dvořák Petr", zasifruj_heslo("x"), prava);
        setLogin(ja, "Dvořák Petr", prava);
        const QString id = nove_id();
        run(c,
            { QStringLiteral("INSERT INTO Nepr (Id, Id_Uziv, DatumOd, DatumDo, Duvod, Misto, Cas)"),
                QStringLiteral("VALUES (:Id, :Uziv, '3.3.2025', '4.3.2025', 'Dovolená', 'Brno', '7:00-15:30')") },
            { { QStringLiteral("Id"), id }, { QStringLiteral("Uziv"), ja } });
        return id;
    }
    void otevri(const QString& id) override
    {
        // This kind works through the program's global FNepr rather than a member, and zavri
        // clears that global.
        FNepr = new TFNepr;
        FNepr->show();
        QVERIFY(FNepr->qNepr->locate(QStringLiteral("Id"), id));
    }
    void oprav() override { FNepr->acOpravit->trigger(); }
    void smaz() override { FNepr->acSmazat->trigger(); }
    void prepis(QWidget* d) override { static_cast<TFNeprDet*>(d)->scDuvod->setText(QStringLiteral("Přepsáno")); }
    QString v_dialogu(QWidget* d) const override
    {
        const auto* f = static_cast<TFNeprDet*>(d);
        return QStringList { f->scDatumOd->text(), f->scDatumDo->text(), f->scDuvod->text(), f->scMisto->text(),
            f->scCasOd->text(), f->scCasDo->text() }
            .join(u'|');
    }
    void ok(QWidget* d) override { static_cast<TFNeprDet*>(d)->acOK->trigger(); }
    bool uveden(const QString& id) const override { return FNepr->qNepr->locate(QStringLiteral("Id"), id); }
    bool nic_otevreno() const override { return !dm->IBCTransaction1.active() && !busyWindowVisible(); }
    void zavri() override
    {
        // Both globals are deleted and nulled through zrus, the window before its detail dialog.
        zrus(FNepr);
        zrus(FNeprDet);
    }
};

// The patients window, with one patient who needs attention.
class Pacienti : public Druh
{
public:
    Pacienti()
    {
        tabulka = QStringLiteral("PACIENTI");
        ulozeno = QStringLiteral("SELECT PRIJMENI, JMENO, ROCNIK, ADRESA, POZORNOST FROM PACIENTI WHERE ID = :Id");
    }
    // Inserts one patient under the fixed id m_pacient with POZORNOST set, so the checkbox is
    // expected as "1".
    QString zaloz(fb::Connection& c, quint16 prava) override
    {
        const QString ja = addUser(c, "201", "MUDr. Králová Eva", zasifruj_heslo("x"), prava);
        setLogin(ja, "MUDr. Králová Eva", prava);
        run(c,
            { QStringLiteral("INSERT INTO PACIENTI (ID, JMENO, PRIJMENI, ROCNIK, ADRESA, POZORNOST)"),
                QStringLiteral("VALUES (:Id, 'Jan', 'Beneš', 1950, 'Velsora 1', 1)") },
            { { QStringLiteral("Id"), m_pacient } });
        return m_pacient;
    }
    void otevri(const QString& id) override
    {
        m_okno = new TForm2;
        m_okno->show();
        // This table's key column is ID, so locate uses that field name.
        QVERIFY(m_okno->qPac->locate(QStringLiteral("ID"), id));
    }
    void oprav() override { m_okno->acPacOpravit->trigger(); }
    QString v_dialogu(QWidget* d) const override
    {
        const auto* f = static_cast<TForm3*>(d);
        // The checkbox is turned into "1" or "0" to match the stored POZORNOST column.
        return QStringList { f->scPrijmeni->text(), f->scJmeno->text(), f->scRocnik->text(), f->scAdresa->text(),
            f->scPozornost->isChecked() ? "1" : "0" }
            .join(u'|');
    }
    void ok(QWidget* d) override { static_cast<TForm3*>(d)->acUlozit->trigger(); }
    bool uveden(const QString& id) const override { return m_okno->qPac->locate(QStringLiteral("ID"), id); }
    bool nic_otevreno() const override
    {
        // The patients window holds three transactions of its own, and all of them must be
        // inactive.
        return !m_okno->trPac.active() && !m_okno->trDek.active() && !m_okno->IBCTransaction1.active();
    }
    void zavri() override
    {
        delete m_okno;
        // Checks that deleting the window left both dialog globals, Form3 and Form4, null.
        QVERIFY(!Form3 && !Form4);
    }

protected:
    static inline const QString m_pacient = QStringLiteral("0000000000000000000000000000000C");
    TForm2* m_okno = nullptr;
};

// A care record of the patient, written by the logged-in user.
class Dekurzy : public Pacienti
{
public:
    // The base constructor runs first, so these assignments replace the patient's table, stored
    // columns and owner column.
    Dekurzy()
    {
        tabulka = QStringLiteral("DEKURZ");
        ulozeno = QStringLiteral("SELECT DATUM, CAS, TEXT, PRISTI_DATUM, PRISTI_CAS FROM DEKURZ WHERE ID = :Id");
        vlastnik = QStringLiteral("ID_UZIVATEL");
    }
    QString zaloz(fb::Connection& c, quint16 prava) override
    {
        // The base zaloz logs in and inserts the patient. PrihlasenyId, read afterwards, is then
        // the logged-in user, who becomes the care record's author.
        Pacienti::zaloz(c, prava);
        const QString id = nove_id();
        run(c,
            { QStringLiteral("INSERT INTO DEKURZ (ID, ID_PACIENT, ID_UZIVATEL, DATUM, CAS, TEXT)"),
                QStringLiteral("VALUES (:Id, :Pacient, :Autor, '1.3.2024', '8:00', 'původní text')") },
            { { QStringLiteral("Id"), id }, { QStringLiteral("Pacient"), m_pacient },
                { QStringLiteral("Autor"), PrihlasenyId } });
        return id;
    }
    void otevri(const QString& id) override
    {
        // The care records are listed inside the patients window, so the window is opened on the
        // patient and the record is then made current in qDek.
        Pacienti::otevri(m_pacient);
        QVERIFY(m_okno->qDek->locate(QStringLiteral("ID"), id));
    }
    void oprav() override { m_okno->acDekOpravit->trigger(); }
    void smaz() override { m_okno->acDekSmazat->trigger(); }
    void prepis(QWidget* d) override { static_cast<TForm4*>(d)->scText->setPlainText(QStringLiteral("přepsáno")); }
    QString v_dialogu(QWidget* d) const override
    {
        const auto* f = static_cast<TForm4*>(d);
        return QStringList { f->scDatum->text(), f->scCas->text(), f->scText->toPlainText(), f->scPristiDatum->text(),
            f->scPristiCas->text() }
            .join(u'|');
    }
    void ok(QWidget* d) override { static_cast<TForm4*>(d)->acUlozit->trigger(); }
    bool uveden(const QString& id) const override { return m_okno->qDek->locate(QStringLiteral("ID"), id); }
};

// Another workstation that changes the row whenever a box other than a question shows. A
// write that still held the row's lock behind the box would keep it waiting for the lock
// timeout, after which its change fails.
class ZmenaBehemZpravy
{
public:
    // The handler is installed after the MessageRecorder and forwards every message to the handler
    // it replaced. The recorder therefore still records each box after the change has run.
    ZmenaBehemZpravy(fb::Connection& c, const QString& sql, const QString& id)
    {
        // The lambda reads m_predchozi through this when it is called, by which time the
        // assignment has finished. The connection is captured by reference and must outlive this
        // object.
        m_predchozi = ui::setMessageHandler([this, &c, sql, id](const ui::Message& m) {
            if (m.kind != ui::MessageKind::Question) {
                try {
                    // Run for each non-question box. A success counts in zmeneno; a database
                    // error, such as a lock timeout, is collected in chyby instead of escaping
                    // into the program's message code.
                    run(c, { sql }, { { QStringLiteral("Id"), id } });
                    ++zmeneno;
                } catch (const fb::Error& e) {
                    chyby << e.message();
                }
            }
            return m_predchozi(m);
        });
    }
    // Restores the handler replaced in the constructor. Copying is deleted because the installed
    // lambda holds this.
    ~ZmenaBehemZpravy() { ui::setMessageHandler(m_predchozi); }
    ZmenaBehemZpravy(const ZmenaBehemZpravy&) = delete;
    ZmenaBehemZpravy& operator=(const ZmenaBehemZpravy&) = delete;

    int zmeneno = 0;
    QStringList chyby;

private:
    ui::MessageHandler m_predchozi;
};

// Any name not listed, "care records" included, yields the care record kind.
std::unique_ptr<Druh> druh(const QString& jmeno)
{
    if (jmeno == "users")
        return std::make_unique<Uzivatele>();
    if (jmeno == "resources")
        return std::make_unique<Vozy>(false);
    if (jmeno == "resource copy")
        return std::make_unique<Vozy>(true);
    if (jmeno == "reservations")
        return std::make_unique<Rezervace>();
    if (jmeno == "absences")
        return std::make_unique<Nepritomnosti>();
    if (jmeno == "patients")
        return std::make_unique<Pacienti>();
    return std::make_unique<Dekurzy>();
}

// Each data table adds every row once per mode: an embedded database and one reached over TCP.
const TestDatabase::Mode modes[] = { TestDatabase::Mode::Embedded, TestDatabase::Mode::Tcp };

const char* modeName(TestDatabase::Mode mode)
{
    return mode == TestDatabase::Mode::Tcp ? "tcp" : "embedded";
}

} // namespace

// Two workstations: the window's list is read, then another workstation changes or deletes
// the row; an edit started afterwards works on the row as it is stored now.
class TestFreshEdit : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // The data module is built on m_db and must be reset before it, which cleanup does explicitly.
    std::unique_ptr<DmOnDatabase> m_dm;
    std::unique_ptr<Druh> m_druh;
    QString m_id;

    // The test database's connection, through which the tests write as the other workstation.
    fb::Connection& druhe() { return m_db->connection; }

    // A fresh database, the kind's row in it and its window open on it.
    void pripravit(TestDatabase::Mode mode, const QString& kind, quint16 prava)
    {
        // The order matters: database, data module on it, then the kind. The row and the login are
        // written before the window opens, so its first read lists the row.
        m_db = std::make_unique<TestDatabase>(mode);
        m_dm = std::make_unique<DmOnDatabase>(*m_db);
        m_druh = druh(kind);
        m_id = m_druh->zaloz(druhe(), prava);
        m_druh->otevri(m_id);
    }

    // The other user, to whom the other workstation hands a row.
    void pridej_kolegu()
    {
        // The colleague is written with rights 2, and kolega is the id the owner column is later
        // set to.
        run(druhe(),
            { QStringLiteral("INSERT INTO Uziv (Id, Cislo, CeleJmeno, Prava) VALUES (:Id, '8', 'Kolegyně Eva', 2)") },
            { { QStringLiteral("Id"), kolega } });
    }

    // The kind's delete ("delete") or the save of its edit ("save"), with `jinde`, the other
    // workstation's change, just before the delete or while the dialog is open, after
    // `prepis` has changed what it holds. True when the dialog came back after its OK.
    bool zapis_se_zmenou(const QString& action, MessageRecorder& messages, const std::function<void()>& jinde,
        const std::function<void(QWidget*)>& prepis)
    {
        // "Smazat záznam?", or "Opravujete původní záznam. Chcete uložit změny?" where asked
        messages.answerNext(true);
        // For a delete the other workstation changes the row first, and the delete's question is
        // answered yes. No dialog opens, so false is returned.
        if (action == "delete") {
            jinde();
            m_druh->smaz();
            return false;
        }
        // The first handler gets the detail dialog. It applies prepis, then the other
        // workstation's change, then OK, and rejects the dialog if it stayed up so the test cannot
        // hang.
        ModalDriver driver;
        bool znovu = false;
        driver.then([&](QWidget* d) {
            prepis(d);
            jinde();
            m_druh->ok(d);
            if (d->isVisible())
                static_cast<QDialog*>(d)->reject();
        });
        // A second dialog only shows if the detail dialog opens again after its OK; znovu records
        // that.
        driver.then([&](QWidget* d) {
            znovu = true;
            static_cast<QDialog*>(d)->reject();
        });
        // The handlers run inside the modal loops this starts, so znovu is final when oprav
        // returns.
        m_druh->oprav();
        return znovu;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Formats are fixed so dates such as "5.3.2025" are read and written the same way on every
        // machine. The clock is pinned to 10.3.2025 9:00, so the shown month does not depend on
        // the real date.
        fmt::fixProgramFormats();
        fmt::Clock::setNow(QDateTime(QDate(2025, 3, 10), QTime(9, 0)));
    }

    void cleanup()
    {
        // Skipped when no kind was made; zavri must run while the data module and database still
        // exist.
        if (m_druh)
            m_druh->zavri();
        m_druh.reset();
        m_dm.reset();
        m_db.reset();
    }

    void cleanupTestCase()
    {
        // Deletes and nulls the global data module, restores the real clock and shuts down the
        // client libraries once after all tests.
        zrus(dm);
        fmt::Clock::reset();
        fb::ClientLibrary::shutdownAll();
    }

    // The dialog shows what the other workstation stored, and OK without a change keeps
    // it. The reservation's old times would now overlap the other workstation's new
    // reservation: the overlap check too takes the stored times.
    void editShowsAndKeepsWhatIsStored_data()
    {
        QTest::addColumn<int>("databaseMode");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("change"); // by the other workstation, each with :Id
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("kept");
        struct Zmena
        {
            const char* kind;
            QStringList change;
            QString shown;
            QString kept;
        };
        // Stored times come back with seconds, so "kept" holds "13:00:00" where the dialog showed
        // "13:00". The reservation's third statement inserts, on the same resource and user, a
        // reservation at the old 8:00–10:00 times.
        const QList<Zmena> zmeny {
            { "users", { "UPDATE Uziv SET Cislo = '2002', CeleJmeno = 'Nováková Eva', Prava = 3 WHERE Id = :Id" },
                "2002|Nováková Eva|3", "2002|Nováková Eva|3" },
            { "resources",
                { "UPDATE Vozy SET SPZ = '1A2 3457', Typ = 'Octavia Combi', Barva = 'clBlue' WHERE Id = :Id" },
                "1A2 3457|Octavia Combi|clBlue", "1A2 3457|Octavia Combi|clBlue" },
            { "resource copy",
                { "UPDATE Vozy SET SPZ = '1A2 3457', Typ = 'Octavia Combi', Barva = 'clBlue' WHERE Id = :Id" },
                "1A2 3457|Octavia Combi|clBlue", "NOVA 1|Octavia Combi|clBlue" },
            { "reservations",
                { "UPDATE RezVoz SET DatumOd = '6.3.2025', DatumDo = '6.3.2025', CasOd = '13:00', CasDo = '15:30', "
                  "Duvod = 'Porada', Misto = 'Jihlava' WHERE Id = :Id",
                    "UPDATE Uziv SET CeleJmeno = 'Dvořák Petr st.' WHERE Cislo = '7'",
                    "INSERT INTO RezVoz (Id, Id_Voz, Id_Uziv, DatumOd, DatumDo, CasOd, CasDo, Duvod, Misto) "
                    "SELECT '0123456789ABCDEF0123456789ABCDEF', Id_Voz, Id_Uziv, '5.3.2025', '5.3.2025', '8:00', '10:00', "
                    "'Jiná', '' FROM RezVoz WHERE Id = :Id" },
                "6.3.2025|13:00|6.3.2025|15:30|Porada|Jihlava|7 - Dvořák Petr st.",
                "6.3.2025|13:00:00|6.3.2025|15:30:00|Porada|Jihlava" },
            { "absences",
                { "UPDATE Nepr SET DatumOd = '5.3.2025', DatumDo = '7.3.2025', Duvod = 'Školení', Misto = 'Praha', "
                  "Cas = '8:00-12:00' WHERE Id = :Id" },
                "5.3.2025|7.3.2025|Školení|Praha|8:00|12:00", "5.3.2025|7.3.2025|Školení|Praha|8:00-12:00" },
            { "patients",
                { "UPDATE PACIENTI SET PRIJMENI = 'Benešová', JMENO = 'Jana', ROCNIK = 1951, ADRESA = 'Jihlava 2' "
                  "WHERE ID = :Id" },
                "Benešová|Jana|1951|Jihlava 2|1", "Benešová|Jana|1951|Jihlava 2|1" },
            { "care records",
                { "UPDATE DEKURZ SET DATUM = '2.3.2024', CAS = '9:15', TEXT = 'doplněno jinde' || ASCII_CHAR(10) "
                  "|| 'druhý řádek', PRISTI_DATUM = '9.3.2024', PRISTI_CAS = '10:00' WHERE ID = :Id" },
                "2.3.2024|9:15|doplněno jinde\ndruhý řádek|9.3.2024|10:00",
                "2.3.2024|9:15:00|doplněno jinde\ndruhý řádek|9.3.2024|10:00:00" },
        };
        for (const auto mode : modes)
            for (const Zmena& z : zmeny)
                QTest::addRow("%s, %s", z.kind, modeName(mode))
                    << int(mode) << QString(z.kind) << z.change << z.shown << z.kept;
    }

    void editShowsAndKeepsWhatIsStored()
    {
        FETCH_DATABASE_MODE(mode);
        QFETCH(QString, kind);
        QFETCH(QStringList, change);
        QFETCH(QString, shown);
        QFETCH(QString, kept);
        pripravit(mode, kind, 4);
        if (QTest::currentTestFailed())
            return;
        // Every change runs after the window has read its list, so the list is stale when the edit
        // starts.
        for (const QString& sql : change)
            run(druhe(), { sql }, { { QStringLiteral("Id"), m_id } });

        MessageRecorder messages;
        messages.answerNext(true); // "Opravujete původní záznam. Chcete uložit změny?"
        ModalDriver driver;
        QString v_dialogu;
        // Reads the dialog before OK, so "shown" is what the dialog was filled with, not what the
        // save left.
        driver.then([&](QWidget* d) {
            v_dialogu = m_druh->v_dialogu(d);
            m_druh->ok(d);
            if (d->isVisible())
                static_cast<QDialog*>(d)->reject();
        });
        m_druh->oprav();
        // Fails unless the driver ran its queued handler, that is, unless the dialog opened at
        // all.
        QVERIFY(driver.done());
        QCOMPARE(v_dialogu, shown);
        // An OK without a change must raise no box, the reservation's overlap check included.
        QCOMPARE(boxes(messages), QStringList());
        QCOMPARE(stored(druhe(), m_druh->ulozeno, m_id), kept);
        QVERIFY(m_druh->nic_otevreno());
    }

    // A row deleted at the other workstation opens no dialog: the user is told, and the
    // list is read anew without it.
    void editOfARowDeletedMeanwhile_data()
    {
        QTest::addColumn<int>("databaseMode");
        QTest::addColumn<QString>("kind");
        for (const auto mode : modes)
            for (const char* kind :
                { "users", "resources", "resource copy", "reservations", "absences", "patients", "care records" })
                QTest::addRow("%s, %s", kind, modeName(mode)) << int(mode) << QString(kind);
    }

    void editOfARowDeletedMeanwhile()
    {
        FETCH_DATABASE_MODE(mode);
        QFETCH(QString, kind);
        pripravit(mode, kind, 4);
        if (QTest::currentTestFailed())
            return;
        // For the copy kind this deletes the original, whose copy must then also be refused.
        run(druhe(), { QStringLiteral("DELETE FROM %1 WHERE Id = :Id").arg(m_druh->tabulka) },
            { { QStringLiteral("Id"), m_id } });

        MessageRecorder messages;
        ModalDriver driver;
        bool otevren = false;
        // Only flags that a dialog appeared; the check below expects none.
        driver.then([&](QWidget* d) {
            otevren = true;
            static_cast<QDialog*>(d)->reject();
        });
        m_druh->oprav();
        QVERIFY(!otevren);
        // Exactly one box, the missing-record notice, and nothing else.
        QCOMPARE(boxes(messages), QStringList { rsZaznamNeexistuje });
        // The list was read again, so locating the deleted row fails.
        QVERIFY(!m_druh->uveden(m_id));
        QVERIFY(m_druh->nic_otevreno());
    }

    // The other workstation gave the row to another user: the rule of who may edit it is
    // applied to the stored owner, so a user who may edit only his own rows is refused,
    // and nothing is written.
    void editOfARowGivenToAnotherUser_data()
    {
        QTest::addColumn<int>("databaseMode");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("rights");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("refusal");
        const auto embedded = int(TestDatabase::Mode::Embedded);
        // Rights 2 for reservations and absences and 5 for care records, each expected to refuse
        // an edit of a row owned by someone else; only the embedded mode is run.
        QTest::newRow("reservation, rights 2") << embedded << "reservations" << 2 << "Id_Uziv" << rsNemateOpravneni;
        QTest::newRow("absence, rights 2") << embedded << "absences" << 2 << "Id_Uziv" << rsNemateOpravneni;
        QTest::newRow("care record of another author") << embedded << "care records" << 5 << "ID_UZIVATEL"
                                                       << "Záznam může opravovat pouze uživatel, který jej vytvořil";
    }

    void editOfARowGivenToAnotherUser()
    {
        FETCH_DATABASE_MODE(mode);
        QFETCH(QString, kind);
        QFETCH(int, rights);
        QFETCH(QString, owner);
        QFETCH(QString, refusal);
        pripravit(mode, kind, quint16(rights));
        if (QTest::currentTestFailed())
            return;
        pridej_kolegu();
        // Taken before the owner changes. ulozeno leaves out the owner column, so an untouched row
        // must still read the same afterwards.
        const QString pred = stored(druhe(), m_druh->ulozeno, m_id);
        // Hands the row to the colleague after the window read it, so the window's list still
        // shows the logged-in user as owner.
        run(druhe(), { QStringLiteral("UPDATE %1 SET %2 = :Jiny WHERE Id = :Id").arg(m_druh->tabulka, owner) },
            { { QStringLiteral("Jiny"), kolega }, { QStringLiteral("Id"), m_id } });

        MessageRecorder messages;
        ModalDriver driver;
        bool otevren = false;
        driver.then([&](QWidget* d) {
            otevren = true;
            m_druh->ok(d);
            if (d->isVisible())
                static_cast<QDialog*>(d)->reject();
        });
        // Answers a question yes, should one be asked before the refusal.
        messages.answerNext(true);
        m_druh->oprav();
        QVERIFY(!otevren);
        QCOMPARE(boxes(messages), QStringList { refusal });
        QCOMPARE(stored(druhe(), m_druh->ulozeno, m_id), pred);
        QVERIFY(m_druh->nic_otevreno());
    }

    // The row given to another user after the window read it, and then deleted, or its
    // dialog open while it is given away: the write checks the owner as stored, in its own
    // transaction, and refuses without writing anything. The refusal holds no lock behind
    // its box: the other workstation changes the row while the box shows.
    void writeOfARowGivenToAnotherUser_data()
    {
        QTest::addColumn<int>("databaseMode");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("rights");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("refusal");
        struct Radek
        {
            const char* kind;
            int rights;
            const char* action;
            QString refusal;
        };
        const QList<Radek> radky {
            { "reservations", 2, "delete", rsNemateOpravneni },
            { "reservations", 2, "save", rsNemateOpravneni },
            { "absences", 2, "delete", rsNemateOpravneni },
            { "absences", 2, "save", rsNemateOpravneni },
            { "care records", 5, "delete", QStringLiteral("Záznam může smazat pouze uživatel, který jej vytvořil") },
            { "care records", 5, "save", QStringLiteral("Záznam může opravovat pouze uživatel, který jej vytvořil") },
        };
        for (const auto mode : modes)
            for (const Radek& r : radky)
                QTest::addRow("%s, %s, %s", r.kind, r.action, modeName(mode))
                    << int(mode) << QString(r.kind) << r.rights << QString(r.action) << r.refusal;
    }

    void writeOfARowGivenToAnotherUser()
    {
        FETCH_DATABASE_MODE(mode);
        QFETCH(QString, kind);
        QFETCH(int, rights);
        QFETCH(QString, action);
        QFETCH(QString, refusal);
        pripravit(mode, kind, quint16(rights));
        if (QTest::currentTestFailed())
            return;
        pridej_kolegu();
        const QString pred = stored(druhe(), m_druh->ulozeno, m_id);
        const QString tabulka = m_druh->tabulka;
        const QString vlastnik = m_druh->vlastnik;
        // Run by zapis_se_zmenou before the delete or while the dialog is open.
        const auto predej = [&] {
            run(druhe(), { QStringLiteral("UPDATE %1 SET %2 = :Jiny WHERE Id = :Id").arg(tabulka, vlastnik) },
                { { QStringLiteral("Jiny"), kolega }, { QStringLiteral("Id"), m_id } });
        };

        MessageRecorder messages;
        // The statement sets the owner column to itself. It needs the row's lock but changes no
        // value, so the stored and owner checks below are unaffected by it.
        ZmenaBehemZpravy jinde(
            druhe(), QStringLiteral("UPDATE %1 SET %2 = %2 WHERE Id = :Id").arg(tabulka, vlastnik), m_id);
        // The dialog must not come back after its refused OK.
        QVERIFY(!zapis_se_zmenou(action, messages, predej, [this](QWidget* d) { m_druh->prepis(d); }));
        QCOMPARE(boxes(messages), QStringList { refusal });
        QCOMPARE(jinde.chyby, QStringList());
        // Exactly one non-question box showed, and the other workstation's update during it got
        // its lock and succeeded.
        QCOMPARE(jinde.zmeneno, 1);
        QCOMPARE(stored(druhe(), m_druh->ulozeno, m_id), pred);
        // The owner is still the colleague, so the refusal wrote nothing back.
        QCOMPARE(
            stored(druhe(), QStringLiteral("SELECT %1 FROM %2 WHERE Id = :Id").arg(vlastnik, tabulka), m_id), kolega);
        QVERIFY(m_druh->nic_otevreno());
    }

    // A reservation moved to another resource after the window read it: neither its edit
    // nor its save, which would be checked against the overlaps of the resource shown, nor
    // its delete goes through; the month shown is read anew, without it.
    void reservationMovedToAnotherResource_data()
    {
        QTest::addColumn<int>("databaseMode");
        QTest::addColumn<QString>("action");
        for (const auto mode : modes)
            for (const char* action : { "delete", "edit", "save" })
                QTest::addRow("%s, %s", action, modeName(mode)) << int(mode) << QString(action);
    }

    void reservationMovedToAnotherResource()
    {
        FETCH_DATABASE_MODE(mode);
        QFETCH(QString, action);
        pripravit(mode, "reservations", 4);
        if (QTest::currentTestFailed())
            return;
        // The other resource has a reservation right after this one's stored end.
        const QString jiny = QStringLiteral("0000000000000000000000000000000D");
        // A second resource under its own fixed id, so the reservation can be moved to it.
        run(druhe(),
            { QStringLiteral("INSERT INTO Vozy (Id, SPZ, Typ, Barva) VALUES (:Id, 'FAB', 'Fabia', 'clBlue')") },
            { { QStringLiteral("Id"), jiny } });
        // The other resource's reservation starts at 10:00, exactly where this one ends. The two
        // touch without overlapping until the save moves the end to 11:00.
        run(druhe(),
            { QStringLiteral("INSERT INTO RezVoz (Id, Id_Voz, Id_Uziv, DatumOd, DatumDo, CasOd, CasDo, Duvod, Misto)"),
                QStringLiteral("VALUES ('0123456789ABCDEF0123456789ABCDEF', :Voz, :Uziv, '5.3.2025', '5.3.2025', "
                               "'10:00', '12:00', "
                               "'Jiná', '')") },
            { { QStringLiteral("Voz"), jiny }, { QStringLiteral("Uziv"), PrihlasenyId } });
        const auto presun = [&] {
            run(druhe(), { QStringLiteral("UPDATE RezVoz SET Id_Voz = :Voz WHERE Id = :Id") },
                { { QStringLiteral("Voz"), jiny }, { QStringLiteral("Id"), m_id } });
        };

        MessageRecorder messages;
        bool otevren = false;
        if (action == "edit") {
            // The move happens before the edit starts, so no dialog should open.
            presun();
            ModalDriver driver;
            driver.then([&](QWidget* d) {
                otevren = true;
                static_cast<QDialog*>(d)->reject();
            });
            m_druh->oprav();
        } else {
            // Saved, the end would overlap the other resource's reservation.
            otevren = zapis_se_zmenou(action, messages, presun,
                [](QWidget* d) { static_cast<TFRezVozDet*>(d)->scCasDo->setText(QStringLiteral("11:00")); });
        }
        QVERIFY(!otevren);
        QCOMPARE(boxes(messages), QStringList { rsRezervacePreslaJinam });
        // The row is on the other resource with its original 8:00–10:00 times and reason, so the
        // refused save or delete wrote nothing.
        QCOMPARE(stored(druhe(), QStringLiteral("SELECT Id_Voz, CasOd, CasDo, Duvod FROM RezVoz WHERE Id = :Id"), m_id),
            jiny + "|8:00:00|10:00:00|Návštěva");
        // Each pair of reservations on one resource is counted once, through a.Id < b.Id.
        // Comparisons are strict, so 8:00–10:00 and 10:00–12:00 do not count: 10:00 > 10:00 is
        // false.
        const QStringList prekryvy {
            QStringLiteral(
                "SELECT COUNT(*) AS Pocet FROM RezVoz a JOIN RezVoz b ON a.Id_Voz = b.Id_Voz AND a.Id < b.Id"),
            QStringLiteral("WHERE cast((a.DatumDo || ' ' || a.CasDo) as timestamp) > cast((b.DatumOd || ' ' || "
                           "b.CasOd) as timestamp)"),
            QStringLiteral("AND cast((a.DatumOd || ' ' || a.CasOd) as timestamp) < cast((b.DatumDo || ' ' || b.CasDo) "
                           "as timestamp)"),
        };
        // run returns the Pocet field of the first row; zero means no overlap on any resource.
        QCOMPARE(run(druhe(), prekryvy, {}, QStringLiteral("Pocet")).toInt(), 0);
        // The month shown was read again, and the moved reservation is no longer listed.
        QVERIFY(!m_druh->uveden(m_id));
        QVERIFY(m_druh->nic_otevreno());
    }

    // A row deleted at the other workstation before its delete, or while its dialog is
    // open, is reported as gone, and nothing is written.
    void writeOfARowDeletedMeanwhile_data()
    {
        QTest::addColumn<int>("databaseMode");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("action");
        for (const auto mode : modes)
            for (const char* kind : { "reservations", "absences", "care records" })
                for (const char* action : { "delete", "save" })
                    QTest::addRow("%s, %s, %s", kind, action, modeName(mode))
                        << int(mode) << QString(kind) << QString(action);
    }

    void writeOfARowDeletedMeanwhile()
    {
        FETCH_DATABASE_MODE(mode);
        QFETCH(QString, kind);
        QFETCH(QString, action);
        pripravit(mode, kind, 4);
        if (QTest::currentTestFailed())
            return;
        // Runs before the delete, or while the dialog is open, depending on action.
        const auto smaz_jinde = [&] {
            run(druhe(), { QStringLiteral("DELETE FROM %1 WHERE Id = :Id").arg(m_druh->tabulka) },
                { { QStringLiteral("Id"), m_id } });
        };

        MessageRecorder messages;
        // The dialog must not come back after a save of a row that is gone.
        QVERIFY(!zapis_se_zmenou(action, messages, smaz_jinde, [this](QWidget* d) { m_druh->prepis(d); }));
        QCOMPARE(boxes(messages), QStringList { rsZaznamNeexistuje });
        // stored returns "gone" when the SELECT finds no row, so the refusal also rewrote nothing.
        QCOMPARE(stored(druhe(), m_druh->ulozeno, m_id), QStringLiteral("gone"));
        QVERIFY(!m_druh->uveden(m_id));
        QVERIFY(m_druh->nic_otevreno());
    }
};

// The moc include is needed because the Q_OBJECT test class is declared in this source file.
QTEST_MAIN(TestFreshEdit)
#include "test_freshedit.moc"
