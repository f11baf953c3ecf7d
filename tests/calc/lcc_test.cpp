// Life-cycle cost arithmetic: the money formulas, the cost model, the summary and chart values,
// and the keyed cost routines through the dispatch on a copy of the project template.
#include "calc/lcc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "calc/cost_model.h"
#include "calc/dispatch.h"
#include "platform/db/database.h"
#include "platform/sys/dialogs.h"
#include "platform/vb/vb_error.h"
#include "store/globals.h"
#include "store/project_store.h"
#include "support/skipped_failures.h"
#include "support/template_work_file.h"

namespace {

using namespace kv::calc;
using kv::vb::Null;
using kv::vb::Variant;
using kv::vb::VbError;

// The discount rate, in percent, for interest 8 and inflation 4: (8 - 4) / (1 + 4 / 100) =
// 3.846...; the tests pass it in percent, so a year's factor is 1 + kRate / 100, as the PWCostM
// check below computes it.
const double kRate = 4.0 / 1.04;  // interest 8, inflation 4

// The cases fit (interest - inflation) / (1 + inflation / 100): equal rates give 0, zero inflation
// gives the interest itself, and inflation above interest gives a negative rate such as -4 / 1.08.
TEST(CostArithmetic, DiscountRateFromInterestAndInflation) {
    struct Case {
        double interest, inflation, expected;
    };
    const Case cases[] = {{8, 4, 3.846153846153846}, {5, 5, 0}, {4, 8, -4 / 1.08}, {6, 0, 6}};
    for (const auto& c : cases) {
        EXPECT_NEAR(cost::DiscountRate(c.interest, c.inflation), c.expected, 1e-12)
            << c.interest << ", " << c.inflation;
    }
    // A try block rather than EXPECT_THROW, so that the error number is checked as well as its
    // type: inflation -100 makes the divisor 1 + (-100) / 100 zero.
    try {
        cost::DiscountRate(4, -100);
        FAIL() << "no error";
    } catch (const VbError& e) {
        EXPECT_EQ(e.number(), kv::vb::err::DivisionByZero);
    }
}

TEST(CostArithmetic, PresentWorthInflationAndAnnualCost) {
    struct Case {
        const char* what;
        double got, expected, tolerance;
    };
    // Expected figures by hand: the series factor (1 - 1.03846^-20) / 0.03846 is about 13.7774, so
    // 2000 a year is worth 27554.72; the capital recovery factor 0.0725828 is its inverse; 2000 a
    // year inflated at 4 % gives 2000 x (1.04^20 - 1) / 0.04 = 59556.16; 50000 x 1.04^10 =
    // 74012.21.
    const Case cases[] = {
        {"pw of annual series", cost::PresentWorthOfAnnual(2000, 20, kRate), 27554.72, 0.005},
        {"series factor", cost::PresentWorthOfAnnual(1, 20, kRate), 13.777360, 5e-7},
        {"pw of one cost", cost::PresentWorthOfCost(50000, 10, kRate), 34281.98, 0.005},
        {"cost in year 0", cost::PresentWorthOfCost(50000, 0, kRate), 50000, 0},
        {"inflated cost", cost::InflatedCost(50000, 10, 4), 74012.21, 0.005},
        // The annual series compounds at the inflation rate and divides by it.
        {"inflated series", cost::InflatedAnnual(2000, 20, 4), 59556.16, 0.005},
        {"inflated series at inflation 0", cost::InflatedAnnual(2000, 20, 0), 40000, 1e-9},
        // A discount rate of 0 is ordinary.
        {"pw of series at rate 0", cost::PresentWorthOfAnnual(2000, 20, 0), 40000, 1e-9},
        {"pw of one cost at rate 0", cost::PresentWorthOfCost(50000, 10, 0), 50000, 1e-9},
        {"annual cost", cost::AnnualCost(161836.70, 20, kRate), 11746.57, 0.005},
        {"capital recovery factor", cost::AnnualCost(1, 20, kRate), 0.0725828, 5e-8},
        {"annual cost at rate 0", cost::AnnualCost(190000, 20, 0), 9500, 1e-9},
        {"annual cost of period 0", cost::AnnualCost(190000, 0, kRate), 0, 0},
        {"tiny rate", cost::PresentWorthOfAnnual(2000, 20, 1e-12), 40000, 1e-6},
    };
    // Each case carries its own tolerance; a tolerance of 0 demands the exact value, as for a cost
    // in year 0 or a period of 0.
    for (const auto& c : cases) EXPECT_NEAR(c.got, c.expected, c.tolerance) << c.what;
}

// 1.04 raised to a million years overflows to infinity; a rate of -100 makes the base 1 + rate /
// 100 zero, so a negative power is infinite; with -300 the base is -2 and a half-year power has no
// real value.
TEST(CostArithmetic, ANonFiniteResultIsAnError) {
    EXPECT_THROW(cost::InflatedAnnual(2000, 1e6, 4), VbError);
    EXPECT_THROW(cost::InflatedCost(1, 1e6, 4), VbError);
    EXPECT_THROW(cost::PresentWorthOfCost(1, 10, -100), VbError);
    EXPECT_THROW(cost::PresentWorthOfAnnual(1, 10, -100), VbError);
    EXPECT_THROW(cost::PresentWorthOfAnnual(1, 0.5, -300), VbError);  // root of a negative
}

// A 20-year alternative: 100000 initial, and 90000 of maintenance and rehabilitation made of an
// annual series of 2000 (40000 over the period) plus one work of 50000 in year 10.
AlternativeInputs WorkedExample() {
    AlternativeInputs in;
    in.analysisPeriod = 20;
    in.initialTotal = 100000;
    in.rehabTotal = 90000;
    in.annualQuantity = 1;
    in.annualUnitCost = 2000;
    in.annualItemCost = 40000;
    in.works = {{50000, 10}};
    return in;
}

// The present worth adds the three parts: 100000 + 27554.72 + 34281.98 = 161836.70; the annual
// cost is that sum times the recovery factor 0.0725828; maintenance is the series total and
// rehabilitation the sum of the works.
TEST(CostModel, WorkedExample) {
    const AlternativeCosts c = ComputeAlternativeCosts(WorkedExample(), kRate, 4);
    EXPECT_DOUBLE_EQ(c.initial, 100000);
    EXPECT_DOUBLE_EQ(c.maintRehab, 90000);
    EXPECT_DOUBLE_EQ(c.total, 190000);
    EXPECT_NEAR(c.presentWorth, 161836.70, 0.005);
    EXPECT_NEAR(c.inflated, 233568.37, 0.005);  // 100000 + 59556.16 + 74012.21
    EXPECT_NEAR(c.annualCost, 11746.57, 0.005);
    EXPECT_DOUBLE_EQ(c.maintenance, 40000);
    EXPECT_DOUBLE_EQ(c.rehabilitation, 50000);
}

// With both rates 0 nothing is discounted or inflated, so each figure is the plain 190000, and the
// annual cost is 190000 / 20.
TEST(CostModel, DiscountRateZeroIsOrdinary) {
    const AlternativeCosts c = ComputeAlternativeCosts(WorkedExample(), 0, 0);
    EXPECT_DOUBLE_EQ(c.presentWorth, 190000);
    EXPECT_DOUBLE_EQ(c.inflated, 190000);
    EXPECT_DOUBLE_EQ(c.annualCost, 9500);
}

// A work of cost 0 adds nothing even at year 12, and one at year 0 adds its cost whole: 1000 + 500
// = 1500 at any rate; default inputs give 0 for every figure.
TEST(CostModel, RowsWithoutCostAddNothingAndAYearOfZeroAddsTheCost) {
    AlternativeInputs in;
    in.analysisPeriod = 20;
    in.initialTotal = 1000;
    in.works = {{0, 12}, {500, 0}};
    const AlternativeCosts c = ComputeAlternativeCosts(in, kRate, 4);
    EXPECT_DOUBLE_EQ(c.presentWorth, 1500);
    EXPECT_DOUBLE_EQ(c.inflated, 1500);

    const AlternativeCosts none = ComputeAlternativeCosts(AlternativeInputs{}, kRate, 4);
    for (double v : {none.initial, none.maintRehab, none.total, none.inflated, none.presentWorth,
                     none.annualCost, none.maintenance, none.rehabilitation}) {
        EXPECT_EQ(v, 0);
    }
}

// A rate of -100 or a million-year period reaches the model through the same arithmetic and raises
// instead of returning a non-finite figure.
TEST(CostModel, AMathErrorThrows) {
    EXPECT_THROW(ComputeAlternativeCosts(WorkedExample(), -100, 4), VbError);
    AlternativeInputs longPeriod = WorkedExample();
    longPeriod.analysisPeriod = 1e6;
    EXPECT_THROW(ComputeAlternativeCosts(longPeriod, kRate, 4), VbError);
}

// Values are rounded to whole units and grouped by thousands with commas; Null, an empty Variant,
// NaN and infinity give empty text rather than a number.
TEST(CostFormat, WholeUnitsWithGrouping) {
    const std::pair<Variant, const char*> cases[] = {
        {Variant(1234567.5), "1,234,568"},
        {Variant(-1234.0), "-1,234"},
        {Variant(0.0), "0"},
        {Variant(999.49), "999"},
        {Variant(1000), "1,000"},
        {Null, ""},
        {Variant(), ""},
        {Variant(std::numeric_limits<double>::quiet_NaN()), ""},
        {Variant(std::numeric_limits<double>::infinity()), ""},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(FormatCost(value), text) << text;
}

// ---- Store-backed: keyed routines through the dispatch, the summary and the chart values. ----

class ScreenDim2 : public ScreenContext {
  public:
    // The alternative the store routines read from the screen context; a test sets it to "1" or
    // "2" before a total, and to text that is not a whole number to check the error.
    std::optional<std::string> dim2 = "1";
    std::optional<std::string> CurrentDim2() const override { return dim2; }
};

// The model's figures as the summary shows them, by figure and alternative.
std::map<std::string, std::string> Shown(const CostModel& m) {
    // Pointers to members let one loop format the six summary figures for A, B and their
    // difference, keyed as "initial A", "initial A-B" and so on.
    const std::pair<const char*, double AlternativeCosts::*> figures[] = {
        {"initial", &AlternativeCosts::initial},
        {"maintRehab", &AlternativeCosts::maintRehab},
        {"total", &AlternativeCosts::total},
        {"inflated", &AlternativeCosts::inflated},
        {"presentWorth", &AlternativeCosts::presentWorth},
        {"annualCost", &AlternativeCosts::annualCost},
    };
    std::map<std::string, std::string> texts;
    for (const auto& [name, figure] : figures) {
        texts[std::string(name) + " A"] = FormatCost(m.a.*figure);
        texts[std::string(name) + " B"] = FormatCost(m.b.*figure);
        texts[std::string(name) + " A-B"] = FormatCost(m.difference.*figure);
    }
    return texts;
}

// Each test works on a scratch copy of the project template, with the Project recordset opened and
// this fixture's screen context installed until TearDown.
class CostStore : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure here stops SetUp, so no test runs on a half-opened work file.
        ASSERT_NO_FATAL_FAILURE(kvtest::OpenTemplateWorkFile(dir_, kvtest::Scratch()));
        kv::store::ProjectRecordset = kv::store::ProjectDatabase->OpenTable("Project");
        // The previous context is kept so that TearDown can put it back.
        previousScreen_ = SetScreenContext(&screen_);

        // The rows are created inside one transaction and committed together, up to 5 scalars, 2 x
        // 35 x 13 row variables and 2 x 5 totals.
        kv::store::ProjectDatabase->BeginTrans();
        for (const char* name : {"InterestRate", "InflationRate", "DiscountRate", "AnalysisPeriodA",
                                 "AnalysisPeriodB"}) {
            EnsureRow(name);
        }
        // Dim2 is the alternative (1 for A, 2 for B) and Dim1 the row, from 1 to 35.
        for (int alt = 1; alt <= 2; ++alt) {
            for (int row = 1; row <= 35; ++row) {
                for (const char* name :
                     {"InitialQuantity", "InitialUnitCost", "InitialItemCost", "RehabQuantity",
                      "RehabUnitCost", "RehabYear", "RehabItemCost", "PWCostR", "MaintQuantity",
                      "MaintUnitCost", "MaintYear", "MaintItemCost", "PWCostM"}) {
                    EnsureRow(name, row, alt);
                }
            }
            // Each total lives at row 1 of its alternative.
            for (const char* name :
                 {"ItemTotal2", "ItemTotal3", "ItemTotal4", "PrWorthTotal3", "PrWorthTotal4"}) {
                EnsureRow(name, 1, alt);
            }
        }
        kv::store::ProjectDatabase->CommitTrans();
    }
    // Restores the screen context first, then resets the store globals that SetUp assigned.
    void TearDown() override {
        SetScreenContext(previousScreen_);
        kv::store::ResetGlobals();
    }

