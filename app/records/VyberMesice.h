#pragma once

#include <QStringList>

// The year and month boxes that the reservation plan and the absences calendar share.

// "2009" to "2050".
QStringList roky_vyberu();
// "Leden" to "Prosinec".
const QStringList& mesice_vyberu();
// The item of the year box for a year: the nearest listed year when it lies outside them.
int polozka_roku(int rok);
