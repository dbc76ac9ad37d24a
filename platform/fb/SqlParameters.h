#pragma once

#include <QString>
#include <QStringList>

namespace fb {

// A statement text with its `:Name` parameters turned into Firebird's positional `?`.
struct PositionalSql {
    QString text;
    // One entry per `?`, in order, upper-cased so that names match regardless of case.
    QStringList names;
};

// Comments, string literals (also q'{...}') and quoted identifiers are copied as they
// stand, so a `:` inside them is no parameter.
PositionalSql toPositional(const QString& sql);

} // namespace fb
