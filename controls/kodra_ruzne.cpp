#include "controls/kodra_ruzne.h"

#include "platform/formats/Numbers.h"

#include <QRandomGenerator>
#include <algorithm>
#include <stdexcept>

const QString rsHesloNelzeUlozit = QStringLiteral(
    "Heslo obsahuje znak, který nelze uložit (písmena s háčkem nebo kroužkem, například č, ř, š, ž, ů). "
    "Zadejte heslo bez těchto znaků.");

namespace {

QString& klic()
{
    static QString k = QString::fromLatin1(vychozi_klic_hesla);
    return k;
}

// Reads Digits as one hex number: the platform's integer conversion of "$" + Digits, with
// its error for a text that is no such number (an empty one included).
int hex_cislo(const QString& Digits)
{
    return fmt::strToInt(QLatin1Char('$') + Digits);
}

// Same as kruhovy_index(i + Offset, M) for the offsets the system makes, but an offset
// read from elsewhere (negative, or near the integer limit) still lands inside the key.
qint32 klic_index(qint32 i, qint32 Offset, qint32 M)
{
    qint64 k = (qint64(i) + Offset - 1) % M;
    if (k < 0)
        k += M;
    return qint32(k + 1);
}

} // namespace

void nastav_klic_hesla(const QString& Key)
{
    if (Key.isEmpty())
        throw std::invalid_argument("Klíč pro šifrování hesel nesmí být prázdný.");
    klic() = Key;
}

QString klic_hesla()
{
    return klic();
}

QString text_na_hex(const QString& Text)
{
    QString out;
    out.reserve(Text.size() * 2);
    for (QChar c : Text)
        out += QStringLiteral("%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    return out;
}

QString hex_na_text(const QString& Hex)
{
    const qsizetype pairs = Hex.size() / 2;
    QString out;
    out.reserve(pairs);
    for (qsizetype k = 0; k < pairs; ++k)
        out += QChar(char16_t(hex_cislo(Hex.mid(2 * k, 2))));
    return out;
}

qint32 kruhovy_index(qint32 I, qint32 N)
{
    if (N <= 0)
        throw std::invalid_argument("kruhovy_index: N must be positive");
    return qint32(qint64(I) - qint64(N) * ((qint64(I) - 1) / N));
}

QString sifruj(const QString& Text, const QString& Key, qint32 Offset, qint32 Count)
{
    if (Key.isEmpty())
        throw std::invalid_argument("sifruj: empty key");
    const qint32 L = qint32(Text.size());
    const qint32 M = qint32(Key.size());
    // Without a text there is nothing to repeat up to Count.
    if (L == 0)
        return {};
    const qint32 R = std::max(Count, L);
    QString out;
    out.reserve(R);
    for (qint32 i = 1; i <= R; ++i) {
        const char16_t t = Text[kruhovy_index(i, L) - 1].unicode() & 0xFF;
        const char16_t k = Key[klic_index(i, Offset, M) - 1].unicode() & 0xFF;
        out += QChar(char16_t(t ^ k));
    }
    return out;
}

QString zasifruj_heslo(const QString& Password)
{
    return zasifruj_heslo(Password, int(QRandomGenerator::global()->bounded(4096)));
}

QString zasifruj_heslo(const QString& Password, int Offset)
{
    if (Offset < 0 || Offset > 0xFFF)
        throw std::invalid_argument("zasifruj_heslo: offset out of range");
    const QString enciphered = sifruj(Password, klic(), Offset, qint32(Password.size()));
    return QStringLiteral("%1").arg(Offset, 3, 16, QLatin1Char('0')).toUpper() + text_na_hex(enciphered);
}

QString desifruj_heslo(const QString& Stored)
{
    const int offset = hex_cislo(Stored.left(3));
    const QString payload = Stored.mid(3);
    return sifruj(hex_na_text(payload), klic(), offset, qint32(payload.size() / 2));
}

bool heslo_lze_ulozit(const QString& Password)
{
    return std::all_of(Password.begin(), Password.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

QString id_z_guid(const QUuid& Guid)
{
    if (Guid.isNull())
        throw std::runtime_error("Nelze vytvořit nový identifikátor záznamu.");
    return Guid.toString(QUuid::Id128).toUpper();
}

void nove_id(QString& Id)
{
    // A repeat of the old id would make the caller overwrite or duplicate a record; a
    // fresh GUID is never expected to repeat, so a second attempt is already paranoid.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QString id = id_z_guid(QUuid::createUuid());
        if (id.compare(Id, Qt::CaseInsensitive) != 0) {
            Id = id;
            return;
        }
    }
    throw std::runtime_error("Nelze vytvořit nový identifikátor záznamu.");
}

QString nove_id()
{
    QString id;
    nove_id(id);
    return id;
}
