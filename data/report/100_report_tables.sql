-- Report tables of the report database. The writers only change the values of these rows
-- (TrAx alone is emptied and refilled); rows are stored in the order the writers fill them.

-- General information that every report prints.
CREATE TABLE GenInfo (
    Agency     TEXT COLLATE NOCASE,
    Company    TEXT COLLATE NOCASE,
    Contractor TEXT COLLATE NOCASE,
    JobNumber  TEXT COLLATE NOCASE,
    Location1  TEXT COLLATE NOCASE,
    Engineer   TEXT COLLATE NOCASE,
    -- Beside the project's texts: what heads every page of a report.
    Program     TEXT COLLATE NOCASE,  -- program name and version
    MadeOn      TEXT COLLATE NOCASE,  -- date and time the report was made
    ProjectFile TEXT COLLATE NOCASE,  -- the project file's name, without its folders
    uESAL       TEXT COLLATE NOCASE,  -- the unit of every ESAL figure in the run's unit system
    uSN         TEXT COLLATE NOCASE   -- the unit of every structural number, likewise
);
INSERT INTO GenInfo DEFAULT VALUES;

-- Traffic inputs that the three traffic reports print.
CREATE TABLE TrFa (
    TRAFFICDEPTH  DOUBLE,
    uTRAFFICDEPTH TEXT COLLATE NOCASE,
    TRAFFICSN     DOUBLE,
    PT            DOUBLE,
    Life          DOUBLE,
    GrowthRate    DOUBLE,
    TrPer         TEXT COLLATE NOCASE,
    TRLANDIS      TEXT COLLATE NOCASE,
    TRDIRDIS      TEXT COLLATE NOCASE,
    trFacType     TEXT COLLATE NOCASE
);
INSERT INTO TrFa DEFAULT VALUES;

-- ESAL from traffic factors.
CREATE TABLE TrTr (
    TrInADTT     DOUBLE,
    TrInADT      DOUBLE,
    TrInPerTruck DOUBLE,
    TrInRESAL    DOUBLE,
    TrInFESAL    DOUBLE,
    RIGE18       DOUBLE,
    FLEXE18      DOUBLE
);
INSERT INTO TrTr DEFAULT VALUES;

-- ESAL from vehicle data: axle rows 51 to 70.
CREATE TABLE TrVe (
    AW51    DOUBLE,
    AW52    DOUBLE,
    AW53    DOUBLE,
    AW54    DOUBLE,
    AW55    DOUBLE,
    AW56    DOUBLE,
    AW57    DOUBLE,
    AW58    DOUBLE,
    AW59    DOUBLE,
    AW60    DOUBLE,
    AW61    DOUBLE,
    AW62    DOUBLE,
    AW63    DOUBLE,
    AW64    DOUBLE,
    AW65    DOUBLE,
    AW66    DOUBLE,
    AW67    DOUBLE,
    AW68    DOUBLE,
    AW69    DOUBLE,
    AW70    DOUBLE,
    AT51    TEXT COLLATE NOCASE,
    AT52    TEXT COLLATE NOCASE,
    AT53    TEXT COLLATE NOCASE,
    AT54    TEXT COLLATE NOCASE,
    AT55    TEXT COLLATE NOCASE,
    AT56    TEXT COLLATE NOCASE,
    AT57    TEXT COLLATE NOCASE,
    AT58    TEXT COLLATE NOCASE,
    AT59    TEXT COLLATE NOCASE,
    AT60    TEXT COLLATE NOCASE,
    AT61    TEXT COLLATE NOCASE,
    AT62    TEXT COLLATE NOCASE,
    AT63    TEXT COLLATE NOCASE,
    AT64    TEXT COLLATE NOCASE,
    AT65    TEXT COLLATE NOCASE,
    AT66    TEXT COLLATE NOCASE,
    AT67    TEXT COLLATE NOCASE,
    AT68    TEXT COLLATE NOCASE,
    AT69    TEXT COLLATE NOCASE,
    AT70    TEXT COLLATE NOCASE,
    NA53    DOUBLE,
    NA56    DOUBLE,
    NA59    DOUBLE,
    NA62    DOUBLE,
    NA65    DOUBLE,
    NA70    DOUBLE,
    RIGE18  DOUBLE,
    FLEXE18 DOUBLE,
    uAW     TEXT COLLATE NOCASE  -- beside the writer's fields: the unit of the axle loads
);
INSERT INTO TrVe DEFAULT VALUES;

