#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

// Windows-1250, the code page in which Czech Windows workstations store texts in a
// database without a character set. The five bytes the code page leaves undefined (81,
// 83, 88, 90 and 98) stand for the characters of the same number (U+0081 ...), so that
// any stored bytes read and write back unchanged. Our own table rather than ICU's, whose
// treatment of those five bytes we could not rely on.
namespace fmt {

QString fromWindows1250(QByteArrayView bytes);

// A character the code page has no byte for is written as "?" and, when `missing` is
// given and does not hold it yet, appended to it (a character outside the Basic
// Multilingual Plane as its surrogate pair).
QByteArray toWindows1250(QStringView text, QStringList* missing = nullptr);

bool windows1250Holds(char32_t character);

} // namespace fmt
