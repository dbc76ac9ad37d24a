#pragma once

#include "platform/ui/ControlFocus.h"

#include <QColor>
#include <QPlainTextEdit>

// The multi-line text field: focus colour, focus movement on the release of Enter, or of
// Up and Down when the caret could not move further, and the top-level window's Tag
// marked on every change.
//
// The window's handlers: entered() before the colour change, exited() before the
// colour is restored, changed() on every change of the text before the Tag marking.
class TkdMemo : public QPlainTextEdit
{
    Q_OBJECT
    Q_PROPERTY(QColor ColorEnter READ ColorEnter WRITE setColorEnter)
    Q_PROPERTY(TSwitchAmong SwitchAmong READ SwitchAmong WRITE setSwitchAmong)
    Q_PROPERTY(int ParentTagOnChange READ ParentTagOnChange WRITE setParentTagOnChange)
    Q_PROPERTY(QColor Color READ Color WRITE setColor)

public:
    enum TSwitchAmong : quint8
    {
        saEnter,
        saUpDown,
        saBoth,
        saNone
    };
    Q_ENUM(TSwitchAmong)

    explicit TkdMemo(QWidget* parent = nullptr);

    QColor ColorEnter() const { return FColorEnter; }
    void setColorEnter(const QColor& value) { FColorEnter = value; }
    TSwitchAmong SwitchAmong() const { return FSwitchAmong; }
    void setSwitchAmong(TSwitchAmong value) { FSwitchAmong = value; }
    int ParentTagOnChange() const { return FParentTagOnChange; }
    void setParentTagOnChange(int value) { FParentTagOnChange = value; }

    QColor Color() const;
    void setColor(const QColor& value);
    // The most characters the user may type, paste or drop; 0 is no limit. A line break
    // counts as the two characters it is stored as (CR LF). As on the original platform
    // it binds the user only: text set by the program is kept whole, however long, and
    // the user can only shorten it until it fits.
    int MaxLength() const { return FMaxLength; }
    void setMaxLength(int value) { FMaxLength = qMax(0, value); }

    // The text as a database holds it. Shown with CR LF, LF and CR alone as line breaks;
    // storedText() gives it back exactly as it came, byte for byte, while the user leaves
    // it as it was (toPlainText() would turn no-break spaces into spaces and U+2028 into
    // LF). A changed text comes back with every character kept and each line break as
    // CR LF.
    void setStoredText(const QString& text);
    QString storedText() const;

    // The displayed line of the caret recorded when Up or Down went down; -1 for none.
    int Radek = 0;

signals:
    void entered();
    void changed();
    void exited();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int caretLine() const;
    void onChange();
    // How many stored characters may still come in at the caret, the selection replaced.
    int room() const;
    // An incoming text with its line ends as the memo's own, cut before the first
    // character or line break that does not fit.
    QString incoming(const QString& text) const;

    bool FCanChange = true;
    int FParentTagOnChange = 0;
    QColor FColorEnter;
    TSwitchAmong FSwitchAmong = saEnter;
    int FMaxLength = 0;
    // The text the program last put in, and the document's text right after it.
    QString m_stored;
    QString m_storedShown;

    // Whether the Enter now released went down in this memo.
    bool m_enterDown = false;
    ui::FocusEntry m_focus { [this] {
        setColor(SavedColor);
        Radek = -1;
    } };
    // The colour before entry, put back on exit (kept per control, see TkdEdit).
    QColor SavedColor;
};
