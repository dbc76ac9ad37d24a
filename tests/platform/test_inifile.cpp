/*
 * Tests the ini file reader and writer: how values are found by section and key, how writes edit
 * the raw bytes while keeping other lines, BOM and line ends, which entries are refused, and how
 * save behaves. The save tests cover file modes, ownership, a full disk, a missing or immutable
 * folder and a read-only file; after a failed save the old file must still be whole and no extra
 * file may be left beside it. Each case works on a fresh temporary folder made by init, and the
 * helpers below read and write files directly, without the class under test.
 */
#include "ChildProcess.h"
#include "platform/ini/IniFile.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    // A failing QVERIFY returns from this helper only, so the calling test carries on and fails at
    // its later comparison.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives a marker that no expected content matches, so it fails a
    // comparison instead of matching empty contents.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

int fileMode(const QString& path)
{
    struct stat st {};
    // The mask keeps the permission, setuid, setgid and sticky bits and drops the file type, so a
    // regular file compares as 0600 rather than 0100600; -1 means stat failed.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Root writes into any directory whatever its mode; only the immutable attribute stops it.
// Clears the attribute again however the test ends, or the temporary folder stays behind.
class ImmutableDir {
public:
    explicit ImmutableDir(const QString& path)
        : m_path(path)
    {
        // Any nonzero result, including the negative results QProcess::execute gives when chattr
        // cannot be started or crashes, leaves m_set false so the destructor does nothing.
        m_set = QProcess::execute(QStringLiteral("chattr"), { QStringLiteral("+i"), m_path }) == 0;
    }
    ~ImmutableDir()
    {
        if (m_set)
            QProcess::execute(QStringLiteral("chattr"), { QStringLiteral("-i"), m_path });
    }
    bool isSet() const { return m_set; }

private:
    QString m_path;
    bool m_set = false;
};

} // namespace

// Every test builds its files through path(), which points into the current temporary folder.
class TestIniFile : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // QtTest calls init before each test function and before each data row; replacing the
        // pointer destroys the previous QTemporaryDir, which removes its folder.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void read_data();
    void read();
    void missingFileReadsEmpty();
    void write_data();
    void write();
    void invalidEntriesRefused_data();
    void invalidEntriesRefused();
    void saveIsOwnerOnly();
    void saveKeepsOwnerAndGroup();
    void fullDiskKeepsOldFile_data();
    void fullDiskKeepsOldFile();
    void saveIntoMissingFolderThrows();
    void saveIntoLockedFolderKeepsOldFile();
    void readOnlyFileNotReplaced();
    void unreadableFileThrows();

private:
    // With no argument every case uses the same file name, which is safe because each case gets
    // its own folder.
    QString path(const QString& name = QStringLiteral("test.ini")) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestIniFile::read_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value"); // the default is "<default>"
    QTest::newRow("plain") << QByteArray("[Database]\nPath=server\n") << "Database" << "Path" << "server";
    // Section and key names match without regard to case.
    QTest::newRow("names in other case") << QByteArray("[dataBASE]\npath=server\n") << "Database" << "PATH"
                                         << "server";
    QTest::newRow("value split at first =") << QByteArray("[S]\nk=a=b\n") << "S" << "k" << "a=b";
    QTest::newRow("empty value is not the default") << QByteArray("[S]\nk=\n") << "S" << "k" << "";
    QTest::newRow("blank value is empty") << QByteArray("[S]\nk=   \n") << "S" << "k" << "";
    QTest::newRow("missing key") << QByteArray("[S]\nx=1\n") << "S" << "k" << "<default>";
    QTest::newRow("missing section") << QByteArray("[T]\nk=1\n") << "S" << "k" << "<default>";
    QTest::newRow("blanks around names and value") << QByteArray("  [ S ]  \n \t k \t=  a b \t\n") << "S" << "k"
                                                   << "a b";
    QTest::newRow("UTF-8 BOM") << QByteArray("\xEF\xBB\xBF[S]\nk=v\n") << "S" << "k" << "v";
    QTest::newRow("CRLF") << QByteArray("[S]\r\nk=v\r\n") << "S" << "k" << "v";
    QTest::newRow("no line end at the end") << QByteArray("[S]\nk=v") << "S" << "k" << "v";
    // A key above the first header belongs to no section, so it is not found in S.
    QTest::newRow("key before any section ignored") << QByteArray("k=v\n[S]\nx=1\n") << "S" << "k" << "<default>";
    QTest::newRow("same key in another section") << QByteArray("[A]\nk=1\n[B]\nk=2\n") << "B" << "k" << "2";
    // K and k are the same key, and the first one wins.
    QTest::newRow("first of two keys") << QByteArray("[S]\nk=1\nK=2\n") << "S" << "k" << "1";
    // Only the first section named S is searched, so k, which sits in the second one, is not
    // found.
    QTest::newRow("first of two sections") << QByteArray("[S]\nx=1\n[s]\nk=2\n") << "S" << "k" << "<default>";
    QTest::newRow("quotes kept") << QByteArray("[S]\nk=\"a b\"\n") << "S" << "k" << "\"a b\"";
    QTest::newRow("backslashes and commas kept") << QByteArray("[S]\nk=C:\\a\\b,c;d\n") << "S" << "k"
                                                 << "C:\\a\\b,c;d";
    QTest::newRow("comment line is no key") << QByteArray("[S]\n;k=1\n") << "S" << "k" << "<default>";
    // "[T" has no closing bracket, so it is not a header and k=1 still belongs to S.
    QTest::newRow("header without bracket stays in section")
        << QByteArray("[S]\n[T\nk=1\n") << "S" << "k" << "1";
    QTest::newRow("UTF-8 value") << QByteArray("[S]\nk=Žluťoučký kůň\n") << "S" << "k"
                                 << QStringLiteral("Žluťoučký kůň");
}

