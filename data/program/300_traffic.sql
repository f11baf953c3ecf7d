-- Traffic and ESAL screens: pavement and traffic inputs (TrFa), lane and direction
-- distribution help (H_TrDLD), ESAL by traffic factor (TrTr) and its helps (H_TrIn, H_TrFa),
-- ESAL from axle data (TrAx) and from vehicle data (TrVe).
-- Ranges catch typing errors only; they hold every value of the 1993 Guide's examples and of
-- ordinary practice. None is 0 to 20, the range that brings the concrete thickness note.
-- Metric bounds are the English bounds converted and rounded outward.

INSERT INTO Screen (Name, Description) VALUES
    ('TrFa',    'Pavement & Traffic Inputs'),
    ('H_TrDLD', 'Lane and Direction Distribution Help'),
    ('TrTr',    'ESAL Determination by Traffic Factor'),
    ('H_TrIn',  'Traffic Inputs Help'),
    ('H_TrFa',  'Traffic Factors Help'),
    ('TrAx',    'ESAL Conversion From Axle Data'),
    ('TrVe',    'ESAL Conversion From Vehicle Data');

INSERT INTO Field (Screen, Name, Class, Type, Seq, SolveFor, Equation, FieldOrder) VALUES
    ('TrFa', 'TRAFFICDEPTH', NULL, NULL,  1, NULL, NULL,  1),
    ('TrFa', 'TRAFFICSN',    NULL, NULL,  2, NULL, NULL,  2),
    ('TrFa', 'PT',           NULL, NULL,  3, NULL, NULL,  3),
    ('TrFa', 'LIFE',         NULL, NULL,  4, NULL, NULL,  4),
    ('TrFa', 'GROWTHRATE',   NULL, NULL,  5, NULL, NULL,  5),
    ('TrFa', 'TrPer',        NULL, NULL,  6, NULL, NULL,  6),
    ('TrFa', 'TRFACTYPE',    NULL, NULL,  7, NULL, NULL,  7),
    ('TrFa', 'TRWAY',        NULL, NULL,  8, NULL, NULL,  8),
    ('TrFa', 'TRLANDIS',     NULL, NULL,  9, NULL, NULL,  9),
    ('TrFa', 'TRDIRDIS',     NULL, NULL, 10, NULL, NULL, 10);

INSERT INTO Field (Screen, Name, Class, Type, Seq, SolveFor, Equation, FieldOrder) VALUES
    ('H_TrDLD', 'TRLANDIS', NULL, NULL, 1, NULL, NULL, 1),
    ('H_TrDLD', 'TRDIRDIS', NULL, NULL, 2, NULL, NULL, 2);

INSERT INTO Field (Screen, Name, Class, Type, Seq, SolveFor, Equation, FieldOrder) VALUES
    ('TrTr', 'LIFE',         NULL, NULL, 1, NULL, NULL,       1),
    ('TrTr', 'GROWTHRATE',   NULL, NULL, 2, NULL, NULL,       2),
    ('TrTr', 'TrInADTT',     NULL, NULL, 3, NULL, NULL,       3),
    ('TrTr', 'TrInADT',      NULL, NULL, 4, NULL, NULL,       4),
    ('TrTr', 'TrInPerTruck', NULL, NULL, 5, NULL, NULL,       5),
    ('TrTr', 'TrInRESAL',    NULL, NULL, 6, NULL, NULL,       6),
    ('TrTr', 'TrInFESAL',    NULL, NULL, 7, NULL, NULL,       7),
    ('TrTr', 'RIGE18',       NULL, 'O',  8, NULL, 'TrRE18tt', 8),
    ('TrTr', 'FLEXE18',      NULL, 'O',  9, NULL, 'TrFE18tt', 9);

INSERT INTO Field (Screen, Name, Class, Type, Seq, SolveFor, Equation, FieldOrder) VALUES
    ('H_TrIn', 'TrInADT',      NULL, NULL, 1, NULL, NULL, 1),
    ('H_TrIn', 'TrInPerTruck', NULL, NULL, 2, NULL, NULL, 2),
    ('H_TrIn', 'TrInADTT',     NULL, NULL, 3, NULL, NULL, 3),
    ('H_TrFa', 'TrInRESAL',    NULL, NULL, 1, NULL, NULL, 1),
    ('H_TrFa', 'TrInFESAL',    NULL, NULL, 2, NULL, NULL, 2);