    // Inserts a row only when none with that name and dimensions exists; the query uses IS so that
    // a Null dimension matches a Null column, which = would never do.
    void EnsureRow(const std::string& name, const Variant& dim1 = Null,
                   const Variant& dim2 = Null) {
        auto& db = *kv::store::ProjectDatabase;
        const Variant n =
            db.Scalar("SELECT Count(*) FROM Project WHERE Name = ? AND Dim1 IS ? AND Dim2 IS ?",
                      {Variant(name), dim1, dim2});
        // A count that cannot be read as a number is taken as 0, which inserts the row.
        if (n.toDoubleOr(0) == 0) {
            db.Execute("INSERT INTO Project (Name, Dim1, Dim2) VALUES (?, ?, ?)",
                       {Variant(name), dim1, dim2});
        }
    }
    static void Set(const std::string& name, double v) { kv::store::SetProjectRValue(name, v); }
    static void SetAt(const std::string& name, int row, int alt, double v) {
        kv::store::SetProjectRValueAt(name, row, alt, v);
    }
    static double Get(const std::string& name) { return kv::store::GetProjectRValue(name); }
    static double GetAt(const std::string& name, int row, int alt) {
        return kv::store::GetProjectRValueAt(name, row, alt);
    }

    // The worked example entered for alternative A as the wizard pages do it.
    void EnterWorkedExample() {
        // The discount rate is computed through its key from these two rates, giving 3.846... for
        // the steps that follow.
        Set("InterestRate", 8);
        Set("InflationRate", 4);
        CalcVariable("DiscountRate", Variant("DISCOUNTRATE"));
        Set("AnalysisPeriodA", 20);
        // Alternative A is chosen on the screen before the totals, which read their alternative
        // from it.
        screen_.dim2 = "1";
        // 1000 x 100 gives the 100000 initial cost.
        SetAt("InitialQuantity", 1, 1, 1000);
        SetAt("InitialUnitCost", 1, 1, 100);
        CalcRowVariable("InitialItemCost", 1, 1, "InitialItem");
        CalcVariable("ItemTotal2", Variant("ItemTotal2"));
        // Row 1 has no year, and its item cost comes out as 2000 x 20 = 40000, worth 27554.72; row
        // 2 is 500 x 100 = 50000 in year 10, worth 34281.98.
        SetAt("RehabQuantity", 1, 1, 1);
        SetAt("RehabUnitCost", 1, 1, 2000);
        SetAt("RehabQuantity", 2, 1, 500);
        SetAt("RehabUnitCost", 2, 1, 100);
        SetAt("RehabYear", 2, 1, 10);
        // Each row's item cost is computed before its present worth, which is taken from it.
        for (int row : {1, 2}) {
            CalcRowVariable("RehabItemCost", row, 1, "RehabItemCost");
            CalcRowVariable("PWCostR", row, 1, "PWCostR");
        }
        CalcVariable("ItemTotal4", Variant("ItemTotal4"));
        CalcVariable("PrWorthTotal4", Variant("PrWorthTotal4"));
    }

