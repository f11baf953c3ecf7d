-- Overlay design screens solved with the flexible equation (AC overlay of AC pavement, OvAA; AC
-- overlay of fractured PCC pavement, OvAFP) and the whitetopping screen (OvWT).
-- Seq is the position of the variable in the list the screen hands to its equation solver;
-- SolveFor 1 names the status display. The output rows come in the order the values depend on
-- each other: the effective structural number before the overlay thickness. The future
-- structural number carries no key, so that it and the thickness never recompute each other.
-- Metric bounds are the English bounds converted and rounded outward.

INSERT INTO Screen (Name, Description) VALUES
    ('OvAA', 'AC Overlay of AC Pavement'),
    ('OvAFP', 'AC Overlay of Fractured PCC Pavement'),
    ('OvWT', 'Whitetopping Design');

INSERT INTO Field (Screen, Name, Class, Type, Seq, SolveFor, Equation, FieldOrder) VALUES
    ('OvAA', 'ACACFUTSN', NULL, NULL, 1,    1,    NULL,        1),
    ('OvAA', 'FLEXE18',   NULL, NULL, 2,    1,    NULL,        2),
    ('OvAA', 'ACACREL',   NULL, NULL, 3,    1,    NULL,        3),
    ('OvAA', 'ACACDEV',   NULL, NULL, 4,    1,    NULL,        4),
    ('OvAA', 'EXISTRM',   NULL, NULL, 5,    1,    NULL,        5),
    ('OvAA', 'ACACPO',    NULL, NULL, 6,    1,    NULL,        6),
    ('OvAA', 'ACACPT',    NULL, NULL, 7,    1,    NULL,        7),
    ('OvAA', 'NDTEFFSN',  NULL, NULL, NULL, NULL, NULL,        8),
    ('OvAA', 'CONDEFFSN', NULL, NULL, NULL, NULL, NULL,        9),
    ('OvAA', 'ACACOLLC',  NULL, NULL, NULL, NULL, NULL,       10),
    ('OvAA', 'ACACEFFSN', NULL, 'O',  NULL, NULL, 'ACACEFFSN', 11),
    ('OvAA', 'ACACTHICK', NULL, 'O',  NULL, NULL, 'ACACTHICK', 12);

INSERT INTO Field (Screen, Name, Class, Type, Seq, SolveFor, Equation, FieldOrder) VALUES
    ('OvAFP', 'ACCSFUTSN', NULL, NULL, 1,    1,    NULL,        1),
    ('OvAFP', 'FLEXE18',   NULL, NULL, 2,    1,    NULL,        2),
    ('OvAFP', 'ACCSREL',   NULL, NULL, 3,    1,    NULL,        3),
    ('OvAFP', 'ACCSDEV',   NULL, NULL, 4,    1,    NULL,        4),
    ('OvAFP', 'EXISTRM2',  NULL, NULL, 5,    1,    NULL,        5),
    ('OvAFP', 'ACCSPO',    NULL, NULL, 6,    1,    NULL,        6),
    ('OvAFP', 'ACCSPT',    NULL, NULL, 7,    1,    NULL,        7),
    ('OvAFP', 'CSPCLT',    NULL, NULL, NULL, NULL, NULL,        8),
    ('OvAFP', 'CSPCLC',    NULL, NULL, NULL, NULL, NULL,        9),
    ('OvAFP', 'CSPCDC',    NULL, NULL, NULL, NULL, NULL,       10),
    ('OvAFP', 'SUBLT',     NULL, NULL, NULL, NULL, NULL,       11),
    ('OvAFP', 'SUBLC',     NULL, NULL, NULL, NULL, NULL,       12),
    ('OvAFP', 'SUBDC',     NULL, NULL, NULL, NULL, NULL,       13),
    ('OvAFP', 'ACCSOLLC',  NULL, NULL, NULL, NULL, NULL,       14),
    ('OvAFP', 'ACCSEFFSN', NULL, 'O',  NULL, NULL, 'ACCSEFFSN', 15),
    ('OvAFP', 'ACCSTHICK', NULL, 'O',  NULL, NULL, 'ACCSTHICK', 16);

