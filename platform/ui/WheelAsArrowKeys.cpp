#include "platform/ui/WheelAsArrowKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>

namespace ui {

namespace {

class WheelAsArrowKeys : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A wheel event reaches the window first and then each widget it is offered to; the
        // first widget is where it becomes a key, and nothing else sees it.
        if (event->type() != QEvent::Wheel || !watched->isWidgetType())
            return false;
        const auto* wheel = static_cast<QWheelEvent*>(event);
        // Sideways turns and the touchpad's phase events without a turn are no wheel notch.
        if (wheel->angleDelta().y() == 0)
            return false;
        QPointer<QWidget> target = QApplication::focusWidget();
        if (!target)
            return false;
        const int key = wheel->angleDelta().y() > 0 ? Qt::Key_Up : Qt::Key_Down;
        QKeyEvent press(QEvent::KeyPress, key, wheel->modifiers());
        QApplication::sendEvent(target, &press);
        if (target) {
            QKeyEvent release(QEvent::KeyRelease, key, wheel->modifiers());
            QApplication::sendEvent(target, &release);
        }
        event->accept();
        return true;
    }
};

QPointer<WheelAsArrowKeys>& installed()
{
    static QPointer<WheelAsArrowKeys> filter;
    return filter;
}

} // namespace

void installWheelAsArrowKeys()
{
    if (installed() || !qApp)
        return;
    installed() = new WheelAsArrowKeys(qApp);
    qApp->installEventFilter(installed());
}

bool wheelAsArrowKeysInstalled()
{
    return !installed().isNull();
}

} // namespace ui
