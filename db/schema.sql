/*
  IS Velsora: the tables of a new database (Firebird 3, dialect 3).
  The database is created with the default character set UTF8.
  Every Id is 32 upper-case hex digits made by the program.
  The indexes and the delete triggers follow in indexes-and-triggers.sql, which also
  serves existing databases.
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
