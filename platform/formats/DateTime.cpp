#include "platform/formats/DateTime.h"

#include "platform/formats/Clock.h"
#include "platform/formats/ConvertError.h"
#include "platform/formats/FormatSettings.h"

namespace fmt {

namespace {

// A cursor over a text in the way the platform's date and time scanner reads it.
struct Scanner
{
    const QString& s;
    qsizetype pos = 0;

    bool atEnd() const { return pos >= s.size(); }
    void blanks()
    {
        while (pos < s.size() && s[pos] == u' ')
            ++pos;
    }
    bool number(int& value, int& digitCount)
    {
        blanks();
        qsizetype i = pos;
        int n = 0;
        // The platform stops once the value reaches four digits' worth.
        while (i < s.size() && s[i] >= u'0' && s[i] <= u'9' && n < 1000) {
            n = n * 10 + (s[i].unicode() - u'0');
            ++i;
        }
        if (i == pos)
            return false;
        digitCount = int(i - pos);
        pos = i;
        value = n;
        return true;
    }
    bool character(QChar c)
    {
        blanks();
        if (pos < s.size() && s[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    }
    bool word(const QString& w)
    {
        if (w.isEmpty())
            return false;
        if (s.mid(pos, w.size()).compare(w, Qt::CaseInsensitive) != 0)
            return false;
        pos += w.size();
        return true;
    }
};

enum class DateOrder
{
    DMY,
    MDY,
    YMD
};

DateOrder dateOrder(const QString& format)
{
    for (QChar c : format) {
        switch (c.toUpper().unicode()) {
        case u'D':
            return DateOrder::DMY;
        case u'M':
            return DateOrder::MDY;
        case u'Y':
            return DateOrder::YMD;
        default:
            break;
        }
    }
    return DateOrder::DMY;
}

int windowedYear(int year)
{
    const int window = formatSettings().twoDigitYearCenturyWindow;
    const int centuryBase = Clock::today().year() - window;
    year += centuryBase / 100 * 100;
    if (window > 0 && year < centuryBase)
        year += 100;
    return year;
}

bool scanDate(Scanner& sc, QDate& date)
{
    const FormatSettings& fs = formatSettings();
    const DateOrder order = dateOrder(fs.shortDateFormat);
    int n1 = 0, n2 = 0, n3 = 0, l1 = 0, l2 = 0, l3 = 0;
    if (!(sc.number(n1, l1) && sc.character(fs.dateSeparator) && sc.number(n2, l2)))
        return false;
    int y = 0, m = 0, d = 0;
    if (sc.character(fs.dateSeparator)) {
        if (!sc.number(n3, l3))
            return false;
        int yearDigits = l3;
        switch (order) {
        case DateOrder::MDY:
            y = n3;
            m = n1;
            d = n2;
            break;
        case DateOrder::DMY:
            y = n3;
            m = n2;
            d = n1;
            break;
        case DateOrder::YMD:
            y = n1;
            yearDigits = l1;
            m = n2;
            d = n3;
            break;
        }
        if (yearDigits <= 2)
            y = windowedYear(y);
    } else {
        y = Clock::today().year();
        if (order == DateOrder::MDY) {
            m = n1;
            d = n2;
        } else {
            d = n1;
            m = n2;
        }
    }
    sc.character(fs.dateSeparator);
    sc.blanks();
    if (y < 1 || y > 9999 || !QDate::isValid(y, m, d))
        return false;
    date = QDate(y, m, d);
    return true;
}

bool scanAmPm(Scanner& sc, int& baseHour)
{
    const FormatSettings& fs = formatSettings();
    if (sc.word(fs.timeAMString) || sc.word(QStringLiteral("AM"))) {
        baseHour = 0;
        return true;
    }
    if (sc.word(fs.timePMString) || sc.word(QStringLiteral("PM"))) {
        baseHour = 12;
        return true;
    }
    return false;
}

bool scanTime(Scanner& sc, QTime& time)
{
    const FormatSettings& fs = formatSettings();
    int baseHour = -1;
    if (scanAmPm(sc, baseHour))
        sc.blanks();
    int hour = 0, minute = 0, second = 0, msec = 0, junk = 0;
    if (!sc.number(hour, junk))
        return false;
    if (sc.character(fs.timeSeparator)) {
        if (!sc.number(minute, junk))
            return false;
        if (sc.character(fs.timeSeparator)) {
            if (!sc.number(second, junk))
                return false;
            if (sc.character(fs.decimalSeparator) && !sc.number(msec, junk))
                return false;
        }
    }
    if (baseHour < 0) {
        sc.blanks();
        scanAmPm(sc, baseHour);
    }
    if (baseHour >= 0) {
        if (hour == 0 || hour > 12)
            return false;
        hour = hour % 12 + baseHour;
    }
    sc.blanks();
    if (!QTime::isValid(hour, minute, second, msec))
        return false;
    time = QTime(hour, minute, second, msec);
    return true;
}

[[noreturn]] void invalid(const char* pattern, const QString& text)
{
    throw ConvertError(QString::fromLatin1(pattern).arg(text));
}

QString twoDigits(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

// One run of format letters, counted case-insensitively.
int runLength(const QString& f, qsizetype i)
{
    const QChar c = f[i].toUpper();
    qsizetype j = i;
    while (j < f.size() && f[j].toUpper() == c)
        ++j;
    return int(j - i);
}

bool startsWithCI(const QString& f, qsizetype i, const char* what)
{
    return f.mid(i, qsizetype(qstrlen(what))).compare(QLatin1String(what), Qt::CaseInsensitive) == 0;
}

class Formatter
{
public:
    Formatter(const QDate& date, const QTime& time)
        : m_date(date)
        , m_time(time)
    {
    }

    QString run(const QString& format, int depth = 0)
    {
        // Nested formats (c, ddddd, t) go two levels deep at most, so a format that
        // names itself cannot loop.
        if (depth > 2)
            return QString();
        const bool outer12h = m_use12h;
        m_use12h = hasAmPm(format);
        QString out;
        bool lastWasHour = false;
        qsizetype i = 0;
        while (i < format.size()) {
            const QChar c = format[i];
            const char16_t up = c.toUpper().unicode();
            if (c == u'"' || c == u'\'') {
                const qsizetype end = format.indexOf(c, i + 1);
                const qsizetype stop = end < 0 ? format.size() : end;
                out += format.mid(i + 1, stop - i - 1);
                i = stop + 1;
                continue;
            }
            if (up == u'A') {
                i += ampm(format, i, out);
                continue;
            }
            const int n = (up >= u'A' && up <= u'Z') ? runLength(format, i) : 1;
            bool hourNow = false;
            switch (up) {
            case u'C':
                out += run(formatSettings().shortDateFormat, depth + 1);
                if (m_time != QTime(0, 0))
                    out += u' ' + run(formatSettings().longTimeFormat, depth + 1);
                break;
            case u'D':
                out += days(n, depth);
                break;
            case u'M':
                if (lastWasHour && n <= 2)
                    out += n == 1 ? QString::number(m_time.minute()) : twoDigits(m_time.minute());
                else
                    out += months(n);
                break;
            case u'Y':
                out += n <= 2 ? twoDigits(m_date.year() % 100) : QString::number(m_date.year()).rightJustified(4, u'0');
                break;
            case u'H': {
                int h = m_time.hour();
                if (m_use12h) {
                    h %= 12;
                    if (h == 0)
                        h = 12;
                }
                out += n == 1 ? QString::number(h) : twoDigits(h);
                hourNow = true;
                break;
            }
            case u'N':
                out += n == 1 ? QString::number(m_time.minute()) : twoDigits(m_time.minute());
                break;
            case u'S':
                out += n == 1 ? QString::number(m_time.second()) : twoDigits(m_time.second());
                break;
            case u'Z':
                out += n < 3 ? QString::number(m_time.msec()) : QString::number(m_time.msec()).rightJustified(3, u'0');
                break;
            case u'T':
                out += run(n == 1 ? formatSettings().shortTimeFormat : formatSettings().longTimeFormat, depth + 1);
                break;
            case u'/':
                out += formatSettings().dateSeparator;
                break;
            case u':':
                out += formatSettings().timeSeparator;
                break;
            default:
                out += format.mid(i, n);
                break;
            }
            if (up >= u'A' && up <= u'Z')
                lastWasHour = hourNow;
            i += n;
        }
        m_use12h = outer12h;
        return out;
    }

private:
    static bool hasAmPm(const QString& f)
    {
        for (qsizetype i = 0; i < f.size(); ++i) {
            if (startsWithCI(f, i, "am/pm") || startsWithCI(f, i, "a/p") || startsWithCI(f, i, "ampm"))
                return true;
        }
        return false;
    }

    qsizetype ampm(const QString& f, qsizetype i, QString& out) const
    {
        const bool pm = m_time.hour() >= 12;
        if (startsWithCI(f, i, "am/pm")) {
            out += pm ? f.mid(i + 3, 2) : f.mid(i, 2);
            return 5;
        }
        if (startsWithCI(f, i, "a/p")) {
            out += pm ? f.mid(i + 2, 1) : f.mid(i, 1);
            return 3;
        }
        if (startsWithCI(f, i, "ampm")) {
            out += pm ? formatSettings().timePMString : formatSettings().timeAMString;
            return 4;
        }
        out += f[i];
        return 1;
    }

    QString days(int n, int depth)
    {
        const FormatSettings& fs = formatSettings();
        const int weekday = m_date.dayOfWeek() % 7; // Sunday 0
        switch (n) {
        case 1:
            return QString::number(m_date.day());
        case 2:
            return twoDigits(m_date.day());
        case 3:
            return fs.shortDayNames.value(weekday);
        case 4:
            return fs.longDayNames.value(weekday);
        case 5:
            return run(fs.shortDateFormat, depth + 1);
        default:
            return run(fs.longDateFormat, depth + 1);
        }
    }

    QString months(int n) const
    {
        const FormatSettings& fs = formatSettings();
        switch (n) {
        case 1:
            return QString::number(m_date.month());
        case 2:
            return twoDigits(m_date.month());
        case 3:
            return fs.shortMonthNames.value(m_date.month() - 1);
        default:
            return fs.longMonthNames.value(m_date.month() - 1);
        }
    }

    QDate m_date;
    QTime m_time;
    bool m_use12h = false;
};

} // namespace

bool tryStrToDate(const QString& text, QDate& value)
{
    Scanner sc { text };
    return scanDate(sc, value) && sc.atEnd();
}

QDate strToDate(const QString& text)
{
    QDate d;
    if (!tryStrToDate(text, d))
        invalid("'%1' is not a valid date", text);
    return d;
}

bool tryStrToTime(const QString& text, QTime& value)
{
    Scanner sc { text };
    return scanTime(sc, value) && sc.atEnd();
}

QTime strToTime(const QString& text)
{
    QTime t;
    if (!tryStrToTime(text, t))
        invalid("'%1' is not a valid time", text);
    return t;
}

bool tryStrToDateTime(const QString& text, QDateTime& value)
{
    Scanner sc { text };
    QDate date;
    QTime time(0, 0);
    if (!scanDate(sc, date)) {
        sc.pos = 0;
        if (!scanTime(sc, time) || !sc.atEnd())
            return false;
        value = makeDateTime(dayZero(), time);
        return true;
    }
    if (!sc.atEnd() && !(scanTime(sc, time) && sc.atEnd()))
        return false;
    value = makeDateTime(date, time);
    return true;
}

QDateTime strToDateTime(const QString& text)
{
    QDateTime dt;
    if (!tryStrToDateTime(text, dt))
        invalid("'%1' is not a valid date and time", text);
    return dt;
}

QString dateToStr(const QDate& date)
{
    return formatDateTime(formatSettings().shortDateFormat, date);
}

QString timeToStr(const QTime& time)
{
    return formatDateTime(formatSettings().longTimeFormat, time);
}

QString dateTimeToStr(const QDateTime& dt)
{
    return formatDateTime(QStringLiteral("c"), dt);
}

QString formatDateTime(const QString& format, const QDateTime& dt)
{
    return Formatter(dt.date(), dt.time()).run(format);
}

QString formatDateTime(const QString& format, const QDate& date)
{
    return Formatter(date, QTime(0, 0)).run(format);
}

QString formatDateTime(const QString& format, const QTime& time)
{
    return Formatter(dayZero(), time).run(format);
}

QDate encodeDate(int year, int month, int day)
{
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day))
        throw ConvertError(QStringLiteral("Invalid argument to date encode"));
    return QDate(year, month, day);
}

QTime encodeTime(int hour, int minute, int second, int msec)
{
    if (!QTime::isValid(hour, minute, second, msec))
        throw ConvertError(QStringLiteral("Invalid argument to time encode"));
    return QTime(hour, minute, second, msec);
}

QDateTime makeDateTime(const QDate& date, const QTime& time)
{
    return QDateTime(date, time, Qt::UTC);
}

} // namespace fmt
