-- Custom database (DataBase/custom.tpl): the user-editable drop-down lists. Value holds the
-- lists in use, ValueDefault the factory copy that Restore Defaults copies back.
-- A list is the set of rows with one Description; all its rows carry the same Name.
CREATE TABLE "Value" (
    Name        TEXT COLLATE NOCASE NOT NULL,
    Sort        INTEGER,
    "Value"     TEXT,
    UnitSystem  TEXT COLLATE NOCASE,
    ShowValue   TEXT,
    ShowUnits   TEXT,
    Description TEXT COLLATE NOCASE
);
CREATE INDEX Value__Name ON "Value" (Name, Sort);
CREATE INDEX Value__Description ON "Value" (Description, Sort);

CREATE TABLE ValueDefault (
    Name        TEXT COLLATE NOCASE NOT NULL,
    Sort        INTEGER,
    "Value"     TEXT,
    UnitSystem  TEXT COLLATE NOCASE,
    ShowValue   TEXT,
    ShowUnits   TEXT,
    Description TEXT COLLATE NOCASE
);
CREATE INDEX ValueDefault__Description ON ValueDefault (Description, Sort);
