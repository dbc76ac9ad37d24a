#include "platform/ui/ActivationGuard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QShortcutEvent>
#include <QTimer>

namespace ui {

namespace {

class ActivationGuard : public QObject
{
public:
    explicit ActivationGuard(QObject* parent)
        : QObject(parent)
    {
    }

    static ActivationGuard* instance()
    {
        static QPointer<ActivationGuard> guard;
        if (!guard && qApp) {
            guard = new ActivationGuard(qApp);
            qApp->installEventFilter(guard);
        }
        return guard;
    }

    void messageShown(Qt::FocusReason reason)
    {
        ++m_messages;
        if (reason != Qt::MouseFocusReason)
            return;
        // The press that moved the focus is delivered right after the focus change, before
        // the event loop runs again; a focus taken by the mouse wheel brings none.
        m_dropPress = true;
        QTimer::singleShot(0, this, [this] { m_dropPress = false; });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (std::exchange(m_dropPress, false)
                || (event->type() == QEvent::MouseButtonDblClick && m_droppedOn == watched)) {
                m_droppedOn = watched;
                m_dropRelease = true;
                return true;
            }
            // A new click: a release lost while the message was shown is not waited for.
            m_droppedOn = nullptr;
            m_dropRelease = false;
            return false;
        case QEvent::MouseButtonRelease:
            return std::exchange(m_dropRelease, false);
        case QEvent::Shortcut:
            return shortcutDropped(watched, static_cast<QShortcutEvent*>(event));
        default:
            return false;
        }
    }

private:
    // A checkable button's mnemonic moves the focus to the button and then toggles it;
    // the toggle runs only when the focus got there without a message from a check.
    bool shortcutDropped(QObject* watched, const QShortcutEvent* event)
    {
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || !button->isCheckable() || !button->isEnabled() || button->hasFocus() || event->isAmbiguous()
            || !(button->focusPolicy() & Qt::ClickFocus))
            return false;
        const int before = m_messages;
        button->setFocus(Qt::ShortcutFocusReason);
        return !button->hasFocus() || m_messages != before;
    }

    int m_messages = 0;
    bool m_dropPress = false;
    bool m_dropRelease = false;
    QPointer<QObject> m_droppedOn;
};

} // namespace

void guardActivations()
{
    ActivationGuard::instance();
}

void dropActivation(Qt::FocusReason reason)
{
    if (ActivationGuard* guard = ActivationGuard::instance())
        guard->messageShown(reason);
}

} // namespace ui
