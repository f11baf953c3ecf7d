-- Help calculators of the new pavement design: composite k-value (H_K), soil resilient modulus
-- (H_SRM), structural number help (H_SN) and layer thickness determination (LayDet). The
-- second-level help of the k-value calculator and the layer coefficient chart have no rows of
-- their own: they serve the variables below.

INSERT INTO Screen (Name, Description) VALUES
    ('H_K', 'Composite k-Value'),
    ('H_SRM', 'Soil Resilient Modulus'),
    ('H_SN', 'Structural Number Help'),
    ('LayDet', 'Flexible Pavement Layer Thickness Determination');

-- The k-value inputs; the result K is computed by the window itself, so it has no row here.
INSERT INTO Field (Screen, Name, Class, Type, Seq, SolveFor, Equation, FieldOrder) VALUES
    ('H_K', 'MRSG', NULL, NULL, 1, NULL, NULL, 1),
    ('H_K', 'MRSB', NULL, NULL, 2, NULL, NULL, 2),
    ('H_K', 'SBD',  NULL, NULL, 3, NULL, NULL, 3),
    ('H_K', 'SGD',  NULL, NULL, 4, NULL, NULL, 4),
    ('H_K', 'LS',   NULL, NULL, 5, NULL, NULL, 5);

-- The correlation stores its three outputs itself: they carry no calculation key.
INSERT INTO Field (Screen, Name, Class, Type, Seq, SolveFor, Equation, FieldOrder) VALUES
    ('H_SRM', 'CBR',   NULL, NULL, 1, NULL, NULL, 1),
    ('H_SRM', 'RVAL',  NULL, NULL, 2, NULL, NULL, 2),
    ('H_SRM', 'OCBR',  NULL, 'O',  3, NULL, NULL, 3),
    ('H_SRM', 'ORVAL', NULL, 'O',  4, NULL, NULL, 4),
    ('H_SRM', 'V',     NULL, 'O',  5, NULL, NULL, 5);

INSERT INTO Field (Screen, Name, Class, Type, Seq, SolveFor, Equation, FieldOrder) VALUES
    ('H_SN', 'SN', NULL, NULL, 1, NULL, NULL, 1);

-- Layer grid: the layer structural numbers come before their sum and the additional thickness.
INSERT INTO Field (Screen, Name, Class, Type, Seq, SolveFor, Equation, FieldOrder) VALUES
    ('LayDet', 'SN',              NULL, NULL, 1,  NULL, NULL,              1),
    ('LayDet', 'SNCarry',         NULL, NULL, 2,  NULL, NULL,              2),
    ('LayDet', 'LDLayerMat',      'C',  NULL, 3,  NULL, NULL,              3),
    ('LayDet', 'LDLayerCoef',     'C',  NULL, 4,  NULL, NULL,              4),
    ('LayDet', 'LDDrainCoef',     'C',  NULL, 5,  NULL, NULL,              5),
    ('LayDet', 'LDLayerThick',    'C',  NULL, 6,  NULL, NULL,              6),
    ('LayDet', 'LDLayerStructNo', 'C',  'O',  7,  NULL, 'LDLayerStructNo', 7),
    ('LayDet', 'SSN',             NULL, 'O',  8,  NULL, 'SSN',             8),
    ('LayDet', 'LDAdditThick',    'C',  'O',  9,  NULL, 'LDAdditThick',    9);

