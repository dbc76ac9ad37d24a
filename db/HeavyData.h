#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

namespace fb {
class Connection;
}

namespace db {

// How many rows of each table the heavy data set holds at a scale; 1.0 is a large
// organisation after eighteen years. Small scales keep a few rows of every kind, and always
// enough care records for the patient of heavyPatientRecords.
struct HeavySizes {
    int users = 0;
    int resources = 0;
    int reservations = 0;
    int absences = 0;
    int patients = 0;
    int careRecords = 0;
};
HeavySizes heavySizes(double scale);

// One patient of the heavy data set has exactly this many care records, and no other
// patient has: a benchmark finds it with a GROUP BY ... HAVING COUNT(*) of this number.
inline constexpr int heavyPatientRecords = 500;

// Scales above this would push reservations past the last year the program lists.
inline constexpr double heavyMaxScale = 2.0;

struct HeavyOptions {
    quint64 seed = 1;
    double scale = 1.0;
    // Every generated user's password, enciphered as the program stores it.
    QString password;
    // A user number taken already (the administrator's); no generated user gets it.
    QString takenNumber;
    // Told what is being filled and what has been, a line at a time.
    std::function<void(const QString&)> progress;
};

// Fills the heavy data set into a database with the program's schema: users of every rights
// level, resources, reservations, absences, patients and care records with Czech texts,
// spread over the years 2009 to 2026. The same seed and scale give the same rows, ids
// included. It keeps what the program relies on: no two reservations of one resource
// overlap; every reservation and absence lies within one calendar year and ends no earlier
// than it starts; ids are 32 upper-case hex digits; user numbers and plates are unique;
// every care record's author is a user. The indexes that no constraint needs are switched
// off during the load and built once at its end, and forced writes are off while it runs:
// the connection is attached anew before and after.
void addHeavyData(fb::Connection& connection, const HeavyOptions& options);

} // namespace db