-- The grid columns, their row outputs before the totals computed from them.
INSERT INTO Field (Screen, Name, Class, Type, Seq, SolveFor, Equation, FieldOrder) VALUES
    ('TrAx', 'TRAFFICDEPTH', NULL, NULL,  1, NULL, NULL,      1),
    ('TrAx', 'TRAFFICSN',    NULL, NULL,  2, NULL, NULL,      2),
    ('TrAx', 'PT',           NULL, NULL,  3, NULL, NULL,      3),
    ('TrAx', 'LIFE',         NULL, NULL,  4, NULL, NULL,      4),
    ('TrAx', 'GROWTHRATE',   NULL, NULL,  5, NULL, NULL,      5),
    ('TrAx', 'TrPer',        NULL, NULL,  6, NULL, NULL,      6),
    ('TrAx', 'AxleType',     'C',  NULL,  7, NULL, NULL,      7),
    ('TrAx', 'AxleWeight',   'C',  NULL,  8, NULL, NULL,      8),
    ('TrAx', 'NumOfAxles',   'C',  NULL,  9, NULL, NULL,      9),
    ('TrAx', 'RE18',         'C',  'O',  10, NULL, 'TrRE18',  10),
    ('TrAx', 'FE18',         'C',  'O',  11, NULL, 'TrFE18',  11),
    ('TrAx', 'RIGE18',       NULL, 'O',  12, NULL, 'TrRE18T', 12),
    ('TrAx', 'FLEXE18',      NULL, 'O',  13, NULL, 'TrFE18T', 13);

