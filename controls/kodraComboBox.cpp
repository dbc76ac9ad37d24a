#include "controls/kodraComboBox.h"

#include "platform/ui/ControlLook.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>

namespace {

// Styles such as Fusion show a pick-only list as a menu that holds every item, whatever
// the number of lines the window gives; as a drop-down list it shows that many with a
// scroll bar, the closed box looking as before.
class DropDownListStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(
        StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// One for all boxes; a widget does not own the style it is given.
QStyle* dropDownListStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new DropDownListStyle(QApplication::style()->name());
        style->setParent(qApp);
    }
    return style;
}

} // namespace

TkdComboBox::TkdComboBox(QWidget* parent)
    : QComboBox(parent)
{
    setStyle(dropDownListStyle());
    // The open list's keys reach its view.
    view()->installEventFilter(this);
    FColorEnter = Color();
    connect(this, &QComboBox::activated, this, &TkdComboBox::onChange);
    // An editable box also changes by typing, as the platform's box reported it.
    connect(this, &QComboBox::editTextChanged, this, [this] {
        if (lineEdit() && lineEdit()->isModified())
            onChange();
    });
}

QColor TkdComboBox::Color() const
{
    return ui::controlColor(this);
}

void TkdComboBox::setColor(const QColor& value)
{
    ui::setControlColor(this, value, true);
}

void TkdComboBox::onChange()
{
    emit changed();
    if (FParentTagOnChange > 0 && FCanChange)
        ui::setTag(window(), FParentTagOnChange);
}

void TkdComboBox::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    if (!m_focus.enter(this, event))
        return;
    emit entered();
    SavedColor = Color();
    setColor(FColorEnter);
}

void TkdComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    const auto exit = m_focus.exit(this, event);
    if (exit == ui::FocusEntry::Exit::None)
        return;
    if (exit == ui::FocusEntry::Exit::Full)
        emit exited();
    setColor(SavedColor);
}

// Esc on the open list closes the list and nothing else. Qt's list hides itself while
// the shortcuts are asked whether they want the key, without taking it: with no list
// open any more, the window's own Esc (its close action) took the key as well.
bool TkdComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view() && event->type() == QEvent::ShortcutOverride
        && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel)) {
        event->accept();
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

void TkdComboBox::keyPressEvent(QKeyEvent* event)
{
    const bool plain = !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    const bool enterMoves = FSwitchAmong == saEnter || FSwitchAmong == saBoth;
    const bool arrowsMove = (FSwitchAmong == saUpDown || FSwitchAmong == saBoth) && !view()->isVisible();
    if (plain) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (enterMoves) {
                event->accept();
                ui::focusNextControl(this);
                return;
            }
            break;
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (arrowsMove) {
                event->accept();
                if (event->key() == Qt::Key_Up)
                    ui::focusPreviousControl(this);
                else
                    ui::focusNextControl(this);
                return;
            }
            break;
        default:
            break;
        }
    }
    // The base box finds items by the typed characters; line breaks never reach an
    // editable box's text.
    const QString text = event->text();
    if (lineEdit() && (text == QStringLiteral("\r") || text == QStringLiteral("\n")) && event->key() != Qt::Key_Return
        && event->key() != Qt::Key_Enter) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}
