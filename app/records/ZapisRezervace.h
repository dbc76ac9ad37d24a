#pragma once

#include <QDate>
#include <QString>
#include <QTime>

namespace fb {
class Query;
}
struct SqlKatalog;

// One reservation as the reservations window writes it.
struct ZapisovanaRezervace
{
    QString Id;
    QString Id_Voz;
    QString Id_Uziv; // the owner; only a new reservation takes it
    QDate DatumOd;
    QTime CasOd;
    QDate DatumDo;
    QTime CasDo;
    QString Duvod;
    QString Misto;
};

struct VysledekZapisu
{
    enum Stav
    {
        Zapsano,
        Kryje, // another reservation of the resource overlaps it: nothing written
        Neexistuje, // the resource, or the reservation being changed, is gone: nothing written
    };
    Stav stav = Zapsano;
    int pocet_kryti = 0;
};

// Adds (oprava false) or changes a reservation so that no two reservations of one
// resource can overlap, whatever other workstations save at the same moment: in one
// transaction of the query's, the resource's row is locked, the overlaps are counted
// again and only then is the reservation written. A workstation saving on the same
// resource waits for the lock; when it then meets a conflict, it rolls back and tries
// once more, by which time the other's reservation is committed and counted. The lock is
// held only for the save. Nothing is left pending: a failure rolls back and goes on.
VysledekZapisu zapis_rezervace(fb::Query& q, const SqlKatalog& katalog, bool oprava, const ZapisovanaRezervace& r);
