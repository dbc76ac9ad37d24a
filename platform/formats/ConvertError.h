#pragma once

#include <QString>
#include <stdexcept>

namespace fmt {

// A text that cannot be read as the value asked for ("'$zz' is not a valid integer
// value"). Like a database error, it ends the user's operation in the error box.
class ConvertError : public std::runtime_error {
public:
    explicit ConvertError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace fmt