INSERT INTO Field (Screen, Name, Class, Type, Seq, SolveFor, Equation, FieldOrder) VALUES
    ('OvWT', 'WTDEPTH',  NULL, NULL,  1, 1, NULL,  1),
    ('OvWT', 'RIGE18',   NULL, NULL,  2, 1, NULL,  2),
    ('OvWT', 'OLRIGREL', NULL, NULL,  3, 1, NULL,  3),
    ('OvWT', 'OLRIGDEV', NULL, NULL,  4, 1, NULL,  4),
    ('OvWT', 'OLMR',     NULL, NULL,  5, 1, NULL,  5),
    ('OvWT', 'OLEC',     NULL, NULL,  6, 1, NULL,  6),
    ('OvWT', 'OLJ',      NULL, NULL,  7, 1, NULL,  7),
    ('OvWT', 'EXISTK',   NULL, NULL,  8, 1, NULL,  8),
    ('OvWT', 'EXISTC',   NULL, NULL,  9, 1, NULL,  9),
    ('OvWT', 'OLFUTPO',  NULL, NULL, 10, 1, NULL, 10),
    ('OvWT', 'OLFUTPT',  NULL, NULL, 11, 1, NULL, 11);

-- The overlay variables of these screens.
INSERT INTO Variable (Name, Format, Dim1, Dim2, Units, Low, High, LowMetric, HighMetric,
                      "Desc", HelpText, HelpHead) VALUES
    ('ACACFUTSN', '0.00', NULL, NULL, 'ESN', 0, 30, 0, 762,
     'Future Structural Number, SNf',
     'Structural number SNf the pavement needs to carry the future traffic, from the flexible '
     || 'design equation with the resilient modulus of the existing subgrade. Solve For finds it '
     || 'by trial.',
     'Future Structural Number'),
    ('ACACREL', '0.00', NULL, NULL, 'percent', 50, 99.99, 50, 99.99,
     'AC Overlay Reliability',
     'Design reliability R of the overlay. Accepted values: 50 to 99.99 %. Recommended: 80 to '
     || '99.9 for interstates and freeways, 75 to 95 for arterials and collectors, 50 to 80 for '
     || 'local roads.',
     'AC Overlay Reliability'),
    ('ACACDEV', '0.00', NULL, NULL, 'No Units', 0.30, 0.50, 0.30, 0.50,
     'AC Overlay Overall Standard Deviation',
     'Overall standard deviation S0 of the traffic prediction and the performance of the '
     || 'overlaid pavement; about 0.49 for AC overlays when the traffic variance is included.',
     'AC Overlay Overall Standard Deviation'),
    ('ACACPO', '0.00', NULL, NULL, 'No Units', 0, 5, 0, 5,
     'AC Overlay Initial Serviceability, Po',
     'Serviceability index right after the overlay is placed, on the scale 0 to 5 (about 4.2 '
     || 'for an AC overlay). It must be above the terminal serviceability.',
     'AC Overlay Initial Serviceability'),
    ('ACACPT', '0.00', NULL, NULL, 'No Units', 0, 5, 0, 5,
     'AC Overlay Terminal Serviceability, Pt',
     'Serviceability index at which the overlay needs rehabilitation: 2.5 or more for major '
     || 'highways, 2.0 for lower traffic roads. It must be below the initial serviceability.',
     'AC Overlay Terminal Serviceability'),
    ('ACACOLLC', '0.00', NULL, NULL, 'No Units', 0, 1, 0, 1,
     'AC Overlay Layer Coefficient',
     'Structural layer coefficient of the asphalt concrete overlay, typically 0.40 to 0.44. '
     || 'The help button opens the chart that reads it from the modulus of the mix.',
     'AC Overlay Layer Coefficient'),
    ('ACACEFFSN', '0.00', NULL, NULL, 'ESN', 0, 15, 0, 381,
     'Effective Structural Number for Analysis',
     'Effective structural number SNeff of the existing pavement used for the overlay: the '
     || 'estimate from deflection tests or from the condition survey, the smaller one when both '
     || 'are given.',
     'Effective Structural Number for Analysis'),
    ('ACACTHICK', '0.00', NULL, NULL, 'in', 0, 30, 0, 762,
     'AC Overlay Thickness',
     'Thickness of the asphalt concrete overlay: Dol = (SNf - SNeff) / aol, kept between 0 and '
     || '30 inches (762 mm); 0 when the existing pavement is strong enough.',
     'AC Overlay Thickness'),
    ('ACCSFUTSN', '0.00', NULL, NULL, 'ESN', 0, 30, 0, 762,
     'Future Structural Number, SNf',
     'Structural number SNf the pavement needs to carry the future traffic, from the flexible '
     || 'design equation with the resilient modulus of the subgrade. Solve For finds it by trial.',
     'Future Structural Number'),
    ('ACCSREL', '0.00', NULL, NULL, 'percent', 50, 99.99, 50, 99.99,
     'Overlay Reliability',
     'Design reliability R of the overlay. Accepted values: 50 to 99.99 %. Recommended: 80 to '
     || '99.9 for interstates and freeways, 75 to 95 for arterials and collectors, 50 to 80 for '
     || 'local roads.',
     'Overlay Reliability'),
    ('ACCSDEV', '0.00', NULL, NULL, 'No Units', 0.30, 0.50, 0.30, 0.50,
     'AC Overlay Overall Standard Deviation',
     'Overall standard deviation S0 of the traffic prediction and the performance of the '
     || 'overlaid pavement; about 0.49 for AC overlays when the traffic variance is included.',
     'AC Overlay Overall Standard Deviation'),
    ('ACCSPO', '0.00', NULL, NULL, 'No Units', 0, 5, 0, 5,
     'AC Overlay Initial Serviceability, Po',
     'Serviceability index right after the overlay is placed, on the scale 0 to 5 (about 4.2 '
     || 'for an AC overlay). It must be above the terminal serviceability.',
     'AC Overlay Initial Serviceability'),
    ('ACCSPT', '0.00', NULL, NULL, 'No Units', 0, 5, 0, 5,
     'AC Overlay Terminal Serviceability, Pt',
     'Serviceability index at which the overlay needs rehabilitation: 2.5 or more for major '
     || 'highways, 2.0 for lower traffic roads. It must be below the initial serviceability.',
     'AC Overlay Terminal Serviceability'),
    ('CSPCLT', '0.00', NULL, NULL, 'in', 0, 20, 0, 508,
     'Fractured Slab Thickness',
     'Thickness of the fractured concrete slab, taken over from the existing slab thickness '
     || 'each time the screen is activated.',
     'Fractured Slab Thickness'),
    ('CSPCLC', '0.00', NULL, NULL, 'No Units', 0, 1, 0, 1,
     'Fractured Slab Layer Coefficient',
     'Structural layer coefficient of the fractured slab: 0.20 to 0.35 for a break/seat or '
     || 'crack/seat jointed slab, 0.14 to 0.30 for a rubblized slab of any type.',
     'Fractured Slab Layer Coefficient'),
    ('CSPCDC', '0.00', NULL, NULL, 'No Units', 0.40, 1.40, 0.40, 1.40,
     'Fractured Slab Drainage Coefficient',
     'Drainage coefficient m of the fractured slab, from the quality of drainage and the time '
     || 'the layer is near saturation: 1.40 for excellent drainage down to 0.40 for very poor.',
     'Fractured Slab Drainage Coefficient'),
    ('SUBLT', '0.00', NULL, NULL, 'in', 0, 36, 0, 915,
     'Subbase Thickness',
     'Thickness of the existing subbase under the fractured slab; 0 when there is none.',
     'Subbase Thickness'),
    ('SUBLC', '0.00', NULL, NULL, 'No Units', 0, 1, 0, 1,
     'Subbase Layer Coefficient',
     'Structural layer coefficient of the existing subbase, typically 0.05 to 0.14 for a '
     || 'granular subbase, lower where it is contaminated or degraded.',
     'Subbase Layer Coefficient'),
    ('SUBDC', '0.00', NULL, NULL, 'No Units', 0.40, 1.40, 0.40, 1.40,
     'Subbase Drainage Coefficient',
     'Drainage coefficient m of the existing subbase: 1.40 for excellent drainage down to 0.40 '
     || 'for very poor.',
     'Subbase Drainage Coefficient'),
    ('ACCSOLLC', '0.00', NULL, NULL, 'No Units', 0, 1, 0, 1,
     'AC Overlay Layer Coefficient',
     'Structural layer coefficient of the asphalt concrete overlay, typically 0.40 to 0.44.',
     'AC Overlay Layer Coefficient'),
    ('ACCSEFFSN', '0.00', NULL, NULL, 'ESN', 0, 15, 0, 381,
     'Effective Structural Number',
     'Effective structural number of the fractured slab and the subbase: the sum of thickness '
     || 'x layer coefficient x drainage coefficient of both, kept between 0.25 and 15.',
     'Effective Structural Number'),
    ('ACCSTHICK', '0.00', NULL, NULL, 'in', 0, 30, 0, 762,
     'AC Overlay Thickness',
     'Thickness of the asphalt concrete overlay: Dol = (SNf - SNeff) / aol, kept between 0 and '
     || '30 inches (762 mm).',
     'AC Overlay Thickness'),
    ('WTDEPTH', '0.00', NULL, NULL, 'in', 0, 20, 0, 508,
     'Whitetopping Thickness',
     'Thickness of the concrete slab placed on the existing pavement. Solve For finds it by '
     || 'trial from the rigid design equation; it is kept between 4 and 20 inches (100 and 508 '
     || 'mm).',
     'Whitetopping Thickness'),
    ('OLRIGREL', '0.00', NULL, NULL, 'percent', 50, 99.99, 50, 99.99,
     'PCC Overlay Reliability',
     'Design reliability R of the concrete overlay. Accepted values: 50 to 99.99 %. '
     || 'Recommended: 80 to 99.9 for interstates and freeways, 75 to 95 for arterials and '
     || 'collectors, 50 to 80 for local roads.',
     'PCC Overlay Reliability'),
    ('OLRIGDEV', '0.00', NULL, NULL, 'No Units', 0.30, 0.50, 0.30, 0.50,
     'PCC Overlay Overall Standard Deviation',
     'Overall standard deviation S0 of the traffic prediction and the performance of the '
     || 'concrete overlay; about 0.39 when the traffic variance is included.',
     'PCC Overlay Overall Standard Deviation'),
    ('OLMR', '#,##0.0', NULL, NULL, 'psi', 300, 1200, 2.0, 8.3,
     'Overlay Concrete Modulus of Rupture',
     'Mean 28-day flexural strength S''c of the overlay concrete, typically 600 to 850 psi (4.1 '
     || 'to 5.9 MPa).',
     'Overlay Concrete Modulus of Rupture'),
    ('OLEC', '#,##0', NULL, NULL, 'psi', 1000000, 10000000, 6890, 68950,
     'Overlay Concrete Modulus of Elasticity',
     'Elastic modulus Ec of the overlay concrete, typically 3,000,000 to 6,000,000 psi (21,000 '
     || 'to 41,000 MPa). The help button fills an empty value with 6,750 x the modulus of '
     || 'rupture.',
     'Overlay Concrete Modulus of Elasticity'),
    ('OLJ', '0.00', NULL, NULL, 'No Units', 2.2, 4.4, 2.2, 4.4,
     'Overlay Load Transfer Coefficient, J',
     'Load transfer coefficient J of the overlay''s joints: 3.2 with dowels and an asphalt '
     || 'shoulder, 2.5 to 3.1 with dowels and a tied concrete shoulder, up to 4.4 without dowels.',
     'Overlay Load Transfer Coefficient'),
    ('OLFUTPO', '0.00', NULL, NULL, 'No Units', 0, 5, 0, 5,
     'PCC Overlay Initial Serviceability, Po',
     'Serviceability index right after the concrete overlay is placed, on the scale 0 to 5 '
     || '(about 4.5). It must be above the terminal serviceability.',
     'PCC Overlay Initial Serviceability'),
    ('OLFUTPT', '0.00', NULL, NULL, 'No Units', 0, 5, 0, 5,
     'PCC Overlay Terminal Serviceability, Pt',
     'Serviceability index at which the overlay needs rehabilitation: 2.5 or more for major '
     || 'highways, 2.0 for lower traffic roads. It must be below the initial serviceability.',
     'PCC Overlay Terminal Serviceability');

-- Values of the existing pavement that only these screens enter.
INSERT INTO Variable (Name, Format, Dim1, Dim2, Units, Low, High, LowMetric,
                      HighMetric, "Desc", HelpText, HelpHead) VALUES
    ('EXISTRM2', '#,##0.0', NULL, NULL, 'psi', 1000, 100000, 6.8, 690,
     'Subgrade Resilient Modulus',
     'Effective resilient modulus of the subgrade under the fractured slab. The help button '
     || 'opens the calculator that estimates it from the CBR value or the R-value.',
     'Subgrade Resilient Modulus'),
    ('NDTEFFSN', '0.00', NULL, NULL, 'ESN', 0, 15, 0, 381,
     'Effective SN from Deflection Tests',
     'Effective structural number of the existing pavement from deflection tests. The help '
     || 'button opens its calculator.',
     'Effective SN from Deflection Tests'),
    ('CONDEFFSN', '0.00', NULL, NULL, 'ESN', 0, 15, 0, 381,
     'Effective SN from the Condition Survey',
     'Effective structural number of the existing pavement from a condition survey of its '
     || 'layers. The help button opens its calculator.',
     'Effective SN from the Condition Survey');
