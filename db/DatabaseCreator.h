#pragma once

#include <QDate>
#include <QString>

namespace fb {
class Connection;
}

namespace db {

struct Administrator {
    QString number;
    QString password;
    QString name = QStringLiteral("Správce systému");
};

// Creates the database that `connection.params` names (a file for the embedded engine,
// or a database on a server) and applies the schema; the connection stays attached.
void createDatabase(fb::Connection& connection);

// Applies the schema (the tables, then the indexes and triggers) to the attached, empty
// database.
void applySchema(fb::Connection& connection);

// Adds a user with rights 4, the password enciphered as the program stores it.
void addAdministrator(fb::Connection& connection, const Administrator& admin);

} // namespace db
