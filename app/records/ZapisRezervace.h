#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <functional>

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
        Neopravneno, // the stored owner is one whose reservations the user may not change
        JinyProstredek, // the reservation belongs to another resource now: nothing written
    };
    Stav stav = Zapsano;
    int pocet_kryti = 0;
};

// A change or delete of a reservation of another resource than the window shows would be
// checked against the wrong resource's reservations.
extern const QString rsRezervacePreslaJinam;

// Whether the user may change or delete a reservation of the stored owner `Id_Uziv`.
using SmiMenitRezervaci = std::function<bool(const QString& Id_Uziv)>;

// Adds (oprava false) or changes a reservation so that no two reservations of one
// resource can overlap, whatever other workstations save at the same moment: in one
// transaction of the query's, the resource's row is locked, the overlaps are counted
// again and only then is the reservation written. A workstation saving on the same
// resource waits for the lock; when it then meets a conflict, it rolls back and tries
// once more, by which time the other's reservation is committed and counted. The lock is
// held only for the save. Nothing is left pending: a failure rolls back and goes on.
// A change also locks the reservation as stored (after the resource, the order every save
// keeps) and is refused when its owner is not one `smi` allows or it has gone over to
// another resource: another program may have changed either while the dialog was open.
VysledekZapisu zapis_rezervace(
    fb::Query& q, const SqlKatalog& katalog, bool oprava, const ZapisovanaRezervace& r, const SmiMenitRezervaci& smi);

// Deletes the reservation `Id` of the resource `Id_Voz` under the same checks of the
// stored row as a change, in the transaction that deletes; only the reservation's row is
// locked.
VysledekZapisu smaz_rezervaci(
    fb::Query& q, const SqlKatalog& katalog, const QString& Id, const QString& Id_Voz, const SmiMenitRezervaci& smi);
