#include "app/data/Konfigurace.h"

#include "app/data/Udm.h"
#include "controls/kodra_ruzne.h"
#include "platform/ini/IniFile.h"

#include <stdexcept>

namespace {

const QString sekceDatabase = QStringLiteral("Database");
const QString sekceSecurity = QStringLiteral("Security");

// Stands for the password the configuration used when it had none of its own.
const QString vychoziHeslo = QStringLiteral("3C8A1E5B7D20");

const QString rsHesloDatabazeNelzeUlozit = QStringLiteral(
    "Heslo k databázi obsahuje znak, který nelze uložit (písmena s háčkem nebo kroužkem, například č, ř, š, ž, ů). "
    "Nastavení nebylo uloženo.");

void nacti_klic_hesla(const ini::IniFile& f)
{
    const QString key = f.readString(sekceSecurity, QStringLiteral("CipherKey"));
    nastav_klic_hesla(key.isEmpty() ? QString::fromLatin1(vychozi_klic_hesla) : key);
}

} // namespace

QString cesta_konfigurace(const QString& adresarProgramu)
{
    return adresarProgramu + QStringLiteral("/Velsora.ini");
}

void nacti_nastaveni_database(const QString& adresarProgramu)
{
    const ini::IniFile f(cesta_konfigurace(adresarProgramu));
    DatabasePath = f.readString(sekceDatabase, QStringLiteral("Path"));
    DatabasePort = f.readString(sekceDatabase, QStringLiteral("Port"), QStringLiteral("3050"));
    DatabaseFirebird = f.readString(
        sekceDatabase, QStringLiteral("Firebird"), adresarProgramu + QStringLiteral("/libfbclient.so.2"));
    DatabaseName = f.readString(sekceDatabase, QStringLiteral("Name"));
    DatabaseUser = f.readString(sekceDatabase, QStringLiteral("User"));
    nacti_klic_hesla(f);
    const QString stored = f.readString(sekceDatabase, QStringLiteral("Password"), vychoziHeslo);
    DatabasePassword = desifruj_heslo(stored);
}

void zapis_nastaveni_database(const QString& adresarProgramu)
{
    if (!heslo_lze_ulozit(DatabasePassword))
        throw std::runtime_error(rsHesloDatabazeNelzeUlozit.toStdString());
    ini::IniFile f(cesta_konfigurace(adresarProgramu));
    // The password is enciphered with the key that the next reading of this file will use.
    nacti_klic_hesla(f);
    f.writeString(sekceDatabase, QStringLiteral("Path"), DatabasePath);
    f.writeString(sekceDatabase, QStringLiteral("Port"), DatabasePort);
    f.writeString(sekceDatabase, QStringLiteral("Name"), DatabaseName);
    f.writeString(sekceDatabase, QStringLiteral("User"), DatabaseUser);
    f.writeString(sekceDatabase, QStringLiteral("Firebird"), DatabaseFirebird);
    f.writeString(sekceDatabase, QStringLiteral("Password"), zasifruj_heslo(DatabasePassword));
    f.save();
}
