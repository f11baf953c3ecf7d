-- Program database (DataBase/brax.tpl): screens, their fields, the project variables, unit
-- pairs, drop-down lists and the recent-file list. Index names are "<Table>__<Index>".

-- One row per screen name (a window's Tag).
CREATE TABLE Screen (
    Name        TEXT COLLATE NOCASE NOT NULL,
    Description TEXT
);
CREATE UNIQUE INDEX Screen__Name ON Screen (Name);

-- One row per field of a screen. Name is the variable. Class: 'G' grid, 'C' grid column, else a
-- single field. Type 'O' marks an output. Seq orders the fields and is the solver index of a
-- solvable field; SolveFor (Null, 1 or 2) names the status display; Equation is the calculation
-- key of an output. FieldOrder is the order in which the screen loads and recalculates its
-- fields (the order of the rows as entered); queries that list a screen's outputs without
-- another ordering use it.
CREATE TABLE Field (
    Screen     TEXT COLLATE NOCASE NOT NULL,
    Name       TEXT COLLATE NOCASE NOT NULL,
    Class      TEXT COLLATE NOCASE,
    Type       TEXT COLLATE NOCASE,
    Seq        INTEGER,
    SolveFor   INTEGER,
    Equation   TEXT,
    FieldOrder INTEGER NOT NULL
);
CREATE UNIQUE INDEX Field__ScreenName ON Field (Screen, Name);
CREATE INDEX Field__Screen ON Field (Screen, FieldOrder);
CREATE INDEX Field__Name ON Field (Name);

-- One row per project variable. Units is the English unit name (key into Convert.English);
-- Low/High are English bounds, LowMetric/HighMetric metric bounds. Dim1/Dim2 give the rows the
-- project template holds for the variable (see data/README.md); Null means no such index.
-- Format is the display pattern of a number ('#,##0.0'); '@' makes a text variable (a name, a
-- description, a material), kept, shown and printed as typed even when it reads as a number.
CREATE TABLE Variable (
    Name       TEXT COLLATE NOCASE NOT NULL,
    Format     TEXT,
    Dim1       INTEGER CHECK (Dim1 IS NULL OR Dim1 >= 1),
    Dim2       INTEGER CHECK (Dim2 IS NULL OR Dim2 >= 1),
    Units      TEXT COLLATE NOCASE,
    Low        DOUBLE,
    High       DOUBLE,
    LowMetric  DOUBLE,
    HighMetric DOUBLE,
    "Desc"     TEXT,
    HelpText   TEXT,
    HelpHead   TEXT
);
CREATE UNIQUE INDEX Variable__Name ON Variable (Name);

-- Unit pairs: metric amount = English amount x Factor.
CREATE TABLE Convert (
    English TEXT COLLATE NOCASE NOT NULL,
    Metric  TEXT COLLATE NOCASE NOT NULL,
    Factor  DOUBLE NOT NULL CHECK (Factor > 0)
);
CREATE UNIQUE INDEX Convert__English ON Convert (English);
CREATE UNIQUE INDEX Convert__Metric ON Convert (Metric);

-- Drop-down lists by Name; UnitSystem 'E' or 'M' for lists that follow the unit system.
CREATE TABLE "Value" (
    Name       TEXT COLLATE NOCASE NOT NULL,
    "Value"    TEXT,
    Sort       INTEGER,
    UnitSystem TEXT COLLATE NOCASE
);
CREATE INDEX Value__Name ON "Value" (Name, Sort);

-- The four most recently used project files; SortOrder 0 is the newest, Null FileName an empty
-- slot. The program rewrites the rows and never adds or deletes one.
CREATE TABLE RecentFiles (
    FileName  TEXT COLLATE NOCASE,
    SortOrder INTEGER NOT NULL,
    OpenDate  DATETIME
);
CREATE INDEX RecentFiles__SortOrder ON RecentFiles (SortOrder);

INSERT INTO RecentFiles (FileName, SortOrder, OpenDate) VALUES
    (NULL, 0, NULL),
    (NULL, 1, NULL),
    (NULL, 2, NULL),
    (NULL, 3, NULL);
