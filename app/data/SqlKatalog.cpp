#include "app/data/SqlKatalog.h"

SqlKatalog::SqlKatalog()
    : sql_0001({
          QStringLiteral("/* Uziv - počet všech záznamů */"),
          QStringLiteral("SELECT COUNT(*) AS Pocet FROM Uziv"),
      })
    , sql_0002({
          QStringLiteral("/* Uziv - duplicita na položku \"Cislo\" při opravě */"),
          QStringLiteral("SELECT COUNT(*) AS Pocet FROM Uziv"),
          QStringLiteral("WHERE"),
          QStringLiteral("  (Cislo = :Cislo)"),
          QStringLiteral("AND"),
          QStringLiteral("  (Id <> :Id)"),
          QStringLiteral(";"),
      })
    , sql_0003({
          QStringLiteral("/* Uziv - duplicita na položku \"Cislo\" při vložení */"),
          QStringLiteral("SELECT COUNT(*) AS Pocet FROM Uziv"),
          QStringLiteral("WHERE"),
          QStringLiteral("  (Cislo = :Cislo)"),
          QStringLiteral(";"),
      })
    , sql_0004({
          QStringLiteral("/* 0004 Uziv - přidání záznamu */"),
          QStringLiteral("INSERT INTO Uziv"),
          QStringLiteral("("),
          QStringLiteral("  Id,"),
          QStringLiteral("  Cislo,"),
          QStringLiteral("  CeleJmeno,"),
          QStringLiteral("  Heslo,"),
          QStringLiteral("  Prava"),
          QStringLiteral(")"),
          QStringLiteral("VALUES"),
          QStringLiteral("("),
          QStringLiteral("  :Id,"),
          QStringLiteral("  :Cislo,"),
          QStringLiteral("  :CeleJmeno,"),
          QStringLiteral("  :Heslo,"),
          QStringLiteral("  :Prava"),
          QStringLiteral(")"),
      })
    , sql_0005({
          QStringLiteral("/* 0005 Uziv - oprava záznamu */"),
          QStringLiteral("UPDATE Uziv SET"),
          QStringLiteral(""),
          QStringLiteral("  Cislo = :Cislo,"),
          QStringLiteral("  CeleJmeno = :CeleJmeno,"),
          QStringLiteral("  Heslo = :Heslo,"),
          QStringLiteral("  Prava = :Prava"),
          QStringLiteral("WHERE"),
          QStringLiteral("  Id = :Id"),
          QStringLiteral(";"),
          QStringLiteral(""),
      })
    , sql_0006({
          QStringLiteral("/* 0006 Uziv - smazání záznamu */"),
          QStringLiteral("DELETE FROM Uziv"),
          QStringLiteral("WHERE"),
          QStringLiteral("  Id = :Id"),
          QStringLiteral(";"),
      })
    , sql_0007({
          QStringLiteral("/* 0007 Vozy - počet všech záznamů */"),
          QStringLiteral("SELECT COUNT(*) AS Pocet FROM Vozy"),
      })
    , sql_0008({
          QStringLiteral("/* 0008 Vozy - duplicita na položku \"SPZ\" při opravě */"),
          QStringLiteral("SELECT COUNT(*) AS Pocet FROM Vozy"),
          QStringLiteral("WHERE"),
          QStringLiteral("  (SPZ = :SPZ)"),
          QStringLiteral("AND"),
          QStringLiteral("  (Id <> :Id)"),
          QStringLiteral(";"),
      })
    , sql_0009({
          QStringLiteral("/* 0009 Vozy - duplicita na položku \"SPZ\" při vložení */"),
          QStringLiteral("SELECT COUNT(*) AS Pocet FROM Vozy"),
          QStringLiteral("WHERE"),
          QStringLiteral("  (SPZ = :SPZ)"),
          QStringLiteral(";"),
      })
    , sql_0010({
          QStringLiteral("/* 0010 Vozy - přidání záznamu */"),
          QStringLiteral("INSERT INTO Vozy"),
          QStringLiteral("("),
          QStringLiteral("  Id,"),
          QStringLiteral("  SPZ,"),
          QStringLiteral("  Typ,"),
          QStringLiteral("  Barva"),
          QStringLiteral(")"),
          QStringLiteral("VALUES"),
          QStringLiteral("("),
          QStringLiteral("  :Id,"),
          QStringLiteral("  :SPZ,"),
          QStringLiteral("  :Typ,"),
          QStringLiteral("  :Barva"),
          QStringLiteral(")"),
      })
    , sql_0011({
          QStringLiteral("/* 0011 Vozy - oprava záznamu */"),
          QStringLiteral("UPDATE Vozy SET"),
          QStringLiteral(""),
          QStringLiteral("  SPZ = :SPZ,"),
          QStringLiteral("  Typ = :Typ,"),
          QStringLiteral("  Barva = :Barva"),
          QStringLiteral("WHERE"),
          QStringLiteral("  Id = :Id"),
          QStringLiteral(";"),
          QStringLiteral(""),
      })
    , sql_0012({
          QStringLiteral("/* 0012 Vozy - smazání záznamu */"),
          QStringLiteral("DELETE FROM Vozy"),
          QStringLiteral("WHERE"),
          QStringLiteral("  Id = :Id"),
          QStringLiteral(";"),
      })
    , sql_0013({
          QStringLiteral("/* 0013 Nepr - počet všech záznamů */"),
          QStringLiteral("SELECT COUNT(*) AS Pocet FROM Nepr"),
      })
    , sql_0014({
          QStringLiteral("/* 0014 Nepr - přidání záznamu */"),
          QStringLiteral("INSERT INTO Nepr"),
          QStringLiteral("("),
          QStringLiteral("  Id,"),
          QStringLiteral("  Id_Uziv,"),
          QStringLiteral("  DatumOd,"),
          QStringLiteral("  DatumDo,"),
          QStringLiteral("  Duvod,"),
          QStringLiteral("  Misto,"),
          QStringLiteral("  Cas"),
          QStringLiteral(")"),
          QStringLiteral("VALUES"),
          QStringLiteral("("),
          QStringLiteral("  :Id,"),
          QStringLiteral("  :Id_Uziv,"),
          QStringLiteral("  :DatumOd,"),
          QStringLiteral("  :DatumDo,"),
          QStringLiteral("  :Duvod,"),
          QStringLiteral("  :Misto,"),
          QStringLiteral("  :Cas"),
          QStringLiteral(")"),
      })
    , sql_0015({
          QStringLiteral("/* 0015 Nepr - oprava záznamu */"),
          QStringLiteral("UPDATE Nepr SET"),
          QStringLiteral(""),
          QStringLiteral("  DatumOd = :DatumOd,"),
          QStringLiteral("  DatumDo = :DatumDo,"),
          QStringLiteral("  Duvod = :Duvod,"),
          QStringLiteral("  Misto = :Misto,"),
          QStringLiteral("  Cas = :Cas"),
          QStringLiteral("WHERE"),
          QStringLiteral("  Id = :Id"),
          QStringLiteral(";"),
      })
    , sql_0016({
          QStringLiteral("/* 0016 Nepr - smazání záznamu */"),
          QStringLiteral("DELETE FROM Nepr"),
          QStringLiteral("WHERE"),
          QStringLiteral("  Id = :Id"),
          QStringLiteral(";"),
      })
    , sql_0017({
          QStringLiteral("/* 0017 Nepr - výběr podle rozsahu datumů */"),
          QStringLiteral("SELECT *"),
          QStringLiteral("FROM NEPR"),
          QStringLiteral("where "),
          QStringLiteral("  extract(year from datumod) <= :rok and extract(year from datumDo) >= :rok"),
          QStringLiteral("  and"),
          QStringLiteral("  extract(month from datumod) <= :mesic and extract(month from datumDo) >= :mesic"),
          QStringLiteral("order by"),
          QStringLiteral("  datumod"),
      })
    , sql_0018({
          QStringLiteral("/* 0018 RezVoz - přidání záznamu */"),
          QStringLiteral("INSERT INTO RezVoz"),
          QStringLiteral("("),
          QStringLiteral("  Id,"),
          QStringLiteral("  Id_Voz,"),
          QStringLiteral("  Id_Uziv,"),
          QStringLiteral("  DatumOd,"),
          QStringLiteral("  DatumDo,"),
          QStringLiteral("  CasOd,"),
          QStringLiteral("  CasDo,"),
          QStringLiteral("  Duvod,"),
          QStringLiteral("  Misto"),
          QStringLiteral(")"),
          QStringLiteral("VALUES"),
          QStringLiteral("("),
          QStringLiteral("  :Id,"),
          QStringLiteral("  :Id_Voz,"),
          QStringLiteral("  :Id_Uziv,"),
          QStringLiteral("  :DatumOd,"),
          QStringLiteral("  :DatumDo,"),
          QStringLiteral("  :CasOd,"),
          QStringLiteral("  :CasDo,"),
          QStringLiteral("  :Duvod,"),
          QStringLiteral("  :Misto"),
          QStringLiteral(")"),
      })
    , sql_0019({
          QStringLiteral("/* 0019 RezVoz - výběr podle rozsahu datumů */"),
          QStringLiteral("SELECT"),
          QStringLiteral("  r.Id_Uziv, r.Id, r.DatumOd, r.DatumDo, r.CasOd, r.CasDo, r.Duvod, r.Misto,"),
          QStringLiteral("  u.CeleJmeno, u.Cislo "),
          QStringLiteral("FROM RezVoz r"),
          QStringLiteral("left outer join Uziv u"),
          QStringLiteral("  on r.id_uziv = u.id"),
          QStringLiteral("where"),
          QStringLiteral("  extract(year from datumod) <= :rok and extract(year from datumDo) >= :rok"),
          QStringLiteral("  and"),
          QStringLiteral("  extract(month from datumod) <= :mesic and extract(month from datumDo) >= :mesic"),
          QStringLiteral("  and"),
          QStringLiteral("  Id_Voz = :Id_Voz"),
          QStringLiteral("order by"),
          QStringLiteral("  datumod desc"),
          QStringLiteral(""),
          QStringLiteral(""),
          QStringLiteral(""),
          QStringLiteral(""),
      })
    , sql_0020({
          QStringLiteral("/* Uziv - login zjištění práv a informací */"),
          QStringLiteral("SELECT * FROM Uziv WHERE Cislo = :Cislo"),
      })
    , sql_0021({
          QStringLiteral("/* Uziv - existence uživatele se zadaným číslem */"),
          QStringLiteral("SELECT COUNT(*) AS Pocet FROM Uziv"),
          QStringLiteral("WHERE Cislo = :Cislo"),
      })
    , sql_0022({
          QStringLiteral("/* 0022 RezVoz - smazání záznamu */"),
          QStringLiteral("DELETE FROM RezVoz"),
          QStringLiteral("WHERE"),
          QStringLiteral("  Id = :Id"),
          QStringLiteral(";"),
      })
    , sql_0023({
          QStringLiteral("/* 0023 RezVoz - oprava záznamu */"),
          QStringLiteral("UPDATE RezVoz SET"),
          QStringLiteral(""),
          QStringLiteral("  DatumOd = :DatumOd,"),
          QStringLiteral("  DatumDo = :DatumDo,"),
          QStringLiteral("  CasOd = :CasOd,"),
          QStringLiteral("  CasDo = :CasDo,"),
          QStringLiteral("  Duvod = :Duvod,"),
          QStringLiteral("  Misto = :Misto"),
          QStringLiteral("WHERE"),
          QStringLiteral("  Id = :Id"),
          QStringLiteral(";"),
      })
    , sql_0024({
          QStringLiteral("/* 0024 Uziv - změna hesla */"),
          QStringLiteral("UPDATE Uziv SET"),
          QStringLiteral(""),
          QStringLiteral("  Heslo = :Heslo"),
          QStringLiteral("WHERE"),
          QStringLiteral("  Id = :Id"),
          QStringLiteral(";"),
          QStringLiteral(""),
      })
    , sql_0025({
          QStringLiteral("/* 0025 RezVoz - přidání - kontrola duplicity rezervace */"),
          QStringLiteral("SELECT COUNT(*) AS Pocet FROM RezVoz WHERE"),
          QStringLiteral("  (Id_Voz = :Id_Voz) AND"),
          QStringLiteral("  (cast((datumDo || ' ' || casDo) as timestamp) > :Od) AND"),
          QStringLiteral("  (cast((datumOd || ' ' || casOd) as timestamp) < :Do)"),
          QStringLiteral(";"),
      })
    , sql_0026({
          QStringLiteral("/* 0026 RezVoz - oprava - kontrola duplicity rezervace */"),
          QStringLiteral("SELECT COUNT(*) AS Pocet FROM RezVoz WHERE"),
          QStringLiteral("  (Id_Voz = :Id_Voz) AND"),
          QStringLiteral("  (cast((datumDo || ' ' || casDo) as timestamp) > :Od) AND"),
          QStringLiteral("  (cast((datumOd || ' ' || casOd) as timestamp) < :Do) AND"),
          QStringLiteral("  (Id <> :Id)"),
          QStringLiteral(";"),
      })
{
}

