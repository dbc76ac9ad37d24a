#pragma once

namespace ui {

// From the first call until the program ends, every turn of the mouse wheel in any window
// of the program acts as one press of Up (turned away from the user) or Down (towards the
// user) for the control that has the keyboard focus, wherever the mouse stands: one key
// per wheel event, whatever its size. Sideways turns, events without a vertical turn and
// turns while no control has the focus stay wheel events. Further calls do nothing.
void installWheelAsArrowKeys();

// True once installed.
bool wheelAsArrowKeysInstalled();

} // namespace ui
