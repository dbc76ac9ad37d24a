#pragma once

class QWidget;

namespace ui {

// The program's main window, over which the other windows are centred. Set once by the
// main window; null before that (and in tests that build a window alone).
void setMainWindow(QWidget* window);
QWidget* mainWindow();

// Centres a top-level window on the screen it would open on.
void centerOnScreen(QWidget* window);
// Centres a top-level window on the main window; on the screen when there is none or the
// main window is not shown. Called as the window is shown, when its size is final.
// Both keep the window, frame included, on the screen's available area (a window larger
// than the area on its top left corner) and place it the same at every showing.
void centerOnMainWindow(QWidget* window);

} // namespace ui