-- Vehicle table: each axle row's load and type, the count after the last row of its group.
INSERT INTO Field (Screen, Name, Class, Type, Seq, SolveFor, Equation, FieldOrder) VALUES
    ('TrVe', 'TRAFFICDEPTH', NULL, NULL,  1, NULL, NULL,  1),
    ('TrVe', 'TRAFFICSN',    NULL, NULL,  2, NULL, NULL,  2),
    ('TrVe', 'PT',           NULL, NULL,  3, NULL, NULL,  3),
    ('TrVe', 'TrPer',        NULL, NULL,  4, NULL, NULL,  4),
    ('TrVe', 'LIFE',         NULL, NULL,  5, NULL, NULL,  5),
    ('TrVe', 'GROWTHRATE',   NULL, NULL,  6, NULL, NULL,  6),
    ('TrVe', 'AW51', NULL, NULL,  7, NULL, NULL,  7), ('TrVe', 'AT51', NULL, NULL,  8, NULL, NULL,  8),
    ('TrVe', 'AW52', NULL, NULL,  9, NULL, NULL,  9), ('TrVe', 'AT52', NULL, NULL, 10, NULL, NULL, 10),
    ('TrVe', 'AW53', NULL, NULL, 11, NULL, NULL, 11), ('TrVe', 'AT53', NULL, NULL, 12, NULL, NULL, 12),
    ('TrVe', 'NA53', NULL, NULL, 13, NULL, NULL, 13),
    ('TrVe', 'AW54', NULL, NULL, 14, NULL, NULL, 14), ('TrVe', 'AT54', NULL, NULL, 15, NULL, NULL, 15),
    ('TrVe', 'AW55', NULL, NULL, 16, NULL, NULL, 16), ('TrVe', 'AT55', NULL, NULL, 17, NULL, NULL, 17),
    ('TrVe', 'AW56', NULL, NULL, 18, NULL, NULL, 18), ('TrVe', 'AT56', NULL, NULL, 19, NULL, NULL, 19),
    ('TrVe', 'NA56', NULL, NULL, 20, NULL, NULL, 20),
    ('TrVe', 'AW57', NULL, NULL, 21, NULL, NULL, 21), ('TrVe', 'AT57', NULL, NULL, 22, NULL, NULL, 22),
    ('TrVe', 'AW58', NULL, NULL, 23, NULL, NULL, 23), ('TrVe', 'AT58', NULL, NULL, 24, NULL, NULL, 24),
    ('TrVe', 'AW59', NULL, NULL, 25, NULL, NULL, 25), ('TrVe', 'AT59', NULL, NULL, 26, NULL, NULL, 26),
    ('TrVe', 'NA59', NULL, NULL, 27, NULL, NULL, 27),
    ('TrVe', 'AW60', NULL, NULL, 28, NULL, NULL, 28), ('TrVe', 'AT60', NULL, NULL, 29, NULL, NULL, 29),
    ('TrVe', 'AW61', NULL, NULL, 30, NULL, NULL, 30), ('TrVe', 'AT61', NULL, NULL, 31, NULL, NULL, 31),
    ('TrVe', 'AW62', NULL, NULL, 32, NULL, NULL, 32), ('TrVe', 'AT62', NULL, NULL, 33, NULL, NULL, 33),
    ('TrVe', 'NA62', NULL, NULL, 34, NULL, NULL, 34),
    ('TrVe', 'AW63', NULL, NULL, 35, NULL, NULL, 35), ('TrVe', 'AT63', NULL, NULL, 36, NULL, NULL, 36),
    ('TrVe', 'AW64', NULL, NULL, 37, NULL, NULL, 37), ('TrVe', 'AT64', NULL, NULL, 38, NULL, NULL, 38),
    ('TrVe', 'AW65', NULL, NULL, 39, NULL, NULL, 39), ('TrVe', 'AT65', NULL, NULL, 40, NULL, NULL, 40),
    ('TrVe', 'NA65', NULL, NULL, 41, NULL, NULL, 41),
    ('TrVe', 'AW66', NULL, NULL, 42, NULL, NULL, 42), ('TrVe', 'AT66', NULL, NULL, 43, NULL, NULL, 43),
    ('TrVe', 'AW67', NULL, NULL, 44, NULL, NULL, 44), ('TrVe', 'AT67', NULL, NULL, 45, NULL, NULL, 45),
    ('TrVe', 'AW68', NULL, NULL, 46, NULL, NULL, 46), ('TrVe', 'AT68', NULL, NULL, 47, NULL, NULL, 47),
    ('TrVe', 'AW69', NULL, NULL, 48, NULL, NULL, 48), ('TrVe', 'AT69', NULL, NULL, 49, NULL, NULL, 49),
    ('TrVe', 'AW70', NULL, NULL, 50, NULL, NULL, 50), ('TrVe', 'AT70', NULL, NULL, 51, NULL, NULL, 51),
    ('TrVe', 'NA70', NULL, NULL, 52, NULL, NULL, 52),
    ('TrVe', 'RIGE18',  NULL, 'O', 53, NULL, 'TrRE18Tv', 53),
    ('TrVe', 'FLEXE18', NULL, 'O', 54, NULL, 'TrFE18Tv', 54);

