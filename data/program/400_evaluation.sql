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

-- Existing rigid, composite and flexible pavement screens and the condition survey calculator.
INSERT INTO Screen (Name, Description) VALUES
    ('ExR', 'Existing Rigid Pavement Information'),
    ('ExC', 'Existing Composite Pavement Information'),
    ('ExF', 'Existing Flexible Pavement Information'),
    ('SNCHELP', 'Effective Structural Number by Condition Survey');

INSERT INTO Field (Screen, Name, Class, Type, Seq, SolveFor, Equation, FieldOrder) VALUES
    ('ExR', 'EXISTDEPTH', NULL, NULL, 1, NULL, NULL, 1),
    ('ExR', 'EXISTMR',    NULL, NULL, 2, NULL, NULL, 2),
    ('ExR', 'EXISTEC',    NULL, NULL, 3, NULL, NULL, 3),
    ('ExR', 'EXISTJ',     NULL, NULL, 4, NULL, NULL, 4),
    ('ExR', 'EXISTK',     NULL, NULL, 5, NULL, NULL, 5),
    ('ExR', 'EXISTC',     NULL, NULL, 6, NULL, NULL, 6),
    ('ExC', 'ACACPCACT',  NULL, NULL, 1, NULL, NULL, 1),
    ('ExC', 'EXISTDEPTH', NULL, NULL, 2, NULL, NULL, 2),
    ('ExC', 'EXISTMR',    NULL, NULL, 3, NULL, NULL, 3),
    ('ExC', 'EXISTEC',    NULL, NULL, 4, NULL, NULL, 4),
    ('ExC', 'EXISTJ',     NULL, NULL, 5, NULL, NULL, 5),
    ('ExC', 'EXISTK',     NULL, NULL, 6, NULL, NULL, 6),
    ('ExC', 'EXISTC',     NULL, NULL, 7, NULL, NULL, 7);

-- The layer's structural number comes before the sum over the layers.
INSERT INTO Field (Screen, Name, Class, Type, Seq, SolveFor, Equation, FieldOrder) VALUES
    ('ExF', 'EXISTMAT',     'C',  NULL, 1, NULL, NULL,           1),
    ('ExF', 'ExistLT',      'C',  NULL, 2, NULL, NULL,           2),
    ('ExF', 'ExistDC',      'C',  NULL, 3, NULL, NULL,           3),
    ('ExF', 'ACsurfLC',     'C',  NULL, 4, NULL, NULL,           4),
    ('ExF', 'EXISTEFSN',    'C',  'O',  5, NULL, 'EXISTEFSN',    5),
    ('ExF', 'EXISTEFSNSUM', NULL, 'O',  6, NULL, 'EXISTEFSNSUM', 6),
    ('ExF', 'EXISTRM',      NULL, NULL, 7, NULL, NULL,           7),
    ('ExF', 'EXISTEP',      NULL, NULL, 8, NULL, NULL,           8),
    ('SNCHELP', 'EXISTMAT',  'C',  NULL, 1, NULL, NULL,        1),
    ('SNCHELP', 'EXISTLT',   'C',  NULL, 2, NULL, NULL,        2),
    ('SNCHELP', 'EXISTDC',   'C',  NULL, 3, NULL, NULL,        3),
    ('SNCHELP', 'ACSURFLC',  'C',  NULL, 4, NULL, NULL,        4),
    ('SNCHELP', 'EXISTEFSN', 'C',  'O',  5, NULL, 'EXISTEFSN', 5),
    ('SNCHELP', 'SNEFFTOT',  NULL, 'O',  6, NULL, 'SNEFFTOT',  6);

