#include "MessageRecorder.h"
#include "ModalDriver.h"
#include "TestDatabase.h"
#include "app/data/Konfigurace.h"
#include "app/data/Prava.h"
#include "app/data/UBublina.h"
#include "app/data/Udm.h"
#include "app/main/ULogin.h"
#include "app/main/UNast.h"
#include "app/main/UZmeny.h"
#include "app/main/Unit1.h"
#include "controls/kodraEdit.h"
#include "db/DatabaseCreator.h"
#include "platform/fb/ClientLibrary.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <memory>

namespace {

// The rights-bound actions in a fixed order, as letters for readable tables:
// R reservations, V resources, K calendar, D patients, U users, H password, N settings.
QString enabled(const PovoleneAkce& a)
{
    QString s;
    s += a.acRezervaceVozidel ? u'R' : u'-';
    s += a.acVozy ? u'V' : u'-';
    s += a.acPlanKal ? u'K' : u'-';
    s += a.acDekurz ? u'D' : u'-';
    s += a.acUzivatele ? u'U' : u'-';
    s += a.acZmenitHeslo ? u'H' : u'-';
    s += a.acNastaveni ? u'N' : u'-';
    return s;
}

QString enabled(const TForm1* f)
{
    PovoleneAkce a;
    a.acRezervaceVozidel = f->acRezervaceVozidel->isEnabled();
    a.acVozy = f->acVozy->isEnabled();
    a.acPlanKal = f->acPlanKal->isEnabled();
    a.acDekurz = f->acDekurz->isEnabled();
    a.acUzivatele = f->acUzivatele->isEnabled();
    a.acZmenitHeslo = f->acZmenitHeslo->isEnabled();
    a.acNastaveni = f->acNastaveni->isEnabled();
    return enabled(a);
}

void typeInto(QWidget* window, const char* field, const QString& text)
{
    auto* edit = window->findChild<TkdEdit*>(QString::fromLatin1(field));
    QVERIFY2(edit, field);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

} // namespace

class TestUnit1 : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    void fresh()
    {
        delete Form1;
        Form1 = nullptr;
        PrihlasenyId.clear();
        PrihlasenyJmeno.clear();
        PrihlasenyPrava = 0;
        PrihlaseniProbehlo = false;
        for (QString* v : { &DatabasePath, &DatabasePort, &DatabaseName, &DatabaseUser, &DatabasePassword, &DatabaseFirebird })
            v->clear();
        QFile::remove(cesta_konfigurace(m_dir.path()));
        AdresarProgramu = m_dir.path();
        dm->IBCDatabase1.close();
    }

    void writeConfig(const fb::ConnectionParams& p)
    {
        DatabasePath = "local";
        DatabasePort = "3050";
        DatabaseName = p.database;
        DatabaseUser = p.user;
        DatabasePassword = p.password;
        DatabaseFirebird = QString();
        zapis_nastaveni_database(m_dir.path());
        DatabasePath.clear();
        DatabaseName.clear();
    }

    // A fresh start whose Velsora.ini names a new database with administrator 1, password
    // "Heslo-1".
    std::unique_ptr<TestDatabase> freshWithAdministrator()
    {
        fresh();
        auto db = std::make_unique<TestDatabase>(TestDatabase::Mode::Embedded);
        db::addAdministrator(db->connection, { "1", "Heslo-1", "Správce Systému" });
        db->connection.close();
        writeConfig(db->params());
        return db;
    }

    // Shows the main window and waits for its start-up flow to end.
    void start()
    {
        Form1 = new TForm1;
        QSignalSpy done(Form1, &TForm1::startDokoncen);
        Form1->show();
        QVERIFY(done.wait(30000));
    }

