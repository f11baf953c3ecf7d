-- The traffic-factor screen's way of entering truck traffic (1 ADTT, 2 ADT), kept with the
-- project.
INSERT INTO Project (Name, Dim1, Dim2) VALUES
    ('TrInMode', NULL, NULL);
