#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "app/data/Hlavicka.h"
#include "app/data/Konfigurace.h"
#include "app/data/Prava.h"
#include "app/data/UBublina.h"
#include "app/data/Udm.h"
#include "app/main/UNast.h"
#include "controls/kodraEdit.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The six settings in the window's snapshot order: server, database, port, user,
// password, client library.
QStringList promenne()
{
    return { DatabasePath, DatabaseName, DatabasePort, DatabaseUser, DatabasePassword, DatabaseFirebird };
}

void nastav_promenne(const QStringList& h)
{
    DatabasePath = h[0];
    DatabaseName = h[1];
    DatabasePort = h[2];
    DatabaseUser = h[3];
    DatabasePassword = h[4];
    DatabaseFirebird = h[5];
}

QList<TkdEdit*> pole(TFNast& w)
{
    return { w.scDatabasePath, w.scDatabaseName, w.scDatabasePort, w.scDatabaseUser, w.scDatabasePassword,
        w.scDatabaseFirebird };
}

const QStringList puvodni { "LOCAL", "/nikde/puvodni.fdb", "3050", "SYSDBA", "puvodni", "" };

bool bublinaViditelna()
{
    return FBublina && FBublina->isVisible();
}

// Shortcuts reach only the active window.
void aktivuj(QWidget* w)
{
    QWidget* window = w->window();
    if (QApplication::activeWindow() != window) {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
}

void klavesa(QWidget* w, Qt::Key key)
{
    aktivuj(w);
    QTest::keyClick(w, key);
}

// Types like the keyboard does, Czech letters included.
void napis(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
}

void prepis(TkdEdit* field, const QString& text)
{
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    napis(field, text);
}

struct ShowCounter : QObject
{
    int shows = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            ++shows;
        return false;
    }
};

struct Beh
{
    int result = -1;
    bool leftOpen = false; // the driving ended with the window still open
    bool hung = false; // the driving never ran or never came back
};

// Opens the window modally as the main window does and drives it once it is up. A window
// that the driving leaves open is closed (and reported), so that no case can hang.
Beh otevri(TFNast& w, const std::function<void(TFNast&)>& drive)
{
    Beh beh;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, &w, [&] {
        beh.hung = true;
        w.reject();
    });
    watchdog.start(20000);
    QTimer::singleShot(0, &w, [&] {
        auto* shown = qobject_cast<TFNast*>(QApplication::activeModalWidget());
        if (shown != &w)
            return;
        drive(w);
        if (w.isVisible()) {
            beh.leftOpen = true;
            w.reject();
        }
    });
    beh.result = w.exec();
    watchdog.stop();
    return beh;
}

QByteArray obsah(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestUNast : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void designAndFilling_data();
    void designAndFilling();
    void enterAndTabOrder();
    void noChangeClosesWithoutQuestion();
    void answerNoStoresNothing();
    void answerYesSavesAndReconnects_data();
    void answerYesSavesAndReconnects();
    void failedConnectKeepsWindowOpenAndAsksAgain();
    void movedCharactersAreAChange_data();
    void movedCharactersAreAChange();
    void passwordWithCaronRefused();
    void rights_data();
    void rights();
    void keysAndButtons_data();
    void keysAndButtons();
    void everyOpeningRefillsTheFields();

private:
    QString ini() const { return cesta_konfigurace(m_dir->path()); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestUNast::initTestCase()
{
    dm = new Tdm;
}

void TestUNast::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    AdresarProgramu = m_dir->path();
    nastav_promenne(puvodni);
    PrihlasenyId.clear();
    PrihlasenyPrava = 0;
    PrihlaseniProbehlo = false;
}

void TestUNast::cleanup()
{
    dm->IBCDatabase1.close();
    zobraz_bublinu(false);
}

void TestUNast::cleanupTestCase()
{
    delete dm;
    dm = nullptr;
}

void TestUNast::designAndFilling_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::newRow("settings read") << QStringList { "192.168.7.3", "/data/velsora.fdb", "3051", "SYSDBA", "tajne",
        "/opt/firebird/lib/libfbclient.so" };
    // At start-up without Velsora.ini nothing has been read, and no default port appears.
    QTest::newRow("nothing read yet") << QStringList { "", "", "", "", "", "" };
}

