#include "MessageRecorder.h"
#include "ModalDriver.h"
#include "OriginalDatabase.h"
#include "RecordWindowKit.h"
#include "app/data/DetailDialog.h"
#include "app/main/ULogin.h"
#include "app/main/Unit1.h"
#include "app/records/UNepr.h"
#include "app/records/URezVoz.h"
#include "app/records/UUziv.h"
#include "app/records/UUzivDet.h"
#include "app/records/UVozy.h"
#include "app/records/UVozyDet.h"
#include "app/records/Unit2.h"
#include "app/records/Unit3.h"
#include "app/records/Unit4.h"
#include "controls/kodraEdit.h"
#include "controls/kodraMemo.h"
#include "platform/data/ClientDataSet.h"
#include "platform/fb/ClientLibrary.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"
#include "platform/formats/Clock.h"
#include "platform/formats/FormatSettings.h"
#include "platform/report/PreviewDialog.h"
#include "platform/ui/DbGrid.h"

#include <QAction>
#include <QCoreApplication>
#include <QTest>
#include <memory>

using namespace recordkit;

// The program on databases that offices bring from elsewhere: without a character set
// (NONE) holding the Windows-1250 bytes of Czech workstations, the care-record text once
// as a blob and once as text of 5000 characters, in WIN1250, and NONE with some columns
// declared UTF8.
namespace {

const QString unstorable = QStringLiteral("Text obsahuje znaky, které databáze nedokáže uložit: „%1“.");

using Values = QList<QPair<QString, QVariant>>;

// With `utf8`, a database in UTF8 made by another program too.
void addKinds(bool utf8 = false)
{
    QTest::addColumn<int>("databaseMode");
    QTest::addColumn<QString>("characterSet");
    QTest::addColumn<int>("careText");
    for (const auto mode : { TestDatabase::Mode::Embedded, TestDatabase::Mode::Tcp }) {
        const char* m = mode == TestDatabase::Mode::Tcp ? "tcp" : "embedded";
        QTest::addRow("NONE, text as blob, %s", m) << int(mode) << "NONE" << int(OriginalDatabase::CareText::Blob);
        QTest::addRow("NONE, text as varchar, %s", m)
            << int(mode) << "NONE" << int(OriginalDatabase::CareText::Varchar);
        QTest::addRow("WIN1250, %s", m) << int(mode) << "WIN1250" << int(OriginalDatabase::CareText::Blob);
        if (utf8)
            QTest::addRow("UTF8, %s", m) << int(mode) << "UTF8" << int(OriginalDatabase::CareText::Blob);
    }
}

// Inserts a row as the database's own workstations stored it: in Windows-1250 bytes, or in
// a UTF8 database through parameters.
void insertRow(OriginalDatabase& db, bool utf8, const QString& table, const Values& values)
{
    if (!utf8) {
        db.insert(table, values);
        return;
    }
    QStringList columns;
    for (const auto& value : values)
        columns << value.first;
    fb::Transaction t(&db.connection());
    fb::Query q(&db.connection(), &t);
    q.setSql({ QStringLiteral("INSERT INTO %1 (%2) VALUES (:%3)")
                   .arg(table, columns.join(u", "), columns.join(QStringLiteral(", :"))) });
    for (const auto& [column, value] : values)
        q.setParam(column, value);
    q.execute();
    q.close();
    t.commit();
}

// A text's bytes as the database holds them.
QByteArray bytesOf(const QString& text, bool utf8)
{
    return utf8 ? text.toUtf8() : OriginalDatabase::windows1250(text);
}

// Databases without a character set whose names are split: some of their columns were
// declared UTF8 beside the others. "patients": PACIENTI.JMENO and ADRESA are UTF8 beside
// PRIJMENI; "users": UZIV.ID and CELEJMENO are UTF8 beside CISLO and the ids that point
// at them.
void addSplits()
{
    QTest::addColumn<int>("databaseMode");
    QTest::addColumn<QString>("split");
    for (const auto mode : { TestDatabase::Mode::Embedded, TestDatabase::Mode::Tcp }) {
        const char* m = mode == TestDatabase::Mode::Tcp ? "tcp" : "embedded";
        QTest::addRow("patients' names split, %s", m) << int(mode) << "patients";
        QTest::addRow("users' names split, %s", m) << int(mode) << "users";
    }
}

OriginalDatabase::ColumnSets columnsOf(const QString& split)
{
    if (split == u"patients")
        return { { "PACIENTI.JMENO", "UTF8" }, { "PACIENTI.ADRESA", "UTF8" } };
    return { { "UZIV.ID", "UTF8" }, { "UZIV.CELEJMENO", "UTF8" } };
}

// The bytes a text has in a column of the split database.
QByteArray bytesIn(const OriginalDatabase::ColumnSets& sets, const QString& column, const QString& text)
{
    return sets.value(column) == u"UTF8" ? text.toUtf8() : OriginalDatabase::windows1250(text);
}

// The texts of every page that "tisk" of the window shows in its preview, which is closed.
QString printedBy(TForm2* window)
{
    AdresarProgramu = QCoreApplication::applicationDirPath();
    ModalDriver driver;
    QString printed;
    driver.then([&](QWidget* w) {
        auto* preview = qobject_cast<report::PreviewDialog*>(w);
        QVERIFY(preview);
        for (int i = 0; i < preview->prepared().pageCount(); ++i)
            printed += preview->prepared().pageTexts(i).join(u'\n');
        w->close();
    });
    window->acTisk->trigger();
    if (!driver.done())
        return QStringLiteral("(no preview)");
    return printed;
}

// A field of every row of a list, in its order.
QStringList fieldOf(const ds::DataSet* list, const QString& field)
{
    QStringList out;
    for (int r = 0; r < list->recordCount(); ++r)
        out << list->valueAt(r, list->fieldIndex(field)).toString();
    return out;
}

} // namespace

