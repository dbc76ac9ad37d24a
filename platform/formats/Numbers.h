#pragma once

#include <QString>
#include <QtGlobal>

// Number texts as the platform reads and writes them, with the process-wide decimal
// separator. Failures throw fmt::ConvertError with the platform's English message.
namespace fmt {

// Optional leading blanks, an optional sign, then decimal digits or hex digits after
// "$" or "0x"; nothing may follow. A 32-bit value: hex up to $FFFFFFFF wraps round to
// negative values as the platform's reading does.
int strToInt(const QString& text);
bool tryStrToInt(const QString& text, int& value);
int strToIntDef(const QString& text, int fallback);
qint64 strToInt64(const QString& text);
bool tryStrToInt64(const QString& text, qint64& value);
QString intToStr(qint64 value);

// Blanks around, a sign, digits with at most one decimal separator (digits on at least
// one side of it), an optional exponent ("1,5E3"). No thousands separators.
double strToFloat(const QString& text);
bool tryStrToFloat(const QString& text, double& value);
// Up to 15 significant digits; scientific form below 0,00001 or past 15 integer digits.
QString floatToStr(double value);

// A currency amount: read like a float, rounded to four decimals, within the range of
// the platform's currency type (about 9.2E14).
double strToCurr(const QString& text);
bool tryStrToCurr(const QString& text, double& value);

// Fixed-point text with the given number of decimals and the decimal separator, no
// thousands separators ("%.2f"). Halves round away from zero on the value as written
// in shortest form, so 12,345 gives 12,35.
QString formatFixed(double value, int decimals);

} // namespace fmt
