#include "PdfText.h"
#include "ReportTestKit.h"
#include "platform/formats/Clock.h"
#include "platform/report/TextBlock.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QTemporaryDir>
#include <QTest>
#include <limits>

using report::PreparedReport;
using report::Report;

// The report engine: reading templates, reading data, breaking pages, PDF and the saved
// report.
class TestReport : public QObject
{
    Q_OBJECT

    // Values that a hand-made report holds once each.
    static constexpr double pageWidth = 777.0625, pageHeight = 1111.9375, rectLeft = 30.515625, textWidth = 456.125,
                            fontSize = 13.0625, originY = 41.09375, frameWidth = 1.515625, lineEnd = 600.015625,
                            gapY = 1.265625;

    // A page with a framed text in a colour of its own on a fill of its own, and a line.
    static PreparedReport markedReport()
    {
        report::TextStyle style;
        style.font.pixelSize = fontSize;
        style.font.color = QColor(0x12, 0x34, 0x56);
        style.gapY = gapY;
        report::PageItem text;
        text.rect = QRectF(rectLeft, 40.5, 500.25, 60.75);
        text.frame.sides = report::FrameLeft | report::FrameBottom;
        text.frame.width = frameWidth;
        text.fill = QColor(0xab, 0xcd, 0xef);
        text.text = std::make_shared<const report::TextBlock>(QStringLiteral("Označená sestava"), style, textWidth);
        text.lineCount = text.text->lineCount();
        text.textOrigin = QPointF(32.5, originY);
        report::PageItem line;
        line.kind = report::PageItem::Kind::Line;
        line.rect = QRectF(10.25, 120.25, 590.5, 0);
        line.line = QLineF(10.25, 120.25, lineEnd, 120.25);
        PreparedReport r;
        r.pages.append(report::Page { QSizeF(pageWidth, pageHeight), { text, line } });
        return r;
    }

    static PreparedReport build(const kit::Data& data, const QByteArray& xml = kit::templateXml())
    {
        Report r;
        r.loadFromXml(xml);
        data.attach(r);
        return r.prepare();
    }

    // Every page has the header and "strana i z N" once, nothing runs into the footer or
    // over the margins, and the records' texts come out whole, in order, each once.
    static void checkPages(const PreparedReport& prepared, const kit::Data& data)
    {
        const int total = prepared.pageCount();
        const qreal paper = 297 * report::pixelsPerMm;
        const qreal top = kit::topMarginMm * report::pixelsPerMm;
        const qreal footerTop = paper - kit::bottomMarginMm * report::pixelsPerMm - kit::footerHeight;
        QStringList titles;
        QStringList texts(data.texts.size());
        for (int p = 0; p < total; ++p) {
            const QStringList pageTexts = prepared.pageTexts(p);
            QCOMPARE(pageTexts.count(kit::headerText()), 1);
            QCOMPARE(pageTexts.count(QStringLiteral("strana %1 z %2").arg(p + 1).arg(total)), 1);
            int record = -1;
            for (const report::PageItem& item : prepared.pages.at(p).items) {
                QVERIFY2(item.rect.top() >= top - 0.01, qPrintable(QStringLiteral("page %1").arg(p + 1)));
                const QString text = item.shownText().replace(QChar::LineSeparator, u'\n');
                if (text.startsWith(QLatin1String("strana ")) || text == kit::headerText() || text.isEmpty()
                    || text == QLatin1String("hotovo"))
                    continue;
                QVERIFY2(item.rect.bottom() <= footerTop + 0.01,
                    qPrintable(QStringLiteral("page %1: %2 runs into the footer").arg(p + 1).arg(text.left(40))));
                if (text.startsWith(QStringLiteral("Záznam č. "))) {
                    titles << text;
                    record = text.mid(10).toInt() - 1;
                } else {
                    // A text going on from the page before belongs to the last record.
                    const int owner = record >= 0 ? record : int(titles.size()) - 1;
                    QVERIFY(owner >= 0);
                    texts[owner] += text;
                }
            }
        }
        QStringList expectedTitles;
        for (int i = 1; i <= data.texts.size(); ++i)
            expectedTitles << QStringLiteral("Záznam č. %1").arg(i);
        QCOMPARE(titles, expectedTitles);
        for (int i = 0; i < data.texts.size(); ++i)
            QCOMPARE(texts.at(i), data.texts.at(i));
    }

private Q_SLOTS:
    void cleanup() { fmt::Clock::reset(); }

