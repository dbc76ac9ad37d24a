#include "platform/formats/Text.h"

namespace fmt {

QString cutToLength(const QString& text, qsizetype length)
{
    if (length > 0 && length < text.size() && text.at(length - 1).isHighSurrogate() && text.at(length).isLowSurrogate())
        --length;
    return text.left(qMax<qsizetype>(0, length));
}

} // namespace fmt
