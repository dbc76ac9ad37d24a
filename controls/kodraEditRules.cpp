#include "controls/kodraEditRules.h"

#include "platform/formats/Clock.h"
#include "platform/formats/ConvertError.h"
#include "platform/formats/DateTime.h"
#include "platform/formats/FormatSettings.h"
#include "platform/formats/Numbers.h"

#include <QDateTime>

namespace kodraEdit {

namespace {

using Kind = TkdEdit::TEditType;

// A failed step of the checks on leaving; every kind shows one message for all of them.
struct Invalid
{
};

const QString msgDate1 = QStringLiteral("Hodnota ");
const QString msgDate2 = QStringLiteral(" není platné datum");
const QString msgDateTime = QStringLiteral("Není platné datum nebo datum a čas");
const QString msgTime = QStringLiteral("Není platný čas");
const QString msgMinutes = QStringLiteral("Maximální počet minut je 59");
const QString msgInteger = QStringLiteral("Není platné celé číslo");
const QString msgFloat = QStringLiteral("Není platné číslo");
const QString msgCurrency = QStringLiteral("Není platné měna");

// A day, an hour or minutes typed alone were held in 16 bits; beyond that the value
// would have wrapped round silently, so it is no valid value.
int sixteenBit(const QString& text)
{
    int value = 0;
    if (!fmt::tryStrToInt(text, value) || value < 0 || value > 65535)
        throw Invalid {};
    return value;
}

QChar dateSep()
{
    return fmt::formatSettings().dateSeparator;
}

QChar timeSep()
{
    return fmt::formatSettings().timeSeparator;
}

// Steps of one kind: they write into the text as they go, so that a failure leaves
// what the earlier steps wrote.
class Steps
{
public:
    explicit Steps(const QString& text)
        : m_text(text)
    {
    }
    const QString& text() const { return m_text; }
    void write(const QString& text)
    {
        if (text == m_text)
            return;
        m_text = text;
        (result.message.isEmpty() ? result.writes : result.writesAfterMessage) << text;
    }
    LeaveResult result;

private:
    QString m_text;
};

QDate dayOfThisMonth(const QString& text)
{
    const QDate today = fmt::Clock::today();
    const int day = sixteenBit(text);
    if (!QDate::isValid(today.year(), today.month(), day))
        throw Invalid {};
    return QDate(today.year(), today.month(), day);
}

void date(Steps& s)
{
    if (s.text().endsWith(dateSep()))
        s.write(s.text().chopped(1));
    if (!s.text().contains(dateSep()))
        s.write(fmt::dateToStr(dayOfThisMonth(s.text())));
    QDate d;
    if (!fmt::tryStrToDate(s.text(), d))
        throw Invalid {};
    s.write(fmt::dateToStr(d));
}

void dateTime(Steps& s)
{
    if (s.text().endsWith(dateSep()))
        s.write(s.text().chopped(1));
    if (!s.text().contains(dateSep()))
        s.write(fmt::dateTimeToStr(fmt::makeDateTime(dayOfThisMonth(s.text()), QTime(0, 0))));
    QDateTime dt;
    if (!fmt::tryStrToDateTime(s.text(), dt))
        throw Invalid {};
    s.write(fmt::dateTimeToStr(dt));
}

void time(Steps& s)
{
    if (s.text().endsWith(timeSep()))
        s.write(s.text() + QStringLiteral("00"));
    if (!s.text().contains(timeSep())) {
        const int hour = sixteenBit(s.text());
        if (hour > 23)
            throw Invalid {};
        s.write(fmt::timeToStr(QTime(hour, 0)).chopped(3));
    }
    QTime t;
    if (!fmt::tryStrToTime(s.text(), t))
        throw Invalid {};
    s.write(fmt::timeToStr(t));
}

void period(Steps& s)
{
    if (s.text().isEmpty())
        s.write(QStringLiteral("0:00"));
    const QString& t = s.text();
    const qsizetype p = t.indexOf(timeSep()) + 1; // from 1, 0 when none
    const qsizetype len = t.size();
    int hours = 0;
    int minutes = 0;
    if (p == 0) {
        hours = sixteenBit(t);
    } else if (len == 1) {
        // the separator alone
    } else if (p == len) {
        hours = sixteenBit(t.left(p - 1));
    } else if (p == 1) {
        minutes = sixteenBit(t.mid(1));
    } else {
        hours = sixteenBit(t.left(p - 1));
        minutes = sixteenBit(t.mid(p));
    }
    if (minutes > 59) {
        minutes = 0;
        s.result.message = msgMinutes;
    }
    s.write(QString::number(hours) + u':' + QString::number(minutes).rightJustified(2, u'0'));
}

} // namespace

QChar digitOfTopRow(QChar c)
{
    static const QString row = QStringLiteral("+ěščřžýáíé");
    static const QString digits = QStringLiteral("1234567890");
    const qsizetype i = row.indexOf(c);
    return i < 0 ? c : digits[i];
}

QChar separatorFor(TkdEdit::TEditType kind, QChar c)
{
    if (c != fmt::formatSettings().decimalSeparator)
        return c;
    switch (kind) {
    case TkdEdit::etDate:
    case TkdEdit::etDateTime:
        return dateSep();
    case TkdEdit::etTime:
    case TkdEdit::etPeriod:
        return timeSep();
    default:
        return c;
    }
}

bool isAllowed(TkdEdit::TEditType kind, QChar c, bool negative)
{
    if ((c >= u'0' && c <= u'9') || c == u'\b')
        return true;
    if (c == u'-')
        return negative;
    const auto& fs = fmt::formatSettings();
    switch (kind) {
    case TkdEdit::etDate:
        return c == fs.dateSeparator || c == fs.decimalSeparator;
    case TkdEdit::etDateTime:
        return c == fs.dateSeparator || c == fs.decimalSeparator || c == fs.timeSeparator || c == u' ';
    case TkdEdit::etTime:
    case TkdEdit::etPeriod:
        return c == fs.timeSeparator;
    case TkdEdit::etFloat:
    case TkdEdit::etCurrency:
        return c == fs.decimalSeparator;
    default:
        return false;
    }
}

QString dateStepBack(TkdEdit::TEditType kind, const QString& text)
{
    if (kind == TkdEdit::etDateTime) {
        QDateTime dt;
        if (fmt::tryStrToDateTime(text, dt))
            return fmt::dateTimeToStr(fmt::makeDateTime(dt.date().addDays(-1), dt.time()));
        return fmt::dateToStr(fmt::Clock::today().addDays(-1));
    }
    QDate d;
    if (!fmt::tryStrToDate(text, d))
        d = fmt::Clock::today();
    return fmt::dateToStr(d.addDays(-1));
}

QString timeStep(const QString& text, int hours)
{
    QTime t;
    if (!fmt::tryStrToTime(text, t))
        t = fmt::Clock::time();
    return fmt::timeToStr(t.addSecs(hours * 3600));
}

LeaveResult checkOnLeaving(TkdEdit::TEditType kind, const QString& text)
{
    Steps s(text);
    QString failure;
    try {
        switch (kind) {
        case TkdEdit::etDate: // its message names the text, below
            if (!text.isEmpty())
                date(s);
            break;
        case TkdEdit::etDateTime:
            failure = msgDateTime;
            if (!text.isEmpty())
                dateTime(s);
            break;
        case TkdEdit::etTime:
            failure = msgTime;
            if (!text.isEmpty())
                time(s);
            break;
        case TkdEdit::etPeriod:
            failure = msgTime;
            period(s);
            break;
        case TkdEdit::etInteger:
            failure = msgInteger;
            fmt::strToInt(text);
            break;
        case TkdEdit::etFloat:
            failure = msgFloat;
            fmt::strToFloat(text);
            break;
        case TkdEdit::etCurrency:
            failure = msgCurrency;
            s.write(fmt::formatCurrency(fmt::strToCurrency(text), 2));
            break;
        case TkdEdit::etString:
        case TkdEdit::etBarCode:
            break;
        }
    } catch (...) {
        LeaveResult r = s.result;
        r.message = kind == TkdEdit::etDate ? msgDate1 + s.text() + msgDate2 : failure;
        r.focusBack = true;
        if (kind == TkdEdit::etDate && !s.text().isEmpty())
            r.writesAfterMessage << QString();
        return r;
    }
    return s.result;
}

} // namespace kodraEdit
