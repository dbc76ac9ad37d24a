#include "platform/ui/ColorDialog.h"

#include <QColorDialog>
#include <utility>

namespace ui {

namespace {

ColorDialogHandler& handlerSlot()
{
    static ColorDialogHandler handler;
    return handler;
}

} // namespace

std::optional<QColor> chooseColor(const QColor& initial, QWidget* parent)
{
    if (const ColorDialogHandler& handler = handlerSlot())
        return handler(initial);
    const QColor chosen = QColorDialog::getColor(initial, parent);
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

ColorDialogHandler setColorDialogHandler(ColorDialogHandler handler)
{
    return std::exchange(handlerSlot(), std::move(handler));
}

} // namespace ui
