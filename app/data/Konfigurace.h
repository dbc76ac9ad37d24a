#pragma once

#include <QString>

// The connection settings in Velsora.ini beside the program, read into and written from
// the connection variables of Udm.

QString cesta_konfigurace(const QString& adresarProgramu);

// Fills the six connection variables in the order of the file's keys; [Security] CipherKey,
// when present and not empty, becomes the password key before the password is read. An
// unreadable file or a password text that is not hex throws; the variables read before
// then keep their new values, DatabasePassword its old one.
void nacti_nastaveni_database(const QString& adresarProgramu);

// Writes the six variables in one atomic save that keeps everything else in the file: the
// password enciphered with a new offset and with the key the file names, so that the next
// reading gets it back. Throws before anything is written when the password has characters
// the cipher cannot keep, and ini::Error when the file cannot be written (the old file then
// stays as it was).
void zapis_nastaveni_database(const QString& adresarProgramu);
