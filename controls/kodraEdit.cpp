#include "controls/kodraEdit.h"

#include "controls/kodraEditRules.h"
#include "platform/formats/Text.h"
#include "platform/ui/ActivationGuard.h"
#include "platform/ui/ControlLook.h"
#include "platform/ui/MessageBoxes.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QValidator>
#include <utility>

namespace {

bool stepsByMinus(TkdEdit::TEditType kind)
{
    return kind == TkdEdit::etDate || kind == TkdEdit::etDateTime || kind == TkdEdit::etTime;
}

Qt::Alignment qtAlignment(TkdEdit::TAlignment a)
{
    switch (a) {
    case TkdEdit::taRightJustify:
        return Qt::AlignRight | Qt::AlignVCenter;
    case TkdEdit::taCenter:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// The standard menu's actions carry no names: the paste entry is the one that shows
// the paste shortcut, or else the sixth entry (undo, redo, separator, cut, copy, paste).
QAction* pasteAction(const QMenu* menu)
{
    const QString shortcut = u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    const QList<QAction*> actions = menu->actions();
    for (QAction* a : actions) {
        if (a->text().endsWith(shortcut))
            return a;
    }
    return actions.size() > 5 ? actions[5] : nullptr;
}

bool isControlCharacter(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

} // namespace

TkdEdit::TkdEdit(QWidget* parent)
    : QLineEdit(parent)
{
    FColorEnter = Color();
    QLineEdit::setAlignment(qtAlignment(FAlignment));
    connect(this, &QLineEdit::textChanged, this, &TkdEdit::onTextChanged);
    connect(this, &QLineEdit::textEdited, this, &TkdEdit::onTextEdited);
    ui::guardActivations();
}

// How many characters the user may still bring in, the selection being replaced. The
// base edit's own limit counts too: it would cut between the halves of a pair.
int TkdEdit::room() const
{
    const int limit = FMaxLength == 0 ? QLineEdit::maxLength() : qMin(FMaxLength, QLineEdit::maxLength());
    return qMax(0, limit - int(text().size() - selectedText().size()));
}

void TkdEdit::setAlignment(TAlignment value)
{
    if (value == FAlignment)
        return;
    FAlignment = value;
    QLineEdit::setAlignment(qtAlignment(value));
}

QColor TkdEdit::Color() const
{
    return ui::controlColor(this);
}

void TkdEdit::setColor(const QColor& value)
{
    ui::setControlColor(this, value);
}

// ---- focus

void TkdEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (!m_focus.enter(this, event))
        return;
    emit entered();
    SavedColor = Color();
    setColor(FColorEnter);
    // Also when entered by mouse, and after the window's handler has filled the field.
    if (FAutoSelect)
        selectAll();
}

void TkdEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    switch (m_focus.exit(this, event)) {
    case ui::FocusEntry::Exit::None:
        return;
    case ui::FocusEntry::Exit::Quiet:
        setColor(SavedColor);
        return;
    case ui::FocusEntry::Exit::Full:
        setColor(SavedColor);
        checkOnLeaving(event->reason());
        emit exited();
        return;
    }
}

void TkdEdit::checkOnLeaving(Qt::FocusReason reason)
{
    ui::ExitCheckScope scope(this);
    const kodraEdit::LeaveResult r = kodraEdit::checkOnLeaving(FEditType, text());
    for (const QString& t : r.writes)
        setText(t);
    if (!r.message.isEmpty())
        ui::showMessage(r.message);
    for (const QString& t : r.writesAfterMessage)
        setText(t);
    if (r.focusBack)
        setFocus(Qt::OtherFocusReason);
    // The click or shortcut that took the focus away does not act once a message was
    // shown: the value is wrong, or was corrected where the user has not looked yet
    // ("Maximální počet minut je 59").
    if (!r.message.isEmpty())
        ui::dropActivation(reason);
}

// ---- keys

void TkdEdit::keyPressEvent(QKeyEvent* event)
{
    if (keyDown(event))
        return;
    keyPress(event);
}

// The keys that act before any character is typed. True when the key is dealt with.
bool TkdEdit::keyDown(QKeyEvent* event)
{
    const bool enterMoves = FSwitchAmong == saEnter || FSwitchAmong == saBoth;
    const bool arrowsMove = FSwitchAmong == saUpDown || FSwitchAmong == saBoth;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter never types; when it does not move the focus it goes on to the window,
        // whose default button may take it.
        if (enterMoves) {
            event->accept();
            ui::focusNextControl(this);
        } else {
            event->ignore();
        }
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (!arrowsMove)
            return false;
        event->accept();
        if (event->key() == Qt::Key_Up)
            ui::focusPreviousControl(this);
        else
            ui::focusNextControl(this);
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        event->accept();
        if (FEditType == etTime)
            stepTime(event->key() == Qt::Key_PageUp ? 1 : -1);
        return true;
    default:
        return false;
    }
}

