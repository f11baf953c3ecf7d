-- Existing pavement evaluation: the existing pavement screens, the deflection screens and their
-- help calculators (effective structural number, joint and crack adjustment factor).

INSERT INTO Screen (Name, Description) VALUES
    ('FjcHelp', 'Joint and Crack Adjustment Factor');

-- Distress counts per mile; the total is shown and stored by the calculator itself (no key).
INSERT INTO Field (Screen, Name, Class, Type, Seq, SolveFor, Equation, FieldOrder) VALUES
    ('FjcHelp', 'APDETJTS',  NULL, NULL, 1, NULL, NULL, 1),
    ('FjcHelp', 'APDETCRKS', NULL, NULL, 2, NULL, NULL, 2),
    ('FjcHelp', 'APDETPNCH', NULL, NULL, 3, NULL, NULL, 3),
    ('FjcHelp', 'APDETEXP',  NULL, NULL, 4, NULL, NULL, 4),
    ('FjcHelp', 'APDETTOT',  NULL, 'O',  5, NULL, NULL, 5);

INSERT INTO Variable (Name, Format, Dim1, Dim2, Units, Low, High, LowMetric, HighMetric,
                      "Desc", HelpText, HelpHead) VALUES
    ('APDETJTS', '#,##0', NULL, NULL, 'per mile', 0, 5000, 0, 5000,
     'Unrepaired Deteriorated Joints',
     'Number of unrepaired deteriorated transverse joints per mile in the design lane, from the '
     || 'condition survey. Joints that will be repaired before the overlay are not counted.',
     'Unrepaired Deteriorated Joints'),
    ('APDETCRKS', '#,##0', NULL, NULL, 'per mile', 0, 5000, 0, 5000,
     'Unrepaired Deteriorated Cracks',
     'Number of unrepaired deteriorated transverse cracks per mile in the design lane. Cracks '
     || 'that will be repaired before the overlay are not counted.',
     'Unrepaired Deteriorated Cracks'),
    ('APDETPNCH', '#,##0', NULL, NULL, 'per mile', 0, 5000, 0, 5000,
     'Unrepaired Punchouts',
     'Number of unrepaired punchouts per mile in the design lane (continuously reinforced '
     || 'pavements). Punchouts do not enter the factor Fjcu of an unbonded overlay.',
     'Unrepaired Punchouts'),
    ('APDETEXP', '#,##0', NULL, NULL, 'per mile', 0, 5000, 0, 5000,
     'Expansion Joints, Wide Joints and AC Patches',
     'Number per mile of expansion joints, exceptionally wide joints (over 1 inch) and AC '
     || 'full-depth patches in the design lane.',
     'Expansion Joints, Wide Joints and AC Patches'),
    ('APDETTOT', '#,##0', NULL, NULL, 'per mile', 0, 20000, 0, 20000,
     'Total Deteriorated Joints and Cracks',
     'Total per mile of the counts that enter the adjustment factor (for an unbonded overlay '
     || 'without the punchouts).',
     'Total Deteriorated Joints and Cracks'),
    ('APBOLFJC', '0.00', NULL, NULL, 'No Units', 0.55, 1, 0.55, 1,
     'Joints and Cracks Adjustment Factor',
     'Adjustment factor Fjc for the extra loss in PSI caused by unrepaired deteriorated joints '
     || 'and cracks, from the number of them per mile: 1.00 for none, down to 0.55 (0.90 for '
     || 'the factor Fjcu of an unbonded overlay).',
     'Joints and Cracks Adjustment Factor');
