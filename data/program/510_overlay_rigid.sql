-- Overlay design screens solved with the rigid equation: AC overlay of AC/PCC pavement (OvAAP),
-- AC overlay of PCC pavement (OvAP), bonded PCC overlay (OvBP) and unbonded PCC overlay (OvUP).
-- Seq is the position of the variable in the list the screen hands to the rigid solver; the
-- output rows come in the order the values depend on each other: the effective thickness before
-- the overlay thickness. The future thickness carries no key, so that it and the overlay
-- thickness never recompute each other.
-- Metric bounds are the English bounds converted and rounded outward.

INSERT INTO Screen (Name, Description) VALUES
    ('OvAAP', 'AC Overlay of AC/PCC Pavement'),
    ('OvAP', 'AC Overlay of PCC Pavement'),
    ('OvBP', 'Bonded Overlay Design'),
    ('OvUP', 'Unbonded PCC Overlay');

INSERT INTO Field (Screen, Name, Class, Type, Seq, SolveFor, Equation, FieldOrder) VALUES
    ('OvAAP', 'ACACPCFUTD', NULL, NULL, 1,    1,    NULL,         1),
    ('OvAAP', 'RIGE18',     NULL, NULL, 2,    1,    NULL,         2),
    ('OvAAP', 'ACACPCREL',  NULL, NULL, 3,    1,    NULL,         3),
    ('OvAAP', 'ACACPCDEV',  NULL, NULL, 4,    1,    NULL,         4),
    ('OvAAP', 'EXISTMR',    NULL, NULL, 5,    1,    NULL,         5),
    ('OvAAP', 'EXISTEC',    NULL, NULL, 6,    1,    NULL,         6),
    ('OvAAP', 'EXISTJ',     NULL, NULL, 7,    1,    NULL,         7),
    ('OvAAP', 'EXISTK',     NULL, NULL, 8,    1,    NULL,         8),
    ('OvAAP', 'EXISTC',     NULL, NULL, 9,    1,    NULL,         9),
    ('OvAAP', 'ACACPCPO',   NULL, NULL, 10,   1,    NULL,        10),
    ('OvAAP', 'ACACPCPT',   NULL, NULL, 11,   1,    NULL,        11),
    ('OvAAP', 'EXISTDEPTH', NULL, NULL, NULL, NULL, NULL,        12),
    ('OvAAP', 'ACACPCFJC',  NULL, NULL, NULL, NULL, NULL,        13),
    ('OvAAP', 'ACACPCFDUR', NULL, NULL, NULL, NULL, NULL,        14),
    ('OvAAP', 'ACACPCACT',  NULL, NULL, NULL, NULL, NULL,        15),
    ('OvAAP', 'ACACPCFAC',  NULL, NULL, NULL, NULL, NULL,        16),
    ('OvAAP', 'ACACPCEFFD', NULL, 'O',  NULL, NULL, 'ACACPCEFFD', 17),
    ('OvAAP', 'ACACPCOLT',  NULL, 'O',  NULL, NULL, 'ACACPCOLT',  18);

INSERT INTO Field (Screen, Name, Class, Type, Seq, SolveFor, Equation, FieldOrder) VALUES
    ('OvAP', 'ACPCFUTD',   NULL, NULL, 1,    1,    NULL,       1),
    ('OvAP', 'RIGE18',     NULL, NULL, 2,    1,    NULL,       2),
    ('OvAP', 'ACPCREL',    NULL, NULL, 3,    1,    NULL,       3),
    ('OvAP', 'ACPCDEV',    NULL, NULL, 4,    1,    NULL,       4),
    ('OvAP', 'EXISTMR',    NULL, NULL, 5,    1,    NULL,       5),
    ('OvAP', 'EXISTEC',    NULL, NULL, 6,    1,    NULL,       6),
    ('OvAP', 'EXISTJ',     NULL, NULL, 7,    1,    NULL,       7),
    ('OvAP', 'EXISTK',     NULL, NULL, 8,    1,    NULL,       8),
    ('OvAP', 'EXISTC',     NULL, NULL, 9,    1,    NULL,       9),
    ('OvAP', 'ACPCPO',     NULL, NULL, 10,   1,    NULL,      10),
    ('OvAP', 'ACPCPT',     NULL, NULL, 11,   1,    NULL,      11),
    ('OvAP', 'EXISTDEPTH', NULL, NULL, NULL, NULL, NULL,      12),
    ('OvAP', 'ACPCFJC',    NULL, NULL, NULL, NULL, NULL,      13),
    ('OvAP', 'ACPCFDUR',   NULL, NULL, NULL, NULL, NULL,      14),
    ('OvAP', 'ACPCFFAT',   NULL, NULL, NULL, NULL, NULL,      15),
    ('OvAP', 'ACPCEFFD',   NULL, 'O',  NULL, NULL, 'ACPCEFFD', 16),
    ('OvAP', 'ACPCOLT',    NULL, 'O',  NULL, NULL, 'ACPCOLT',  17);

