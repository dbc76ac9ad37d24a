#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// Date and time texts as the platform reads and writes them, with the process-wide
// formats (FormatSettings) and today's date from the Clock. Failures throw
// fmt::ConvertError with the platform's English message ("'32' is not a valid date").
namespace fmt {

// Day, month and year in the order of the short date format, split by the date
// separator; blanks around the numbers and one trailing separator are allowed; two
// numbers are a day and month of the current year; a one- or two-digit year is put in
// the century window.
QDate strToDate(const QString& text);
bool tryStrToDate(const QString& text, QDate& value);

// Hours [: minutes [: seconds [, milliseconds]]] with an optional AM/PM marker; an hour
// alone is that full hour. No wrapping: 24:00 is no time.
QTime strToTime(const QString& text);
bool tryStrToTime(const QString& text, QTime& value);

// A date with an optional time after blanks, or a time alone (on the platform's day
// zero, 30.12.1899).
QDateTime strToDateTime(const QString& text);
bool tryStrToDateTime(const QString& text, QDateTime& value);

QString dateToStr(const QDate& date); // short date format: 5.3.2021
QString timeToStr(const QTime& time); // long time format: 7:05:00
QString dateTimeToStr(const QDateTime& dt); // date, and the time unless it is midnight

// Formats like the platform's FormatDateTime: c, d, dd, ddd, dddd, ddddd, dddddd, m, mm,
// mmm, mmmm, yy, yyyy, h, hh, n, nn, s, ss, z, zzz, t, tt, am/pm, a/p, ampm, "/" and
// ":" for the separators, text in quotes kept. Letters in any case.
QString formatDateTime(const QString& format, const QDateTime& dt);
QString formatDateTime(const QString& format, const QDate& date);
QString formatDateTime(const QString& format, const QTime& time);

// Building a date or time from parts; an impossible one throws ConvertError.
QDate encodeDate(int year, int month, int day);
QTime encodeTime(int hour, int minute, int second = 0, int msec = 0);

// The platform's day zero, the date part of a time alone.
inline QDate dayZero()
{
    return QDate(1899, 12, 30);
}

// A date and time as typed or stored: a wall-clock value that no time zone's rules move
// (2:30 on the night of the change to summer time stays 2:30). It is held as UTC, which
// has no such changes; every date and time value of the program is made here, so that
// they compare with each other.
QDateTime makeDateTime(const QDate& date, const QTime& time);

} // namespace fmt
