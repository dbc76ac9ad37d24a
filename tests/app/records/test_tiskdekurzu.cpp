#include "MessageRecorder.h"
#include "ModalDriver.h"
#include "PdfText.h"
#include "TestDatabase.h"
#include "app/data/Udm.h"
#include "app/records/TiskDekurzu.h"
#include "platform/data/QueryDataSet.h"
#include "platform/fb/ClientLibrary.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"
#include "platform/report/PreviewDialog.h"
#include "platform/report/PreviewView.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

// Printing a patient's care records through dekurz.fr3, over the lists the patients
// window holds: the patients with their current row, and that patient's care records
// joined with their authors.
class TestTiskDekurzu : public QObject
{
    Q_OBJECT

    static constexpr int records = 40;

    struct Fixture
    {
        Fixture()
            : database(TestDatabase::Mode::Embedded)
            , trPac(&database.connection)
            , trDek(&database.connection)
            , qPac(&database.connection, &trPac)
            , qDek(&database.connection, &trDek)
        {
            fill();
            qPac.query().setSql({ "SELECT PRIJMENI||' '||JMENO AS CELE_JMENO, ID, JMENO, PRIJMENI, ROCNIK, ADRESA, "
                                  "POZORNOST FROM PACIENTI",
                "ORDER BY CELE_JMENO" });
            qPac.open();
            qPac.setRecNo(2); // Nováková
            qDek.query().setSql({ "SELECT d.ID, d.DATUM, d.CAS, d.TEXT, d.PRISTI_DATUM, d.PRISTI_CAS, d.ID_PACIENT, "
                                  "d.ID_UZIVATEL, u.CISLO, u.CELEJMENO",
                "FROM DEKURZ d LEFT OUTER JOIN UZIV u ON d.ID_UZIVATEL = u.ID", "WHERE d.ID_PACIENT = :ID_PACIENT",
                "ORDER BY d.DATUM DESC, d.CAS DESC" });
            qDek.query().setParam("ID_PACIENT", qPac.fieldByName("ID").asString());
            qDek.open();
            trPac.commit();
            trDek.commit();
        }

        void fill()
        {
            fb::Transaction t(&database.connection);
            fb::Query q(&database.connection, &t);
            q.setSql({ "INSERT INTO UZIV (ID, CISLO, CELEJMENO, HESLO, PRAVA) VALUES ('U1', '101', "
                       "'MUDr. Jana Dvořáková', '0A1b2c', 5)" });
            q.execute();
            q.setSql({ "INSERT INTO PACIENTI (ID, JMENO, PRIJMENI, ROCNIK, ADRESA, POZORNOST) VALUES (:ID, :JMENO, "
                       ":PRIJMENI, :ROCNIK, :ADRESA, 1)" });
            for (const QStringList& p : { QStringList { "P1", "Karel", "Adámek", "1950", "Krátká 1, Hradec Králové" },
                     QStringList { "P2", "Věra", "Nováková", "1938", "Dlouhá 12, 530 02 Pardubice" } }) {
                q.setParam("ID", p[0]);
                q.setParam("JMENO", p[1]);
                q.setParam("PRIJMENI", p[2]);
                q.setParam("ROCNIK", p[3].toInt());
                q.setParam("ADRESA", p[4]);
                q.execute();
            }
            q.setSql({ "INSERT INTO DEKURZ (ID, DATUM, CAS, TEXT, PRISTI_DATUM, PRISTI_CAS, ID_PACIENT, ID_UZIVATEL)",
                "VALUES (:ID, :DATUM, :CAS, :TEXT, :PRISTI_DATUM, :PRISTI_CAS, :ID_PACIENT, 'U1')" });
            for (int i = 1; i <= records; ++i) {
                q.setParam("ID", QStringLiteral("D%1").arg(i));
                q.setParam("DATUM", QDate(2023, 1, 1).addDays(i));
                q.setParam("CAS", QTime(8, 30));
                q.setParam("TEXT", text(i));
                q.setParam("PRISTI_DATUM", i % 2 ? QVariant(QDate(2023, 1, 1).addDays(i + 7)) : QVariant());
                q.setParam("PRISTI_CAS", i % 2 ? QVariant(QTime(9, 15)) : QVariant());
                q.setParam("ID_PACIENT", "P2");
                q.execute();
            }
            q.setParam("ID", "D-JINY");
            q.setParam("TEXT", "Záznam jiného pacienta.");
            q.setParam("ID_PACIENT", "P1");
            q.execute();
            t.commit();
        }

