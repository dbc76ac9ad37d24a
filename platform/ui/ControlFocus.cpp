#include "platform/ui/ControlFocus.h"

#include <QHash>

namespace ui {

namespace {

// focusNextPrevChild is protected; a pointer to it taken through a derived class is the
// lawful way to call it on the window, with the window's own override honoured.
struct FocusAccess : QWidget
{
    using QWidget::focusNextPrevChild;
};

void moveFocus(QWidget* control, bool next)
{
    if (!control)
        return;
    QWidget* window = control->window();
    bool (QWidget::*step)(bool) = &FocusAccess::focusNextPrevChild;
    (window->*step)(next);
}

// The entered control of each window.
QHash<const QWidget*, FocusEntry*>& enteredByWindow()
{
    static QHash<const QWidget*, FocusEntry*> entries;
    return entries;
}

const QWidget*& checkingControl()
{
    static const QWidget* control = nullptr;
    return control;
}

} // namespace

void focusNextControl(QWidget* control)
{
    moveFocus(control, true);
}

void focusPreviousControl(QWidget* control)
{
    moveFocus(control, false);
}

FocusEntry::FocusEntry(std::function<void()> quietLeave)
    : m_quietLeave(std::move(quietLeave))
{
}

FocusEntry::~FocusEntry()
{
    forget();
}

void FocusEntry::forget()
{
    if (m_window && enteredByWindow().value(m_window) == this)
        enteredByWindow().remove(m_window);
    m_window = nullptr;
}

bool FocusEntry::enter(const QWidget* control, const QFocusEvent*)
{
    if (m_entered || ExitCheckScope::othersChecking(control))
        return false;
    FocusEntry* before = enteredByWindow().value(control->window());
    if (before && before != this && before->m_entered) {
        before->m_entered = false;
        before->m_window = nullptr;
        if (before->m_quietLeave)
            before->m_quietLeave();
    }
    m_entered = true;
    m_window = control->window();
    enteredByWindow().insert(m_window, this);
    return true;
}

FocusEntry::Exit FocusEntry::exit(const QWidget* control, const QFocusEvent* event)
{
    if (!m_entered || ExitCheckScope::othersChecking(control))
        return Exit::None;
    switch (event->reason()) {
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        return Exit::None;
    case Qt::ActiveWindowFocusReason:
        if (control->window()->isVisible())
            return Exit::None;
        m_entered = false;
        forget();
        return Exit::Quiet;
    default:
        m_entered = false;
        forget();
        return Exit::Full;
    }
}

ExitCheckScope::ExitCheckScope(const QWidget* control)
    : m_previous(checkingControl())
{
    checkingControl() = control;
}

ExitCheckScope::~ExitCheckScope()
{
    checkingControl() = m_previous;
}

bool ExitCheckScope::othersChecking(const QWidget* control)
{
    return checkingControl() && checkingControl() != control;
}

void setTabChain(std::initializer_list<QWidget*> controls)
{
    QWidget* previous = nullptr;
    for (QWidget* w : controls) {
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

} // namespace ui
