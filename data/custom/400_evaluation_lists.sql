-- Materials of the existing pavement layers; the base materials preset their layer coefficient
-- on the condition survey calculator.
INSERT INTO ValueDefault (Name, Sort, "Value", UnitSystem, ShowValue, ShowUnits, Description) VALUES
    ('LayerMat', 1, 'Flexible Surface',   NULL, NULL, NULL, 'Existing Layer Materials'),
    ('LayerMat', 2, 'Cement Fly Ash',     NULL, NULL, NULL, 'Existing Layer Materials'),
    ('LayerMat', 3, 'Graded Stone Base',  NULL, NULL, NULL, 'Existing Layer Materials'),
    ('LayerMat', 4, 'Crushed Stone Base', NULL, NULL, NULL, 'Existing Layer Materials'),
    ('LayerMat', 5, 'Granular Subbase',   NULL, NULL, NULL, 'Existing Layer Materials');
