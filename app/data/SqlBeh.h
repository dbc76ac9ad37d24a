#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace fb {
class Query;
}

// The four ways the windows run a catalogue statement. All of them work on the query's
// own transaction. Where a step fails, the query is closed and its transaction rolled
// back before the error goes on to the error box, so no half-done write stays pending.

using SqlParametry = QList<QPair<QString, QVariant>>;

// An insert, update or delete in a transaction of its own: commits what the transaction
// held, starts it, runs the statement and commits. Returns the number of rows it changed,
// so that a change of a row deleted meanwhile is not taken for a saved one.
qint64 sql_zapis(fb::Query& q, const QStringList& prikaz, const SqlParametry& parametry);

// The number of rows of a whole table (`Pocet`), unprepared and without parameters.
int sql_pocet(fb::Query& q, const QStringList& prikaz);

// A duplicate or overlap check: the `Pocet` of a counting statement. The transaction is
// committed afterwards; above 0 means a duplicate or an overlap.
int sql_kontrola(fb::Query& q, const QStringList& prikaz, const SqlParametry& parametry);

// A lookup or selection: leaves the query open on its first row; starts no transaction
// of its own beyond the one the query needs to read.
void sql_vyber(fb::Query& q, const QStringList& prikaz, const SqlParametry& parametry);

// A selection read to its end in a transaction of its own: each row goes to `radek`
// while the query stands on it; then the query is closed and the transaction committed,
// so that no list keeps a transaction open once it is read.
void sql_cti(fb::Query& q, const QStringList& prikaz, const SqlParametry& parametry,
    const std::function<void(const fb::Query&)>& radek);

// One row by its key, read afresh for an edit: `prikaz` selects it `WHERE Id = :Id` and
// names only the columns the edit needs; `radek` gets the row while the query stands on it.
// Read in a transaction of its own, committed once the row is read, as sql_cti does.
// False when no row has the key any more (deleted at another workstation meanwhile):
// `radek` is then not called, and the caller says so as it does of a change that found
// its row gone.
bool sql_radek(
    fb::Query& q, const QStringList& prikaz, const QString& id, const std::function<void(const fb::Query&)>& radek);

// A change or delete that must hold for the row as stored, not only as a window read it
// earlier (another program may have given it to another owner meanwhile). In one
// transaction of the query's, started anew (a read before it would lock nothing): `zamek`
// reads and locks the row `id`, `smi` gets it while the query stands on it and tells
// whether the write may go on (the caller keeps why not), then `prikaz` runs and the
// transaction commits. A refusal, or a row that is gone, rolls back at once, before the
// caller shows anything, so that no other workstation waits on a lock held behind a
// message. A lock conflict is tried once more, as sql_opakuj_po_konfliktu does.
struct ZapisRadku
{
    qint64 zmeneno = 0; // 0: the row is gone, or the write refused; nothing written
    bool odmitnuto = false; // refused by the row as stored
};
ZapisRadku sql_zapis_radku(fb::Query& q, const QStringList& zamek, const QString& id,
    const std::function<bool(const fb::Query&)>& smi, const QStringList& prikaz, const SqlParametry& parametry);

// The steps such a write is made of, for a write of more steps.

// Runs `pokus`, a write that starts the query's transaction anew and ends it. A failure
// closes the query and rolls the transaction back; a lock conflict (another workstation
// changed a row this one waited for) is tried once more, by which time the other has
// committed; a second failure goes on to the error box.
void sql_opakuj_po_konfliktu(fb::Query& q, const std::function<void()>& pokus);

// In the transaction the caller has started: the row `id` read and locked until the
// transaction ends. `zamek` selects it `WHERE Id = :Id WITH LOCK` from its own table alone
// (Firebird locks no joined rows), naming only the columns the check needs; `radek`, when
// given, gets the row while the query stands on it. False when no row has the key any more.
bool sql_zamkni(
    fb::Query& q, const QStringList& zamek, const QString& id, const std::function<void(const fb::Query&)>& radek = {});

// In the transaction the caller has started: prepares and executes a statement. A
// selection leaves the query on its first row.
void sql_proved(fb::Query& q, const QStringList& prikaz, const SqlParametry& parametry);
