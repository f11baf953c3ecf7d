-- Variables the report writers read by name whose screens are not in this database yet. The
-- screens' own rows take precedence (INSERT OR IGNORE); these copies go once those land.
INSERT OR IGNORE INTO Variable (Name, Format, Dim1, Dim2, Units, Low, High, LowMetric, HighMetric,
                                "Desc", HelpText, HelpHead) VALUES
    ('TrPer', '0', NULL, NULL, 'No Units', 1, 3, 1, 3,
     'Traffic Input By (M/D/Y)',
     'Period of the traffic counts on the axle-data and vehicle-data screens: counts per Day, '
     || 'per Month or per Year. Type D, M or Y, or choose from the list.',
     'Traffic Input By'),
    ('AxleType', NULL, 50, NULL, 'No Units', NULL, NULL, NULL, NULL,
     'Axle Type',
     'Axle group: Single, Tandem or Tridem. Type S, T or R, or choose from the list.',
     'Axle Type');
