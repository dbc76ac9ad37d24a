#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

// The absences calendar's rules that need no window: the day strings of a month, the
// stored time text and who may change absences on which row.

// Characters of a day string: one per day of the longest month.
inline constexpr int dnuVRetezci = 31;

// What the day strings need of one absence.
struct NeprTermin
{
    QString Id_uziv;
    QDate DatumOd;
    QDate DatumDo;
};

// 31 characters "0": a user without an absence in the month.
QString prazdne_dny();

// The day strings of one month, keyed by the user's id, built in one pass over the month's
// absences. Character d (1 to 31) is "1" when the user is absent on day d. A start outside
// the month counts as its first day, an end outside it as its last; an end before the start
// marks nothing; days past the month's end stay "0". A user of no absence has no key.
QHash<QString, QString> sestav_dny(const QList<NeprTermin>& Terminy, int Rok, int Mesic);

// The stored time text "from-to"; an empty from-time becomes "0:00" and an empty to-time
// "23:59", written back into the two texts as well.
QString sloz_cas(QString& CasOd, QString& CasDo);
// The stored time text split at its first "-"; without one, all of it is the to-time.
void rozdel_cas(const QString& Cas, QString& CasOd, QString& CasDo);

// Whether the logged-in user may add, edit and delete absences on a calendar row: rights 3
// and 4 on every row, rights 2 only on the own row, other rights never.
bool smi_menit_nepritomnost(quint16 Prava, bool VlastniRadek);
