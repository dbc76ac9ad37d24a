#pragma once

#include <QList>
#include <QString>
#include <stdexcept>

namespace fb {

// Every failure of the database layer, carrying Firebird's own message text (or, for
// failures of the layer itself, a Czech or English text naming what was wrong).
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message, const QList<long>& codes = {});
    QString message() const { return m_message; }
    // Firebird's error codes of the status vector, outermost first; empty for failures of
    // the layer itself.
    QList<long> codes() const { return m_codes; }
    // A row held or changed by another transaction (lock or update conflict, deadlock,
    // lock time-out): the statement may succeed once that transaction has ended.
    bool isLockConflict() const;

private:
    QString m_message;
    QList<long> m_codes;
};

} // namespace fb
