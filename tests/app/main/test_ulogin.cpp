#include "LoginTestHelpers.h"
#include "MessageRecorder.h"
#include "ModalDriver.h"
#include "TestDatabase.h"
#include "app/data/Prava.h"
#include "app/data/Udm.h"
#include "app/main/ULogin.h"
#include "controls/kodraEdit.h"

#include <QPushButton>
#include <QTest>
#include <memory>

using namespace logintest;

namespace {

const QString earlierId = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
const QString earlierName = QStringLiteral("Dřívější Uživatel");
constexpr quint16 earlierRights = 4;

// Logs in through the window by keys alone: the number, Enter, the password, Enter onto
// OK and Enter on it. Each Enter's focus move is checked on the way.
void logInByKeys(TFLogin* login, const QString& number, const QString& password)
{
    QVERIFY(QTest::qWaitForWindowActive(login));
    QCOMPARE(focusName(), QStringLiteral("scCislo"));
    QVERIFY(login->scCislo->text().isEmpty());
    QVERIFY(login->scHeslo->text().isEmpty());
    type(number);
    press(Qt::Key_Return);
    QCOMPARE(focusName(), QStringLiteral("scHeslo"));
    type(password);
    QCOMPARE(login->scHeslo->text(), password);
    press(Qt::Key_Return);
    QCOMPARE(focusName(), QStringLiteral("btOk"));
    press(Qt::Key_Return);
}

// Shows the kept login window modally, running `steps` on it.
int runLogin(const std::function<void(TFLogin*)>& steps)
{
    if (!FLogin)
        FLogin = new TFLogin;
    ModalDriver driver;
    driver.then([&](QWidget* w) {
        QCOMPARE(w, static_cast<QWidget*>(FLogin));
        steps(FLogin);
    });
    const int result = FLogin->exec();
    if (!driver.done() || driver.timeouts() > 0)
        qWarning("the login window was not driven as planned");
    return driver.done() && driver.timeouts() == 0 ? result : -1;
}

} // namespace

