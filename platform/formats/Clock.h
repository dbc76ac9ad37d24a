#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace fmt {

// Today's date and the current time as every conversion and input control sees them:
// the workstation's wall clock, as a value without a time zone like every other date
// and time of the program (fmt::makeDateTime). Tests stop the clock at a moment of their
// choice.
class Clock
{
public:
    static QDateTime now();
    static QDate today() { return now().date(); }
    static QTime time() { return now().time(); }

    // From now on now() returns this moment, until reset().
    static void setNow(const QDateTime& moment);
    static void reset();
};

} // namespace fmt