// Declares `db`, an OriginalDatabase of the split of the row; skips where the row's server
// is missing.
#define SPLIT_DATABASE(db)                                                                                             \
    QFETCH(int, databaseMode);                                                                                         \
    QFETCH(QString, split);                                                                                            \
    if (TestDatabase::Mode(databaseMode) == TestDatabase::Mode::Tcp && !TestDatabase::tcpAvailable())                  \
        QSKIP("no Firebird server for TCP tests");                                                                     \
    const OriginalDatabase::ColumnSets db##Sets = columnsOf(split);                                                    \
    std::unique_ptr<OriginalDatabase> db##Made;                                                                        \
    SKIP_WITHOUT_CHARACTER_SET(db##Made = std::make_unique<OriginalDatabase>(TestDatabase::Mode(databaseMode),         \
                                   QStringLiteral("NONE"), OriginalDatabase::CareText::Blob, db##Sets));               \
    OriginalDatabase& db = *db##Made;

// Declares `db`, an OriginalDatabase of the row's kind; skips, saying why, where the row's
// server is missing or cannot make it.
#define ORIGINAL_DATABASE(db)                                                                                          \
    QFETCH(int, databaseMode);                                                                                         \
    QFETCH(QString, characterSet);                                                                                     \
    QFETCH(int, careText);                                                                                             \
    if (TestDatabase::Mode(databaseMode) == TestDatabase::Mode::Tcp && !TestDatabase::tcpAvailable())                  \
        QSKIP("no Firebird server for TCP tests");                                                                     \
    std::unique_ptr<OriginalDatabase> db##Made;                                                                        \
    SKIP_WITHOUT_CHARACTER_SET(db##Made = std::make_unique<OriginalDatabase>(TestDatabase::Mode(databaseMode),         \
                                   characterSet, OriginalDatabase::CareText(careText)));                               \
    OriginalDatabase& db = *db##Made;

class TestExistingDatabases : public QObject
{
    Q_OBJECT