INSERT INTO Field (Screen, Name, Class, Type, Seq, SolveFor, Equation, FieldOrder) VALUES
    ('OvBP', 'BOLFUTDEPTH', NULL, NULL, 1,    1,    NULL,          1),
    ('OvBP', 'RIGE18',      NULL, NULL, 2,    1,    NULL,          2),
    ('OvBP', 'OLRIGREL',    NULL, NULL, 3,    1,    NULL,          3),
    ('OvBP', 'OLRIGDEV',    NULL, NULL, 4,    1,    NULL,          4),
    ('OvBP', 'EXISTMR',     NULL, NULL, 5,    1,    NULL,          5),
    ('OvBP', 'EXISTEC',     NULL, NULL, 6,    1,    NULL,          6),
    ('OvBP', 'EXISTJ',      NULL, NULL, 7,    1,    NULL,          7),
    ('OvBP', 'EXISTK',      NULL, NULL, 8,    1,    NULL,          8),
    ('OvBP', 'EXISTC',      NULL, NULL, 9,    1,    NULL,          9),
    ('OvBP', 'OLFUTPO',     NULL, NULL, 10,   1,    NULL,         10),
    ('OvBP', 'OLFUTPT',     NULL, NULL, 11,   1,    NULL,         11),
    ('OvBP', 'EXISTDEPTH',  NULL, NULL, NULL, NULL, NULL,         12),
    ('OvBP', 'BOLFJC',      NULL, NULL, NULL, NULL, NULL,         13),
    ('OvBP', 'BOLFDUR',     NULL, NULL, NULL, NULL, NULL,         14),
    ('OvBP', 'BOLFFAT',     NULL, NULL, NULL, NULL, NULL,         15),
    ('OvBP', 'BOLEFFDEPTH', NULL, 'O',  NULL, NULL, 'BOLEFFDEPTH', 16),
    ('OvBP', 'BOLDEPTH',    NULL, 'O',  NULL, NULL, 'BOLDEPTH',    17);

INSERT INTO Field (Screen, Name, Class, Type, Seq, SolveFor, Equation, FieldOrder) VALUES
    ('OvUP', 'UBOLFUTDEPTH', NULL, NULL, 1,    1,    NULL,           1),
    ('OvUP', 'RIGE18',       NULL, NULL, 2,    1,    NULL,           2),
    ('OvUP', 'OLRIGREL',     NULL, NULL, 3,    1,    NULL,           3),
    ('OvUP', 'OLRIGDEV',     NULL, NULL, 4,    1,    NULL,           4),
    ('OvUP', 'OLMR',         NULL, NULL, 5,    1,    NULL,           5),
    ('OvUP', 'OLEC',         NULL, NULL, 6,    1,    NULL,           6),
    ('OvUP', 'OLJ',          NULL, NULL, 7,    1,    NULL,           7),
    ('OvUP', 'EXISTK',       NULL, NULL, 8,    1,    NULL,           8),
    ('OvUP', 'EXISTC',       NULL, NULL, 9,    1,    NULL,           9),
    ('OvUP', 'OLFUTPO',      NULL, NULL, 10,   1,    NULL,          10),
    ('OvUP', 'OLFUTPT',      NULL, NULL, 11,   1,    NULL,          11),
    ('OvUP', 'EXISTDEPTH',   NULL, NULL, NULL, NULL, NULL,          12),
    ('OvUP', 'UBOLFJCU',     NULL, NULL, NULL, NULL, NULL,          13),
    ('OvUP', 'UBOLEFFDEPTH', NULL, 'O',  NULL, NULL, 'UBOLEFFDEPTH', 14),
    ('OvUP', 'UBOLDEPTH',    NULL, 'O',  NULL, NULL, 'UBOLDEPTH',    15);

