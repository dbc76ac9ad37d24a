#include "platform/formats/ColorText.h"

#include <array>
#include <utility>

namespace fmt {

namespace {

struct NamedColor
{
    const char* name;
    quint32 value;
};

constexpr std::array<NamedColor, 20> namedColors { {
    { "clBlack", 0x000000 },
    { "clMaroon", 0x000080 },
    { "clGreen", 0x008000 },
    { "clOlive", 0x008080 },
    { "clNavy", 0x800000 },
    { "clPurple", 0x800080 },
    { "clTeal", 0x808000 },
    { "clGray", 0x808080 },
    { "clSilver", 0xC0C0C0 },
    { "clRed", 0x0000FF },
    { "clLime", 0x00FF00 },
    { "clYellow", 0x00FFFF },
    { "clBlue", 0xFF0000 },
    { "clFuchsia", 0xFF00FF },
    { "clAqua", 0xFFFF00 },
    { "clWhite", 0xFFFFFF },
    { "clMoneyGreen", 0xC0DCC0 },
    { "clSkyBlue", 0xF0CAA6 },
    { "clCream", 0xF0FBFF },
    { "clMedGray", 0xA4A0A0 },
} };

// Digits only, within 32 bits; a value is read as the platform reads an integer, so a
// decimal text may carry a sign and hex digits wrap round past $7FFFFFFF.
std::optional<quint32> readNumber(const QString& text)
{
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = t.startsWith(u'-');
        t.remove(0, 1);
    }
    int base = 10;
    if (t.startsWith(u'$')) {
        base = 16;
        t.remove(0, 1);
    }
    if (t.isEmpty() || t.size() > 10)
        return std::nullopt;
    for (const QChar c : t) {
        const bool digit = c >= u'0' && c <= u'9';
        const bool hex = (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (!digit && !(base == 16 && hex))
            return std::nullopt;
    }
    bool ok = false;
    const qulonglong v = t.toULongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    if (base == 16 ? v > 0xFFFFFFFFull : v > (negative ? 0x80000000ull : 0x7FFFFFFFull))
        return std::nullopt;
    return negative ? quint32(-qint64(v)) : quint32(v);
}

} // namespace

QString colorToText(quint32 bgr)
{
    for (const NamedColor& c : namedColors)
        if (c.value == bgr)
            return QString::fromLatin1(c.name);
    return QStringLiteral("$%1").arg(bgr, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<quint32> colorFromText(const QString& text)
{
    for (const NamedColor& c : namedColors)
        if (text.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return c.value;
    return readNumber(text);
}

quint32 colorFromTextOr(const QString& text, quint32 fallback)
{
    return colorFromText(text).value_or(fallback);
}

} // namespace fmt