    void paging_data()
    {
        QTest::addColumn<QList<int>>("lines");
        QTest::addColumn<int>("minPages");
        QTest::newRow("short records") << QList<int>(120, 2) << 5;
        QList<int> mixed;
        for (int i = 0; i < 40; ++i)
            mixed << (i % 7 == 3 ? 70 : 1 + i % 9);
        QTest::newRow("long records among short") << mixed << 8;
        QTest::newRow("one record longer than three pages") << QList<int> { 3, 190, 2 } << 4;
        QTest::newRow("a single line record") << QList<int> { 1 } << 1;
    }
    void paging()
    {
        QFETCH(QList<int>, lines);
        QFETCH(int, minPages);
        const kit::Data data(lines);
        const PreparedReport prepared = build(data);
        QVERIFY2(prepared.pageCount() >= minPages, qPrintable(QString::number(prepared.pageCount())));
        checkPages(prepared, data);
    }

    // Care records hold CR LF line ends as the Windows workstations stored them, or LF or CR
    // alone as other programs did: each prints as the same line break.
    void lineEndsPrintAlike_data()
    {
        QTest::addColumn<QString>("lineEnd");
        QTest::newRow("CR LF") << "\r\n";
        QTest::newRow("CR alone") << "\r";
        QTest::newRow("U+2028") << "\u2028";
    }
    void lineEndsPrintAlike()
    {
        QFETCH(QString, lineEnd);
        const kit::Data lf({ 3, 120 });
        kit::Data other({ 3, 120 });
        for (other.dataSet.first(); !other.dataSet.eof(); other.dataSet.next()) {
            other.dataSet.edit();
            other.dataSet.fieldByName("TEXT").setValue(
                other.dataSet.fieldByName("TEXT").asString().replace(u'\n', lineEnd));
            other.dataSet.post();
        }
        other.dataSet.first();
        const PreparedReport expected = build(lf);
        const PreparedReport prepared = build(other);
        QVERIFY(expected.pageCount() >= 2);
        QCOMPARE(prepared.pageCount(), expected.pageCount());
        for (int p = 0; p < expected.pageCount(); ++p)
            QCOMPARE(prepared.pageTexts(p), expected.pageTexts(p));
        checkPages(prepared, lf);
    }

    // A text longer than a page breaks between two lines: the lines before the break end
    // above the footer, the next page goes on right below its header.
    void longTextBreaksBetweenLines()
    {
        const kit::Data data({ 190 });
        const PreparedReport prepared = build(data);
        QVERIFY(prepared.pageCount() >= 3);
        const report::PageItem* head = nullptr;
        const report::PageItem* tail = nullptr;
        for (const report::PageItem& item : prepared.pages.at(0).items)
            if (item.lineCount > 10)
                head = &item;
        for (const report::PageItem& item : prepared.pages.at(1).items)
            if (item.lineCount > 10)
                tail = &item;
        QVERIFY(head && tail);
        QCOMPARE(tail->text, head->text);
        QCOMPARE(tail->firstLine, head->firstLine + head->lineCount);
        QVERIFY(!(head->frame.sides & report::FrameBottom));
        QVERIFY(!(tail->frame.sides & report::FrameTop));
        const qreal bodyTop = kit::topMarginMm * report::pixelsPerMm + 40;
        QCOMPARE(tail->rect.top(), bodyTop);
    }