INSERT INTO Variable (Name, Format, Dim1, Dim2, Units, Low, High, LowMetric, HighMetric,
                      "Desc", HelpText, HelpHead) VALUES
    ('TRAFFICDEPTH', '0.0', NULL, NULL, 'in', 1, 30, 25, 762,
     'Estimated Rigid Thickness',
     'Slab thickness D at which the rigid load equivalency factors are evaluated. Use the '
     || 'expected design thickness (the Guide''s tables run from 6 to 14 inches); the ESAL '
     || 'changes little with it, so a first estimate is refined after the design is solved.',
     'Estimated Rigid Thickness'),
    ('TRAFFICSN', '0.0', NULL, NULL, 'ESN', 1, 12, 25.4, 304.8,
     'Estimated Asphalt SN',
     'Structural number at which the flexible load equivalency factors are evaluated. Use the '
     || 'expected design SN (the Guide''s tables run from 1 to 6); SN 5 is a common first '
     || 'estimate for major roads.',
     'Estimated Asphalt Structural Number'),
    ('PT', '0.0', NULL, NULL, 'No Units', 1, 4, 1, 4,
     'Terminal Serviceability',
     'Terminal serviceability pt of the load equivalency factors: 2.5 or 3.0 for major '
     || 'highways, 2.0 for roads of lower traffic. Use the pt of the design.',
     'Terminal Serviceability'),
    ('LIFE', '0', NULL, NULL, 'years', 1, 100, 1, 100,
     'Design Life',
     'Analysis period over which the traffic is accumulated, in years: typically 20 for '
     || 'flexible and 20 to 40 for rigid pavements.',
     'Design Life'),
    ('GROWTHRATE', '0.0', NULL, NULL, 'percent', -10, 25, -10, 25,
     'Annual Growth Rate',
     'Yearly growth of the traffic in percent, compounded over the design life; 0 keeps the '
     || 'traffic constant. Rates of 2 to 5 % are usual.',
     'Annual Traffic Growth Rate'),
    ('TrPer', '0', NULL, NULL, 'No Units', 1, 3, 1, 3,
     'Traffic Input By (M/D/Y)',
     'Period of the traffic counts on the axle-data and vehicle-data screens: counts per Day, '
     || 'per Month or per Year. Type D, M or Y, or choose from the list.',
     'Traffic Input Period'),
    ('TRFACTYPE', '0', NULL, NULL, 'No Units', 1, 2, 1, 2,
     'Traffic Input as',
     'Whether the traffic is given for the design lane (1) or as total traffic (2), which the '
     || 'lane and directional distribution turn into design-lane traffic.',
     'Traffic Input Type'),
    ('TRWAY', '0', NULL, NULL, 'No Units', 1, 2, 1, 2,
     'Total Traffic Direction',
     'Whether the total traffic is counted in one direction (1) or in both directions (2); '
     || 'only two-way traffic takes the directional distribution.',
     'Total Traffic Direction'),
    ('TRLANDIS', '0', NULL, NULL, 'percent', 1, 100, 1, 100,
     'Design Lane Distribution',
     'Share of the traffic of one direction in the design lane: 100 % for one lane in each '
     || 'direction, 80 to 100 % for two, 60 to 80 % for three, 50 to 75 % for four lanes.',
     'Design Lane Distribution'),
    ('TRDIRDIS', '0', NULL, NULL, 'percent', 1, 100, 1, 100,
     'Directional Distribution',
     'Share of the two-way traffic in the design direction, usually 50 %; 30 to 70 % where '
     || 'loaded trucks travel mostly one way.',
     'Directional Distribution'),
    ('TrInADTT', '#,##0.0', NULL, NULL, 'No Units', 0, 1000000, 0, 1000000,
     'Average Daily Truck Traffic (ADTT)',
     'Average number of trucks that use the road each day.',
     'Average Daily Truck Traffic'),
    ('TrInADT', '#,##0', NULL, NULL, 'No Units', 0, 2000000, 0, 2000000,
     'Average Daily Traffic (ADT)',
     'Average number of vehicles that use the road each day.',
     'Average Daily Traffic'),
    ('TrInPerTruck', '0.0', NULL, NULL, 'percent', 0, 100, 0, 100,
     '% Heavy Trucks',
     'Percentage of heavy trucks in the average daily traffic.',
     'Percent Heavy Trucks'),
    ('TrInRESAL', '0.000', NULL, NULL, 'No Units', 0, 25, 0, 25,
     'Rigid ESAL / Truck',
     'Average rigid-pavement ESAL per truck (truck factor), from the axle-data or vehicle-type '
     || 'screens or from the State DOT; typically 0.5 to 3.',
     'Rigid ESAL per Truck'),
    ('TrInFESAL', '0.000', NULL, NULL, 'No Units', 0, 25, 0, 25,
     'Flexible ESAL / Truck',
     'Average flexible-pavement ESAL per truck (truck factor), from the axle-data or '
     || 'vehicle-type screens or from the State DOT; typically 0.3 to 2.',
     'Flexible ESAL per Truck'),
    ('AxleType', NULL, 50, NULL, 'No Units', NULL, NULL, NULL, NULL,
     'Axle Type',
     'Axle group: Single, Tandem or Tridem. Type S, T or R, or choose from the list.',
     'Axle Type'),
    ('AxleWeight', '#,##0.0', 50, NULL, 'kips', 0, 200, 0, 890,
     'Axle Weight',
     'Load of the whole axle group: a single axle carries up to about 20 kips (89 kN), a '
     || 'tandem 34 kips (151 kN), a tridem about 42 kips (187 kN) under legal limits.',
     'Axle Group Weight'),
    ('NumOfAxles', '#,##0.0', 50, NULL, 'No Units', 0, 100000000, 0, 100000000,
     'Number of Axles',
     'Number of such axle groups per traffic period (per day, month or year as chosen on the '
     || 'pavement and traffic inputs).',
     'Number of Axle Groups'),
    ('RE18', '#,##0.0', 50, NULL, '18 kip ESAL''s', NULL, NULL, NULL, NULL,
     'Rigid ESALs',
     'Rigid ESAL of the axle row over the design life.',
     'Rigid ESALs'),
    ('FE18', '#,##0.0', 50, NULL, '18 kip ESAL''s', NULL, NULL, NULL, NULL,
     'Flexible ESALs',
     'Flexible ESAL of the axle row over the design life.',
     'Flexible ESALs');

