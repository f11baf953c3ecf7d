-- Unit pairs shown by the screens. Values are stored in the English unit; the metric amount is
-- the English amount x Factor. Every Variable.Units names one English unit here, or one of the
-- unit-less names kept unconverted: 'No Units', 'percent', 'years', 'per mile' (distress
-- counts enter their curves as counted per mile), '' and Null.
-- Each name is used once: an English name is never a metric name and no two pairs share one.
INSERT INTO Convert (English, Metric, Factor) VALUES
    -- lengths and thicknesses
    ('in',            'mm',          25.4),
    ('ft',            'm',           0.3048),
    ('mi',            'km',          1.609344),
    ('mils',          'microns',     25.4),
    -- stresses, moduli and subgrade reaction
    ('psi',           'MPa',         0.00689476),
    ('pci',           'MPa/m',       0.271447),
    -- loads and masses
    ('kips',          'kN',          4.448222),
    ('lbs',           'N',           4.448222),
    ('lb',            'kg',          0.45359237),
    ('pcf',           'kg/m^3',      16.018463),
    -- traffic and structural number
    ('18 kip ESAL''s', '80kN ESAL''s', 1.0),
    ('ESN',           'MSN',         25.4),
    -- cost-item quantity units
    ('sq yd',         'sq m',        0.83612736),
    ('ton (e)',       'ton (m)',     0.90718474),
    ('In feet',       'In cm',       30.48),
    ('cu yd',         'cu m',        0.764554857984),
    ('gal',           'liter',       3.785411784);
