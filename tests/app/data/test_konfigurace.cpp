#include "app/data/Konfigurace.h"
#include "app/data/Udm.h"
#include "controls/kodra_ruzne.h"
#include "platform/formats/ConvertError.h"
#include "platform/ini/IniFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

QStringList settings()
{
    return { DatabasePath, DatabasePort, DatabaseFirebird, DatabaseName, DatabaseUser, DatabasePassword };
}

void setSettings(const QStringList& v)
{
    DatabasePath = v[0];
    DatabasePort = v[1];
    DatabaseFirebird = v[2];
    DatabaseName = v[3];
    DatabaseUser = v[4];
    DatabasePassword = v[5];
}

const QStringList oldSettings { "old path", "old port", "old client", "old name", "old user", "old password" };

} // namespace

class TestKonfigurace : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { nastav_klic_hesla(QString::fromLatin1(vychozi_klic_hesla)); }

    void cestaKonfigurace();
    void read_data();
    void read();
    void readMissingFileGivesDefaults();
    void saveReadsBack();
    void newFileHasTheWriteOrder();
    void twoSavesDifferButReadTheSame();
    void rewriteKeepsTheRestOfTheFile();
    void saveIntoMissingFolderThrows();
    void readOnlyFileKeptWithError();
    void passwordWithCaronRefused_data();
    void passwordWithCaronRefused();

private:
    QString dir() const { return m_dir->path(); }
    QString iniPath() const { return cesta_konfigurace(dir()); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestKonfigurace::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    setSettings(oldSettings);
    // A key left from an earlier reading must not survive a file that names none.
    nastav_klic_hesla(QStringLiteral("stale key"));
}

void TestKonfigurace::cestaKonfigurace()
{
    QCOMPARE(cesta_konfigurace(QStringLiteral("/opt/velsora")), QStringLiteral("/opt/velsora/Velsora.ini"));
}

void TestKonfigurace::read_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QStringList>("values"); // "<dir>" stands for the program's folder
    QTest::addColumn<QString>("error");

    const QString defaultPassword = QStringLiteral("ãÐ\u008f\u0096");
    const QString client = QStringLiteral("<dir>/libfbclient.so.2");
    QTest::newRow("section line only") << QByteArray("[Database]\n")
                                       << QStringList { "", "3050", client, "", "", defaultPassword } << "";
    QTest::newRow("all keys") << QByteArray("[Database]\nPath=srv\nPort=3051\nFirebird=/usr/lib/libfbclient.so\n"
                                            "Name=/data/velsora.fdb\nUser=SYSDBA\nPassword=FA05a244337563352543b\n")
                              << QStringList { "srv", "3051", "/usr/lib/libfbclient.so", "/data/velsora.fdb", "SYSDBA",
                                     "masterkey" }
                              << "";
    QTest::newRow("names in other case, blanks")
        << QByteArray("[DATABASE]\n  path =  LOCAL \nUSER=sa\n") << QStringList { "LOCAL", "3050", client, "", "sa",
               defaultPassword }
        << "";
    QTest::newRow("keys of another section ignored")
        << QByteArray("[Other]\nPath=x\nPassword=zz\n[Database]\nUser=u\n")
        << QStringList { "", "3050", client, "", "u", defaultPassword } << "";
    QTest::newRow("Czech letters with acute accents")
        << QByteArray("[Database]\nPassword=4D235562f5dd8625121465429\n")
        << QStringList { "", "3050", client, "", "", QStringLiteral("tajné heslo") } << "";
    QTest::newRow("odd payload digit ignored") << QByteArray("[Database]\nPassword=000767\n")
                                               << QStringList { "", "3050", client, "", "", "A" } << "";
    QTest::newRow("offset in lower case") << QByteArray("[Database]\nPassword=fff77\n")
                                          << QStringList { "", "3050", client, "", "", "A" } << "";
    QTest::newRow("offset in upper case, payload in upper case") << QByteArray("[Database]\nPassword=FFF77\n")
                                                                 << QStringList { "", "3050", client, "", "", "A" }
                                                                 << "";
    QTest::newRow("offset only") << QByteArray("[Database]\nPassword=ABC\n")
                                 << QStringList { "", "3050", client, "", "", "" } << "";
    QTest::newRow("CipherKey") << QByteArray("[Security]\nCipherKey=abc\n[Database]\nPassword=04D1700080d88420b04110f0e\n")
                               << QStringList { "", "3050", client, "", "", QStringLiteral("tajné heslo") } << "";
    QTest::newRow("empty CipherKey: built-in key")
        << QByteArray("[Security]\nCipherKey=\n[Database]\nPassword=FA05a244337563352543b\n")
        << QStringList { "", "3050", client, "", "", "masterkey" } << "";
    QTest::newRow("empty keys: empty values, empty password text fails")
        << QByteArray("[Database]\nPath=\nPort=\nFirebird=\nName=\nUser=\nPassword=\n")
        << QStringList { "", "", "", "", "", "old password" } << "'$' is not a valid integer value";
    QTest::newRow("offset not hex: earlier values read, password kept")
        << QByteArray("[Database]\nPath=srv\nUser=u\nPassword=XYZ00\n")
        << QStringList { "srv", "3050", client, "", "u", "old password" } << "'$XYZ' is not a valid integer value";
    QTest::newRow("payload not hex") << QByteArray("[Database]\nName=db\nPassword=00076zz\n")
                                     << QStringList { "", "3050", client, "db", "", "old password" }
                                     << "'$zz' is not a valid integer value";
}

