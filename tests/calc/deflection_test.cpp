/*
 * Checks the deflection routines in two layers: first the pure arithmetic (basin area, radius of
 * relative stiffness, dynamic and static k, slab modulus, the AC compression correction, subgrade
 * modulus and the effective modulus search) with worked numbers and their limits, then the
 * store-backed Calc routines run against a template work database through WorkDbTest. The store
 * tests build each point's input rows, empty its result rows and run the routines in chain order,
 * since each result reads the one before it. The last test reaches the same routines through the
 * dispatchers by key.
 */
#include "calc/deflection.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "calc/calcd_work_db.h"
#include "calc/dispatch.h"
#include "platform/vb/vb_error.h"
#include "support/skipped_failures.h"

namespace {

using namespace kv::calc;
using kv::vb::Null;
using kv::vb::Variant;
using kv::vb::VbError;

// --- pure arithmetic -----------------------------------------------------------------------

TEST(DeflectionMath, BasinArea) {
    const struct {
        double d0, d12, d24, d36;
        // nullopt where any of the four deflections is zero.
        std::optional<double> area;
    } cases[] = {
        {4, 3.5, 3, 2.5, 29.25},        {10, 10, 10, 10, 36.0},
        {0, 3.5, 3, 2.5, std::nullopt}, {4, 0, 3, 2.5, std::nullopt},
        {4, 3.5, 0, 2.5, std::nullopt}, {4, 3.5, 3, 0, std::nullopt},
        {0.001, 100, 100, 100, 99.99},  // limited above
        {4, -10, -10, -10, 0.01},       // limited below
    };
    // 29.25 = 6 x (1 + 2 x 3.5/4 + 2 x 3/4 + 2.5/4) = 6 x 4.875; equal deflections give 6 x 6 =
    // 36.
    for (const auto& c : cases) {
        auto area = DeflectionBasinArea(c.d0, c.d12, c.d24, c.d36);
        ASSERT_EQ(area.has_value(), c.area.has_value()) << c.d0 << " " << c.d12;
        if (area) {
            EXPECT_NEAR(*area, *c.area, 1e-9) << c.d0 << " " << c.d12;
        }
    }
}

TEST(DeflectionMath, RadiusOfRelativeStiffness) {
    EXPECT_NEAR(*RadiusOfRelativeStiffness(29.25), 30.8599, 5e-5);
    // Just under 36 the radius is capped at 200; from 36 up, and at zero or below, there is none.
    EXPECT_EQ(*RadiusOfRelativeStiffness(35.9999), 200.0);  // limited above
    for (double area : {36.0, 40.0, 0.0, -1.0}) {
        EXPECT_FALSE(RadiusOfRelativeStiffness(area).has_value()) << area;
    }
}

TEST(DeflectionMath, SubgradeReaction) {
    // Load 9000, centre deflection 4, the radius of relative stiffness from area 29.25 and plate
    // radius 5.9 give 290.14, and the static k is half of it.
    double k = DynamicK(9000, 4, 30.85990637, 5.9);
    EXPECT_NEAR(k, 290.14, 5e-3);
    EXPECT_NEAR(*StaticK(k), 145.07, 5e-3);
    EXPECT_EQ(DynamicK(9000, 0.01, 5, 5.9), 4000.0);        // limited above
    EXPECT_THROW(DynamicK(9000, 4, 30.86, -5.9), VbError);  // log of a negative ratio

    const struct {
        double dynamic;
        std::optional<double> stat;
    } cases[] = {{15, 10.0}, {0, std::nullopt}, {5000, 2000.0}, {300, 150.0}};
    for (const auto& c : cases) EXPECT_EQ(StaticK(c.dynamic), c.stat) << c.dynamic;
}

TEST(DeflectionMath, SlabModulus) {
    EXPECT_NEAR(*SlabModulus(30.85990637, 0.15, 290.1378227, 10), 3086.6, 0.05);
    // The slab modulus is capped at 10000 and floored at 100; any zero argument gives none.
    EXPECT_EQ(*SlabModulus(200, 0.15, 4000, 6), 10000.0);
    EXPECT_EQ(*SlabModulus(1, 0.15, 10, 20), 100.0);
    EXPECT_FALSE(SlabModulus(0, 0.15, 290, 10));
    EXPECT_FALSE(SlabModulus(30, 0, 290, 10));
    EXPECT_FALSE(SlabModulus(30, 0.15, 0, 10));
    EXPECT_FALSE(SlabModulus(30, 0.15, 290, 0));
}

TEST(DeflectionMath, AcCompressionCorrection) {
    // From d0 4 with AC modulus 500000 and thickness 4, bonded gives 3.6518 and unbonded 3.4347.
    EXPECT_NEAR(CorrectedCentreDeflection(4, 500000, 9000, true, 4), 3.6518, 5e-5);
    EXPECT_NEAR(CorrectedCentreDeflection(4, 500000, 9000, false, 4), 3.4347, 5e-5);
    // The load decides only whether the correction is made.
    EXPECT_EQ(CorrectedCentreDeflection(4, 500000, 9000, true, 4),
              CorrectedCentreDeflection(4, 500000, 1, true, 4));
    // A zero AC modulus or a zero load returns 0, not the deflection unchanged.
    EXPECT_EQ(CorrectedCentreDeflection(4, 0, 9000, true, 4), 0.0);
    EXPECT_EQ(CorrectedCentreDeflection(4, 500000, 0, true, 4), 0.0);
    EXPECT_THROW(CorrectedCentreDeflection(4, 500000, 9000, true, -4), VbError);
}

TEST(DeflectionMath, SubgradeModulus) {
    EXPECT_NEAR(*SubgradeModulus(2, 36, 9000, 0.33, 15), 9900, 1e-9);
    // A correction factor of 0 leaves no modulus for the Ep search to divide by.
    EXPECT_FALSE(SubgradeModulus(2, 36, 9000, 0, 15));
    // Any zero argument gives no subgrade modulus.
    EXPECT_FALSE(SubgradeModulus(0, 36, 9000, 0.33, 15));
    EXPECT_FALSE(SubgradeModulus(2, 0, 9000, 0.33, 15));
    EXPECT_FALSE(SubgradeModulus(2, 36, 0, 0.33, 15));
    EXPECT_FALSE(SubgradeModulus(2, 36, 9000, 0.33, 0));
}

TEST(DeflectionMath, EffectiveModulusIteration) {
    using kv::calc::LimitHit;
    const struct {
        double d0;
        double modulus;
        int halvings;
        LimitHit limit;
    } cases[] = {
        {15, 64151.0, 13, LimitHit::None},       // converges
        {0.5, 1999999.97, 25, LimitHit::Upper},  // too stiff for the range: ends at the top
        {100, 5000.03, 25, LimitHit::Lower},     // too soft: ends at the bottom
    };
    for (const auto& c : cases) {
        // 9900 / 0.33 = 30000 is passed in; a converging search takes 13 halvings, one stopped at
        // either end of its range takes 25, and the separate limit check agrees.
        auto r = EffectivePavementModulus(9000, 5.9, 12, 9900 / 0.33, c.d0);
        EXPECT_NEAR(r.modulus, c.modulus, 0.005) << c.d0;
        EXPECT_EQ(r.halvings, c.halvings) << c.d0;
        EXPECT_FALSE(r.undefined);
        EXPECT_EQ(r.limit, c.limit) << c.d0;
        EXPECT_EQ(kv::calc::EffectiveModulusSearchLimit(9000, 5.9, 12, 9900 / 0.33, c.d0), c.limit)
            << c.d0;
    }
    // A negative input marks the search undefined and leaves its estimate at 1000000.
    auto bad = EffectivePavementModulus(9000, 5.9, 12, -30000, 15);
    EXPECT_TRUE(bad.undefined);
    EXPECT_EQ(bad.modulus, 1000000.0);
}

// --- store-backed routines -----------------------------------------------------------------

class DeflectionStoreTest : public kvtest::WorkDbTest {
  protected:
    void SetUp() override {
        WorkDbTest::SetUp();
        for (const char* name : {"AREA", "BACKL", "DYNK", "STATK", "NDTE", "AREAC", "BACKLC",
                                 "DYNKC", "STATKC", "NDTEC", "NDTRM", "NDTEFFEP"}) {
            // Results are emptied so that no value from the template can pass for a computed one.
            db().Execute("UPDATE Project SET RValue = Null, SValue = Null WHERE Name = ?", {name});
        }
        Set("RADIUS", 5.9);
        Set("POISSON", 0.15);
        Set("EXISTDEPTH", 10);
        for (const char* avg : {"AVGBACKL", "AVGSTATK", "AVGNDTE", "AVGBACKLC", "AVGSTATKC",
                                "AVGNDTEC", "AVGNDTRM", "AVGNDTEFFEP"}) {
            // The averages start at -1, so an average that writes nothing, not even Null, is
            // caught.
            Set(avg, -1);
        }
    }
    void RigidPoint(int row, double d0, double d12, double d24, double d36, double load) {
        SetAt("D0", row, Null, d0);
        SetAt("D12", row, Null, d12);
        SetAt("D24", row, Null, d24);
        SetAt("D36", row, Null, d36);
        SetAt("NDTLOAD", row, Null, load);
        // The result rows must exist for the routines to write them.
        for (const char* r : {"AREA", "BACKL", "DYNK", "STATK", "NDTE"}) Row(r, row, Null);
    }
    // Order matters: BACKL reads AREA, DYNK reads BACKL, STATK reads DYNK and NDTE reads them.
    void RigidChain(int16_t row) {
        CalcArea("AREA", row, Null);
        CalcBackL("BACKL", row, Null);
        CalcDynK("DYNK", row, Null);
        CalcStatK("STATK", row, Null);
        CalcNDTE("NDTE", row, Null);
    }
    void CompositePoint(int row, const Variant& dim2, double d0) {
        SetAt("D0C", row, dim2, d0);
        SetAt("D12C", row, dim2, 3.5);
        SetAt("D24C", row, dim2, 3);
        SetAt("D36C", row, dim2, 2.5);
        SetAt("NDTLOADC", row, dim2, 9000);
        for (const char* r : {"AREAC", "BACKLC", "DYNKC", "STATKC", "NDTEC"}) Row(r, row, dim2);
    }
    void CompositeChain(int16_t row, const Variant& dim2) {
        CalcAreaC("AREAC", row, dim2);
        CalcBackLC("BACKLC", row, dim2);
        CalcDynKC("DYNKC", row, dim2);
        CalcStatKC("STATKC", row, dim2);
        CalcNDTEC("NDTEC", row, dim2);
    }
};

TEST_F(DeflectionStoreTest, RigidPointsAndTheirAverages) {
    RigidPoint(1, 4, 3.5, 3, 2.5, 9000);
    RigidPoint(2, 4, 0, 3, 2.5, 9000);  // a missing deflection clears the whole point
    RigidPoint(3, 5, 4, 3, 2, 9000);
    // Stale values, one of them in SValue, must all be cleared by the missing deflection.
    SetAt("AREA", 2, Null, 12);  // stale results of the point
    SetAt("BACKL", 2, Null, 12);
    SetTextAt("STATK", 2, Null, "12");
    for (int16_t row = 1; row <= 3; ++row) RigidChain(row);

    EXPECT_NEAR(Num("AREA", 1), 29.25, 1e-9);
    EXPECT_NEAR(Num("BACKL", 1), 30.8599, 5e-5);
    EXPECT_NEAR(Num("DYNK", 1), 290.14, 5e-3);
    EXPECT_NEAR(Num("STATK", 1), 145.07, 5e-3);
    EXPECT_NEAR(Num("NDTE", 1), 3086.6, 0.05);
    for (const char* r : {"AREA", "BACKL", "DYNK", "STATK", "NDTE"}) {
        EXPECT_TRUE(Raw(r, 2).isNull()) << r;
        EXPECT_TRUE(RawText(r, 2).isNull()) << r;
    }

    CalcAvgBackL("AVGBACKL");
    CalcAvgStatK("AVGSTATK");
    CalcAvgNDTE("AVGNDTE");
    // Only points 1 and 3 count; the cleared point 2 is skipped.
    EXPECT_NEAR(Num("AVGBACKL"), (Num("BACKL", 1) + Num("BACKL", 3)) / 2, 1e-9);
    EXPECT_NEAR(Num("AVGSTATK"), (Num("STATK", 1) + Num("STATK", 3)) / 2, 1e-9);
    EXPECT_NEAR(Num("AVGNDTE"), (Num("NDTE", 1) + Num("NDTE", 3)) / 2, 1e-9);
}

TEST_F(DeflectionStoreTest, AveragesSkipClearedPointsAndAreEmptyOverNone) {
    CalcAvgNDTRM("AVGNDTRM");
    // With no NDTRM values the average becomes Null, replacing the -1.
    EXPECT_TRUE(Raw("AVGNDTRM").isNull());
    SetAt("NDTRM", 1, Null, 10);
    SetAt("NDTRM", 2, Null, 20);
    Row("NDTRM", 3, Null);
    SetAt("NDTRM", 4, 2, 30);  // every row of the name, whatever its indexes
    CalcAvgNDTRM("AVGNDTRM");
    // (10 + 20 + 30) / 3 = 20: the empty row 3 is skipped and row 4 counts despite its Dim2.
    EXPECT_NEAR(Num("AVGNDTRM"), 20.0, 1e-12);
    db().Execute("UPDATE Project SET RValue = Null WHERE Name = 'NDTRM' AND Dim1 = 4");
    CalcAvgNDTRM("AVGNDTRM");
    // With row 4 emptied, (10 + 20) / 2 = 15.
    EXPECT_NEAR(Num("AVGNDTRM"), 15.0, 1e-12);
}

TEST_F(DeflectionStoreTest, AreaOfThirtySixOrMoreClearsTheRadius) {
    RigidPoint(1, 2, 4, 4, 4, 9000);  // AREA 6 x (1 + 4 + 4 + 2) = 66
    SetAt("BACKL", 1, Null, 30);
    CalcArea("AREA", 1, Null);
    CalcBackL("BACKL", 1, Null);
    EXPECT_NEAR(Num("AREA", 1), 66.0, 1e-9);
    // An area of 66 leaves no radius, so the stale BACKL of 30 is cleared.
    EXPECT_TRUE(Raw("BACKL", 1).isNull());
}

TEST_F(DeflectionStoreTest, DynamicKKeepsItsValueOnAnArithmeticError) {
    RigidPoint(1, 4, 3.5, 3, 2.5, 9000);
    CalcArea("AREA", 1, Null);
    CalcBackL("BACKL", 1, Null);
    SetAt("DYNK", 1, Null, 123);
    // A negative radius makes DynamicK throw, which CalcDynK absorbs and keeps the stored 123.
    Set("RADIUS", -5.9);
    EXPECT_NO_THROW(CalcDynK("DYNK", 1, Null));
    EXPECT_EQ(Num("DYNK", 1), 123.0);
    // A zero radius clears the value rather than keeping it.
    Set("RADIUS", 0);
    CalcDynK("DYNK", 1, Null);
    EXPECT_TRUE(Raw("DYNK", 1).isNull());
}

TEST_F(DeflectionStoreTest, OutputNames) {
    RigidPoint(1, 4, 3.5, 3, 2.5, 9000);
    Row("XAREA", 1, Null);
    CalcArea("XAREA", 1, Null);  // written to the name given
    EXPECT_NEAR(Num("XAREA", 1), 29.25, 1e-9);
    // AREA is not written when another output name is given.
    EXPECT_TRUE(Raw("AREA", 1).isNull());
    CalcArea("AREA", 1, Null);
    CalcBackL("BACKL", 1, Null);
    CalcDynK("DYNK", 1, Null);
    Row("XNDTE", 1, Null);
    CalcNDTE("XNDTE", 1, Null);  // always NDTE
    EXPECT_TRUE(Raw("XNDTE", 1).isNull());
    EXPECT_NEAR(Num("NDTE", 1), 3086.6, 0.05);
}

TEST_F(DeflectionStoreTest, CompositePointsBondedAndUnbonded) {
    // The AC thickness and modulus are shared by every composite point.
    Set("ACACPCACT", 4);
    Set("NDTEAC", 500000);
    const Variant dim2(2);
    CompositePoint(1, dim2, 4);
    CompositePoint(2, dim2, 4);

    // BOND 0: the AREA and the k both take d0 less the unbonded compression.
    Set("BOND", 0);
    CompositeChain(1, dim2);
    // The expected area uses the unbonded corrected deflection 3.4347 worked above.
    auto area = DeflectionBasinArea(3.4347, 3.5, 3, 2.5);
    EXPECT_NEAR(Num("AREAC", 1, dim2), *area, 2e-3);
    double l = Num("BACKLC", 1, dim2);
    EXPECT_NEAR(Num("DYNKC", 1, dim2), DynamicK(9000, 3.4347, l, 5.9), 0.02);
    EXPECT_NEAR(Num("STATKC", 1, dim2), Num("DYNKC", 1, dim2) / 2, 1e-9);
    // NDTEC must equal the slab modulus from BACKLC, the Poisson ratio 0.15 and depth 10 set in
    // SetUp.
    EXPECT_NEAR(*SlabModulus(l, 0.15, Num("DYNKC", 1, dim2), 10), Num("NDTEC", 1, dim2), 1e-9);

    // BOND 0.4 is neither code: no result, rather than an AREA rounded to unbonded beside a k
    // taken as bonded.
    Set("BOND", 0.4);
    CompositeChain(1, dim2);
    for (const char* name : {"AREAC", "BACKLC", "DYNKC", "STATKC", "NDTEC"})
        EXPECT_TRUE(Raw(name, 1, dim2).isNull()) << name;

    Set("BOND", 1);
    CompositeChain(2, dim2);
    // BOND 1 uses the bonded 3.6518.
    EXPECT_NEAR(Num("AREAC", 2, dim2), *DeflectionBasinArea(3.6518, 3.5, 3, 2.5), 2e-3);

    // Without the AC modulus every point loses its AREA and dynamic k.
    Set("NDTEAC", 0);
    // A zero AC modulus corrects d0 to 0, and a zero d0 yields no basin area.
    for (int16_t row : {1, 2}) {
        CalcAreaC("AREAC", row, dim2);
        CalcDynKC("XDYNKC", row, dim2);  // a clearing always clears DYNKC
        EXPECT_TRUE(Raw("AREAC", row, dim2).isNull()) << row;
        EXPECT_TRUE(Raw("DYNKC", row, dim2).isNull()) << row;
    }
}

TEST_F(DeflectionStoreTest, FlexiblePoint) {
    Set("NDTR", 36);
    Set("NDTRMC", 0.33);
    Set("NDTEFFD", 12);
    const struct {
        double d0f;
        double modulus;
    } cases[] = {{15, 64151.0}, {0.5, 1999999.97}, {100, 5000.03}};
    // Each case takes its own row, so the average covers all three.
    int16_t row = 1;
    for (const auto& c : cases) {
        SetAt("DR", row, Null, 2);
        SetAt("NDTLOADF", row, Null, 9000);
        SetAt("D0F", row, Null, c.d0f);
        Row("NDTRM", row, Null);
        Row("NDTEFFEP", row, Null);
        CalcNDTRM("NDTRM", row, Null);
        CalcNDTEffEp("NDTEFFEP", row, Null);
        EXPECT_NEAR(Num("NDTRM", row), 9900, 1e-9);
        EXPECT_NEAR(Num("NDTEFFEP", row), c.modulus, 0.005) << c.d0f;
        ++row;
    }
    CalcAvgNDTEffEp("AVGNDTEFFEP");
    EXPECT_NEAR(Num("AVGNDTEFFEP"), (64151.0 + 1999999.97 + 5000.03) / 3, 0.01);

    // No outer deflection: both results of the point are cleared.
    SetAt("DR", 1, Null, 0);
    CalcNDTRM("NDTRM", 1, Null);
    CalcNDTEffEp("NDTEFFEP", 1, Null);
    EXPECT_TRUE(Raw("NDTRM", 1).isNull());
    EXPECT_TRUE(Raw("NDTEFFEP", 1).isNull());
}

TEST_F(DeflectionStoreTest, UndefinedIterationLeavesItsLastEstimate) {
    Set("NDTR", 36);
    Set("NDTRMC", -0.33);  // a negative modulus under the cube root
    Set("NDTEFFD", 12);
    SetAt("DR", 1, Null, 2);
    SetAt("NDTLOADF", 1, Null, 9000);
    SetAt("D0F", 1, Null, 15);
    Row("NDTRM", 1, Null);
    // 9900 / -0.33 = -30000, the same negative input as the pure undefined case.
    SetAt("NDTRM", 1, Null, 9900);
    Row("NDTEFFEP", 1, Null);
    EXPECT_THROW(CalcNDTEffEp("NDTEFFEP", 1, Null), VbError);
    // The undefined search still stores its estimate of 1000000 before the throw.
    EXPECT_EQ(Num("NDTEFFEP", 1), 1000000.0);
}

TEST_F(DeflectionStoreTest, KeysReachTheirRoutinesThroughTheDispatchers) {
    const kv::test::ExpectSkippedFailure rowFailures(kRowCalculationStep);
    RigidPoint(3, 4, 3.5, 3, 2.5, 9000);
    // A Null row computes nothing.
    CalcRowVariable("AREA", Null, Null, "AREA");  // no row: nothing
    EXPECT_TRUE(Raw("AREA", 3).isNull());
    for (const char* key : {"AREA", "BACKL", "DYNK", "STATK", "NDTE"}) {
        // Each key is run in chain order through the row dispatcher and written under its own
        // name.
        CalcRowVariable(key, Variant(3), Null, key);
    }
    EXPECT_NEAR(Num("AREA", 3), 29.25, 1e-9);
    EXPECT_NEAR(Num("BACKL", 3), 30.8599, 5e-5);
    EXPECT_NEAR(Num("DYNK", 3), 290.14, 5e-3);
    EXPECT_NEAR(Num("STATK", 3), 145.07, 5e-3);
    EXPECT_NEAR(Num("NDTE", 3), 3086.6, 0.05);
    CalcVariable("AVGSTATK", Variant("AVGSTATK"));
    // Only row 3 holds a STATK, so its average is that point's 145.07.
    EXPECT_NEAR(Num("AVGSTATK"), 145.07, 5e-3);
}

}  // namespace