INSERT INTO Variable (Name, Format, Dim1, Dim2, Units, Low, High, LowMetric, HighMetric,
                      "Desc", HelpText, HelpHead) VALUES
    ('MRSG', '#,##0', NULL, NULL, 'psi', 0, 100000, 0, 690,
     'Resilient Modulus of the Subgrade',
     'Resilient modulus MR of the roadbed soil. The help button estimates it from the CBR value '
     || 'or the R-value. An empty or zero modulus gives no k-value.',
     'Resilient Modulus of the Subgrade'),
    ('MRSB', '#,##0', NULL, NULL, 'psi', 0, 3000000, 0, 20700,
     'Resilient Modulus of the Base',
     'Resilient modulus ESB of the subbase under the slab; leave it blank when there is no '
     || 'subbase. Typical values by material are listed on the k-value calculator.',
     'Resilient Modulus of the Base'),
    ('SBD', '0.0', NULL, NULL, 'in', 4, 12, 101.6, 304.8,
     'Base Thickness',
     'Thickness DSB of the subbase, 4 to 12 inches (101.6 to 304.8 mm), the thicknesses the '
     || 'k-value correlation was drawn from; leave it blank when there is no subbase.',
     'Base Thickness'),
    ('SGD', '0.0', NULL, NULL, 'ft', 0, 10, 0, 3.05,
     'Depth to Rigid Foundation',
     'Depth DSG from the top of the subgrade to a rigid foundation (bedrock). Leave it blank '
     || 'when the rigid foundation lies deeper than 10 feet (3 m).',
     'Depth to Rigid Foundation'),
    ('LS', '0', NULL, NULL, 'No Units', 0, 3, 0, 3,
     'Loss of Support',
     'Loss of support LS from erosion of the subbase or vertical soil movement: 0 to 1 for '
     || 'cement-treated and asphalt-treated bases, 1 to 3 for unbound granular materials and '
     || 'fine-grained soils.',
     'Loss of Support'),
    ('HELPK', '#,##0.0', NULL, NULL, 'pci', NULL, NULL, NULL, NULL,
     'Composite Modulus of Subgrade Reaction', NULL, NULL),
    ('CBR', '0.0', NULL, NULL, 'No Units', NULL, NULL, NULL, NULL,
     'CBR Value',
     'California Bearing Ratio of the soil, from dynamic compaction. Values below 1 give no '
     || 'estimate of the resilient modulus.',
     'CBR Value'),
    ('RVAL', '0.0', NULL, NULL, 'No Units', NULL, NULL, NULL, NULL,
     'R-Value',
     'Resistance value R of the soil from the stabilometer test. Values below 1 give no '
     || 'estimate of the resilient modulus.',
     'R-Value'),
    ('OCBR', '###,##0.0', NULL, NULL, 'psi', NULL, NULL, NULL, NULL,
     'Resilient Modulus from CBR', NULL, NULL),
    ('ORVAL', '###,###,##0.0', NULL, NULL, 'psi', NULL, NULL, NULL, NULL,
     'Resilient Modulus from R-Value', NULL, NULL),
    ('V', '###,##0.0', NULL, NULL, 'psi', NULL, NULL, NULL, NULL,
     'Subgrade Resilient Modulus', NULL, NULL),
    ('SSN', '0.00', NULL, NULL, 'ESN', NULL, NULL, NULL, NULL,
     'Structural Number of the Layers',
     'Sum of the layer structural numbers a x m x D of the layer thickness determination.',
     'Structural Number of the Layers'),
    ('LDLayerMat', '@', 6, NULL, NULL, NULL, NULL, NULL, NULL,
     'Layer Material',
     'Material of the layer, chosen from the list of layer materials.',
     'Layer Material'),
    ('LDLayerCoef', '0.00', 6, NULL, 'No Units', 0, 1, 0, 1,
     'Layer Coefficient, a',
     'Structural layer coefficient a of the material: about 0.44 for asphalt concrete of '
     || '450,000 psi, 0.14 for a granular base, 0.11 for a granular subbase. The help button '
     || 'shows the chart of the coefficient against the elastic modulus of asphalt concrete.',
     'Layer Coefficient'),
    ('LDDrainCoef', '0.00', 6, NULL, 'No Units', 0, 1.4, 0, 1.4,
     'Drainage Coefficient, m',
     'Drainage coefficient m of an untreated base or subbase, from the quality of drainage and '
     || 'the percent of time the layer is near saturation: 0.40 to 1.40; 1.0 for the asphalt '
     || 'surface.',
     'Drainage Coefficient'),
    ('LDLayerThick', '0.00', 6, NULL, 'in', 0, 40, 0, 1016,
     'Layer Thickness, D',
     'Thickness D of the layer.',
     'Layer Thickness'),
    ('LDLayerStructNo', '0.00', 6, NULL, 'ESN', NULL, NULL, NULL, NULL,
     'Layer Structural Number, SNi',
     'Structural number of the layer: a x m x D.',
     'Layer Structural Number'),
    ('LDAdditThick', '0.00', 6, NULL, 'in', NULL, NULL, NULL, NULL,
     'Additional Thickness Needed',
     'Thickness of the current layer''s material that would make the layers carry the required '
     || 'structural number: (SN - sum of SNi) / (a x m). A negative value means the layers '
     || 'exceed the requirement.',
     'Additional Thickness Needed');
