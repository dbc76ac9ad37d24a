/*
  IS Velsora: database schema (Firebird 3, dialect 3).
  The database is created with the default character set UTF8.
  Every Id is 32 upper-case hex digits made by the program.
*/

CREATE TABLE Uziv (
  Id         VARCHAR(32) NOT NULL,
  Cislo      VARCHAR(15),
  CeleJmeno  VARCHAR(50),
  Heslo      VARCHAR(1003),
  Prava      SMALLINT,
  CONSTRAINT PK_Uziv PRIMARY KEY (Id)
);

CREATE TABLE Vozy (
  Id     VARCHAR(32) NOT NULL,
  SPZ    VARCHAR(10),
  Typ    VARCHAR(50),
  Barva  VARCHAR(30),
  CONSTRAINT PK_Vozy PRIMARY KEY (Id)
);

CREATE TABLE Nepr (
  Id       VARCHAR(32) NOT NULL,
  Id_Uziv  VARCHAR(32),
  DatumOd  DATE,
  DatumDo  DATE,
  Duvod    VARCHAR(100),
  Misto    VARCHAR(50),
  Cas      VARCHAR(30),
  CONSTRAINT PK_Nepr PRIMARY KEY (Id)
);

CREATE TABLE RezVoz (
  Id       VARCHAR(32) NOT NULL,
  Id_Voz   VARCHAR(32),
  Id_Uziv  VARCHAR(32),
  DatumOd  DATE,
  DatumDo  DATE,
  CasOd    TIME,
  CasDo    TIME,
  Duvod    VARCHAR(100),
  Misto    VARCHAR(50),
  CONSTRAINT PK_RezVoz PRIMARY KEY (Id)
);

CREATE TABLE PACIENTI (
  ID         VARCHAR(32) NOT NULL,
  JMENO      VARCHAR(20),
  PRIJMENI   VARCHAR(20),
  ROCNIK     INTEGER,
  ADRESA     VARCHAR(100),
  POZORNOST  SMALLINT,
  CONSTRAINT PK_PACIENTI PRIMARY KEY (ID)
);

CREATE TABLE DEKURZ (
  ID            VARCHAR(32) NOT NULL,
  ID_PACIENT    VARCHAR(32),
  ID_UZIVATEL   VARCHAR(32),
  DATUM         DATE,
  CAS           TIME,
  TEXT          BLOB SUB_TYPE TEXT,
  PRISTI_DATUM  DATE,
  PRISTI_CAS    TIME,
  CONSTRAINT PK_DEKURZ PRIMARY KEY (ID)
);

/* Lookups by the foreign ids and the checked unique values. Plain indexes, not
   foreign keys: rows left behind by older versions must still load. */
CREATE INDEX IX_Uziv_Cislo ON Uziv (Cislo);
CREATE INDEX IX_Vozy_SPZ ON Vozy (SPZ);
CREATE INDEX IX_Nepr_Id_Uziv ON Nepr (Id_Uziv);
CREATE INDEX IX_RezVoz_Id_Voz ON RezVoz (Id_Voz);
CREATE INDEX IX_RezVoz_Id_Uziv ON RezVoz (Id_Uziv);
CREATE INDEX IX_DEKURZ_ID_PACIENT ON DEKURZ (ID_PACIENT);
CREATE INDEX IX_DEKURZ_ID_UZIVATEL ON DEKURZ (ID_UZIVATEL);

/* The month views and the overlap check select by expressions of the dates, which only
   an index on the same expression serves: with these a month reads its own rows, not
   every row of the resource or of the whole table. */
CREATE INDEX IX_RezVoz_RokOd ON RezVoz COMPUTED BY (EXTRACT(YEAR FROM DatumOd));
CREATE INDEX IX_RezVoz_RokDo ON RezVoz COMPUTED BY (EXTRACT(YEAR FROM DatumDo));
CREATE INDEX IX_RezVoz_Zacatek ON RezVoz COMPUTED BY (CAST((DatumOd || ' ' || CasOd) AS TIMESTAMP));
CREATE INDEX IX_RezVoz_Konec ON RezVoz COMPUTED BY (CAST((DatumDo || ' ' || CasDo) AS TIMESTAMP));
CREATE INDEX IX_Nepr_RokOd ON Nepr COMPUTED BY (EXTRACT(YEAR FROM DatumOd));
CREATE INDEX IX_Nepr_RokDo ON Nepr COMPUTED BY (EXTRACT(YEAR FROM DatumDo));

/* The program deletes one row; the rows that depend on it go with it here, as the
   delete confirmations promise. */
SET TERM ^ ;

CREATE TRIGGER Uziv_AD FOR Uziv AFTER DELETE AS
BEGIN
  DELETE FROM RezVoz WHERE Id_Uziv = OLD.Id;
  DELETE FROM Nepr WHERE Id_Uziv = OLD.Id;
END^

CREATE TRIGGER Vozy_AD FOR Vozy AFTER DELETE AS
BEGIN
  DELETE FROM RezVoz WHERE Id_Voz = OLD.Id;
END^

CREATE TRIGGER PACIENTI_AD FOR PACIENTI AFTER DELETE AS
BEGIN
  DELETE FROM DEKURZ WHERE ID_PACIENT = OLD.ID;
END^

SET TERM ; ^
