#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The fixed statements on users, resources, absences and reservations. Each text is sent
// to the database exactly as it stands: its comment line first, then its lines joined by
// line breaks, a closing ";" and empty lines included.
struct SqlKatalog {
    SqlKatalog();

    QStringList sql_0001;
    QStringList sql_0002;
    QStringList sql_0003;
    QStringList sql_0004;
    QStringList sql_0005;
    QStringList sql_0006;
    QStringList sql_0007;
    QStringList sql_0008;
    QStringList sql_0009;
    QStringList sql_0010;
    QStringList sql_0011;
    QStringList sql_0012;
    QStringList sql_0013;
    QStringList sql_0014;
    QStringList sql_0015;
    QStringList sql_0016;
    QStringList sql_0017;
    QStringList sql_0018;
    QStringList sql_0019;
    QStringList sql_0020;
    QStringList sql_0021;
    QStringList sql_0022;
    QStringList sql_0023;
    QStringList sql_0024;
    QStringList sql_0025;
    QStringList sql_0026;

    struct Skupina {
        QString nazev;
        QList<const QStringList*> prikazy;
        QStringList jmena;
    };
    // The statements in the groups the data module shows them in.
    QList<Skupina> skupiny() const;
    // A statement by its name ("sql_0017"); null for an unknown name.
    const QStringList* prikaz(const QString& jmeno) const;
};