        // Record 20 is a whole visit report of 5000 characters with its line breaks.
        static QString text(int i)
        {
            if (i != 20)
                return QStringLiteral("Návštěva %1: tlak 135/85, pacientka bez obtíží.\r\nDoporučeno: pitný režim, "
                                      "procházky.")
                    .arg(i);
            QString t;
            for (int line = 1; t.size() < 4900; ++line)
                t += QStringLiteral("%1. Převaz bércového vředu, okolí klidné, sekrece mírná; ošetřeno.\r\n").arg(line);
            return t.left(5000);
        }

        TestDatabase database;
        fb::Transaction trPac;
        fb::Transaction trDek;
        ds::QueryDataSet qPac;
        ds::QueryDataSet qDek;
    };

    // Prints and hands the preview to `inspect`; false when no preview came up.
    static bool print(Fixture& f, const std::function<void(report::PreviewDialog&)>& inspect)
    {
        ModalDriver driver;
        bool shown = false;
        driver.then([&](QWidget* w) {
            auto* preview = qobject_cast<report::PreviewDialog*>(w);
            shown = preview != nullptr;
            if (preview)
                inspect(*preview);
            w->close();
        });
        tisk_dekurzu(&f.qDek, &f.qPac, nullptr);
        return shown;
    }

    static void writeFile(const QString& file, const QByteArray& content)
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    QTemporaryDir m_dir;

private Q_SLOTS:
    void init() { AdresarProgramu = m_dir.path(); }
    void cleanup() { QFile::remove(m_dir.filePath("dekurz.fr3")); }
    void cleanupTestCase() { fb::ClientLibrary::shutdownAll(); }

    void templateBesideTheProgram()
    {
        AdresarProgramu = "/opt/velsora";
        QCOMPARE(sablona_dekurzu(), QString("/opt/velsora/dekurz.fr3"));
    }

    void missingTemplateShowsAnEmptyReport()
    {
        Fixture f;
        MessageRecorder messages;
        int pages = -1;
        QVERIFY(print(f, [&](report::PreviewDialog& p) { pages = p.prepared().pageCount(); }));
        QCOMPARE(pages, 0);
        QVERIFY(messages.messages.isEmpty());
    }