    kvtest::TempDir dir_;
    ScreenDim2 screen_;
    ScreenContext* previousScreen_ = nullptr;
};

TEST_F(CostStore, WizardKeysComputeRowsAndTotals) {
    EnterWorkedExample();
    EXPECT_NEAR(Get("DiscountRate"), 3.846153846, 1e-9);
    EXPECT_DOUBLE_EQ(GetAt("InitialItemCost", 1, 1), 100000);
    EXPECT_DOUBLE_EQ(GetAt("ItemTotal2", 1, 1), 100000);
    EXPECT_DOUBLE_EQ(GetAt("RehabItemCost", 1, 1), 40000);
    EXPECT_DOUBLE_EQ(GetAt("RehabItemCost", 2, 1), 50000);
    EXPECT_NEAR(GetAt("PWCostR", 1, 1), 27554.72, 0.005);
    EXPECT_NEAR(GetAt("PWCostR", 2, 1), 34281.98, 0.005);
    EXPECT_DOUBLE_EQ(GetAt("ItemTotal4", 1, 1), 90000);
    // 27554.72 + 34281.98 = 61836.70, the rehabilitation rows only; the initial cost is not in
    // this total.
    EXPECT_NEAR(GetAt("PrWorthTotal4", 1, 1), 61836.70, 0.005);
    // Nothing of alternative B moved.
    for (const char* total : {"ItemTotal2", "ItemTotal4", "PrWorthTotal4"}) {
        EXPECT_EQ(GetAt(total, 1, 2), 0) << total;
    }
}

