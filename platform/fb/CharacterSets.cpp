#include "platform/fb/CharacterSets.h"

#include "platform/formats/Windows1250.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

namespace fb {

QString ColumnCharacterSets::of(const QString& table, const QString& column) const
{
    return m_byColumn.value(table.toUpper() + u'.' + column.toUpper());
}

void ColumnCharacterSets::add(const QString& table, const QString& column, const QString& characterSet)
{
    m_byColumn.insert(table.toUpper() + u'.' + column.toUpper(), characterSet);
    if (!m_all.contains(characterSet))
        m_all << characterSet;
}

QString unstorableTextMessage(const QStringList& characters)
{
    if (characters.isEmpty())
        return QStringLiteral("Text obsahuje znaky, které databáze nedokáže uložit.");
    return QStringLiteral("Text obsahuje znaky, které databáze nedokáže uložit: „%1“.").arg(characters.join(u' '));
}

namespace {

// The name the converters know for a character set of Firebird's; empty when none.
QString encodingName(const QString& characterSet)
{
    static const QHash<QString, QString> named {
        { QStringLiteral("ASCII"), QStringLiteral("US-ASCII") },
        { QStringLiteral("KOI8R"), QStringLiteral("KOI8-R") },
        { QStringLiteral("KOI8U"), QStringLiteral("KOI8-U") },
        { QStringLiteral("SJIS_0208"), QStringLiteral("Shift_JIS") },
        { QStringLiteral("EUCJ_0208"), QStringLiteral("EUC-JP") },
        { QStringLiteral("BIG_5"), QStringLiteral("Big5") },
        { QStringLiteral("GB_2312"), QStringLiteral("GB2312") },
        { QStringLiteral("GBK"), QStringLiteral("GBK") },
        { QStringLiteral("GB18030"), QStringLiteral("GB18030") },
        { QStringLiteral("KSC_5601"), QStringLiteral("EUC-KR") },
        { QStringLiteral("TIS620"), QStringLiteral("TIS-620") },
    };
    if (const auto it = named.find(characterSet); it != named.end())
        return *it;
    static const QRegularExpression numbered(QStringLiteral("^(WIN|ISO8859_|DOS)(\\d+)$"));
    const QRegularExpressionMatch m = numbered.match(characterSet);
    if (!m.hasMatch())
        return QString();
    const QString family = m.captured(1);
    const QString prefix = family == u"WIN" ? QStringLiteral("windows-")
        : family == u"DOS"                  ? QStringLiteral("IBM")
                                            : QStringLiteral("ISO-8859-");
    return prefix + m.captured(2);
}

void appendOnce(QStringList& missing, const QString& character)
{
    if (!missing.contains(character))
        missing << character;
}

} // namespace

bool findUnstorable(const QString& characterSet, QStringView text, QStringList& missing)
{
    const QString name = characterSet.toUpper();
    if (name == u"UTF8" || name == u"UNICODE_FSS" || name == u"OCTETS")
        return true;
    if (name == u"NONE" || name == u"WIN1250") {
        fmt::toWindows1250(text, &missing);
        // Only our NONE keeps the five characters the code page leaves undefined.
        if (name == u"WIN1250")
            for (const QChar c : text)
                if (QStringView(u"\u0081\u0083\u0088\u0090\u0098").contains(c))
                    appendOnce(missing, QString(c));
        return true;
    }
    const QString encoding = encodingName(name);
    if (encoding.isEmpty())
        return false;
    const QByteArray converterName = encoding.toLatin1();
    QStringEncoder encoder(converterName.constData());
    QStringDecoder decoder(converterName.constData());
    if (!encoder.isValid() || !decoder.isValid())
        return false;
    for (const char32_t c : text.toUcs4()) {
        if (c < 0x80)
            continue;
        const QString character = QString::fromUcs4(&c, 1);
        // A character is held when it goes there and comes back as itself.
        encoder.resetState();
        decoder.resetState();
        const QByteArray bytes = encoder(character);
        const QString back = encoder.hasError() ? QString() : QString(decoder(bytes));
        if (back != character || decoder.hasError())
            appendOnce(missing, character);
    }
    return true;
}

} // namespace fb
