#pragma once

#include "controls/kodraEdit.h"

#include <QChar>
#include <QString>
#include <QStringList>

// What a TkdEdit does with characters and texts, apart from the widget: the filtering
// of typed characters, the stepping of dates and times, and the checks on leaving.
namespace kodraEdit {

// The Czech keyboard's unshifted top row ("+ěščřžýáíé") turned into the digits on the
// same keys; every other character is returned unchanged.
QChar digitOfTopRow(QChar c);

// The decimal separator typed into a date or time field becomes that field's separator.
QChar separatorFor(TkdEdit::TEditType kind, QChar c);

// Whether a character may be typed into a field of a kind other than etString
// (Backspace included; "-" only with negative on).
bool isAllowed(TkdEdit::TEditType kind, QChar c, bool negative);

// "-" in the date kinds: one day back; yesterday when the text is no date.
QString dateStepBack(TkdEdit::TEditType kind, const QString& text);
// etTime: hours added to the time of the text (the current time when the text is no
// time), wrapping round midnight, in the long time format.
QString timeStep(const QString& text, int hours);

struct LeaveResult
{
    QStringList writes; // texts written into the field before the message
    QString message; // for the plain message box; empty when none
    QStringList writesAfterMessage; // texts written once the message has been seen
    bool focusBack = false;
};

// The normalisation and checks of a kind when the focus leaves the field.
LeaveResult checkOnLeaving(TkdEdit::TEditType kind, const QString& text);

} // namespace kodraEdit
