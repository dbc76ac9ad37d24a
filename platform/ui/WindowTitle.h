#pragma once

class QWidget;

namespace ui {

// Shows a window's empty title as an empty title bar. The platform puts the
// application's name (or the program file's) in place of an empty title, so while
// windowTitle() is empty the window system gets a single zero-width space instead: it
// is no white space that a window manager would trim back to nothing, and shows
// nothing. The application's name is left alone, since task bars group and name the
// program's windows by it.
void keepEmptyTitleEmpty(QWidget* window);

} // namespace ui
