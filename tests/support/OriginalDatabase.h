#pragma once

#include "TestDatabase.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// A database shaped as an office's own, brought from elsewhere: only the six tables with the
// columns the program uses, without keys, indexes or triggers, in the given default
// character set, and filled with exact bytes, never through the program's own conversion
// of texts. Texts are stored as Czech Windows workstations store them: in Windows-1250.
class OriginalDatabase
{
public:
    // How the care-record text is kept: as a text blob or as text of 5000 characters.
    enum class CareText
    {
        Blob,
        Varchar
    };

    // Columns declared with a character set of their own beside the database's default, as
    // a column added or altered later may have it: "TABLE.COLUMN" in upper case, and
    // Firebird's name of the set.
    using ColumnSets = QHash<QString, QString>;

    // Throws fb::Error (see lacksCharacterSet() for a server without the character set).
    OriginalDatabase(TestDatabase::Mode mode, const QString& characterSet, CareText careText = CareText::Blob,
        const ColumnSets& columnSets = {});

    TestDatabase database;
    fb::Connection& connection() { return database.connection; }

    // Inserts a row: each text as its Windows-1250 bytes, written as a literal of hex
    // digits (into a UTF8 column its UTF-8 bytes); any other value as a parameter.
    void insert(const QString& table, const QList<QPair<QString, QVariant>>& values);

    // The bytes a column of the row with this ID holds.
    QByteArray stored(const QString& table, const QString& column, const QString& id);

    // A text as a Czech workstation stores it, by ICU's mapping; the five bytes that the
    // code page leaves undefined stand for the characters of the same number.
    static QByteArray windows1250(const QString& text);

private:
    QString m_characterSet;
    ColumnSets m_columnSets;
};