-- ESAL from axle data: one row per axle group, rebuilt on every run.
CREATE TABLE TrAx (
    AxleType   TEXT COLLATE NOCASE,
    AxleWeight DOUBLE,
    NumOfAxles DOUBLE,  -- a count as the grid shows it: beyond 32 bits in a file edited by hand
    RE18       DOUBLE,
    FE18       DOUBLE,
    RIGE18     DOUBLE,
    FLEXE18    DOUBLE,
    uAxleWeight TEXT COLLATE NOCASE  -- beside the writer's fields: the unit of the axle load
);

-- Flexible design.
CREATE TABLE FlexPavementDesign (
    SN      DOUBLE,
    FLEXE18 DOUBLE,
    FLEXREL DOUBLE,
    FLEXDEV DOUBLE,
    RM      DOUBLE,
    FLEXPO  DOUBLE,
    FLEXPT  DOUBLE,
    uRM     TEXT COLLATE NOCASE,
    -- Beside the writer's fields: the layers' total SN and the layer screen's check of it.
    SSN            DOUBLE,
    StructureCheck TEXT COLLATE NOCASE
);
INSERT INTO FlexPavementDesign DEFAULT VALUES;

-- Layers 1 to 6 of the flexible design, in layer order.
CREATE TABLE LayerThickness (
    LDLayerNumber    DOUBLE,
    LDLayerMat       TEXT COLLATE NOCASE,
    LDLayerCoef      DOUBLE,
    LDDrainCoef      DOUBLE,
    LDLayerThick     DOUBLE,
    SN               DOUBLE,
    LDAdditThickness DOUBLE,
    -- Beside the writer's fields: the row's layer number and the unit of both thicknesses.
    LayerNo          INTEGER,
    uLDLayerThick    TEXT COLLATE NOCASE
);
INSERT INTO LayerThickness DEFAULT VALUES;
INSERT INTO LayerThickness DEFAULT VALUES;
INSERT INTO LayerThickness DEFAULT VALUES;
INSERT INTO LayerThickness DEFAULT VALUES;
INSERT INTO LayerThickness DEFAULT VALUES;
INSERT INTO LayerThickness DEFAULT VALUES;

-- Composite modulus of subgrade reaction inputs (rigid design and overlays).
CREATE TABLE ModulusOfSubgrade (
    MRSG  DOUBLE,
    MRSB  DOUBLE,
    SBD   DOUBLE,
    SGD   DOUBLE,
    LS    DOUBLE,
    K     DOUBLE,
    uMRSG TEXT COLLATE NOCASE,
    uMRSB TEXT COLLATE NOCASE,
    uSBD  TEXT COLLATE NOCASE,
    uSGD  TEXT COLLATE NOCASE,
    uK    TEXT COLLATE NOCASE,
    -- Beside the writers' fields: 1 when K is the calculator's result from the inputs above.
    KFromCalculator INTEGER
);
INSERT INTO ModulusOfSubgrade DEFAULT VALUES;