class TestULogin : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<DmOnDatabase> m_dm;
    QHash<QString, QString> m_ids; // by name

    void addUsers(fb::Connection& c)
    {
        m_ids[QStringLiteral("Jana Nováková")]
            = addUser(c, QStringLiteral("1001"), QStringLiteral("Jana Nováková"), zasifruj_heslo("Heslo123"), 3);
        m_ids[QStringLiteral("Petr Šťastný")] = addUser(
            c, QStringLiteral("1002"), QStringLiteral("Petr Šťastný"), zasifruj_heslo(QStringLiteral("Bílá 7")), 5);
        addUser(c, QStringLiteral("1003"), QStringLiteral("První dvojník"), zasifruj_heslo("dvojnik"), 4);
        addUser(c, QStringLiteral("1003"), QStringLiteral("Druhý dvojník"), zasifruj_heslo("dvojnik"), 4);
        // Not three hex digits in front: cannot be deciphered.
        addUser(c, QStringLiteral("1004"), QStringLiteral("Poškozené heslo"), QStringLiteral("XYZ0a0b"), 2);
        m_ids[QStringLiteral("Kamila Tichá")]
            = addUser(c, QStringLiteral("1005"), QStringLiteral("Kamila Tichá"), zasifruj_heslo("áéíýó"), 6);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(TestDatabase::Mode::Embedded);
        addUsers(m_db->connection);
        m_dm = std::make_unique<DmOnDatabase>(*m_db);
    }

    void cleanupTestCase()
    {
        delete FLogin;
        FLogin = nullptr;
        m_dm.reset();
        m_db.reset();
    }

    void init()
    {
        if (!dm->IBCDatabase1.connected())
            dm->IBCDatabase1.open();
        zobraz_bublinu(false);
        setLogin(earlierId, earlierName, earlierRights);
    }

    void login_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("name"); // who is logged in afterwards; empty: nobody
        QTest::addColumn<int>("rights");

        // clang-format off
        QTest::newRow("right password") << "1001" << "Heslo123" << "" << "Jana Nováková" << 3;
        QTest::newRow("password with a space") << "1002" << "Bílá 7" << "" << "Petr Šťastný" << 5;
        QTest::newRow("password with acute letters") << "1005" << "áéíýó" << "" << "Kamila Tichá" << 6;
        QTest::newRow("acute letters without accents") << "1005" << "aeiyo" << "Nesprávné heslo" << "" << 0;
        QTest::newRow("wrong letter case") << "1001" << "heslo123" << "Nesprávné heslo" << "" << 0;
        QTest::newRow("password one character short") << "1001" << "Heslo12" << "Nesprávné heslo" << "" << 0;
        QTest::newRow("empty password") << "1001" << "" << "Nesprávné heslo" << "" << 0;
        QTest::newRow("unknown number") << "9999" << "Heslo123" << "Neexistující uživatel" << "" << 0;
        QTest::newRow("number held twice") << "1003" << "dvojnik" << "Neexistující uživatel" << "" << 0;
        QTest::newRow("empty number") << "" << "Heslo123" << "Neexistující uživatel" << "" << 0;
        // clang-format on
    }

    // A failed attempt leaves nobody logged in, not the user whose number was typed.
    void login()
    {
        QFETCH(QString, number);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(QString, name);
        QFETCH(int, rights);

        MessageRecorder messages;
        const int result = runLogin([&](TFLogin* w) { logInByKeys(w, number, password); });

        QCOMPARE(result, name.isEmpty() ? int(QDialog::Rejected) : int(QDialog::Accepted));
        QCOMPARE(messages.texts(), message.isEmpty() ? QStringList() : QStringList { message });
        QVERIFY(messages.messages.isEmpty() || messages.messages[0].kind == ui::MessageKind::Plain);
        QCOMPARE(PrihlasenyJmeno, name);
        QCOMPARE(PrihlasenyId, m_ids.value(name));
        QCOMPARE(int(PrihlasenyPrava), rights);
        QCOMPARE(je_prihlasen(), !name.isEmpty());
        QVERIFY(FLogin->scHeslo->text().isEmpty()); // the kept window holds no password
        QVERIFY(!busyWindowVisible());
        QVERIFY(!dm->IBCQuery1.isOpen());
        QVERIFY(!dm->IBCTransaction1.active());
    }

    void loginBothWays_data() { addDatabaseModes(); }

    void loginBothWays()
    {
        FETCH_DATABASE_MODE(mode);
        m_dm.reset();
        TestDatabase db(mode);
        const QString id = addUser(db.connection, QStringLiteral("42"), QStringLiteral("Žaneta Dvořáková"),
            zasifruj_heslo(QStringLiteral("Tajné")), 2);
        {
            DmOnDatabase onDb(db);
            MessageRecorder messages;
            const int result
                = runLogin([](TFLogin* w) { logInByKeys(w, QStringLiteral("42"), QStringLiteral("Tajné")); });
            QCOMPARE(result, int(QDialog::Accepted));
            QCOMPARE(messages.texts(), QStringList());
            QCOMPARE(PrihlasenyId, id);
            QCOMPARE(PrihlasenyJmeno, QStringLiteral("Žaneta Dvořáková"));
            QCOMPARE(int(PrihlasenyPrava), 2);
            QVERIFY(!busyWindowVisible());
            QVERIFY(!dm->IBCTransaction1.active());
        }
        m_dm = std::make_unique<DmOnDatabase>(*m_db);
    }

    void loginError_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("disconnect");
        QTest::addColumn<QString>("error"); // the start of the error box's text

        // clang-format off
        QTest::newRow("unreadable stored password") << "1004" << false << "'$XYZ' is not a valid integer value";
        QTest::newRow("no connection") << "1001" << true << "";
        // clang-format on
    }

    // An error keeps the window open for another try, with nobody logged in and the busy
    // window gone.
    void loginError()
    {
        QFETCH(QString, number);
        QFETCH(bool, disconnect);
        QFETCH(QString, error);
        if (disconnect)
            dm->IBCDatabase1.close();

        MessageRecorder messages;
        bool stayedOpen = false;
        const int result = runLogin([&](TFLogin* w) {
            logInByKeys(w, number, QStringLiteral("Heslo123"));
            stayedOpen = w->isVisible();
            QTest::keyClick(w, Qt::Key_Escape);
        });

        QVERIFY(stayedOpen);
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages[0].kind, ui::MessageKind::Error);
        QVERIFY2(messages.messages[0].text.startsWith(error), qPrintable(messages.messages[0].text));
        QVERIFY(PrihlasenyId.isEmpty());
        QVERIFY(PrihlasenyJmeno.isEmpty());
        QCOMPARE(int(PrihlasenyPrava), 0);
        QVERIFY(!busyWindowVisible());
        QVERIFY(!dm->IBCQuery1.isOpen());
        QVERIFY(!dm->IBCTransaction1.active());
    }

    void cancelKeepsEarlierLogin_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("Esc") << true;
        QTest::newRow("Storno") << false;
    }

    void cancelKeepsEarlierLogin()
    {
        QFETCH(bool, byEscape);
        QCOMPARE(prihlas_uzivatele(QStringLiteral("1001"), QStringLiteral("Heslo123")), QString());
        const QString id = PrihlasenyId;

        MessageRecorder messages;
        const int result = runLogin([&](TFLogin* w) {
            QVERIFY(QTest::qWaitForWindowActive(w));
            type(QStringLiteral("1002"));
            press(Qt::Key_Return);
            type(QStringLiteral("jiné"));
            if (byEscape)
                press(Qt::Key_Escape);
            else
                QTest::mouseClick(w->btStorno, Qt::LeftButton);
        });

        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(messages.texts(), QStringList());
        QVERIFY(FLogin->scHeslo->text().isEmpty());
        QCOMPARE(PrihlasenyId, id);
        QCOMPARE(PrihlasenyJmeno, QStringLiteral("Jana Nováková"));
        QCOMPARE(int(PrihlasenyPrava), 3);
    }

    // The kept window comes back empty, and OK by mouse works as Enter does.
    void reopenedWindowIsEmpty()
    {
        MessageRecorder messages;
        runLogin([](TFLogin* w) {
            QVERIFY(QTest::qWaitForWindowActive(w));
            type(QStringLiteral("1001"));
            press(Qt::Key_Return);
            type(QStringLiteral("něco"));
            press(Qt::Key_Escape);
        });
        const int result = runLogin([](TFLogin* w) {
            QVERIFY(QTest::qWaitForWindowActive(w));
            QVERIFY(w->scCislo->text().isEmpty());
            QVERIFY(w->scHeslo->text().isEmpty());
            QCOMPARE(focusName(), QStringLiteral("scCislo"));
            type(QStringLiteral("1001"));
            w->scHeslo->setFocus();
            type(QStringLiteral("Heslo123"));
            QTest::mouseClick(w->btOk, Qt::LeftButton);
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(PrihlasenyJmeno, QStringLiteral("Jana Nováková"));
    }

    void windowDesign()
    {
        if (!FLogin)
            FLogin = new TFLogin;
        QCOMPARE(FLogin->windowTitle(), QStringLiteral("Velsora"));
        QCOMPARE(FLogin->scCislo->EditType(), TkdEdit::etBarCode);
        QCOMPARE(FLogin->scCislo->MaxLength(), 15);
        QCOMPARE(FLogin->scHeslo->MaxLength(), 20);
        QCOMPARE(FLogin->scHeslo->echoMode(), QLineEdit::Password);
        FLogin->scHeslo->setText(QStringLiteral("abč"));
        QCOMPARE(FLogin->scHeslo->displayText(), QStringLiteral("***"));
        FLogin->scHeslo->clear();
        QVERIFY(FLogin->acOk->shortcut().isEmpty());
        QVERIFY(FLogin->acStorno->shortcut().isEmpty());
    }
};

QTEST_MAIN(TestULogin)
#include "test_ulogin.moc"
