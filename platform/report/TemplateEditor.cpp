#include "platform/report/TemplateEditor.h"

#include "platform/report/FileOutput.h"
#include "platform/report/Report.h"
#include "platform/ui/MessageBoxes.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>

namespace report {

namespace {

const QByteArray byteOrderMark("\xEF\xBB\xBF");

// The line end the file was written with, judged by its first one: the template reader
// takes any, and a file keeps the style its author gave it.
QString lineEndOf(const QByteArray& file)
{
    const qsizetype at = file.indexOf('\n');
    const qsizetype cr = file.indexOf('\r');
    if (cr >= 0 && (at < 0 || cr < at))
        return cr + 1 < file.size() && file.at(cr + 1) == '\n' ? QStringLiteral("\r\n") : QStringLiteral("\r");
    return QStringLiteral("\n");
}

// The editor's text as the file is to hold it: every character as shown (a plain-text
// export would turn no-break spaces into spaces and line separators into line feeds),
// the editor's paragraph ends as the file's own line ends, and its byte-order mark kept.
QByteArray fileText(const QString& shown, const QByteArray& read)
{
    QString text = shown;
    text.replace(QChar::ParagraphSeparator, lineEndOf(read));
    return (read.startsWith(byteOrderMark) ? byteOrderMark : QByteArray()) + text.toUtf8();
}

} // namespace

TemplateEditor::TemplateEditor(const QString& fileName, std::function<bool()> reload, QWidget* parent)
    : QDialog(parent)
    , m_fileName(fileName)
    , m_reload(std::move(reload))
    , m_edit(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("TemplateEditor"));
    setWindowTitle(QStringLiteral("Šablona sestavy – %1").arg(QDir::toNativeSeparators(fileName)));
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction* save = bar->addAction(QStringLiteral("Uložit a obnovit náhled"));
    save->setObjectName(QStringLiteral("acUlozitSablonu"));
    save->setShortcut(QKeySequence(Qt::Key_F2));
    connect(save, &QAction::triggered, this, &TemplateEditor::save);
    QAction* close = bar->addAction(QStringLiteral("Zavřít"));
    close->setObjectName(QStringLiteral("acZavritSablonu"));
    connect(close, &QAction::triggered, this, &TemplateEditor::reject);

    m_edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly))
        m_read = file.readAll();
    m_edit->setPlainText(QString::fromUtf8(m_read));
    m_edit->document()->setModified(false);
    m_shown = m_edit->document()->toRawText();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(m_edit);
    resize(900, 700);
}

bool TemplateEditor::save()
{
    // A text that is no template must not replace the file: every print would be refused
    // until someone mended it by hand. Printing stops reading at the end of the root
    // element; what is saved here is well-formed to its end. A text left as it was read
    // is written back as the bytes it came from, whatever its line ends, byte-order mark
    // or bytes that are no UTF-8.
    const QString shown = m_edit->document()->toRawText();
    const QByteArray text = shown == m_shown ? m_read : fileText(shown, m_read);
    try {
        parseWholeTemplate(text);
    } catch (const TemplateError& e) {
        ui::showError(templateLoadMessage(m_fileName, e.reason()));
        return false;
    }
    FileOutput file(m_fileName);
    if (!file.open() || file.write(text) != text.size() || !file.commit()) {
        ui::showError(QStringLiteral("Šablonu sestavy „%1“ nelze uložit: %2")
                          .arg(QDir::toNativeSeparators(m_fileName), file.failure()));
        return false;
    }
    m_edit->document()->setModified(false);
    m_read = text;
    m_shown = shown;
    if (!m_reload())
        return false;
    accept();
    return true;
}

void TemplateEditor::reject()
{
    if (m_edit->document()->isModified()
        && !ui::askYesNo(
            QStringLiteral("Změny šablony nejsou uloženy. Zavřít bez uložení?"), QStringLiteral("Šablona sestavy")))
        return;
    QDialog::reject();
}

} // namespace report