-- Rigid design.
CREATE TABLE Rigid (
    DEPTH  DOUBLE,
    RIGE18 DOUBLE,
    RIGREL DOUBLE,
    RIGDEV DOUBLE,
    MR     DOUBLE,
    EC     DOUBLE,
    J      DOUBLE,
    K      DOUBLE,
    C      DOUBLE,
    RIGPO  DOUBLE,
    RIGPT  DOUBLE,
    uDEPTH TEXT COLLATE NOCASE,
    uMR    TEXT COLLATE NOCASE,
    uEC    TEXT COLLATE NOCASE,
    uK     TEXT COLLATE NOCASE,
    uC     TEXT COLLATE NOCASE,
    -- Beside the writer's fields: what the page says when DEPTH is the 4 in minimum.
    MinimumNote TEXT
);
INSERT INTO Rigid DEFAULT VALUES;

-- Economic factors of the cost reports.
CREATE TABLE CostAnalysis (
    InterestRate    DOUBLE,
    InflationRate   DOUBLE,
    DiscountRate    DOUBLE,
    AnalysisPeriodA DOUBLE,
    AnalysisPeriodB DOUBLE,
    RehabPresentWorthA DOUBLE, -- beside the writer's fields: the present worth of the
    RehabPresentWorthB DOUBLE  -- maintenance and rehabilitation rows, as their page totals it
);
INSERT INTO CostAnalysis DEFAULT VALUES;

-- Cost items of alternative A: row 1 the initial cost, rows 2 to 11 the rehabilitation items 1 to 10;
-- the writer adds the rows of the items beyond them.
CREATE TABLE PavementA (
    PavDesc       TEXT COLLATE NOCASE,
    MaintYear     TEXT COLLATE NOCASE,
    MaintItem     TEXT COLLATE NOCASE,
    MaintQuantity DOUBLE,
    MaintUnitCost DOUBLE,
    MAintItemCost DOUBLE,
    PWCostM       DOUBLE,
    Number        SMALLINT,
    MaintUnit     TEXT COLLATE NOCASE, -- beside the writer's fields: the quantity's unit,
    MaintQuantityText TEXT,            -- and the quantity and unit cost as the page shows them
    MaintUnitCostText TEXT
);
INSERT INTO PavementA DEFAULT VALUES;
INSERT INTO PavementA DEFAULT VALUES;
INSERT INTO PavementA DEFAULT VALUES;
INSERT INTO PavementA DEFAULT VALUES;
INSERT INTO PavementA DEFAULT VALUES;
INSERT INTO PavementA DEFAULT VALUES;
INSERT INTO PavementA DEFAULT VALUES;
INSERT INTO PavementA DEFAULT VALUES;
INSERT INTO PavementA DEFAULT VALUES;
INSERT INTO PavementA DEFAULT VALUES;
INSERT INTO PavementA DEFAULT VALUES;

-- Cost items of alternative B, as PavementA.
CREATE TABLE PavementB (
    PavDesc       TEXT COLLATE NOCASE,
    MaintYear     TEXT COLLATE NOCASE,
    MaintItem     TEXT COLLATE NOCASE,
    MaintQuantity DOUBLE,
    MaintUnitCost DOUBLE,
    MAintItemCost DOUBLE,
    PWCostM       DOUBLE,
    Number        SMALLINT,
    MaintUnit     TEXT COLLATE NOCASE, -- beside the writer's fields: the quantity's unit,
    MaintQuantityText TEXT,            -- and the quantity and unit cost as the page shows them
    MaintUnitCostText TEXT
);
INSERT INTO PavementB DEFAULT VALUES;
INSERT INTO PavementB DEFAULT VALUES;
INSERT INTO PavementB DEFAULT VALUES;
INSERT INTO PavementB DEFAULT VALUES;
INSERT INTO PavementB DEFAULT VALUES;
INSERT INTO PavementB DEFAULT VALUES;
INSERT INTO PavementB DEFAULT VALUES;
INSERT INTO PavementB DEFAULT VALUES;
INSERT INTO PavementB DEFAULT VALUES;
INSERT INTO PavementB DEFAULT VALUES;
INSERT INTO PavementB DEFAULT VALUES;

