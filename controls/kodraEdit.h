#pragma once

#include "platform/ui/ControlFocus.h"

#include <QColor>
#include <QLineEdit>
#include <QString>

// The typed single-line input field of every window: focus colour, focus movement by
// Enter and the arrow keys, per-kind filtering of typed characters, stepping of dates
// and times, and the checks and normalisation of its text when the focus leaves it.
//
// The window's handlers: entered() runs before the colour change and the selection,
// changed() on every change of the text before the parent marking and the
// auto-advance (textChanged() works too, but runs after them), exited() after the
// checks on leaving, also when they failed.
class TkdEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(TAlignment Alignment READ Alignment WRITE setAlignment)
    Q_PROPERTY(bool Negative READ Negative WRITE setNegative)
    Q_PROPERTY(QColor ColorEnter READ ColorEnter WRITE setColorEnter)
    Q_PROPERTY(TEditType EditType READ EditType WRITE setEditType)
    Q_PROPERTY(TSwitchAmong SwitchAmong READ SwitchAmong WRITE setSwitchAmong)
    Q_PROPERTY(bool SwitchOnFinish READ SwitchOnFinish WRITE setSwitchOnFinish)
    Q_PROPERTY(int ParentTagOnChange READ ParentTagOnChange WRITE setParentTagOnChange)
    Q_PROPERTY(QString Version READ Version WRITE setVersion)
    Q_PROPERTY(QColor Color READ Color WRITE setColor)
    Q_PROPERTY(bool AutoSelect READ AutoSelect WRITE setAutoSelect)
    Q_PROPERTY(TEditCharCase CharCase READ CharCase WRITE setCharCase)

public:
    enum TAlignment : quint8
    {
        taLeftJustify,
        taRightJustify,
        taCenter
    };
    Q_ENUM(TAlignment)
    enum TEditType : quint8
    {
        etString,
        etInteger,
        etFloat,
        etDate,
        etDateTime,
        etCurrency,
        etTime,
        etBarCode,
        etPeriod
    };
    Q_ENUM(TEditType)
    enum TSwitchAmong : quint8
    {
        saEnter,
        saUpDown,
        saBoth,
        saNone
    };
    Q_ENUM(TSwitchAmong)
    enum TEditCharCase : quint8
    {
        ecNormal,
        ecUpperCase,
        ecLowerCase
    };
    Q_ENUM(TEditCharCase)

    explicit TkdEdit(QWidget* parent = nullptr);

    TAlignment Alignment() const { return FAlignment; }
    void setAlignment(TAlignment value);
    bool Negative() const { return FNegative; }
    void setNegative(bool value) { FNegative = value; }
    QColor ColorEnter() const { return FColorEnter; }
    void setColorEnter(const QColor& value) { FColorEnter = value; }
    TEditType EditType() const { return FEditType; }
    void setEditType(TEditType value) { FEditType = value; }
    TSwitchAmong SwitchAmong() const { return FSwitchAmong; }
    void setSwitchAmong(TSwitchAmong value) { FSwitchAmong = value; }
    bool SwitchOnFinish() const { return FSwitchOnFinish; }
    void setSwitchOnFinish(bool value) { FSwitchOnFinish = value; }
    int ParentTagOnChange() const { return FParentTagOnChange; }
    void setParentTagOnChange(int value) { FParentTagOnChange = value; }
    QString Version() const { return FVersion; }
    void setVersion(const QString& value) { FVersion = value; }

    // The background of the field (palette role Base).
    QColor Color() const;
    void setColor(const QColor& value);
    bool AutoSelect() const { return FAutoSelect; }
    void setAutoSelect(bool value) { FAutoSelect = value; }
    // The most characters the user may type or paste; 0 is no limit. As on the original
    // platform it does not bind the program: the normalised text on leaving (130:00 in
    // a five-character period field) is kept whole, where Qt's own limit would cut it.
    int MaxLength() const { return FMaxLength; }
    void setMaxLength(int value) { FMaxLength = qMax(0, value); }
    // Every text the field takes, typed, pasted or set by the program, turns to this
    // case letter by letter, so that its length never changes.
    TEditCharCase CharCase() const { return FCharCase; }
    void setCharCase(TEditCharCase value);

    // Inserts text at the caret as paste does: only what typing could have brought in.
    void insertFiltered(const QString& text);

signals:
    void entered();
    void changed();
    void exited();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    bool keyDown(QKeyEvent* event);
    void keyPress(QKeyEvent* event);
    void typeCharacter(QChar c, const QKeyEvent* event);
    void typeMinus();
    void putMinusInFront();
    QString filterInserted(const QString& raw, const QString& remaining, bool* minus) const;
    bool typeComma();
    void stepTime(int hours);
    void onTextChanged();
    void onTextEdited();
    void checkOnLeaving(Qt::FocusReason reason);
    void pasteFiltered();

    bool FCanChange = true;
    int FParentTagOnChange = 0;
    TAlignment FAlignment = taLeftJustify;
    bool FNegative = false;
    TEditType FEditType = etString;
    TSwitchAmong FSwitchAmong = saEnter;
    bool FSwitchOnFinish = false;
    QColor FColorEnter;
    QString FVersion = QStringLiteral("1.2");
    bool FAutoSelect = true;

    int room() const;
    int FMaxLength = 0;
    TEditCharCase FCharCase = ecNormal;
    bool m_edited = false;
    ui::FocusEntry m_focus { [this] { setColor(SavedColor); } };
    // The colour before entry, put back on exit. The original kept one for all controls
    // of a kind, which mixes colours up once a window is left with its control entered.
    QColor SavedColor;
};
