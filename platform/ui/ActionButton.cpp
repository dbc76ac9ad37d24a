#include "platform/ui/ActionButton.h"

#include <QAction>
#include <QPushButton>

namespace ui {

QPushButton* actionButton(QAction* action, QWidget* parent)
{
    auto* b = new QPushButton(action->text(), parent);
    b->setEnabled(action->isEnabled());
    QObject::connect(b, &QPushButton::clicked, action, &QAction::trigger);
    QObject::connect(action, &QAction::changed, b, [b, action] {
        b->setText(action->text());
        b->setEnabled(action->isEnabled());
    });
    return b;
}

} // namespace ui
