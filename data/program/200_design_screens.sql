-- New pavement design screens: rigid (DeR), flexible (DeF) and both side by side (DeS).
-- Seq is the position of the variable in the list the screen hands to its equation solver;
-- SolveFor names the status display (1 SolveFor, 2 SolveFor2); every design input can be
-- solved for.
-- Ranges catch typing errors: they accept every value the 1993 AASHTO guide's worked examples and
-- ordinary practice use, not only the recommended ones. Metric bounds are the English bounds
-- converted and rounded outward to the precision the variable's format shows, so a value
-- accepted in one unit system is accepted in the other and a bound reads back as itself.

INSERT INTO Screen (Name, Description) VALUES
    ('DeR', 'Rigid Pavement Design'),
    ('DeF', 'Flexible Pavement Design'),
    ('DeS', 'Rigid & Flexible Pavement Design');

-- Rigid design screen, in screen order.
INSERT INTO Field (Screen, Name, Class, Type, Seq, SolveFor, Equation, FieldOrder) VALUES
    ('DeR', 'DEPTH',  NULL, NULL,  1, 1,    NULL,  1),
    ('DeR', 'RIGE18', NULL, NULL,  2, 1,    NULL,  2),
    ('DeR', 'RIGREL', NULL, NULL,  3, 1,    NULL,  3),
    ('DeR', 'RIGDEV', NULL, NULL,  4, 1,    NULL,  4),
    ('DeR', 'MR',     NULL, NULL,  5, 1,    NULL,  5),
    ('DeR', 'EC',     NULL, NULL,  6, 1,    NULL,  6),
    ('DeR', 'J',      NULL, NULL,  7, 1,    NULL,  7),
    ('DeR', 'K',      NULL, NULL,  8, 1,    NULL,  8),
    ('DeR', 'C',      NULL, NULL,  9, 1,    NULL,  9),
    ('DeR', 'RIGPO',  NULL, NULL, 10, 1,    NULL, 10),
    ('DeR', 'RIGPT',  NULL, NULL, 11, 1,    NULL, 11);

-- Flexible design screen, in screen order.
INSERT INTO Field (Screen, Name, Class, Type, Seq, SolveFor, Equation, FieldOrder) VALUES
    ('DeF', 'SN',      NULL, NULL, 1, 1, NULL, 1),
    ('DeF', 'FLEXE18', NULL, NULL, 2, 1, NULL, 2),
    ('DeF', 'FLEXREL', NULL, NULL, 3, 1, NULL, 3),
    ('DeF', 'FLEXDEV', NULL, NULL, 4, 1, NULL, 4),
    ('DeF', 'RM',      NULL, NULL, 5, 1, NULL, 5),
    ('DeF', 'FLEXPO',  NULL, NULL, 6, 1, NULL, 6),
    ('DeF', 'FLEXPT',  NULL, NULL, 7, 1, NULL, 7);

-- Combined screen: the rigid side (drainage coefficient above k on the screen, k keeps solver
-- index 8), then the flexible side with indexes 12 to 18.
INSERT INTO Field (Screen, Name, Class, Type, Seq, SolveFor, Equation, FieldOrder) VALUES
    ('DeS', 'DEPTH',    NULL, NULL,  1, 1,    NULL,  1),
    ('DeS', 'RIGE18',   NULL, NULL,  2, 1,    NULL,  2),
    ('DeS', 'RIGREL',   NULL, NULL,  3, 1,    NULL,  3),
    ('DeS', 'RIGDEV',   NULL, NULL,  4, 1,    NULL,  4),
    ('DeS', 'MR',       NULL, NULL,  5, 1,    NULL,  5),
    ('DeS', 'EC',       NULL, NULL,  6, 1,    NULL,  6),
    ('DeS', 'J',        NULL, NULL,  7, 1,    NULL,  7),
    ('DeS', 'C',        NULL, NULL,  9, 1,    NULL,  8),
    ('DeS', 'K',        NULL, NULL,  8, 1,    NULL,  9),
    ('DeS', 'RIGPO',    NULL, NULL, 10, 1,    NULL, 10),
    ('DeS', 'RIGPT',    NULL, NULL, 11, 1,    NULL, 11),
    ('DeS', 'SN',       NULL, NULL, 12, 2,    NULL, 12),
    ('DeS', 'FLEXE18',  NULL, NULL, 13, 2,    NULL, 13),
    ('DeS', 'FLEXREL',  NULL, NULL, 14, 2,    NULL, 14),
    ('DeS', 'FLEXDEV',  NULL, NULL, 15, 2,    NULL, 15),
    ('DeS', 'RM',       NULL, NULL, 16, 2,    NULL, 16),
    ('DeS', 'FLEXPO',   NULL, NULL, 17, 2,    NULL, 17),
    ('DeS', 'FLEXPT',   NULL, NULL, 18, 2,    NULL, 18);

