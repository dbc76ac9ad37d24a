#pragma once

#include <QString>
#include <QtGlobal>

// The program-wide state that every window reads: the connection settings, the logged-in
// user, the program's directory and the reservation defaults.

extern QString DatabasePath;     // server; "LOCAL" in any letter case: the embedded engine
extern QString DatabasePort;
extern QString DatabaseName;
extern QString DatabaseUser;
extern QString DatabasePassword; // plain text in memory, enciphered in Velsora.ini
extern QString DatabaseFirebird; // path of the Firebird client library

extern QString PrihlasenyId;
extern QString PrihlasenyJmeno;
extern quint16 PrihlasenyPrava;

extern QString AdresarProgramu; // without a trailing separator

extern QString VychoziCasOd;
extern quint16 VychoziDelkaRezervace;

// Texts shared by the record windows.
extern const QString rsUlozitZmeny;
extern const QString rsKopirovani;
extern const QString rsOprava;
extern const QString rsPridani;
extern const QString rsSmazatZaznam;
