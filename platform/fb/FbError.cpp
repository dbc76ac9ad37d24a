#include "platform/fb/FbError.h"

#include <ibase.h>

namespace fb {

Error::Error(const QString& message, const QList<long>& codes)
    : std::runtime_error(message.toStdString())
    , m_message(message)
    , m_codes(codes)
{
}

bool Error::isLockConflict() const
{
    for (const long code : m_codes) {
        switch (code) {
        case isc_deadlock:
        case isc_lock_conflict:
        case isc_update_conflict:
        case isc_lock_timeout:
            return true;
        default:
            break;
        }
    }
    return false;
}

} // namespace fb
