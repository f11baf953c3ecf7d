-- Base materials of the layer-thickness grid; each has a fixed layer coefficient.
INSERT INTO ValueDefault (Name, Sort, "Value", UnitSystem, ShowValue, ShowUnits, Description) VALUES
    ('LDLayerMat', 1, 'Cement Fly Ash',     NULL, NULL, NULL, 'Layer Materials'),
    ('LDLayerMat', 2, 'Graded Stone Base',  NULL, NULL, NULL, 'Layer Materials'),
    ('LDLayerMat', 3, 'Crushed Stone Base', NULL, NULL, NULL, 'Layer Materials'),
    ('LDLayerMat', 4, 'Granular Subbase',   NULL, NULL, NULL, 'Layer Materials');