    // The data module attached to the database for the scope, the windows closed at its end.
    auto attach(OriginalDatabase& db)
    {
        dm->IBCDatabase1.close();
        dm->IBCDatabase1.params = db.database.params();
        dm->IBCDatabase1.open();
        return qScopeGuard([] {
            delete FVozy;
            delete FVozyDet;
            FVozy = nullptr;
            FVozyDet = nullptr;
            delete FUziv;
            delete FUzivDet;
            FUziv = nullptr;
            FUzivDet = nullptr;
            dm->IBCDatabase1.close();
        });
    }

private Q_SLOTS:
    void initTestCase()
    {
        fmt::fixProgramFormats();
        fmt::Clock::setNow(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        if (!dm)
            dm = new Tdm;
        zobraz_bublinu(false);
    }

    void cleanupTestCase()
    {
        delete FLogin;
        FLogin = nullptr;
        delete dm;
        dm = nullptr;
        fmt::Clock::reset();
        fb::ClientLibrary::shutdownAll();
    }

    // The resources window shows the stored plate, saves an unchanged row byte for byte,
    // finds the plate taken, stores a changed one as the workstations would, and refuses
    // a name the database cannot hold, giving the dialog back with what was typed.
    void resources_data() { addKinds(); }
    void resources()
    {
        ORIGINAL_DATABASE(db);
        const QString admin = nove_id();
        db.insert("UZIV",
            { { "ID", admin }, { "CISLO", "1" }, { "CELEJMENO", "Jiří Řehoř" }, { "HESLO", zasifruj_heslo("admin") },
                { "PRAVA", 4 } });
        const QString id = nove_id();
        db.insert("VOZY",
            { { "ID", id }, { "SPZ", "1AŠ 2345" }, { "TYP", "Škoda Octavia – sanitka" }, { "BARVA", "clWhite" } });
        const auto detach = attach(db);
        setLogin(admin, "Jiří Řehoř", 4);
        FVozy = new TFVozy;
        FVozy->show();
        FVozy->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(FVozy));
        QCOMPARE(shown(FVozy, "SPZ"), QStringList { "1AŠ 2345" });
        QCOMPARE(shown(FVozy, "TYP"), QStringList { "Škoda Octavia – sanitka" });

        MessageRecorder messages;
        ModalDriver driver;
        messages.answerNext(true);
        driver.then([](QWidget* d) {
            QVERIFY(detail<TFVozyDet>(d));
            press(Qt::Key_F2);
        });
        key(FVozy, Qt::Key_Return);
        QVERIFY(driver.done());
        QCOMPARE(db.stored("VOZY", "SPZ", id).toHex(), QByteArray::fromHex("31418A2032333435").toHex());
        QCOMPARE(db.stored("VOZY", "TYP", id), OriginalDatabase::windows1250("Škoda Octavia – sanitka"));

        // A copy keeping the plate is a duplicate; with another plate it is stored.
        driver.then([](QWidget* d) {
            QVERIFY(detail<TFVozyDet>(d));
            press(Qt::Key_F2);
            QVERIFY(d->isVisible());
            FVozyDet->scSPZ->setText("2AŽ 1111");
            FVozyDet->scTyp->setText("Sanitka – Ústí nad Orlicí");
            press(Qt::Key_F2);
        });
        key(FVozy, Qt::Key_K, Qt::ControlModifier);
        QVERIFY(driver.done());
        QCOMPARE(messages.texts().last(), text_chyb({ rsSPZExistuje }));
        const QString copy = current(FVozy, "ID");
        QVERIFY(copy != id);
        QCOMPARE(db.stored("VOZY", "SPZ", copy), OriginalDatabase::windows1250("2AŽ 1111"));
        QCOMPARE(db.stored("VOZY", "TYP", copy), OriginalDatabase::windows1250("Sanitka – Ústí nad Orlicí"));
        QCOMPARE(shown(FVozy, "SPZ"), QStringList({ "1AŠ 2345", "2AŽ 1111" }));

        messages.clear();
        driver.then([](QWidget* d) {
            QVERIFY(detail<TFVozyDet>(d));
            FVozyDet->scSPZ->setText("3AB 0001");
            FVozyDet->scTyp->setText("Praha → Brno ✓");
            press(Qt::Key_F2);
        });
        driver.then([](QWidget* d) {
            QVERIFY(detail<TFVozyDet>(d));
            QCOMPARE(FVozyDet->scSPZ->text(), QStringLiteral("3AB 0001"));
            QCOMPARE(FVozyDet->scTyp->text(), QStringLiteral("Praha → Brno ✓"));
            QTest::keyClick(d, Qt::Key_Escape);
        });
        key(FVozy, Qt::Key_Insert);
        QVERIFY(driver.done());
        QCOMPARE(messages.texts(), QStringList { unstorable.arg("→ ✓") });
        QCOMPARE(messages.messages[0].kind, ui::MessageKind::Error);
        QCOMPARE(count(db.connection(), "VOZY"), 2);

        // A plate the database cannot hold is refused as it is looked for among the others,
        // and the dialog stays with it.
        messages.clear();
        driver.then([](QWidget* d) {
            QVERIFY(detail<TFVozyDet>(d));
            FVozyDet->scSPZ->setText("3A→ 0001");
            FVozyDet->scTyp->setText("Sanitka");
            press(Qt::Key_F2);
            QVERIFY(d->isVisible());
            QCOMPARE(FVozyDet->scSPZ->text(), QStringLiteral("3A→ 0001"));
            QTest::keyClick(d, Qt::Key_Escape);
        });
        key(FVozy, Qt::Key_Insert);
        QVERIFY(driver.done());
        QCOMPARE(messages.texts(), QStringList { unstorable.arg("→") });
        QCOMPARE(count(db.connection(), "VOZY"), 2);
        QVERIFY(!FVozy->trMaster.active() && !FVozy->trSQLProstredky.active());
    }

