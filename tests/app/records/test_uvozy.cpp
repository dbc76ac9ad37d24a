#include "ModalDriver.h"
#include "RecordWindowKit.h"
#include "app/data/DetailDialog.h"
#include "app/data/Hlavicka.h"
#include "app/data/Prava.h"
#include "app/main/Unit1.h"
#include "app/records/UVozy.h"
#include "app/records/UVozyDet.h"
#include "controls/kodraEdit.h"
#include "platform/formats/BgrColor.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/ColorSwatch.h"
#include "platform/ui/DbGrid.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <memory>
#include <optional>

using namespace recordkit;

namespace {

const QString deleteQuestion = QStringLiteral("Smazat záznam?\n\nSmažete také všechny odpovídající rezervace vozů.");
const QString editQuestion = QStringLiteral("Opravujete původní záznam. Chcete uložit změny?");

// The colour dialog answered by the test: it notes the colour it was opened on and
// gives the next queued answer (nothing = the user cancelled).
class ColourAnswers
{
public:
    ColourAnswers()
    {
        m_previous = ui::setColorDialogHandler([this](const QColor& initial) {
            opened << fmt::bgrFromColor(initial);
            return answers.isEmpty() ? std::nullopt : answers.takeFirst();
        });
    }
    ~ColourAnswers() { ui::setColorDialogHandler(std::move(m_previous)); }

    QList<std::optional<QColor>> answers;
    QList<quint32> opened;

private:
    ui::ColorDialogHandler m_previous;
};

struct ResourceRow
{
    QString spz;
    QString name;
    QString colour;
};

QList<ResourceRow> storedResources(fb::Connection& c)
{
    QList<ResourceRow> out;
    for (const auto& r : rows(c, "SELECT SPZ, Typ, Barva FROM Vozy ORDER BY SPZ, Typ"))
        out.append({ r[0].toString(), r[1].toString(), r[2].toString() });
    return out;
}

QString describe(const QList<ResourceRow>& rows)
{
    QStringList out;
    for (const ResourceRow& r : rows)
        out << r.spz + "/" + r.name + "/" + r.colour;
    return out.join(u' ');
}

} // namespace

class TestUVozy : public QObject
{
    Q_OBJECT

    ListWindowFixture<TFVozy, TFVozyDet> fx { FVozy, FVozyDet };

    fb::Connection& db() { return fx.db(); }
    TFVozy* open() { return fx.open(); }
    void select(const QString& spz) { fx.select("SPZ", spz); }

private Q_SLOTS:
    void initTestCase() { fx.initTestCase(); }
    void cleanupTestCase() { fx.cleanupTestCase(); }
    void init() { fx.init(); }

    void checks_data()
    {
        QTest::addColumn<QString>("spz");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("taken");
        QTest::addColumn<QStringList>("messages");
        const QString s = rsSPZMusiBytVyplnena, t = rsTypMusiBytVyplnen, d = rsSPZExistuje;
        // clang-format off
        QTest::newRow("both filled") << "1A2 3456" << "Octavia" << 0 << QStringList {};
        QTest::newRow("both empty") << "" << "" << 0 << QStringList { s, t };
        QTest::newRow("both empty, the empty one taken") << "" << "" << 1 << QStringList { s, t, d };
        QTest::newRow("identification missing") << "" << "Octavia" << 0 << QStringList { s };
        QTest::newRow("name missing, identification taken") << "1A2 3456" << "" << 3 << QStringList { t, d };
        QTest::newRow("blanks are not empty") << " " << " " << 0 << QStringList {};
        QTest::newRow("taken") << "1A2 3456" << "Octavia" << 1 << QStringList { d };
        // clang-format on
    }

    void checks()
    {
        QFETCH(QString, spz);
        QFETCH(QString, name);
        QFETCH(int, taken);
        QFETCH(QStringList, messages);
        QStringList asked;
        QCOMPARE(kontrola_vozidla(spz, name,
                     [&](const QString& s) {
                         asked << s;
                         return taken;
                     }),
            messages);
        QCOMPARE(asked, QStringList { spz });
    }

