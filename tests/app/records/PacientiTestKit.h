#pragma once

// Shared by the tests of the patients window and its dialogs: the data module on a test
// database, patients and care records written straight into it, and rows read back.

#include "TestDatabase.h"
#include "app/data/Udm.h"
#include "controls/kodra_ruzne.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"
#include "tests/app/main/LoginTestHelpers.h"

#include <QDate>
#include <QTime>
#include <QVariantMap>

namespace pacienti {

using DmNaDatabazi = logintest::DmOnDatabase;

using Parametry = QList<QPair<QString, QVariant>>;

// Runs one statement on the test's own connection in a transaction of its own; returns
// the first row (empty without one).
inline QVariantMap spust(fb::Connection& c, const QString& sql, const Parametry& parametry = {})
{
    fb::Transaction t(&c);
    fb::Query q(&c, &t);
    t.start();
    q.setSql({ sql });
    for (const auto& [jmeno, hodnota] : parametry)
        q.setParam(jmeno, hodnota);
    q.execute();
    QVariantMap radek;
    if (q.isOpen() && !q.eof())
        for (const QString& pole : q.fieldNames())
            radek.insert(pole, q.field(pole));
    q.close();
    t.commit();
    return radek;
}

inline int pocet(fb::Connection& c, const QString& tabulka, const QString& podminka = QStringLiteral("1 = 1"),
    const Parametry& parametry = {})
{
    return spust(c, QStringLiteral("SELECT COUNT(*) AS POCET FROM %1 WHERE %2").arg(tabulka, podminka), parametry)
        .value(QStringLiteral("POCET"))
        .toInt();
}

inline QString pridej_uzivatele(fb::Connection& c, const QString& cislo, const QString& jmeno, int prava)
{
    const QString id = nove_id();
    spust(c,
        QStringLiteral(
            "INSERT INTO Uziv (Id, Cislo, CeleJmeno, Heslo, Prava) VALUES (:Id, :Cislo, :Jmeno, :Heslo, :Prava)"),
        { { "Id", id }, { "Cislo", cislo }, { "Jmeno", jmeno }, { "Heslo", zasifruj_heslo("tajne") },
            { "Prava", prava } });
    return id;
}

inline QString pridej_pacienta(fb::Connection& c, const QString& prijmeni, const QString& jmeno, int pozornost = 1,
    int rocnik = 1950, const QString& adresa = QStringLiteral("Velsora 1"))
{
    const QString id = nove_id();
    spust(c,
        QStringLiteral("INSERT INTO PACIENTI (ID, JMENO, PRIJMENI, ROCNIK, ADRESA, POZORNOST) "
                       "VALUES (:ID, :JMENO, :PRIJMENI, :ROCNIK, :ADRESA, :POZORNOST)"),
        { { "ID", id }, { "JMENO", jmeno }, { "PRIJMENI", prijmeni }, { "ROCNIK", rocnik }, { "ADRESA", adresa },
            { "POZORNOST", pozornost } });
    return id;
}

struct Dekurz
{
    QVariant datum;
    QVariant cas;
    QVariant text;
    QVariant pristiDatum;
    QVariant pristiCas;
};

inline QString pridej_dekurz(fb::Connection& c, const QString& pacient, const QVariant& autor, const Dekurz& d)
{
    const QString id = nove_id();
    spust(c,
        QStringLiteral("INSERT INTO DEKURZ (ID, ID_PACIENT, ID_UZIVATEL, DATUM, CAS, TEXT, PRISTI_DATUM, PRISTI_CAS) "
                       "VALUES (:ID, :ID_PACIENT, :ID_UZIVATEL, :DATUM, :CAS, :TEXT, :PRISTI_DATUM, :PRISTI_CAS)"),
        { { "ID", id }, { "ID_PACIENT", pacient }, { "ID_UZIVATEL", autor }, { "DATUM", d.datum }, { "CAS", d.cas },
            { "TEXT", d.text }, { "PRISTI_DATUM", d.pristiDatum }, { "PRISTI_CAS", d.pristiCas } });
    return id;
}

inline QVariantMap dekurz(fb::Connection& c, const QString& id)
{
    return spust(c, QStringLiteral("SELECT * FROM DEKURZ WHERE ID = :ID"), { { "ID", id } });
}

} // namespace pacienti
