#pragma once

// Shared by the reservation tests: resources and reservations written straight into the
// test database, and reservations read back from it.

#include "../main/LoginTestHelpers.h"
#include "controls/kodra_ruzne.h"
#include "platform/formats/DateTime.h"

#include <QDate>
#include <QTime>

namespace rezervacetest {

using logintest::run;

inline QString addResource(fb::Connection& c, const QString& typ, const QString& barva)
{
    const QString id = nove_id();
    run(c, { QStringLiteral("INSERT INTO Vozy (Id, SPZ, Typ, Barva) VALUES (:Id, :SPZ, :Typ, :Barva)") },
        { { QStringLiteral("Id"), id }, { QStringLiteral("SPZ"), typ.left(10).toUpper() },
            { QStringLiteral("Typ"), typ }, { QStringLiteral("Barva"), barva } });
    return id;
}

// From and to as "d.m.yyyy h:nn"; an empty time part stores NULL.
inline QString addReservation(fb::Connection& c, const QString& idVozu, const QString& idUziv, const QString& od,
    const QString& do_, const QString& duvod = QStringLiteral("Návštěva"), const QString& misto = QStringLiteral("Brno"))
{
    const QString id = nove_id();
    auto cas = [](const QString& t) {
        const QString c = t.section(u' ', 1);
        return c.isEmpty() ? QVariant() : QVariant(fmt::strToTime(c));
    };
    run(c,
        { QStringLiteral("INSERT INTO RezVoz (Id, Id_Voz, Id_Uziv, DatumOd, DatumDo, CasOd, CasDo, Duvod, Misto)"),
            QStringLiteral("VALUES (:Id, :Id_Voz, :Id_Uziv, :DatumOd, :DatumDo, :CasOd, :CasDo, :Duvod, :Misto)") },
        { { QStringLiteral("Id"), id }, { QStringLiteral("Id_Voz"), idVozu }, { QStringLiteral("Id_Uziv"), idUziv },
            { QStringLiteral("DatumOd"), fmt::strToDate(od.section(u' ', 0, 0)) },
            { QStringLiteral("DatumDo"), fmt::strToDate(do_.section(u' ', 0, 0)) }, { QStringLiteral("CasOd"), cas(od) },
            { QStringLiteral("CasDo"), cas(do_) }, { QStringLiteral("Duvod"), duvod }, { QStringLiteral("Misto"), misto } });
    return id;
}

inline int countReservations(fb::Connection& c)
{
    return run(c, { QStringLiteral("SELECT COUNT(*) AS Pocet FROM RezVoz") }, {}, QStringLiteral("Pocet")).toInt();
}

// One stored reservation as "Id_Voz|Id_Uziv|d.m.yyyy h:nn:ss|d.m.yyyy h:nn:ss|Duvod|Misto";
// empty when there is none with that id.
inline QString storedReservation(fb::Connection& c, const QString& id)
{
    fb::Transaction t(&c);
    fb::Query q(&c, &t);
    t.start();
    q.setSql({ QStringLiteral("SELECT * FROM RezVoz WHERE Id = :Id") });
    q.setParam(QStringLiteral("Id"), id);
    q.execute();
    QString out;
    if (!q.eof()) {
        auto kdy = [&](const char* datum, const char* cas) {
            return fmt::dateToStr(q.field(QString::fromLatin1(datum)).toDate()) + u' '
                + fmt::timeToStr(q.field(QString::fromLatin1(cas)).toTime());
        };
        out = QStringList { q.field(QStringLiteral("Id_Voz")).toString(), q.field(QStringLiteral("Id_Uziv")).toString(),
            kdy("DatumOd", "CasOd"), kdy("DatumDo", "CasDo"), q.field(QStringLiteral("Duvod")).toString(),
            q.field(QStringLiteral("Misto")).toString() }
                  .join(u'|');
    }
    q.close();
    t.commit();
    return out;
}

} // namespace rezervacetest