QList<SqlKatalog::Skupina> SqlKatalog::skupiny() const
{
    const QStringList* const podle_cisla[] = { &sql_0001, &sql_0002, &sql_0003, &sql_0004, &sql_0005, &sql_0006,
        &sql_0007, &sql_0008, &sql_0009, &sql_0010, &sql_0011, &sql_0012, &sql_0013, &sql_0014, &sql_0015, &sql_0016,
        &sql_0017, &sql_0018, &sql_0019, &sql_0020, &sql_0021, &sql_0022, &sql_0023, &sql_0024, &sql_0025, &sql_0026 };
    auto skupina = [&podle_cisla](const QString& nazev, std::initializer_list<int> cisla) {
        Skupina s { nazev, {}, {} };
        for (const int c : cisla) {
            s.prikazy << podle_cisla[c - 1];
            s.jmena << QStringLiteral("sql_%1").arg(c, 4, 10, QLatin1Char('0'));
        }
        return s;
    };
    return {
        skupina(QStringLiteral("Uživatelé"), { 1, 2, 3, 4, 5, 6, 20, 21, 24 }),
        skupina(QStringLiteral("Vozidla"), { 7, 8, 9, 10, 11, 12 }),
        skupina(QStringLiteral("Nepřítomnost uživatelů"), { 13, 14, 15, 16, 17 }),
        skupina(QStringLiteral("Rezervace vozidel"), { 18, 19, 22, 23, 25, 26 }),
    };
}

const QStringList* SqlKatalog::prikaz(const QString& jmeno) const
{
    for (const Skupina& s : skupiny()) {
        const qsizetype i = s.jmena.indexOf(jmeno);
        if (i >= 0)
            return s.prikazy[i];
    }
    return nullptr;
}
