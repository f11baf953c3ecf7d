/*
 * Checks the pavement traffic calculations: rigid and flexible axle load equivalency factors,
 * growth and period factors, the ESAL of one axle group, and the store-backed routines that fill
 * per-row and total ESAL values. The pure functions are compared with worked numbers. The store
 * tests run on a work database fixture whose SetUp writes a standard set of traffic inputs and
 * clears the FE18 and RE18 rows. Most expected values come from 7305 = 365.25 days × 20 years, so
 * one 18-kip single axle counted 1000 times a day gives 7,305,000. Later tests reach the same
 * routines through the key dispatchers and compare row-by-row against grouped computation,
 * counting reported failures with ExpectSkippedFailure.
 */
#include "calc/esal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calc/calcd_work_db.h"
#include "calc/dispatch.h"
#include "platform/vb/vb_error.h"
#include "support/skipped_failures.h"

namespace {

using namespace kv::calc;
using kv::vb::Null;
using kv::vb::Variant;
using kv::vb::VbError;

// --- load equivalency ----------------------------------------------------------------------

struct LefCase {
    // Total load in kips on the whole axle group, not per axle.
    double load;
    // Axles in the group: 1 single, 2 tandem, 3 tridem.
    int16_t axles;
    // Slab thickness D for the rigid equation, structural number SN for the flexible one.
    double depthOrSn;
    // Terminal serviceability.
    double pt;
    double expected;
};

// An 18-kip single axle is the reference, so its factor must be exactly 1 at every D and pt tried.
// The tandem and heavy single cases check the whole equation to within 5e-5.
TEST(LoadEquivalency, RigidWorkedValues) {
    const LefCase cases[] = {
        {32, 2, 9, 2.5, 1.4908},   // tandem
        {30, 1, 10, 2.5, 8.7862},  // heavy single
        {18, 1, 9, 2.5, 1.0},      // the standard axle
        {18, 1, 6, 2.0, 1.0},     {18, 1, 14, 3.0, 1.0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(RigidLoadEquivalency(c.load, c.axles, c.depthOrSn, c.pt), c.expected, 5e-5)
            << c.load << " kip, " << c.axles << " axles, D " << c.depthOrSn << ", pt " << c.pt;
    }
}

// Flexible counterpart of the rigid cases, with SN in place of D. The 18-kip single again gives 1
// at every SN and pt.
TEST(LoadEquivalency, FlexibleWorkedValues) {
    const LefCase cases[] = {
        {32, 2, 5, 2.5, 0.8569}, {30, 1, 5, 2.5, 6.9707}, {18, 1, 5, 2.5, 1.0},
        {18, 1, 1, 2.0, 1.0},    {18, 1, 8, 3.5, 1.0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(FlexibleLoadEquivalency(c.load, c.axles, c.depthOrSn, c.pt), c.expected, 5e-5)
            << c.load << " kip, " << c.axles << " axles, SN " << c.depthOrSn << ", pt " << c.pt;
    }
}

// A tandem of 36 kip and a tridem of 54 kip load each axle like 18 kip on a single: the
// flexible factor reduces to 2^0.46 and 3^0.46 whatever SN and pt are.
TEST(LoadEquivalency, FlexibleGroupsOfStandardAxlesAtEverySnAndPt) {
    // 7 SN values × 6 pt values gives 42 combinations, each held to 1e-12.
    for (double sn : {0.5, 1.0, 2.5, 4.0, 5.0, 7.5, 10.0}) {
        for (double pt : {1.5, 2.0, 2.5, 3.0, 3.5, 4.0}) {
            EXPECT_NEAR(FlexibleLoadEquivalency(36, 2, sn, pt), std::pow(2.0, 0.46), 1e-12)
                << "SN " << sn << ", pt " << pt;
            EXPECT_NEAR(FlexibleLoadEquivalency(54, 3, sn, pt), std::pow(3.0, 0.46), 1e-12)
                << "SN " << sn << ", pt " << pt;
        }
    }
}

// Each case makes a logarithm, a power or a division undefined. Either function must then raise
// VbError instead of returning a number, with 5, 6 or 11 as its number: the VB runtime codes for
// invalid procedure call, overflow and division by zero.
TEST(LoadEquivalency, UndefinedInputsRaiseTheRuntimeError) {
    struct Bad {
        bool rigid;
        double load;
        int16_t axles;
        double depthOrSn;
        double pt;
    };
    // The flexible pt values 4.2 and 4.6 put the serviceability logarithm's argument at zero and
    // below it, as 4.5 and 5.0 do for the rigid equation.
    const Bad cases[] = {
        {true, 18, 1, 9, 4.5},  // log of 0
        {true, 18, 1, 9, 5.0},  // log of a negative number
        {false, 18, 1, 5, 4.2},    {false, 18, 1, 5, 4.6}, {true, -3, 2, 9, 2.5},  // load below -L2
        {false, -2, 2, 5, 2.5},                                                    // load + L2 = 0
        {false, 18, 1, -2.5, 2.5},  // negative base under a fractional power
        {true, 18, 1, -1, 2.5},     // (D + 1) = 0 as divisor
    };
    for (const auto& c : cases) {
        try {
            double lef = c.rigid ? RigidLoadEquivalency(c.load, c.axles, c.depthOrSn, c.pt)
                                 : FlexibleLoadEquivalency(c.load, c.axles, c.depthOrSn, c.pt);
            // Reaching this line means a value came back; it is printed so the failure shows what
            // was returned.
            ADD_FAILURE() << "no error for load " << c.load << ", pt " << c.pt << ": " << lef;
        } catch (const VbError& e) {
            EXPECT_TRUE(e.number() == 5 || e.number() == 6 || e.number() == 11) << e.number();
        }
    }
}

// GrowthFactor(4, 20) is (1.04^20 − 1) / 0.04 ≈ 29.778. A zero rate returns the life itself, even
// a fractional one. PeriodFactor turns a period code into counts per year: 1 per day gives 365.25,
// 2 per month gives 12, 3 per year gives 1, and code 0 also yields 1.
TEST(GrowthAndPeriod, Factors) {
    EXPECT_NEAR(GrowthFactor(4, 20), 29.778, 5e-4);
    EXPECT_EQ(GrowthFactor(0, 20), 20.0);
    EXPECT_EQ(GrowthFactor(0, 7.5), 7.5);
    EXPECT_NEAR(GrowthFactor(-100, 20), 1.0, 1e-12);  // (0^20 - 1) / -1
    EXPECT_THROW(GrowthFactor(-150, 2.5), VbError);   // negative base, fractional life
    EXPECT_EQ(PeriodFactor(1), 365.25);
    EXPECT_EQ(PeriodFactor(2), 12.0);
    EXPECT_EQ(PeriodFactor(3), 1.0);
    EXPECT_EQ(PeriodFactor(0), 1.0);
}

// --- ESAL of one axle group ----------------------------------------------------------------

TrafficInputs Standard() {
    // Zero growth makes the growth factor equal to the 20-year life. facType 1 treats the counts
    // as design-lane counts. With these inputs an 18-kip single has factor 1 on both pavements.
    TrafficInputs in;
    in.growthRate = 0;
    in.life = 20;
    in.trafficDepth = 9;
    in.trafficSn = 5;
    in.pt = 2.5;
    in.facType = 1;
    return in;
}

// 1000 a day × 365.25 × 20 = 7,305,000 on both pavements. The out-parameter overload and the
// AxleEsals overload must agree.
TEST(AxleEsal, StandardAxleOverTwentyYears) {
    double rigid = -1, flex = -1;
    AxleEsal(Standard(), 1, 18, 1000, 1, rigid, flex);
    EXPECT_NEAR(rigid, 7305000, 1e-6);
    EXPECT_NEAR(flex, 7305000, 1e-6);
    const AxleEsals both = AxleEsal(Standard(), 1, 18, 1000, 1);
    EXPECT_NEAR(both.rigid, 7305000, 1e-6);
    EXPECT_NEAR(both.flexible, 7305000, 1e-6);
}

TEST(AxleEsal, InputsThatSwitchResultsOffOrScaleThem) {
    struct Case {
        const char* what;
        // Applied to a fresh Standard() copy, so each case changes only what it names.
        void (*change)(TrafficInputs&);
        int16_t code;
        double load;
        double reps;
        int16_t period;
        double rigid;
        double flex;
    };
    // The unscaled result of the standard case, as traced in StandardAxleOverTwentyYears.
    const double base = 7305000;
    const Case cases[] = {
        {"no depth", [](TrafficInputs& in) { in.trafficDepth = 0; }, 1, 18, 1000, 1, 0, base},
        {"no SN", [](TrafficInputs& in) { in.trafficSn = 0; }, 1, 18, 1000, 1, base, 0},
        {"no pt", [](TrafficInputs& in) { in.pt = 0; }, 1, 18, 1000, 1, 0, 0},
        {"no axle", [](TrafficInputs&) {}, 0, 18, 1000, 1, 0, 0},
        {"no load", [](TrafficInputs&) {}, 1, 0, 1000, 1, 0, 0},
        {"no count", [](TrafficInputs&) {}, 1, 18, 0, 1, 0, 0},
        {"per month", [](TrafficInputs&) {}, 1, 18, 1000, 2, 240000, 240000},
        {"per year", [](TrafficInputs&) {}, 1, 18, 1000, 3, 20000, 20000},
        {"design lane counts",
         [](TrafficInputs& in) {
             // With facType 1 the direction and lane splits are ignored, so the result stays at
             // base.
             in.dirDis = 50;
             in.lanDis = 80;
         },
         1, 18, 1000, 1, base, base},
        {"one-way total: lane only",
         [](TrafficInputs& in) {
             // facType 2 with one-way counts applies only the 80 % lane split: base × 0.8.
             in.facType = 2;
             in.way = 1;
             in.dirDis = 50;
             in.lanDis = 80;
         },
         1, 18, 1000, 1, base * 0.8, base * 0.8},
        {"two-way total: direction and lane",
         [](TrafficInputs& in) {
             // Two-way counts add the 50 % direction split: 0.5 × 0.8 = 0.4.
             in.facType = 2;
             in.way = 2;
             in.dirDis = 50;
             in.lanDis = 80;
         },
         1, 18, 1000, 1, base * 0.4, base * 0.4},
        {"growth 4 % over 20 years", [](TrafficInputs& in) { in.growthRate = 4; }, 1, 18, 1000, 3,
         1000 * 29.778078575835, 1000 * 29.778078575835},
    };
    for (const auto& c : cases) {
        TrafficInputs in = Standard();
        c.change(in);
        // Sentinels of -1 prove AxleEsal writes both outputs, zeros included.
        double rigid = -1, flex = -1;
        AxleEsal(in, c.code, c.load, c.reps, c.period, rigid, flex);
        EXPECT_NEAR(rigid, c.rigid, 1e-6) << c.what;
        EXPECT_NEAR(flex, c.flex, 1e-6) << c.what;
    }
}

TEST(AxleEsal, TrafficFactorTotals) {
    TrafficInputs in = Standard();
    // Daily count × factor × 365.25 days × life: 500 × 1.2 × 7305. The second case scales this by
    // 50 % direction × 90 % lane = 0.45.
    EXPECT_NEAR(TrafficFactorEsal(in, 500, 1.2), 500 * 1.2 * 365.25 * 20, 1e-6);
    in.facType = 2;
    in.way = 2;
    in.dirDis = 50;
    in.lanDis = 90;
    EXPECT_NEAR(TrafficFactorEsal(in, 500, 1.2), 500 * 1.2 * 365.25 * 20 * 0.45, 1e-6);
}

// --- store-backed routines -----------------------------------------------------------------

class EsalStoreTest : public kvtest::WorkDbTest {
  protected:
    // Nulls every stored FE18 and RE18 value, so totals start from only the rows a test writes.
    void SetUp() override {
        WorkDbTest::SetUp();
        StandardInputs();
        for (const char* name : {"FE18", "RE18"}) {
            db().Execute("UPDATE Project SET RValue = Null, SValue = Null WHERE Name = ?", {name});
        }
    }
    // The stored counterparts of Standard(), plus counts per day (TrPer 1), one-way traffic and a
    // 100 % lane split, so no scaling applies.
    void StandardInputs() {
        Set("GROWTHRATE", 0);
        Set("LIFE", 20);
        Set("TrPer", 1);
        Set("TRAFFICDEPTH", 9);
        Set("TRAFFICSN", 5);
        Set("PT", 2.5);
        Set("TRFACTYPE", 1);
        Set("TRWAY", 1);
        Set("TRDIRDIS", 50);
        Set("TRLANDIS", 100);
    }
    // Writes one axle row and empties both of its output cells, so no earlier result can show
    // through.
    void Axle(int row, const Variant& type, double load, double reps) {
        SetTextAt("AxleType", row, Null, type);
        SetAt("AxleWeight", row, Null, load);
        SetAt("NumOfAxles", row, Null, reps);
        Row("FE18", row, Null);
        Row("RE18", row, Null);
    }
};

// Only the exact, case-sensitive words Single, Tandem and Tridem map to 1–3. Other text, empty
// text and Null give 0. Each case uses its own row.
TEST_F(EsalStoreTest, AxleTypeCodeIsTheExactText) {
    const struct {
        Variant text;
        int16_t code;
    } cases[] = {{"Single", 1}, {"Tandem", 2}, {"Tridem", 3}, {"single", 0},
                 {"TANDEM", 0}, {"", 0},       {Null, 0},     {"Quad", 0}};
    int16_t row = 1;
    for (const auto& c : cases) {
        SetTextAt("AxleType", row, Null, c.text);
        EXPECT_EQ(GetAxleTypeCode(row), c.code)
            << (c.text.isNull() ? std::string("Null") : c.text.toString()) << ", row " << row;
        ++row;
    }
}

// Row 2 is 100 a day × 7305 × the tandem's 32-kip factor: 1.4908 rigid, 0.8569 flexible. Row 3,
// with no type, stores 0.
TEST_F(EsalStoreTest, RowResultsAndTotals) {
    Axle(1, "Single", 18, 1000);
    Axle(2, "Tandem", 32, 100);
    Axle(3, "", 18, 1000);  // no axle type: 0
    for (int16_t row = 1; row <= 3; ++row) {
        CalcRowRigidESAL("RE18", row);
        CalcRowFlexESAL("FE18", row);
    }
    EXPECT_NEAR(Num("RE18", 1), 7305000, 1e-6);
    EXPECT_NEAR(Num("FE18", 1), 7305000, 1e-6);
    EXPECT_NEAR(Num("RE18", 2), 100 * 7305 * 1.490793094, 1e-2);
    EXPECT_NEAR(Num("FE18", 2), 100 * 7305 * 0.856874629, 1e-2);
    EXPECT_EQ(Num("RE18", 3), 0.0);

    // A row no grid shows any more still counts; a Null row does not disturb the sum.
    SetAt("RE18", 40, Null, 5);
    Row("FE18", 41, Null);
    // The -1 values show the totals are overwritten. Row 40's 5 is added to the rigid sum, while
    // row 3's 0 and the Null row 41 add nothing.
    Set("RIGE18", -1);
    Set("FLEXE18", -1);
    CalcTotalRigidESAL("RIGE18");
    CalcTotalFlexESAL("FLEXE18");
    EXPECT_NEAR(Num("RIGE18"), 7305000 + 100 * 7305 * 1.490793094 + 5, 1e-2);
    EXPECT_NEAR(Num("FLEXE18"), 7305000 + 100 * 7305 * 0.856874629, 1e-2);
}

// A row whose type is a text none of the types gives no figure, the figure it held cleared, and
// while one is held the totals give none; its type mended, the row and totals count again.
// Before, such a row gave 0 and the totals those of the other rows.
TEST_F(EsalStoreTest, ARowTypeNoneOfTheTypesGivesNoRowAndNoTotal) {
    // The three texts are wrong case, an unknown word and a leading space, so none matches a type
    // exactly.
    for (const char* held : {"single", "Quad", " Tandem"}) {
        SCOPED_TRACE(held);
        Axle(1, "Single", 18, 1000);
        Axle(2, held, 32, 100);
        // These 0 values must be cleared to Null, not kept.
        SetAt("RE18", 2, Null, 0);  // the 0 an earlier computation stored
        SetAt("FE18", 2, Null, 0);
        Set("RIGE18", -1);
        Set("FLEXE18", -1);
        // Goes through the grouped dispatch with the row key TrRE18/TrFE18 and the total key
        // TrRE18T/TrFE18T.
        CalcRowVariables("RE18", {1, 2}, Null, "TrRE18");
        CalcRowVariables("FE18", {1, 2}, Null, "TrFE18");
        CalcVariable("RIGE18", Variant("TrRE18T"));
        CalcVariable("FLEXE18", Variant("TrFE18T"));
        EXPECT_NEAR(Num("RE18", 1), 7305000, 1e-6);
        for (const char* name : {"RE18", "FE18"}) EXPECT_TRUE(Raw(name, 2, Null).isNull()) << name;
        for (const char* name : {"RIGE18", "FLEXE18"}) EXPECT_TRUE(Raw(name).isNull()) << name;
        EXPECT_EQ(AxleRowEsal(Pavement::Rigid, 2), std::nullopt);
        EXPECT_NE(AxleRowEsal(Pavement::Rigid, 1), std::nullopt);
        // HeldNonAxleTypes lists each row holding such text, with its row number and exact text.
        ASSERT_EQ(HeldNonAxleTypes().size(), 1u);
        EXPECT_EQ(HeldNonAxleTypes()[0].row, 2);
        EXPECT_EQ(HeldNonAxleTypes()[0].text, held);

        // Once the type is mended, recomputing row 2 and the rigid total restores both figures and
        // empties the list.
        SetTextAt("AxleType", 2, Null, "Tandem");
        CalcRowVariable("RE18", 2, Null, "TrRE18");
        CalcVariable("RIGE18", Variant("TrRE18T"));
        EXPECT_NEAR(Num("RE18", 2), 100 * 7305 * 1.490793094, 1e-2);
        EXPECT_NEAR(Num("RIGE18"), 7305000 + 100 * 7305 * 1.490793094, 1e-2);
        EXPECT_EQ(HeldNonAxleTypes().size(), 0u);
    }
}

TEST_F(EsalStoreTest, TotalsOverNoRowsAreZero) {
    // With no rows at all, both totals must be overwritten with 0 rather than keep 123 and 456.
    db().Execute("DELETE FROM Project WHERE Name IN ('FE18', 'RE18')");
    Set("RIGE18", 123);
    Set("FLEXE18", 456);
    CalcTotalRigidESAL("RIGE18");
    CalcTotalFlexESAL("FLEXE18");
    EXPECT_EQ(Num("RIGE18"), 0.0);
    EXPECT_EQ(Num("FLEXE18"), 0.0);
}

// When a row's equation is undefined, the routine throws VbError and leaves the stored value (77
// or 66) untouched. PT 4.6 is past the rigid limit exercised by the 4.5 case above.
TEST_F(EsalStoreTest, UndefinedRowKeepsItsResultAndReportsTheError) {
    Axle(1, "Single", 18, 1000);
    SetAt("FE18", 1, Null, 77);
    SetAt("RE18", 1, Null, 66);
    Set("PT", 4.3);  // the flexible serviceability term has no logarithm
    EXPECT_THROW(CalcRowFlexESAL("FE18", 1), VbError);
    EXPECT_EQ(Num("FE18", 1), 77.0);
    Set("PT", 4.6);
    EXPECT_THROW(CalcRowRigidESAL("RE18", 1), VbError);
    EXPECT_EQ(Num("RE18", 1), 66.0);
}

// Positions 51–70 each have a type and a weight, but counts exist only at 53, 56, 59, 62, 65 and
// 70. Position 68 takes NA70's 10, not NA65. Position 60 has zero load, so NA62's 50 adds nothing.
// The total is (1000 + 10) × 7305.
TEST_F(EsalStoreTest, VehicleTableGroupsPositionsByTheirRowCount) {
    for (int i = 51; i <= 70; ++i) {
        Set("AT" + std::to_string(i), 0);
        Set("AW" + std::to_string(i), 0);
    }
    for (int n : {53, 56, 59, 62, 65, 70}) Set("NA" + std::to_string(n), 0);
    Set("AT53", 1);
    Set("AW53", 18);
    Set("NA53", 1000);
    Set("AT68", 1);
    Set("AW68", 18);
    Set("NA70", 10);
    Set("NA65", 999999);  // must not count for position 68
    Set("AT60", 2);
    Set("AW60", 0);  // no load: nothing
    Set("NA62", 50);

    double flex = -1, rigid = -1;
    CalcVehicleESAL(flex, rigid);
    EXPECT_NEAR(flex, 1010 * 7305.0, 1e-6);
    EXPECT_NEAR(rigid, 1010 * 7305.0, 1e-6);

    // A zero slab thickness switches off only the rigid vehicle total.
    Set("TRAFFICDEPTH", 0);
    Set("FLEXE18", -1);
    Set("RIGE18", -1);
    CalcVehicleFlexESAL("FLEXE18");
    CalcVehicleRigidESAL("RIGE18");
    EXPECT_NEAR(Num("FLEXE18"), 1010 * 7305.0, 1e-6);
    EXPECT_EQ(Num("RIGE18"), 0.0);
}

// Row keys fill RE18 and FE18, TrRE18T sums the rows, and TrFE18Tv reads the vehicle table. There
// AT51 counts with NA53's 10, giving 10 × 7305 = 73050.
TEST_F(EsalStoreTest, KeysReachTheirRoutinesThroughTheDispatchers) {
    Axle(1, "Single", 18, 1000);
    for (int i = 51; i <= 70; ++i) {
        Set("AT" + std::to_string(i), 0);
        Set("AW" + std::to_string(i), 0);
    }
    for (int n : {53, 56, 59, 62, 65, 70}) Set("NA" + std::to_string(n), 0);
    Set("AT51", 1);
    Set("AW51", 18);
    Set("NA53", 10);
    Set("RIGE18", -1);
    Set("FLEXE18", -1);
    CalcRowVariable("RE18", Variant(1), Null, "TrRE18");
    CalcRowVariable("FE18", Variant(1), Null, "TrFE18");
    EXPECT_NEAR(Num("RE18", 1), 7305000, 1e-6);
    EXPECT_NEAR(Num("FE18", 1), 7305000, 1e-6);
    CalcVariable("RIGE18", Variant("TrRE18T"));
    EXPECT_NEAR(Num("RIGE18"), 7305000, 1e-6);
    CalcVariable("FLEXE18", Variant("TrFE18Tv"));
    EXPECT_NEAR(Num("FLEXE18"), 73050, 1e-6);
}

// The grid computes each output column over its rows as one computation; every row must end as
// the row-by-row keys leave it, also rows that fail or have no rows.
TEST_F(EsalStoreTest, RowsComputedTogetherEndAsRowByRow) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, double>> inputs;  // changed from the standard ones
    };
    const Case cases[] = {
        {"design lane counts", {}},
        {"two-way total, per month, growing",
         {{"TRFACTYPE", 2}, {"TRWAY", 2}, {"TRLANDIS", 90}, {"TrPer", 2}, {"GROWTHRATE", 4}}},
        {"period that is no code", {{"TrPer", 1e6}}},
        {"no slab thickness", {{"TRAFFICDEPTH", 0}}},
        {"flexible serviceability without logarithm", {{"PT", 4.3}}},
    };
    // Rows 6 and 7 hold no inputs, and 2.5, Null and "x" are not row numbers. Each must end the
    // same way on both paths.
    const std::vector<Variant> rows = {1, 2, 3, 4, 5, 6, 7, Variant(2.5), Null, Variant("x")};
    // seen() is cumulative over the whole test, so each pass's count is taken as a difference.
    const kv::test::ExpectSkippedFailure rowFailures(kRowCalculationStep);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StandardInputs();
        for (const auto& [input, value] : c.inputs) Set(input, value);
        Axle(1, "Single", 18, 1000);
        Axle(2, "Tandem", 32, 100);
        // Lowercase text, so no axle type.
        Axle(3, "single", 18, 1000);
        Axle(4, "Tridem", 54, 10);
        Row("NumOfAxles", 4, Null);  // an empty count
        Axle(5, "Tandem", -2, 100);  // load + axles = 0: no value
        Row("RE18", 6, Null);        // output rows without inputs
        Row("FE18", 6, Null);
        for (const char* key : {"TrRE18", "TrFE18"}) {
            // The third character of the key, R or F, picks the output column.
            const std::string name = key[2] == 'R' ? "RE18" : "FE18";
            auto reset = [&] {
                // Rows 1–6 start at -1, so rows left untouched stay visibly -1. Row 7 is never
                // written and stays Null.
                for (int r = 1; r <= 6; ++r) SetAt(name, r, Null, -1);
            };
            auto snapshot = [&] {
                std::vector<std::string> out;
                // Strings let Null and numbers be compared in one vector.
                for (int r = 1; r <= 7; ++r) {
                    const Variant v = Raw(name, r, Null);
                    out.push_back(v.isNull() ? "Null" : std::to_string(v.toDouble()));
                }
                return out;
            };
            reset();
            const int before = rowFailures.seen();
            for (const Variant& row : rows) CalcRowVariable(name, row, Null, key);
            const std::vector<std::string> rowByRow = snapshot();
            const int failedRowByRow = rowFailures.seen() - before;
            reset();
            CalcRowVariables(name, rows, Null, key);
            EXPECT_EQ(snapshot(), rowByRow) << key;
            // The grouped pass must report exactly as many row failures as the row-by-row pass
            // did.
            EXPECT_EQ(rowFailures.seen() - before - failedRowByRow, failedRowByRow) << key;
        }
    }
}