void TestKonfigurace::read()
{
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, values);
    QFETCH(QString, error);
    values.replaceInStrings(QStringLiteral("<dir>"), dir());
    writeFile(iniPath(), ini);
    try {
        nacti_nastaveni_database(dir());
        QVERIFY2(error.isEmpty(), "no error");
    } catch (const fmt::ConvertError& e) {
        QCOMPARE(e.message(), error);
    }
    QCOMPARE(settings(), values);
}

void TestKonfigurace::readMissingFileGivesDefaults()
{
    nacti_nastaveni_database(dir());
    QCOMPARE(DatabasePort, QStringLiteral("3050"));
    QCOMPARE(DatabaseFirebird, dir() + QStringLiteral("/libfbclient.so.2"));
    QVERIFY(!QFile::exists(iniPath()));
}

void TestKonfigurace::saveReadsBack()
{
    const QStringList saved { "192.168.1.5", "3050", "/opt/fb/lib/libfbclient.so.2", "C:\\data\\velsora.fdb",
        "SYSDBA", QStringLiteral("Tajné=heslo; ÁÉÍ ,\\") };
    setSettings(saved);
    zapis_nastaveni_database(dir());
    setSettings(oldSettings);
    nacti_nastaveni_database(dir());
    QCOMPARE(settings(), saved);
}

