#pragma once

#include <QString>
#include <QStringList>

namespace db {

// Splits a script in isql's form into statements: each ends with the current terminator
// at the end of a line, and "SET TERM <new> <old>" changes the terminator, so trigger
// bodies keep their own semicolons. Comment-only pieces are dropped, and so are isql's own
// commands (SET BAIL, SET AUTODDL and its other settings, COMMIT), which only isql carries out.
QStringList splitScript(const QString& script);

// The tables of a new database, from db/schema.sql.
QString schemaScript();

// The indexes and delete triggers, from db/indexes-and-triggers.sql: the same script serves
// new databases and, run with isql-fb, existing ones.
QString indexesAndTriggersScript();

} // namespace db