-- Adjustment factors of the overlay reports with their condition descriptions: APDETTOT holds
-- the reported overlay's durability factor, APBOLFJC its fatigue factor (empty where it has none).
CREATE TABLE OverlayAdjFactor (
    APDETJTS            DOUBLE,
    APDETCRKS           DOUBLE,
    APDETPNCH           DOUBLE,
    APDETEXP            DOUBLE,
    APDETTOT            DOUBLE,
    APBOLFJC            DOUBLE,
    DurabilityAdjFactor TEXT COLLATE NOCASE,
    FatigueAdjFactor    TEXT COLLATE NOCASE,
    -- Beside the writer's fields: 1 when the counts are those the overlay's joint and crack
    -- factor was computed from (else they are empty), and the counts' unit.
    CountsGiveFjc       INTEGER,
    uAPDETJTS           TEXT COLLATE NOCASE
);
INSERT INTO OverlayAdjFactor DEFAULT VALUES;

-- AC overlay of AC pavement.
CREATE TABLE OvAA (
    ACACFUTSN  DOUBLE,
    FLEXE18    DOUBLE,
    ACACREL    DOUBLE,
    ACACDEV    DOUBLE,
    EXISTRM    DOUBLE,
    ACACPO     DOUBLE,
    ACACPT     DOUBLE,
    NDTEFFSN   DOUBLE,
    CONDEFFSN  DOUBLE,
    ACACOLLC   DOUBLE,
    ACEFFSN    DOUBLE,
    ACACTHICK  DOUBLE,
    uACACREL   TEXT COLLATE NOCASE,
    uEXISTRM   TEXT COLLATE NOCASE,
    uACACTHICK TEXT COLLATE NOCASE
);
INSERT INTO OvAA DEFAULT VALUES;

-- AC overlay of fractured PCC pavement.
CREATE TABLE OvAFP (
    ACCSFUTSN  DOUBLE,
    FLEXE18    DOUBLE,
    ACCSREL    DOUBLE,
    ACCSDEV    DOUBLE,
    EXISTRM    DOUBLE,
    ACCSPO     DOUBLE,
    ACCSPT     DOUBLE,
    CSPCLT     DOUBLE,
    CSPCLC     DOUBLE,
    CSPCDC     DOUBLE,
    SUBLT      DOUBLE,
    SUBLC      DOUBLE,
    SUBDC      DOUBLE,
    ACCSEFFSN  DOUBLE,
    ACCSTHICK  DOUBLE,
    ACCSOLLC   DOUBLE,
    uACCSREL   TEXT COLLATE NOCASE,
    uEXISTRM   TEXT COLLATE NOCASE,
    uCSPCLT    TEXT COLLATE NOCASE,
    uSUBLT     TEXT COLLATE NOCASE,
    uACCSTHICK TEXT COLLATE NOCASE
);
INSERT INTO OvAFP DEFAULT VALUES;

-- AC overlay of AC/PCC pavement.
CREATE TABLE OvAAP (
    ACACPCFUTD  DOUBLE,
    RIGE18      DOUBLE,
    ACACPCREL   DOUBLE,
    ACACPCDEV   DOUBLE,
    EXISTMR     DOUBLE,
    EXISTEC     DOUBLE,
    EXISTJ      DOUBLE,
    EXISTK      DOUBLE,
    EXISTC      DOUBLE,
    ACACPCPO    DOUBLE,
    ACACPCPT    DOUBLE,
    EXISTDEPTH  DOUBLE,
    ACACPCFJC   DOUBLE,
    ACACPCFDUR  DOUBLE,
    ACPCFFAT    DOUBLE,
    ACACPCEFFD  DOUBLE,
    ACACPCOLT   DOUBLE,
    uACACPCFUTD TEXT COLLATE NOCASE,
    uRIGE18     TEXT COLLATE NOCASE,
    uACACPCREL  TEXT COLLATE NOCASE,
    uEXISTMR    TEXT COLLATE NOCASE,
    uEXISTEC    TEXT COLLATE NOCASE,
    uEXISTK     TEXT COLLATE NOCASE,
    uEXISTDEPTH TEXT COLLATE NOCASE,
    uACACPCEFFD TEXT COLLATE NOCASE,
    uACACPCOLT  TEXT COLLATE NOCASE,
    -- Beside the writer's fields: the existing AC layer that enters Deff.
    ACACPCACT   DOUBLE,
    uACACPCACT  TEXT COLLATE NOCASE,
    ACACPCFAC   DOUBLE
);
INSERT INTO OvAAP DEFAULT VALUES;

