#include "LoginTestHelpers.h"
#include "MessageRecorder.h"
#include "ModalDriver.h"
#include "TestDatabase.h"
#include "app/data/Prava.h"
#include "app/data/Udm.h"
#include "app/main/ULogin.h"
#include "app/main/ZmenaHesla.h"
#include "controls/kodraEdit.h"

#include <QPushButton>
#include <QTest>
#include <memory>

using namespace logintest;

namespace {

const QString oldPassword = QStringLiteral("Staré1");
const QString goneId = QStringLiteral("FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF");

} // namespace

class TestZmenaHesla : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<DmOnDatabase> m_dm;
    QString m_id;
    QString m_oldStored;

    // After a change, the stored text reads back as the new password and logs in.
    void verifyStored(const QString& password)
    {
        const QString stored = storedPassword(m_db->connection, m_id);
        QVERIFY(stored != m_oldStored);
        QCOMPARE(desifruj_heslo(stored), password);
        QCOMPARE(prihlas_uzivatele(QStringLiteral("2001"), password), QString());
        QCOMPARE(PrihlasenyId, m_id);
        if (password != oldPassword)
            QCOMPARE(prihlas_uzivatele(QStringLiteral("2001"), oldPassword), QStringLiteral("Nesprávné heslo"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(TestDatabase::Mode::Embedded);
        m_id = addUser(m_db->connection, QStringLiteral("2001"), QStringLiteral("Eva Horáková"), QString(), 3);
        m_dm = std::make_unique<DmOnDatabase>(*m_db);
    }

    void cleanupTestCase()
    {
        m_dm.reset();
        m_db.reset();
    }

    void init()
    {
        if (!dm->IBCDatabase1.connected())
            dm->IBCDatabase1.open();
        // A lower-case offset reads back the same but is never written, so any write shows.
        m_oldStored = zasifruj_heslo(oldPassword, 0xABC).toLower();
        QCOMPARE(desifruj_heslo(m_oldStored), oldPassword);
        setStoredPassword(m_db->connection, m_id, m_oldStored);
        setLogin(m_id, QStringLiteral("Eva Horáková"), 3);
    }

    void store_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeated");
        QTest::addColumn<QString>("who"); // "user", "gone" (deleted meanwhile) or "nobody"
        QTest::addColumn<int>("rights");
        QTest::addColumn<QString>("message");

        // clang-format off
        QTest::newRow("changed") << "Nové heslo 2" << "Nové heslo 2" << "user" << 3 << rsHesloZmeneno;
        QTest::newRow("acute letters") << "áéíýÁÉ" << "áéíýÁÉ" << "user" << 3 << rsHesloZmeneno;
        QTest::newRow("nurse may change") << "sestra" << "sestra" << "user" << 6 << rsHesloZmeneno;
        QTest::newRow("same as before") << oldPassword << oldPassword << "user" << 3 << rsHesloZmeneno;
        QTest::newRow("repetition differs") << "abc" << "abd" << "user" << 3 << rsHeslaNesouhlasi;
        QTest::newRow("repetition in other case") << "abc" << "ABC" << "user" << 3 << rsHeslaNesouhlasi;
        QTest::newRow("repetition empty") << "abc" << "" << "user" << 3 << rsHeslaNesouhlasi;
        QTest::newRow("empty") << "" << "" << "user" << 3 << rsZadneHeslo;
        QTest::newRow("only the repetition typed") << "" << "abc" << "user" << 3 << rsZadneHeslo;
        QTest::newRow("caron refused") << "heslo č" << "heslo č" << "user" << 3 << rsHesloNelzeUlozit;
        QTest::newRow("user deleted meanwhile") << "abc" << "abc" << "gone" << 3 << rsHesloNezmeneno;
        QTest::newRow("rights 0") << "abc" << "abc" << "user" << 0 << rsNemateOpravneni;
        QTest::newRow("rights 7") << "abc" << "abc" << "user" << 7 << rsNemateOpravneni;
        QTest::newRow("nobody logged in") << "abc" << "abc" << "nobody" << 3 << rsNemateOpravneni;
        // clang-format on
    }

    void store()
    {
        QFETCH(QString, password);
        QFETCH(QString, repeated);
        QFETCH(QString, who);
        QFETCH(int, rights);
        QFETCH(QString, message);
        const QString id = who == "user" ? m_id : who == "gone" ? goneId : QString();
        setLogin(id, id.isEmpty() ? QString() : QStringLiteral("Eva Horáková"), quint16(rights));

        MessageRecorder messages;
        const bool changed = uloz_nove_heslo(password, repeated);

        QCOMPARE(messages.texts(), QStringList { message });
        QCOMPARE(messages.messages[0].kind, ui::MessageKind::Plain);
        QCOMPARE(changed, message == rsHesloZmeneno);
        QVERIFY(!dm->IBCTransaction1.active());
        if (changed)
            verifyStored(password);
        else
            QCOMPARE(storedPassword(m_db->connection, m_id), m_oldStored);
    }

    void databaseErrorShowsNoSuccess()
    {
        dm->IBCDatabase1.close();
        MessageRecorder messages;
        QVERIFY(!uloz_nove_heslo(QStringLiteral("abc"), QStringLiteral("abc")));
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages[0].kind, ui::MessageKind::Error);
        QCOMPARE(storedPassword(m_db->connection, m_id), m_oldStored);
    }

    // Through the dialog: both fields masked, Enter moves on to OK and presses it.
    void changeThroughDialog()
    {
        MessageRecorder messages;
        ModalDriver driver;
        driver.then([](QWidget* w) {
            auto* d = qobject_cast<TFZmenaHesla*>(w);
            QVERIFY(d);
            QVERIFY(QTest::qWaitForWindowActive(d));
            QCOMPARE(d->windowTitle(), QStringLiteral("Změna hesla"));
            QCOMPARE(d->scHeslo->echoMode(), QLineEdit::Password);
            QCOMPARE(d->scHesloZnovu->echoMode(), QLineEdit::Password);
            QCOMPARE(d->scHeslo->MaxLength(), 20);
            QCOMPARE(focusName(), QStringLiteral("scHeslo"));
            type(QStringLiteral("Lípa 2024"));
            press(Qt::Key_Return);
            QCOMPARE(focusName(), QStringLiteral("scHesloZnovu"));
            type(QStringLiteral("Lípa 2024"));
            press(Qt::Key_Return);
            QCOMPARE(focusName(), QStringLiteral("btOk"));
            press(Qt::Key_Return);
        });
        QVERIFY(zmen_heslo(nullptr));
        QVERIFY(driver.done());
        QCOMPARE(driver.timeouts(), 0);
        QCOMPARE(messages.texts(), QStringList { rsHesloZmeneno });
        verifyStored(QStringLiteral("Lípa 2024"));
    }

    void cancelWritesNothing()
    {
        MessageRecorder messages;
        ModalDriver driver;
        driver.then([](QWidget* w) {
            QVERIFY(QTest::qWaitForWindowActive(w));
            type(QStringLiteral("abc"));
            press(Qt::Key_Escape);
        });
        QVERIFY(!zmen_heslo(nullptr));
        QVERIFY(driver.done());
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(storedPassword(m_db->connection, m_id), m_oldStored);
    }

    void noDialogWithoutRights()
    {
        setLogin(m_id, QStringLiteral("Eva Horáková"), 0);
        MessageRecorder messages;
        ModalDriver driver;
        bool opened = false;
        driver.then([&](QWidget* w) {
            opened = true;
            qobject_cast<QDialog*>(w)->reject();
        });
        QVERIFY(!zmen_heslo(nullptr));
        QVERIFY(!opened);
        QCOMPARE(messages.texts(), QStringList { rsNemateOpravneni });
    }
};

QTEST_MAIN(TestZmenaHesla)
#include "test_zmenahesla.moc"
