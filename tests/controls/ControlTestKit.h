#pragma once

// Typing and focus helpers shared by the input-control tests: keys go to the widget
// that has the focus at that moment, as the platform delivers them, so a press and its
// release may land in different controls.

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

namespace kit {

inline QWidget* focused()
{
    return QApplication::focusWidget();
}

inline Qt::Key keyOf(QChar c)
{
    if (c == u'\b')
        return Qt::Key_Backspace;
    const QChar up = c.toUpper();
    return up.unicode() < 0x100 ? Qt::Key(up.unicode()) : Qt::Key_unknown;
}

inline void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString())
{
    QKeyEvent e(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(focused(), &e);
}

inline void release(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString())
{
    QKeyEvent e(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(focused(), &e);
}

inline void click(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString())
{
    press(key, mods, text);
    release(key, mods, text);
}

// Types characters as a keyboard does, Czech letters included.
inline void type(const QString& text)
{
    for (QChar c : text)
        click(keyOf(c), Qt::NoModifier, QString(c));
}

// Shows the window and makes it the active one, so that focus events flow.
inline bool showActive(QWidget* window)
{
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

} // namespace kit
