/*
  IS Velsora: the indexes and delete triggers the program relies on (Firebird 3).

  New databases get them from velsora-createdb. An existing database gets them from this
  script, run once with isql-fb by the database's owner or SYSDBA:

    isql-fb -q -bail -user SYSDBA -password PASSWORD -i indexes-and-triggers.sql DATABASE

  Running it again changes nothing: an index is created only when no index of its name
  exists (Firebird 3 knows no CREATE INDEX IF NOT EXISTS), and the triggers are replaced
  by themselves. The triggers act for every program that deletes from these tables, on
  every workstation.

  All or nothing: everything runs in one transaction, committed at the end. A row that an
  index cannot hold (such as a time "25:99" in a text column) stops the script with the
  value named, and nothing of it stays; once the row is mended, a rerun does it all.

  Only ASCII here, so the script reads the same in databases of any character set.
*/

/* isql's own commands; velsora-createdb skips them. Without AUTODDL OFF each statement
   would commit by itself and a failure would leave the script half applied. */
SET BAIL ON;
SET AUTODDL OFF;

SET TERM ^ ;

/* Lookups by the foreign ids and the checked unique values. Plain indexes, not foreign
   keys: rows left behind by older versions must still load.
   The month views and the overlap check select by expressions of the dates, which only an
   index on the same expression serves: with these a month reads its own rows, not every
   row of the resource or of the whole table. The expressions must stay the statements'
   own, to the letter. */
EXECUTE BLOCK AS
  DECLARE statement_text VARCHAR(300);
BEGIN
  FOR SELECT 'CREATE INDEX ' || TRIM(n.index_name) || ' ON ' || TRIM(n.index_on)
    FROM (
      SELECT 'IX_Uziv_Cislo',         'Uziv (Cislo)' FROM RDB$DATABASE UNION ALL
      SELECT 'IX_Vozy_SPZ',           'Vozy (SPZ)' FROM RDB$DATABASE UNION ALL
      SELECT 'IX_Nepr_Id_Uziv',       'Nepr (Id_Uziv)' FROM RDB$DATABASE UNION ALL
      SELECT 'IX_RezVoz_Id_Voz',      'RezVoz (Id_Voz)' FROM RDB$DATABASE UNION ALL
      SELECT 'IX_RezVoz_Id_Uziv',     'RezVoz (Id_Uziv)' FROM RDB$DATABASE UNION ALL
      SELECT 'IX_DEKURZ_ID_PACIENT',  'DEKURZ (ID_PACIENT)' FROM RDB$DATABASE UNION ALL
      SELECT 'IX_DEKURZ_ID_UZIVATEL', 'DEKURZ (ID_UZIVATEL)' FROM RDB$DATABASE UNION ALL
      SELECT 'IX_RezVoz_RokOd',       'RezVoz COMPUTED BY (EXTRACT(YEAR FROM DatumOd))' FROM RDB$DATABASE UNION ALL
      SELECT 'IX_RezVoz_RokDo',       'RezVoz COMPUTED BY (EXTRACT(YEAR FROM DatumDo))' FROM RDB$DATABASE UNION ALL
      SELECT 'IX_RezVoz_Zacatek',     'RezVoz COMPUTED BY (CAST((DatumOd || '' '' || CasOd) AS TIMESTAMP))' FROM RDB$DATABASE UNION ALL
      SELECT 'IX_RezVoz_Konec',       'RezVoz COMPUTED BY (CAST((DatumDo || '' '' || CasDo) AS TIMESTAMP))' FROM RDB$DATABASE UNION ALL
      SELECT 'IX_Nepr_RokOd',         'Nepr COMPUTED BY (EXTRACT(YEAR FROM DatumOd))' FROM RDB$DATABASE UNION ALL
      SELECT 'IX_Nepr_RokDo',         'Nepr COMPUTED BY (EXTRACT(YEAR FROM DatumDo))' FROM RDB$DATABASE
    ) n (index_name, index_on)
    WHERE NOT EXISTS (SELECT 1 FROM RDB$INDICES i WHERE i.RDB$INDEX_NAME = UPPER(n.index_name))
    INTO statement_text
  DO
    EXECUTE STATEMENT statement_text;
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

COMMIT;