// B has a 10-year period: 10 x 7 = 70 initial at row 3, and maintenance of 2 x 50 a year for 10
// years = 1000, discounted from year 5; B has no rehabilitation, so its ItemTotal4 is 0, and A's
// totals keep their values.
TEST_F(CostStore, TotalsOfOneAlternativeIgnoreTheOther) {
    EnterWorkedExample();
    screen_.dim2 = "2";
    Set("AnalysisPeriodB", 10);
    SetAt("InitialQuantity", 3, 2, 10);
    SetAt("InitialUnitCost", 3, 2, 7);
    CalcRowVariable("InitialItemCost", 3, 2, "InitialItemCost");
    SetAt("MaintQuantity", 1, 2, 2);
    SetAt("MaintUnitCost", 1, 2, 50);
    SetAt("MaintYear", 1, 2, 5);
    CalcVariable("MaintItemCost", Variant("MaintItemCost"));
    CalcVariable("PWCostM", Variant("PWCostM"));
    for (const char* key :
         {"ItemTotal2", "ItemTotal3", "ItemTotal4", "PrWorthTotal3", "PrWorthTotal4"}) {
        CalcVariable(key, Variant(key));
    }
    EXPECT_DOUBLE_EQ(GetAt("ItemTotal2", 1, 2), 70);
    EXPECT_DOUBLE_EQ(GetAt("MaintItemCost", 1, 2), 1000);  // 2 x 50 x period of B
    // 1000 discounted five years at the rate: 1000 / 1.03846^5.
    EXPECT_NEAR(GetAt("PWCostM", 1, 2), 1000 / std::pow(1 + kRate / 100, 5), 1e-9);
    EXPECT_DOUBLE_EQ(GetAt("ItemTotal3", 1, 2), 1000);
    EXPECT_NEAR(GetAt("PrWorthTotal3", 1, 2), GetAt("PWCostM", 1, 2), 1e-9);
    EXPECT_DOUBLE_EQ(GetAt("ItemTotal4", 1, 2), 0);
    EXPECT_DOUBLE_EQ(GetAt("ItemTotal2", 1, 1), 100000);
    EXPECT_DOUBLE_EQ(GetAt("ItemTotal4", 1, 1), 90000);
}

