/*
 * Drives the report preview dialog as a user would, through its QAction objects found by object
 * name and through mouse input, and checks zoom, paging, search, saving and reopening prepared
 * reports, PDF export, printing, page setup and template editing. Each test builds a Fixture,
 * which writes a template into a temporary folder, loads it into a Report, attaches test data and
 * shows a PreviewDialog on that report. Modal dialogs that an action opens are handled by
 * callbacks queued on a ModalDriver before the action is triggered. Messages shown to the user are
 * captured by a MessageRecorder. Write failures run inside runInChild under a size limit or a
 * read-only folder, and the child reports its messages back as UTF-8 text.
 */
#include "ChildProcess.h"
#include "MessageRecorder.h"
#include "ModalDriver.h"
#include "PdfText.h"
#include "ReportTestKit.h"
#include "platform/report/PreviewDialog.h"
#include "platform/report/PreviewView.h"
#include "platform/report/Report.h"
#include "platform/report/TemplateEditor.h"

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

using report::PreviewDialog;
using report::PreviewView;

// The preview window driven as a user drives it.
class TestReportPreview : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        // The steps run in a fixed order: the template file is written before the report loads it,
        // the data is attached to the loaded report, and only then is the dialog built on it. The
        // dialog is shown and exposed so that viewport sizes and scroll bars hold real values for
        // the zoom and pixel checks. The default list is passed to kit::Data as it stands.
        explicit Fixture(const QList<int>& lines = { 2, 60, 80, 3, 40, 2 })
            : data(lines)
        {
            file = dir.filePath("sestava.fr3");
            writeTemplate(kit::templateXml());
            report.loadFromFile(file);
            data.attach(report);
            dialog = std::make_unique<PreviewDialog>(&report);
            dialog->resize(900, 700);
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        }

        // Overwrites the template file in place. Tests that call this after construction change
        // only what the template editor will open, because the preview was already built from the
        // first template.
        void writeTemplate(const QByteArray& xml)
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(xml);
        }

        // Looks up the action by object name and requires it to be enabled before triggering it. A
        // missing or disabled action therefore fails the test under that action's name, instead of
        // the test going on to check a result that never happened.
        void trigger(const char* action)
        {
            QAction* a = dialog->findChild<QAction*>(action);
            QVERIFY2(a, action);
            QVERIFY2(a->isEnabled(), action);
            a->trigger();
        }

        // Both accessors go through the dialog, so they reflect whatever report it currently
        // shows: one built from the template, or a saved report that was opened.
        PreviewView* view() const { return dialog->view(); }
        int pages() const { return dialog->prepared().pageCount(); }

        // Members are destroyed in reverse order of declaration. The dialog, which holds a pointer
        // to report, goes first, and the temporary folder is removed last, after everything that
        // used its files.
        QTemporaryDir dir;
        QString file;
        kit::Data data;
        report::Report report;
        std::unique_ptr<PreviewDialog> dialog;
    };

    // A title with no-break spaces and a line separator in one text.
    static QString titleText() { return QStringLiteral("MUDr.\u00A0Jana Nováková\u2028ordinace\u00A0č.\u00A02"); }

    // True only when the file opens and every byte is written. A short write counts as failure.
    static bool writeFile(const QString& file, const QByteArray& content)
    {
        QFile f(file);
        return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
    }

    // An unreadable or missing file yields a fixed marker instead of an empty array, so a
    // comparison before and after still says something when the file is absent.
    static QByteArray readFile(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }

    // Picks `file` in the file dialog that the action opens.
    static void chooseInFileDialog(ModalDriver& driver, const QString& file)
    {
        // The callback receives the next modal widget. A widget that is not a QFileDialog fails
        // the test inside the callback.
        driver.then([file](QWidget* w) {
            auto* fd = qobject_cast<QFileDialog*>(w);
            QVERIFY(fd);
            fd->selectFile(file);
            static_cast<QDialog*>(fd)->accept(); // QFileDialog::accept(), which reads the typed name
        });
    }

