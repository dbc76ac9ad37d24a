#pragma once

#include <QString>
#include <QStringList>

namespace db {

// Splits a script in isql's form into statements: each ends with the current terminator
// at the end of a line, and "SET TERM <new> <old>" changes the terminator, so trigger
// bodies keep their own semicolons. Comment-only pieces are dropped.
QStringList splitScript(const QString& script);

// The schema the program expects, from db/schema.sql.
QString schemaScript();

} // namespace db
