#include "calc/layers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "calc/calcd_work_db.h"
#include "calc/composite_k.h"
#include "calc/dispatch.h"
#include "platform/vb/vb_error.h"
#include "support/skipped_failures.h"

namespace {

using namespace kv::calc;
using kv::vb::Null;
using kv::vb::Variant;
using kv::vb::VbError;

// --- composite k-value -----------------------------------------------------------------------

TEST(CompositeK, Values) {
    kv::test::ExpectSkippedFailure skipped("composite k: correction without a value");
    const struct {
        const char* what;
        double mrsg, mrsb, sbd, sgd, ls;
        std::optional<double> k;
    } cases[] = {
        {"subgrade alone", 3000, 0, 0, 0, 0, 3000 / 19.4},
        {"base modulus without thickness", 3000, 30000, 0, 0, 0, 3000 / 19.4},
        {"thickness without base modulus", 3000, 0, 6, 0, 0, 3000 / 19.4},
        {"loss of support 1", 1940, 0, 0, 0, 1, std::pow(100.0, 0.795)},
        {"loss of support 2", 1940, 0, 0, 0, 2, std::pow(100.0, 0.61)},
        {"loss of support 3", 1940, 0, 0, 0, 3, std::pow(100.0, 0.47)},
        // A loss none of the codes gives no k, rather than k without a loss.
        {"loss of support 4", 1940, 0, 0, 0, 4, std::nullopt},
        {"loss of support 1.5", 1940, 0, 0, 0, 1.5, std::nullopt},
        {"no subgrade", 0, 30000, 6, 5, 1, std::nullopt},
        // corrections whose logarithm has no value are skipped
        {"negative base thickness", 3000, 30000, -6, 0, 0, 3000 / 19.4},
        {"negative foundation depth", 3000, 0, 0, -5, 0, 3000 / 19.4},
        {"negative subgrade", -1940, 30000, 6, 5, 1, -100.0},
    };
    for (const auto& c : cases) {
        auto k = CompositeKValue(c.mrsg, c.mrsb, c.sbd, c.sgd, c.ls);
        ASSERT_EQ(k.has_value(), c.k.has_value()) << c.what;
        if (k) {
            EXPECT_NEAR(*k, *c.k, 1e-9 * std::fabs(*c.k)) << c.what;
        }
    }
}

TEST(CompositeK, CorrectionsGiveWorkedValues) {
    // Worked by hand to 0.1 pci, each step from the one before: the subbase, a rigid foundation
    // 5 ft down, then loss of support.
    const struct {
        const char* what;
        double mrsg, mrsb, sbd, sgd, ls;
        double k;
    } cases[] = {
        {"6 in subbase of 20,000 psi on 7,000 psi", 7000, 20000, 6, 0, 0, 352.7},
        {"the same, bedrock at 5 ft", 7000, 20000, 6, 5, 0, 434.6},
        {"the same, loss of support 1", 7000, 20000, 6, 5, 1, 125.1},
        {"5,000 psi, bedrock at 5 ft", 5000, 0, 0, 5, 0, 323.2},
        {"the same, loss of support 2", 5000, 0, 0, 5, 2, 33.9},
    };
    for (const auto& c : cases) {
        auto k = CompositeKValue(c.mrsg, c.mrsb, c.sbd, c.sgd, c.ls);
        ASSERT_TRUE(k.has_value()) << c.what;
        EXPECT_NEAR(*k, c.k, 0.05) << c.what;
    }
}

TEST(CompositeK, TextsOfTheCalculator) {
    const struct {
        CompositeKInput in;
        const char* text;
    } cases[] = {
        {{"3000", "", "", "", "", ""}, "154.6"},       {{"3,000", "", "", "", "0", ""}, "154.6"},
        {{"1940", "", "", "", "1", ""}, "38.9"},       {{"1940", "", "", "", "3", ""}, "8.7"},
        {{"7000", "20000", "6", "", "", ""}, "352.7"}, {{"194000", "", "", "", "", ""}, "10,000.0"},
        {{"", "30000", "6", "", "", ""}, ""},          {{"abc", "", "", "", "", ""}, ""},
        {{"1e400", "", "", "", "", ""}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CalcCompositeK(c.in), c.text) << c.in.mrsg;
}

// --- layer structural numbers (store) ---------------------------------------------------------

class LayersStoreTest : public kvtest::WorkDbTest {
  protected:
    void SetUp() override {
        WorkDbTest::SetUp();
        for (const char* name :
             {"LDLayerCoef", "LDDrainCoef", "LDLayerThick", "LDLayerStructNo", "LDAdditThick"}) {
            db().Execute("UPDATE Project SET RValue = Null, SValue = Null WHERE Name = ?", {name});
        }
        Set("SN", 0);
        Set("SSN", -1);
    }
    void Layer(int row, double a, double m, double d) {
        SetAt("LDLayerCoef", row, Null, a);
        SetAt("LDDrainCoef", row, Null, m);
        SetAt("LDLayerThick", row, Null, d);
        Row("LDLayerStructNo", row, Null);
        Row("LDAdditThick", row, Null);
    }
};

TEST(LayerMath, AdditionalThickness) {
    EXPECT_NEAR(AdditionalThickness(1.1, 0.44, 1.0), 2.5, 1e-12);
    EXPECT_NEAR(AdditionalThickness(0.56, 0.14, 0.8), 5.0, 1e-12);
    EXPECT_NEAR(AdditionalThickness(-0.44, 0.44, 1.0), -1.0, 1e-12);
    EXPECT_THROW(AdditionalThickness(1.1, 0.44, 0), VbError);
}

TEST_F(LayersStoreTest, StructuralNumbersAndTheirSum) {
    Layer(1, 0.44, 1.0, 4);
    Layer(2, 0.14, 0.8, 10);
    Layer(3, 0, 0, 0);
    for (int16_t row = 1; row <= 3; ++row) CalcLDLayerStructNo("LDLayerStructNo", row);
    EXPECT_NEAR(Num("LDLayerStructNo", 1), 1.76, 1e-12);
    EXPECT_NEAR(Num("LDLayerStructNo", 2), 1.12, 1e-12);
    EXPECT_EQ(Num("LDLayerStructNo", 3), 0.0);

    Row("OTHER");
    CalcSSN("OTHER");  // always SSN
    EXPECT_NEAR(Num("SSN"), 2.88, 1e-12);
    EXPECT_TRUE(Raw("OTHER").isNull());
}

TEST_F(LayersStoreTest, SumOverNoLayersIsZero) {
    CalcSSN("SSN");
    EXPECT_EQ(Num("SSN"), 0.0);
}

TEST_F(LayersStoreTest, AdditionalThicknessOfTheLastEditedLayerOnly) {
    Layer(1, 0.44, 1.0, 4);  // 1.76
    Layer(2, 0.14, 0.8, 5);  // 0.56
    Layer(3, 0.11, 0.0, 6);  // no drainage: 0
    for (int16_t row = 1; row <= 3; ++row) CalcLDLayerStructNo("LDLayerStructNo", row);
    Set("SN", 1.76 + 0.56 + 1.1);

    ClearOtherLayerAdditThick(1);
    EXPECT_NEAR(Num("LDAdditThick", 1), 2.5, 1e-9);

    ClearOtherLayerAdditThick(2);
    EXPECT_TRUE(Raw("LDAdditThick", 1).isNull());
    EXPECT_TRUE(RawText("LDAdditThick", 1).isNull());
    EXPECT_NEAR(Num("LDAdditThick", 2), 1.1 / (0.14 * 0.8), 1e-9);

    // A layer without a drainage coefficient gets nothing: the others are cleared, and so is
    // the thickness it held from before, so that no old thickness is shown for it.
    SetAt("LDAdditThick", 3, Null, 9);
    ClearOtherLayerAdditThick(3);
    EXPECT_TRUE(Raw("LDAdditThick", 2).isNull());
    EXPECT_TRUE(Raw("LDAdditThick", 3).isNull());
    SetAt("LDAdditThick", 3, Null, 9);  // held by an older file
    EXPECT_FALSE(HeldLayerAdditThick(3).has_value());

    // The layers exceed SN: the negative thickness is stored.
    Set("SN", 1.0);
    CalcLDAdditThick("LDAdditThick", 1);
    EXPECT_NEAR(Num("LDAdditThick", 1), (1.0 - 2.32) / 0.44, 1e-9);
}

// A blank required SN is no 0: the layers give no additional thickness from it (before, 0.445 x
// 1.125 x 3.937 in gave -3.94 in), and the report takes none; an SN entered gives it again.
TEST_F(LayersStoreTest, ABlankRequiredSnGivesNoAdditionalThickness) {
    Layer(1, 0.445, 1.125, 3.937);
    CalcLDLayerStructNo("LDLayerStructNo", 1);
    SetAt("LDAdditThick", 1, Null, 5);
    Row("SN", Null, Null);
    ClearOtherLayerAdditThick(1);
    EXPECT_TRUE(Raw("LDAdditThick", 1).isNull());
    SetAt("LDAdditThick", 1, Null, 5);  // held from an earlier SN, as an older file may hold it
    EXPECT_FALSE(HeldLayerAdditThick(1).has_value());
    RecalcHeldLayerAdditThick();
    EXPECT_TRUE(Raw("LDAdditThick", 1).isNull());

    Set("SN", 3);
    ClearOtherLayerAdditThick(1);
    EXPECT_NEAR(Num("LDAdditThick", 1), (3 - 0.445 * 1.125 * 3.937) / (0.445 * 1.125), 1e-9);
}

TEST_F(LayersStoreTest, ClearingTouchesNoOtherVariable) {
    Layer(1, 0.44, 1.0, 4);
    Layer(2, 0.14, 0.8, 5);
    SetAt("LDAdditThick", 2, Null, 3);
    SetAt("LDLayerThick", 3, Null, 7);
    ClearOtherLayerAdditThick(1);
    EXPECT_TRUE(Raw("LDAdditThick", 2).isNull());
    EXPECT_EQ(Num("LDLayerThick", 2), 5.0);
    EXPECT_EQ(Num("LDLayerThick", 3), 7.0);
}

TEST_F(LayersStoreTest, KeysReachTheirRoutinesThroughTheDispatchers) {
    Layer(1, 0.44, 1.0, 4);
    Set("SN", 1.76 + 1.1);
    Set("FLEXE18", 7);
    CalcRowVariable("LDLayerStructNo", Variant(1), Null, "LDLayerStructNo");
    CalcVariable("FLEXE18", Variant("SSN"));  // SSN is written, FLEXE18 left alone
    CalcRowVariable("LDAdditThick", Variant(1), Null, "LDAdditThick");
    EXPECT_NEAR(Num("LDLayerStructNo", 1), 1.76, 1e-12);
    EXPECT_NEAR(Num("SSN"), 1.76, 1e-12);
    EXPECT_EQ(Num("FLEXE18"), 7.0);
    EXPECT_NEAR(Num("LDAdditThick", 1), 2.5, 1e-9);
}

TEST_F(LayersStoreTest, EmptyResultClearsTheCallersTarget) {
    Set("EXISTK", 250);
    db().Execute("UPDATE Project SET SValue = '250' WHERE Name = 'EXISTK'");
    CompositeKInput in{"3000", "", "", "", "", "EXISTK"};
    EXPECT_EQ(CalcCompositeK(in), "154.6");
    EXPECT_EQ(Num("EXISTK"), 250.0);  // a result leaves the target to the calculator's hand-back
    in.mrsg = "";
    EXPECT_EQ(CalcCompositeK(in), "");
    EXPECT_TRUE(Raw("EXISTK").isNull());
    EXPECT_TRUE(RawText("EXISTK").isNull());
}

}  // namespace