void TestUNast::designAndFilling()
{
    QFETCH(QStringList, values);
    nastav_promenne(values);
    MessageRecorder messages;
    TFNast w;
    QCOMPARE(w.windowTitle(), QStringLiteral("FNast"));
    QCOMPARE(w.size(), QSize(535, 350));
    QCOMPARE(w.Panel1->height(), 41);
    QCOMPARE(w.Panel1->Label1->text(), QStringLiteral("Nastavení připojení"));
    QCOMPARE(w.Label6->text(), QStringLiteral("Příklad nastavení"));
    QCOMPARE(w.acOk->shortcut(), QKeySequence(Qt::Key_F2));
    QCOMPARE(w.acStorno->shortcut(), QKeySequence(Qt::Key_Escape));
    QCOMPARE(w.btOk->text(), QStringLiteral("OK"));
    QCOMPARE(w.btStorno->text(), QStringLiteral("Storno"));
    QVERIFY(w.scDatabaseFirebird->width() > w.scDatabasePath->width());

    QStringList shown;
    QString masked;
    QWidget* focused = nullptr;
    const Beh beh = otevri(w, [&](TFNast& w) {
        for (TkdEdit* f : pole(w))
            shown << f->text();
        masked = w.scDatabasePassword->displayText();
        aktivuj(&w);
        focused = QApplication::focusWidget();
        klavesa(&w, Qt::Key_F2);
    });
    QVERIFY(!beh.leftOpen && !beh.hung);
    QCOMPARE(shown, values);
    QCOMPARE(masked, QString(values[4].size(), u'*'));
    QCOMPARE(focused, w.scDatabasePath);
    QCOMPARE(messages.messages.size(), 0);
}

void TestUNast::enterAndTabOrder()
{
    TFNast w;
    QList<QWidget*> byEnter, byTab;
    const Beh beh = otevri(w, [&](TFNast& w) {
        aktivuj(&w);
        w.scDatabasePath->setFocus();
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            byEnter << QApplication::focusWidget();
        }
        for (int i = 0; i < 7; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            byTab << QApplication::focusWidget();
        }
        klavesa(&w, Qt::Key_Escape);
    });
    QVERIFY(!beh.leftOpen && !beh.hung);
    const QList<QWidget*> afterPath { w.scDatabasePort, w.scDatabaseName, w.scDatabaseUser, w.scDatabasePassword,
        w.scDatabaseFirebird, w.btOk };
    QCOMPARE(byEnter, afterPath);
    QCOMPARE(byTab, QList<QWidget*>({ w.btStorno, w.scDatabasePath }) + afterPath.mid(0, 5));
}

void TestUNast::noChangeClosesWithoutQuestion()
{
    MessageRecorder messages;
    TFNast w;
    zobraz_bublinu(false);
    ShowCounter busy;
    FBublina->installEventFilter(&busy);
    const Beh beh = otevri(w, [&](TFNast& w) {
        // An edit that is taken back is no change.
        QTest::keyClick(w.scDatabaseUser, Qt::Key_End);
        napis(w.scDatabaseUser, QStringLiteral("x"));
        QTest::keyClick(w.scDatabaseUser, Qt::Key_Backspace);
        klavesa(&w, Qt::Key_F2);
    });
    QVERIFY(!beh.leftOpen && !beh.hung);
    QCOMPARE(beh.result, int(QDialog::Accepted));
    QCOMPARE(busy.shows, 1); // for the moment of the OK only
    QVERIFY(!bublinaViditelna());
    QCOMPARE(messages.messages.size(), 0);
    QVERIFY(!QFile::exists(ini()));
    QCOMPARE(promenne(), puvodni);
    QVERIFY(!dm->IBCDatabase1.connected());
}