// Results written into one of the row inputs: each row sees what the rows before it wrote.
TEST_F(EsalStoreTest, RowsComputedTogetherIntoTheirOwnInputs) {
    Axle(1, "Single", 18, 1000);
    // The second call reads the first call's result as its axle weight, so the value compounds.
    CalcRowVariable("axleweight", 1, Null, "TrRE18");
    CalcRowVariable("axleweight", 1, Null, "TrRE18");
    const double rowByRow = Num("AxleWeight", 1);
    Axle(1, "Single", 18, 1000);
    // Row 1 listed twice: the grouped pass must also feed the first result into the second.
    CalcRowVariables("axleweight", {1, 1}, Null, "TrRE18");
    EXPECT_EQ(Num("AxleWeight", 1), rowByRow);
    EXPECT_NE(rowByRow, 7305000.0);  // the second pass used the first one's result
}

// A pavement's result does not depend on whether the other pavement's equation has a value
// for the same inputs.
TEST_F(EsalStoreTest, EachPavementIsComputedWhereOnlyTheOtherHasNoValue) {
    struct Case {
        const char* what;
        const char* input;
        double value;
        bool rigidHasValue;
    };
    // PT 4.3 and SN -2 leave only the flexible equation undefined. A slab thickness of -1 makes D
    // + 1 zero, leaving only the rigid one undefined.
    const Case cases[] = {
        {"pt between the flexible and the rigid initial serviceability", "PT", 4.3, true},
        {"structural number below -1", "TRAFFICSN", -2, true},
        {"slab thickness of -1", "TRAFFICDEPTH", -1, false},
    };
    for (int i = 51; i <= 70; ++i) {
        Set("AT" + std::to_string(i), 0);
        Set("AW" + std::to_string(i), 0);
    }
    for (int n : {53, 56, 59, 62, 65, 70}) Set("NA" + std::to_string(n), 0);
    // One 30-kip single at position 51, counted 10 times through NA53.
    Set("AT51", 1);
    Set("AW51", 30);
    Set("NA53", 10);
    Axle(1, "Single", 30, 1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Restores all three inputs before each case changes one of them.
        Set("PT", 2.5);
        Set("TRAFFICSN", 5);
        Set("TRAFFICDEPTH", 9);
        Set(c.input, c.value);
        const double pt = std::string(c.input) == "PT" ? c.value : 2.5;
        const double ok = c.rigidHasValue ? RigidLoadEquivalency(30, 1, 9, pt)
                                          : FlexibleLoadEquivalency(30, 1, 5, pt);
        const std::string okRow = c.rigidHasValue ? "RE18" : "FE18";
        const std::string badRow = c.rigidHasValue ? "FE18" : "RE18";
        const std::string okTotal = c.rigidHasValue ? "RIGE18" : "FLEXE18";
        const std::string badTotal = c.rigidHasValue ? "FLEXE18" : "RIGE18";
        const char* okKey = c.rigidHasValue ? "TrRE18" : "TrFE18";
        const char* badKey = c.rigidHasValue ? "TrFE18" : "TrRE18";

        for (bool together : {false, true}) {
            // Only the undefined pavement's row may report a failure, once per pass.
            const kv::test::ExpectSkippedFailure rowFailure(kRowCalculationStep);
            SetAt(okRow, 1, Null, -1);
            SetAt(badRow, 1, Null, -1);
            if (together) {
                CalcRowVariables(okRow, {1}, Null, okKey);
                CalcRowVariables(badRow, {1}, Null, badKey);
            } else {
                CalcRowVariable(okRow, 1, Null, okKey);
                CalcRowVariable(badRow, 1, Null, badKey);
            }
            // factor × 1000 a day × 7305.
            EXPECT_NEAR(Num(okRow, 1), ok * 1000 * 7305, 1e-6) << together;
            EXPECT_EQ(Num(badRow, 1), -1.0) << together;
            EXPECT_EQ(rowFailure.seen(), 1) << together;
        }
        Set(okTotal, -1);
        Set(badTotal, -1);
        CalcVariable(okTotal, Variant(c.rigidHasValue ? "TrRE18Tv" : "TrFE18Tv"));
        // The undefined pavement's vehicle total throws and keeps its -1.
        EXPECT_THROW(CalcVariable(badTotal, Variant(c.rigidHasValue ? "TrFE18Tv" : "TrRE18Tv")),
                     VbError);
        EXPECT_NEAR(Num(okTotal), ok * 10 * 7305, 1e-6);
        EXPECT_EQ(Num(badTotal), -1.0);
    }
}

