#pragma once

#include <QDialog>
#include <functional>

class QPlainTextEdit;

namespace report {

// A template as plain text: a visual report designer is a product of its own. Saving
// reads the text as a template first, to its end: one that is not, or that is not
// well-formed XML after its root element, gets the template's message, and the editor
// stays open with it and the file as it was. A template is written whole or
// not at all and handed to `reload`, which returns false to keep the editor open (its
// message shown by the caller). It is written with every character as shown and the
// file's own line ends; one saved unchanged keeps its bytes.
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
    QByteArray m_read; // the file as read or last written
    QString m_shown; // its text as the editor showed it then
};

} // namespace report
