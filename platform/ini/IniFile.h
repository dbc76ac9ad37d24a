#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <stdexcept>

namespace ini {

// A file that cannot be read or written ("Unable to write to <file>"), or an entry that
// cannot be stored in the file's line format.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toUtf8().toStdString())
        , m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};

// An INI file with the Windows profile rules: section and key names compared without
// regard to letter case, the value after the first "=", names and values trimmed, no
// quoting and no escapes, lines outside any section ignored, the first of duplicate
// sections or keys winning. The file is read once; changes are kept in memory and saved
// at once, so that a failed save never leaves half of them on disk. Every line that was not
// written keeps its bytes, line end included, and its order and place.
class IniFile
{
public:
    // A missing file reads as an empty one; a file that exists but cannot be read throws,
    // since saving over it would lose what it holds.
    explicit IniFile(const QString& fileName);

    const QString& fileName() const { return m_fileName; }

    // A missing key gives defaultValue; a key present with nothing after "=" gives empty.
    QString readString(const QString& section, const QString& key, const QString& defaultValue = QString()) const;
    bool valueExists(const QString& section, const QString& key) const;

    // Replaces the key's first line, or adds the key after the last key of its section,
    // or adds the section at the end of the file.
    void writeString(const QString& section, const QString& key, const QString& value);

    // Replaces the file as a whole, readable and writable by its owner only (it holds the
    // database password); a file that exists keeps its owner and group. Throws
    // Error("Unable to write to <file>") and leaves the old file as it was when the file is
    // read-only or cannot be written, the disk full included.
    void save() const;

    // The text save() writes.
    QByteArray contents() const;

private:
    struct Place
    {
        qsizetype sectionLine = -1; // -1: no such section
        qsizetype keyLine = -1; // -1: no such key in it
        qsizetype lastKeyLine = -1; // the section line when it has no keys
    };
    Place find(const QString& section, const QString& key) const;
    void load();
    void insertLine(qsizetype at, const QByteArray& line);

    QString m_fileName;
    QList<QByteArray> m_lines; // without line ends
    QList<QByteArray> m_ends; // each line's own line end
    QByteArray m_lineEnd = "\n"; // the file's usual one, for the lines added
    bool m_bom = false;
};

} // namespace ini
