#include "platform/report/PreviewDialog.h"

#include "platform/report/PreviewView.h"
#include "platform/report/Report.h"
#include "platform/report/TemplateEditor.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WindowPlacement.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

namespace report {

namespace {

const QString savedFilter = QStringLiteral("Uložená sestava (*.sestava)");
const QString pdfFilter = QStringLiteral("Dokument PDF (*.pdf)");

QPageLayout pageLayoutOf(const PageSetup& setup)
{
    const QSizeF paper = setup.orientedPaperMm();
    const bool landscape = paper.width() > paper.height();
    return QPageLayout(
        QPageSize(landscape ? paper.transposed() : paper, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
        landscape ? QPageLayout::Landscape : QPageLayout::Portrait, setup.marginsMm, QPageLayout::Millimeter);
}

PageSetup pageSetupOf(const QPageLayout& layout)
{
    PageSetup setup;
    setup.paperMm = layout.pageSize().size(QPageSize::Millimeter);
    setup.landscape = layout.orientation() == QPageLayout::Landscape;
    setup.marginsMm = layout.margins(QPageLayout::Millimeter);
    return setup;
}

} // namespace

QString chooseFile(QWidget* parent, const QString& caption, const QString& filter, const QString& suffix, bool save)
{
    QFileDialog dialog(parent, caption, QString(), filter);
    dialog.setObjectName(QStringLiteral("FileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

PreviewDialog::PreviewDialog(Report* report, QWidget* parent)
    : QDialog(parent)
    , m_report(report)
    , m_view(new PreviewView(this))
    , m_page(new QSpinBox(this))
    , m_pageCount(new QLabel(this))
    , m_search(new QLineEdit(this))
    , m_status(new QLabel(this))
{
    setObjectName(QStringLiteral("PreviewDialog"));
    setWindowTitle(QStringLiteral("Náhled sestavy"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto add = [&](const char* name, const QString& text, const QKeySequence& key, auto slot) {
        QAction* a = addAction(QLatin1String(name), text, key);
        connect(a, &QAction::triggered, this, slot);
        bar->addAction(a);
        return a;
    };
    m_needPages << add("acTisk", QStringLiteral("Tisk"), QKeySequence::Print, &PreviewDialog::printReport);
    add("acOtevrit", QStringLiteral("Otevřít"), QKeySequence::Open, &PreviewDialog::openReport);
    m_needPages << add("acUlozit", QStringLiteral("Uložit"), QKeySequence::Save, &PreviewDialog::saveReport);
    m_needPages << add("acPdf", QStringLiteral("Export do PDF"), QKeySequence(), &PreviewDialog::exportPdf);
    bar->addSeparator();
    m_needPages << add("acZvetsit", QStringLiteral("Zvětšit"), QKeySequence::ZoomIn, [this] { m_view->zoomIn(); });
    m_needPages << add("acZmensit", QStringLiteral("Zmenšit"), QKeySequence::ZoomOut, [this] { m_view->zoomOut(); });
    m_needPages << add("acSto", QStringLiteral("100 %"), QKeySequence(), [this] { m_view->setZoom(1); });
    m_needPages << add("acSirka", QStringLiteral("Šířka stránky"), QKeySequence(), [this] { m_view->fitWidth(); });
    m_needPages << add("acCelaStrana", QStringLiteral("Celá stránka"), QKeySequence(), [this] { m_view->fitPage(); });
    bar->addSeparator();
    m_needPages << add(
        "acPrvni", QStringLiteral("|<"), QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { m_view->goToPage(0); });
    m_needPages << add("acPredchozi", QStringLiteral("<"), QKeySequence(Qt::Key_PageUp),
        [this] { m_view->goToPage(m_view->currentPage() - 1); });
    m_page->setObjectName(QStringLiteral("scStrana"));
    m_page->setKeyboardTracking(false);
    bar->addWidget(m_page);
    bar->addWidget(m_pageCount);
    m_needPages << add("acDalsi", QStringLiteral(">"), QKeySequence(Qt::Key_PageDown),
        [this] { m_view->goToPage(m_view->currentPage() + 1); });
    m_needPages << add("acPosledni", QStringLiteral(">|"), QKeySequence(Qt::CTRL | Qt::Key_End),
        [this] { m_view->goToPage(m_prepared.pageCount() - 1); });
    // The second row: search, paper, tools, the template and closing.
    auto* upper = bar;
    bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_search->setObjectName(QStringLiteral("scHledat"));
    m_search->setPlaceholderText(QStringLiteral("hledat"));
    m_search->setClearButtonEnabled(true);
    m_search->setMaximumWidth(220);
    bar->addWidget(m_search);
    m_needPages << add("acHledat", QStringLiteral("Najít další"), QKeySequence::FindNext, &PreviewDialog::findNext);
    connect(m_search, &QLineEdit::returnPressed, this, &PreviewDialog::findNext);
    connect(m_search, &QLineEdit::textChanged, this, [this] { m_view->showMatch(Match()); });
    bar->addSeparator();
    m_pageSetup = add("acVzhledStranky", QStringLiteral("Vzhled stránky"), QKeySequence(), &PreviewDialog::pageSetup);
    auto* tools = new QActionGroup(this);
    QAction* hand = add("acRuka", QStringLiteral("Ruka"), QKeySequence(),
        [this] { m_view->setMouseMode(PreviewView::MouseMode::Hand); });
    QAction* zoom = add("acLupa", QStringLiteral("Lupa"), QKeySequence(),
        [this] { m_view->setMouseMode(PreviewView::MouseMode::Zoom); });
    for (QAction* a : { hand, zoom }) {
        a->setCheckable(true);
        tools->addAction(a);
    }
    hand->setChecked(true);
    QAction* edit = add("acUpravit", QStringLiteral("Upravit šablonu"), QKeySequence(), &PreviewDialog::editTemplate);
    bar->addSeparator();
    add("acZavrit", QStringLiteral("Zavřít"), QKeySequence(Qt::Key_Escape), &PreviewDialog::reject);
    edit->setEnabled(m_report != nullptr && !m_report->fileName().isEmpty());

    connect(m_page, &QSpinBox::valueChanged, this, &PreviewDialog::goToTypedPage);
    connect(m_view, &PreviewView::currentPageChanged, this, [this](int page) {
        const QSignalBlocker block(m_page);
        m_page->setValue(page + 1);
        updateState();
    });
    connect(m_view, &PreviewView::zoomChanged, this, &PreviewDialog::updateState);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(upper);
    layout->addWidget(bar);
    layout->addWidget(m_view, 1);
    m_status->setObjectName(QStringLiteral("lbStav"));
    m_status->setContentsMargins(6, 3, 6, 3);
    layout->addWidget(m_status);
    resize(960, 860);

    if (m_report)
        showBuilt();
    else
        showPrepared(PreparedReport());
    ui::centerOnMainWindow(this);
}

PreviewDialog::~PreviewDialog() = default;

QAction* PreviewDialog::addAction(const QString& objectName, const QString& text, const QKeySequence& key)
{
    auto* a = new QAction(text, this);
    a->setObjectName(objectName);
    if (!key.isEmpty()) {
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
    }
    QWidget::addAction(a);
    return a;
}

void PreviewDialog::showPrepared(PreparedReport prepared)
{
    m_prepared = std::move(prepared);
    m_view->setReport(&m_prepared);
    const QSignalBlocker block(m_page);
    m_page->setRange(m_prepared.isEmpty() ? 0 : 1, qMax(0, m_prepared.pageCount()));
    m_page->setValue(m_prepared.isEmpty() ? 0 : 1);
    m_pageCount->setText(QStringLiteral(" z %1 ").arg(m_prepared.pageCount()));
    updateState();
}

void PreviewDialog::updateState()
{
    for (QAction* a : std::as_const(m_needPages))
        a->setEnabled(!m_prepared.isEmpty());
    // A saved report's pages are fixed: new paper would mean building from the template.
    m_pageSetup->setEnabled(m_report && !m_savedShown);
    m_page->setEnabled(!m_prepared.isEmpty());
    m_search->setEnabled(!m_prepared.isEmpty());
    QStringList parts;
    if (m_prepared.isEmpty())
        parts << QStringLiteral("Sestava je prázdná");
    else
        parts << QStringLiteral("Strana %1 z %2").arg(m_view->currentPage() + 1).arg(m_prepared.pageCount())
              << QStringLiteral("%1 %").arg(qRound(m_view->zoom() * 100));
    if (!m_source.isEmpty())
        parts << m_source;
    m_status->setText(parts.join(QStringLiteral("   ·   ")));
}

QString PreviewDialog::statusText() const
{
    return m_status->text();
}

void PreviewDialog::goToTypedPage()
{
    m_view->goToPage(m_page->value() - 1);
}

void PreviewDialog::rebuild()
{
    if (!m_report)
        return;
    const int page = m_view->currentPage();
    showBuilt();
    m_view->goToPage(page);
}

void PreviewDialog::showBuilt()
{
    m_savedShown = false;
    const QString file = QDir::toNativeSeparators(m_report->fileName());
    if (file.isEmpty())
        m_source.clear();
    else if (QFileInfo::exists(m_report->fileName()))
        m_source = QStringLiteral("Šablona: %1").arg(file);
    else
        m_source = QStringLiteral("Šablona „%1“ nebyla nalezena, sestava je prázdná.").arg(file);
    showPrepared(m_report->prepare());
}

void PreviewDialog::applyPageSetup(const PageSetup& setup)
{
    if (!m_report || m_savedShown)
        return;
    m_report->setPageSetup(setup);
    rebuild();
}

void PreviewDialog::pageSetup()
{
    if (!m_report || m_savedShown)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(pageLayoutOf(m_report->pageSetup()));
    QPageSetupDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        applyPageSetup(pageSetupOf(printer.pageLayout()));
}

void PreviewDialog::printReport()
{
    if (m_prepared.isEmpty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(windowTitle());
    if (m_report && !m_savedShown)
        printer.setPageLayout(pageLayoutOf(m_report->pageSetup()));
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, m_prepared.pageCount());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    if (dialog.exec() != QDialog::Accepted)
        return;
    ui::guarded([&] { m_prepared.print(printer); });
}

void PreviewDialog::saveReport()
{
    const QString file
        = chooseFile(this, QStringLiteral("Uložit sestavu"), savedFilter, QStringLiteral("sestava"), true);
    if (!file.isEmpty())
        saveReportTo(file);
}

bool PreviewDialog::saveReportTo(const QString& file)
{
    const QString error = m_prepared.save(file);
    if (!error.isEmpty())
        ui::showError(
            QStringLiteral("Sestavu nelze uložit do souboru „%1“: %2").arg(QDir::toNativeSeparators(file), error));
    return error.isEmpty();
}

void PreviewDialog::openReport()
{
    const QString file
        = chooseFile(this, QStringLiteral("Otevřít sestavu"), savedFilter, QStringLiteral("sestava"), false);
    if (file.isEmpty())
        return;
    QString error;
    std::optional<PreparedReport> opened = PreparedReport::open(file, &error);
    if (!opened) {
        ui::showError(QStringLiteral("Sestavu „%1“ nelze otevřít: %2").arg(QDir::toNativeSeparators(file), error));
        return;
    }
    m_savedShown = true;
    m_source = QStringLiteral("Uložená sestava: %1").arg(QDir::toNativeSeparators(file));
    showPrepared(std::move(*opened));
}

void PreviewDialog::exportPdf()
{
    if (m_prepared.isEmpty())
        return;
    const QString file = chooseFile(this, QStringLiteral("Export do PDF"), pdfFilter, QStringLiteral("pdf"), true);
    if (!file.isEmpty())
        exportPdfTo(file);
}

bool PreviewDialog::exportPdfTo(const QString& file)
{
    const QString error = m_prepared.writePdf(file, windowTitle());
    if (!error.isEmpty())
        ui::showError(QStringLiteral("Soubor „%1“ nelze zapsat: %2").arg(QDir::toNativeSeparators(file), error));
    return error.isEmpty();
}

void PreviewDialog::editTemplate()
{
    if (!m_report || m_report->fileName().isEmpty())
        return;
    const QString file = m_report->fileName();
    TemplateEditor editor(
        file,
        [this, file] {
            try {
                m_report->loadFromFile(file);
            } catch (const TemplateError& e) {
                ui::showError(templateLoadMessage(file, e.reason()));
                return false;
            }
            rebuild();
            return true;
        },
        this);
    editor.exec();
}

void PreviewDialog::findNext()
{
    const QString needle = m_search->text();
    if (needle.isEmpty() || m_prepared.isEmpty())
        return;
    Match found = m_prepared.find(needle, m_view->match());
    if (!found.isValid() && m_view->match().isValid())
        found = m_prepared.find(needle); // from the beginning again
    if (!found.isValid()) {
        m_view->showMatch(Match());
        ui::showMessage(QStringLiteral("Text „%1“ nebyl nalezen.").arg(needle));
        return;
    }
    m_view->showMatch(found);
}

} // namespace report