void TestUNast::answerNoStoresNothing()
{
    MessageRecorder messages;
    messages.answerNext(false);
    TFNast w;
    const Beh beh = otevri(w, [&](TFNast& w) {
        prepis(w.scDatabaseName, QStringLiteral("/jinde/nova.fdb"));
        klavesa(&w, Qt::Key_F2);
    });
    QVERIFY(!beh.leftOpen && !beh.hung);
    QCOMPARE(messages.messages.size(), 1);
    QCOMPARE(messages.messages[0].kind, ui::MessageKind::Question);
    QCOMPARE(messages.messages[0].text, QStringLiteral("Opravujete původní záznam. Chcete uložit změny?"));
    QCOMPARE(messages.messages[0].caption, QStringLiteral("Oprava údajů"));
    QVERIFY(!QFile::exists(ini()));
    QCOMPARE(promenne(), puvodni);
    QVERIFY(!dm->IBCDatabase1.connected());
    QVERIFY(!bublinaViditelna());
}

void TestUNast::answerYesSavesAndReconnects_data()
{
    addDatabaseModes();
}

void TestUNast::answerYesSavesAndReconnects()
{
    FETCH_DATABASE_MODE(mode);
    std::unique_ptr<TestDatabase> db, old;
    QVERIFY_THROWS_NO_EXCEPTION(db = std::make_unique<TestDatabase>(mode, false));
    QVERIFY_THROWS_NO_EXCEPTION(old = std::make_unique<TestDatabase>(TestDatabase::Mode::Embedded, false));
    auto closeFirst = qScopeGuard([] { dm->IBCDatabase1.close(); });
    const fb::ConnectionParams p = db->params();
    const bool tcp = mode == TestDatabase::Mode::Tcp;
    // The client library path names no file, so the system's library is used.
    const QStringList typed { tcp ? p.server : QStringLiteral("local"), p.database,
        tcp ? p.port : QStringLiteral("3050"), p.user, tcp ? p.password : QStringLiteral("heslo pro embedded"),
        QStringLiteral("/opt/firebird/lib/libfbclient.so") };

    // A connection that works already is opened anew with the new settings.
    nastav_promenne({ "LOCAL", old->params().database, "3050", "SYSDBA", "", "" });
    QVERIFY_THROWS_NO_EXCEPTION(dm->otevri_databazi());
    zobraz_bublinu(false);
    PrihlasenyId = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    PrihlasenyPrava = 4;

    MessageRecorder messages;
    messages.answerNext(true);
    TFNast w;
    const Beh beh = otevri(w, [&](TFNast& w) {
        const QList<TkdEdit*> fields = pole(w);
        for (int i = 0; i < fields.size(); ++i)
            prepis(fields[i], typed[i]);
        klavesa(&w, Qt::Key_F2);
    });
    QVERIFY(!beh.leftOpen && !beh.hung);
    QCOMPARE(beh.result, int(QDialog::Accepted));
    QCOMPARE(messages.texts(), QStringList { rsUlozitZmeny });
    QVERIFY(!bublinaViditelna());
    QCOMPARE(promenne(), typed);
    QVERIFY(dm->IBCDatabase1.connected());
    QCOMPARE(dm->IBCDatabase1.params.database, p.database);
    QCOMPARE(dm->IBCDatabase1.params.protocol, tcp ? fb::Protocol::Tcp : fb::Protocol::Local);
    QCOMPARE(PrihlasenyPrava, quint16(4)); // still logged in

    // The file reads back to what was typed; the password is not stored as typed.
    const QByteArray file = obsah(ini());
    QVERIFY2(file.contains("Path=" + typed[0].toUtf8()), file.constData());
    QVERIFY(!file.contains(typed[4].toUtf8()));
    nastav_promenne(puvodni);
    QVERIFY_THROWS_NO_EXCEPTION(nacti_nastaveni_database(AdresarProgramu));
    QCOMPARE(promenne(), typed);
}