    // Only text goes on over a page break. However tall a template makes a band of lines
    // or empty space, it takes one page, not thousands (a template is data: it must not
    // be able to stall the program).
    void tallBandsWithoutText_data()
    {
        QTest::addColumn<QString>("band");
        QTest::addColumn<QString>("summary");
        QTest::newRow("a line taller than a thousand pages")
            << R"(<TfrxLineView Left="0" Top="0" Width="10" Height="1e6"/>)"
            << R"(<TfrxReportSummary Height="1e6"><TfrxLineView Left="0" Top="0" Width="10" Height="1e6"/></TfrxReportSummary>)";
        QTest::newRow("a short text in a tall object")
            << "" << R"(<TfrxReportSummary Height="1e6" AllowSplit="True"><TfrxMemoView Left="0" Top="0" Width="100" Height="1e6" Text="hotovo"/></TfrxReportSummary>)";
    }
    void tallBandsWithoutText()
    {
        QFETCH(QString, band);
        QFETCH(QString, summary);
        const kit::Data data({ 3, 4, 2 });
        const PreparedReport prepared = build(data, kit::templateXml(band, summary));
        QVERIFY2(prepared.pageCount() <= 3, qPrintable(QString::number(prepared.pageCount())));
        checkPages(prepared, data);
        int done = 0;
        for (int p = 0; p < prepared.pageCount(); ++p)
            done += int(prepared.pageTexts(p).count(QStringLiteral("hotovo")));
        QCOMPARE(done, summary.contains(QLatin1String("hotovo")) ? 1 : 0);
    }