    void emptyTable()
    {
        TFVozy* w = open();
        QCOMPARE(w->windowTitle(), QStringLiteral("Vozidla"));
        QCOMPARE(w->Panel1->Label1->text(), QStringLiteral("Prostředky"));
        QCOMPARE(toolbar(w), QStringLiteral("&Vybrat* | &Přidat+* &Kopírovat* &Opravit* &Smazat* | &Tisk* | &Zpět+*"));
        QVERIFY(!w->acObnovit->isEnabled());
        QCOMPARE(status(w), QStringLiteral("Celkem záznamů  0"));
        const ui::DataSetModel* m = w->grMaster->dataSetModel();
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Identifikace"));
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Název"));
        QCOMPARE(w->grMaster->horizontalHeader()->sectionSize(0), 103);
        QCOMPARE(w->grMaster->horizontalHeader()->sectionSize(1), 192);

        MessageRecorder messages;
        ModalDriver driver(3000);
        for (auto [k, mods] : { std::pair { Qt::Key_Return, Qt::NoModifier }, { Qt::Key_K, Qt::ControlModifier },
                 { Qt::Key_Delete, Qt::ControlModifier }, { Qt::Key_F5, Qt::NoModifier } })
            key(w, k, mods);
        QTest::mouseDClick(w->grMaster->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
        QCOMPARE(driver.timeouts(), 0);
        QCOMPARE(messages.texts(), QStringList());
    }

    void keys_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("effect");
        QTest::newRow("Insert adds") << int(Qt::Key_Insert) << 0 << "dialog 0";
        QTest::newRow("Ctrl+K copies") << int(Qt::Key_K) << int(Qt::ControlModifier) << "dialog 1";
        QTest::newRow("Enter edits") << int(Qt::Key_Return) << 0 << "dialog 2";
        QTest::newRow("double click edits") << -1 << 0 << "dialog 2";
        QTest::newRow("Ctrl+Del asks to delete") << int(Qt::Key_Delete) << int(Qt::ControlModifier) << "question";
        QTest::newRow("Esc closes") << int(Qt::Key_Escape) << 0 << "closed";
    }

    void keys()
    {
        QFETCH(int, k);
        QFETCH(int, modifiers);
        QFETCH(QString, effect);
        addResource(db(), "1A2 3456", "Octavia", "clRed");
        TFVozy* w = open();
        MessageRecorder messages;
        const QString seen = pressInList(w, k, modifiers);
        QCOMPARE(seen, effect.startsWith("dialog") ? effect : QString());
        QCOMPARE(messages.texts(), effect == "question" ? QStringList { deleteQuestion } : QStringList());
        if (effect == "question")
            QCOMPARE(messages.messages[0].caption, QStringLiteral("Smazání záznamu."));
        QCOMPARE(w->isVisible(), effect != "closed");
        QCOMPARE(count(db(), "Vozy"), 1);
    }

    void addCopyEditDelete_data() { addDatabaseModes(); }

