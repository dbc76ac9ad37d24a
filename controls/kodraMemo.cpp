#include "controls/kodraMemo.h"

#include "platform/formats/Text.h"
#include "platform/ui/ControlLook.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <limits>

TkdMemo::TkdMemo(QWidget* parent)
    : QPlainTextEdit(parent)
{
    FColorEnter = Color();
    // Tab moves between controls, as in the platform's memo without WantTabs.
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, &TkdMemo::onChange);
}

QColor TkdMemo::Color() const
{
    return ui::controlColor(this);
}

void TkdMemo::setColor(const QColor& value)
{
    ui::setControlColor(this, value);
}

void TkdMemo::onChange()
{
    emit changed();
    if (FParentTagOnChange > 0 && FCanChange)
        ui::setTag(window(), FParentTagOnChange);
}

int TkdMemo::room() const
{
    if (FMaxLength == 0)
        return std::numeric_limits<int>::max();
    const QTextCursor c = textCursor();
    const int length = document()->characterCount() - 1; // without the closing paragraph mark
    return qMax(0, FMaxLength - (length - (c.selectionEnd() - c.selectionStart())));
}

void TkdMemo::insertFromMimeData(const QMimeData* source)
{
    if (FMaxLength == 0 || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QMimeData cut;
    cut.setText(fmt::cutToLength(source->text(), room()));
    QPlainTextEdit::insertFromMimeData(&cut);
}

void TkdMemo::inputMethodEvent(QInputMethodEvent* event)
{
    if (FMaxLength == 0 || event->commitString().size() <= room()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent cut(event->preeditString(), event->attributes());
    cut.setCommitString(
        fmt::cutToLength(event->commitString(), room()), event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&cut);
}

int TkdMemo::caretLine() const
{
    return ui::displayLineAt(this, textCursor().selectionStart());
}

void TkdMemo::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    if (!m_focus.enter(this, event))
        return;
    emit entered();
    SavedColor = Color();
    setColor(FColorEnter);
    Radek = -1;
    m_enterDown = false;
}

void TkdMemo::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    const auto exit = m_focus.exit(this, event);
    if (exit == ui::FocusEntry::Exit::None)
        return;
    if (exit == ui::FocusEntry::Exit::Full)
        emit exited();
    setColor(SavedColor);
    Radek = -1;
}

void TkdMemo::keyPressEvent(QKeyEvent* event)
{
    // The line is taken before the memo moves the caret.
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)
        Radek = caretLine();
    const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (lineBreak)
        m_enterDown = true;
    // A full memo takes no more typed characters; the key is swallowed, as the platform's does.
    const QString typed = event->text();
    // Judged by the whole first character: half of a pair is no printable character.
    const bool types = lineBreak || (!typed.isEmpty() && QChar::isPrint(typed.toUcs4().constFirst()));
    if (types && !(event->modifiers() & Qt::ControlModifier) && room() < (lineBreak ? 1 : typed.size())) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TkdMemo::keyReleaseEvent(QKeyEvent* event)
{
    QPlainTextEdit::keyReleaseEvent(event);
    // Held keys repeat their release on some platforms; only the last one counts.
    if (event->isAutoRepeat())
        return;
    const bool enterMoves = FSwitchAmong == saEnter || FSwitchAmong == saBoth;
    const bool arrowsMove = FSwitchAmong == saUpDown || FSwitchAmong == saBoth;
    const bool plain = !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // An Enter that went down in the control before (and moved the focus here)
        // must not move it on again.
        if (enterMoves && m_enterDown) {
            m_enterDown = false;
            ui::focusNextControl(this);
        }
        break;
    case Qt::Key_Down:
        if (arrowsMove && plain && caretLine() == Radek)
            ui::focusNextControl(this);
        break;
    case Qt::Key_Up:
        if (arrowsMove && plain && caretLine() == Radek)
            ui::focusPreviousControl(this);
        break;
    default:
        break;
    }
}