void TestUNast::failedConnectKeepsWindowOpenAndAsksAgain()
{
    MessageRecorder messages;
    messages.answerNext(true);
    messages.answerNext(false);
    TFNast w;
    const QString missing = m_dir->filePath(QStringLiteral("neni.fdb"));
    bool openAfterFailure = false;
    bool busyAfterFailure = true;
    QString keptName;
    const Beh beh = otevri(w, [&](TFNast& w) {
        prepis(w.scDatabaseName, missing);
        klavesa(&w, Qt::Key_F2);
        openAfterFailure = w.isVisible();
        busyAfterFailure = bublinaViditelna();
        keptName = w.scDatabaseName->text();
        klavesa(&w, Qt::Key_F2); // nothing edited since: asks again
    });
    QVERIFY(!beh.leftOpen && !beh.hung);
    QVERIFY(openAfterFailure);
    QVERIFY(!busyAfterFailure);
    QCOMPARE(keptName, missing);
    QCOMPARE(messages.messages.size(), 3);
    QCOMPARE(messages.messages[0].kind, ui::MessageKind::Question);
    QCOMPARE(messages.messages[1].kind, ui::MessageKind::Error);
    QVERIFY2(messages.messages[1].text.contains(missing), qPrintable(messages.messages[1].text));
    QCOMPARE(messages.messages[2].kind, ui::MessageKind::Question);
    QVERIFY(!dm->IBCDatabase1.connected());
    // The file was written before the connect failed and holds the new settings.
    QCOMPARE(DatabaseName, missing);
    nastav_promenne(puvodni);
    QVERIFY_THROWS_NO_EXCEPTION(nacti_nastaveni_database(AdresarProgramu));
    QCOMPARE(DatabaseName, missing);
}

void TestUNast::movedCharactersAreAChange_data()
{
    QTest::addColumn<int>("from"); // index in the snapshot order; the character goes to from + 1
    QTest::newRow("server to database") << 0;
    QTest::newRow("database to port") << 1;
    QTest::newRow("port to user") << 2;
    QTest::newRow("user to password") << 3;
    QTest::newRow("password to client library") << 4;
}

void TestUNast::movedCharactersAreAChange()
{
    QFETCH(int, from);
    QStringList values { "a", "b", "c", "d", "e", "f" };
    values[from] = QStringLiteral("abc");
    values[from + 1] = QStringLiteral("def");
    nastav_promenne(values);
    MessageRecorder messages;
    TFNast w;
    const Beh beh = otevri(w, [&](TFNast& w) {
        TkdEdit* left = pole(w)[from];
        TkdEdit* right = pole(w)[from + 1];
        QTest::keyClick(left, Qt::Key_End);
        QTest::keyClick(left, Qt::Key_Backspace);
        QTest::keyClick(right, Qt::Key_Home);
        napis(right, QStringLiteral("c"));
        klavesa(&w, Qt::Key_F2);
    });
    QVERIFY(!beh.leftOpen && !beh.hung);
    QCOMPARE(messages.texts(), QStringList { rsUlozitZmeny });
    QCOMPARE(promenne(), values); // answered No
}

void TestUNast::passwordWithCaronRefused()
{
    MessageRecorder messages;
    messages.answerNext(true);
    TFNast w;
    bool openAfterRefusal = false;
    const Beh beh = otevri(w, [&](TFNast& w) {
        prepis(w.scDatabasePassword, QStringLiteral("heslíčko"));
        prepis(w.scDatabaseUser, QStringLiteral("NOVY"));
        klavesa(&w, Qt::Key_F2);
        openAfterRefusal = w.isVisible();
        klavesa(&w, Qt::Key_Escape);
    });
    QVERIFY(!beh.leftOpen && !beh.hung);
    QVERIFY(openAfterRefusal);
    QCOMPARE(beh.result, int(QDialog::Rejected));
    QCOMPARE(messages.messages.size(), 2);
    QCOMPARE(messages.messages[1].kind, ui::MessageKind::Error);
    QVERIFY2(messages.messages[1].text.contains(QStringLiteral("Heslo k databázi obsahuje znak")),
        qPrintable(messages.messages[1].text));
    QVERIFY(!QFile::exists(ini()));
    QCOMPARE(promenne(), puvodni);
    QVERIFY(!dm->IBCDatabase1.connected());
    QVERIFY(!bublinaViditelna());
}

void TestUNast::rights_data()
{
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<int>("prava");
    QTest::addColumn<bool>("loginRan");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("allowed");
    // clang-format off
    QTest::newRow("before any login") << false << 0 << false << true << true;
    QTest::newRow("administrator (4)") << true << 4 << true << true << true;
    QTest::newRow("editing others (3)") << true << 3 << true << true << false;
    QTest::newRow("physician (5)") << true << 5 << true << true << false;
    QTest::newRow("blocked (0)") << true << 0 << true << true << false;
    QTest::newRow("failed or cancelled login") << false << 0 << true << true << false;
    QTest::newRow("failed login, no connection") << false << 0 << true << false << true;
    QTest::newRow("editing others, no connection") << true << 3 << true << false << true;
    // clang-format on
}

