#include "platform/formats/FormatSettings.h"

namespace fmt {

FormatSettings& formatSettings()
{
    static FormatSettings settings;
    return settings;
}

void fixProgramFormats()
{
    FormatSettings& s = formatSettings();
    s.dateSeparator = u'.';
    s.shortDateFormat = QStringLiteral("d.m.yyyy");
    s.decimalSeparator = u',';
}

} // namespace fmt
