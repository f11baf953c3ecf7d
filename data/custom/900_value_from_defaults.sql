-- The lists in use start as the factory lists. Kept last so every list file is included.
INSERT INTO "Value" (Name, Sort, "Value", UnitSystem, ShowValue, ShowUnits, Description)
    SELECT Name, Sort, "Value", UnitSystem, ShowValue, ShowUnits, Description
    FROM ValueDefault ORDER BY rowid;
