#include "platform/formats/Numbers.h"

#include "platform/formats/ConvertError.h"
#include "platform/formats/FormatSettings.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

namespace fmt {

namespace {

[[noreturn]] void invalidInteger(const QString& text)
{
    throw ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

[[noreturn]] void invalidFloat(const QString& text)
{
    throw ConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Reads the text into a magnitude and a sign. limitDecimal and limitHex bound the
// magnitude; hex values are returned unsigned and wrapped by the caller.
bool scanInteger(
    const QString& text, quint64 limitDecimal, quint64 limitHex, bool& negative, bool& hex, quint64& magnitude)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    hex = false;
    if (i < n && text[i] == u'$') {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    if (i >= n)
        return false;
    magnitude = 0;
    const quint64 limit = hex ? limitHex : limitDecimal;
    for (; i < n; ++i) {
        const int d = hexDigit(text[i]);
        if (d < 0 || (!hex && d > 9))
            return false;
        magnitude = magnitude * (hex ? 16 : 10) + quint64(d);
        if (magnitude > limit)
            return false;
    }
    return true;
}

bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Checks the float grammar and returns the text in the C locale's form.
bool canonicalFloat(const QString& text, QString& canonical)
{
    const QChar sep = formatSettings().decimalSeparator;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    canonical.clear();
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        canonical += text[i++];
    int digits = 0;
    while (i < n && isDigit(text[i])) {
        canonical += text[i++];
        ++digits;
    }
    if (i < n && text[i] == sep) {
        canonical += u'.';
        ++i;
        while (i < n && isDigit(text[i])) {
            canonical += text[i++];
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        canonical += u'e';
        ++i;
        if (i < n && (text[i] == u'-' || text[i] == u'+'))
            canonical += text[i++];
        int expDigits = 0;
        while (i < n && isDigit(text[i])) {
            canonical += text[i++];
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    while (i < n && text[i] == u' ')
        ++i;
    return i == n;
}

// Rounds a plain decimal text (digits, optional ".") half away from zero.
QString roundDecimalText(const QString& digitsText, int decimals)
{
    qsizetype dot = digitsText.indexOf(u'.');
    QString intPart = dot < 0 ? digitsText : digitsText.left(dot);
    QString frac = dot < 0 ? QString() : digitsText.mid(dot + 1);
    const bool roundUp = frac.size() > decimals && frac[decimals].unicode() >= u'5';
    frac = frac.left(decimals).leftJustified(decimals, u'0');
    QString all = intPart + frac;
    if (roundUp) {
        qsizetype k = all.size() - 1;
        while (k >= 0 && all[k] == u'9') {
            all[k] = u'0';
            --k;
        }
        if (k < 0)
            all.prepend(u'1');
        else
            all[k] = QChar(all[k].unicode() + 1);
    }
    const qsizetype intLen = all.size() - decimals;
    QString out = all.left(intLen);
    if (out.isEmpty())
        out = QStringLiteral("0");
    if (decimals > 0)
        out += formatSettings().decimalSeparator + all.mid(intLen);
    return out;
}

// Shortest round-trip text of a finite value, as plain digits without an exponent.
QString plainDigits(double magnitude)
{
    QString s = QString::number(magnitude, 'e', QLocale::FloatingPointShortest);
    const qsizetype e = s.indexOf(u'e');
    const int exponent = s.mid(e + 1).toInt();
    QString mantissa = s.left(e);
    mantissa.remove(u'.');
    // mantissa holds the significant digits, the first one at 10^exponent
    if (exponent >= 0) {
        if (mantissa.size() <= exponent + 1)
            return mantissa.leftJustified(exponent + 1, u'0');
        return mantissa.left(exponent + 1) + u'.' + mantissa.mid(exponent + 1);
    }
    return QStringLiteral("0.") + QString(-exponent - 1, u'0') + mantissa;
}

} // namespace

bool tryStrToInt(const QString& text, int& value)
{
    bool negative = false;
    bool hex = false;
    quint64 magnitude = 0;
    if (!scanInteger(text, 2147483648ull, 0xFFFFFFFFull, negative, hex, magnitude))
        return false;
    if (hex) {
        const auto bits = quint32(magnitude);
        value = negative ? int(0u - bits) : int(bits);
        return true;
    }
    if (!negative && magnitude > 2147483647ull)
        return false;
    value = negative ? int(-qint64(magnitude)) : int(magnitude);
    return true;
}

int strToInt(const QString& text)
{
    int value = 0;
    if (!tryStrToInt(text, value))
        invalidInteger(text);
    return value;
}

int strToIntDef(const QString& text, int fallback)
{
    int value = 0;
    return tryStrToInt(text, value) ? value : fallback;
}

bool tryStrToInt64(const QString& text, qint64& value)
{
    bool negative = false;
    bool hex = false;
    quint64 magnitude = 0;
    if (!scanInteger(text, 9223372036854775808ull, std::numeric_limits<quint64>::max(), negative, hex, magnitude))
        return false;
    if (hex) {
        value = negative ? qint64(0ull - magnitude) : qint64(magnitude);
        return true;
    }
    if (!negative && magnitude > 9223372036854775807ull)
        return false;
    value = negative ? qint64(0ull - magnitude) : qint64(magnitude);
    return true;
}

qint64 strToInt64(const QString& text)
{
    qint64 value = 0;
    if (!tryStrToInt64(text, value))
        invalidInteger(text);
    return value;
}

QString intToStr(qint64 value)
{
    return QString::number(value);
}

bool tryStrToFloat(const QString& text, double& value)
{
    QString canonical;
    if (!canonicalFloat(text, canonical))
        return false;
    bool ok = false;
    const double v = QLocale::c().toDouble(canonical, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

double strToFloat(const QString& text)
{
    double value = 0;
    if (!tryStrToFloat(text, value))
        invalidFloat(text);
    return value;
}

QString floatToStr(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (value == 0)
        return QStringLiteral("0");
    const QString sep = formatSettings().decimalSeparator;
    QString s = QString::number(std::fabs(value), 'e', 14);
    const qsizetype e = s.indexOf(u'e');
    const int exponent = s.mid(e + 1).toInt();
    QString digits = s.left(e);
    digits.remove(u'.');
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);
    QString out;
    if (exponent >= 15 || exponent < -5) {
        out = digits.left(1);
        if (digits.size() > 1)
            out += sep + digits.mid(1);
        out += u'E' + QString::number(exponent);
    } else if (exponent >= 0) {
        out = digits.leftJustified(exponent + 1, u'0').left(exponent + 1);
        if (digits.size() > exponent + 1)
            out += sep + digits.mid(exponent + 1);
    } else {
        out = QStringLiteral("0") + sep + QString(-exponent - 1, u'0') + digits;
    }
    return value < 0 ? u'-' + out : out;
}

bool tryStrToCurrency(const QString& text, Currency& value)
{
    QString canonical; // sign, digits, ".", digits, "e", exponent: checked already
    if (!canonicalFloat(text, canonical))
        return false;
    const bool negative = canonical.startsWith(u'-');
    if (canonical.startsWith(u'-') || canonical.startsWith(u'+'))
        canonical.remove(0, 1);
    const qsizetype e = canonical.indexOf(u'e');
    const QString mantissa = e < 0 ? canonical : canonical.left(e);
    // Exponents beyond any amount are cut to a size that still says "too large" or "zero".
    constexpr qint64 farExponent = 100000;
    qint64 exponent = 0;
    if (e >= 0) {
        const QString exponentText = canonical.mid(e + 1);
        bool ok = false;
        exponent = exponentText.toLongLong(&ok);
        if (!ok)
            exponent = exponentText.startsWith(u'-') ? -farExponent : farExponent;
        exponent = qBound(-farExponent, exponent, farExponent);
    }
    const qsizetype dot = mantissa.indexOf(u'.');
    QString digits = mantissa;
    qint64 decimals = 0;
    if (dot >= 0) {
        digits.remove(dot, 1);
        decimals = mantissa.size() - dot - 1;
    }
    // The amount in ten-thousandths is digits * 10^shift.
    const qint64 shift = exponent - decimals + 4;
    const qsizetype whole = digits.size() + qsizetype(qBound(qint64(-digits.size()), shift, qint64(0)));
    bool roundUp = false;
    if (shift < 0 && -shift <= digits.size())
        roundUp = digits[whole].unicode() >= u'5';
    const quint64 limit = negative ? 9223372036854775808ull : 9223372036854775807ull;
    quint64 magnitude = 0;
    const auto append = [&](int digit) {
        if (magnitude > (limit - quint64(digit)) / 10)
            return false;
        magnitude = magnitude * 10 + quint64(digit);
        return true;
    };
    for (qsizetype i = 0; i < whole; ++i) {
        if (!append(digits[i].unicode() - u'0'))
            return false;
    }
    for (qint64 i = 0; i < shift; ++i) {
        if (magnitude == 0)
            break;
        if (!append(0))
            return false;
    }
    if (roundUp) {
        if (magnitude == limit)
            return false;
        ++magnitude;
    }
    value.tenThousandths = negative ? qint64(0ull - magnitude) : qint64(magnitude);
    return true;
}

Currency strToCurrency(const QString& text)
{
    Currency value;
    if (!tryStrToCurrency(text, value))
        invalidFloat(text);
    return value;
}

QString formatCurrency(Currency value, int decimals)
{
    const bool negative = value.tenThousandths < 0;
    quint64 magnitude = negative ? 0ull - quint64(value.tenThousandths) : quint64(value.tenThousandths);
    const int kept = qBound(0, decimals, 4);
    quint64 unit = 1;
    for (int i = kept; i < 4; ++i)
        unit *= 10;
    const quint64 rest = magnitude % unit;
    magnitude /= unit;
    if (rest * 2 >= unit && unit > 1)
        ++magnitude;
    quint64 scale = 1;
    for (int i = 0; i < kept; ++i)
        scale *= 10;
    QString out = QString::number(magnitude / scale);
    if (decimals > 0) {
        out += formatSettings().decimalSeparator;
        if (kept > 0)
            out += QString::number(magnitude % scale).rightJustified(kept, u'0');
        out += QString(decimals - kept, u'0');
    }
    return negative && magnitude != 0 ? u'-' + out : out;
}

bool tryStrToCurr(const QString& text, double& value)
{
    Currency c;
    if (!tryStrToCurrency(text, c))
        return false;
    value = double(c.tenThousandths) / 10000.0;
    return true;
}

double strToCurr(const QString& text)
{
    double value = 0;
    if (!tryStrToCurr(text, value))
        invalidFloat(text);
    return value;
}

QString formatFixed(double value, int decimals)
{
    if (!std::isfinite(value))
        return floatToStr(value);
    QString out = roundDecimalText(plainDigits(std::fabs(value)), decimals);
    const bool zero = std::none_of(out.cbegin(), out.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    return value < 0 && !zero ? u'-' + out : out;
}

} // namespace fmt
