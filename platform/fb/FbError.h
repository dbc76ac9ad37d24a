#pragma once

#include <QString>
#include <stdexcept>

namespace fb {

// Every failure of the database layer, carrying Firebird's own message text (or, for
// failures of the layer itself, a Czech or English text naming what was wrong).
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace fb