-- The design variables. Only the slab thickness has the range 0 to 20 (inches): the field
-- protocol shows the minimum concrete thickness note for that range alone.
INSERT INTO Variable (Name, Format, Dim1, Dim2, Units, Low, High, LowMetric, HighMetric,
                      "Desc", HelpText, HelpHead) VALUES
    ('DEPTH', '0.00', NULL, NULL, 'in', 0, 20, 0, 508,
     'PCC Slab Thickness',
     'Thickness D of the portland cement concrete slab. Solve For finds the thickness that '
     || 'carries the design ESAL by trial; the result is kept between 4 and 20 inches '
     || '(100 and 508 mm). AASHTO recommends at least 4 inches (100 mm) of concrete.',
     'PCC Slab Thickness'),
    ('RIGE18', '#,##0', NULL, NULL, '18 kip ESAL''s', 1000, 1000000000, 1000, 1000000000,
     'Rigid Design ESAL',
     'Cumulative 18-kip (80 kN) equivalent single axle loads W18 in the design lane over the '
     || 'performance period, computed with rigid load equivalency factors. The traffic screens '
     || 'store it when an ESAL is determined from axle, vehicle or traffic-factor data.',
     'Rigid Design ESAL'),
    ('RIGREL', '0.00', NULL, NULL, 'percent', 50, 99.99, 50, 99.99,
     'Rigid Reliability',
     'Probability R that the pavement lasts the design period. Accepted values: 50 to '
     || '99.99 %. Recommended levels: '
     || 'interstates and freeways 80 to 99.9 %, principal arterials 75 to 99 %, collectors '
     || '75 to 95 %, local roads 50 to 80 % (lower values for rural roads).',
     'Rigid Design Reliability'),
    ('RIGDEV', '0.00', NULL, NULL, 'No Units', 0.20, 0.60, 0.20, 0.60,
     'Rigid Overall Standard Deviation',
     'Overall standard deviation S0 of the traffic prediction and the pavement performance. '
     || 'The guide recommends 0.30 to 0.40 for rigid pavements: about 0.35 for new '
     || 'construction, 0.39 when the traffic variance is included; its design example uses '
     || '0.29.',
     'Rigid Overall Standard Deviation'),
    ('MR', '#,##0.0', NULL, NULL, 'psi', 300, 1200, 2.0, 8.3,
     'Concrete Modulus of Rupture',
     'Mean 28-day flexural strength S''c of the concrete from third-point loading, typically '
     || '600 to 850 psi (4.1 to 5.9 MPa).',
     'Concrete Modulus of Rupture'),
    ('EC', '#,##0', NULL, NULL, 'psi', 1000000, 10000000, 6890, 68950,
     'Concrete Modulus of Elasticity',
     'Elastic modulus Ec of the concrete, typically 3,000,000 to 6,000,000 psi '
     || '(21,000 to 41,000 MPa). Estimate: Ec = 57,000 x (f''c)^0.5 psi from the compressive '
     || 'strength; the help button fills an empty value with 6,750 x the modulus of rupture.',
     'Concrete Modulus of Elasticity'),
    ('J', '0.00', NULL, NULL, 'No Units', 2.2, 4.4, 2.2, 4.4,
     'Load Transfer Coefficient, J',
     'Load transfer coefficient J for joints and cracks. Asphalt shoulder: 3.2 with dowels, '
     || '3.8 to 4.4 without. Tied concrete shoulder: 2.5 to 3.1 with dowels, 3.6 to 4.2 '
     || 'without. Continuously reinforced: 2.9 to 3.2 (asphalt) or 2.3 to 2.9 (tied concrete).',
     'Load Transfer Coefficient'),
    ('K', '#,##0.0', NULL, NULL, 'pci', 10, 2000, 2.7, 543,
     'Modulus of Subgrade Reaction, k',
     'Effective modulus of subgrade reaction k under the slab, allowing for the subbase, '
     || 'seasonal variation, depth to bedrock and loss of support. The help button opens the '
     || 'composite k-value calculator.',
     'Modulus of Subgrade Reaction'),
    ('C', '0.00', NULL, NULL, 'No Units', 0.70, 1.25, 0.70, 1.25,
     'Drainage Coefficient, Cd',
     'Drainage coefficient Cd from the quality of drainage and the percent of time the '
     || 'structure is near saturation: excellent drainage 1.10 to 1.25, good 1.00 to 1.20, '
     || 'fair 0.90 to 1.15, poor 0.80 to 1.10, very poor 0.70 to 1.00.',
     'Drainage Coefficient'),
    ('RIGPO', '0.00', NULL, NULL, 'No Units', 0, 5, 0, 5,
     'Rigid Initial Serviceability, Po',
     'Present serviceability index right after construction, on the scale 0 to 5; 4.5 at the '
     || 'AASHO Road Test for rigid pavements. It must be above the terminal serviceability.',
     'Rigid Initial Serviceability'),
    ('RIGPT', '0.00', NULL, NULL, 'No Units', 0, 5, 0, 5,
     'Rigid Terminal Serviceability, Pt',
     'Lowest serviceability index tolerated before rehabilitation: 2.5 or higher for major '
     || 'highways, 2.0 for lower traffic roads. It must be below the initial serviceability.',
     'Rigid Terminal Serviceability'),
    ('SN', '0.00', NULL, NULL, 'ESN', 0, 15, 0, 381,
     'Structural Number',
     'Structural number SN of the whole flexible structure above the subgrade: the sum of '
     || 'each layer''s coefficient x thickness x drainage coefficient. Solve For finds the SN '
     || 'that carries the design ESAL; Layer Determ. divides it into layer thicknesses.',
     'Structural Number'),
    ('FLEXE18', '#,##0', NULL, NULL, '18 kip ESAL''s', 1000, 1000000000, 1000, 1000000000,
     'Flexible Design ESAL',
     'Cumulative 18-kip (80 kN) equivalent single axle loads W18 in the design lane over the '
     || 'performance period, computed with flexible load equivalency factors. The traffic '
     || 'screens store it when an ESAL is determined from axle, vehicle or traffic-factor data.',
     'Flexible Design ESAL'),
    ('FLEXREL', '0.00', NULL, NULL, 'percent', 50, 99.99, 50, 99.99,
     'Flexible Reliability',
     'Probability R that the pavement lasts the design period. Accepted values: 50 to '
     || '99.99 %. Recommended levels: '
     || 'interstates and freeways 80 to 99.9 %, principal arterials 75 to 99 %, collectors '
     || '75 to 95 %, local roads 50 to 80 % (lower values for rural roads).',
     'Flexible Design Reliability'),
    ('FLEXDEV', '0.00', NULL, NULL, 'No Units', 0.20, 0.60, 0.20, 0.60,
     'Flexible Overall Standard Deviation',
     'Overall standard deviation S0 of the traffic prediction and the pavement performance. '
     || 'The guide recommends 0.40 to 0.50 for flexible pavements: about 0.45 for new '
     || 'construction, 0.49 when the traffic variance is included.',
     'Flexible Overall Standard Deviation'),
    ('RM', '#,##0.0', NULL, NULL, 'psi', 1000, 100000, 6.8, 690,
     'Soil Resilient Modulus',
     'Effective roadbed soil resilient modulus MR, weighted for the seasons by the relative '
     || 'damage. Estimate for fine-grained soils: MR = 1,500 x CBR psi. The help button opens '
     || 'the calculator that estimates it from the CBR value or the R-value.',
     'Soil Resilient Modulus'),
    ('FLEXPO', '0.00', NULL, NULL, 'No Units', 0, 5, 0, 5,
     'Flexible Initial Serviceability, Po',
     'Present serviceability index right after construction, on the scale 0 to 5; 4.2 at the '
     || 'AASHO Road Test for flexible pavements. It must be above the terminal serviceability.',
     'Flexible Initial Serviceability'),
    ('FLEXPT', '0.00', NULL, NULL, 'No Units', 0, 5, 0, 5,
     'Flexible Terminal Serviceability, Pt',
     'Lowest serviceability index tolerated before rehabilitation: 2.5 or higher for major '
     || 'highways, 2.0 for lower traffic roads. It must be below the initial serviceability.',
     'Flexible Terminal Serviceability'),
    -- Names the variable into which the layer thickness determination hands back its total
    -- structural number; the design screens store "SN" in it.
    ('SNCarry', NULL, NULL, NULL, 'No Units', NULL, NULL, NULL, NULL,
     'Structural Number Target', NULL, NULL);