    // The title the window system gets: the caption, and for an empty caption no empty
    // text (which the platform would replace by the program's name) but one that shows
    // nothing and is no white space that a window manager would trim away.
    static void checkShownTitle()
    {
        const QString caption = Form1->windowTitle();
        const QString shown = Form1->windowHandle()->title();
        if (!caption.isEmpty()) {
            QCOMPARE(shown, caption);
            return;
        }
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown.simplified(), shown);
        QCOMPARE(Form1->fontMetrics().horizontalAdvance(shown), 0);
    }

    static void logIn(QWidget* login, const QString& number, const QString& password)
    {
        QVERIFY(QTest::qWaitForWindowActive(login));
        typeInto(login, "scCislo", number);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), password);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // onto OK
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // presses it
    }

private Q_SLOTS:
    void initTestCase()
    {
        dm = new Tdm;
        QVERIFY(!dm->zahlavi.isNull()); // the JPEG banner decodes
        QCOMPARE(dm->zahlavi.size(), QSize(750, 74));
    }

    void cleanupTestCase()
    {
        delete Form1;
        Form1 = nullptr;
        delete dm;
        dm = nullptr;
        fb::ClientLibrary::shutdownAll();
    }

    void rights_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<int>("rights");
        QTest::addColumn<bool>("loginRan");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("actions");
        // clang-format off
        QTest::newRow("start, no connection yet") << false << 0 << false << false << "------N";
        QTest::newRow("start, connected, login not run") << false << 0 << false << true << "------N";
        QTest::newRow("failed or cancelled login") << false << 0 << true << true << "-------";
        QTest::newRow("failed login, stale rights 4") << false << 4 << true << true << "-------";
        QTest::newRow("failed login, connection lost") << false << 0 << true << false << "------N";
        QTest::newRow("0 blocked") << true << 0 << true << true << "-------";
        QTest::newRow("1 viewing") << true << 1 << true << true << "R-K--H-";
        QTest::newRow("2 own data") << true << 2 << true << true << "R-K--H-";
        QTest::newRow("3 others' data") << true << 3 << true << true << "R-K--H-";
        QTest::newRow("3, connection lost") << true << 3 << true << false << "R-K--HN";
        QTest::newRow("4 administrator") << true << 4 << true << true << "RVK-UHN";
        QTest::newRow("4, connection lost") << true << 4 << true << false << "RVK-UHN";
        QTest::newRow("5 physician") << true << 5 << true << true << "---D-H-";
        QTest::newRow("6 nurse") << true << 6 << true << true << "---D-H-";
        QTest::newRow("7 out of range") << true << 7 << true << true << "-------";
        QTest::newRow("65535") << true << 65535 << true << true << "-------";
        // clang-format on
    }

    void rights()
    {
        QFETCH(bool, loggedIn);
        QFETCH(int, rights);
        QFETCH(bool, loginRan);
        QFETCH(bool, connected);
        QFETCH(QString, actions);
        QCOMPARE(enabled(povolene_akce(loggedIn, quint16(rights), loginRan, connected)), actions);
    }

    void failedLoginClosesSettings_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("password"); // empty: Storno
        QTest::newRow("wrong password") << "1" << "spatne";
        QTest::newRow("unknown user") << "2" << "Heslo-1";
        QTest::newRow("cancelled") << "1" << "";
    }

    // Nobody logged in on an open connection: the settings, the client library among
    // them, stay closed to whoever is at the keyboard.
    void failedLoginClosesSettings()
    {
        QFETCH(QString, number);
        QFETCH(QString, password);
        const auto db = freshWithAdministrator();

        MessageRecorder messages;
        ModalDriver driver;
        driver.then([number, password](QWidget* login) {
            if (password.isEmpty()) {
                QVERIFY(QTest::qWaitForWindowActive(login));
                QTest::keyClick(login, Qt::Key_Escape);
                return;
            }
            logIn(login, number, password);
        });
        start();
        QVERIFY(driver.done());
        QVERIFY(dm->IBCDatabase1.connected());
        QCOMPARE(enabled(Form1), QString("-------"));
        QVERIFY(!Form1->Button5->isEnabled());
        QVERIFY(Form1->acLogin->isEnabled() && Form1->acKonec->isEnabled() && Form1->acZmenyVProgramu->isEnabled());
        // The handler refuses too, and opens nothing.
        messages.clear();
        ModalDriver none(3000);
        Form1->acNastaveniExecute();
        QCOMPARE(messages.texts(), QStringList { rsNemateOpravneni });
        QCOMPARE(none.timeouts(), 0);
        dm->IBCDatabase1.close();
    }

    void startWithConfiguration()
    {
        const auto db = freshWithAdministrator();

        MessageRecorder messages;
        ModalDriver driver;
        driver.then([](QWidget* login) {
            QVERIFY(!FBublina || !FBublina->isVisible());
            logIn(login, "1", "Heslo-1");
        });
        start();
        QVERIFY(driver.done());
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('|')));
        QCOMPARE(Form1->windowTitle(), QString("přihlášený uživatel: Správce Systému"));
        checkShownTitle();
        QCOMPARE(enabled(Form1), QString("RVK-UHN"));
        QVERIFY(Form1->acLogin->isEnabled() && Form1->acKonec->isEnabled() && Form1->acZmenyVProgramu->isEnabled());
        QVERIFY(Form1->Button5->isEnabled() && !Form1->Button9->isEnabled());
        QVERIFY(!FBublina->isVisible());
        QVERIFY(dm->IBCDatabase1.connected());

        // A second login that is cancelled keeps the first one.
        driver.then([](QWidget* login) {
            QVERIFY(QTest::qWaitForWindowActive(login));
            QTest::keyClick(login, Qt::Key_Escape);
        });
        Form1->acLogin->trigger();
        QCOMPARE(Form1->windowTitle(), QString("přihlášený uživatel: Správce Systému"));
        QCOMPARE(enabled(Form1), QString("RVK-UHN"));
        dm->IBCDatabase1.close();
    }

    void failedConnection()
    {
        fresh();
        fb::ConnectionParams p;
        p.database = m_dir.filePath("neexistuje.fdb");
        p.user = "SYSDBA";
        writeConfig(p);
        MessageRecorder messages;
        ModalDriver driver(3000);
        start();
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages[0].kind, ui::MessageKind::Error);
        QVERIFY2(messages.texts()[0].contains("neexistuje.fdb"), qPrintable(messages.texts()[0]));
        QVERIFY(!FBublina->isVisible());
        QVERIFY(Form1->isVisible()); // the program goes on, so the settings can be corrected
        QCOMPARE(Form1->windowTitle(), QString());
        checkShownTitle();
        QCOMPARE(enabled(Form1), QString("------N"));
        QCOMPARE(driver.timeouts(), 0); // no login window was opened
    }

    void noConfigurationNotSaved_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("questions");
        QTest::newRow("Storno") << "esc" << 0;
        QTest::newRow("OK without a change") << "ok" << 0;
        QTest::newRow("change answered No") << "no" << 1;
    }

    void noConfigurationNotSaved()
    {
        QFETCH(QString, how);
        QFETCH(int, questions);
        fresh();
        MessageRecorder messages;
        messages.answerNext(false);
        ModalDriver driver;
        driver.then([how](QWidget* settings) {
            QVERIFY(qobject_cast<TFNast*>(settings));
            QVERIFY(QTest::qWaitForWindowActive(settings));
            if (how == "esc") {
                QTest::keyClick(settings, Qt::Key_Escape);
                return;
            }
            if (how == "no")
                typeInto(settings, "scDatabasePath", "LOCAL");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        });
        start();
        QVERIFY(driver.done());
        int asked = 0;
        for (const auto& m : messages.messages)
            asked += m.kind == ui::MessageKind::Question;
        QCOMPARE(asked, questions);
        QCOMPARE(messages.texts().last(), QString("Nesprávné připojovací hodnoty. Aplikace bude ukončena."));
        QVERIFY(!QFile::exists(cesta_konfigurace(m_dir.path())));
        QVERIFY(!Form1->isVisible());
    }

    void noConfigurationSaved()
    {
        fresh();
        TestDatabase db(TestDatabase::Mode::Embedded);
        db::addAdministrator(db.connection, { "7", "áéíý", "Eva Králová" });
        db.connection.close();
        const QString database = db.params().database;

        MessageRecorder messages;
        messages.answerNext(true); // save the changed settings
        ModalDriver driver;
        driver.then([database](QWidget* settings) {
            QVERIFY(QTest::qWaitForWindowActive(settings));
            for (const char* field : { "scDatabasePath", "scDatabasePort", "scDatabaseUser" })
                QVERIFY(settings->findChild<TkdEdit*>(field)->text().isEmpty()); // nothing filled in
            typeInto(settings, "scDatabasePath", "LOCAL");
            typeInto(settings, "scDatabaseName", database);
            typeInto(settings, "scDatabaseUser", "SYSDBA");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        });
        driver.then([](QWidget* login) {
            QVERIFY(QTest::qWaitForWindowActive(login));
            // Czech letters with an acute accent survive the cipher; sent as key events.
            typeInto(login, "scCislo", "7");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            for (const QString c : { "á", "é", "í", "ý" })
                QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, c, Qt::NoModifier);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        start();
        QVERIFY(driver.done());
        QCOMPARE(messages.messages.size(), 1); // the question only
        QVERIFY(QFile::exists(cesta_konfigurace(m_dir.path())));
        QCOMPARE(Form1->windowTitle(), QString("přihlášený uživatel: Eva Králová"));
        QCOMPARE(enabled(Form1), QString("RVK-UHN"));
        QVERIFY(!FBublina->isVisible());
        dm->IBCDatabase1.close();
    }

    // The main window in the middle of the screen, the settings window in the middle of
    // the main window.
    void placement()
    {
        fresh();
        MessageRecorder messages;
        ModalDriver driver;
        QPoint settingsCentre;
        driver.then([&settingsCentre](QWidget* settings) {
            QVERIFY(QTest::qWaitForWindowExposed(settings));
            settingsCentre = settings->frameGeometry().center();
            QTest::keyClick(settings, Qt::Key_Escape);
        });
        start();
        QVERIFY(driver.done());
        const QPoint screenCentre = Form1->screen()->availableGeometry().center();
        const QPoint mainCentre = Form1->frameGeometry().center();
        QVERIFY2((mainCentre - screenCentre).manhattanLength() <= 2, qPrintable(QString("%1,%2").arg(mainCentre.x()).arg(mainCentre.y())));
        QVERIFY2((settingsCentre - mainCentre).manhattanLength() <= 2,
            qPrintable(QString("%1,%2").arg(settingsCentre.x()).arg(settingsCentre.y())));
    }

    // Pictures of the windows, for looking at them: build/screenshots/*.png.
    void screenshots()
    {
        fresh();
        const QString out = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("../screenshots");
        QVERIFY(QDir().mkpath(out));
        Form1 = new TForm1;
        Form1->setWindowTitle("přihlášený uživatel: Správce systému");
        QVERIFY(Form1->grab().save(out + "/hlavni-okno.png"));
        if (!FLogin)
            FLogin = new TFLogin;
        FLogin->show();
        QVERIFY(FLogin->grab().save(out + "/prihlaseni.png"));
        FLogin->hide();
        if (!FNast)
            FNast = new TFNast;
        FNast->show();
        QVERIFY(FNast->grab().save(out + "/nastaveni-pripojeni.png"));
        FNast->hide();
        if (!FZmeny)
            FZmeny = new TFZmeny(Form1);
        FZmeny->show();
        QVERIFY(FZmeny->grab().save(out + "/zmeny-v-programu.png"));
        FZmeny->hide();
        qInfo("window pictures written to %s", qPrintable(QDir::cleanPath(out)));
    }
};

QTEST_MAIN(TestUnit1)
#include "test_unit1.moc"
