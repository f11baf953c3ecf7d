-- Scalar values that the program keeps in the project besides its variables: the unit system
-- of the saved project, the help hand-over and the pending-change flag.
INSERT INTO Project (Name, Dim1, Dim2) VALUES
    ('MetricMode',  NULL, NULL),
    ('FieldChanged', NULL, NULL),
    ('FormName',    NULL, NULL),
    ('FieldName',   NULL, NULL),
    ('FormName2',   NULL, NULL),
    ('FieldName2',  NULL, NULL),
    ('Dim1',        NULL, NULL);
