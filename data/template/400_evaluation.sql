-- Overlay inputs that the joint and crack factor calculator hands its result to (their Variable
-- rows come with the overlay screens; a key listed twice keeps one row).
INSERT INTO Project (Name, Dim1, Dim2) VALUES
    ('ACACPCFJC', NULL, NULL),
    ('ACPCFJC',   NULL, NULL),
    ('BOLFJC',    NULL, NULL),
    ('UBOLFJCU',  NULL, NULL);
