#include "platform/fb/FbError.h"

namespace fb {

Error::Error(const QString& message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}

} // namespace fb
