-- Project window: its own screen name and the two field pages it takes the screen names of,
-- the project identification fields (InfForm) and the economic factors (EcFa).
-- The identification fields are free text: no format, no unit, no bounds.
-- The rates are percent per year; the discount rate is computed from the interest and inflation
-- rates by its calculation key, and a typed value stands until a rate is committed again.
-- The analysis periods are shown and printed as stored, because a period need not be whole.

INSERT INTO Screen (Name, Description) VALUES
    ('TabForm', 'Project Window'),
    ('InfForm', 'Project Identification'),
    ('EcFa',    'Economic Factors');

INSERT INTO Field (Screen, Name, Class, Type, Seq, SolveFor, Equation, FieldOrder) VALUES
    ('InfForm', 'Agency',     NULL, NULL, 1, NULL, NULL, 1),
    ('InfForm', 'Company',    NULL, NULL, 2, NULL, NULL, 2),
    ('InfForm', 'Contractor', NULL, NULL, 3, NULL, NULL, 3),
    ('InfForm', 'JobNumber',  NULL, NULL, 4, NULL, NULL, 4),
    ('InfForm', 'Location',   NULL, NULL, 5, NULL, NULL, 5),
    ('InfForm', 'Engineer',   NULL, NULL, 6, NULL, NULL, 6),
    ('InfForm', 'State',      NULL, NULL, 7, NULL, NULL, 7);

INSERT INTO Field (Screen, Name, Class, Type, Seq, SolveFor, Equation, FieldOrder) VALUES
    ('EcFa', 'InterestRate',    NULL, NULL, 1, NULL, NULL,           1),
    ('EcFa', 'InflationRate',   NULL, NULL, 2, NULL, NULL,           2),
    ('EcFa', 'AnalysisPeriodA', NULL, NULL, 3, NULL, NULL,           3),
    ('EcFa', 'AnalysisPeriodB', NULL, NULL, 4, NULL, NULL,           4),
    ('EcFa', 'DiscountRate',    NULL, 'O',  5, NULL, 'DISCOUNTRATE', 5);

INSERT INTO Variable (Name, Format, Dim1, Dim2, Units, Low, High, LowMetric, HighMetric,
                      "Desc", HelpText, HelpHead) VALUES
    ('Agency', '@', NULL, NULL, NULL, NULL, NULL, NULL, NULL,
     'Agency',
     'The agency that owns the pavement or commissions the design. Any text; it heads the '
     || 'reports.',
     'Agency'),
    ('Company', '@', NULL, NULL, NULL, NULL, NULL, NULL, NULL,
     'Company',
     'The company that prepares the design. Any text; it is printed on the reports.',
     'Company'),
    ('Contractor', '@', NULL, NULL, NULL, NULL, NULL, NULL, NULL,
     'Contractor',
     'The contractor of the project, when known. Any text.',
     'Contractor'),
    ('JobNumber', '@', NULL, NULL, NULL, NULL, NULL, NULL, NULL,
     'Project Description',
     'A short description of the project: route, section, job number. Any text; it '
     || 'identifies the project on every report.',
     'Project Description'),
    ('Location', '@', NULL, NULL, NULL, NULL, NULL, NULL, NULL,
     'Location',
     'Where the pavement lies: county, city, station limits. Any text.',
     'Location'),
    ('Engineer', '@', NULL, NULL, NULL, NULL, NULL, NULL, NULL,
     'Engineer',
     'The engineer responsible for the design. Any text.',
     'Engineer'),
    ('State', '@', NULL, NULL, NULL, NULL, NULL, NULL, NULL,
     'State',
     'The state of the project. Kept with the project; not edited on the project window.',
     'State'),
    ('InterestRate', '#0.00', NULL, NULL, 'percent', 0, 25, 0, 25,
     'Interest Rate',
     'The interest rate, in percent per year, at which money could be invested. With the '
     || 'inflation rate it gives the discount rate of the life-cycle cost analysis. '
     || 'Typical values lie between 4 and 12 percent.',
     'Interest Rate'),
    ('InflationRate', '#0.00', NULL, NULL, 'percent', 0, 25, 0, 25,
     'Inflation Rate',
     'The expected general inflation rate, in percent per year. Costs entered in today''s '
     || 'money are inflated with it; with the interest rate it gives the discount rate. '
     || 'Typical values lie between 2 and 6 percent.',
     'Inflation Rate'),
    ('AnalysisPeriodA', 'General Number', NULL, NULL, 'years', 1, 100, 1, 100,
     'Analysis Period Pavement A',
     'The number of years over which the costs of pavement alternative A are compared. '
     || 'Both alternatives are usually analysed over the same period, commonly 20 to 50 '
     || 'years. Entering a period offers the cost information of alternative A.',
     'Analysis Period Pvmt. A'),
    ('AnalysisPeriodB', 'General Number', NULL, NULL, 'years', 1, 100, 1, 100,
     'Analysis Period Pavement B',
     'The number of years over which the costs of pavement alternative B are compared. '
     || 'Both alternatives are usually analysed over the same period, commonly 20 to 50 '
     || 'years. Entering a period offers the cost information of alternative B.',
     'Analysis Period Pvmt. B'),
    ('DiscountRate', '#0.00', NULL, NULL, 'percent', -25, 25, -25, 25,
     'Discount Rate',
     'The real discount rate, in percent per year, computed from the interest rate i and the '
     || 'inflation rate f as (i - f) / (1 + f / 100). Future costs are brought to present '
     || 'worth with it. It is recomputed whenever one of the two rates is changed.',
     'Discount Rate');
