#include "ModalDriver.h"
#include "RecordWindowKit.h"
#include "app/data/DetailDialog.h"
#include "app/data/Hlavicka.h"
#include "app/data/Prava.h"
#include "app/main/ULogin.h"
#include "app/main/Unit1.h"
#include "app/records/UUziv.h"
#include "app/records/UUzivDet.h"
#include "controls/kodraComboBox.h"
#include "controls/kodraEdit.h"
#include "platform/formats/BgrColor.h"
#include "platform/ui/DbGrid.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <memory>

using namespace recordkit;

namespace {

const QString editQuestion = QStringLiteral("Opravujete původní záznam. Chcete uložit změny?");
const QString deleteQuestion
    = QStringLiteral("Smazat záznam?\n\nSmažete také všechny odpovídající rezervace vozů a nepřítomnosti.");

struct UserRow
{
    QString number;
    QString name;
    QString password; // deciphered
    QVariant rights;
};

UserRow storedUser(fb::Connection& c, const QString& id)
{
    const auto r = rows(c, "SELECT Cislo, CeleJmeno, Heslo, Prava FROM Uziv WHERE Id = :Id", { { "Id", id } });
    if (r.isEmpty())
        return {};
    const QString stored = r[0][2].toString();
    // The stored form the login and other clients read: a 3-digit offset, then pairs.
    static const QRegularExpression form(QStringLiteral("^[0-9A-F]{3}([0-9a-f]{2})*$"));
    if (!form.match(stored).hasMatch())
        return { r[0][0].toString(), r[0][1].toString(), QStringLiteral("<bad form: %1>").arg(stored), r[0][3] };
    return { r[0][0].toString(), r[0][1].toString(), desifruj_heslo(stored), r[0][3] };
}

QString idOf(fb::Connection& c, const QString& number)
{
    const auto r = rows(c, "SELECT Id FROM Uziv WHERE Cislo = :Cislo", { { "Cislo", number } });
    return r.size() == 1 ? r[0][0].toString() : QString();
}

// Fills the dialog from the number on as a user does, Enter between the fields.
void fill(const QString& number, const QString& password, const QString& name)
{
    for (const QString& text : { number, password, name }) {
        auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(edit);
        edit->selectAll();
        type(text);
        press(Qt::Key_Return);
    }
}

} // namespace

class TestUUziv : public QObject
{
    Q_OBJECT

    ListWindowFixture<TFUziv, TFUzivDet> fx { FUziv, FUzivDet };

    fb::Connection& db() { return fx.db(); }
    TFUziv* open() { return fx.open(); }
    void select(const QString& number) { fx.select("CISLO", number); }

private Q_SLOTS:
    void initTestCase() { fx.initTestCase(); }
    void cleanupTestCase() { fx.cleanupTestCase(); }
    void init() { fx.init(); }

    // ---- the checks alone

    void checks_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("taken");
        QTest::addColumn<QStringList>("messages");