// A TrafficContext whose AdttEntered answer is fixed when it is built.
class FixedTraffic : public TrafficContext {
  public:
    explicit FixedTraffic(bool adtt) : adtt_(adtt) {}
    bool AdttEntered() const override { return adtt_; }

  private:
    bool adtt_;
};

// With AdttEntered true, the count is TrInADTT (800). Otherwise it is ADT × truck share: 10000 ×
// 15 % = 1500. Each count is multiplied by the pavement's ESAL factor and by days.
TEST_F(EsalStoreTest, TrafficFactorFollowsTheScreensOption) {
    Set("TrInADT", 10000);
    Set("TrInPerTruck", 15);
    Set("TrInADTT", 800);
    Set("TrInFESAL", 1.1);
    Set("TrInRESAL", 1.6);
    Set("TRFACTYPE", 2);
    Set("TRWAY", 2);
    Set("TRLANDIS", 90);
    Set("FLEXE18", 0);
    Set("RIGE18", 0);
    // 365.25 days × 20 years × 50 % direction × 90 % lane.
    const double days = 365.25 * 20 * 0.5 * 0.9;

    FixedTraffic adtt(true);
    // The previous context is kept and restored at the end, so later tests see the original.
    TrafficContext* previous = SetTrafficContext(&adtt);
    CalcTrafficFactorFlexESAL("FLEXE18");
    CalcTrafficFactorRigidESAL("RIGE18");
    EXPECT_NEAR(Num("FLEXE18"), 800 * 1.1 * days, 1e-6);
    EXPECT_NEAR(Num("RIGE18"), 800 * 1.6 * days, 1e-6);

    FixedTraffic adt(false);
    SetTrafficContext(&adt);
    CalcTrafficFactorFlexESAL("FLEXE18");
    CalcTrafficFactorRigidESAL("RIGE18");
    EXPECT_NEAR(Num("FLEXE18"), 1500 * 1.1 * days, 1e-6);
    EXPECT_NEAR(Num("RIGE18"), 1500 * 1.6 * days, 1e-6);
    SetTrafficContext(previous);
}

}  // namespace

