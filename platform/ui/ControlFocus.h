#pragma once

#include <QFocusEvent>
#include <QWidget>
#include <functional>
#include <initializer_list>

namespace ui {

// Moves the focus from a control to the next (or previous) control of its top-level
// window that takes the focus by Tab, as Tab and Shift+Tab do, wrapping round at the
// end. The control is expected to hold the window's focus.
void focusNextControl(QWidget* control);

// Sets the tab order of a window's controls to the order given.
void setTabChain(std::initializer_list<QWidget*> controls);
void focusPreviousControl(QWidget* control);

// The input controls react to focus entry and exit the way the original platform
// reported them: once per move between controls of a window. Qt also reports the
// switching of windows, popups and context menus as focus changes; those are no entry
// or exit. A control that keeps the focus while its window is switched away or hidden
// stays entered (a dialog shown again goes on with it). When the program gives the
// focus of a hidden window to another control, the one entered before is left quietly
// (quietLeave: its colour back, no checks) as the other one is entered.
class FocusEntry
{
public:
    enum class Exit
    {
        None, // not an exit of the control
        Quiet, // the window went away: restore the colour only
        Full, // the focus moved to another control: colour, checks, exit handler
    };

    explicit FocusEntry(std::function<void()> quietLeave);
    ~FocusEntry();
    FocusEntry(const FocusEntry&) = delete;
    FocusEntry& operator=(const FocusEntry&) = delete;

    bool isEntered() const { return m_entered; }
    // True when the focus-in is the control's entry.
    bool enter(const QWidget* control, const QFocusEvent* event);
    Exit exit(const QWidget* control, const QFocusEvent* event);

private:
    void forget();

    bool m_entered = false;
    const QWidget* m_window = nullptr;
    std::function<void()> m_quietLeave;
};

// Held while a control checks its value on exit. A message box shown then takes the
// focus away from the window and gives it back; those moves, and the one by which the
// control takes the focus back, must not look like entry or exit to the other controls.
class ExitCheckScope
{
public:
    explicit ExitCheckScope(const QWidget* control);
    ~ExitCheckScope();
    ExitCheckScope(const ExitCheckScope&) = delete;
    ExitCheckScope& operator=(const ExitCheckScope&) = delete;

    // True while another control than this one is checking its value.
    static bool othersChecking(const QWidget* control);

private:
    const QWidget* m_previous;
};

} // namespace ui
