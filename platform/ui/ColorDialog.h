#pragma once

#include <QColor>
#include <functional>
#include <optional>

class QWidget;

namespace ui {

// The platform's colour selection dialog, through a seam that tests can answer.
// Starts on `initial`; the chosen colour, or nothing when the user cancelled.
std::optional<QColor> chooseColor(const QColor& initial, QWidget* parent = nullptr);

using ColorDialogHandler = std::function<std::optional<QColor>(const QColor& initial)>;

// Replaces the dialog; an empty function restores the real one. Returns the handler
// that was set before.
ColorDialogHandler setColorDialogHandler(ColorDialogHandler handler);

} // namespace ui