INSERT INTO Variable (Name, Format, Dim1, Dim2, Units, Low, High, LowMetric, HighMetric,
                      "Desc", HelpText, HelpHead) VALUES
    ('ACACPCACT', '0.0', NULL, NULL, 'in', 0, 20, 0, 508,
     'Existing AC Layer Thickness',
     'Thickness of the existing asphalt concrete layer over the concrete slab of a composite '
     || 'pavement, from cores.',
     'Existing AC Layer Thickness'),
    ('EXISTDEPTH', '0.00', NULL, NULL, 'in', 0, 20, 0, 508,
     'Existing PCC Slab Thickness',
     'Thickness D of the existing portland cement concrete slab, from cores or records.',
     'Existing PCC Slab Thickness'),
    ('EXISTMR', '#,##0', NULL, NULL, 'psi', 300, 1200, 2.0, 8.3,
     'Existing PCC Modulus of Rupture',
     'Mean 28-day modulus of rupture S''c of the existing concrete, typically 550 to 800 psi '
     || '(3.8 to 5.5 MPa), from cores (indirect tensile strength) or records.',
     'Existing PCC Modulus of Rupture'),
    ('EXISTEC', '#,##0', NULL, NULL, 'psi', 1000000, 10000000, 6890, 68950,
     'Existing PCC Modulus of Elasticity',
     'Elastic modulus Ec of the existing concrete, typically 3,000,000 to 6,000,000 psi '
     || '(21,000 to 41,000 MPa); it may be back-calculated from deflections. The help button '
     || 'fills an empty value with 6,750 x the modulus of rupture.',
     'Existing PCC Modulus of Elasticity'),
    ('EXISTJ', '0.00', NULL, NULL, 'No Units', 2.2, 4.4, 2.2, 4.4,
     'Existing Load Transfer Coefficient, J',
     'Load transfer coefficient J of the existing slab: 3.2 for doweled jointed pavement with '
     || 'an AC shoulder, up to 4.4 for undoweled joints with poor load transfer.',
     'Existing Load Transfer Coefficient, J'),
    ('EXISTK', '#,##0.0', NULL, NULL, 'pci', 25, 2000, 6.7, 543,
     'Effective Modulus of Subgrade Reaction, k',
     'Effective static k-value under the existing slab, from deflection back-calculation or '
     || 'from the composite k-value calculator (help button).',
     'Effective Modulus of Subgrade Reaction, k'),
    ('EXISTC', '0.00', NULL, NULL, 'No Units', 0.70, 1.25, 0.70, 1.25,
     'Existing Drainage Coefficient, Cd',
     'Drainage coefficient Cd of the existing pavement, 0.70 (poor drainage, often saturated) '
     || 'to 1.25 (excellent drainage).',
     'Existing Drainage Coefficient, Cd'),
    ('EXISTRM', '#,##0.0', NULL, NULL, 'psi', 1000, 100000, 6.8, 690,
     'Existing Soil Resilient Modulus',
     'Resilient modulus MR of the roadbed soil under the existing pavement, from deflection '
     || 'back-calculation (times the correction factor C) or laboratory tests. The help button '
     || 'estimates it from the CBR or the R-value.',
     'Existing Soil Resilient Modulus'),
    ('EXISTEP', '#,##0', NULL, NULL, 'psi', 0, 3000000, 0, 20700,
     'Effective Modulus of the Pavement, Ep',
     'Effective modulus Ep of all pavement layers above the subgrade, back-calculated from the '
     || 'centre deflection on the flexible pavement deflection screen.',
     'Effective Modulus of the Pavement, Ep'),
    ('EXISTMAT', NULL, 6, NULL, NULL, NULL, NULL, NULL, NULL,
     'Layer Material',
     'Material of the existing layer, chosen from the list of layer materials (Tools menu). '
     || 'On the condition survey calculator a base material presets its layer coefficient.',
     'Layer Material'),
    ('EXISTLT', '0.00', 6, NULL, 'in', 0, 40, 0, 1016,
     'Existing Layer Thickness',
     'Thickness D of the existing layer.',
     'Existing Layer Thickness'),
    ('EXISTDC', '0.00', 6, NULL, 'No Units', 0.40, 1.40, 0.40, 1.40,
     'Drainage Coefficient, m',
     'Drainage coefficient m of an unbound base or subbase layer, 0.40 to 1.40; 1.0 for the '
     || 'asphalt layers and for normal drainage. An empty value is taken as 1.',
     'Drainage Coefficient, m'),
    ('ACSURFLC', '0.00', 6, NULL, 'No Units', 0, 1, 0, 1,
     'Layer Coefficient, a',
     'Layer coefficient a of the existing layer, reduced for its condition: for example 0.14 to '
     || '0.35 for an AC surface with cracking, 0.02 to 0.14 for a granular base.',
     'Layer Coefficient, a'),
    ('EXISTMAT_EACSL', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
     'Layer Coefficient of the Existing Layer',
     'Layer coefficient a of the existing layer in its present condition. The base materials '
     || 'of the list have: Cement Fly Ash 0.20, Graded Stone Base 0.14, Crushed Stone Base 0.12, '
     || 'Granular Subbase 0.10; an AC surface 0.14 to 0.40 depending on its cracking.',
     'Layer Coefficient of the Existing Layer'),
    ('EXISTEFSN', '0.00', 6, NULL, 'ESN', NULL, NULL, NULL, NULL,
     'Layer Structural Number',
     'Structural number of the layer: thickness x drainage coefficient x layer coefficient.',
     'Layer Structural Number'),
    ('EXISTEFSNSUM', '0.00', NULL, NULL, 'ESN', NULL, NULL, NULL, NULL,
     'Structural Number of the Existing Pavement',
     'Sum of the structural numbers of the existing layers.',
     'Structural Number of the Existing Pavement'),
    ('SNEFFTOT', '0.00', NULL, NULL, 'ESN', NULL, NULL, NULL, NULL,
     'Effective Structural Number SNeff',
     'Effective structural number of the existing pavement by condition survey: the sum of '
     || 'the layer structural numbers.',
     'Effective Structural Number SNeff');