    void addCopyEditDelete()
    {
        FETCH_DATABASE_MODE(mode);
        TestDatabase database(mode);
        const auto detach = fx.useOwnDatabase(database);
        fb::Connection& c = database.connection;
        const QString userId = PrihlasenyId;
        TFVozy* w = open();
        MessageRecorder messages;
        ColourAnswers colours;
        ModalDriver driver;

        // Added without touching the colour: white; the identification in upper case.
        driver.then([](QWidget* d) {
            QVERIFY(detail<TFVozyDet>(d));
            QCOMPARE(d->windowTitle(), QStringLiteral("Vozidlo"));
            QCOMPARE(FVozyDet->lbTypEditace->text(), QStringLiteral("Přidáváme nový záznam"));
            QCOMPARE(focusName(), QStringLiteral("scSPZ"));
            QCOMPARE(FVozyDet->scBarva->brushColor(), 0xFFFFFFu);
            type("1ab 2345");
            press(Qt::Key_Return);
            type("Octavia combi");
            press(Qt::Key_F2);
        });
        key(w, Qt::Key_Insert);
        QVERIFY(driver.done());
        QCOMPARE(describe(storedResources(c)), QStringLiteral("1AB 2345/Octavia combi/clWhite"));
        QCOMPARE(current(w, "SPZ"), QStringLiteral("1AB 2345"));
        QCOMPARE(status(w), QStringLiteral("Celkem záznamů  1"));

        // Copied: blue label, no question; the same identification is refused, another
        // one makes a new row with the same name and colour.
        colours.answers << QColor(255, 0, 0);
        driver.then([&](QWidget* d) {
            QVERIFY(detail<TFVozyDet>(d));
            QCOMPARE(FVozyDet->lbTypEditace->text(), QStringLiteral("Kopírujeme existující záznam do nového záznamu"));
            QCOMPARE(labelColour(FVozyDet->lbTypEditace), QColor(Qt::blue));
            QCOMPARE(FVozyDet->scSPZ->text(), QStringLiteral("1AB 2345"));
            FVozyDet->Button1->click();
            QCOMPARE(FVozyDet->scBarva->brushColor(), 0x0000FFu);
            press(Qt::Key_F2);
            QVERIFY(d->isVisible());
            QCOMPARE(FVozyDet->scBarva->brushColor(), 0x0000FFu); // the chosen colour stays
            QCOMPARE(focusName(), QStringLiteral("scSPZ"));
            enter("type", "2ab 2345");
            press(Qt::Key_F2);
        });
        key(w, Qt::Key_K, Qt::ControlModifier);
        QVERIFY(driver.done());
        QCOMPARE(messages.texts(), QStringList { text_chyb({ rsSPZExistuje }) });
        QCOMPARE(colours.opened, QList<quint32> { 0xFFFFFF });
        QCOMPARE(describe(storedResources(c)),
            QStringLiteral("1AB 2345/Octavia combi/clWhite 2AB 2345/Octavia combi/clRed"));
        QCOMPARE(rows(c, "SELECT COUNT(DISTINCT Id) FROM Vozy")[0][0].toInt(), 2);
        QCOMPARE(current(w, "SPZ"), QStringLiteral("2AB 2345"));

        // Edited keeping its identification: no duplicate; an orange is stored in hex,
        // a colour dialog cancelled changes nothing.
        messages.clear();
        messages.answerNext(true);
        colours.answers << QColor(255, 128, 0) << std::nullopt;
        driver.then([](QWidget* d) {
            QVERIFY(detail<TFVozyDet>(d));
            QCOMPARE(FVozyDet->lbTypEditace->text(), QStringLiteral("Opravujeme existující záznam"));
            QCOMPARE(FVozyDet->scBarva->brushColor(), 0x0000FFu);
            FVozyDet->Button1->click();
            FVozyDet->Button1->click();
            FVozyDet->scTyp->setText("Octavia RS");
            press(Qt::Key_F2);
        });
        key(w, Qt::Key_Return);
        QVERIFY(driver.done());
        QCOMPARE(messages.texts(), QStringList { editQuestion });
        QCOMPARE(describe(storedResources(c)),
            QStringLiteral("1AB 2345/Octavia combi/clWhite 2AB 2345/Octavia RS/$000080FF"));

        // F5 shows a row added elsewhere and keeps the current one.
        addResource(c, "0XY 0001", "Fabia", "clLime");
        key(w, Qt::Key_F5);
        QCOMPARE(shown(w, "SPZ"), QStringList({ "0XY 0001", "1AB 2345", "2AB 2345" }));
        QCOMPARE(current(w, "SPZ"), QStringLiteral("2AB 2345"));

        // Deleted with its reservations only.
        const QString gone = rows(c, "SELECT Id FROM Vozy WHERE SPZ = '2AB 2345'")[0][0].toString();
        const QString kept = rows(c, "SELECT Id FROM Vozy WHERE SPZ = '1AB 2345'")[0][0].toString();
        addReservation(c, gone, userId);
        addReservation(c, kept, userId);
        messages.clear();
        messages.answerNext(true);
        key(w, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(messages.texts(), QStringList { deleteQuestion });
        QCOMPARE(shown(w, "SPZ"), QStringList({ "0XY 0001", "1AB 2345" }));
        QCOMPARE(current(w, "SPZ"), QStringLiteral("0XY 0001"));
        QCOMPARE(status(w), QStringLiteral("Celkem záznamů  2"));
        QCOMPARE(rows(c, "SELECT Id_Voz FROM RezVoz"), QList<QVariantList> { { kept } });
        QVERIFY(!w->trMaster.active() && !w->trSQLProstredky.active());
        QVERIFY(driver.done());
    }

    void colours_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<quint32>("shown");
        QTest::addColumn<QString>("saved");
        QTest::newRow("name") << "clSkyBlue" << 0xF0CAA6u << "clSkyBlue";
        QTest::newRow("name in other case") << "CLWHITE" << 0xFFFFFFu << "clWhite";
        QTest::newRow("hex") << "$0080C0FF" << 0x0080C0FFu << "$0080C0FF";
        QTest::newRow("hex of a named colour") << "$000000FF" << 0x0000FFu << "clRed";
        QTest::newRow("decimal") << "255" << 0xFFu << "clRed";
        QTest::newRow("system colour kept") << "$FF000005" << 0xFF000005u << "$FF000005";
        QTest::newRow("empty") << "" << 0x008000u << "clGreen";
        QTest::newRow("word") << "modrá" << 0x008000u << "clGreen";
        QTest::newRow("bad hex") << "$XYZ" << 0x008000u << "clGreen";
        QTest::newRow("past 32 bits") << "$FFFFFFFFFF" << 0x008000u << "clGreen";
    }

