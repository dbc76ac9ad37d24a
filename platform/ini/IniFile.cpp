#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <sys/stat.h>
#include <unistd.h>

namespace ini {

namespace {

const QByteArray utf8Bom("\xEF\xBB\xBF");

enum class Kind
{
    Other,
    Section,
    Key
};

struct Entry
{
    Kind kind = Kind::Other;
    QString name;
    QString value;
};

Entry parse(const QByteArray& raw)
{
    const QString line = QString::fromUtf8(raw).trimmed();
    Entry e;
    if (line.startsWith(QLatin1Char('['))) {
        // A header without its closing bracket is no header: the lines after it stay in
        // the section before, as Windows reads them.
        const qsizetype close = line.lastIndexOf(QLatin1Char(']'));
        if (close > 0) {
            e.kind = Kind::Section;
            e.name = line.mid(1, close - 1).trimmed();
        }
        return e;
    }
    if (line.startsWith(QLatin1Char(';')))
        return e;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return e;
    e.kind = Kind::Key;
    e.name = line.left(eq).trimmed();
    e.value = line.mid(eq + 1).trimmed();
    return e;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool hasLineBreak(const QString& s)
{
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

// Names that the line format could not give back as the same section and key.
void checkEntry(const QString& section, const QString& key, const QString& value)
{
    const QString k = key.trimmed();
    const QString s = section.trimmed();
    if (s.isEmpty() || hasLineBreak(s) || s.contains(QLatin1Char(']')))
        throw Error(QStringLiteral("Invalid section name '%1'").arg(section));
    if (k.isEmpty() || hasLineBreak(k) || k.contains(QLatin1Char('=')) || k.startsWith(QLatin1Char('['))
        || k.startsWith(QLatin1Char(';')))
        throw Error(QStringLiteral("Invalid key name '%1'").arg(key));
    if (hasLineBreak(value))
        throw Error(QStringLiteral("The value of %1 cannot contain a line break").arg(k));
}

// The new file is made by whoever saves; the file it replaces keeps its owner and group
// (root saving an administrator's file must not take it over). A file whose owner cannot
// be kept is not replaced.
bool keepOwner(int handle, const QFileInfo& old)
{
    struct stat st {};
    if (handle < 0 || ::fstat(handle, &st) != 0)
        return false;
    const uid_t owner = old.ownerId();
    const gid_t group = old.groupId();
    if (st.st_uid == owner && st.st_gid == group)
        return true;
    return ::fchown(handle, owner, group) == 0;
}

} // namespace

IniFile::IniFile(const QString& fileName)
    : m_fileName(fileName)
{
    load();
}

void IniFile::load()
{
    QFile file(m_fileName);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Unable to read %1").arg(QDir::toNativeSeparators(m_fileName)));
    QByteArray data = file.readAll();
    if (data.startsWith(utf8Bom)) {
        m_bom = true;
        data.remove(0, utf8Bom.size());
    }
    if (data.isEmpty())
        return;
    const bool lastEnded = data.endsWith('\n');
    if (lastEnded)
        data.chop(1);
    m_lines = data.split('\n');
    qsizetype crlf = 0;
    for (QByteArray& line : m_lines) {
        const bool cr = line.endsWith('\r');
        if (cr)
            line.chop(1);
        m_ends.append(cr ? QByteArray("\r\n") : QByteArray("\n"));
        crlf += cr ? 1 : 0;
    }
    // A file that mixes them keeps each line's own; the lines added take the one most
    // lines have (the first line's on a tie).
    const qsizetype ended = lastEnded || m_ends.last() == "\r\n" ? m_lines.size() : m_lines.size() - 1;
    if (crlf * 2 > ended || (crlf * 2 == ended && ended > 0 && m_ends.first() == "\r\n"))
        m_lineEnd = "\r\n";
    // The last line gets a line end once the file is saved.
    if (!lastEnded && m_ends.last() == "\n")
        m_ends.last() = m_lineEnd;
}

void IniFile::insertLine(qsizetype at, const QByteArray& line)
{
    m_lines.insert(at, line);
    m_ends.insert(at, m_lineEnd);
}

IniFile::Place IniFile::find(const QString& section, const QString& key) const
{
    Place p;
    const QString s = section.trimmed();
    const QString k = key.trimmed();
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Entry e = parse(m_lines[i]);
        if (e.kind == Kind::Section) {
            if (p.sectionLine >= 0)
                break;
            if (sameName(e.name, s))
                p.sectionLine = p.lastKeyLine = i;
        } else if (e.kind == Kind::Key && p.sectionLine >= 0) {
            p.lastKeyLine = i;
            if (p.keyLine < 0 && sameName(e.name, k))
                p.keyLine = i;
        }
    }
    return p;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const Place p = find(section, key);
    return p.keyLine < 0 ? defaultValue : parse(m_lines[p.keyLine]).value;
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    return find(section, key).keyLine >= 0;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    checkEntry(section, key, value);
    const Place p = find(section, key);
    if (p.keyLine >= 0) {
        // The key keeps the spelling the file gave it.
        m_lines[p.keyLine] = (parse(m_lines[p.keyLine]).name + QLatin1Char('=') + value).toUtf8();
        return;
    }
    const QByteArray line = (key.trimmed() + QLatin1Char('=') + value).toUtf8();
    if (p.sectionLine >= 0) {
        insertLine(p.lastKeyLine + 1, line);
        return;
    }
    if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
        insertLine(m_lines.size(), QByteArray());
    insertLine(m_lines.size(), QByteArray("[") + section.trimmed().toUtf8() + "]");
    insertLine(m_lines.size(), line);
}

QByteArray IniFile::contents() const
{
    QByteArray out = m_bom ? utf8Bom : QByteArray();
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        out += m_lines[i] + m_ends[i];
    return out;
}

void IniFile::save() const
{
    const auto fail
        = [this] { throw Error(QStringLiteral("Unable to write to %1").arg(QDir::toNativeSeparators(m_fileName))); };
    // The replacing rename would go through a read-only file, so it is checked first, the
    // owner's write bit included: that is the file's read-only mark even for root.
    const QFileInfo info(m_fileName);
    if (info.exists() && (!info.isFile() || !info.isWritable() || !info.permission(QFile::WriteOwner)))
        fail();
    // Unbuffered, so that a full disk fails the write itself: a buffered write reports
    // success, and the final flush that fails is not seen by commit(), which would then
    // replace the file with an empty or cut one.
    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail();
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        fail();
    if (info.exists() && !keepOwner(file.handle(), info))
        fail();
    const QByteArray data = contents();
    if (file.write(data) != data.size() || !file.flush() || file.error() != QFileDevice::NoError)
        fail();
    if (!file.commit())
        fail();
}

} // namespace ini