void TestIniFile::read()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    writeFile(path(), text);
    const ini::IniFile f(path());
    QCOMPARE(f.readString(section, key, QStringLiteral("<default>")), value);
    // Every row whose expected value is not the default has the key, so even an empty value from
    // "k=" must count as existing.
    QCOMPARE(f.valueExists(section, key), value != QStringLiteral("<default>"));
}

void TestIniFile::missingFileReadsEmpty()
{
    // Unlike a folder in the file's place, a file that does not exist is not an error and reads as
    // empty.
    const ini::IniFile f(path(QStringLiteral("none.ini")));
    QCOMPARE(f.readString("S", "k", "d"), QStringLiteral("d"));
    QCOMPARE(f.contents(), QByteArray());
}

void TestIniFile::write_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QStringList>("writes"); // section|key|value
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("new file") << QByteArray() << QStringList { "Database|Path|a", "Database|Port|b" }
                              << QByteArray("[Database]\nPath=a\nPort=b\n");
    // On rewrite the blanks around = are dropped, so "Port = 3050" becomes "Port=3051"; Path,
    // which was missing, goes after User, the last key of the section, and before [B].
    QTest::newRow("replace in place, append missing key, keep the rest")
        << QByteArray("; comment\n[A]\nx=1\n\n[Database]\nPort = 3050\nUser=sa\n[B]\ny=2\n")
        << QStringList { "database|port|3051", "Database|Path|srv" }
        << QByteArray("; comment\n[A]\nx=1\n\n[Database]\nPort=3051\nUser=sa\nPath=srv\n[B]\ny=2\n");
    // The blank line and the comment above [B] stay with B, so the new key goes straight after
    // x=1.
    QTest::newRow("new key after the last key, not after the next section's comment")
        << QByteArray("[A]\nx=1\n\n; about B\n[B]\n") << QStringList { "A|y|2" }
        << QByteArray("[A]\nx=1\ny=2\n\n; about B\n[B]\n");
    QTest::newRow("key into a section without keys") << QByteArray("[A]\n[B]\nk=0\n") << QStringList { "A|k|1" }
                                                     << QByteArray("[A]\nk=1\n[B]\nk=0\n");
    // The missing line end is added, and a blank line goes before the new section.
    QTest::newRow("new section at the end of a file without last line end")
        << QByteArray("[A]\nx=1") << QStringList { "B|k|v" } << QByteArray("[A]\nx=1\n\n[B]\nk=v\n");
    QTest::newRow("BOM and CRLF kept") << QByteArray("\xEF\xBB\xBF[A]\r\nx=1\r\n") << QStringList { "A|x|2" }
                                       << QByteArray("\xEF\xBB\xBF[A]\r\nx=2\r\n");
    // Three lines end in LF and one in CRLF, so the new z=4 line takes LF, while the CRLF line is
    // kept as it was.
    QTest::newRow("mixed line ends kept, new line takes the usual one")
        << QByteArray("[A]\nx=1\n; from Windows\r\ny=2\n") << QStringList { "A|y|3", "A|z|4" }
        << QByteArray("[A]\nx=1\n; from Windows\r\ny=3\nz=4\n");
    // Two CRLF lines against one LF line make CRLF the usual end, so the new section and its blank
    // line use CRLF and the LF line stays LF.
    QTest::newRow("CRLF file with one LF line stays CRLF")
        << QByteArray("[A]\r\nx=1\n; note\r\n") << QStringList { "A|x|2", "B|k|v" }
        << QByteArray("[A]\r\nx=2\n; note\r\n\r\n[B]\r\nk=v\r\n");
    QTest::newRow("CRLF file without last line end")
        << QByteArray("[A]\r\nx=1") << QStringList { "A|y|2" } << QByteArray("[A]\r\nx=1\r\ny=2\r\n");
    QTest::newRow("bytes of other lines kept even when not UTF-8")
        << QByteArray("[A]\nr=\xE9t\xE9\nx=1\n") << QStringList { "A|x|2" }
        << QByteArray("[A]\nr=\xE9t\xE9\nx=2\n");
    QTest::newRow("empty value") << QByteArray("[A]\nx=1\n") << QStringList { "A|x|" } << QByteArray("[A]\nx=\n");
    QTest::newRow("only first duplicate replaced") << QByteArray("[A]\nx=1\nx=2\n") << QStringList { "A|x|3" }
                                                   << QByteArray("[A]\nx=3\nx=2\n");
}