void TestKonfigurace::newFileHasTheWriteOrder()
{
    setSettings({ "srv", "3051", "/lib/fb.so", "db.fdb", "sa", "A" });
    zapis_nastaveni_database(dir());
    const QString text = QString::fromUtf8(readFile(iniPath()));
    const QRegularExpression form(QStringLiteral("^\\[Database\\]\nPath=srv\nPort=3051\nName=db.fdb\nUser=sa\n"
                                                 "Firebird=/lib/fb.so\nPassword=[0-9A-F]{3}[0-9a-f]{2}\n$"));
    QVERIFY2(form.match(text).hasMatch(), qPrintable(text));
    QCOMPARE(QFile::permissions(iniPath()), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

void TestKonfigurace::twoSavesDifferButReadTheSame()
{
    DatabasePassword = QStringLiteral("masterkey");
    QStringList stored;
    // One time in 4096 two offsets are drawn alike; a third save rules that out.
    for (int k = 0; k < 3 && (stored.size() < 2 || stored[0] == stored[1]); ++k) {
        zapis_nastaveni_database(dir());
        if (stored.size() == 2)
            stored.removeLast();
        stored << ini::IniFile(iniPath()).readString("Database", "Password");
        DatabasePassword.clear();
        nacti_nastaveni_database(dir());
        QCOMPARE(DatabasePassword, QStringLiteral("masterkey"));
    }
    QCOMPARE(stored.size(), 2);
    QVERIFY(stored[0] != stored[1]);
}

void TestKonfigurace::rewriteKeepsTheRestOfTheFile()
{
    writeFile(iniPath(),
        "; nastaveni pripojeni\r\n[Security]\r\nCipherKey=abc\r\n\r\n[Database]\r\nUser=x\r\nport=1\r\n"
        "Extra=keep\r\n[Other]\r\nk=v\r\n");
    setSettings({ "srv", "3051", "/lib/fb.so", "db.fdb", "sa", QStringLiteral("heslo") });
    zapis_nastaveni_database(dir());
    const QString text = QString::fromUtf8(readFile(iniPath()));
    const QRegularExpression form(QStringLiteral("^; nastaveni pripojeni\r\n\\[Security\\]\r\nCipherKey=abc\r\n\r\n"
                                                 "\\[Database\\]\r\nUser=sa\r\nport=3051\r\nExtra=keep\r\n"
                                                 "Path=srv\r\nName=db.fdb\r\nFirebird=/lib/fb.so\r\n"
                                                 "Password=[0-9A-F]{3}[0-9a-f]{10}\r\n\\[Other\\]\r\nk=v\r\n$"));
    QVERIFY2(form.match(text).hasMatch(), qPrintable(text));

    // Enciphered with the file's own key: read with the built-in one it is another text.
    const QString stored = ini::IniFile(iniPath()).readString("Database", "Password");
    nastav_klic_hesla(QString::fromLatin1(vychozi_klic_hesla));
    QVERIFY(desifruj_heslo(stored) != QStringLiteral("heslo"));
    DatabasePassword.clear();
    nacti_nastaveni_database(dir());
    QCOMPARE(DatabasePassword, QStringLiteral("heslo"));
}

// The program's folder named by a regular file: nothing, root included, can create a file
// below it.
void TestKonfigurace::saveIntoMissingFolderThrows()
{
    const QString plain = m_dir->filePath(QStringLiteral("plain"));
    writeFile(plain, "x");
    try {
        zapis_nastaveni_database(plain);
        QFAIL("no error");
    } catch (const ini::Error& e) {
        QCOMPARE(e.message(), QStringLiteral("Unable to write to %1/Velsora.ini").arg(plain));
    }
    QCOMPARE(readFile(plain), QByteArray("x"));
}

// Root may write into any folder, so the old file is protected here by its read-only mode,
// which the save honours (the locked-folder case is tested with the INI file itself).
void TestKonfigurace::readOnlyFileKeptWithError()
{
    const QByteArray old("[Database]\nPath=old\nPassword=00076\n");
    writeFile(iniPath(), old);
    QVERIFY(QFile::setPermissions(iniPath(), QFile::ReadOwner | QFile::ReadUser));
    setSettings({ "srv", "3051", "/lib/fb.so", "db.fdb", "sa", "heslo" });
    try {
        zapis_nastaveni_database(dir());
        QFAIL("no error");
    } catch (const ini::Error& e) {
        QCOMPARE(e.message(), QStringLiteral("Unable to write to %1").arg(iniPath()));
    }
    QCOMPARE(readFile(iniPath()), old);
}

void TestKonfigurace::passwordWithCaronRefused_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::newRow("file exists") << true;
    QTest::newRow("no file yet") << false;
}

void TestKonfigurace::passwordWithCaronRefused()
{
    QFETCH(bool, fileExists);
    const QByteArray old("[Database]\nPath=old\nPassword=00076\n");
    if (fileExists)
        writeFile(iniPath(), old);
    setSettings({ "srv", "3051", "/lib/fb.so", "db.fdb", "sa", QStringLiteral("heslič") });
    try {
        zapis_nastaveni_database(dir());
        QFAIL("no error");
    } catch (const std::runtime_error& e) {
        QVERIFY2(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Heslo k databázi obsahuje znak")), e.what());
    }
    QCOMPARE(QFile::exists(iniPath()), fileExists);
    if (fileExists)
        QCOMPARE(readFile(iniPath()), old);
}

QTEST_GUILESS_MAIN(TestKonfigurace)
#include "test_konfigurace.moc"