    void fieldText_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("printed");
        QTest::newRow("NULL") << QVariant() << "";
        QTest::newRow("date") << QVariant(QDate(2021, 3, 5)) << "5.3.2021";
        QTest::newRow("time") << QVariant(QTime(8, 5, 30)) << "8:05";
        QTest::newRow("date and time") << QVariant(QDateTime(QDate(2021, 3, 5), QTime(14, 30))) << "5.3.2021 14:30";
        QTest::newRow("date at midnight") << QVariant(QDateTime(QDate(2021, 3, 5), QTime(0, 0))) << "5.3.2021";
        QTest::newRow("number") << QVariant(12.5) << "12,5";
        QTest::newRow("whole number") << QVariant(1938) << "1938";
        QTest::newRow("Czech text") << QVariant("Žluťoučký kůň") << "Žluťoučký kůň";
        QTest::newRow("brackets in the data stay as they are")
            << QVariant("[Page#] [d.\"POLE\"]") << "[Page#] [d.\"POLE\"]";
    }
    void fieldText()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, printed);
        ds::ClientDataSet d({ { "POLE", ds::FieldType::Any, 0 } });
        d.createDataSet();
        d.append();
        d.fieldByName("POLE").setValue(value);
        d.post();
        QHash<QString, std::shared_ptr<const report::DataSource>> sources;
        sources.insert("d", std::make_shared<report::DataSetSource>(report::DataSetSource::allRows(&d)));
        // Dataset and field names in any letter case.
        QCOMPARE(report::expandText("<[D.\"pole\"]>", sources, {}, 1, 1), "<" + printed + ">");
        QCOMPARE(report::expandText("[d.POLE]", sources, {}, 1, 1), printed);
    }

    void references_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("printed");
        QTest::newRow("page numbers") << "strana [Page#] z [TotalPages#]"
                                      << "strana 2 z 5";
        QTest::newRow("date") << "vytištěno [Date]"
                              << "vytištěno 7.4.2024";
        QTest::newRow("unknown field of a known dataset") << "<[d.\"NIC\"]>"
                                                          << "<>";
        QTest::newRow("unknown dataset stays as written") << "[jiny.\"POLE\"]"
                                                          << "[jiny.\"POLE\"]";
        QTest::newRow("no expressions") << "[1 + 1] [Copy(d.POLE, 1, 2)]"
                                        << "[1 + 1] [Copy(d.POLE, 1, 2)]";
    }
    void references()
    {
        QFETCH(QString, text);
        QFETCH(QString, printed);
        fmt::Clock::setNow(QDateTime(QDate(2024, 4, 7), QTime(10, 0)));
        ds::ClientDataSet d({ { "POLE", ds::FieldType::String, 0 } });
        d.createDataSet();
        QHash<QString, std::shared_ptr<const report::DataSource>> sources;
        sources.insert("d", std::make_shared<report::DataSetSource>(report::DataSetSource::allRows(&d)));
        QCOMPARE(report::expandText(text, sources, {}, 2, 5), printed);
    }

    // "pacienti" prints only the current patient, read without moving the cursor.
    void oneRowSource_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("printed");
        QTest::newRow("the second of three") << 1 << QStringList { "Bartoš" };
        QTest::newRow("no current row") << -1 << QStringList();
        QTest::newRow("past the end") << 3 << QStringList();
    }
    void oneRowSource()
    {
        QFETCH(int, row);
        QFETCH(QStringList, printed);
        ds::ClientDataSet d({ { "PRIJMENI", ds::FieldType::String, 20 } });
        d.createDataSet();
        for (const char* name : { "Adámek", "Bartoš", "Čermák" }) {
            d.append();
            d.fieldByName("PRIJMENI").setValue(QString::fromUtf8(name));
            d.post();
        }
        d.setRecNo(3);
        Report r;
        r.loadFromXml(R"(<TfrxReport><TfrxReportPage><TfrxMasterData Height="20" DataSetName="Pacienti">
            <TfrxMemoView Width="200" Height="20" Text="[pacienti.&quot;prijmeni&quot;]"/>
            </TfrxMasterData></TfrxReportPage></TfrxReport>)");
        r.setDataSource("PACIENTI", std::make_shared<report::DataSetSource>(report::DataSetSource::oneRow(&d, row)));
        const PreparedReport prepared = r.prepare();
        QCOMPARE(prepared.pageCount(), 1);
        QCOMPARE(prepared.pageTexts(0), printed);
        QCOMPARE(d.recNo(), 3);
    }

    void unknownObjectsAreSkipped()
    {
        const kit::Data data({ 2, 2 });
        const QByteArray xml = kit::templateXml(
            R"(<TfrxPictureView Left="600" Top="0" Width="90" Height="40" Picture.PropData="0446"/>
               <TfrxMemoView Left="400" Top="4" Width="200" Height="20" Text="hotovo" Highlight.Font.Color="255" Tag="7"/>)",
            R"(<TfrxGroupHeader Height="30" Condition="data.&quot;NAZEV&quot;"/>
               <TfrxHeader Height="20"><TfrxMemoView Width="100" Height="20" Text="záhlaví dat"/></TfrxHeader>)");
        Report r;
        r.loadFromXml(xml);
        QCOMPARE(r.reportTemplate().skippedObjects, 3);
        data.attach(r);
        const PreparedReport prepared = r.prepare();
        QCOMPARE(prepared.pageTexts(0).count("hotovo"), 2);
        QVERIFY(!prepared.pageTexts(0).contains("záhlaví dat"));
        checkPages(prepared, data);
    }

    void brokenTemplate_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not XML") << QByteArray("Dekurz") << "řádek 1: soubor neobsahuje XML";
        QTest::newRow("cut short") << kit::templateXml().left(600) << "chyba XML";
        QTest::newRow("another root") << QByteArray("<Report><ReportPage/></Report>")
                                      << "řádek 1: kořenový prvek „Report“ není sestava (TfrxReport)";
        QTest::newRow("a length that is no number") << QByteArray(
            "<TfrxReport><TfrxReportPage><TfrxMasterData Height=\"dvacet\"/></TfrxReportPage></TfrxReport>")
                                                    << "řádek 1: hodnota „dvacet“ atributu Height není číslo";
        QTest::newRow("a length without end") << QByteArray(
            "<TfrxReport><TfrxReportPage><TfrxMasterData Height=\"inf\"/></TfrxReportPage></TfrxReport>")
                                              << "řádek 1: hodnota „inf“ atributu Height není číslo";
        // Numbers beyond what a layout holds, and colours that are none.
        const auto memo = [](const char* attributes) {
            return kit::templateXml(
                QStringLiteral(R"(<TfrxMemoView Left="0" Top="0" Width="100" Height="20" Text="x" %1/>)")
                    .arg(QString::fromUtf8(attributes)));
        };
        QTest::newRow("a font height beyond the range of whole numbers")
            << memo(R"(Font.Height="-1e11")") << "hodnota „-1e11“ atributu Font.Height je mimo povolené meze";
        QTest::newRow("a font size beyond every font")
            << memo(R"(Font.Size="1e6")") << "hodnota „1e6“ atributu Font.Size je mimo povolené meze";
        QTest::newRow("a width beyond every length")
            << QByteArray(R"(<TfrxReport><TfrxReportPage><TfrxMasterData Height="20">
                <TfrxMemoView Width="1e300" Height="20"/></TfrxMasterData></TfrxReportPage></TfrxReport>)")
            << "řádek 2: hodnota „1e300“ atributu Width je mimo povolené meze";
        QTest::newRow("a gap beyond every length")
            << memo(R"(GapX="-2e9")") << "hodnota „-2e9“ atributu GapX je mimo povolené meze";
        QTest::newRow("a paper a kilometre wide")
            << QByteArray(R"(<TfrxReport><TfrxReportPage PaperWidth="1000000"/></TfrxReport>)")
            << "řádek 1: hodnota „1000000“ atributu PaperWidth je mimo povolené meze";
        QTest::newRow("a margin beyond every paper")
            << QByteArray(R"(<TfrxReport><TfrxReportPage TopMargin="-1e7"/></TfrxReport>)")
            << "řádek 1: hodnota „-1e7“ atributu TopMargin je mimo povolené meze";
        QTest::newRow("a colour name that is none")
            << memo(R"(Font.Color="modrá")") << "hodnota „modrá“ atributu Font.Color není barva";
        QTest::newRow("a colour beyond 32 bits")
            << memo(R"(Fill.BackColor="99999999999")") << "hodnota „99999999999“ atributu Fill.BackColor není barva";
        QTest::newRow("a frame colour of stray hex digits")
            << memo(R"(Frame.Color="$12G4")") << "hodnota „$12G4“ atributu Frame.Color není barva";
    }
    void brokenTemplate()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString file = dir.filePath("dekurz.fr3");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        Report r;
        r.loadFromXml(kit::templateXml());
        try {
            r.loadFromFile(file);
            QFAIL("no error");
        } catch (const report::TemplateError& e) {
            QVERIFY2(e.reason().contains(reason), qPrintable(e.reason()));
        }
        QVERIFY(r.isEmpty());
        QCOMPARE(r.prepare().pageCount(), 0);
    }

    // Printing reads a template as far as the end of its root element: whatever follows,
    // even text that is no XML, does not stop a template that prints from printing.
    void textAfterTheRootDoesNotStopPrinting_data()
    {
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("an unclosed tag") << QByteArray("<neuzavreno");
        QTest::newRow("a second root element") << QByteArray("<TfrxReport/>\n");
        QTest::newRow("plain text") << QString("konec šablony\n").toUtf8();
    }
    void textAfterTheRootDoesNotStopPrinting()
    {
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QString file = dir.filePath("dekurz.fr3");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kit::templateXml() + after);
        f.close();
        const kit::Data data({ 3, 70, 2 });
        Report r;
        QVERIFY(r.loadFromFile(file));
        data.attach(r);
        checkPages(r.prepare(), data);
    }

    void missingTemplateGivesEmptyReport()
    {
        QTemporaryDir dir;
        Report r;
        r.loadFromXml(kit::templateXml());
        QVERIFY(!r.loadFromFile(dir.filePath("dekurz.fr3")));
        QVERIFY(r.isEmpty());
        QCOMPARE(r.fileName(), dir.filePath("dekurz.fr3"));
        QCOMPARE(r.prepare().pageCount(), 0);
    }

    void arialPrintsInAMetricCompatibleFont()
    {
        report::FontSpec arial;
        arial.family = "Arial";
        QCOMPARE(QFontInfo(report::printedFont(arial)).family(), QString("Liberation Sans"));
    }

    void pdfKeepsCzechTextAndPageNumbers()
    {
        const kit::Data data({ 3, 120, 4 });
        const PreparedReport prepared = build(data);
        QTemporaryDir dir;
        const QString file = dir.filePath("sestava.pdf");
        QCOMPARE(prepared.writePdf(file, "Zkouška"), QString());
        const QString text = pdfText(file);
        const int total = prepared.pageCount();
        QVERIFY2(
            text.contains("Záznam 2, řádek 77: Příliš žluťoučký kůň úpěl ďábelské ódy."), qPrintable(text.left(300)));
        QVERIFY(text.contains(kit::headerText()));
        for (int p = 1; p <= total; ++p)
            QVERIFY2(text.contains(QStringLiteral("strana %1 z %2").arg(p).arg(total)), qPrintable(QString::number(p)));
        QCOMPARE(text.count(QChar(u'\f')), total);
    }

    void pdfOfAnEmptyReportIsRefused()
    {
        QTemporaryDir dir;
        QVERIFY(!PreparedReport().writePdf(dir.filePath("x.pdf")).isEmpty());
        QVERIFY(!QFile::exists(dir.filePath("x.pdf")));
    }

    void savedReportOpensAsItWasSaved()
    {
        const kit::Data data({ 5, 90, 3, 12 });
        const PreparedReport prepared = build(data);
        QTemporaryDir dir;
        const QString file = dir.filePath("dekurz.sestava");
        QCOMPARE(prepared.save(file), QString());
        QString error;
        const std::optional<PreparedReport> opened = PreparedReport::open(file, &error);
        QVERIFY2(opened, qPrintable(error));
        QCOMPARE(opened->pageCount(), prepared.pageCount());
        for (int p = 0; p < prepared.pageCount(); ++p) {
            QCOMPARE(opened->pages.at(p).size, prepared.pages.at(p).size);
            QCOMPARE(opened->pageTexts(p), prepared.pageTexts(p));
            QCOMPARE(opened->pages.at(p).items.size(), prepared.pages.at(p).items.size());
        }
    }

    // The colours of a report saved by this program come back as they were: RGB ones and
    // none where there is none.
    void savedColoursOpenAsTheyWereSaved()
    {
        const PreparedReport prepared = markedReport();
        QTemporaryDir dir;
        const QString file = dir.filePath("x.sestava");
        QCOMPARE(prepared.save(file), QString());
        QString error;
        const std::optional<PreparedReport> opened = PreparedReport::open(file, &error);
        QVERIFY2(opened, qPrintable(error));
        const QList<report::PageItem>& saved = prepared.pages.first().items;
        const QList<report::PageItem>& read = opened->pages.first().items;
        QCOMPARE(read.size(), saved.size());
        // A colour's kind, as the first byte a stream writes of it.
        const auto kind = [](const QColor& c) {
            QByteArray bytes;
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << c;
            return int(bytes.at(0));
        };
        for (int i = 0; i < saved.size(); ++i) {
            QCOMPARE(read.at(i).fill, saved.at(i).fill);
            QCOMPARE(kind(read.at(i).fill), kind(saved.at(i).fill));
            QCOMPARE(read.at(i).frame.color, saved.at(i).frame.color);
            QCOMPARE(kind(read.at(i).frame.color), int(QColor::Rgb));
        }
        QVERIFY(!read.at(1).fill.isValid());
        QCOMPARE(read.at(0).text->style().font.color, QColor(0x12, 0x34, 0x56));
        QCOMPARE(kind(read.at(0).text->style().font.color), int(QColor::Rgb));
    }

    void brokenSavedReport_data()
    {
        QTest::addColumn<int>("keep"); // bytes of a good file kept; -1: another file
        QTest::newRow("another file") << -1;
        QTest::newRow("cut short") << 2000;
        QTest::newRow("only the header") << 6;
    }
    void brokenSavedReport()
    {
        QFETCH(int, keep);
        QTemporaryDir dir;
        const QString file = dir.filePath("x.sestava");
        QByteArray bytes = kit::templateXml();
        if (keep >= 0) {
            QCOMPARE(build(kit::Data({ 30, 30 })).save(file), QString());
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            bytes = f.readAll().left(keep);
        }
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        QString error;
        QVERIFY(!PreparedReport::open(file, &error));
        QVERIFY(error == "soubor není uložená sestava" || error == "soubor sestavy je poškozený");
    }

    // A saved report whose numbers are no numbers, or beyond what a template may give, or
    // whose colours are none, is refused. The cases change one value of a good file.
    void hostileSavedReport_data()
    {
        QTest::addColumn<QByteArray>("value"); // a value the good file holds once
        QTest::addColumn<QByteArray>("replacement");
        const auto number = [](double v) {
            QByteArray bytes;
            QDataStream(&bytes, QIODevice::WriteOnly) << v;
            return bytes;
        };
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("a font size that is NaN") << number(fontSize) << number(nan);
        QTest::newRow("a font size beyond whole numbers") << number(fontSize) << number(1e11);
        QTest::newRow("a text width that is NaN") << number(textWidth) << number(nan);
        QTest::newRow("a page width that is NaN") << number(pageWidth) << number(nan);
        QTest::newRow("an endless page") << number(pageHeight) << number(inf);
        QTest::newRow("a page larger than any paper") << number(pageWidth) << number(1e6);
        QTest::newRow("a rectangle that is NaN") << number(rectLeft) << number(nan);
        QTest::newRow("a text that starts at infinity") << number(originY) << number(-inf);
        QTest::newRow("a frame width that is NaN") << number(frameWidth) << number(nan);
        QTest::newRow("a line beyond every length") << number(lineEnd) << number(1e300);
        QTest::newRow("a gap that is NaN") << number(gapY) << number(nan);
        // A colour: its kind, then alpha, red, green and blue in 16 bits and a pad. A kind
        // beyond the few QColor knows must be refused before a QColor holds it.
        const QByteArray color = QByteArray::fromHex("01ffff121234345656");
        const QByteArray fill = QByteArray::fromHex("01ffffababcdcdefef");
        QTest::newRow("a colour of no known kind") << color << QByteArray::fromHex("2affff121234345656");
        QTest::newRow("a colour of a kind below every kind") << color << QByteArray::fromHex("ffffff121234345656");
        QTest::newRow("a colour of the lowest kind a byte holds") << color << QByteArray::fromHex("80ffff121234345656");
        QTest::newRow("a fill of a kind just past the known ones") << fill << QByteArray::fromHex("06ffffababcdcdefef");
        QTest::newRow("a text in no colour") << color << QByteArray::fromHex("00ffff121234345656");
        // Kinds that QColor knows but this program never writes: one of floating-point parts
        // (opaque red, equal to its RGB copy), and one in HSV.
        QTest::newRow("a fill in extended RGB") << fill << QByteArray::fromHex("053c003c0000000000");
        QTest::newRow("a fill in HSV") << fill << QByteArray::fromHex("02ffff121234345656");
    }
    void hostileSavedReport()
    {
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, replacement);
        QTemporaryDir dir;
        const QString file = dir.filePath("x.sestava");
        QCOMPARE(markedReport().save(file), QString());
        QString error;
        QVERIFY2(PreparedReport::open(file, &error), qPrintable(error));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray bytes = f.readAll();
        f.close();
        const qsizetype at = bytes.indexOf(value);
        QVERIFY(at >= 0 && bytes.lastIndexOf(value) == at);
        bytes.replace(at, value.size(), replacement);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        QVERIFY(!PreparedReport::open(file, &error));
        QCOMPARE(error, QString("soubor sestavy je poškozený"));
    }

    void search_data()
    {
        QTest::addColumn<QString>("needle");
        QTest::addColumn<int>("hits");
        QTest::newRow("one record's line") << "záznam 3, ŘÁDEK 40:" << 1;
        QTest::newRow("in every record's title") << "záznam č." << 4;
        QTest::newRow("nowhere") << "ibuprofen" << 0;
    }
    void search()
    {
        QFETCH(QString, needle);
        QFETCH(int, hits);
        const PreparedReport prepared = build(kit::Data({ 2, 60, 80, 2 }));
        int found = 0;
        for (report::Match m = prepared.find(needle); m.isValid(); m = prepared.find(needle, m)) {
            ++found;
            const report::PageItem& item = prepared.pages.at(m.page).items.at(m.item);
            QCOMPARE(item.text->text().mid(m.start, m.length).toLower(), needle.toLower());
            const QList<QRectF> rects = prepared.matchRects(m);
            QVERIFY(!rects.isEmpty());
            for (const QRectF& r : rects)
                QVERIFY(item.rect.adjusted(-1, -1, 1, 1).contains(r));
            QVERIFY(found <= hits);
        }
        QCOMPARE(found, hits);
    }

    // Five hundred records, read from memory: built and written as PDF at once. The time
    // is reported for the record, not judged.
    void fiveHundredRecords()
    {
        QList<int> lines;
        for (int i = 0; i < 500; ++i)
            lines << 2 + i % 11;
        const kit::Data data(lines);
        QTemporaryDir dir;
        QElapsedTimer timer;
        timer.start();
        const PreparedReport prepared = build(data);
        const qint64 built = timer.elapsed();
        QCOMPARE(prepared.writePdf(dir.filePath("500.pdf")), QString());
        qInfo(
            "500 records: %d pages, built in %lld ms, with PDF %lld ms", prepared.pageCount(), built, timer.elapsed());
        checkPages(prepared, data);
    }
};

QTEST_MAIN(TestReport)
#include "test_report.moc"
