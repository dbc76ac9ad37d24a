#pragma once

#include <QDate>
#include <QString>

namespace fb {
class Connection;
}

namespace db {

// Fills a small, believable data set around `today`: users of every rights level (all
// with `password`), resources with colours, reservations and absences in the current
// month, patients with care records.
void addDemoData(fb::Connection& connection, const QString& password, const QDate& today);

} // namespace db
