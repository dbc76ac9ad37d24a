#pragma once

#include "platform/ui/ControlFocus.h"

#include <QColor>
#include <QComboBox>

// The drop-down list of every window: focus colour, focus movement by Enter or by Up
// and Down with the list closed, and the top-level window's Tag marked on a change. The
// open list shows at most maxVisibleItems() lines, and Esc there closes only the list.
//
// The window's handlers: entered() before the colour change, exited() before the
// colour is restored, changed() when the user picks an item (before the Tag marking;
// a choice made by the program is no change, as on the original platform).
class TkdComboBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(QColor ColorEnter READ ColorEnter WRITE setColorEnter)
    Q_PROPERTY(TSwitchAmong SwitchAmong READ SwitchAmong WRITE setSwitchAmong)
    Q_PROPERTY(int ParentTagOnChange READ ParentTagOnChange WRITE setParentTagOnChange)
    Q_PROPERTY(QColor Color READ Color WRITE setColor)

public:
    enum TSwitchAmong : quint8
    {
        saEnter,
        saUpDown,
        saBoth,
        saNone
    };
    Q_ENUM(TSwitchAmong)

    explicit TkdComboBox(QWidget* parent = nullptr);

    QColor ColorEnter() const { return FColorEnter; }
    void setColorEnter(const QColor& value) { FColorEnter = value; }
    TSwitchAmong SwitchAmong() const { return FSwitchAmong; }
    void setSwitchAmong(TSwitchAmong value) { FSwitchAmong = value; }
    int ParentTagOnChange() const { return FParentTagOnChange; }
    void setParentTagOnChange(int value) { FParentTagOnChange = value; }

    QColor Color() const;
    void setColor(const QColor& value);

signals:
    void entered();
    void changed();
    void exited();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void onChange();

    bool FCanChange = true;
    int FParentTagOnChange = 0;
    QColor FColorEnter;
    TSwitchAmong FSwitchAmong = saEnter;

    ui::FocusEntry m_focus { [this] { setColor(SavedColor); } };
    // The colour before entry, put back on exit (kept per control, see TkdEdit).
    QColor SavedColor;
};