-- The vehicle table: axle types as codes (shown as words by the screen), loads, counts. An axle
-- type is described by its box: the vehicle is the count group (rows 51-53, 54-56, 57-59,
-- 60-62, 63-65 and 66-70), the axle its row within the group.
WITH RECURSIVE n(i) AS (SELECT 51 UNION ALL SELECT i + 1 FROM n WHERE i < 70)
INSERT INTO Variable (Name, Format, Dim1, Dim2, Units, Low, High, LowMetric, HighMetric,
                      "Desc", HelpText, HelpHead)
SELECT 'AT' || i, '0', NULL, NULL, 'No Units', 0, 3, 0, 3,
       'Axle Type of vehicle ' || (MIN((i - 51) / 3, 5) + 1) || ', axle '
       || (i - 51 - 3 * MIN((i - 51) / 3, 5) + 1),
       'Axle group of the vehicle row: Single, Tandem or Tridem. Type S, T or R, or choose '
       || 'from the list; leave it empty for a row the vehicle does not have.', 'Axle Type'
FROM n;
WITH RECURSIVE n(i) AS (SELECT 51 UNION ALL SELECT i + 1 FROM n WHERE i < 70)
INSERT INTO Variable (Name, Format, Dim1, Dim2, Units, Low, High, LowMetric, HighMetric,
                      "Desc", HelpText, HelpHead)
SELECT 'AW' || i, '#,##0.0', NULL, NULL, 'kips', 0, 200, 0, 890, 'Axle Load',
       'Load of the axle group of the vehicle row: a single axle carries up to about 20 kips '
       || '(89 kN), a tandem 34 kips (151 kN), a tridem about 42 kips (187 kN).', 'Axle Load'
FROM n;
INSERT INTO Variable (Name, Format, Dim1, Dim2, Units, Low, High, LowMetric, HighMetric,
                      "Desc", HelpText, HelpHead)
SELECT 'NA' || i, '#,##0.0', NULL, NULL, 'No Units', 0, 100000000, 0, 100000000,
       'Number of Vehicles',
       'Number of vehicles of this type per traffic period (per day, month or year as chosen '
       || 'on the pavement and traffic inputs).', 'Number of Vehicles'
FROM (SELECT 53 AS i UNION ALL SELECT 56 UNION ALL SELECT 59 UNION ALL SELECT 62
      UNION ALL SELECT 65 UNION ALL SELECT 70);

INSERT INTO "Value" (Name, "Value", Sort, UnitSystem) VALUES
    ('AxleType', 'Single', 1, NULL),
    ('AxleType', 'Tandem', 2, NULL),
    ('AxleType', 'Tridem', 3, NULL),
    ('TrPer',    'Day',    1, NULL),
    ('TrPer',    'Month',  2, NULL),
    ('TrPer',    'Year',   3, NULL),
    -- The captions of the traffic option buttons, by code, for the messages that name them.
    ('TRFACTYPE', 'Design Lane',   1, NULL),
    ('TRFACTYPE', 'Total Traffic', 2, NULL),
    ('TRWAY',     '1-way',         1, NULL),
    ('TRWAY',     '2-way',         2, NULL);