    void brokenTemplate_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("text") << QByteArray("dekurz") << "řádek 1: soubor neobsahuje XML";
        QTest::newRow("another XML") << QByteArray("<html><body/></html>")
                                     << "řádek 1: kořenový prvek „html“ není sestava (TfrxReport)";
    }
    void brokenTemplate()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        Fixture f;
        writeFile(sablona_dekurzu(), content);
        MessageRecorder messages;
        QVERIFY(!print(f, [](report::PreviewDialog&) {}));
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages.first().kind, ui::MessageKind::Error);
        QCOMPARE(messages.texts().first(),
            QStringLiteral("Šablonu sestavy „%1“ nelze načíst: %2")
                .arg(QDir::toNativeSeparators(sablona_dekurzu()), reason));
    }

    // The program's own template: the current patient in every page's header, the care
    // records newest first, each whole, and "strana N z M" below; the PDF reads the same.
    void careRecordSheet()
    {
        AdresarProgramu = QCoreApplication::applicationDirPath();
        QVERIFY2(QFile::exists(sablona_dekurzu()), "the build puts dekurz.fr3 beside the program");
        Fixture f;
        MessageRecorder messages;
        const QString pdf = m_dir.filePath("dekurz.pdf");
        const QString shots = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("../screenshots");
        QVERIFY(QDir().mkpath(shots));
        report::PreparedReport prepared;
        QVERIFY(print(f, [&](report::PreviewDialog& p) {
            prepared = p.prepared();
            p.findChild<QAction*>("acCelaStrana")->trigger();
            QVERIFY(p.grab().save(shots + "/dekurz-nahled.png"));
            // The long record goes on from one page to the next.
            int page = -1;
            for (int i = 1; i < prepared.pageCount() && page < 0; ++i)
                for (const report::PageItem& item : prepared.pages.at(i).items)
                    if (item.firstLine > 0 && item.lineCount > 0)
                        page = i;
            QVERIFY(page > 0);
            p.findChild<QAction*>("acSto")->trigger();
            report::PreviewView* view = p.view();
            view->verticalScrollBar()->setValue(qRound(view->pageRect(page).top() - view->viewport()->height() / 2.0));
            QVERIFY(view->viewport()->grab().save(shots + "/dekurz-zlom-stranky.png"));

            ModalDriver files;
            files.then([&](QWidget* w) {
                auto* fd = qobject_cast<QFileDialog*>(w);
                QVERIFY(fd);
                fd->selectFile(pdf);
                static_cast<QDialog*>(fd)->accept(); // QFileDialog::accept(), which reads the typed name
            });
            p.findChild<QAction*>("acPdf")->trigger();
        }));
        QVERIFY(messages.messages.isEmpty());
        QCOMPARE(f.qPac.recNo(), 2);
        QCOMPARE(f.qDek.recNo(), 1);

        const int total = prepared.pageCount();
        QVERIFY(total >= 3);
        QStringList all;
        for (int p = 0; p < total; ++p) {
            const QStringList texts = prepared.pageTexts(p);
            QVERIFY(texts.contains("Nováková Věra"));
            QVERIFY(texts.contains("ročník narození: 1938"));
            QVERIFY(texts.contains("Dlouhá 12, 530 02 Pardubice"));
            QVERIFY(texts.contains(QStringLiteral("strana %1 z %2").arg(p + 1).arg(total)));
            all += texts;
        }
        const QString joined = all.join('\n');
        QVERIFY(!joined.contains("Adámek"));
        QVERIFY(!joined.contains("jiného pacienta"));
        // Newest first, every record once, the long one whole across its page break.
        int last = records + 1;
        for (const QString& t : std::as_const(all)) {
            if (!t.startsWith(QStringLiteral("Návštěva ")))
                continue;
            const int n = t.section(':', 0, 0).mid(9).toInt();
            QVERIFY2(n < last, qPrintable(t));
            last = n;
        }
        QCOMPARE(all.count("ošetřující: MUDr. Jana Dvořáková"), records);
        QCOMPARE(all.filter(QRegularExpression("^\\d+\\.\\d+\\.2023$")).size(), records);
        QVERIFY(all.contains("příští návštěva: 15.1.2023 9:15"));
        QVERIFY(all.contains("příští návštěva:  "));
        QString longText;
        int parts = 0;
        for (const report::Page& page : prepared.pages)
            for (const report::PageItem& item : page.items)
                if (item.text && item.text->text().startsWith(QStringLiteral("1. Převaz")) && item.lineCount > 0) {
                    longText += item.shownText();
                    ++parts;
                }
        QVERIFY(parts >= 2);
        QCOMPARE(longText.replace(QChar::LineSeparator, u'\n'), Fixture::text(20).replace("\r\n", "\n"));

        const QString text = pdfText(pdf);
        QVERIFY2(text.contains("Dekurz – průběh ošetření"), qPrintable(text.left(300)));
        QVERIFY(text.contains("Nováková Věra"));
        QVERIFY(text.contains("Převaz bércového vředu, okolí klidné, sekrece mírná; ošetřeno."));
        QVERIFY(text.contains(QStringLiteral("strana 1 z %1").arg(total)));
        QVERIFY(text.contains(QStringLiteral("strana %1 z %1").arg(total)));
    }

    void templateIsReadAnewAtEveryPrint()
    {
        QFile source(QDir(QCoreApplication::applicationDirPath()).filePath("dekurz.fr3"));
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QByteArray xml = source.readAll();
        Fixture f;
        writeFile(sablona_dekurzu(), xml);
        QStringList first;
        QVERIFY(print(f, [&](report::PreviewDialog& p) { first = p.prepared().pageTexts(0); }));
        QVERIFY(first.contains("Dekurz – průběh ošetření"));
        writeFile(sablona_dekurzu(), QString::fromUtf8(xml).replace("průběh ošetření", "upravená šablona").toUtf8());
        QStringList second;
        QVERIFY(print(f, [&](report::PreviewDialog& p) { second = p.prepared().pageTexts(0); }));
        QVERIFY(second.contains("Dekurz – upravená šablona"));
    }
};

QTEST_MAIN(TestTiskDekurzu)
#include "test_tiskdekurzu.moc"