// A period or an axle type none of its codes (an older file, or one written elsewhere) gives no
// total, which the window that opens on it tells, never one counted as the code it rounds to
// (1.5 would count per month, or as a tandem) or as the word the screen shows for it (before, a
// period of 1.5 counted per year). One single axle of 18 kips (equivalency 1) 1,000 times a
// period over 20 years.
TEST_F(EsalStoreTest, VehicleValuesOtherThanCodesGiveNoTotal) {
    // Per day gives 1000 × 7305 and per year gives 1000 × 20. Periods of 1.5 and 2.5 and a type of
    // 1.5 are not codes, so the routine leaves 0.
    const struct {
        const char* what;
        double period;
        double type;
        double esal;
    } cases[] = {
        {"per day", 1, 1, 1000 * 7305.0},   {"per year", 3, 1, 1000 * 20.0},
        {"a period of 1.5", 1.5, 1, 0},     {"a period of 2.5", 2.5, 1, 0},
        {"an axle type of 1.5", 1, 1.5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The vehicle table is zeroed on every case, so only position 53 counts.
        for (int i = 51; i <= 70; ++i) {
            Set("AT" + std::to_string(i), 0);
            Set("AW" + std::to_string(i), 0);
        }
        for (int n : {53, 56, 59, 62, 65, 70}) Set("NA" + std::to_string(n), 0);
        Set("TrPer", c.period);
        Set("AT53", c.type);
        Set("AW53", 18);
        Set("NA53", 1000);
        double flex = -1, rigid = -1;
        CalcVehicleESAL(flex, rigid);
        EXPECT_NEAR(flex, c.esal, 1e-6);
        EXPECT_NEAR(rigid, c.esal, 1e-6);
    }
}
