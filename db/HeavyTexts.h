#pragma once

#include "db/HeavyRandom.h"

#include <QString>

// The Czech words of the heavy data set: names, places, vehicles and the texts of care
// records, all drawn from a Random so that a seed gives the same texts.
namespace db::heavy {

struct PersonName {
    QString first;
    QString last;
    bool female = false;
};

PersonName personName(Random& random);
QString town(Random& random);
QString address(Random& random);
// "1AB 2345": a digit, a letter, a letter or digit, a blank and four digits.
QString plate(Random& random);
QString vehicleType(Random& random);
quint32 vehicleColour(Random& random);
QString reservationReason(Random& random);
QString absenceReason(Random& random);
// The absence's time text as the calendar stores it ("7:00-15:30", a whole day "0:00-23:59").
QString absenceTime(Random& random);

// The longest care-record text the program accepts.
inline constexpr int maxCareText = 5000;
// A care record of a few hundred characters over several lines, some much longer, never
// longer than maxCareText; the words agree with the patient's gender.
QString careText(Random& random, bool female);

} // namespace db::heavy