    // The users dialog gives back what was typed when the database refuses a name it cannot
    // hold, in a new user and in an edit. (The number takes digits only, so its duplicate
    // check never meets such a text.)
    void usersDialogKeepsWhatWasTyped_data()
    {
        QTest::addColumn<int>("databaseMode");
        QTest::addColumn<QString>("characterSet");
        QTest::addColumn<int>("careText");
        QTest::addColumn<bool>("edit");
        for (const auto mode : { TestDatabase::Mode::Embedded, TestDatabase::Mode::Tcp }) {
            const char* m = mode == TestDatabase::Mode::Tcp ? "tcp" : "embedded";
            for (const char* cs : { "NONE", "WIN1250" })
                for (const bool edit : { false, true })
                    QTest::addRow("%s, %s, %s", cs, edit ? "edit" : "new", m)
                        << int(mode) << cs << int(OriginalDatabase::CareText::Blob) << edit;
        }
    }
    void usersDialogKeepsWhatWasTyped()
    {
        ORIGINAL_DATABASE(db);
        QFETCH(bool, edit);
        const QString admin = nove_id();
        db.insert("UZIV",
            { { "ID", admin }, { "CISLO", "1" }, { "CELEJMENO", "Jiří Řehoř" }, { "HESLO", zasifruj_heslo("admin") },
                { "PRAVA", 4 } });
        const auto detach = attach(db);
        setLogin(admin, "Jiří Řehoř", 4);
        FUziv = new TFUziv;
        FUziv->show();
        FUziv->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(FUziv));

