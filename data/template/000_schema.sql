-- Project template (DataBase/kvlwork.tpl): table Project holds every value of a project.
-- Its rows come from the program database's Variable rows (data/template_rows.sql) and from
-- the rows listed in this folder for values that have no Variable row.
CREATE TABLE Project (
    Name   TEXT COLLATE NOCASE NOT NULL,
    Dim1   INTEGER,
    Dim2   INTEGER,
    RValue DOUBLE,
    SValue TEXT
);
CREATE UNIQUE INDEX Project__Lookup ON Project (Name, Dim1, Dim2);