// Neither an empty text nor "B" reads as an alternative number, so the total raises rather than
// writing anywhere.
TEST_F(CostStore, TotalWithoutAWholeAlternativeIsATypeError) {
    screen_.dim2 = "";
    EXPECT_THROW(CalcVariable("ItemTotal2", Variant("ItemTotal2")), VbError);
    screen_.dim2 = "B";
    EXPECT_THROW(CalcVariable("ItemTotal2", Variant("ItemTotal2")), VbError);
}

TEST_F(CostStore, SummaryOfTheWorkedExample) {
    EnterWorkedExample();
    // The scripted dialogs record any dialog shown while the model is computed; none is expected.
    kv::sys::ScriptedDialogs dialogs;
    kv::sys::ScopedDialogs scoped(&dialogs);
    const CostModel m = ComputeCostModel();
    EXPECT_TRUE(dialogs.calls.empty());
    const std::map<std::string, std::string> expected = {
        {"initial A", "100,000"},      {"initial B", "0"},      {"initial A-B", "100,000"},
        {"maintRehab A", "90,000"},    {"maintRehab B", "0"},   {"maintRehab A-B", "90,000"},
        {"total A", "190,000"},        {"total B", "0"},        {"total A-B", "190,000"},
        {"inflated A", "233,568"},     {"inflated B", "0"},     {"inflated A-B", "233,568"},
        {"presentWorth A", "161,837"}, {"presentWorth B", "0"}, {"presentWorth A-B", "161,837"},
        {"annualCost A", "11,747"},    {"annualCost B", "0"},   {"annualCost A-B", "11,747"},
    };
    EXPECT_EQ(Shown(m), expected);
}