void TestIniFile::write()
{
    QFETCH(QByteArray, before);
    QFETCH(QStringList, writes);
    QFETCH(QByteArray, after);
    // An empty "before" means no file is made at all, so the case saves into a file that does not
    // exist yet.
    if (!before.isEmpty())
        writeFile(path(), before);
    ini::IniFile f(path());
    for (const QString& w : writes) {
        // split keeps empty parts, so "A|x|" still gives three parts, the last one empty.
        const QStringList parts = w.split(QLatin1Char('|'));
        f.writeString(parts[0], parts[1], parts[2]);
    }
    f.save();
    QCOMPARE(readFile(path()), after);
    // What was written reads back.
    const ini::IniFile again(path());
    for (const QString& w : writes) {
        const QStringList parts = w.split(QLatin1Char('|'));
        QCOMPARE(again.readString(parts[0], parts[1], "<default>"), parts[2]);
    }
}

void TestIniFile::invalidEntriesRefused_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("line break in value") << "S" << "k" << "a\nb";
    QTest::newRow("carriage return in value") << "S" << "k" << "a\rb";
    QTest::newRow("= in key") << "S" << "a=b" << "v";
    // A key made only of blanks is empty once trimmed.
    QTest::newRow("empty key") << "S" << " " << "v";
    QTest::newRow("key as comment") << "S" << ";k" << "v";
    QTest::newRow("bracket in section") << "S]x" << "k" << "v";
    QTest::newRow("empty section") << "" << "k" << "v";
}

void TestIniFile::invalidEntriesRefused()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    writeFile(path(), "[S]\nk=old\n");
    ini::IniFile f(path());
    QVERIFY_THROWS_EXCEPTION(ini::Error, f.writeString(section, key, value));
    // A refused write leaves the contents exactly as they were, so checks come before any change.
    QCOMPARE(f.contents(), QByteArray("[S]\nk=old\n"));
}