    // A stored colour as editing and copying show it, and what saving writes back.
    void colours()
    {
        QFETCH(QString, stored);
        QFETCH(quint32, shown);
        QFETCH(QString, saved);
        addResource(db(), "1A2 3456", "Octavia", stored);
        TFVozy* w = open();
        MessageRecorder messages;
        messages.answerNext(true);
        ModalDriver driver;
        for (int i = 0; i < 2; ++i) {
            driver.then([&](QWidget* d) {
                QVERIFY(detail<TFVozyDet>(d));
                QCOMPARE(FVozyDet->scBarva->brushColor(), shown);
                if (FVozyDet->typ_editace == 1)
                    FVozyDet->scSPZ->setText("KOPIE");
                press(Qt::Key_F2);
            });
        }
        key(w, Qt::Key_Return);
        select("1A2 3456");
        key(w, Qt::Key_K, Qt::ControlModifier);
        QVERIFY(driver.done());
        QCOMPARE(messages.texts(), QStringList { editQuestion });
        QCOMPARE(describe(storedResources(db())), QStringLiteral("1A2 3456/Octavia/%1 KOPIE/Octavia/%1").arg(saved));
    }

    void deletedElsewhere_data()
    {
        QTest::addColumn<QString>("when");
        QTest::newRow("while editing") << "edit";
        QTest::newRow("while copying") << "copy";
        QTest::newRow("before the delete") << "delete";
    }

    void deletedElsewhere()
    {
        QFETCH(QString, when);
        const QString id = addResource(db(), "1A2 3456", "Octavia", "clRed");
        addResource(db(), "9Z9 9999", "Fabia", "clRed");
        TFVozy* w = open();
        select("1A2 3456");
        MessageRecorder messages;
        messages.answerNext(true);
        ModalDriver driver;
        driver.then([&](QWidget* d) {
            QVERIFY(detail<TFVozyDet>(d));
            exec(db(), "DELETE FROM Vozy WHERE Id = :Id", { { "Id", id } });
            FVozyDet->scSPZ->setText("NOVA");
            press(Qt::Key_F2);
        });
        if (when == "delete") {
            exec(db(), "DELETE FROM Vozy WHERE Id = :Id", { { "Id", id } });
            key(w, Qt::Key_Delete, Qt::ControlModifier);
        } else {
            key(w, when == "edit" ? Qt::Key_Return : Qt::Key_K, when == "edit" ? Qt::NoModifier : Qt::ControlModifier);
        }
        // A copy is a new row and does not need the one it was made from.
        if (when == "copy") {
            QCOMPARE(messages.texts(), QStringList());
            QCOMPARE(shown(w, "SPZ"), QStringList({ "9Z9 9999", "NOVA" }));
            return;
        }
        QCOMPARE(messages.texts().last(), rsZaznamNeexistuje);
        QCOMPARE(shown(w, "SPZ"), QStringList { "9Z9 9999" });
        QCOMPARE(status(w), QStringLiteral("Celkem záznamů  1"));
        QCOMPARE(count(db(), "Vozy"), 1);
    }

