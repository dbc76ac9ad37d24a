#pragma once

#include <QString>

namespace fmt {

// The text cut to at most `length` UTF-16 units, never between the two halves of a
// surrogate pair: a character that does not fit whole is left out with all after it.
// Every limit on a text's length (an input's MaxLength, a text field's width) cuts
// through this.
QString cutToLength(const QString& text, qsizetype length);

} // namespace fmt
