/*
  IS Velsora: the indexes and delete triggers the program relies on (Firebird 3).

  New databases get them from velsora-createdb. An existing database gets them from this
  script, run once with isql-fb by the database's owner or SYSDBA:

    isql-fb -q -bail -user SYSDBA -password PASSWORD -i indexes-and-triggers.sql DATABASE

  Running it again changes nothing: an index is created only when no index of its name
  exists (Firebird 3 knows no CREATE INDEX IF NOT EXISTS), and the triggers are replaced
  by themselves. The triggers act for every program that deletes from these tables, on
  every workstation.

  Only ASCII here, so the script reads the same in databases of any character set.
*/

SET TERM ^ ;

/* Lookups by the foreign ids and the checked unique values. Plain indexes, not foreign
   keys: rows left behind by older versions must still load.
   The month views and the overlap check select by expressions of the dates, which only an
   index on the same expression serves: with these a month reads its own rows, not every
   row of the resource or of the whole table. The expressions must stay the statements'
   own, to the letter. */
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_UZIV_CISLO')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IX_Uziv_Cislo ON Uziv (Cislo)';
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_VOZY_SPZ')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IX_Vozy_SPZ ON Vozy (SPZ)';
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_NEPR_ID_UZIV')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IX_Nepr_Id_Uziv ON Nepr (Id_Uziv)';
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_REZVOZ_ID_VOZ')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IX_RezVoz_Id_Voz ON RezVoz (Id_Voz)';
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_REZVOZ_ID_UZIV')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IX_RezVoz_Id_Uziv ON RezVoz (Id_Uziv)';
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_DEKURZ_ID_PACIENT')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IX_DEKURZ_ID_PACIENT ON DEKURZ (ID_PACIENT)';
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_DEKURZ_ID_UZIVATEL')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IX_DEKURZ_ID_UZIVATEL ON DEKURZ (ID_UZIVATEL)';
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_REZVOZ_ROKOD')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IX_RezVoz_RokOd ON RezVoz COMPUTED BY (EXTRACT(YEAR FROM DatumOd))';
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_REZVOZ_ROKDO')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IX_RezVoz_RokDo ON RezVoz COMPUTED BY (EXTRACT(YEAR FROM DatumDo))';
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_REZVOZ_ZACATEK')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IX_RezVoz_Zacatek ON RezVoz COMPUTED BY (CAST((DatumOd || '' '' || CasOd) AS TIMESTAMP))';
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_REZVOZ_KONEC')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IX_RezVoz_Konec ON RezVoz COMPUTED BY (CAST((DatumDo || '' '' || CasDo) AS TIMESTAMP))';
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_NEPR_ROKOD')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IX_Nepr_RokOd ON Nepr COMPUTED BY (EXTRACT(YEAR FROM DatumOd))';
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_NEPR_ROKDO')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IX_Nepr_RokDo ON Nepr COMPUTED BY (EXTRACT(YEAR FROM DatumDo))';
END^

/* The program deletes one row; the rows that depend on it go with it here, as the delete
   confirmations promise. */
CREATE OR ALTER TRIGGER Uziv_AD FOR Uziv AFTER DELETE AS
BEGIN
  DELETE FROM RezVoz WHERE Id_Uziv = OLD.Id;
  DELETE FROM Nepr WHERE Id_Uziv = OLD.Id;
END^

CREATE OR ALTER TRIGGER Vozy_AD FOR Vozy AFTER DELETE AS
BEGIN
  DELETE FROM RezVoz WHERE Id_Voz = OLD.Id;
END^

CREATE OR ALTER TRIGGER PACIENTI_AD FOR PACIENTI AFTER DELETE AS
BEGIN
  DELETE FROM DEKURZ WHERE ID_PACIENT = OLD.ID;
END^

SET TERM ; ^