// WholeCost rounds to whole units: 161836.70 becomes 161837 and 1234.5 becomes 1235, and a
// non-finite value becomes 0.
TEST_F(CostStore, ChartFiguresAreWholeUnits) {
    EnterWorkedExample();
    const CostModel m = ComputeCostModel();
    const std::tuple<const char*, double AlternativeCosts::*, double> figures[] = {
        {"initial", &AlternativeCosts::initial, 100000},
        {"maintenance", &AlternativeCosts::maintenance, 40000},
        {"rehabilitation", &AlternativeCosts::rehabilitation, 50000},
        {"presentWorth", &AlternativeCosts::presentWorth, 161837},
        {"annualCost", &AlternativeCosts::annualCost, 11747},
        {"total", &AlternativeCosts::total, 190000}};
    for (const auto& [what, figure, a] : figures) {
        EXPECT_DOUBLE_EQ(WholeCost(m.a.*figure), a) << what;
        EXPECT_DOUBLE_EQ(WholeCost(m.b.*figure), 0) << what;
    }
    EXPECT_EQ(WholeCost(1234.5), 1235);
    EXPECT_EQ(WholeCost(std::numeric_limits<double>::infinity()), 0);
}

// Interest equal to inflation gives a discount rate of 0, so row 1's series is 2000 x 20 = 40000.
TEST_F(CostStore, DiscountRateZeroGivesAFullSummary) {
    EnterWorkedExample();
    Set("InterestRate", 4);
    CalcVariable("DiscountRate", Variant("DISCOUNTRATE"));
    ASSERT_EQ(Get("DiscountRate"), 0);
    CalcRowVariable("PWCostR", 1, 1, "PWCostR");
    EXPECT_DOUBLE_EQ(GetAt("PWCostR", 1, 1), 40000);

    kv::sys::ScriptedDialogs dialogs;
    kv::sys::ScopedDialogs scoped(&dialogs);
    std::map<std::string, std::string> shown = Shown(ComputeCostModel());
    EXPECT_TRUE(dialogs.calls.empty());
    // 100000 + 40000 + 50000 = 190000, though row 2's stored present worth was not recomputed at
    // the new rate, so the model does not take that stored value; 190000 / 20 gives the 9,500
    // annual cost.
    EXPECT_EQ(shown["presentWorth A"], "190,000");
    EXPECT_EQ(shown["annualCost A"], "9,500");
    EXPECT_EQ(shown["annualCost B"], "0");  // no analysis period for B
    // Inflation is still 4, so the inflated figure is unchanged.
    EXPECT_EQ(shown["inflated A"], "233,568");
}

TEST_F(CostStore, AMathErrorIsNeverStoredOrShown) {
    // The row dispatcher reports its swallowed errors as a skipped failure of this step, which the
    // guard expects.
    const kv::test::ExpectSkippedFailure rowFailures(kRowCalculationStep);
    EnterWorkedExample();
    Set("DiscountRate", -100);

    // Keyed routines keep the previous value; the row dispatcher swallows the error.
    const double before = GetAt("PWCostR", 2, 1);
    // Both rows fail at rate -100: row 2 as a single cost and row 1 as a series, as in the
    // arithmetic cases above; row 1 keeps the 27554.72 it held.
    CalcRowVariable("PWCostR", 2, 1, "PWCostR");
    CalcRowVariable("PWCostR", 1, 1, "PWCostR");
    EXPECT_DOUBLE_EQ(GetAt("PWCostR", 2, 1), before);
    EXPECT_NEAR(GetAt("PWCostR", 1, 1), 27554.72, 0.005);

    kv::sys::ScriptedDialogs dialogs;
    kv::sys::ScopedDialogs scoped(&dialogs);
    // The model raises at the same rate instead of returning figures.
    EXPECT_THROW(ComputeCostModel(), VbError);
    // The summary window says so (tests/lcca/cost_results_test.cpp); the model shows nothing.
    EXPECT_TRUE(dialogs.calls.empty());

    // Inflation -100 zeroes the divisor of the rate, so the key raises and the -100 set before
    // stays stored.
    Set("InflationRate", -100);
    EXPECT_THROW(CalcVariable("DiscountRate", Variant("DISCOUNTRATE")), VbError);
    EXPECT_DOUBLE_EQ(Get("DiscountRate"), -100);
}

}  // namespace