        MessageRecorder messages;
        if (edit)
            messages.answerNext(true); // "Opravujete původní záznam. Chcete uložit změny?"
        ModalDriver driver;
        const auto values = [] {
            return QStringList { FUzivDet->scCislo->text(), FUzivDet->scCeleJmeno->text(), FUzivDet->scHeslo->text() };
        };
        QStringList entered, givenBack;
        driver.then([&](QWidget* d) {
            QVERIFY(detail<TFUzivDet>(d));
            FUzivDet->scCislo->setText("2");
            FUzivDet->scHeslo->setText("heslo");
            FUzivDet->scCeleJmeno->setFocus();
            enter("type", "Novák → Jan");
            entered = values();
            press(Qt::Key_F2);
            if (d->isVisible()) {
                givenBack = values();
                QTest::keyClick(d, Qt::Key_Escape);
            }
        });
        // Or given back by opening it again.
        driver.then([&](QWidget* d) {
            QVERIFY(detail<TFUzivDet>(d));
            givenBack = values();
            QTest::keyClick(d, Qt::Key_Escape);
        });
        key(FUziv, edit ? Qt::Key_Return : Qt::Key_Insert);
        QCOMPARE(messages.texts().filter("databáze"), QStringList { unstorable.arg("→") });
        QCOMPARE(entered, QStringList({ "2", "Novák → Jan", "heslo" }));
        QCOMPARE(givenBack, entered);
        QCOMPARE(count(db.connection(), "UZIV"), 1);
        QCOMPARE(db.stored("UZIV", "CISLO", admin), QByteArray("1"));
        QVERIFY(!FUziv->trMaster.active() && !dm->IBCTransaction1.active());
    }

    // A user whose number holds a Czech letter logs in, and the main window names him.
    void login_data() { addKinds(); }
    void login()
    {
        ORIGINAL_DATABASE(db);
        const QString id = nove_id();
        db.insert("UZIV",
            { { "ID", id }, { "CISLO", "12Š" }, { "CELEJMENO", "Jiří Řehoř" }, { "HESLO", zasifruj_heslo("tajné") },
                { "PRAVA", 4 } });
        const auto detach = attach(db);
        setLogin(QString(), QString(), 0);
        TForm1 main;
        MessageRecorder messages;
        ModalDriver driver;
        driver.then([](QWidget*) {
            FLogin->scCislo->setText("12Š");
            FLogin->scHeslo->setText("tajné");
            FLogin->acOk->trigger();
        });
        main.acLogin->trigger();
        QVERIFY(driver.done());
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(PrihlasenyId, id);
        QCOMPARE(PrihlasenyPrava, quint16(4));
        QCOMPARE(main.windowTitle(), QStringLiteral("přihlášený uživatel: Jiří Řehoř"));
    }

    // A care record opened and saved unchanged keeps its bytes, whatever its line ends; a
    // changed or new one keeps every character the user did not touch, no-break spaces
    // included, and stores its line breaks as CR LF.
    void careTextKeepsItsBytes_data() { addKinds(true); }
    void careTextKeepsItsBytes()
    {
        ORIGINAL_DATABASE(db);
        const bool utf8 = characterSet == u"UTF8";
        QList<QPair<QString, QString>> unchanged { { "CR LF", "Pacientka bez obtíží.\r\nTK 135/85, převaz.\r\n" },
            { "LF", "Pacientka bez obtíží.\nTK 135/85, převaz." }, { "CR", "Pacientka bez obtíží.\rTK 135/85.\r" },
            { "mixed", "Převaz.\r\nKlid.\nKontrola.\r\rKonec.\n\r" },
            { "no-break spaces", "Dávka 5\u00a0mg, MUDr.\u00a0Nováková.\r\nKlid." } };
        if (utf8)
            unchanged.append(qMakePair(
                QStringLiteral("U+2028 and U+2029"), QStringLiteral("Řádek\u2028další\u2029odstavec\r\nkonec")));
        const QString edited = QStringLiteral("Dávka 5\u00a0mg.\nKlid na lůžku.\rKontrola\u00a0zítra.")
            + (utf8 ? QStringLiteral("\u2028Pozn.") : QString());
        const QString editedStored = QStringLiteral("Dávka 5\u00a0mg.\r\nKlid na lůžku.\r\nKontrola\u00a0zítra.")
            + (utf8 ? QStringLiteral("\u2028Pozn.") : QString()) + QStringLiteral(" OK");

        const QString author = nove_id();
        insertRow(db, utf8, "UZIV",
            { { "ID", author }, { "CISLO", "201" }, { "CELEJMENO", "MUDr. Řehořová Šárka" },
                { "HESLO", zasifruj_heslo("heslo") }, { "PRAVA", 5 } });
        const QString patient = nove_id();
        insertRow(db, utf8, "PACIENTI",
            { { "ID", patient }, { "JMENO", "Šárka" }, { "PRIJMENI", "Žáková" }, { "ROCNIK", 1950 },
                { "ADRESA", "Třebíč" }, { "POZORNOST", 1 } });
        QStringList texts { edited };
        for (const auto& [name, text] : unchanged)
            texts << text;
        QStringList ids;
        for (int i = 0; i < texts.size(); ++i) {
            ids << nove_id();
            insertRow(db, utf8, "DEKURZ",
                { { "ID", ids.last() }, { "ID_PACIENT", patient }, { "ID_UZIVATEL", author },
                    { "DATUM", QDate(2024, 3, 1).addDays(i) }, { "CAS", QTime(8, 30) }, { "TEXT", texts.at(i) } });
        }
        const auto detach = attach(db);
        setLogin(author, "MUDr. Řehořová Šárka", 5);
        MessageRecorder messages;
        ModalDriver driver;
        const auto window = std::make_unique<TForm2>();
        window->show();
        QCOMPARE(window->qDek->recordCount(), int(ids.size()));

        for (int i = 0; i < unchanged.size(); ++i) {
            const QString& id = ids.at(i + 1);
            QVERIFY(window->qDek->locate("ID", id));
            driver.then([](QWidget* w) {
                QVERIFY(qobject_cast<TForm4*>(w));
                Form4->acUlozit->trigger();
            });
            window->acDekOpravit->trigger();
            QVERIFY(driver.done());
            QVERIFY2(db.stored("DEKURZ", "TEXT", id) == bytesOf(unchanged.at(i).second, utf8),
                qPrintable(unchanged.at(i).first));
        }

        // The user adds to the end: the rest of the text stays as it was, the line ends
        // become CR LF.
        QVERIFY(window->qDek->locate("ID", ids.first()));
        driver.then([](QWidget* w) {
            QVERIFY(qobject_cast<TForm4*>(w));
            Form4->scText->setFocus();
            Form4->scText->moveCursor(QTextCursor::End);
            QTest::keyClicks(Form4->scText, " OK");
            Form4->acUlozit->trigger();
        });
        window->acDekOpravit->trigger();
        QVERIFY(driver.done());
        QCOMPARE(db.stored("DEKURZ", "TEXT", ids.first()), bytesOf(editedStored, utf8));

        // A new record as typed, a no-break space and Enter among its keys.
        driver.then([](QWidget* w) {
            QVERIFY(qobject_cast<TForm4*>(w));
            Form4->scCas->setText("9:15");
            Form4->scText->setFocus();
            QTest::keyClicks(Form4->scText, "Kontrola\u00a0za tyden");
            QTest::keyClick(Form4->scText, Qt::Key_Return);
            QTest::keyClicks(Form4->scText, "bez obtizi");
            Form4->acUlozit->trigger();
        });
        window->acDekPridat->trigger();
        QVERIFY(driver.done());
        const QString added = window->qDek->value("ID").toString();
        QVERIFY(!ids.contains(added));
        QCOMPARE(db.stored("DEKURZ", "TEXT", added), bytesOf("Kontrola\u00a0za tyden\r\nbez obtizi", utf8));
        QCOMPARE(messages.texts(), QStringList());
    }

    // The patients window lists the patient and the care records as stored, saves them
    // unchanged byte for byte and changed as the workstations would, and prints the texts.
    void careRecords_data() { addKinds(); }
    void careRecords()
    {
        ORIGINAL_DATABASE(db);
        // The undefined bytes only NONE can hold.
        const QString extra = characterSet == u"NONE" ? QStringLiteral(" \u0081\u0098") : QString();
        const QString newer = "Pacientka bez obtíží.\nDoporučeno: klid – „pitný režim“, 2× denně." + extra;
        const QString older = QStringLiteral("Převaz bércového vředu, okolí klidné; ošetřeno.");
        const QString author = nove_id();
        db.insert("UZIV",
            { { "ID", author }, { "CISLO", "201" }, { "CELEJMENO", "MUDr. Řehořová Šárka" },
                { "HESLO", zasifruj_heslo("heslo") }, { "PRAVA", 5 } });
        const QString patient = nove_id();
        db.insert("PACIENTI",
            { { "ID", patient }, { "JMENO", "Šárka" }, { "PRIJMENI", "Žáková" }, { "ROCNIK", 1950 },
                { "ADRESA", "Třebíč, Ústí 5" }, { "POZORNOST", 1 } });
        const QString record = nove_id();
        db.insert("DEKURZ",
            { { "ID", record }, { "ID_PACIENT", patient }, { "ID_UZIVATEL", author }, { "DATUM", QDate(2024, 3, 2) },
                { "CAS", QTime(8, 30) }, { "TEXT", newer } });
        db.insert("DEKURZ",
            { { "ID", nove_id() }, { "ID_PACIENT", patient }, { "ID_UZIVATEL", author }, { "DATUM", QDate(2024, 3, 1) },
                { "CAS", QTime(9, 0) }, { "TEXT", older } });
        const auto detach = attach(db);
        setLogin(author, "MUDr. Řehořová Šárka", 5);
        MessageRecorder messages;
        const auto window = std::make_unique<TForm2>();
        window->show();
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(u'|')));
        QCOMPARE(window->qPac->value("CELE_JMENO").toString(), QStringLiteral("Žáková Šárka"));
        QCOMPARE(window->qPac->value("ADRESA").toString(), QStringLiteral("Třebíč, Ústí 5"));
        QCOMPARE(window->qDek->recordCount(), 2);
        const int text = window->qDek->fieldIndex("TEXT");
        QCOMPARE(window->qDek->valueAt(0, text).toString(), newer);
        QCOMPARE(window->qDek->valueAt(1, text).toString(), older);
        QCOMPARE(window->qDek->valueAt(0, window->qDek->fieldIndex("CELEJMENO")).toString(),
            QStringLiteral("MUDr. Řehořová Šárka"));

        // The report prints what the list holds.
        const QString printed = printedBy(window.get());
        for (const QString& part : { QStringLiteral("Žáková Šárka"), QStringLiteral("„pitný režim“, 2× denně."),
                 QStringLiteral("Převaz bércového vředu") })
            QVERIFY2(printed.contains(part), qPrintable(printed));

        // Saved unchanged, then changed.
        ModalDriver driver;
        driver.then([](QWidget* w) {
            QVERIFY(qobject_cast<TForm3*>(w));
            Form3->acUlozit->trigger();
        });
        window->acPacOpravit->trigger();
        QVERIFY(driver.done());
        QVERIFY(window->qDek->locate("ID", record));
        for (const QString& changed : { newer, QStringLiteral("Kontrola za týden – ďábelsky dobře.") }) {
            driver.then([&](QWidget* w) {
                QVERIFY(qobject_cast<TForm4*>(w));
                QCOMPARE(Form4->scText->toPlainText(), newer);
                Form4->scText->setPlainText(changed);
                Form4->acUlozit->trigger();
            });
            window->acDekOpravit->trigger();
            QVERIFY(driver.done());
            QCOMPARE(db.stored("DEKURZ", "TEXT", record), OriginalDatabase::windows1250(changed));
            if (changed == newer) {
                QCOMPARE(db.stored("PACIENTI", "PRIJMENI", patient), OriginalDatabase::windows1250("Žáková"));
                QCOMPARE(db.stored("PACIENTI", "JMENO", patient), OriginalDatabase::windows1250("Šárka"));
                QCOMPARE(db.stored("PACIENTI", "ADRESA", patient), OriginalDatabase::windows1250("Třebíč, Ústí 5"));
            }
        }
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(window->qDek->value("TEXT").toString(), QStringLiteral("Kontrola za týden – ďábelsky dobře."));
    }

    // On a database whose names are split between a column without a character set and
    // UTF8 columns, the patients window opens without a message and lists "Příjmení Jméno"
    // in Czech order, each name read by its own column's character set (the surname with
    // the five bytes Windows-1250 leaves undefined); the care records name their author;
    // a saved patient is found again and printed with his names.
    void splitPatients_data() { addSplits(); }
    void splitPatients()
    {
        SPLIT_DATABASE(db);
        const QString author = nove_id();
        db.insert("UZIV",
            { { "ID", author }, { "CISLO", "20Š" }, { "CELEJMENO", "MUDr. Řehořová Šárka" },
                { "HESLO", zasifruj_heslo("heslo") }, { "PRAVA", 5 } });
        const QString undefined = QStringLiteral("\u0081\u0083\u0088\u0090\u0098");
        const QList<QPair<QString, QString>> names { { "Chalupa", "Ondřej" }, { "Žáková", "Šárka" },
            { "Cibulka", "Jiří" }, { "Ďáb" + undefined, "Řehoř" }, { "Čermák", "Ludvík" }, { "Hrubý", "Ťoukal" } };
        QList<QString> ids;
        for (const auto& [surname, name] : names) {
            ids << nove_id();
            db.insert("PACIENTI",
                { { "ID", ids.last() }, { "JMENO", name }, { "PRIJMENI", surname }, { "ROCNIK", 1950 },
                    { "ADRESA", "Třebíč, Ústí " + surname.left(2) }, { "POZORNOST", 1 } });
        }
        const QString hruby = ids.last();
        const QString record = nove_id();
        db.insert("DEKURZ",
            { { "ID", record }, { "ID_PACIENT", hruby }, { "ID_UZIVATEL", author }, { "DATUM", QDate(2024, 3, 2) },
                { "CAS", QTime(8, 30) }, { "TEXT", "Převaz – klidné." } });
        const auto detach = attach(db);
        setLogin(author, "MUDr. Řehořová Šárka", 5);
        MessageRecorder messages;
        const auto window = std::make_unique<TForm2>();
        window->show();
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(u'|')));
        const QStringList order { "Cibulka Jiří", "Čermák Ludvík", "Ďáb" + undefined + " Řehoř", "Hrubý Ťoukal",
            "Chalupa Ondřej", "Žáková Šárka" };
        QCOMPARE(fieldOf(window->qPac, "CELE_JMENO"), order);
        QCOMPARE(window->grPac->model()->index(2, 0).data().toString(), order[2]);
        QCOMPARE(fieldOf(window->qPac, "ADRESA").value(3), QStringLiteral("Třebíč, Ústí Hr"));

        // The author joined by his id across the character sets.
        QVERIFY(window->qPac->locate("ID", hruby));
        QCOMPARE(window->qDek->recordCount(), 1);
        QCOMPARE(window->qDek->value("CELEJMENO").toString(), QStringLiteral("MUDr. Řehořová Šárka"));
        QCOMPARE(window->qDek->value("CISLO").toString(), QStringLiteral("20Š"));

        // Saved with other names, the patient moves in the order and stays current.
        ModalDriver driver;
        driver.then([](QWidget* w) {
            QVERIFY(qobject_cast<TForm3*>(w));
            Form3->scPrijmeni->setText("Řezníček");
            Form3->scJmeno->setText("Ďobeš");
            Form3->acUlozit->trigger();
        });
        window->acPacOpravit->trigger();
        QVERIFY(driver.done());
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(window->qPac->value("ID").toString(), hruby);
        QCOMPARE(fieldOf(window->qPac, "CELE_JMENO"),
            QStringList({ "Cibulka Jiří", "Čermák Ludvík", "Ďáb" + undefined + " Řehoř", "Chalupa Ondřej",
                "Řezníček Ďobeš", "Žáková Šárka" }));
        QCOMPARE(db.stored("PACIENTI", "PRIJMENI", hruby), bytesIn(dbSets, "PACIENTI.PRIJMENI", "Řezníček"));
        QCOMPARE(db.stored("PACIENTI", "JMENO", hruby), bytesIn(dbSets, "PACIENTI.JMENO", "Ďobeš"));
        QCOMPARE(db.stored("PACIENTI", "ADRESA", hruby), bytesIn(dbSets, "PACIENTI.ADRESA", "Třebíč, Ústí Hr"));
        QCOMPARE(window->qDek->value("CELEJMENO").toString(), QStringLiteral("MUDr. Řehořová Šárka"));

        // The report prints the current patient's names and the author.
        const QString printed = printedBy(window.get());
        for (const QString& part : { QStringLiteral("Řezníček Ďobeš"), QStringLiteral("Třebíč, Ústí Hr"),
                 QStringLiteral("ošetřující: MUDr. Řehořová Šárka"), QStringLiteral("Převaz – klidné.") })
            QVERIFY2(printed.contains(part), qPrintable(printed));
        QCOMPARE(messages.texts(), QStringList());
    }

    // The plan's users (joined to the reservations by id in the statement) and the
    // calendar's users, on the split databases.
    void splitPlans_data() { addSplits(); }
    void splitPlans()
    {
        SPLIT_DATABASE(db);
        const QString user = nove_id();
        db.insert("UZIV",
            { { "ID", user }, { "CISLO", "12Š" }, { "CELEJMENO", "Jiří Řehoř" }, { "HESLO", zasifruj_heslo("heslo") },
                { "PRAVA", 4 } });
        const QString resource = nove_id();
        db.insert("VOZY", { { "ID", resource }, { "SPZ", "1AŠ 2345" }, { "TYP", "Sanitka" }, { "BARVA", "clWhite" } });
        db.insert("REZVOZ",
            { { "ID", nove_id() }, { "ID_VOZ", resource }, { "ID_UZIV", user }, { "DATUMOD", QDate(2024, 3, 4) },
                { "DATUMDO", QDate(2024, 3, 4) }, { "CASOD", QTime(8, 0) }, { "CASDO", QTime(10, 0) },
                { "DUVOD", "Převoz – Ústí" }, { "MISTO", "Třebíč" } });
        db.insert("NEPR",
            { { "ID", nove_id() }, { "ID_UZIV", user }, { "DATUMOD", QDate(2024, 3, 5) },
                { "DATUMDO", QDate(2024, 3, 6) }, { "DUVOD", "dovolená – hory" }, { "MISTO", "Šumava" },
                { "CAS", "7:00-15:30" } });
        const auto detach = attach(db);
        setLogin(user, "Jiří Řehoř", 4);
        MessageRecorder messages;

        const auto plan = std::make_unique<TFRezVoz>();
        plan->show();
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(fieldOf(plan->qRezVoz, "CeleJmeno"), QStringList { "12Š - Jiří Řehoř" });
        QCOMPARE(fieldOf(plan->qRezVoz, "Duvod"), QStringList { "Převoz – Ústí" });
        QVERIFY(plan->qUziv->locate("Id", user));
        QCOMPARE(plan->qUziv->value("CeleJmeno").toString(), QStringLiteral("Jiří Řehoř"));

        const auto calendar = std::make_unique<TFNepr>();
        calendar->show();
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(fieldOf(calendar->qUziv, "CeleJmeno"), QStringList { "Jiří Řehoř" });
        QCOMPARE(fieldOf(calendar->qUziv, "Cislo"), QStringList { "12Š" });
        QVERIFY(calendar->qUziv->locate("Id", user));
        QCOMPARE(fieldOf(calendar->qNepr, "Duvod"), QStringList { "dovolená – hory" });
        QCOMPARE(fieldOf(calendar->qNepr, "Misto"), QStringList { "Šumava" });
    }
};

QTEST_MAIN(TestExistingDatabases)
#include "test_existingdatabases.moc"