        const QString c = rsCisloMusiBytVyplneno, n = rsJmenoMusiBytVyplneno, h = rsHesloMusiBytVyplneno;
        const QString x = rsHesloNelzeUlozit, d = rsCisloUzivateleExistuje;
        // clang-format off
        QTest::newRow("all filled") << "12" << "Novák Jan" << "heslo" << 0 << QStringList {};
        QTest::newRow("all empty") << "" << "" << "" << 0 << QStringList { c, n, h };
        QTest::newRow("all empty, the empty number taken") << "" << "" << "" << 1 << QStringList { c, n, h, d };
        QTest::newRow("number missing") << "" << "Novák Jan" << "heslo" << 0 << QStringList { c };
        QTest::newRow("name missing") << "12" << "" << "heslo" << 0 << QStringList { n };
        QTest::newRow("password missing") << "12" << "Novák Jan" << "" << 0 << QStringList { h };
        QTest::newRow("blanks are not empty") << " " << " " << " " << 0 << QStringList {};
        QTest::newRow("number taken") << "12" << "Novák Jan" << "heslo" << 2 << QStringList { d };
        QTest::newRow("acute letters kept by the cipher") << "12" << "Novák Jan" << "áéíýÿ" << 0 << QStringList {};
        QTest::newRow("caron lost by the cipher") << "12" << "Novák Jan" << "heslo č" << 0 << QStringList { x };
        QTest::newRow("everything at once") << "12" << "" << "Řeřicha" << 1 << QStringList { n, x, d };
        // clang-format on
    }

    void checks()
    {
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(int, taken);
        QFETCH(QStringList, messages);
        QStringList asked;
        const auto count = [&](const QString& c) {
            asked << c;
            return taken;
        };
        QCOMPARE(kontrola_uzivatele(number, name, password, count), messages);
        QCOMPARE(asked, QStringList { number }); // the duplicate check always runs, once
    }

    // ---- the windows

    void emptyTable()
    {
        exec(db(), "DELETE FROM Uziv");
        TFUziv* w = open();
        QCOMPARE(w->windowTitle(), QStringLiteral("Uživatelé"));
        QCOMPARE(w->Panel1->Label1->text(), QStringLiteral("Uživatelé"));
        QCOMPARE(w->Panel1->height(), 41);
        QCOMPARE(toolbar(w), QStringLiteral("&Vybrat* | &Přidat+* &Opravit* &Smazat* | &Tisk* | &Zpět+*"));
        QVERIFY(!w->acObnovit->isEnabled());
        QCOMPARE(status(w), QStringLiteral("Celkem záznamů  0"));
        QCOMPARE(w->StatusBar1->panelCount(), 2);
        QCOMPARE(w->StatusBar1->panel(0)->width(), 150);
        QCOMPARE(w->StatusBar1->panel(1)->width(), 50);
        QCOMPARE(w->grMaster->dataSetModel()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Číslo"));
        QCOMPARE(w->grMaster->dataSetModel()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Jméno"));
        QCOMPARE(w->grMaster->horizontalHeader()->sectionSize(0), 67);

        MessageRecorder messages;
        ModalDriver driver(3000);
        key(w, Qt::Key_Return);
        key(w, Qt::Key_Delete, Qt::ControlModifier);
        key(w, Qt::Key_P, Qt::ControlModifier);
        QTest::mouseDClick(w->grMaster->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
        QCOMPARE(driver.timeouts(), 0);
        QCOMPARE(messages.texts(), QStringList());

        // Adding works on an empty table.
        driver.then([](QWidget* d) {
            QVERIFY(detail<TFUzivDet>(d));
            QCOMPARE(FUzivDet->typ_editace, quint16(0));
            QTest::keyClick(d, Qt::Key_Escape);
        });
        key(w, Qt::Key_Insert);
        QVERIFY(driver.done());
        QVERIFY(noTransactionOpen(w));
    }

    void keys_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("effect");
        QTest::newRow("Insert adds") << int(Qt::Key_Insert) << 0 << "dialog 0";
        QTest::newRow("Enter edits") << int(Qt::Key_Return) << 0 << "dialog 2";
        QTest::newRow("keypad Enter edits") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "dialog 2";
        QTest::newRow("double click edits") << -1 << 0 << "dialog 2";
        QTest::newRow("Alt+P adds by the toolbar caption") << int(Qt::Key_P) << int(Qt::AltModifier) << "dialog 0";
        QTest::newRow("Ctrl+Del asks to delete") << int(Qt::Key_Delete) << int(Qt::ControlModifier) << "question";
        QTest::newRow("Esc closes") << int(Qt::Key_Escape) << 0 << "closed";
        QTest::newRow("F5 reads the list anew") << int(Qt::Key_F5) << 0 << "refreshed";
    }

    void keys()
    {
        QFETCH(int, k);
        QFETCH(int, modifiers);
        QFETCH(QString, effect);
        addUser(db(), "2", "Dvořák Jan", zasifruj_heslo("x"), 1);
        TFUziv* w = open();
        select("2");
        addUser(db(), "3", "Elsewhere Added", zasifruj_heslo("x"), 1);

        MessageRecorder messages;
        const QString seen = pressInList(w, k, modifiers);
        QCOMPARE(seen, effect.startsWith("dialog") ? effect : QString());
        if (effect == "question") {
            QCOMPARE(messages.texts(), QStringList { deleteQuestion });
            QCOMPARE(messages.messages[0].caption, QStringLiteral("Smazání záznamu."));
            QCOMPARE(messages.messages[0].kind, ui::MessageKind::Question);
        } else {
            QCOMPARE(messages.texts(), QStringList());
        }
        QCOMPARE(w->isVisible(), effect != "closed");
        QCOMPARE(shown(w, "CISLO").size(), effect == "refreshed" ? 3 : 2);
        QCOMPARE(current(w, "CISLO"), QStringLiteral("2"));
        QVERIFY(noTransactionOpen(w));
    }

    void addEditDelete_data() { addDatabaseModes(); }

    // One user through the window's whole life, on a database of its own.
    void addEditDelete()
    {
        FETCH_DATABASE_MODE(mode);
        TestDatabase database(mode);
        const auto detach = fx.useOwnDatabase(database);
        fb::Connection& c = database.connection;
        const QString adminId = PrihlasenyId;
        TFUziv* w = open();
        QCOMPARE(status(w), QStringLiteral("Celkem záznamů  1"));

        MessageRecorder messages;
        ModalDriver driver;
        driver.then([](QWidget* d) {
            QVERIFY(detail<TFUzivDet>(d));
            QCOMPARE(d->windowTitle(), QStringLiteral("Uživatel"));
            QCOMPARE(FUzivDet->lbTypEditace->text(), QStringLiteral("Přidáváme nový záznam"));
            QCOMPARE(labelColour(FUzivDet->lbTypEditace), QColor(Qt::black));
            QCOMPARE(focusName(), QStringLiteral("scCislo"));
            QCOMPARE(FUzivDet->scPrava->currentText(), QStringLiteral("blokován"));
            fill("2001", "Tajné-á1", "Horáková Eva");
            QCOMPARE(focusName(), QStringLiteral("scPrava"));
            for (int i = 0; i < 3; ++i)
                press(Qt::Key_Down);
            press(Qt::Key_F2);
        });
        key(w, Qt::Key_Insert);
        QVERIFY(driver.done());
        QCOMPARE(messages.texts(), QStringList());
        const QString id = idOf(c, "2001");
        const UserRow added = storedUser(c, id);
        QCOMPARE(added.name, QStringLiteral("Horáková Eva"));
        QCOMPARE(added.password, QStringLiteral("Tajné-á1"));
        QCOMPARE(added.rights.toInt(), 3);
        QCOMPARE(prihlas_uzivatele("2001", "Tajné-á1"), QString()); // the login reads it too
        setLogin(adminId, fx.adminName, 4);
        QCOMPARE(current(w, "ID"), id);
        QCOMPARE(status(w), QStringLiteral("Celkem záznamů  2"));
        QVERIFY(FUzivDet->scHeslo->text().isEmpty()); // no password stays in the hidden dialog
        QVERIFY(!busyWindowVisible());
        QVERIFY(noTransactionOpen(w));

        // Edit: the save question first; No leaves the dialog open and checks nothing.
        const QString storedBefore = storedPassword(c, id);
        messages.answerNext(false);
        messages.answerNext(true);
        driver.then([](QWidget* d) {
            QVERIFY(detail<TFUzivDet>(d));
            QCOMPARE(FUzivDet->lbTypEditace->text(), QStringLiteral("Opravujeme existující záznam"));
            QCOMPARE(labelColour(FUzivDet->lbTypEditace), QColor(Qt::red));
            QCOMPARE(FUzivDet->scCislo->text(), QStringLiteral("2001"));
            QCOMPARE(FUzivDet->scHeslo->text(), QStringLiteral("Tajné-á1"));
            QCOMPARE(FUzivDet->scPrava->currentIndex(), 3);
            FUzivDet->scCeleJmeno->setText(QStringLiteral("Horáková Eva, MUDr."));
            press(Qt::Key_F2);
            QVERIFY(d->isVisible());
            press(Qt::Key_F2);
        });
        key(w, Qt::Key_Return);
        QVERIFY(driver.done());
        QCOMPARE(messages.texts(), QStringList({ editQuestion, editQuestion }));
        QCOMPARE(messages.messages[0].caption, QStringLiteral("Oprava záznamu"));
        const UserRow edited = storedUser(c, id);
        QCOMPARE(edited.name, QStringLiteral("Horáková Eva, MUDr."));
        QCOMPARE(edited.password, QStringLiteral("Tajné-á1"));
        QVERIFY(storedPassword(c, id) != storedBefore); // enciphered anew
        QCOMPARE(current(w, "CELEJMENO"), QStringLiteral("Horáková Eva, MUDr."));
        QVERIFY(noTransactionOpen(w));

        // Delete, with the user's reservations and absences; No first deletes nothing.
        const QString resourceId = addResource(c, "1A2 3456", "Octavia", "clRed");
        addReservation(c, resourceId, id);
        addAbsence(c, id);
        addReservation(c, resourceId, adminId);
        addAbsence(c, adminId);
        messages.clear();
        messages.answerNext(false);
        key(w, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(count(c, "Uziv"), 2);
        messages.answerNext(true);
        key(w, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(messages.texts(), QStringList({ deleteQuestion, deleteQuestion }));
        QCOMPARE(shown(w, "CISLO"), QStringList { "1" });
        QCOMPARE(current(w, "CISLO"), QStringLiteral("1"));
        QVERIFY(w->grMaster->hasFocus());
        QCOMPARE(status(w), QStringLiteral("Celkem záznamů  1"));
        QCOMPARE(rows(c, "SELECT Id_Uziv FROM RezVoz"), QList<QVariantList> { { adminId } });
        QCOMPARE(rows(c, "SELECT Id_Uziv FROM Nepr"), QList<QVariantList> { { adminId } });
        QVERIFY(noTransactionOpen(w));
        QVERIFY(driver.done());
    }

    void duplicateNumber()
    {
        addUser(db(), "2001", "Horáková Eva", zasifruj_heslo("x"), 1);
        const QString otherId = addUser(db(), "2002", "Dvořák Jan", zasifruj_heslo("x"), 1);
        TFUziv* w = open();

        MessageRecorder messages;
        ModalDriver driver;
        driver.then([](QWidget* d) {
            QVERIFY(detail<TFUzivDet>(d));
            fill("2001", "x", "Nový Petr");
            press(Qt::Key_F2);
            QVERIFY(d->isVisible());
            QCOMPARE(focusName(), QStringLiteral("scCislo"));
            type("3"); // the number is selected on entry: 3 replaces it
            press(Qt::Key_F2);
        });
        key(w, Qt::Key_Insert);
        QVERIFY(driver.done());
        QCOMPARE(messages.texts(), QStringList { text_chyb({ rsCisloUzivateleExistuje }) });
        QVERIFY(!idOf(db(), "3").isEmpty());

        // Editing keeps its own number without a complaint, but not another's.
        messages.clear();
        select("2002");
        for (int i = 0; i < 2; ++i)
            messages.answerNext(true);
        driver.then([](QWidget* d) {
            QVERIFY(detail<TFUzivDet>(d));
            FUzivDet->scCislo->setText("2001");
            press(Qt::Key_F2);
            QVERIFY(d->isVisible());
            FUzivDet->scCislo->setText("2002");
            press(Qt::Key_F2);
        });
        key(w, Qt::Key_Return);
        QVERIFY(driver.done());
        QCOMPARE(
            messages.texts(), QStringList({ editQuestion, text_chyb({ rsCisloUzivateleExistuje }), editQuestion }));
        QCOMPARE(storedUser(db(), otherId).number, QStringLiteral("2002"));
    }

    // Adding with nothing filled: the three lines in their order, the duplicate check for
    // the empty number still made, the focus back on the number from whichever field.
    void allEmpty()
    {
        exec(db(), "INSERT INTO Uziv (Id, Cislo) VALUES ('AAAA', '')");
        TFUziv* w = open();
        MessageRecorder messages;
        ModalDriver driver;
        driver.then([](QWidget* d) {
            QVERIFY(detail<TFUzivDet>(d));
            FUzivDet->scCeleJmeno->setFocus();
            press(Qt::Key_F2);
            QCOMPARE(focusName(), QStringLiteral("scCislo"));
            QTest::keyClick(d, Qt::Key_Escape);
        });
        key(w, Qt::Key_Insert);
        QVERIFY(driver.done());
        QCOMPARE(messages.texts(),
            QStringList { "Číslo musí být vyplněno.\nCelé jméno musí být vyplněno.\nHeslo musí být vyplněno.\n"
                          "Toto číslo uživatele již existuje.\n\nOpravte chyby a zkuste údaje uložit znovu.\n" });
        QCOMPARE(count(db(), "Uziv"), 2);
        QCOMPARE(status(w), QStringLiteral("Celkem záznamů  2"));
    }

    void deletedElsewhere_data()
    {
        QTest::addColumn<QString>("when");
        QTest::newRow("before the edit") << "edit";
        QTest::newRow("while the dialog is open") << "dialog";
        QTest::newRow("before the delete") << "delete";
    }

    // The row went at another workstation: nothing is reported saved, the list is read anew.
    void deletedElsewhere()
    {
        QFETCH(QString, when);
        const QString id = addUser(db(), "2001", "Horáková Eva", zasifruj_heslo("x"), 1);
        TFUziv* w = open();
        select("2001");
        if (when != "dialog")
            exec(db(), "DELETE FROM Uziv WHERE Id = :Id", { { "Id", id } });

        MessageRecorder messages;
        ModalDriver driver(3000);
        bool opened = false;
        driver.then([&](QWidget* d) {
            opened = true;
            QVERIFY(detail<TFUzivDet>(d));
            exec(db(), "DELETE FROM Uziv WHERE Id = :Id", { { "Id", id } });
            messages.answerNext(true);
            press(Qt::Key_F2);
        });
        if (when == "delete") {
            messages.answerNext(true);
            key(w, Qt::Key_Delete, Qt::ControlModifier);
        } else {
            key(w, Qt::Key_Return);
        }
        QCOMPARE(opened, when == "dialog");
        QCOMPARE(messages.texts().last(), rsZaznamNeexistuje);
        QCOMPARE(shown(w, "CISLO"), QStringList { "1" });
        QCOMPARE(status(w), QStringLiteral("Celkem záznamů  1"));
        QCOMPARE(count(db(), "Uziv"), 1);
        QVERIFY(!busyWindowVisible());
        QVERIFY(noTransactionOpen(w));
    }

    // F5 shows another workstation's changes and keeps the current row by its id; a
    // reopened window keeps its rows but counts anew.
    void refreshAndReopen()
    {
        addUser(db(), "5", "Pátá", zasifruj_heslo("x"), 1);
        TFUziv* w = open();
        select("5");
        addUser(db(), "3", "Třetí", zasifruj_heslo("x"), 1);
        w->hide();
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(shown(w, "CISLO"), QStringList({ "1", "5" }));
        QCOMPARE(status(w), QStringLiteral("Celkem záznamů  3"));
        key(w, Qt::Key_F5);
        QCOMPARE(shown(w, "CISLO"), QStringList({ "1", "3", "5" }));
        QCOMPARE(current(w, "CISLO"), QStringLiteral("5"));
        QVERIFY(noTransactionOpen(w));
        // The list never holds a password.
        QCOMPARE(w->qMaster.fieldIndex("HESLO"), -1);
    }

    // A write the database refuses: its message, nothing half done, and the dialog again
    // with what was typed, so nothing typed is lost.
    void failedWriteReopensDialog()
    {
        TestDatabase database(TestDatabase::Mode::Embedded);
        const auto detach = fx.useOwnDatabase(database);
        fb::Connection& c = database.connection;
        exec(c, "CREATE EXCEPTION E_TEST 'zápis odmítnut'");
        exec(c,
            "CREATE TRIGGER Uziv_Test FOR Uziv BEFORE INSERT AS BEGIN "
            "IF (NEW.Cislo = '666') THEN EXCEPTION E_TEST; END");
        TFUziv* w = open();
        MessageRecorder messages;
        ModalDriver driver;
        driver.then([](QWidget* d) {
            QVERIFY(detail<TFUzivDet>(d));
            fill("666", "heslo", "Odmítnutý");
            press(Qt::Key_F2);
        });
        driver.then([&](QWidget* d) {
            QVERIFY(detail<TFUzivDet>(d));
            QCOMPARE(messages.messages.size(), 1);
            QCOMPARE(messages.messages[0].kind, ui::MessageKind::Error);
            QVERIFY2(messages.texts()[0].contains("zápis odmítnut"), qPrintable(messages.texts()[0]));
            QVERIFY(!busyWindowVisible());
            QVERIFY(!dm->IBCTransaction1.active());
            QCOMPARE(FUzivDet->scCislo->text(), QStringLiteral("666"));
            QCOMPARE(FUzivDet->scHeslo->text(), QStringLiteral("heslo"));
            QCOMPARE(FUzivDet->scCeleJmeno->text(), QStringLiteral("Odmítnutý"));
            FUzivDet->scCislo->setText("667");
            press(Qt::Key_F2);
        });
        key(w, Qt::Key_Insert);
        QVERIFY(driver.done());
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(storedUser(c, idOf(c, "667")).name, QStringLiteral("Odmítnutý"));
        QCOMPARE(count(c, "Uziv"), 2);
        QCOMPARE(current(w, "CISLO"), QStringLiteral("667"));
        QVERIFY(noTransactionOpen(w));
    }

    void unreadablePassword_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("empty") << QVariant(QString());
        QTest::newRow("null") << QVariant();
        QTest::newRow("offset not hex") << QVariant(QStringLiteral("XYZ6162"));
        QTest::newRow("pair not hex") << QVariant(QStringLiteral("0A1zz"));
    }

    void unreadablePassword()
    {
        QFETCH(QVariant, stored);
        const QString id = addUser(db(), "2001", "Horáková Eva", QString(), 2);
        exec(db(), "UPDATE Uziv SET Heslo = :Heslo WHERE Id = :Id", { { "Heslo", stored }, { "Id", id } });
        TFUziv* w = open();
        select("2001");
        MessageRecorder messages;
        messages.answerNext(true);
        ModalDriver driver;
        driver.then([&](QWidget* d) {
            QVERIFY(detail<TFUzivDet>(d));
            QCOMPARE(messages.texts(), QStringList { rsHesloNelzePrecist });
            QVERIFY(FUzivDet->scHeslo->text().isEmpty());
            FUzivDet->scHeslo->setText("nové");
            press(Qt::Key_F2);
        });
        key(w, Qt::Key_Return);
        QVERIFY(driver.done());
        QCOMPARE(storedUser(db(), id).password, QStringLiteral("nové"));
    }

    void rightsOutOfRange_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("downs"); // Down presses in the rights box
        QTest::addColumn<QVariant>("saved");
        QTest::newRow("9 kept") << QVariant(9) << 0 << QVariant(9);
        QTest::newRow("-1 kept") << QVariant(-1) << 0 << QVariant(-1);
        QTest::newRow("null kept") << QVariant() << 0 << QVariant();
        QTest::newRow("9, a level chosen") << QVariant(9) << 2 << QVariant(1);
        QTest::newRow("6 in range") << QVariant(6) << 0 << QVariant(6);
    }

    void rightsOutOfRange()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, downs);
        QFETCH(QVariant, saved);
        const QString id = addUser(db(), "2001", "Horáková Eva", zasifruj_heslo("x"), 0);
        exec(db(), "UPDATE Uziv SET Prava = :Prava WHERE Id = :Id", { { "Prava", stored }, { "Id", id } });
        TFUziv* w = open();
        select("2001");
        MessageRecorder messages;
        messages.answerNext(true);
        ModalDriver driver;
        driver.then([&](QWidget* d) {
            QVERIFY(detail<TFUzivDet>(d));
            const bool inRange = stored.isValid() && stored.toInt() >= 0 && stored.toInt() <= 6;
            QCOMPARE(FUzivDet->scPrava->currentIndex(), inRange ? stored.toInt() : -1);
            FUzivDet->scCeleJmeno->setText("Horáková Eva Marie");
            FUzivDet->scPrava->setFocus();
            for (int i = 0; i < downs; ++i)
                press(Qt::Key_Down);
            press(Qt::Key_F2);
        });
        key(w, Qt::Key_Return);
        QVERIFY(driver.done());
        const UserRow row = storedUser(db(), id);
        QCOMPARE(row.name, QStringLiteral("Horáková Eva Marie"));
        QCOMPARE(row.rights.isNull(), saved.isNull());
        if (!saved.isNull())
            QCOMPARE(row.rights.toInt(), saved.toInt());
    }

    // Whatever is typed or pasted is stored exactly and read back unchanged, or refused
    // by the dialog's own checks; the limits stop typing and pasting.
    void hostileInputs_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("held"); // what the field holds afterwards
        QTest::addColumn<QString>("refusal"); // empty: stored

        const QString fifty = QString(48, u'Ž') + "ab";
        // clang-format off
        QTest::newRow("number at its limit") << "scCislo" << "type" << "123456789012345" << "123456789012345" << "";
        QTest::newRow("number typed past it") << "scCislo" << "type" << "1234567890123456" << "123456789012345" << "";
        QTest::newRow("number pasted past it") << "scCislo" << "paste" << "99999999999999999999" << "999999999999999" << "";
        QTest::newRow("number keeps digits of SQL") << "scCislo" << "paste" << "1'; DROP TABLE Uziv; --2" << "12" << "";
        QTest::newRow("number of letters only") << "scCislo" << "paste" << "abc" << "" << rsCisloMusiBytVyplneno;
        QTest::newRow("name at its limit") << "scCeleJmeno" << "paste" << fifty << fifty << "";
        QTest::newRow("name pasted past it") << "scCeleJmeno" << "paste" << fifty + "cd" << fifty << "";
        QTest::newRow("name with quotes") << "scCeleJmeno" << "type" << "O'Brien \"Bob\"" << "O'Brien \"Bob\"" << "";
        QTest::newRow("name with SQL") << "scCeleJmeno" << "paste" << "x'); DELETE FROM Uziv; --" << "x'); DELETE FROM Uziv; --" << "";
        QTest::newRow("name above U+00FF") << "scCeleJmeno" << "type" << "Řehoř Ďáblický ŮŽ" << "Řehoř Ďáblický ŮŽ" << "";
        QTest::newRow("name outside the BMP") << "scCeleJmeno" << "paste" << "Eva 😀 𝄞" << "Eva 😀 𝄞" << "";
        QTest::newRow("name with control characters") << "scCeleJmeno" << "paste" << "a\tb\u0001c" << "a\tb\u0001c" << "";
        QTest::newRow("name loses pasted line breaks") << "scCeleJmeno" << "paste" << "Novák\r\nJan" << "NovákJan" << "";
        QTest::newRow("password at its limit") << "scHeslo" << "type" << "ÁÉÍÓÚÝáéíóúýÿ1234567" << "ÁÉÍÓÚÝáéíóúýÿ1234567" << "";
        QTest::newRow("password typed past it") << "scHeslo" << "type" << "abcdefghijklmnopqrstu" << "abcdefghijklmnopqrst" << "";
        QTest::newRow("password with quotes and SQL") << "scHeslo" << "paste" << "' OR '1'='1" << "' OR '1'='1" << "";
        QTest::newRow("password with control characters") << "scHeslo" << "paste" << "\u0001\t\u007f" << "\u0001\t\u007f" << "";
        QTest::newRow("password above U+00FF refused") << "scHeslo" << "type" << "heslo ř" << "heslo ř" << rsHesloNelzeUlozit;
        QTest::newRow("password outside the BMP refused") << "scHeslo" << "paste" << "😀" << "😀" << rsHesloNelzeUlozit;
        // clang-format on
    }

    void hostileInputs()
    {
        QFETCH(QString, field);
        QFETCH(QString, how);
        QFETCH(QString, input);
        QFETCH(QString, held);
        QFETCH(QString, refusal);
        TFUziv* w = open();
        MessageRecorder messages;
        const auto prefill = [] {
            FUzivDet->scCislo->setText("77");
            FUzivDet->scHeslo->setText("heslo");
            FUzivDet->scCeleJmeno->setText("Jméno");
        };
        QCOMPARE(addWithInput(w, prefill, field, how, input), held);
        if (!refusal.isEmpty()) {
            QCOMPARE(messages.texts(), QStringList { text_chyb({ refusal }) });
            QCOMPARE(count(db(), "Uziv"), 1);
            return;
        }
        QCOMPARE(messages.texts(), QStringList());
        const auto r = rows(db(), "SELECT Id FROM Uziv WHERE Id <> :Id", { { "Id", fx.adminId } });
        QCOMPARE(r.size(), 1);
        const UserRow row = storedUser(db(), r[0][0].toString());
        const QString stored = field == "scCislo" ? row.number : field == "scHeslo" ? row.password : row.name;
        QCOMPARE(stored, held);
        QCOMPARE(current(w, field == "scCislo" ? "CISLO" : "CELEJMENO"), field == "scCislo" ? held : row.name);
    }

    void dialogSettings()
    {
        TFUziv* w = open();
        ModalDriver driver;
        driver.then([](QWidget* d) {
            QVERIFY(detail<TFUzivDet>(d));
            const TFUzivDet* f = FUzivDet;
            QCOMPARE(f->Panel1->Label1->text(), QStringLiteral("Uživatel"));
            QCOMPARE(f->scCislo->EditType(), TkdEdit::etBarCode);
            QCOMPARE(f->scCislo->MaxLength(), 15);
            QCOMPARE(f->scHeslo->EditType(), TkdEdit::etString);
            QCOMPARE(f->scHeslo->MaxLength(), 20);
            QCOMPARE(f->scHeslo->echoMode(), QLineEdit::Password);
            QCOMPARE(f->scCeleJmeno->MaxLength(), 50);
            QCOMPARE(f->scCeleJmeno->CharCase(), TkdEdit::ecNormal);
            for (const TkdEdit* e : { f->scCislo, f->scHeslo, f->scCeleJmeno })
                QCOMPARE(e->ColorEnter(), fmt::colorFromBgr(0x80FFFF));
            QStringList items;
            for (int i = 0; i < f->scPrava->count(); ++i)
                items << f->scPrava->itemText(i);
            QCOMPARE(items,
                QStringList({ "blokován", "prohlížení údajů", "editace vlastních údajů", "editace cizích údajů",
                    "administrace systému", "lékař", "sestra" }));
            QVERIFY(!f->scPrava->isEditable());
            QCOMPARE(f->minimumSize(), f->maximumSize()); // a fixed frame
            // Tab order: the number, the password, the name, the rights, OK, Storno.
            QStringList order { focusName() };
            for (int i = 0; i < 5; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                order << focusName();
            }
            QCOMPARE(order, QStringList({ "scCislo", "scHeslo", "scCeleJmeno", "scPrava", "btOk", "btStorno" }));
            d->close(); // the frame's close button cancels
        });
        key(w, Qt::Key_Insert);
        QVERIFY(driver.done());
        QCOMPARE(count(db(), "Uziv"), 1);
    }

    void mainWindow_data()
    {
        QTest::addColumn<int>("rights");
        for (int r = 0; r <= 6; ++r)
            QTest::newRow(qPrintable(QString::number(r))) << r;
    }

    // Only an administrator reaches the window from the main window.
    void mainWindow()
    {
        QFETCH(int, rights);
        fx.checkRights(rights, [](TForm1& main) { main.acUzivateleExecute(); },
            { &TSeznamOkno::acPridat, &TSeznamOkno::acOpravit, &TSeznamOkno::acSmazat });
    }

    void screenshots()
    {
        addUser(db(), "1002", "Dvořáková Marie", zasifruj_heslo("x"), 5);
        addUser(db(), "1003", "Horák Petr", zasifruj_heslo("x"), 6);
        addUser(db(), "1004", "Nováková Jana", zasifruj_heslo("x"), 2);
        TFUziv* w = open();
        select("1003");
        QVERIFY(w->grab().save(screenshotDir() + "/uzivatele.png"));
        ModalDriver driver;
        driver.then([](QWidget* d) {
            QVERIFY(detail<TFUzivDet>(d));
            FUzivDet->scCeleJmeno->setFocus();
            QVERIFY(d->grab().save(screenshotDir() + "/uzivatel.png"));
            QTest::keyClick(d, Qt::Key_Escape);
        });
        key(w, Qt::Key_Return);
        QVERIFY(driver.done());
    }
};

QTEST_MAIN(TestUUziv)
#include "test_uuziv.moc"
