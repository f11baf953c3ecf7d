-- Adds the template rows of every variable of the program database (attached as "prog"):
--   Dim1 Null, Dim2 Null: one scalar row (Name, Null, Null)
--   Dim1 n,    Dim2 Null: rows (Name, 1..n, Null)
--   Dim1 n,    Dim2 m:    rows (Name, i, j) for i = 1..n and j = 1..m
--   Dim1 Null, Dim2 m:    rows (Name, Null, 1..m)
-- Rows already listed by the files in template/ are kept as they are. Runs after them.
WITH RECURSIVE n(i) AS (
    SELECT 1
    UNION ALL
    SELECT i + 1 FROM n
    WHERE i < (SELECT max(ifnull(max(Dim1), 0), ifnull(max(Dim2), 0)) FROM prog.Variable)
)
INSERT INTO Project (Name, Dim1, Dim2)
SELECT v.Name, d1.i, d2.i
FROM prog.Variable AS v
LEFT JOIN n AS d1 ON d1.i <= v.Dim1
LEFT JOIN n AS d2 ON d2.i <= v.Dim2
WHERE NOT EXISTS (
    SELECT 1 FROM Project AS p WHERE p.Name = v.Name AND p.Dim1 IS d1.i AND p.Dim2 IS d2.i)
ORDER BY v.Name, d1.i, d2.i;

-- A key listed twice (SQLite's unique index lets Null keys repeat) keeps its first row only.
DELETE FROM Project
WHERE rowid NOT IN (SELECT min(rowid) FROM Project GROUP BY Name, Dim1, Dim2);
