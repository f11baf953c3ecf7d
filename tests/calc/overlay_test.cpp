// Overlay equations: the formulas on plain numbers, and the keyed routines through the dispatch
// on a work database copied from the project template.
#include "calc/overlay.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "calc/dispatch.h"
#include "platform/db/database.h"
#include "platform/vb/vb_error.h"
#include "store/globals.h"
#include "store/project_store.h"
#include "support/template_work_file.h"

namespace {

using namespace kv::calc;
using kv::vb::Null;
using kv::vb::Variant;
using kv::vb::VbError;

// Two inputs and the expected result, shared by the tests whose functions take two numbers.
struct Case2 {
    double x, y, expected;
};

TEST(OverlayEquations, EffectiveSNTakesTheEstimateMadeOrTheSmaller) {
    // The cases expect the smaller value when both are positive, the positive one when the other
    // is zero, and 0 when either is negative: (2.5, 2.9) gives 2.5, (0, 2.9) gives 2.9 and (3, -1)
    // gives 0.
    const Case2 cases[] = {{3.2, 0, 3.2}, {0, 2.9, 2.9}, {3.2, 2.9, 2.9}, {2.5, 2.9, 2.5},
                           {0, 0, 0},     {-1, 2, 0},    {2.9, 2.9, 2.9}, {3, -1, 0}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(overlay::EffectiveSN(c.x, c.y), c.expected) << c.x << ", " << c.y;
    }
}

TEST(OverlayEquations, AcOverlayThicknessAndItsInverse) {
    struct Case {
        double snf, sneff, a, expected;
    };
    const Case cases[] = {
        {5, 3.2, 0.44, 4.0909090909},  // (5 - 3.2) / 0.44
        {3, 3.2, 0.44, 0},             // negative difference -> lower limit
        {5, 3.2, 0, 0},                // no layer coefficient: no division
        {20, 0, 0.44, 30},             // upper limit
        {3.2, 3.2, 0.44, 0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(overlay::AcOverlayThickness(c.snf, c.sneff, c.a), c.expected, 1e-9)
            << c.snf << ", " << c.sneff << ", " << c.a;
    }
    // FutureSN is checked as the inverse of AcOverlayThickness: 3.2 + 0.44 × (1.8 / 0.44) gives
    // back the 5 that the first thickness case started from.
    EXPECT_NEAR(overlay::FutureSN(3.2, 0.44, 1.8 / 0.44), 5.0, 1e-12);
    // 20 + 1 × 15 = 35 is held to the same upper limit of 30, and on the next line -3 + 0.44 × 1 =
    // -2.56 is held to 0.
    EXPECT_DOUBLE_EQ(overlay::FutureSN(20, 1, 15), 30);
    EXPECT_DOUBLE_EQ(overlay::FutureSN(-3, 0.44, 1), 0);
}

TEST(OverlayEquations, AFactorAndAcOverlayOfPcc) {
    const std::pair<double, double> factors[] = {
        {0, 2.2233}, {1, 2.0798}, {5, 1.7038}, {10, 1.6793}};
    // With a tolerance of 1e-12, each factor must be reproduced to exactly the digits given.
    for (const auto& [d, a] : factors) EXPECT_NEAR(overlay::AFactor(d), a, 1e-12) << d;

    // The factor is taken at the thickness difference: (10, 5) gives 1.7038 × 5 = 8.519 and (15,
    // 5) gives 1.6793 × 10 = 16.793; no difference or a negative one gives 0, and (40, 0) is held
    // at 30.
    const Case2 thickness[] = {{10, 5, 8.519}, {6, 5, 2.0798}, {15, 5, 16.793},
                               {5, 5, 0},      {4, 5, 0},      {40, 0, 30}};
    for (const auto& c : thickness) {
        EXPECT_NEAR(overlay::AcOverlayOfPccThickness(c.x, c.y), c.expected, 1e-9)
            << c.x << ", " << c.y;
    }
}

TEST(OverlayEquations, EffectiveValuesAndTheirLimits) {
    // Both thicknesses are zero, so there is nothing to sum.
    EXPECT_DOUBLE_EQ(overlay::FracturedSlabEffectiveSN(0, 0.3, 1, 0, 0.14, 1), 0);
    EXPECT_DOUBLE_EQ(overlay::FracturedSlabEffectiveSN(1, 0.1, 1, 0, 0, 0), 0.25);
    // 8 × 1 × 1 + 8 × 1 × 1 = 16 is capped at 15.
    EXPECT_DOUBLE_EQ(overlay::FracturedSlabEffectiveSN(8, 1, 1, 8, 1, 1), 15);
    // 8 × 0.3 × 1.0 + 6 × 0.14 × 0.9 = 2.4 + 0.756 = 3.156.
    EXPECT_NEAR(overlay::FracturedSlabEffectiveSN(8, 0.3, 1.0, 6, 0.14, 0.9), 3.156, 1e-12);

    // 10 × 0.9 × 0.95 × 0.97 = 8.2935; with only two arguments, as on the next line, the result is
    // 10 × 0.9 = 9.
    EXPECT_NEAR(overlay::EffectiveSlabThickness(10, 0.9, 0.95, 0.97), 8.2935, 1e-12);
    EXPECT_DOUBLE_EQ(overlay::EffectiveSlabThickness(10, 0.9), 9);
    // 30 is capped at 20, and a negative factor on the next line gives 0.
    EXPECT_DOUBLE_EQ(overlay::EffectiveSlabThickness(30, 1, 1, 1), 20);
    EXPECT_DOUBLE_EQ(overlay::EffectiveSlabThickness(10, -1), 0);
    // 9 x 0.9 x 0.95 + (4 / 2) x 0.8
    EXPECT_NEAR(overlay::CompositeEffectiveThickness(9, 0.9, 0.95, 4, 0.8), 9.295, 1e-12);
}

TEST(OverlayEquations, PccOverlayThicknessClamps) {
    // Bonded thickness is the difference: 12 - 8 = 4 is kept, 9 - 8 = 1 is raised to 2, 25 - 2 =
    // 23 is capped at 20, and equal thicknesses give 0.
    const Case2 bonded[] = {{9, 8, 2}, {8, 8, 0}, {7, 8, 2}, {25, 2, 20}, {12, 8, 4}};
    for (const auto& c : bonded) {
        EXPECT_DOUBLE_EQ(overlay::BondedOverlayThickness(c.x, c.y), c.expected)
            << c.x << ", " << c.y;
    }
    // The future thickness is the sum, 3 + 8 = 11, and 15 + 10 = 25 is capped at 20.
    const Case2 bondedFuture[] = {{3, 8, 11}, {1, 1, 4}, {0, 0, 0}, {15, 10, 20}};
    for (const auto& c : bondedFuture) {
        EXPECT_DOUBLE_EQ(overlay::BondedFutureThickness(c.x, c.y), c.expected)
            << c.x << ", " << c.y;
    }
    // Unbonded thickness is the root of the difference of squares: √(100 - 64) = 6; √(81 - 79.21)
    // ≈ 1.34 is raised to 4, and 30 is capped at 20.
    const Case2 unbonded[] = {{10, 8, 6}, {8, 8, 4}, {9, 8.9, 4}, {7, 8, 4}, {30, 0, 20}};
    for (const auto& c : unbonded) {
        EXPECT_DOUBLE_EQ(overlay::UnbondedOverlayThickness(c.x, c.y), c.expected)
            << c.x << ", " << c.y;
    }
    // The inverse is the root of the sum of squares: √(16 + 9) = 5; results under 4 are raised to
    // 4, and √800 ≈ 28.3 is capped at 20.
    const Case2 unbondedFuture[] = {{4, 3, 5}, {0, 0, 4}, {1, 1, 4}, {20, 20, 20}};
    for (const auto& c : unbondedFuture) {
        EXPECT_DOUBLE_EQ(overlay::UnbondedFutureThickness(c.x, c.y), c.expected)
            << c.x << ", " << c.y;
    }
    // 4 × 1.0 × 0.44 = 1.76.
    EXPECT_NEAR(overlay::LayerSN(4, 1.0, 0.44), 1.76, 1e-12);
}

TEST(OverlayEquations, AResultThatIsNoFiniteNumberIsAnError) {
    // Each call overflows a double: DBL_MAX - (-DBL_MAX), 1e200 × 1e200, or the squares of 1e200.
    // The non-finite result must be thrown as VbError, not passed through a limit.
    EXPECT_THROW(overlay::AcOverlayThickness(DBL_MAX, -DBL_MAX, 1), VbError);
    EXPECT_THROW(overlay::EffectiveSlabThickness(1e200, 1e200), VbError);
    EXPECT_THROW(overlay::UnbondedFutureThickness(1e200, 1e200), VbError);
    EXPECT_THROW(overlay::LayerSN(1e200, 1e200, 1), VbError);
}

// ---- Through the dispatch, on a copy of the project template. ----

class OverlayStore : public ::testing::Test {
  protected:
    // Each test gets its own copy of the template in dir_, so rows written by one test never reach
    // another.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(kvtest::OpenTemplateWorkFile(dir_, kvtest::Scratch()));
        // ProjectDatabase must already be open here, from OpenTemplateWorkFile.
        kv::store::ProjectRecordset = kv::store::ProjectDatabase->OpenTable("Project");
    }
    // Clears the store globals set in SetUp, so the next test starts from its own work file.
    void TearDown() override { kv::store::ResetGlobals(); }

    // The row the template may lack, added empty.
    void EnsureRow(const std::string& name, const Variant& dim1 = Null,
                   const Variant& dim2 = Null) {
        auto& db = *kv::store::ProjectDatabase;
        // "IS ?" matches a Null index against a NULL column as well as equal values against each
        // other, so rows without Dim1 or Dim2 are found; "=" would never match NULL.
        const Variant n =
            db.Scalar("SELECT Count(*) FROM Project WHERE Name = ? AND Dim1 IS ? AND Dim2 IS ?",
                      {Variant(name), dim1, dim2});
        // A count that can't be read as a number is taken as 0, so the row is inserted.
        if (n.toDoubleOr(0) == 0) {
            db.Execute("INSERT INTO Project (Name, Dim1, Dim2) VALUES (?, ?, ?)",
                       {Variant(name), dim1, dim2});
        }
    }
    // The row is ensured before the value is written, so names that the template lacks can be set
    // too.
    void Set(const std::string& name, double value) {
        EnsureRow(name);
        kv::store::SetProjectRValue(name, value);
    }
    double Get(const std::string& name) { return kv::store::GetProjectRValue(name); }

    kvtest::TempDir dir_;
};

TEST_F(OverlayStore, EveryScalarKeyWritesItsResult) {
    struct Case {
        const char* key;
        std::vector<std::pair<const char*, double>> inputs;
        double expected;
    };
    // ACACTHICK, BOLDEPTH and UBOLDEPTH each appear twice, once for an ordinary result and once
    // for a limit or a zero coefficient.
    const Case cases[] = {
        {"ACACEFFSN", {{"NDTEFFSN", 3.2}, {"CONDEFFSN", 2.9}}, 2.9},
        {"ACACTHICK", {{"ACACFUTSN", 5}, {"ACACEFFSN", 3.2}, {"ACACOLLC", 0.44}}, 1.8 / 0.44},
        {"ACACTHICK", {{"ACACFUTSN", 5}, {"ACACEFFSN", 3.2}, {"ACACOLLC", 0}}, 0},
        {"ACACFUTSN", {{"ACACTHICK", 4}, {"ACACEFFSN", 3.2}, {"ACACOLLC", 0.44}}, 4.96},
        {"ACACPCEFFD",
         {{"EXISTDEPTH", 9},
          {"ACACPCFJC", 0.9},
          {"ACACPCFDUR", 0.95},
          {"ACACPCACT", 4},
          {"ACACPCFAC", 0.8}},
         9.295},
        {"ACACPCOLT", {{"ACACPCFUTD", 10}, {"ACACPCEFFD", 5}}, 8.519},
        {"ACCSEFFSN",
         {{"CSPCLT", 8},
          {"CSPCLC", 0.3},
          {"CSPCDC", 1},
          {"SUBLT", 6},
          {"SUBLC", 0.14},
          {"SUBDC", 0.9}},
         3.156},
        {"ACCSTHICK", {{"ACCSFUTSN", 5}, {"ACCSEFFSN", 3.2}, {"ACCSOLLC", 0.44}}, 1.8 / 0.44},
        {"ACCSFUTSN", {{"ACCSTHICK", 4}, {"ACCSEFFSN", 3.2}, {"ACCSOLLC", 0.44}}, 4.96},
        {"ACPCEFFD",
         {{"EXISTDEPTH", 10}, {"ACPCFJC", 0.9}, {"ACPCFDUR", 0.95}, {"ACPCFFAT", 0.97}},
         8.2935},
        {"ACPCOLT", {{"ACPCFUTD", 15}, {"ACPCEFFD", 5}}, 16.793},
        {"BOLEFFDEPTH",
         {{"EXISTDEPTH", 10}, {"BOLFJC", 0.9}, {"BOLFDUR", 0.95}, {"BOLFFAT", 0.97}},
         8.2935},
        {"BOLDEPTH", {{"BOLFUTDEPTH", 9}, {"BOLEFFDEPTH", 8}}, 2},
        {"BOLDEPTH", {{"BOLFUTDEPTH", 8}, {"BOLEFFDEPTH", 8}}, 0},
        {"BOLFUTDEPTH", {{"BOLDEPTH", 3}, {"BOLEFFDEPTH", 8}}, 11},
        {"UBOLEFFDEPTH", {{"EXISTDEPTH", 10}, {"UBOLFJCU", 0.9}}, 9},
        {"UBOLDEPTH", {{"UBOLFUTDEPTH", 10}, {"UBOLEFFDEPTH", 8}}, 6},
        {"UBOLDEPTH", {{"UBOLFUTDEPTH", 8}, {"UBOLEFFDEPTH", 8}}, 4},
        {"UBOLFUTDEPTH", {{"UBOLDEPTH", 4}, {"UBOLEFFDEPTH", 3}}, 5},
    };
    // All cases run in order on one database. Each case sets every input it uses, so values left
    // by earlier cases can't change its result.
    for (const auto& c : cases) {
        for (const auto& [name, value] : c.inputs) Set(name, value);
        // The key is seeded with -99, which no case expects, so a formula that stores nothing
        // fails the check.
        Set(c.key, -99);
        // Here the result name and the formula key are the same; ResultGoesToTheNameGiven keeps
        // them apart.
        CalcVariable(c.key, Variant(c.key));
        EXPECT_NEAR(Get(c.key), c.expected, 1e-9) << c.key;
    }
}

TEST_F(OverlayStore, ResultGoesToTheNameGiven) {
    Set("BOLFUTDEPTH", 12);
    Set("BOLEFFDEPTH", 8);
    Set("BOLDEPTH", 7);
    Set("OTHERDEPTH", 0);
    // The second argument chooses the BOLDEPTH formula, and 12 - 8 = 4 is written to OTHERDEPTH,
    // while BOLDEPTH keeps its 7.
    CalcVariable("OTHERDEPTH", Variant("BOLDEPTH"));
    EXPECT_DOUBLE_EQ(Get("OTHERDEPTH"), 4);
    EXPECT_DOUBLE_EQ(Get("BOLDEPTH"), 7);
}

TEST_F(OverlayStore, AnOverflowStoresNothingAndReachesTheCaller) {
    // With BOLFJC this makes the slab product 1e200 × 1e200, which overflows.
    Set("EXISTDEPTH", 1e200);
    Set("BOLFJC", 1e200);
    Set("BOLFDUR", 1);
    Set("BOLFFAT", 1);
    Set("BOLEFFDEPTH", 7.5);
    EXPECT_THROW(CalcVariable("BOLEFFDEPTH", Variant("BOLEFFDEPTH")), VbError);
    // The earlier 7.5 is still there, so the error is raised before anything is written.
    EXPECT_DOUBLE_EQ(Get("BOLEFFDEPTH"), 7.5);
}

TEST_F(OverlayStore, ExistingLayerStructuralNumbers) {
    const std::vector<std::pair<int, std::vector<double>>> layers = {
        {1, {4, 1.0, 0.44}}, {2, {6, 1.1, 0.14}}, {3, {8, 0.9, 0.11}}};
    // Six rows per name, keyed by Dim1 = row with Dim2 NULL; rows 4 to 6 are left empty.
    for (int row = 1; row <= 6; ++row) {
        for (const char* name : {"EXISTLT", "EXISTDC", "ACSURFLC", "EXISTEFSN"}) {
            EnsureRow(name, row, Null);
        }
    }
    for (const auto& [row, v] : layers) {
        kv::store::SetProjectRValueAt("EXISTLT", row, Null, v[0]);
        kv::store::SetProjectRValueAt("EXISTDC", row, Null, v[1]);
        kv::store::SetProjectRValueAt("ACSURFLC", row, Null, v[2]);
        // Each row's value is thickness × coefficient × layer coefficient: 4 × 1.0 × 0.44 = 1.76,
        // 6 × 1.1 × 0.14 = 0.924, 8 × 0.9 × 0.11 = 0.792.
        CalcRowVariable("EXISTEFSN", Variant(row), Null, "EXISTEFSN");
    }
    EXPECT_NEAR(kv::store::GetProjectRValueAt("EXISTEFSN", 1, Null), 1.76, 1e-12);
    EXPECT_NEAR(kv::store::GetProjectRValueAt("EXISTEFSN", 2, Null), 0.924, 1e-12);
    EXPECT_NEAR(kv::store::GetProjectRValueAt("EXISTEFSN", 3, Null), 0.792, 1e-12);

    Set("EXISTEFSNSUM", 0);
    CalcVariable("EXISTEFSNSUM", Variant("EXISTEFSNSUM"));
    // 1.76 + 0.924 + 0.792 = 3.476, so the empty rows 4 to 6 add nothing.
    EXPECT_NEAR(Get("EXISTEFSNSUM"), 3.476, 1e-12);

    // Every EXISTEFSN row counts, whatever its indexes; the result always goes to SNEFFTOT.
    EnsureRow("EXISTEFSN", 1, 5);
    kv::store::SetProjectRValueAt("EXISTEFSN", 1, 5, 1.0);
    Set("SNEFFTOT", 0);
    Set("OTHERSN", -1);
    CalcVariable("OTHERSN", Variant("SNEFFTOT"));
    // 3.476 + 1.0 from the row at (1, 5) = 4.476.
    EXPECT_NEAR(Get("SNEFFTOT"), 4.476, 1e-12);
    EXPECT_DOUBLE_EQ(Get("OTHERSN"), -1);
}

TEST_F(OverlayStore, SNTotalOverNoRowsIsZero) {
    // With every EXISTEFSN row gone, the sum has nothing to add, and the earlier 7 must be
    // replaced by 0.
    kv::store::ProjectDatabase->Execute("DELETE FROM Project WHERE Name = ?",
                                        {Variant("EXISTEFSN")});
    Set("SNEFFTOT", 7);
    CalcVariable("SNEFFTOT", Variant("SNEFFTOT"));
    EXPECT_DOUBLE_EQ(Get("SNEFFTOT"), 0);
}

}  // namespace
