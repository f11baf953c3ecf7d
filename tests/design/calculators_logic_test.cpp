// Hand-over rules, soil modulus correlations, structure check and chart values of the design
// help calculators, without windows.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "calc/layer_check.h"
#include "design/calculator_texts.h"
#include "design/help_handover.h"
#include "design/soil_modulus.h"

namespace {

using namespace kv::design;
using kv::calc::CheckStructure;

// Each row gives a rule, whether the value differs, the flags before, the FieldChanged value
// ApplyChangeRule is expected to return (-1, 0 or no write at all) and the flags it should leave;
// the flags are changed in place.
TEST(ChangeRules, SetFieldChangedAndTheWarnings) {
    const struct {
        ChangeRule rule;
        bool differs;
        WarningFlags before;
        // std::nullopt means no FieldChanged is written at all, which is not the same as writing
        // 0; only MarkFirst and MarkSecond on an unchanged value, and None, expect it.
        std::optional<int> fieldChanged;
        WarningFlags after;
    } cases[] = {
        // A: both flags follow the change or any pending warning
        {ChangeRule::A, true, {false, false}, -1, {true, true}},
        {ChangeRule::A, false, {false, true}, -1, {true, true}},
        {ChangeRule::A, false, {false, false}, 0, {false, false}},
        // B: the first display only; the second flag is left alone
        {ChangeRule::B, true, {false, true}, -1, {true, true}},
        {ChangeRule::B, false, {true, false}, -1, {true, false}},
        {ChangeRule::B, false, {false, true}, 0, {false, true}},
        // C: a pending second warning counts, but only the first flag is set
        {ChangeRule::C, false, {false, true}, -1, {true, true}},
        {ChangeRule::C, true, {false, false}, -1, {true, false}},
        {ChangeRule::C, false, {false, false}, 0, {false, false}},
        // D: the second display only
        {ChangeRule::D, true, {true, false}, -1, {true, true}},
        {ChangeRule::D, false, {true, false}, 0, {true, false}},
        {ChangeRule::D, false, {false, true}, -1, {false, true}},
        // E: a pending warning does not survive an unchanged value
        {ChangeRule::E, false, {true, true}, 0, {false, false}},
        {ChangeRule::E, true, {false, false}, -1, {true, true}},
        // F: the flags are left alone
        {ChangeRule::F, true, {false, true}, -1, {false, true}},
        {ChangeRule::F, false, {true, false}, 0, {true, false}},
        // Mark: a change sets its side; no change writes nothing and keeps the flags
        {ChangeRule::MarkFirst, true, {false, false}, -1, {true, false}},
        {ChangeRule::MarkFirst, false, {true, true}, std::nullopt, {true, true}},
        {ChangeRule::MarkSecond, true, {false, false}, -1, {false, true}},
        {ChangeRule::MarkSecond, false, {false, false}, std::nullopt, {false, false}},
        {ChangeRule::None, true, {true, false}, std::nullopt, {true, false}},
    };
    // Each case starts from its own copy of the before flags, so one row's result never leaks into
    // the next.
    for (const auto& c : cases) {
        WarningFlags flags = c.before;
        const auto written = ApplyChangeRule(c.rule, c.differs, flags);
        // The trace names the rule by its integer value and the before flags as two digits, so
        // {false, true} reads "from 01".
        const std::string what = "rule " + std::to_string(static_cast<int>(c.rule)) +
                                 (c.differs ? " changed" : " unchanged") + " from " +
                                 std::to_string(c.before.first) + std::to_string(c.before.second);
        // Optionals compare by presence first, so a rule that writes -1 where nothing should be
        // written fails here.
        EXPECT_EQ(written, c.fieldChanged) << what;
        EXPECT_EQ(flags, c.after) << what;
    }
}

// The rule depends on the caller as well as the calculator: H_K takes B from DeS but A from DeR,
// and H_SRM writing RM takes D even with an empty caller.
TEST(ChangeRules, EachCalculatorFollowsItsRule) {
    const struct {
        const char* calculator;
        const char* caller;
        const char* target;
        ChangeRule rule;
    } cases[] = {
        {"H_K", "DeS", "K", ChangeRule::B},
        {"H_K", "DeR", "K", ChangeRule::A},
        {"H_K", "OvBP", "EXISTK", ChangeRule::A},
        {"H_K", "des", "K", ChangeRule::A},  // screen names compare exactly
        // the flexible screen reads only the first display, the combined one its second
        {"H_SRM", "DeF", "RM", ChangeRule::B},
        {"H_SRM", "DeS", "RM", ChangeRule::D},
        {"H_SRM", "", "RM", ChangeRule::D},
        {"H_SRM", "ExF", "EXISTRM", ChangeRule::C},
        {"H_SRM", "H_K", "MRSG", ChangeRule::C},
        {"H_SRM", "", "EXISTRM2", ChangeRule::C},
        {"LayDet", "DeF", "SN", ChangeRule::MarkFirst},
        {"LayDet", "DeS", "SN", ChangeRule::MarkSecond},
        {"LayDet", "", "SN", ChangeRule::None},
        {"H_SN", "DeF", "SN", ChangeRule::A},
        {"H_LDLayerCoef", "LayDet", "LDLayerCoef", ChangeRule::A},
        {"H_ACACOLLC", "OvAA", "ACACOLLC", ChangeRule::A},
        {"FjcHelp", "OvBP", "BOLFJC", ChangeRule::E},
        {"H_TrIn", "TrTr", "", ChangeRule::F},
        {"H_TrDLD", "TrFa", "", ChangeRule::F},
        {"H_SRMII", "H_K", "SBD", ChangeRule::None},
        {"SNCHELP", "OvAA", "CONDEFFSN", ChangeRule::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RuleOf(c.calculator, c.caller, c.target), c.rule)
            << c.calculator << " from " << c.caller;
    }
}

// The calls run on the same flags in turn: a "WARNING!" text sets the first flag, and from {true,
// true} the "Press Solve For" text leaves both flags cleared.
TEST(ChangeRules, CallerRecordsItsWarning) {
    WarningFlags flags{false, true};
    RecordCallerWarning("WARNING!\r\nInput Value Changed", flags);
    EXPECT_EQ(flags, (WarningFlags{true, true}));  // the second is left as it was
    RecordCallerWarning("\r\nPress Solve For\r\n", flags);
    EXPECT_EQ(flags, (WarningFlags{false, false}));
    RecordCallerWarning("Warning!", flags);  // the first eight characters, with case
    EXPECT_EQ(flags, (WarningFlags{false, false}));
    // With two texts the first flag follows the first text and the second flag the second, giving
    // {false, true} here.
    RecordCallerWarnings("\r\nPress Solve For\r\n", "WARNING!\r\n", flags);
    EXPECT_EQ(flags, (WarningFlags{false, true}));
}

// Retarget replaces target and caller together, so only the last pair is kept; TargetChanged is
// false for the value given with that call and true for a different one.
TEST(ChangeRules, HandoverRemembersTheLastCaller) {
    Handover h;
    h.Retarget("K", "DeR", "150.0");
    h.Retarget("EXISTK", "OvBP", "");
    EXPECT_EQ(h.target, "EXISTK");
    EXPECT_EQ(h.caller, "OvBP");
    EXPECT_FALSE(h.TargetChanged(""));
    EXPECT_TRUE(h.TargetChanged("154.6"));
}

// Columns are CBR, R-value, metric flag, the formatted CBR and R-value moduli, the chosen value
// and whether it counts as an estimate; with both inputs the smaller modulus is chosen, and any
// input between 0 and 1 leaves the choice at 0.0 even though its own modulus is still shown.
TEST(SoilModulusCorrelations, Table) {
    const struct {
        double cbr, r;
        bool metric;
        const char *ocbr, *orval, *v;
        bool estimated;
    } cases[] = {
        {10, 0, false, "9,388.7", "0.0", "9,388.7", true},
        {10, 0, true, "64.733", "0.0", "64.733", true},  // MPa: the digits of the psi figure
        {0, 20, false, "0.0", "4,305.4", "4,305.4", true},
        {10, 20, false, "9,388.7", "4,305.4", "4,305.4", true},  // the smaller
        {5, 50, false, "5,842.0", "12,065.9", "5,842.0", true},
        {0.5, 0, false, "1,208.1", "0.0", "0.0", false},  // no estimate below 1
        {10, 0.5, false, "9,388.7", "2,203.5", "0.0", false},
        {0, 0, false, "0.0", "0.0", "0.0", false},
        {1, 0, false, "1,941.5", "0.0", "1,941.5", true},
    };
    for (const auto& c : cases) {
        const auto m = SoilModulusFromCbrRValue(c.cbr, c.r, c.metric);
        // An empty result is expected only in the overflow and negative-input cases of the test
        // below, so every row here must yield a modulus.
        ASSERT_TRUE(m) << c.cbr << "/" << c.r;
        const auto t = FormatSoilModulus(*m);
        EXPECT_EQ(t.ocbr, c.ocbr) << c.cbr << "/" << c.r;
        EXPECT_EQ(t.orval, c.orval) << c.cbr << "/" << c.r;
        EXPECT_EQ(t.v, c.v) << c.cbr << "/" << c.r;
        EXPECT_EQ(m->estimated, c.estimated) << c.cbr << "/" << c.r;
    }
}

// The two correlations used here are mr = 2165.935·e^(0.0343507·r) and cbr =
// (mr/1941.488)^(1/0.6844709), matching the table (R 20 gives 4,305.4 and CBR 1 gives 1,941.5);
// the round trip through exp and pow is why DOUBLE_EQ is used rather than exact equality.
TEST(SoilModulusCorrelations, EqualModuliChooseTheRValueOne) {
    // CBR whose modulus equals that of R = 30
    const double r = 30;
    const double mr = 2165.935 * std::exp(0.0343507 * r);
    const double cbr = std::pow(mr / 1941.488, 1 / 0.6844709);
    const auto m = SoilModulusFromCbrRValue(cbr, r, false);
    ASSERT_TRUE(m);
    EXPECT_DOUBLE_EQ(m->chosen, m->fromRValue);
}

// For r = 20440, 2165.935·e^(0.0343507·r) is about e^709.8, past the largest double (about
// e^709.78), while 20438 stays just under it; a negative CBR likewise gives no modulus.
TEST(SoilModulusCorrelations, OverflowHasNoModulus) {
    EXPECT_FALSE(SoilModulusFromCbrRValue(-1, 0, false));
    EXPECT_FALSE(SoilModulusFromCbrRValue(0, 20440, false));
    EXPECT_TRUE(SoilModulusFromCbrRValue(0, 20438, false));
    // the metric modulus is smaller and stays in range a little longer
    EXPECT_TRUE(SoilModulusFromCbrRValue(0, 20500, true));
    EXPECT_FALSE(SoilModulusFromCbrRValue(0, 20590, true));
}

// CheckStructure passes when the selected number is at least the required one, so equal passes; an
// empty field behaves like 0, "abc" as the required number does not fail the check, and "1,000.00"
// is read with its thousands separator.
TEST(StructureCheckTest, Table) {
    const struct {
        const char *sn, *ssn;
        bool ok;
    } cases[] = {
        {"4.20", "4.20", true},  {"", "", true},
        {"3.50", "2.60", false}, {"2.60", "3.50", true},
        {"0.01", "", false},     {"abc", "1.00", true},
        {"", "-1.00", false},    {"1,000.00", "999.00", false},
    };
    for (const auto& c : cases) {
        const auto r = CheckStructure(c.sn, c.ssn);
        EXPECT_EQ(r.ok, c.ok) << c.sn << " vs " << c.ssn;
        // Only two texts are ever produced, "OK" or the fixed shortfall message.
        EXPECT_EQ(r.text, c.ok ? "OK" : "Selected Structure is Less Than Required.");
    }
}

// Both texts are shown side by side, so they must have the same number of CRLF-ended rows.
TEST(CalculatorTexts, MaterialColumnsLineUp) {
    const std::string types = KMaterialTypes();
    const std::string ranges = KModulusRanges();
    auto lines = [](const std::string& s) {
        int n = 0;
        // Stepping past the found pair keeps it from being counted twice; a bare "\n" is not
        // counted.
        for (size_t i = 0; (i = s.find("\r\n", i)) != std::string::npos; i += 2) ++n;
        return n;
    };
    EXPECT_EQ(lines(types), lines(ranges));
    // The last row "Fine Graded or Natural Subgrade" is 31 characters plus CRLF, 33 in all, so it
    // must end the text exactly.
    EXPECT_EQ(types.rfind("Fine Graded or Natural Subgrade\r\n"), types.size() - 33);
    EXPECT_NE(ranges.find("     40,000   -      300,000               \r\n"), std::string::npos);
}

TEST(CalculatorTexts, LayerCoefficientChart) {
    const double expected[] = {0, 0.20, 0.30, 0.35, 0.40, 0.45};
    const char* categories[] = {"0", "100", "200", "300", "400", "500"};
    // Asserted first so the loop's indexes stay within the six-entry expected and categories
    // arrays.
    ASSERT_EQ(kLayerCoefColumns.size(), 6u);
    for (size_t i = 0; i < kLayerCoefColumns.size(); ++i) {
        EXPECT_STREQ(kLayerCoefColumns[i].category, categories[i]);
        EXPECT_DOUBLE_EQ(kLayerCoefColumns[i].value, expected[i]);
    }
    // The series name and axis title are compared character for character, including the three
    // spaces and the degree sign.
    EXPECT_STREQ(kLayerCoefSeries, "Fig 2.5 AASHTO Guide");
    EXPECT_STREQ(kLayerCoefAxisTitle,
                 "Elastic Modulus, Eac (ksi), of   Asphalt Concrete (at 68\u00B0F)");
}

}  // namespace