-- The overlay variables of these screens. The slab thicknesses for the future traffic have the
-- range of a concrete slab (0 to 20 in), so the minimum concrete thickness note applies to them.
INSERT INTO Variable (Name, Format, Dim1, Dim2, Units, Low, High, LowMetric, HighMetric,
                      "Desc", HelpText, HelpHead) VALUES
    ('ACACPCFUTD', '0.00', NULL, NULL, 'in', 0, 20, 0, 508,
     'Future Slab Thickness, Df',
     'Slab thickness Df needed to carry the future traffic, from the rigid design equation with '
     || 'the properties of the existing slab. Solve For finds it by trial, between 4 and 20 '
     || 'inches (100 and 508 mm).',
     'Future Slab Thickness'),
    ('ACACPCREL', '0.00', NULL, NULL, 'percent', 50, 99.99, 50, 99.99,
     'AC Overlay Reliability',
     'Design reliability R of the overlay. Accepted values: 50 to 99.99 %. Recommended: 80 to '
     || '99.9 for interstates and freeways, 75 to 95 for arterials and collectors, 50 to 80 for '
     || 'local roads.',
     'AC Overlay Reliability'),
    ('ACACPCDEV', '0.00', NULL, NULL, 'No Units', 0.30, 0.50, 0.30, 0.50,
     'AC Overlay Overall Standard Deviation',
     'Overall standard deviation S0 for the rigid design equation of the overlaid pavement; '
     || 'about 0.39 when the traffic variance is included.',
     'AC Overlay Overall Standard Deviation'),
    ('ACACPCPO', '0.00', NULL, NULL, 'No Units', 0, 5, 0, 5,
     'AC Overlay Initial Serviceability, Po',
     'Serviceability index right after the overlay is placed, on the scale 0 to 5. It must be '
     || 'above the terminal serviceability.',
     'AC Overlay Initial Serviceability'),
    ('ACACPCPT', '0.00', NULL, NULL, 'No Units', 0, 5, 0, 5,
     'AC Overlay Terminal Serviceability, Pt',
     'Serviceability index at which the overlay needs rehabilitation: 2.5 or more for major '
     || 'highways, 2.0 for lower traffic roads. It must be below the initial serviceability.',
     'AC Overlay Terminal Serviceability'),
    ('ACACPCFJC', '0.00', NULL, NULL, 'No Units', 0, 1, 0, 1,
     'Joint and Crack Adjustment Factor, Fjc',
     'Adjusts for the extra loss in serviceability from reflected cracks of unrepaired '
     || 'deteriorated joints and cracks: 1.0 when all are repaired, at least 0.56. The help '
     || 'button opens its calculator.',
     'Joint and Crack Adjustment Factor'),
    ('ACACPCFDUR', '0.00', NULL, NULL, 'No Units', 0, 1, 0, 1,
     'Durability Adjustment Factor, Fdur',
     'Adjusts for the loss of strength of a slab with durability problems: 1.0 for none, 0.96 to '
     || '0.99 for cracking without spalling, 0.88 to 0.95 for extensive cracking with spalling.',
     'Durability Adjustment Factor'),
    ('ACACPCFAC', '0.00', NULL, NULL, 'No Units', 0, 1, 0, 1,
     'AC Quality Adjustment Factor, Fac',
     'Adjusts the existing asphalt layer for its quality: 1.0 when it shows no stripping, '
     || 'shoving or rutting, lower where it does.',
     'AC Quality Adjustment Factor'),
    ('ACACPCEFFD', '0.00', NULL, NULL, 'in', 0, 20, 0, 508,
     'Effective AC/PCC Thickness, Deff',
     'Effective thickness of the existing composite pavement: D x Fjc x Fdur + (Dac / 2) x Fac, '
     || 'kept between 0 and 20 inches (508 mm).',
     'Effective AC/PCC Thickness'),
    ('ACACPCOLT', '0.00', NULL, NULL, 'in', 0, 30, 0, 762,
     'AC Overlay Thickness',
     'Thickness of the asphalt concrete overlay: A x (Df - Deff), A = 2.2233 + 0.0099 (Df - '
     || 'Deff)^2 - 0.1534 (Df - Deff), kept between 0 and 30 inches (762 mm).',
     'AC Overlay Thickness'),
    ('ACPCFUTD', '0.00', NULL, NULL, 'in', 0, 20, 0, 508,
     'Future Slab Thickness, Df',
     'Slab thickness Df needed to carry the future traffic, from the rigid design equation with '
     || 'the properties of the existing slab. Solve For finds it by trial, between 4 and 20 '
     || 'inches (100 and 508 mm).',
     'Future Slab Thickness'),
    ('ACPCREL', '0.00', NULL, NULL, 'percent', 50, 99.99, 50, 99.99,
     'AC Overlay Reliability',
     'Design reliability R of the overlay. Accepted values: 50 to 99.99 %. Recommended: 80 to '
     || '99.9 for interstates and freeways, 75 to 95 for arterials and collectors, 50 to 80 for '
     || 'local roads.',
     'AC Overlay Reliability'),
    ('ACPCDEV', '0.00', NULL, NULL, 'No Units', 0.30, 0.50, 0.30, 0.50,
     'AC Overlay Overall Standard Deviation',
     'Overall standard deviation S0 for the rigid design equation of the overlaid slab; about '
     || '0.39 when the traffic variance is included.',
     'AC Overlay Overall Standard Deviation'),
    ('ACPCPO', '0.00', NULL, NULL, 'No Units', 0, 5, 0, 5,
     'AC Overlay Initial Serviceability, Po',
     'Serviceability index right after the overlay is placed, on the scale 0 to 5. It must be '
     || 'above the terminal serviceability.',
     'AC Overlay Initial Serviceability'),
    ('ACPCPT', '0.00', NULL, NULL, 'No Units', 0, 5, 0, 5,
     'AC Overlay Terminal Serviceability, Pt',
     'Serviceability index at which the overlay needs rehabilitation: 2.5 or more for major '
     || 'highways, 2.0 for lower traffic roads. It must be below the initial serviceability.',
     'AC Overlay Terminal Serviceability'),
    ('ACPCFJC', '0.00', NULL, NULL, 'No Units', 0, 1, 0, 1,
     'Joint and Crack Adjustment Factor, Fjc',
     'Adjusts for the extra loss in serviceability from reflected cracks of unrepaired '
     || 'deteriorated joints and cracks: 1.0 when all are repaired, at least 0.56. The help '
     || 'button opens its calculator.',
     'Joint and Crack Adjustment Factor'),
    ('ACPCFDUR', '0.00', NULL, NULL, 'No Units', 0, 1, 0, 1,
     'Durability Adjustment Factor, Fdur',
     'Adjusts for the loss of strength of a slab with durability problems: 1.0 for none, 0.96 to '
     || '0.99 for cracking without spalling, 0.88 to 0.95 for extensive cracking with spalling.',
     'Durability Adjustment Factor'),
    ('ACPCFFAT', '0.00', NULL, NULL, 'No Units', 0, 1, 0, 1,
     'Fatigue Damage Adjustment Factor, Ffat',
     'Adjusts for past fatigue damage of the slab: 0.97 to 1.00 with few transverse cracks or '
     || 'punchouts, 0.94 to 0.96 with more, 0.90 to 0.93 with many.',
     'Fatigue Damage Adjustment Factor'),
    ('ACPCEFFD', '0.00', NULL, NULL, 'in', 0, 20, 0, 508,
     'Effective Slab Thickness, Deff',
     'Effective thickness of the existing slab: D x Fjc x Fdur x Ffat, kept between 0 and 20 '
     || 'inches (508 mm).',
     'Effective Slab Thickness'),
    ('ACPCOLT', '0.00', NULL, NULL, 'in', 0, 30, 0, 762,
     'AC Overlay Thickness',
     'Thickness of the asphalt concrete overlay: A x (Df - Deff), A = 2.2233 + 0.0099 (Df - '
     || 'Deff)^2 - 0.1534 (Df - Deff), kept between 0 and 30 inches (762 mm).',
     'AC Overlay Thickness'),
    ('BOLFUTDEPTH', '0.00', NULL, NULL, 'in', 0, 20, 0, 508,
     'Future Slab Thickness, Df',
     'Slab thickness Df needed to carry the future traffic, from the rigid design equation with '
     || 'the properties of the existing slab. Solve For finds it by trial, between 4 and 20 '
     || 'inches (100 and 508 mm).',
     'Future Slab Thickness'),
    ('BOLFJC', '0.00', NULL, NULL, 'No Units', 0, 1, 0, 1,
     'Joint and Crack Adjustment Factor, Fjc',
     'Adjusts for the extra loss in serviceability from reflected cracks of unrepaired '
     || 'deteriorated joints and cracks: 1.0 when all are repaired, at least 0.56. The help '
     || 'button opens its calculator.',
     'Joint and Crack Adjustment Factor'),
    ('BOLFDUR', '0.00', NULL, NULL, 'No Units', 0, 1, 0, 1,
     'Durability Adjustment Factor, Fdur',
     'Adjusts for the loss of strength of a slab with durability problems: 1.0 for none, 0.96 to '
     || '0.99 for cracking without spalling, 0.88 to 0.95 for extensive cracking with spalling.',
     'Durability Adjustment Factor'),
    ('BOLFFAT', '0.00', NULL, NULL, 'No Units', 0, 1, 0, 1,
     'Fatigue Damage Adjustment Factor, Ffat',
     'Adjusts for past fatigue damage of the slab: 0.97 to 1.00 with few transverse cracks or '
     || 'punchouts, 0.94 to 0.96 with more, 0.90 to 0.93 with many.',
     'Fatigue Damage Adjustment Factor'),
    ('BOLEFFDEPTH', '0.00', NULL, NULL, 'in', 0, 20, 0, 508,
     'Effective Slab Thickness, Deff',
     'Effective thickness of the existing slab: D x Fjc x Fdur x Ffat, kept between 0 and 20 '
     || 'inches (508 mm).',
     'Effective Slab Thickness'),
    ('BOLDEPTH', '0.00', NULL, NULL, 'in', 0, 30, 0, 762,
     'Bonded Overlay Thickness',
     'Thickness of the bonded concrete overlay: Df - Deff, kept between 2 and 20 inches (50 and '
     || '508 mm).',
     'Bonded Overlay Thickness'),
    ('UBOLFUTDEPTH', '0.00', NULL, NULL, 'in', 0, 20, 0, 508,
     'Future Slab Thickness, Df',
     'Slab thickness Df needed to carry the future traffic, from the rigid design equation with '
     || 'the overlay concrete''s own properties. Solve For finds it by trial, between 4 and 20 '
     || 'inches (100 and 508 mm).',
     'Future Slab Thickness'),
    ('UBOLFJCU', '0.00', NULL, NULL, 'No Units', 0, 1, 0, 1,
     'Joint and Crack Adjustment Factor, Fjcu',
     'Adjusts for the extra loss in serviceability from unrepaired deteriorated joints and '
     || 'cracks under an unbonded overlay: 1.0 when there are none, at least 0.90. The help '
     || 'button opens its calculator.',
     'Joint and Crack Adjustment Factor'),
    ('UBOLEFFDEPTH', '0.00', NULL, NULL, 'in', 0, 20, 0, 508,
     'Effective Slab Thickness, Deff',
     'Effective thickness of the existing slab: D x Fjcu, kept between 0 and 20 inches (508 '
     || 'mm).',
     'Effective Slab Thickness'),
    ('UBOLDEPTH', '0.00', NULL, NULL, 'in', 0, 30, 0, 762,
     'Unbonded Overlay Thickness',
     'Thickness of the unbonded concrete overlay: the square root of Df^2 - Deff^2, kept '
     || 'between 4 and 20 inches (100 and 508 mm).',
     'Unbonded Overlay Thickness');

