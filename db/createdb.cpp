// Creates an IS Velsora database: the schema, a first administrator and, on request, a
// demo data set or the heavy data set of a benchmark. Optionally writes Velsora.ini for the
// program beside it.

#include "app/data/Konfigurace.h"
#include "app/data/Udm.h"
#include "controls/kodra_ruzne.h"
#include "db/DatabaseCreator.h"
#include "db/DemoData.h"
#include "db/HeavyData.h"
#include "platform/fb/ClientLibrary.h"
#include "platform/fb/Connection.h"
#include "platform/fb/FbError.h"
#include "platform/formats/ConvertError.h"
#include "platform/ini/IniFile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

namespace {

QString readSecret(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Soubor %1 nelze číst.").arg(file).toStdString());
    return QString::fromUtf8(f.readAll()).trimmed();
}

void fail(const QString& text)
{
    std::fprintf(stderr, "velsora-createdb: %s\n", text.toLocal8Bit().constData());
}

void say(const QString& text)
{
    std::printf("%s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

// A half-filled database would pass for a whole one in a benchmark; it goes.
void addHeavyData(fb::Connection& connection, const db::HeavyOptions& options)
{
    QElapsedTimer timer;
    timer.start();
    try {
        db::addHeavyData(connection, options);
    } catch (...) {
        try {
            connection.dropDatabase();
        } catch (...) {
        }
        throw;
    }
    say(QStringLiteral("Velký soubor dat naplněn za %1 s.").arg(double(timer.elapsed()) / 1000.0, 0, 'f', 1));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Vytvoří databázi IS Velsora."));
    parser.addHelpOption();
    const QCommandLineOption database(QStringLiteral("database"), QStringLiteral("Soubor databáze (na serveru: cesta na serveru)."), QStringLiteral("path"));
    const QCommandLineOption server(QStringLiteral("server"), QStringLiteral("Server Firebird; bez něj se databáze vytvoří lokálně (vestavěným strojem)."), QStringLiteral("host"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port serveru."), QStringLiteral("port"), QStringLiteral("3050"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("Uživatel databáze."), QStringLiteral("name"), QStringLiteral("SYSDBA"));
    const QCommandLineOption passwordFile(QStringLiteral("password-file"), QStringLiteral("Soubor s heslem uživatele databáze (jinak proměnná VELSORA_DB_PASSWORD)."), QStringLiteral("file"));
    const QCommandLineOption client(QStringLiteral("client-library"), QStringLiteral("Knihovna klienta Firebird."), QStringLiteral("path"));
    const QCommandLineOption adminNumber(QStringLiteral("admin-number"), QStringLiteral("Číslo prvního správce."), QStringLiteral("number"));
    const QCommandLineOption adminPassword(QStringLiteral("admin-password"), QStringLiteral("Heslo prvního správce (viditelné v seznamu procesů; raději --admin-password-file)."), QStringLiteral("password"));
    const QCommandLineOption adminPasswordFile(QStringLiteral("admin-password-file"), QStringLiteral("Soubor s heslem prvního správce."), QStringLiteral("file"));
    const QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("Naplní ukázková data (uživatelé mají heslo správce)."));
    const QCommandLineOption heavy(QStringLiteral("heavy"), QStringLiteral("Naplní velký zkušební soubor dat pro měření výkonu (uživatelé mají heslo správce)."));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Semínko velkého souboru dat; stejné semínko dá stejná data."), QStringLiteral("number"), QStringLiteral("1"));
    const QCommandLineOption scale(QStringLiteral("scale"), QStringLiteral("Měřítko velkého souboru dat (1 = 500 uživatelů, 1 000 000 záznamů dekurzu)."), QStringLiteral("number"), QStringLiteral("1"));
    const QCommandLineOption cipherKey(QStringLiteral("cipher-key"), QStringLiteral("Klíč šifry hesel, je-li jiný než výchozí ([Security] CipherKey ve Velsora.ini)."), QStringLiteral("key"));
    const QCommandLineOption configOnly(QStringLiteral("config-only"), QStringLiteral("Databázi nevytváří, jen zapíše Velsora.ini (s --write-config)."));
    const QCommandLineOption writeConfig(QStringLiteral("write-config"), QStringLiteral("Zapíše Velsora.ini do adresáře programu, pokud tam ještě není."), QStringLiteral("dir"));
    parser.addOptions({ database, server, port, user, passwordFile, client, adminNumber, adminPassword, adminPasswordFile, demo, heavy, seed,
        scale, cipherKey, configOnly, writeConfig });
    parser.process(app);

    const bool create = !parser.isSet(configOnly);
    if (!parser.isSet(database) || (create && (!parser.isSet(adminNumber) || (!parser.isSet(adminPassword) && !parser.isSet(adminPasswordFile))))
        || (!create && !parser.isSet(writeConfig))) {
        fail(QStringLiteral("chybí --database, --admin-number, heslo správce nebo --write-config."));
        return 2;
    }
    bool seedOk = false;
    bool scaleOk = false;
    const quint64 seedValue = parser.value(seed).toULongLong(&seedOk);
    const double scaleValue = parser.value(scale).toDouble(&scaleOk);
    if ((parser.isSet(demo) && parser.isSet(heavy)) || !seedOk || !scaleOk || scaleValue <= 0 || scaleValue > db::heavyMaxScale) {
        fail(QStringLiteral("--demo a --heavy nejdou spolu; --seed je číslo, --scale číslo nad 0 a nejvýše %1.").arg(db::heavyMaxScale));
        return 2;
    }

    int rc = 0;
    try {
        if (parser.isSet(cipherKey))
            nastav_klic_hesla(parser.value(cipherKey));

        fb::Connection connection;
        connection.params.database = parser.isSet(server) ? parser.value(database) : QFileInfo(parser.value(database)).absoluteFilePath();
        connection.params.server = parser.value(server);
        connection.params.port = parser.value(port);
        connection.params.user = parser.value(user);
        connection.params.password = parser.isSet(passwordFile) ? readSecret(parser.value(passwordFile)) : qEnvironmentVariable("VELSORA_DB_PASSWORD");
        connection.params.clientLibrary = parser.value(client);
        connection.params.protocol = parser.isSet(server) ? fb::Protocol::Tcp : fb::Protocol::Local;

        if (create) {
            const QString admin = parser.isSet(adminPasswordFile) ? readSecret(parser.value(adminPasswordFile)) : parser.value(adminPassword);
            if (!heslo_lze_ulozit(admin))
                throw std::runtime_error(rsHesloNelzeUlozit.toStdString());
            db::createDatabase(connection);
            db::addAdministrator(connection, { parser.value(adminNumber), admin });
            if (parser.isSet(demo))
                db::addDemoData(connection, admin, QDate::currentDate());
            if (parser.isSet(heavy))
                addHeavyData(connection, { seedValue, scaleValue, admin, parser.value(adminNumber), say });
            connection.close();
        }

        if (parser.isSet(writeConfig)) {
            const QString dir = QFileInfo(parser.value(writeConfig)).absoluteFilePath();
            if (!QFileInfo::exists(cesta_konfigurace(dir))) {
                DatabasePath = parser.isSet(server) ? parser.value(server) : QStringLiteral("LOCAL");
                DatabasePort = parser.value(port);
                DatabaseName = connection.params.database;
                DatabaseUser = connection.params.user;
                DatabasePassword = connection.params.password;
                // The library the program will load: the one given when it exists, else
                // the system's, named by its full path.
                DatabaseFirebird = fb::ClientLibrary::load(parser.value(client)).path();
                if (parser.isSet(cipherKey)) {
                    // The program enciphers and reads every password with the key its
                    // configuration names; without it there, nobody could log in.
                    ini::IniFile f(cesta_konfigurace(dir));
                    f.writeString(QStringLiteral("Security"), QStringLiteral("CipherKey"), parser.value(cipherKey));
                    f.save();
                }
                zapis_nastaveni_database(dir);
            }
        }
    } catch (const fb::Error& e) {
        fail(e.message());
        rc = 1;
    } catch (const fmt::ConvertError& e) {
        fail(e.message());
        rc = 1;
    } catch (const ini::Error& e) {
        fail(e.message());
        rc = 1;
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()));
        rc = 1;
    }
    fb::ClientLibrary::shutdownAll();
    return rc;
}