void TkdEdit::keyPress(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool ctrl = (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier);
    if (event->matches(QKeySequence::Paste) && !(FEditType != etString && ctrl)) {
        event->accept();
        pasteFiltered();
        return;
    }
    // Ctrl and a letter reach the field as a control character, which no typed kind
    // takes: copy, paste, cut and undo do nothing there.
    if (FEditType != etString && ctrl && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z) {
        event->accept();
        return;
    }
    const QString text = event->text();
    if (text.isEmpty() || isControlCharacter(text[0]) || (FEditType == etString && ctrl)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    if (FEditType == etString) {
        if (room() >= text.size())
            QLineEdit::keyPressEvent(event);
        return;
    }
    for (QChar c : text)
        typeCharacter(c, event);
}

void TkdEdit::typeCharacter(QChar c, const QKeyEvent* event)
{
    c = kodraEdit::separatorFor(FEditType, kodraEdit::digitOfTopRow(c));
    if (c == u'-' && stepsByMinus(FEditType)) {
        if (FEditType == etTime)
            stepTime(-1);
        else
            setText(kodraEdit::dateStepBack(FEditType, text()));
        return;
    }
    if (!kodraEdit::isAllowed(FEditType, c, FNegative))
        return;
    if (c == u'-') {
        typeMinus();
        return;
    }
    if ((c == u',' && typeComma()) || room() < 1)
        return;
    QKeyEvent typed(QEvent::KeyPress, event->key(), event->modifiers(), QString(c), event->isAutoRepeat());
    QLineEdit::keyPressEvent(&typed);
}

// The minus goes in front of the whole text, never at the caret, so a field holds at
// most one, and the caret stays beside the same character.
void TkdEdit::typeMinus()
{
    if (hasSelectedText())
        del();
    putMinusInFront();
}

// A second comma only takes the caret behind the first one.
bool TkdEdit::typeComma()
{
    const qsizetype comma = text().indexOf(u',');
    if (comma < 0)
        return false;
    setCursorPosition(int(comma) + 1);
    return true;
}

void TkdEdit::stepTime(int hours)
{
    setText(kodraEdit::timeStep(text(), hours));
}

// ---- text brought in otherwise than by typing

// What typing could have brought in of a text: the same mapping and filter per
// character, line breaks dropped in every kind, no second comma beside those in
// "remaining", and any minus reported instead of kept (it goes in front).
QString TkdEdit::filterInserted(const QString& raw, const QString& remaining, bool* minus) const
{
    bool hasComma = remaining.contains(u',');
    QString accepted;
    for (QChar c : raw) {
        if (c == u'\r' || c == u'\n')
            continue;
        if (FEditType == etString) {
            accepted += c;
            continue;
        }
        c = kodraEdit::separatorFor(FEditType, kodraEdit::digitOfTopRow(c));
        if (c == u'\b' || !kodraEdit::isAllowed(FEditType, c, FNegative))
            continue;
        if (c == u'-') {
            if (minus && !stepsByMinus(FEditType))
                *minus = true;
            continue;
        }
        if (c == u',') {
            if (hasComma)
                continue;
            hasComma = true;
        }
        accepted += c;
    }
    return accepted;
}

void TkdEdit::putMinusInFront()
{
    if (text().contains(u'-'))
        return;
    const int caret = cursorPosition();
    setCursorPosition(0);
    insert(QStringLiteral("-"));
    setCursorPosition(caret + 1);
}

void TkdEdit::insertFiltered(const QString& raw)
{
    QString remaining = text();
    if (hasSelectedText())
        remaining.remove(selectionStart(), selectedText().size());
    bool minus = false;
    const QString accepted = fmt::cutToLength(filterInserted(raw, remaining, &minus), room());
    if (!accepted.isEmpty() || hasSelectedText())
        insert(accepted);
    if (minus)
        putMinusInFront();
}

void TkdEdit::pasteFiltered()
{
    if (!isReadOnly())
        insertFiltered(QGuiApplication::clipboard()->text());
}

void TkdEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (QAction* paste = pasteAction(menu)) {
        disconnect(paste, &QAction::triggered, nullptr, nullptr);
        connect(paste, &QAction::triggered, this, &TkdEdit::pasteFiltered);
    }
    menu->popup(event->globalPos());
}

