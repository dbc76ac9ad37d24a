#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace fb {

// The character sets of the user tables' text columns (text blobs included), by
// Firebird's names: "NONE", "WIN1250", "UTF8" ...
class ColumnCharacterSets
{
public:
    // Empty for a column the tables do not have (or that holds no text).
    QString of(const QString& table, const QString& column) const;
    // Each character set once.
    QStringList all() const { return m_all; }

    void add(const QString& table, const QString& column, const QString& characterSet);

private:
    QHash<QString, QString> m_byColumn; // "TABLE.COLUMN", upper-cased
    QStringList m_all;
};

// The refusal of a text that the database cannot store, naming the characters concerned
// (none named when they could not be told).
QString unstorableTextMessage(const QStringList& characters);

// Appends to `missing` the characters of `text` that the character set Firebird calls
// `characterSet` cannot hold, each once in order of appearance. NONE stands for
// Windows-1250 bytes, as the program writes it. False for a name it cannot check.
bool findUnstorable(const QString& characterSet, QStringView text, QStringList& missing);

} // namespace fb