    void hostileInputs_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("refusal");
        const QString fifty = QString(49, u'ř') + "x";
        // clang-format off
        QTest::newRow("identification at its limit") << "scSPZ" << "type" << "abcde 1234" << "ABCDE 1234" << "";
        QTest::newRow("identification typed past it") << "scSPZ" << "type" << "abcde 12345" << "ABCDE 1234" << "";
        QTest::newRow("identification pasted past it") << "scSPZ" << "paste" << "žluťoučký kůň" << "ŽLUŤOUČKÝ " << "";
        QTest::newRow("identification with SQL") << "scSPZ" << "paste" << "a';--" << "A';--" << "";
        QTest::newRow("identification keeps sharp s") << "scSPZ" << "type" << "straße" << "STRAßE" << "";
        QTest::newRow("identification with control characters") << "scSPZ" << "paste" << "a\tb\u0001" << "A\tB\u0001" << "";
        QTest::newRow("identification empty") << "scSPZ" << "paste" << "\r\n" << "" << rsSPZMusiBytVyplnena;
        QTest::newRow("name at its limit") << "scTyp" << "paste" << fifty << fifty << "";
        QTest::newRow("name pasted past it") << "scTyp" << "paste" << fifty + "yz" << fifty << "";
        QTest::newRow("name with quotes") << "scTyp" << "type" << "Škoda \"Octavia\" 'RS'" << "Škoda \"Octavia\" 'RS'" << "";
        QTest::newRow("name with SQL") << "scTyp" << "paste" << "x'); DROP TABLE Vozy; --" << "x'); DROP TABLE Vozy; --" << "";
        QTest::newRow("name outside the BMP") << "scTyp" << "paste" << "🚑 sanitka" << "🚑 sanitka" << "";
        QTest::newRow("name empty") << "scTyp" << "paste" << "" << "" << rsTypMusiBytVyplnen;
        // clang-format on
    }

    void hostileInputs()
    {
        QFETCH(QString, field);
        QFETCH(QString, how);
        QFETCH(QString, input);
        QFETCH(QString, held);
        QFETCH(QString, refusal);
        TFVozy* w = open();
        MessageRecorder messages;
        const auto prefill = [] {
            FVozyDet->scSPZ->setText("ZZZ");
            FVozyDet->scTyp->setText("Název");
        };
        QCOMPARE(addWithInput(w, prefill, field, how, input), held);
        if (!refusal.isEmpty()) {
            QCOMPARE(messages.texts(), QStringList { text_chyb({ refusal }) });
            QCOMPARE(count(db(), "Vozy"), 0);
            return;
        }
        QCOMPARE(messages.texts(), QStringList());
        const QList<ResourceRow> stored = storedResources(db());
        QCOMPARE(stored.size(), 1);
        QCOMPARE(field == "scSPZ" ? stored[0].spz : stored[0].name, held);
    }

    void dialogSettings()
    {
        TFVozy* w = open();
        ModalDriver driver;
        driver.then([](QWidget* d) {
            QVERIFY(detail<TFVozyDet>(d));
            const TFVozyDet* f = FVozyDet;
            QCOMPARE(f->Panel1->Label1->text(), QStringLiteral("Prostředek"));
            QCOMPARE(f->scSPZ->EditType(), TkdEdit::etString);
            QCOMPARE(f->scSPZ->CharCase(), TkdEdit::ecUpperCase);
            QCOMPARE(f->scSPZ->MaxLength(), 10);
            QCOMPARE(f->scTyp->MaxLength(), 50);
            QCOMPARE(f->scTyp->CharCase(), TkdEdit::ecNormal);
            QCOMPARE(f->scBarva->size(), QSize(76, 62));
            QCOMPARE(f->Button1->text(), QStringLiteral("Výběr barvy ..."));
            QCOMPARE(f->StatusBar1->panelCount(), 0);
            QVERIFY(f->minimumSize() != f->maximumSize()); // a sizeable frame
            QStringList order { focusName() };
            for (int i = 0; i < 4; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                order << focusName();
            }
            QCOMPARE(order, QStringList({ "scSPZ", "scTyp", "btOk", "btStorno", "Button1" }));
            d->close();
        });
        key(w, Qt::Key_Insert);
        QVERIFY(driver.done());
        QCOMPARE(count(db(), "Vozy"), 0);
    }

    void mainWindow_data()
    {
        QTest::addColumn<int>("rights");
        for (int r = 0; r <= 6; ++r)
            QTest::newRow(qPrintable(QString::number(r))) << r;
    }

    void mainWindow()
    {
        QFETCH(int, rights);
        addResource(db(), "1A2 3456", "Octavia", "clRed");
        fx.checkRights(rights, [](TForm1& main) { main.acVozyExecute(); },
            { &TSeznamOkno::acPridat, &TSeznamOkno::acKopirovat, &TSeznamOkno::acOpravit, &TSeznamOkno::acSmazat });
    }

    void screenshots()
    {
        addResource(db(), "1AB 2345", "Škoda Octavia combi", "clRed");
        addResource(db(), "2BC 3456", "Škoda Fabia", "$0080C0FF");
        addResource(db(), "3CD 4567", "VW Caddy", "clSkyBlue");
        addResource(db(), "4DE 5678", "Sanitka Ford Transit", "clWhite");
        TFVozy* w = open();
        select("2BC 3456");
        QVERIFY(w->grab().save(screenshotDir() + "/prostredky.png"));
        MessageRecorder messages;
        ModalDriver driver;
        driver.then([](QWidget* d) {
            QVERIFY(detail<TFVozyDet>(d));
            QVERIFY(d->grab().save(screenshotDir() + "/prostredek.png"));
            QTest::keyClick(d, Qt::Key_Escape);
        });
        key(w, Qt::Key_K, Qt::ControlModifier);
        QVERIFY(driver.done());
    }
};

QTEST_MAIN(TestUVozy)
#include "test_uvozy.moc"
