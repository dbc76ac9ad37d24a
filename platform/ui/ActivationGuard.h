#pragma once

#include <Qt>

namespace ui {

// On the original platform the message box of an input control's check on leaving took
// the mouse click that had moved the focus away: the button clicked never acted. The
// detail dialogs rely on it, so that OK never runs on a value the user has just been
// told is wrong or has not yet seen corrected.

// Installs, once for the application, the filter that carries this out. A shortcut
// that moves the focus to act (a check box's mnemonic) then moves it first and acts only
// when the focus got there without such a message. Shortcuts that leave the focus where
// it is (an action's F2 or Esc, a push button's mnemonic) are not touched.
void guardActivations();

// Called by a control whose check on leaving has just shown a message, with the reason
// the focus left it: when a mouse press took the focus, that press and its release (or
// the double click that follows) are dropped.
void dropActivation(Qt::FocusReason reason);

} // namespace ui