private Q_SLOTS:
    // Each row pairs a zoom action with the fit that it must produce. The fit names are compared
    // as plain strings in zoom().
    void zoom_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("fits"); // "zoom 1", "width", "page"
        QTest::newRow("100 %") << "acSto"
                               << "zoom 1";
        QTest::newRow("page width") << "acSirka"
                                    << "width";
        QTest::newRow("whole page") << "acCelaStrana"
                                    << "page";
    }
    // The zoom starts at 0.3 so that every action has to change it. After the fit is checked, one
    // zoom in and two zoom outs must land at one step below the fitted zoom. For the 100 % row:
    // 1.0 becomes 1.25, then 1.0, then 0.8, and the status must then contain "80 %".
    void zoom()
    {
        QFETCH(QString, action);
        QFETCH(QString, fits);
        Fixture f;
        f.view()->setZoom(0.3);
        f.trigger(qPrintable(action));
        const QRectF page = f.view()->pageRect(0);
        const QSize viewport = f.view()->viewport()->size();
        // The width and page checks compare the page rectangle with the viewport size, using the
        // fixed offsets written here and a one-pixel tolerance for width.
        if (fits == "zoom 1")
            QCOMPARE(f.view()->zoom(), 1.0);
        else if (fits == "width")
            QVERIFY(qAbs(page.width() - (viewport.width() - 24)) < 1);
        else
            QVERIFY(page.height() <= viewport.height() - 23 && page.width() <= viewport.width());
        const qreal before = f.view()->zoom();
        f.trigger("acZvetsit");
        // QCOMPARE on qreal compares fuzzily, so the product with 1.25 need not match bit for bit.
        QCOMPARE(f.view()->zoom(), before * 1.25);
        f.trigger("acZmensit");
        f.trigger("acZmensit");
        QCOMPARE(f.view()->zoom(), before / 1.25);
        QVERIFY(f.dialog->statusText().contains(QStringLiteral("%1 %").arg(qRound(before / 1.25 * 100))));
    }

    // The spin box counts pages from 1, while currentPage counts from 0. Setting the spin to 4
    // must show page index 3, and the status names it as page 4. At least five pages are required
    // so that value exists.
    void navigation()
    {
        Fixture f;
        const int n = f.pages();
        QVERIFY(n >= 5);
        auto* spin = f.dialog->findChild<QSpinBox*>("scStrana");
        f.trigger("acPosledni");
        QCOMPARE(f.view()->currentPage(), n - 1);
        QCOMPARE(spin->value(), n);
        f.trigger("acPredchozi");
        QCOMPARE(f.view()->currentPage(), n - 2);
        f.trigger("acPrvni");
        QCOMPARE(f.view()->currentPage(), 0);
        f.trigger("acDalsi");
        QCOMPARE(f.view()->currentPage(), 1);
        spin->setValue(4);
        QCOMPARE(f.view()->currentPage(), 3);
        QVERIFY(f.dialog->statusText().startsWith(QStringLiteral("Strana 4 z %1").arg(n)));
    }

    // Searches for a text that lies on a later page. It checks that the view jumps there and
    // paints a highlight over the hit, that a repeated search wraps back to the same single
    // occurrence, and that a text absent from the report clears the match and shows exactly one
    // message.
    void searchHighlightsAndMovesOn()
    {
        Fixture f;
        MessageRecorder messages;
        auto* search = f.dialog->findChild<QLineEdit*>("scHledat");
        search->setText("Záznam 3, řádek 70:");
        f.trigger("acHledat");
        const report::Match m = f.view()->match();
        QVERIFY(m.isValid());
        QVERIFY(m.page >= 2);
        QCOMPARE(f.view()->currentPage(), m.page);
        // The highlight is painted over the found words.
        const QRectF hit = f.dialog->prepared().matchRects(m).first();
        const QRectF page = f.view()->pageRect(m.page);
        // The match rectangles are in page units. Scaling them by the on-screen page width over
        // the page's own width, offsetting by the page's top-left corner and subtracting both
        // scroll positions gives viewport pixel coordinates.
        const qreal scale = page.width() / f.dialog->prepared().pages.at(m.page).size.width();
        const QPoint at = (page.topLeft() + hit.center() * scale).toPoint()
            - QPoint(f.view()->horizontalScrollBar()->value(), f.view()->verticalScrollBar()->value());
        const QImage shot = f.view()->viewport()->grab().toImage();
        QVERIFY(f.view()->viewport()->rect().contains(at));
        bool marked = false;
        // The scan covers 41 pixels along the row through the hit's centre, so that a highlight
        // slightly off the centre still counts. It stops at the first pixel that passes the colour
        // test.
        for (int dx = -20; dx <= 20 && !marked; ++dx) {
            const QColor c = shot.pixelColor(at.x() + dx, at.y());
            marked = c.red() > 200 && c.blue() < 180;
        }
        QVERIFY(marked);
        // The next search of a text found once comes round to it again.
        f.trigger("acHledat");
        QCOMPARE(f.view()->match().page, m.page);
        QCOMPARE(f.view()->match().start, m.start);
        search->setText("ibuprofen");
        f.trigger("acHledat");
        QVERIFY(!f.view()->match().isValid());
        QCOMPARE(messages.texts(), QStringList { QStringLiteral("Text „ibuprofen“ nebyl nalezen.") });
    }

    // At 100 % zoom, dragging from y 400 to y 250 must scroll the view down by the 150 pixels
    // dragged. In zoom-tool mode, a left click must multiply the zoom by 1.25 and a right click
    // must divide it back.
    void handAndZoomTools()
    {
        Fixture f;
        f.trigger("acSto");
        QWidget* vp = f.view()->viewport();
        const int before = f.view()->verticalScrollBar()->value();
        QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(300, 400));
        // The move event is built by hand so that it carries the held left button in its buttons()
        // while the button that caused it is none, as a real drag move does.
        QMouseEvent move(QEvent::MouseMove, QPointF(300, 250), vp->mapToGlobal(QPointF(300, 250)), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &move);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(300, 250));
        QCOMPARE(f.view()->verticalScrollBar()->value(), before + 150);

        f.trigger("acLupa");
        QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint(200, 200));
        QCOMPARE(f.view()->zoom(), 1.25);
        QTest::mouseClick(vp, Qt::RightButton, {}, QPoint(200, 200));
        QCOMPARE(f.view()->zoom(), 1.0);
    }

    // Saves the prepared report through the file dialog, then opens it in a second dialog that has
    // no report. That dialog starts with no pages and with printing and editing disabled. After
    // opening the file it must show the same number of pages with the same texts, name the saved
    // report in its status and enable PDF export.
    void saveAndOpenPreparedReport()
    {
        Fixture f;
        const QString saved = f.dir.filePath("uložená.sestava");
        ModalDriver driver;
        chooseInFileDialog(driver, saved);
        f.trigger("acUlozit");
        QVERIFY(driver.done());
        QVERIFY(QFile::exists(saved));

        PreviewDialog other(nullptr);
        QCOMPARE(other.prepared().pageCount(), 0);
        QVERIFY(!other.findChild<QAction*>("acTisk")->isEnabled());
        QVERIFY(!other.findChild<QAction*>("acUpravit")->isEnabled());
        chooseInFileDialog(driver, saved);
        other.findChild<QAction*>("acOtevrit")->trigger();
        QCOMPARE(other.prepared().pageCount(), f.pages());
        for (int p = 0; p < f.pages(); ++p)
            QCOMPARE(other.prepared().pageTexts(p), f.dialog->prepared().pageTexts(p));
        QVERIFY(other.statusText().contains("Uložená sestava"));
        QVERIFY(other.findChild<QAction*>("acPdf")->isEnabled());
    }

    // Offers the template file itself to the open action. It must be refused with exactly one
    // error message, and the status must still name the template, so the shown report is left as
    // it was.
    void openingAFileThatIsNoReport()
    {
        Fixture f;
        MessageRecorder messages;
        ModalDriver driver;
        chooseInFileDialog(driver, f.file);
        f.trigger("acOtevrit");
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages.first().kind, ui::MessageKind::Error);
        QVERIFY(messages.texts().first().endsWith("nelze otevřít: soubor není uložená sestava"));
        QVERIFY(f.dialog->statusText().contains("Šablona:"));
    }

    // The name is chosen without a suffix, and the PDF is then read from the .pdf file. The last
    // page's footer, page N of N, must appear in its text.
    void quickExportToPdf()
    {
        Fixture f;
        const QString pdf = f.dir.filePath("dekurz.pdf");
        ModalDriver driver;
        chooseInFileDialog(driver, f.dir.filePath("dekurz")); // the suffix comes by itself
        f.trigger("acPdf");
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("strana %1 z %1").arg(f.pages())), qPrintable(text.left(200)));
    }

    // Printing goes through the system's print dialog; the pages chosen there print.
    void printing()
    {
        Fixture f;
        ModalDriver driver;
        bool asked = false;
        driver.then([&](QWidget* w) {
            asked = w->inherits("QAbstractPrintDialog");
            static_cast<QDialog*>(w)->reject();
        });
        f.trigger("acTisk");
        QVERIFY(asked);

        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(f.dir.filePath("tisk.pdf"));
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        f.dialog->prepared().print(printer);
        const QString text = pdfText(printer.outputFileName());
        const int n = f.pages();
        QVERIFY(text.contains(QStringLiteral("strana 2 z %1").arg(n)));
        QVERIFY(text.contains(QStringLiteral("strana 3 z %1").arg(n)));
        QVERIFY(!text.contains(QStringLiteral("strana 1 z %1").arg(n)));
        // Two form-feed characters in the extracted text match the two printed pages.
        QCOMPARE(text.count(QChar(u'\f')), 2);
    }

    // The page-setup dialog is only checked for its class and rejected. Landscape is then applied
    // directly. The first page must become wider than tall, the report must need more pages, and
    // the first page's footer must carry the new page total.
    void pageSetupRebuildsTheReport()
    {
        Fixture f;
        ModalDriver driver;
        bool asked = false;
        driver.then([&](QWidget* w) {
            asked = w->inherits("QPageSetupDialog");
            static_cast<QDialog*>(w)->reject();
        });
        f.trigger("acVzhledStranky");
        QVERIFY(asked);
        const int portrait = f.pages();
        report::PageSetup landscape = f.report.pageSetup();
        landscape.landscape = true;
        f.dialog->applyPageSetup(landscape);
        const report::Page& page = f.dialog->prepared().pages.first();
        QVERIFY(page.size.width() > page.size.height());
        QVERIFY(f.pages() > portrait);
        QVERIFY(f.dialog->prepared().pageTexts(0).contains(QStringLiteral("strana 1 z %1").arg(f.pages())));
    }

    // A file that cannot be written whole: a full disk (a file size limit stands in for
    // one), or a folder the user may not write to. The message names the file and why,
    // the file is as it was, and no temporary file is left beside it.
    void writeFailures_data()
    {
        // The kind of file selects which dialog method or editor action writes it, and which
        // message text is expected.
        QTest::addColumn<QString>("what"); // "pdf", "sestava" or "šablona"
        QTest::addColumn<qint64>("room"); // bytes a file may grow to; -1: no limit
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::addColumn<bool>("existing"); // the file is there before
        QTest::addColumn<QString>("reason");
        const QString tooBig = QStringLiteral("soubor by překročil největší povolenou velikost");
        const QString denied = QStringLiteral("chybí oprávnění k zápisu");
        QTest::newRow("PDF, no room at all") << "pdf" << qint64(0) << false << false << tooBig;
        QTest::newRow("PDF, room for a part, over an older one") << "pdf" << qint64(4096) << false << true << tooBig;
        QTest::newRow("PDF, read-only folder") << "pdf" << qint64(-1) << true << false << denied;
        QTest::newRow("saved report, no room at all, over an older one")
            << "sestava" << qint64(0) << false << true << tooBig;
        QTest::newRow("saved report, room for a part") << "sestava" << qint64(4096) << false << false << tooBig;
        QTest::newRow("saved report, read-only folder") << "sestava" << qint64(-1) << true << true << denied;
        QTest::newRow("template, no room at all") << "šablona" << qint64(0) << false << true << tooBig;
        QTest::newRow("template, room for a part") << "šablona" << qint64(1000) << false << true << tooBig;
        QTest::newRow("template, read-only folder") << "šablona" << qint64(-1) << true << true << denied;
    }
    // Each row writes one kind of file in a child process under a size limit or with a read-only
    // folder. The parent then checks that the child reported exactly one error, naming the file
    // and the reason, that the folder holds the same files as before, and that the file's bytes
    // are unchanged.
    void writeFailures()
    {
        QFETCH(QString, what);
        QFETCH(qint64, room);
        QFETCH(bool, readOnlyFolder);
        QFETCH(bool, existing);
        QFETCH(QString, reason);
        Fixture f;
        // The template's own folder for the template, a folder of its own for the others.
        QDir folder(f.dir.path());
        QString file = f.file;
        if (what != "šablona") {
            QVERIFY(folder.mkdir("vystup") && folder.cd("vystup"));
            file = folder.filePath(what == "pdf" ? "dekurz.pdf" : "dekurz.sestava");
            if (existing)
                QVERIFY(writeFile(file, "starší obsah"));
        }
        // The listing includes hidden files, so a leftover temporary file with a leading dot would
        // also change it.
        const QByteArray before = readFile(file);
        const QStringList filesBefore = folder.entryList(QDir::Files | QDir::Hidden);
        const auto writable = QFile::permissions(folder.path());
        if (readOnlyFolder) {
            // A child that drops root must still reach the folder.
            QVERIFY(QFile::setPermissions(f.dir.path(), writable | QFile::ExeOther | QFile::ExeGroup));
            QVERIFY(QFile::setPermissions(folder.path(),
                QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup
                    | QFile::ExeGroup));
        }
        // The editor is used only in the template rows, where before holds the template's text.
        // The header is replaced so that there is a changed text to save.
        report::TemplateEditor editor(f.file, [] { return true; });
        editor.editor()->setPlainText(QString::fromUtf8(before).replace(kit::headerText(), "Nová hlavička"));
        // Only the messages recorded inside the child come back, one per line, each prefixed by
        // whether it is an error. The error expected in every row therefore yields exactly one
        // line.
        const std::optional<QByteArray> said = runInChild(
            [&] {
                MessageRecorder messages;
                if (what == "pdf")
                    f.dialog->exportPdfTo(file);
                else if (what == "sestava")
                    f.dialog->saveReportTo(file);
                else
                    editor.save();
                QStringList out;
                for (const ui::Message& m : std::as_const(messages.messages))
                    out << (m.kind == ui::MessageKind::Error ? "error: " : "other: ") + m.text;
                return out.join('\n').toUtf8();
            },
            { room, readOnlyFolder });
        // Write permission is restored before any check, because a failing QVERIFY returns at
        // once. Restoring it first lets the temporary folder still be removed.
        QVERIFY(QFile::setPermissions(folder.path(), writable));
        QVERIFY(said);
        const QString shown = QDir::toNativeSeparators(file);
        const QString expected = what == "pdf" ? QStringLiteral("Soubor „%1“ nelze zapsat: %2").arg(shown, reason)
            : what == "sestava" ? QStringLiteral("Sestavu nelze uložit do souboru „%1“: %2").arg(shown, reason)
                                : QStringLiteral("Šablonu sestavy „%1“ nelze uložit: %2").arg(shown, reason);
        QCOMPARE(QString::fromUtf8(*said), "error: " + expected);
        QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden), filesBefore);
        QCOMPARE(readFile(file), before);
    }

    // A text that cannot be read as a template is not saved: the editor stays open with
    // it and the template's message, and the file and the preview stay as they were.
    void unreadableTemplateIsNotSaved_data()
    {
        // Each row replaces the text from with to in the template and names part of the expected
        // load error.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a typo at the top") << "<TfrxReport>"
                                           << "<TfrxReport"
                                           << "řádek 3: soubor neobsahuje XML";
        QTest::newRow("a font beyond every size") << "Font.Height=\"-16\""
                                                  << "Font.Height=\"-1e11\""
                                                  << "hodnota „-1e11“ atributu Font.Height je mimo povolené meze";
        QTest::newRow("a colour that is none") << "HAlign=\"haCenter\""
                                               << "Font.Color=\"modrá\""
                                               << "hodnota „modrá“ atributu Font.Color není barva";
        // Printing stops reading at the end of the root element; what the editor saves is
        // well-formed to its end.
        const QString root = QStringLiteral("</TfrxReport>");
        QTest::newRow("an unclosed tag after the last line") << root << root + "\n<neuzavreno"
                                                             << "řádek 21: chyba XML: ";
        QTest::newRow("a second root element") << root << root + "\n<TfrxReport/>"
                                               << "řádek 20: chyba XML: ";
        QTest::newRow("text after the root element") << root << root + "\nkonec"
                                                     << "řádek 20: chyba XML: ";
        QTest::newRow("a document type after the root element")
            << root << root + "\n<!DOCTYPE TfrxReport>"
            << "za koncem kořenového prvku smí být jen mezery, komentáře a instrukce pro zpracování";
    }
    // The editor's callback breaks the template, checks that saving fails while the editor stays
    // visible with the typed text, and closes it through its own action. The recorder answers the
    // close prompt. Afterwards the file and the first page's texts must be unchanged, the first
    // message must be an error, and exactly one recorded text may match the failure word.
    void unreadableTemplateIsNotSaved()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, reason);
        Fixture f;
        const QByteArray before = readFile(f.file);
        const QStringList pages = f.dialog->prepared().pageTexts(0);
        MessageRecorder messages;
        messages.answerNext(true); // close it without saving, when asked
        ModalDriver driver;
        QString typed;
        bool open = false;
        driver.then([&](QWidget* w) {
            auto* editor = qobject_cast<report::TemplateEditor*>(w);
            QVERIFY(editor);
            typed = editor->editor()->toPlainText();
            QVERIFY(typed.contains(from));
            typed.replace(from, to);
            editor->editor()->setPlainText(typed);
            QVERIFY(!editor->save());
            open = editor->isVisible() && editor->editor()->toPlainText() == typed;
            editor->findChild<QAction*>("acZavritSablonu")->trigger();
        });
        f.trigger("acUpravit");
        QVERIFY(driver.done());
        QVERIFY(open);
        QCOMPARE(readFile(f.file), before);
        QCOMPARE(f.dialog->prepared().pageTexts(0), pages);
        QCOMPARE(messages.messages.first().kind, ui::MessageKind::Error);
        QCOMPARE(messages.texts().filter("nelze").size(), 1);
        const QString message = messages.texts().first();
        QVERIFY2(message.startsWith(
                     QStringLiteral("Šablonu sestavy „%1“ nelze načíst: ").arg(QDir::toNativeSeparators(f.file)))
                && message.contains(reason),
            qPrintable(message));
    }

    // After the root element the editor saves what well-formed XML allows there, and the
    // program's own template as it is.
    void wellFormedTemplateIsSaved_data()
    {
        // The content column is the file the editor opens, and after is appended to the editor's
        // text before saving.
        QTest::addColumn<QByteArray>("content"); // the file the editor opens
        QTest::addColumn<QString>("after"); // typed after the root element
        QTest::newRow("blank lines") << kit::templateXml() << "\n\n   \n\t\n";
        QTest::newRow("a comment") << kit::templateXml() << "<!-- upraveno -->\n";
        QTest::newRow("a processing instruction") << kit::templateXml() << "<?velsora poznámka?>\n";
        // The source-tree path comes from a build-time macro. A failed open fails the data
        // function, and with it the test.
        QFile program(QStringLiteral(VELSORA_SOURCE_DIR "/app/records/dekurz.fr3"));
        QVERIFY(program.open(QIODevice::ReadOnly));
        QTest::newRow("the program's template, unchanged") << program.readAll() << "";
    }
    // The file on disk is replaced after the fixture has loaded, so the editor opens this content.
    // Saving must succeed without any message and write exactly the typed text. The typed text
    // must start with the content, which shows that the editor opened the file as it is.
    void wellFormedTemplateIsSaved()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, after);
        Fixture f;
        f.writeTemplate(content);
        MessageRecorder messages;
        ModalDriver driver;
        QString typed;
        bool saved = false;
        driver.then([&](QWidget* w) {
            auto* editor = qobject_cast<report::TemplateEditor*>(w);
            QVERIFY(editor);
            typed = editor->editor()->toPlainText() + after;
            editor->editor()->setPlainText(typed);
            saved = editor->save();
        });
        f.trigger("acUpravit");
        QVERIFY(driver.done());
        QVERIFY(messages.messages.isEmpty());
        QVERIFY(saved);
        QCOMPARE(QString::fromUtf8(readFile(f.file)), typed);
        QVERIFY(typed.startsWith(QString::fromUtf8(content)));
    }

    // The editor saves every character as it shows it, no-break spaces and line separators
    // in a text included, with the file's own line ends and byte-order mark; a template
    // saved unchanged keeps its bytes.
    void templateKeepsItsCharacters_data()
    {
        QTest::addColumn<QByteArray>("content"); // the file the editor opens
        QTest::addColumn<bool>("edited"); // the header's text changed before saving
        const QByteArray lf = kit::templateXml({},
            QStringLiteral(R"(<TfrxReportTitle Name="Titul" Height="40">
      <TfrxMemoView Left="0" Top="0" Width="400" Height="36" Font.Name="Arial" Text="%1"/>
    </TfrxReportTitle>)")
                .arg(titleText()));
        // The CR LF copy widens each LF into two bytes, while the CR copy swaps LF for CR in
        // place. Each variant is used both unchanged and edited, which gives eight rows.
        QByteArray crlf = lf;
        crlf.replace("\n", "\r\n");
        QByteArray cr = lf;
        cr.replace('\n', '\r');
        for (const bool edited : { false, true }) {
            const char* how = edited ? "edited elsewhere" : "unchanged";
            QTest::addRow("LF, %s", how) << lf << edited;
            QTest::addRow("CR LF, %s", how) << crlf << edited;
            QTest::addRow("CR, %s", how) << cr << edited;
            QTest::addRow("byte-order mark, CR LF, %s", how) << "\xEF\xBB\xBF" + crlf << edited;
        }
    }
    // Saving must reproduce the opened bytes exactly, apart from the header when it was edited, so
    // line ends and a leading byte-order mark survive. The title's no-break spaces must also
    // appear in the rebuilt first page.
    void templateKeepsItsCharacters()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, edited);
        Fixture f;
        f.writeTemplate(content);
        MessageRecorder messages;
        ModalDriver driver;
        bool saved = false;
        driver.then([&](QWidget* w) {
            auto* editor = qobject_cast<report::TemplateEditor*>(w);
            QVERIFY(editor);
            if (edited) {
                // Typed over the header's text, as a user selects and types it.
                QTextCursor header = editor->editor()->document()->find(kit::headerText());
                QVERIFY(!header.isNull());
                header.insertText(QStringLiteral("Nová hlavička"));
            }
            saved = editor->save();
        });
        f.trigger("acUpravit");
        QVERIFY(driver.done());
        QVERIFY(messages.messages.isEmpty());
        QVERIFY(saved);
        QByteArray expected = content;
        if (edited)
            expected.replace(kit::headerText().toUtf8(), QStringLiteral("Nová hlavička").toUtf8());
        const QByteArray written = readFile(f.file);
        QVERIFY2(written.contains(titleText().toUtf8()), "the title's characters");
        QCOMPARE(written, expected);
        const QString printed = f.dialog->prepared().pageTexts(0).join(u'\n');
        // The two halves of the title are checked separately, since the line separator between
        // them need not survive into the page text as it was written.
        QVERIFY2(printed.contains(QStringLiteral("MUDr.\u00A0Jana Nováková"))
                && printed.contains(QStringLiteral("ordinace\u00A0č.\u00A02")),
            qPrintable(printed));
    }

    // A saved report's pages are fixed: while one is shown, page setup is not offered, and
    // the status names it; once the template builds the report again, both come back.
    void savedReportKeepsItsPages()
    {
        Fixture f;
        const QString saved = f.dir.filePath("uložená.sestava");
        QVERIFY(f.dialog->saveReportTo(saved));
        auto* setup = f.dialog->findChild<QAction*>("acVzhledStranky");
        QVERIFY(setup->isEnabled());
        ModalDriver driver;
        chooseInFileDialog(driver, saved);
        f.trigger("acOtevrit");
        QVERIFY(driver.done());
        QVERIFY(!setup->isEnabled());
        report::PageSetup landscape = f.report.pageSetup();
        landscape.landscape = true;
        f.dialog->applyPageSetup(landscape);
        QVERIFY(f.dialog->prepared().pages.first().size.width() < f.dialog->prepared().pages.first().size.height());
        QVERIFY(f.dialog->statusText().endsWith(
            QStringLiteral("Uložená sestava: %1").arg(QDir::toNativeSeparators(saved))));

        // Saving the edited template rebuilds from the template. The preview must show the new
        // header, page setup must be enabled again, and the status must name the template instead
        // of the saved report.
        driver.then([&](QWidget* w) {
            auto* editor = qobject_cast<report::TemplateEditor*>(w);
            QVERIFY(editor);
            editor->editor()->setPlainText(editor->editor()->toPlainText().replace(kit::headerText(), "Nová hlavička"));
            QVERIFY(editor->save());
        });
        f.trigger("acUpravit");
        QVERIFY(driver.done());
        QVERIFY(f.dialog->prepared().pageTexts(0).contains("Nová hlavička"));
        QVERIFY(setup->isEnabled());
        QVERIFY(f.dialog->statusText().endsWith(QStringLiteral("Šablona: %1").arg(QDir::toNativeSeparators(f.file))));
    }

    // The template opens as text; saving it rebuilds the preview. A text that is no
    // template keeps the editor open with its message.
    void editingTheTemplate()
    {
        Fixture f;
        MessageRecorder messages;
        ModalDriver driver;
        bool broken = false;
        driver.then([&](QWidget* w) {
            auto* editor = qobject_cast<report::TemplateEditor*>(w);
            QVERIFY(editor);
            QString text = editor->editor()->toPlainText();
            QVERIFY(text.contains(kit::headerText()));
            editor->editor()->setPlainText("<TfrxReport><TfrxReportPage>");
            QVERIFY(!editor->save());
            broken = editor->isVisible();
            editor->editor()->setPlainText(text.replace(kit::headerText(), "Nová hlavička"));
            QVERIFY(editor->save());
        });
        f.trigger("acUpravit");
        QVERIFY(driver.done());
        QVERIFY(broken);
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY(messages.texts().first().startsWith(
            QStringLiteral("Šablonu sestavy „%1“ nelze načíst: ").arg(QDir::toNativeSeparators(f.file))));
        QVERIFY(f.dialog->prepared().pageTexts(0).contains("Nová hlavička"));
    }
};

// Creates the application object and runs every private slot as a test. The moc include is needed
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestReportPreview)
#include "test_reportpreview.moc"
