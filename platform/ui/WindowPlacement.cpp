#include "platform/ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace ui {

namespace {

QPointer<QWidget>& mainWindowPointer()
{
    static QPointer<QWidget> window;
    return window;
}

// The frame is not known before a window is first shown; the client area is.
void centerOn(QWidget* window, const QRect& area)
{
    QRect frame = window->frameGeometry();
    if (!frame.isValid())
        frame = QRect(window->pos(), window->size());
    frame.moveCenter(area.center());
    window->move(frame.topLeft());
}

} // namespace

void setMainWindow(QWidget* window)
{
    mainWindowPointer() = window;
}

QWidget* mainWindow()
{
    return mainWindowPointer();
}

void centerOnScreen(QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (screen)
        centerOn(window, screen->availableGeometry());
}

void centerOnMainWindow(QWidget* window)
{
    QWidget* main = mainWindow();
    if (main && main != window && main->isVisible())
        centerOn(window, main->frameGeometry());
    else
        centerOnScreen(window);
}

} // namespace ui
