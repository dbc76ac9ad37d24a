#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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
    if (data.contains("\r\n"))
        m_lineEnd = "\r\n";
    if (data.isEmpty())
        return;
    if (data.endsWith('\n'))
        data.chop(1);
    m_lines = data.split('\n');
    for (QByteArray& line : m_lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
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
        m_lines.insert(p.lastKeyLine + 1, line);
        return;
    }
    if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
        m_lines.append(QByteArray());
    m_lines.append(QByteArray("[") + section.trimmed().toUtf8() + "]");
    m_lines.append(line);
}

QByteArray IniFile::contents() const
{
    QByteArray out = m_bom ? utf8Bom : QByteArray();
    for (const QByteArray& line : m_lines)
        out += line + m_lineEnd;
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
    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly))
        fail();
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        fail();
    const QByteArray data = contents();
    if (file.write(data) != data.size())
        fail();
    if (!file.commit())
        fail();
}

} // namespace ini
