#include "platform/formats/Clock.h"

#include "platform/formats/DateTime.h"

namespace fmt {

namespace {

QDateTime& fixedMoment()
{
    static QDateTime moment;
    return moment;
}

} // namespace

QDateTime Clock::now()
{
    if (fixedMoment().isValid())
        return fixedMoment();
    const QDateTime local = QDateTime::currentDateTime();
    return makeDateTime(local.date(), local.time());
}

void Clock::setNow(const QDateTime& moment)
{
    fixedMoment() = moment.isValid() ? makeDateTime(moment.date(), moment.time()) : QDateTime();
}

void Clock::reset()
{
    fixedMoment() = QDateTime();
}

} // namespace fmt
