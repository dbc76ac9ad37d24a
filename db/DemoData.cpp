#include "db/DemoData.h"

#include "controls/kodra_ruzne.h"
#include "platform/fb/Connection.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"

#include <QTime>

namespace db {

namespace {

class Writer {
public:
    explicit Writer(fb::Connection& connection)
        : m_transaction(&connection)
        , m_query(&connection, &m_transaction)
    {
        m_transaction.start();
    }

    void run(const QString& sql, const QList<QPair<QString, QVariant>>& params)
    {
        m_query.setSql({ sql });
        m_query.clearParams();
        for (const auto& [name, value] : params)
            m_query.setParam(name, value);
        m_query.execute();
    }
    void commit() { m_transaction.commit(); }

private:
    fb::Transaction m_transaction;
    fb::Query m_query;
};

struct User {
    const char* number;
    const char* name;
    int rights;
};

struct Resource {
    const char* plate;
    const char* type;
    const char* colour;
};

} // namespace

void addDemoData(fb::Connection& connection, const QString& password, const QDate& today)
{
    Writer w(connection);
    const QDate first(today.year(), today.month(), 1);
    auto day = [&](int d) { return first.addDays(qMin(d, first.daysInMonth()) - 1); };

    static const User users[] = {
        { "101", "Novák Jan", 3 },
        { "102", "Svobodová Marie", 2 },
        { "103", "Dvořák Petr", 1 },
        { "104", "Černý Tomáš", 0 },
        { "201", "MUDr. Králová Eva", 5 },
        { "202", "Procházková Lenka", 6 },
        { "203", "Veselá Jana", 6 },
    };
    QStringList userIds;
    for (const User& u : users) {
        const QString id = nove_id();
        userIds << id;
        w.run(QStringLiteral("INSERT INTO Uziv (Id, Cislo, CeleJmeno, Heslo, Prava) "
                             "VALUES (:Id, :Cislo, :CeleJmeno, :Heslo, :Prava)"),
            { { "Id", id }, { "Cislo", QString::fromUtf8(u.number) }, { "CeleJmeno", QString::fromUtf8(u.name) },
                { "Heslo", zasifruj_heslo(password) }, { "Prava", u.rights } });
    }

    static const Resource resources[] = {
        { "1AB 2345", "Škoda Octavia Combi", "clWhite" },
        { "2C3 4567", "Škoda Fabia", "clRed" },
        { "5T2 8899", "Volkswagen Caddy", "$0080C0FF" },
        { "8A1 0042", "Dacia Duster 4x4", "clSkyBlue" },
    };
    QStringList resourceIds;
    for (const Resource& r : resources) {
        const QString id = nove_id();
        resourceIds << id;
        w.run(QStringLiteral("INSERT INTO Vozy (Id, SPZ, Typ, Barva) VALUES (:Id, :SPZ, :Typ, :Barva)"),
            { { "Id", id }, { "SPZ", QString::fromUtf8(r.plate) }, { "Typ", QString::fromUtf8(r.type) },
                { "Barva", QString::fromUtf8(r.colour) } });
    }

    struct Reservation {
        int resource, user, from, to;
        QTime start, end;
        const char* reason;
        const char* place;
    };
    const Reservation reservations[] = {
        { 0, 0, 2, 2, QTime(7, 0), QTime(10, 0), "Návštěvy pacientů", "Zelmora" },
        { 0, 1, 2, 2, QTime(12, 0), QTime(15, 30), "Nákup zdravotního materiálu", "Velsora" },
        { 0, 4, 5, 6, QTime(8, 0), QTime(16, 0), "Školení lékařů", "Brno" },
        { 1, 5, 3, 3, QTime(7, 0), QTime(11, 0), "Domácí péče", "Horní Lhota" },
        { 1, 6, 9, 9, QTime(13, 0), QTime(17, 0), "Domácí péče", "Dolní Lhota" },
        { 2, 2, 12, 14, QTime(6, 30), QTime(18, 0), "Převoz vybavení", "Olomouc" },
        { 3, 0, 20, 20, QTime(9, 0), QTime(12, 0), "Porada ředitelů", "Zlín" },
    };
    for (const Reservation& r : reservations) {
        w.run(QStringLiteral("INSERT INTO RezVoz (Id, Id_Voz, Id_Uziv, DatumOd, DatumDo, CasOd, CasDo, Duvod, Misto) "
                             "VALUES (:Id, :Id_Voz, :Id_Uziv, :DatumOd, :DatumDo, :CasOd, :CasDo, :Duvod, :Misto)"),
            { { "Id", nove_id() }, { "Id_Voz", resourceIds[r.resource] }, { "Id_Uziv", userIds[r.user] },
                { "DatumOd", day(r.from) }, { "DatumDo", day(r.to) }, { "CasOd", r.start }, { "CasDo", r.end },
                { "Duvod", QString::fromUtf8(r.reason) }, { "Misto", QString::fromUtf8(r.place) } });
    }

    struct Absence {
        int user, from, to;
        const char* reason;
        const char* place;
        const char* time;
    };
    const Absence absences[] = {
        { 0, 8, 12, "Dovolená", "", "0:00-23:59" },
        { 1, 4, 4, "Školení", "Praha", "7:00-15:30" },
        { 2, 15, 16, "Lékař", "Velsora", "8:00-10:00" },
        { 4, 22, 26, "Konference", "Ostrava", "0:00-23:59" },
        { 5, 1, 2, "Náhradní volno", "", "0:00-23:59" },
    };
    for (const Absence& a : absences) {
        w.run(QStringLiteral("INSERT INTO Nepr (Id, Id_Uziv, DatumOd, DatumDo, Duvod, Misto, Cas) "
                             "VALUES (:Id, :Id_Uziv, :DatumOd, :DatumDo, :Duvod, :Misto, :Cas)"),
            { { "Id", nove_id() }, { "Id_Uziv", userIds[a.user] }, { "DatumOd", day(a.from) }, { "DatumDo", day(a.to) },
                { "Duvod", QString::fromUtf8(a.reason) }, { "Misto", QString::fromUtf8(a.place) },
                { "Cas", QString::fromUtf8(a.time) } });
    }

    struct Patient {
        const char* first;
        const char* last;
        int born;
        const char* address;
        int attention;
    };
    const Patient patients[] = {
        { "Marie", "Horáková", 1938, "Velsora, Lipová 12", 1 },
        { "Josef", "Kučera", 1945, "Zelmora, Náměstí Míru 3", 0 },
        { "Anna", "Pokorná", 1952, "Horní Lhota 27", 0 },
        { "František", "Beneš", 1941, "Velsora, Zahradní 8", 1 },
    };
    const char* notes[] = {
        "Pacientka při vědomí, orientovaná.\nTK 135/85, P 72.\nPřevaz bércového vředu, hojí se.",
        "Kontrola glykémie: 7,8 mmol/l.\nAplikace inzulínu dle ordinace.",
        "Rehabilitace chůze s chodítkem, zvládá 20 m.\nBolest 3/10.",
        "Odběr krve, výsledky do týdne.\nPoučen o pitném režimu.",
    };
    int patientIndex = 0;
    for (const Patient& p : patients) {
        const QString id = nove_id();
        w.run(QStringLiteral("INSERT INTO PACIENTI (ID, JMENO, PRIJMENI, ROCNIK, ADRESA, POZORNOST) "
                             "VALUES (:ID, :JMENO, :PRIJMENI, :ROCNIK, :ADRESA, :POZORNOST)"),
            { { "ID", id }, { "JMENO", QString::fromUtf8(p.first) }, { "PRIJMENI", QString::fromUtf8(p.last) },
                { "ROCNIK", p.born }, { "ADRESA", QString::fromUtf8(p.address) }, { "POZORNOST", p.attention } });
        for (int visit = 0; visit < 2; ++visit) {
            const QDate date = day(3 + 7 * visit + patientIndex);
            w.run(QStringLiteral("INSERT INTO DEKURZ (ID, ID_PACIENT, ID_UZIVATEL, DATUM, CAS, TEXT, PRISTI_DATUM, "
                                 "PRISTI_CAS) VALUES (:ID, :ID_PACIENT, :ID_UZIVATEL, :DATUM, :CAS, :TEXT, "
                                 ":PRISTI_DATUM, :PRISTI_CAS)"),
                { { "ID", nove_id() }, { "ID_PACIENT", id }, { "ID_UZIVATEL", userIds[4 + (patientIndex + visit) % 3] },
                    { "DATUM", date }, { "CAS", QTime(8 + patientIndex, 30) },
                    { "TEXT", QString::fromUtf8(notes[(patientIndex + visit) % 4]) }, { "PRISTI_DATUM", date.addDays(7) },
                    { "PRISTI_CAS", QTime(8 + patientIndex, 30) } });
        }
        ++patientIndex;
    }
    w.commit();
}

} // namespace db