void TkdEdit::mouseReleaseEvent(QMouseEvent* event)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() && !isReadOnly()) {
        deselect();
        insertFiltered(clipboard->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TkdEdit::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasText()) {
        QLineEdit::dropEvent(event);
        return;
    }
    // The base edit drops the text where the mouse is; what it drops is filtered first.
    QMimeData mime;
    mime.setText(fmt::cutToLength(filterInserted(event->mimeData()->text(), text(), nullptr), room()));
    QDropEvent copy(
        event->position(), event->possibleActions(), &mime, event->buttons(), event->modifiers(), event->type());
    QLineEdit::dropEvent(&copy);
    event->setDropAction(copy.dropAction());
    event->setAccepted(copy.isAccepted());
}

void TkdEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (event->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent rest(event->preeditString(), event->attributes());
    rest.setCommitString(QString(), event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&rest);
    insertFiltered(event->commitString());
}

// ---- change

// Qt reports the user's edit before the change; the auto-advance waits for the change.
void TkdEdit::onTextEdited()
{
    m_edited = true;
}

void TkdEdit::onTextChanged()
{
    const bool edited = std::exchange(m_edited, false);
    emit changed();
    if (FParentTagOnChange > 0 && FCanChange)
        ui::setTag(parentWidget(), FParentTagOnChange);
    // Only the user's own typing completes a field: a text written by the program
    // leaves the caret at its end in Qt (at its start on the original platform), which
    // must not move the focus.
    if (!edited || !FSwitchOnFinish || MaxLength() == 0 || !hasFocus())
        return;
    const int caret = hasSelectedText() ? selectionStart() : cursorPosition();
    if (caret == MaxLength())
        ui::focusNextControl(this);
}

// ---- letter case

namespace {

// Character by character (a code point at a time), keeping only mappings of the same
// length: the field's limit and the column's width hold for the converted text too.
QString withCharCase(const QString& text, bool upper)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
        const char32_t mapped = upper ? QChar::toUpper(c) : QChar::toLower(c);
        if (mapped == c || QChar::requiresSurrogates(mapped) != pair)
            out += pair ? text.mid(i, 2) : QString(text[i]);
        else
            out += QString::fromUcs4(&mapped, 1);
        i += pair ? 1 : 0;
    }
    return out;
}

// Qt runs a line edit's validator on every change of its text, the program's own
// included, before it reports the change: the right place to turn the case.
class CharCaseValidator : public QValidator
{
public:
    CharCaseValidator(TkdEdit::TEditCharCase charCase, QObject* parent)
        : QValidator(parent)
        , m_charCase(charCase)
    {
    }

    State validate(QString& input, int&) const override
    {
        input = withCharCase(input, m_charCase == TkdEdit::ecUpperCase);
        return Acceptable;
    }

private:
    TkdEdit::TEditCharCase m_charCase;
};

} // namespace

void TkdEdit::setCharCase(TEditCharCase value)
{
    if (value == FCharCase)
        return;
    FCharCase = value;
    const QValidator* old = validator();
    setValidator(value == ecNormal ? nullptr : new CharCaseValidator(value, this));
    delete old;
    if (value != ecNormal) {
        const QString converted = withCharCase(text(), value == ecUpperCase);
        if (converted != text())
            setText(converted);
    }
}
