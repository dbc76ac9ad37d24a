#pragma once

#include <QColor>
#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>
#include <QWidget>

// Small things the original platform kept on every control and our widgets do not have.
namespace ui {

// The platform's per-control integer Tag, kept as a dynamic property "Tag" (0 when
// never set).
int tag(const QObject* object);
void setTag(QObject* object, int value);

// A control's Color: the background of its input area (palette role Base). With
// alsoButton the Button role follows too, since a pick-only combo box paints its face
// with it.
QColor controlColor(const QWidget* control);
void setControlColor(QWidget* control, const QColor& color, bool alsoButton = false);

// Masks the edit's text with "*" for every character, whatever mask the style has.
void showPasswordAsStars(QLineEdit* edit);

// The line, as displayed (wrapped lines count), counted from 0, that holds a character
// position of a multi-line edit.
int displayLineAt(const QPlainTextEdit* edit, int position);

} // namespace ui
