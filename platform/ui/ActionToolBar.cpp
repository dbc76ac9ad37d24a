#include "platform/ui/ActionToolBar.h"

#include <QAction>
#include <QIcon>
#include <QToolButton>

namespace ui {

ActionToolBar::ActionToolBar(QWidget* parent)
    : QToolBar(parent)
{
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 16));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setContextMenuPolicy(Qt::PreventContextMenu);
}

QToolButton* ActionToolBar::addButton(QAction* action, int imageIndex)
{
    if (imageIndex >= 0 && imageIndex < m_images.size())
        action->setIcon(QIcon(m_images.at(imageIndex)));
    // A button shows the action's icon text, which Qt strips of the "&" unless it is
    // given; with it the button underlines the letter and takes Alt with it.
    action->setIconText(action->text());
    addAction(action);
    return button(action);
}

QToolButton* ActionToolBar::button(const QAction* action) const
{
    return qobject_cast<QToolButton*>(widgetForAction(const_cast<QAction*>(action)));
}

} // namespace ui