-- AC overlay of PCC pavement.
CREATE TABLE OvAP (
    ACPCFUTD    DOUBLE,
    RIGE18      DOUBLE,
    ACPCREL     DOUBLE,
    ACPCDEV     DOUBLE,
    EXISTMR     DOUBLE,
    EXISTEC     DOUBLE,
    EXISTJ      DOUBLE,
    EXISTK      DOUBLE,
    EXISTC      DOUBLE,
    ACPCPO      DOUBLE,
    ACPCPT      DOUBLE,
    EXISTDEPTH  DOUBLE,
    ACPCFJC     DOUBLE,
    ACPCFDUR    DOUBLE,
    ACPCFFAT    DOUBLE,
    ACPCEFFD    DOUBLE,
    ACPCOLT     DOUBLE,
    uACPCFUTD   TEXT COLLATE NOCASE,
    uRIGE18     TEXT COLLATE NOCASE,
    uACPCREL    TEXT COLLATE NOCASE,
    uEXISTMR    TEXT COLLATE NOCASE,
    uEXISTEC    TEXT COLLATE NOCASE,
    uEXISTK     TEXT COLLATE NOCASE,
    uEXISTDEPTH TEXT COLLATE NOCASE,
    uACPCEFFD   TEXT COLLATE NOCASE,
    uACPCOLT    TEXT COLLATE NOCASE
);
INSERT INTO OvAP DEFAULT VALUES;

-- Bonded PCC overlay. UBOLEFFDEPTH and UBOLDEPTH hold units.
CREATE TABLE OvBP (
    BOLFUTDEPTH  DOUBLE,
    RIGE18       DOUBLE,
    OLRIGREL     DOUBLE,
    OLRIGDEV     DOUBLE,
    EXISTMR      DOUBLE,
    EXISTEC      DOUBLE,
    EXISTJ       DOUBLE,
    EXISTK       DOUBLE,
    EXISTC       DOUBLE,
    OLFUTPO      DOUBLE,
    OLFUTPT      DOUBLE,
    EXISTDEPTH   DOUBLE,
    BOLFJC       DOUBLE,
    BOLFDUR      DOUBLE,
    BOLFFAT      DOUBLE,
    BOLEFFDEPTH  DOUBLE,
    BOLDEPTH     DOUBLE,
    uBOLFUTDEPTH TEXT COLLATE NOCASE,
    uRIGE18      TEXT COLLATE NOCASE,
    uOLRIGREL    TEXT COLLATE NOCASE,
    uEXISTMR     TEXT COLLATE NOCASE,
    uEXISTEC     TEXT COLLATE NOCASE,
    uEXISTK      TEXT COLLATE NOCASE,
    uEXISTDEPTH  TEXT COLLATE NOCASE,
    UBOLEFFDEPTH TEXT COLLATE NOCASE,
    UBOLDEPTH    TEXT COLLATE NOCASE,
    -- Beside the writer's fields: what the page says when BOLDEPTH is the 2 in minimum.
    MinimumNote  TEXT
);
INSERT INTO OvBP DEFAULT VALUES;

