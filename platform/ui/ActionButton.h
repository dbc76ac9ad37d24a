#pragma once

class QAction;
class QPushButton;
class QWidget;

namespace ui {

// A push button bound to an action, as the platform's buttons were: it carries the
// action's caption, is enabled while the action is, and a click runs the action.
QPushButton* actionButton(QAction* action, QWidget* parent);

} // namespace ui