void TestIniFile::saveIsOwnerOnly()
{
    writeFile(path(), "[S]\nk=1\n");
    // The file starts at 0644, so a result of 0600 shows that save drops the group and other bits
    // instead of keeping the old mode.
    QVERIFY(QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    ini::IniFile f(path());
    f.writeString("S", "k", "2");
    f.save();
    QCOMPARE(fileMode(path()), 0600);

    ini::IniFile created(path(QStringLiteral("new.ini")));
    created.writeString("S", "k", "1");
    created.save();
    QCOMPARE(fileMode(path(QStringLiteral("new.ini"))), 0600);
}

// Root saving the file of another user leaves it that user's.
void TestIniFile::saveKeepsOwnerAndGroup()
{
    if (::geteuid() != 0)
        QSKIP("only root can give a file to another user");
    writeFile(path(), "[S]\nk=1\n");
    // The same number serves as the group id.
    const uid_t nobody = 65534;
    QVERIFY(::chown(QFile::encodeName(path()).constData(), nobody, nobody) == 0);
    ini::IniFile f(path());
    f.writeString("S", "k", "2");
    f.save();
    struct stat st {};
    QVERIFY(::stat(QFile::encodeName(path()).constData(), &st) == 0);
    QCOMPARE(st.st_uid, nobody);
    QCOMPARE(st.st_gid, gid_t(nobody));
    // The contents are checked as well, so the test also proves that the save really happened.
    QCOMPARE(readFile(path()), QByteArray("[S]\nk=2\n"));
}

void TestIniFile::fullDiskKeepsOldFile_data()
{
    QTest::addColumn<int>("room"); // bytes a file may grow to
    // Room 0 fails the first byte; 20 is less than the 46 bytes of the old contents, so the write
    // stops partway through.
    QTest::newRow("no room at all") << 0;
    QTest::newRow("room for a part") << 20;
}

// A full disk, made by a file size limit in a child process: the save must fail and the
// old file stay whole.
void TestIniFile::fullDiskKeepsOldFile()
{
    QFETCH(int, room);
    const QByteArray old = "[Database]\nPath=server\nName=/data/velsora.fdb\n";
    writeFile(path(), old);
    ini::IniFile f(path());
    f.writeString("Database", "User", "SYSDBA");
    f.writeString("Database", "Password", "0A3ff5ab25559e279cf363ed2f2b41f9");

    // save runs in the child process, which sends back the error message or "saved"; an empty
    // result means the child reported nothing, and QVERIFY then fails.
    const std::optional<QByteArray> said = runInChild(
        [&] {
            try {
                f.save();
            } catch (const ini::Error& e) {
                return e.message().toUtf8();
            }
            return QByteArray("saved");
        },
        { room });
    QVERIFY(said);
    // The exact message is compared, so a save that succeeded ("saved") or failed another way is
    // caught.
    QCOMPARE(QString::fromUtf8(*said), QStringLiteral("Unable to write to %1").arg(path()));
    QCOMPARE(readFile(path()), old);
    // The joined listing gives back path() only when the folder holds just test.ini; a leftover
    // file would add "|name" and break the match.
    QCOMPARE(m_dir->path() + "/" + QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).join('|'), path());
}

// A folder that does not exist because a file holds its name: no one can write there.
void TestIniFile::saveIntoMissingFolderThrows()
{
    // A plain file takes the name of the folder, so the target's parent cannot exist or be made.
    writeFile(path(QStringLiteral("plain")), "x");
    const QString target = path(QStringLiteral("plain/test.ini"));
    ini::IniFile f(target);
    f.writeString("S", "k", "v");
    try {
        f.save();
        QFAIL("no error");
    } catch (const ini::Error& e) {
        QCOMPARE(e.message(), QStringLiteral("Unable to write to %1").arg(target));
    }
    // The file holding the folder's name must not be touched by the failed save.
    QCOMPARE(readFile(path(QStringLiteral("plain"))), QByteArray("x"));
}

void TestIniFile::saveIntoLockedFolderKeepsOldFile()
{
    const QString folder = path(QStringLiteral("locked"));
    QVERIFY(QDir().mkdir(folder));
    const QString target = folder + QStringLiteral("/test.ini");
    writeFile(target, "[S]\nk=old\n");
    ini::IniFile f(target);
    f.writeString("S", "k", "new");
    f.writeString("S", "x", "1");
    // The folder is locked only after the file is written and read, since once it is immutable
    // nothing can be made in it.
    ImmutableDir lock(folder);
    if (!lock.isSet())
        QSKIP("chattr +i is not available here, so no folder is closed to root");
    QVERIFY_THROWS_EXCEPTION(ini::Error, f.save());
    QCOMPARE(readFile(target), QByteArray("[S]\nk=old\n"));
    // Nothing is left in the folder besides the old file.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList { "test.ini" });
}

// A file its owner made read-only is not replaced, as Windows does not write into one.
void TestIniFile::readOnlyFileNotReplaced()
{
    writeFile(path(), "[S]\nk=old\n");
    // Mode 0444 lets the owner read but not write.
    QVERIFY(QFile::setPermissions(path(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    ini::IniFile f(path());
    f.writeString("S", "k", "new");
    QVERIFY_THROWS_EXCEPTION(ini::Error, f.save());
    QCOMPARE(readFile(path()), QByteArray("[S]\nk=old\n"));
    // The mode is unchanged, so the failed save did not change the permissions to get in.
    QCOMPARE(fileMode(path()), 0444);
}

// Saving over a file whose contents were never read would lose them.
void TestIniFile::unreadableFileThrows()
{
    // A folder with the file's name exists but cannot be read as a file, so construction throws,
    // unlike the missing-file case.
    QVERIFY(QDir().mkdir(path(QStringLiteral("folder.ini"))));
    QVERIFY_THROWS_EXCEPTION(ini::Error, ini::IniFile(path(QStringLiteral("folder.ini"))));
}

// The tests run with a core application and no GUI.
QTEST_GUILESS_MAIN(TestIniFile)
#include "test_inifile.moc"