void TestUNast::rights()
{
    QFETCH(bool, loggedIn);
    QFETCH(int, prava);
    QFETCH(bool, loginRan);
    QFETCH(bool, connected);
    QFETCH(bool, allowed);
    if (loggedIn)
        PrihlasenyId = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    PrihlasenyPrava = quint16(prava);
    PrihlaseniProbehlo = loginRan;
    std::unique_ptr<TestDatabase> db;
    if (connected) {
        db = std::make_unique<TestDatabase>(TestDatabase::Mode::Embedded, false);
        dm->IBCDatabase1.params = db->params();
        dm->IBCDatabase1.open();
        zobraz_bublinu(false);
    }
    auto detach = qScopeGuard([] { dm->IBCDatabase1.close(); });
    MessageRecorder messages; // the question is answered No
    TFNast w;
    bool openAfterOk = false;
    const Beh beh = otevri(w, [&](TFNast& w) {
        prepis(w.scDatabasePort, QStringLiteral("3051"));
        klavesa(&w, Qt::Key_F2);
        openAfterOk = w.isVisible();
        if (openAfterOk)
            klavesa(&w, Qt::Key_Escape);
    });
    QVERIFY(!beh.leftOpen && !beh.hung);
    QCOMPARE(messages.messages.size(), 1);
    if (allowed) {
        QCOMPARE(messages.messages[0].kind, ui::MessageKind::Question);
        QVERIFY(!openAfterOk);
    } else {
        QCOMPARE(messages.messages[0].kind, ui::MessageKind::Plain);
        QCOMPARE(messages.messages[0].text, rsNemateOpravneni);
        QVERIFY(openAfterOk);
    }
    QVERIFY(!QFile::exists(ini()));
    QCOMPARE(promenne(), puvodni);
    QVERIFY(!bublinaViditelna());
}

void TestUNast::keysAndButtons_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<int>("result");
    QTest::newRow("F2") << "F2" << true << int(QDialog::Accepted);
    QTest::newRow("OK button") << "btOk" << true << int(QDialog::Accepted);
    QTest::newRow("Esc") << "Esc" << false << int(QDialog::Rejected);
    QTest::newRow("Storno button") << "btStorno" << false << int(QDialog::Rejected);
}

void TestUNast::keysAndButtons()
{
    QFETCH(QString, how);
    QFETCH(bool, asks);
    QFETCH(int, result);
    MessageRecorder messages;
    TFNast w;
    const Beh beh = otevri(w, [&](TFNast& w) {
        prepis(w.scDatabasePath, QStringLiteral("10.0.0.1"));
        if (how == "F2")
            klavesa(w.scDatabasePath, Qt::Key_F2);
        else if (how == "Esc")
            klavesa(w.scDatabasePath, Qt::Key_Escape);
        else
            QTest::mouseClick(how == "btOk" ? w.btOk : w.btStorno, Qt::LeftButton);
    });
    QVERIFY(!beh.leftOpen && !beh.hung);
    QCOMPARE(beh.result, result);
    QCOMPARE(messages.messages.size(), asks ? 1 : 0);
    QCOMPARE(promenne(), puvodni);
}

void TestUNast::everyOpeningRefillsTheFields()
{
    MessageRecorder messages;
    TFNast w; // kept between openings, as the main window keeps it
    otevri(w, [](TFNast& w) {
        prepis(w.scDatabaseName, QStringLiteral("zahozeno"));
        klavesa(&w, Qt::Key_Escape);
    });
    DatabaseUser = QStringLiteral("JINY");
    QString name, user;
    const Beh beh = otevri(w, [&](TFNast& w) {
        name = w.scDatabaseName->text();
        user = w.scDatabaseUser->text();
        klavesa(&w, Qt::Key_F2); // the new snapshot: no change, no question
    });
    QVERIFY(!beh.leftOpen && !beh.hung);
    QCOMPARE(name, puvodni[1]);
    QCOMPARE(user, QStringLiteral("JINY"));
    QCOMPARE(messages.messages.size(), 0);
}

QTEST_MAIN(TestUNast)
#include "test_unast.moc"
