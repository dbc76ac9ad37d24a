#include "platform/ui/WindowTitle.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace ui {

namespace {

class EmptyTitle : public QObject
{
public:
    explicit EmptyTitle(QWidget* window)
        : QObject(window)
        , m_window(window)
    {
        window->installEventFilter(this);
        apply();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::WindowTitleChange:
        case QEvent::WinIdChange:
        case QEvent::Show:
            apply();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Qt hands the widget's title to its native window as it is set or the window is
    // made; this runs after either.
    void apply()
    {
        QWindow* native = m_window->windowHandle();
        if (!native || !m_window->windowTitle().isEmpty())
            return;
        const QString blank(QChar(0x200B)); // zero-width space
        if (native->title() != blank)
            native->setTitle(blank);
    }

    QWidget* m_window;
};

} // namespace

void keepEmptyTitleEmpty(QWidget* window)
{
    new EmptyTitle(window);
}

} // namespace ui
