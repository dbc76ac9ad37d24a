#include "app/data/Udm.h"

QString DatabasePath;
QString DatabasePort;
QString DatabaseName;
QString DatabaseUser;
QString DatabasePassword;
QString DatabaseFirebird;

QString PrihlasenyId;
QString PrihlasenyJmeno;
quint16 PrihlasenyPrava = 0;

QString AdresarProgramu;

QString VychoziCasOd = QStringLiteral("7:00");
quint16 VychoziDelkaRezervace = 3;

const QString rsUlozitZmeny = QStringLiteral("Opravujete původní záznam. Chcete uložit změny?");
const QString rsKopirovani = QStringLiteral("Kopírujeme existující záznam do nového záznamu");
const QString rsOprava = QStringLiteral("Opravujeme existující záznam");
const QString rsPridani = QStringLiteral("Přidáváme nový záznam");
const QString rsSmazatZaznam = QStringLiteral("Smazat záznam?");
const QString rsSmazaniZaznamu = QStringLiteral("Smazání záznamu.");
