#pragma once

#include <QDialog>
#include <functional>

class QPlainTextEdit;

namespace report {

// A template as plain text: a visual report designer is a product of its own. Saving
// writes the file and hands it to `reload`, which returns false to keep the editor open
// (a text that is no template, whose message the caller has shown).
class TemplateEditor : public QDialog
{
    Q_OBJECT

public:
    TemplateEditor(const QString& fileName, std::function<bool()> reload, QWidget* parent = nullptr);

    QPlainTextEdit* editor() const { return m_edit; }
    bool save();

protected:
    void reject() override;

private:
    QString m_fileName;
    std::function<bool()> m_reload;
    QPlainTextEdit* m_edit;
};

} // namespace report
