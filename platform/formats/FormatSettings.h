#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace fmt {

// The process-wide formats that every conversion reads. Format strings use the
// platform's letters: d, m, yyyy for dates, h, nn, ss for times ("m" right after an hour
// is minutes), "/" and ":" stand for the separators.
struct FormatSettings
{
    QChar dateSeparator { u'.' };
    QString shortDateFormat { QStringLiteral("d.m.yyyy") };
    QString longDateFormat { QStringLiteral("d. mmmm yyyy") };
    QChar timeSeparator { u':' };
    QString shortTimeFormat { QStringLiteral("h:nn") };
    QString longTimeFormat { QStringLiteral("h:nn:ss") };
    QString timeAMString { QStringLiteral("dop.") };
    QString timePMString { QStringLiteral("odp.") };
    QChar decimalSeparator { u',' };
    // A one- or two-digit year lands in the century that puts it no more than this many
    // years before the current year.
    int twoDigitYearCenturyWindow { 50 };
    QStringList shortMonthNames { QStringLiteral("led"), QStringLiteral("úno"), QStringLiteral("bře"),
        QStringLiteral("dub"), QStringLiteral("kvě"), QStringLiteral("čvn"), QStringLiteral("čvc"),
        QStringLiteral("srp"), QStringLiteral("zář"), QStringLiteral("říj"), QStringLiteral("lis"),
        QStringLiteral("pro") };
    QStringList longMonthNames { QStringLiteral("leden"), QStringLiteral("únor"), QStringLiteral("březen"),
        QStringLiteral("duben"), QStringLiteral("květen"), QStringLiteral("červen"), QStringLiteral("červenec"),
        QStringLiteral("srpen"), QStringLiteral("září"), QStringLiteral("říjen"), QStringLiteral("listopad"),
        QStringLiteral("prosinec") };
    // Sunday first, as the platform counts.
    QStringList shortDayNames { QStringLiteral("ne"), QStringLiteral("po"), QStringLiteral("út"), QStringLiteral("st"),
        QStringLiteral("čt"), QStringLiteral("pá"), QStringLiteral("so") };
    QStringList longDayNames { QStringLiteral("neděle"), QStringLiteral("pondělí"), QStringLiteral("úterý"),
        QStringLiteral("středa"), QStringLiteral("čtvrtek"), QStringLiteral("pátek"), QStringLiteral("sobota") };
};

// The settings in force. They start as a Czech workstation has them; the program fixes
// its own part with fixProgramFormats() at start-up.
FormatSettings& formatSettings();

// Date separator ".", short date "d.m.yyyy", decimal separator ",": what the main
// window sets when it is created. The time formats stay as they are.
void fixProgramFormats();

} // namespace fmt
