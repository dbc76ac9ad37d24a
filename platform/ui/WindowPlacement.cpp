#include "platform/ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace ui {

namespace {

QPointer<QWidget>& mainWindowPointer()
{
    static QPointer<QWidget> window;
    return window;
}

// The frame the window manager puts around the program's windows. A window's own
// frameGeometry() holds only what Qt last heard of its frame: nothing before the window is
// first on screen, and under a reparenting window manager (X11) now and then a frame measured
// while the manager was still building it, 1 x 1 pixels, which put the window's corner where
// its centre belonged. The main window has been framed long before another window opens: its
// frame, asked of the window system now, stands for every window's. A frame with a negative
// side is one still being built and counts as none.
QMargins frameMargins()
{
    const QWidget* main = mainWindow();
    const QWindow* handle = main && main->isVisible() ? main->windowHandle() : nullptr;
    if (!handle)
        return {};
    const QMargins m = handle->frameMargins();
    if (m.left() < 0 || m.top() < 0 || m.right() < 0 || m.bottom() < 0)
        return {};
    return m;
}

// Centres the window's frame on `over` within `available`; a window larger than the area
// keeps its title bar and left edge on it.
void place(QWidget* window, const QRect& over, const QRect& available, const QMargins& frame)
{
    QRect r = QRect(QPoint(), window->size()).marginsAdded(frame);
    r.moveCenter(over.center());
    if (available.isValid()) {
        if (r.right() > available.right())
            r.moveRight(available.right());
        if (r.bottom() > available.bottom())
            r.moveBottom(available.bottom());
        if (r.left() < available.left())
            r.moveLeft(available.left());
        if (r.top() < available.top())
            r.moveTop(available.top());
    }
    // The client area is placed, never the frame: move() counts a frame that Qt may not know
    // yet, and before the window exists it takes the point for the frame's corner.
    const bool resized = window->testAttribute(Qt::WA_Resized);
    window->setGeometry(r.marginsRemoved(frame));
    // A dialog sized by its layout is sized again at its next showing, as before it was placed.
    window->setAttribute(Qt::WA_Resized, resized);
}

QRect availableAround(const QPoint& point, const QWidget* window)
{
    QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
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
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    place(window, available, available, frameMargins());
}

void centerOnMainWindow(QWidget* window)
{
    QWidget* main = mainWindow();
    if (!main || main == window || !main->isVisible()) {
        centerOnScreen(window);
        return;
    }
    const QMargins frame = frameMargins();
    const QRect over = main->geometry().marginsAdded(frame);
    place(window, over, availableAround(over.center(), main), frame);
}

} // namespace ui
