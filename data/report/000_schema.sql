-- Report database (DataBase/Karvel.mdb). The report tables come with the report writers.
CREATE TABLE schema_version (Version INTEGER NOT NULL);
INSERT INTO schema_version (Version) VALUES (1);