-- Unbonded PCC overlay. uBOLFUTDEPTH holds the thickness for future traffic, not a unit.
CREATE TABLE OvUP (
    uBOLFUTDEPTH  DOUBLE,
    RIGE18        DOUBLE,
    OLRIGREL      DOUBLE,
    OLRIGDEV      DOUBLE,
    OLMR          DOUBLE,
    OLEC          DOUBLE,
    OLJ           DOUBLE,
    EXISTK        DOUBLE,
    EXISTC        DOUBLE,
    OLFUTPO       DOUBLE,
    OLFUTPT       DOUBLE,
    EXISTDEPTH    DOUBLE,
    UBOLFJCU      DOUBLE,
    UBOLEFFD      DOUBLE,
    UBOLDEPT      DOUBLE,
    uUBOLFUTDEPTH TEXT COLLATE NOCASE,
    uRIGE18       TEXT COLLATE NOCASE,
    uOLRIGREL     TEXT COLLATE NOCASE,
    uOLMR         TEXT COLLATE NOCASE,
    uOLEC         TEXT COLLATE NOCASE,
    uEXISTK       TEXT COLLATE NOCASE,
    uEXISTDEPTH   TEXT COLLATE NOCASE,
    uUBOLEFFD     TEXT COLLATE NOCASE,
    uUBOLDEPT     TEXT COLLATE NOCASE,
    -- Beside the writer's fields: what the page says when UBOLDEPT is the 4 in minimum.
    MinimumNote TEXT
);
INSERT INTO OvUP DEFAULT VALUES;

-- Whitetopping.
CREATE TABLE OvWT (
    WTDEPTH   DOUBLE,
    RIGE18    DOUBLE,
    OLRIGREL  DOUBLE,
    OLRIGDEV  DOUBLE,
    OLMR      DOUBLE,
    OLEC      DOUBLE,
    OLJ       DOUBLE,
    EXISTK    DOUBLE,
    EXISTC    DOUBLE,
    OLFUTPO   DOUBLE,
    OLFUTPT   DOUBLE,
    uWTDEPTH  TEXT COLLATE NOCASE,
    uRIGE18   TEXT COLLATE NOCASE,
    uOLRIGREL TEXT COLLATE NOCASE,
    uOLMR     TEXT COLLATE NOCASE,
    uOLEC     TEXT COLLATE NOCASE,
    uEXISTK   TEXT COLLATE NOCASE,
    -- Beside the writer's fields: what the page says when WTDEPTH is the 4 in minimum.
    MinimumNote TEXT
);
INSERT INTO OvWT DEFAULT VALUES;

-- Life-cycle cost totals of alternatives A and B.
CREATE TABLE LCCAnalysis (
    InitialCostA  DOUBLE,
    InitialCostB  DOUBLE,
    RehabCostA    DOUBLE,
    RehabCostB    DOUBLE,
    TodaysCostA   DOUBLE,
    TodaysCostB   DOUBLE,
    InflatedCostA DOUBLE,
    InflatedCostB DOUBLE,
    DiscountCostA DOUBLE,
    DiscountCostB DOUBLE,
    EUACA         DOUBLE,
    EUACB         DOUBLE
);
INSERT INTO LCCAnalysis DEFAULT VALUES;

-- The initial-cost items of alternatives A and B as their page lists them; rebuilt on each run.
CREATE TABLE InitialItemsA (
    Number   SMALLINT,
    Item     TEXT COLLATE NOCASE,
    Quantity DOUBLE,
    Unit     TEXT COLLATE NOCASE,
    UnitCost DOUBLE,
    ItemCost DOUBLE,
    QuantityText TEXT,  -- the quantity and unit cost as the page shows them
    UnitCostText TEXT
);
CREATE TABLE InitialItemsB (
    Number   SMALLINT,
    Item     TEXT COLLATE NOCASE,
    Quantity DOUBLE,
    Unit     TEXT COLLATE NOCASE,
    UnitCost DOUBLE,
    ItemCost DOUBLE,
    QuantityText TEXT,  -- the quantity and unit cost as the page shows them
    UnitCostText TEXT
);
