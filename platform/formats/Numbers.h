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

// A currency amount as the platform's currency type holds it: a whole number of
// ten-thousandths in 64 bits, from -922337203685477,5808 to 922337203685477,5807. Kept
// out of binary floating point, which loses the last digits of large amounts.
struct Currency
{
    qint64 tenThousandths = 0;
};

// The texts a float accepts, read as an exact decimal and rounded to four decimals,
// halves away from zero; beyond the range it is no currency amount.
Currency strToCurrency(const QString& text);
bool tryStrToCurrency(const QString& text, Currency& value);
// Fixed-point text with the given number of decimals ("%.2f"), halves away from zero,
// no thousands separators.
QString formatCurrency(Currency value, int decimals);

// The same amount as a double, for callers that only need its size.
double strToCurr(const QString& text);
bool tryStrToCurr(const QString& text, double& value);

// Fixed-point text with the given number of decimals and the decimal separator, no
// thousands separators ("%.2f"). Halves round away from zero on the value as written
// in shortest form, so 12,345 gives 12,35.
QString formatFixed(double value, int decimals);

} // namespace fmt
