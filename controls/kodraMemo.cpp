#include "controls/kodraMemo.h"

#include "platform/formats/Text.h"
#include "platform/ui/ControlLook.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>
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

namespace {

// A line break is stored as CR LF.
constexpr int lineBreakLength = 2;

} // namespace

void TkdMemo::setStoredText(const QString& text)
{
    setPlainText(text);
    m_stored = text;
    m_storedShown = document()->toRawText();
}

QString TkdMemo::storedText() const
{
    // The raw text keeps every character as it is; its block ends are the line breaks.
    QString shown = document()->toRawText();
    if (shown == m_storedShown)
        return m_stored;
    return shown.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
}

int TkdMemo::room() const
{
    if (FMaxLength == 0)
        return std::numeric_limits<int>::max();
    const QTextDocument* d = document();
    const QTextCursor c = textCursor();
    // Every character but the closing paragraph mark, and one more for each block end.
    const int length = d->characterCount() - 1 + d->blockCount() - 1;
    const int selected = c.selectionEnd() - c.selectionStart() + d->findBlock(c.selectionEnd()).blockNumber()
        - d->findBlock(c.selectionStart()).blockNumber();
    return qMax(0, FMaxLength - (length - selected));
}

QString TkdMemo::incoming(const QString& text) const
{
    // U+2028 too: pasted, it would be kept as a character that looks like a line break,
    // which a Windows-1250 database cannot hold.
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (QChar& c : t)
        if (c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u'\n';
    const int limit = room();
    qsizetype fits = 0;
    for (int used = 0; fits < t.size(); ++fits) {
        const int length = t.at(fits) == u'\n' ? lineBreakLength : 1;
        if (length > limit - used)
            break;
        used += length;
    }
    return fmt::cutToLength(t, fits);
}

void TkdMemo::insertFromMimeData(const QMimeData* source)
{
    if (!source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QMimeData cut;
    cut.setText(incoming(source->text()));
    QPlainTextEdit::insertFromMimeData(&cut);
}

void TkdMemo::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = incoming(event->commitString());
    if (commit == event->commitString()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent cut(event->preeditString(), event->attributes());
    cut.setCommitString(commit, event->replacementStart(), event->replacementLength());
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
    // Shift+Enter would put in U+2028, which looks like a line break but is not stored as
    // one: it types a line break as Enter does, as the Windows memo did.
    if (event->matches(QKeySequence::InsertLineSeparator)) {
        QKeyEvent enter(QEvent::KeyPress, event->key(), event->modifiers() & ~Qt::ShiftModifier, event->text(),
            event->isAutoRepeat(), event->count());
        keyPressEvent(&enter);
        event->setAccepted(enter.isAccepted());
        return;
    }
    const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (lineBreak)
        m_enterDown = true;
    // A full memo takes no more typed characters; the key is swallowed, as the platform's does.
    const QString typed = event->text();
    // Judged by the whole first character: half of a pair is no printable character.
    const bool types = lineBreak || (!typed.isEmpty() && QChar::isPrint(typed.toUcs4().constFirst()));
    if (types && !(event->modifiers() & Qt::ControlModifier) && room() < (lineBreak ? lineBreakLength : typed.size())) {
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
