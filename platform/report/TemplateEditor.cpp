#include "platform/report/TemplateEditor.h"

#include "platform/report/FileOutput.h"
#include "platform/report/Report.h"
#include "platform/ui/MessageBoxes.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace report {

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
        m_edit->setPlainText(QString::fromUtf8(file.readAll()));
    m_edit->document()->setModified(false);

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
    // element; what is saved here is well-formed to its end.
    const QByteArray text = m_edit->toPlainText().toUtf8();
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
