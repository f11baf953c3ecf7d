// The report-table writers over a real project and a copy of the shipped report database.
#include "reports/report_tables.h"

#include <functional>
#include <map>
#include <memory>

#include "report_db_fixture.h"

namespace {

using kvtest::Null;
using kvtest::Variant;
namespace rp = kv::reports;

// Adds to the report-database fixture four things: the variable definitions the writers format by,
// a reader for the last dialog text, a whole-database snapshot for comparing runs, and a filler
// for one row of the axle grid.
class ReportTablesTest : public kvtest::ReportDbTest {
  protected:
    // Runs once before the suite's first test, not before each test, so these definitions are
    // already in place for every test and for every case loop that calls SetUp again.
    static void SetUpTestSuite() {
        ReportDbTest::SetUpTestSuite();
        // Traffic, overlay and cost variables as their screens define them.
        for (const char* name : {"TRFACTYPE", "TRWAY", "TrPer", "AxleType"}) define(name, "");
        // Each call gives a variable a number pattern and, where a third argument is passed, the
        // unit name the report prints beside its value; text variables get an empty pattern.
        define("TRLANDIS", "0.0", "percent");
        define("TRDIRDIS", "0.0", "percent");
        define("TRAFFICDEPTH", "0.0", "in");
        define("AxleWeight", "#,##0.0", "kips");
        define("NumOfAxles", "#,##0");
        define("RE18", "#,##0.00", "18 kip ESAL's");
        define("FE18", "#,##0.00", "18 kip ESAL's");
        for (const char* name : {"ACACPCFDUR", "ACPCFFAT", "APDETEXP", "APDETJTS"})
            define(name, "0.00");
        define("UBOLFUTDEPTH", "0.0", "in");
        define("UBOLEFFDEPTH", "0.0", "in");
        define("UBOLDEPTH", "0.0", "in");
        define("InitialItemCost", "#,##0");
        define("RehabItemCost", "#,##0");
        define("RehabYear", "");
        define("RehabItem", "");
        define("PavDesc", "");
    }

    // Returns an empty string when no dialog was recorded, so a comparison with an expected text
    // fails as a plain mismatch instead of dereferencing a null pointer.
    std::string lastMessage() const {
        const auto* m = dialogs_.LastMessage();
        return m ? m->text : std::string();
    }

    // Every table of the report database, row by row.
    std::map<std::string, std::vector<std::vector<std::string>>> snapshot() const {
        // Keyed by table name, so two snapshots compare equal only if every table holds the same
        // rows in the same order; the failure and repeated-run tests use this to prove that
        // nothing changed.
        std::map<std::string, std::vector<std::vector<std::string>>> all;
        for (const std::string& t : report_->TableNames()) all[t] = rows(t);
        return all;
    }

    // RE18 and FE18 are always stored as 1.5 and 2.5, so a printed ESAL above 1.5 shows that the
    // writer computed it from type, load and count rather than copying the stored value.
    static void fillAxleRow(int row, const char* type, const char* weight, const char* count) {
        putRow("AxleType", row, type);
        putRow("AxleWeight", row, weight);
        putRow("NumOfAxles", row, count);
        putRow("RE18", row, "1.5");
        putRow("FE18", row, "2.5");
    }
};

// --- traffic ---

TEST_F(ReportTablesTest, TrafficInputTextsFollowTheTypeDirectionAndPeriod) {
    // Each case gives the five stored inputs and the four texts expected in TrFa. Factor type 2
    // with way 2 or 1 prints "Total Traffic 2-way" or "1-way", while type 1 or nothing prints
    // "Design Lane". The lane share prints only for total traffic and the directional share only
    // for the 2-way case. Period 1, 2 or 3 gives Day, Month or Year, and an empty period gives
    // Day.
    struct Case {
        const char* what;
        const char *facType, *way, *lane, *direction, *period;
        const char *expFacType, *expLane, *expDirection, *expPeriod;
    } cases[] = {
        {"total traffic both ways", "2", "2", "90.0", "50", "1", "Total Traffic 2-way", "90 %",
         "50 %", "Day"},
        {"total traffic one way", "2", "1", "47.5", "50", "2", "Total Traffic 1-way", "47.5 %", "",
         "Month"},
        {"design lane traffic", "1", "2", "90", "50", "3", "Design Lane", "", "", "Year"},
        {"empty distributions and period", "2", "2", "", "", "", "Total Traffic 2-way", "", "",
         "Day"},
        {"nothing entered", "", "", "", "", "", "Design Lane", "", "", "Day"},
    };
    // The cases run on one report database without a reset, so each one also proves that a rewrite
    // clears texts left by the case before it. For example, the "47.5 %" from the one-way case
    // must become "" in the design-lane case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put("TRFACTYPE", c.facType);
        put("TRWAY", c.way);
        put("TRLANDIS", c.lane);
        put("TRDIRDIS", c.direction);
        put("TrPer", c.period);
        ASSERT_TRUE(rp::WriteTrTrReport(*report_));
        EXPECT_EQ(text("TrFa", "trFacType"), c.expFacType);
        EXPECT_EQ(text("TrFa", "TRLANDIS"), c.expLane);
        EXPECT_EQ(text("TrFa", "TRDIRDIS"), c.expDirection);
        EXPECT_EQ(text("TrFa", "TrPer"), c.expPeriod);
    }
    // The writer reports its errors through dialogs, so an empty record over all five runs means
    // none of them hit an error.
    EXPECT_TRUE(dialogs_.calls.empty());
}

// A period never chosen prints as its screen shows it: the axle and vehicle screens show "Year"
// and count their ESALs per year, the traffic inputs screen shows "Day".
TEST_F(ReportTablesTest, AnUnchosenPeriodPrintsAsItsScreenShowsIt) {
    // Each writer is reached through a plain function pointer, so one loop drives all three
    // writers against the same TrFa table.
    const struct {
        const char* what;
        bool (*write)(kv::db::Database&);
        const char* expected;
    } cases[] = {
        {"traffic inputs", rp::WriteTrTrReport, "Day"},
        {"vehicles", rp::WriteTrVeReport, "Year"},
        {"axle groups", rp::WriteTrAxReport, "Year"},
    };
    // Each case alternates between an empty period and period 2. Every blank run must therefore
    // overwrite the "Month" left by the run before it, and a chosen period prints the same in all
    // three writers.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        put("TrPer", "");
        ASSERT_TRUE(c.write(*report_));
        EXPECT_EQ(text("TrFa", "TrPer"), c.expected);
        put("TrPer", "2");
        ASSERT_TRUE(c.write(*report_));
        EXPECT_EQ(text("TrFa", "TrPer"), "Month");
    }
}

TEST_F(ReportTablesTest, TrafficInputValuesAreTheShownValuesWithTheirUnit) {
    put("TRAFFICDEPTH", "9.04");
    put("LIFE", "20");
    for (int metric : {0, -1}) {
        kv::store::MetricFlag = metric;
        ASSERT_TRUE(rp::WriteTrVeReport(*report_));
        EXPECT_DOUBLE_EQ(number("TrFa", "TRAFFICDEPTH"), metric ? 229.6 : 9.04) << metric;
        EXPECT_EQ(text("TrFa", "uTRAFFICDEPTH"), metric ? "mm" : "in");
    }
}

// The traffic inputs print as typed, the digits their boxes show: what the ESALs used.
TEST_F(ReportTablesTest, TrafficInputsPrintAsTyped) {
    // Each entry pairs a project variable with the TrFa field it lands in; the field names can
    // differ, as LIFE goes to "Life".
    const struct {
        const char* variable;
        const char* field;
        const char* typed;
    } cases[] = {{"TRAFFICDEPTH", "TRAFFICDEPTH", "9.25"},
                 {"TRAFFICSN", "TRAFFICSN", "5.25"},
                 {"PT", "PT", "2.25"},
                 {"LIFE", "Life", "20.5"},
                 {"GROWTHRATE", "GrowthRate", "-5.25"}};
    for (const auto& c : cases) put(c.variable, c.typed);
    ASSERT_TRUE(rp::WriteTrAxReport(*report_));
    // ShownReportNumber formats the stored field the way the report prints it. The expected text
    // is the typed digits, so "9.25" must not be rounded to one decimal, even though
    // TRAFFICDEPTH's pattern is "0.0". The minus sign of the negative growth rate must also
    // survive.
    for (const auto& c : cases) {
        EXPECT_EQ(rp::ShownReportNumber("TrFa", c.field, field("TrFa", c.field)), c.typed)
            << c.variable;
    }
}

// Axle type code 1 names "Single" and code 3 names "Tridem", while code 4 and an unset code both
// print "". An unset weight prints 0.
TEST_F(ReportTablesTest, VehicleTableNamesTheAxleTypeCodes) {
    put("AT51", "1");
    put("AT52", "3");
    put("AT53", "4");
    put("AW51", "12");
    ASSERT_TRUE(rp::WriteTrVeReport(*report_));
    EXPECT_EQ(text("TrVe", "AT51"), "Single");
    EXPECT_EQ(text("TrVe", "AT52"), "Tridem");
    EXPECT_EQ(text("TrVe", "AT53"), "");
    EXPECT_EQ(text("TrVe", "AT54"), "");
    EXPECT_DOUBLE_EQ(number("TrVe", "AW51"), 12);
    EXPECT_DOUBLE_EQ(number("TrVe", "AW52"), 0);
}

// The axle table lists the groups the totals were summed over: every row with a type and a
// load, whatever lies between them, up to fifty. The rows' ESAL and the totals are computed
// from the groups, as the axle-data screen computes them: stored ones are not printed.
TEST_F(ReportTablesTest, AxleTableListsEveryAxleGroupWithData) {
    // Each case fills the grid and lists the loads of the rows expected in the report, in grid
    // order. A row with no type (row 4) is skipped without ending the list, so row 5 still
    // appears. A row with load 0 is skipped, and an empty grid lists no row.
    struct Case {
        const char* what;
        std::function<void()> fill;
        std::vector<std::string> weights;  // of the listed rows, in order
    } cases[] = {
        {"a gap in the grid",
         [] {
             fillAxleRow(1, "Single", "10", "100");
             fillAxleRow(2, "Tandem", "20", "200");
             fillAxleRow(3, "Tridem", "30", "300");
             fillAxleRow(4, "", "40", "400");
             fillAxleRow(5, "Single", "50", "500");
         },
         {"10", "20", "30", "50"}},
        {"a group without load",
         [] {
             fillAxleRow(1, "Single", "10", "100");
             fillAxleRow(2, "Tandem", "0", "200");
             fillAxleRow(3, "Tridem", "30", "300");
         },
         {"10", "30"}},
        {"an empty grid", [] {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Restores the fixture for each case, so rows filled by one case don't remain for the
        // next; the TearDown at the end of the iteration pairs with this call.
        ASSERT_NO_FATAL_FAILURE(SetUp());
        c.fill();
        for (const auto& [name, value] : {std::pair{"TRAFFICDEPTH", "9"},
                                          {"TRAFFICSN", "5"},
                                          {"PT", "2.5"},
                                          {"LIFE", "20"},
                                          {"GROWTHRATE", "0"},
                                          {"TrPer", "3"}}) {
            put(name, value);
        }
        // Stored totals are set to values unrelated to the rows. The checks below expect the
        // printed totals to match the sum of the printed row ESALs, which shows these stored
        // totals are ignored.
        put("RIGE18", "1,250");
        put("FLEXE18", "980");
        ASSERT_TRUE(rp::WriteTrAxReport(*report_));
        std::vector<std::string> weights;
        double rigid = 0;
        double flexible = 0;
        const int listed = static_cast<int>(rows("TrAx").size());
        for (int i = 0; i < listed; ++i) {
            weights.push_back(text("TrAx", "AxleWeight", i));
            // Stays above the fixed 1.5 that fillAxleRow stores, so the row's ESAL was computed.
            EXPECT_GT(number("TrAx", "RE18", i), 1.5) << i;
            rigid += number("TrAx", "RE18", i);
            flexible += number("TrAx", "FE18", i);
        }
        for (int i = 0; i < listed; ++i) {
            // Every listed row carries the same totals, and they must come within 1 of the row
            // sums to allow for rounding; with an empty grid neither loop runs.
            EXPECT_NEAR(number("TrAx", "RIGE18", i), rigid, 1) << i;
            EXPECT_NEAR(number("TrAx", "FLEXE18", i), flexible, 1) << i;
        }
        EXPECT_EQ(weights, c.weights);
        TearDown();
    }
}

// Sixty rows with loads 1 to 60 are filled. Only fifty are kept, and the fiftieth (index 49) has
// load "50", so the first fifty in grid order are listed and the rest are dropped.
TEST_F(ReportTablesTest, AxleTableStopsAtFiftyGroups) {
    for (int i = 1; i <= 60; ++i) fillAxleRow(i, "Single", std::to_string(i).c_str(), "10");
    ASSERT_TRUE(rp::WriteTrAxReport(*report_));
    const auto listed = rows("TrAx");
    ASSERT_EQ(listed.size(), 50u);
    EXPECT_EQ(text("TrAx", "AxleWeight", 49), "50");
    EXPECT_EQ(text("TrAx", "AxleType", 0), "Single");
    EXPECT_EQ(text("TrAx", "NumOfAxles", 0), "10");
}

// Clearing the type of row 2 before the second run leaves one row, so each run replaces the
// table's rows instead of adding to or keeping the earlier ones.
TEST_F(ReportTablesTest, AxleTableIsRebuiltOnEveryRun) {
    fillAxleRow(1, "Single", "10", "1");
    fillAxleRow(2, "Tandem", "20", "1");
    ASSERT_TRUE(rp::WriteTrAxReport(*report_));
    putRow("AxleType", 2, "");
    ASSERT_TRUE(rp::WriteTrAxReport(*report_));
    EXPECT_EQ(rows("TrAx").size(), 1u);
}

// --- failures ---

// A writer that fails stores nothing of its run: every table it writes keeps the rows of the
// run before, and the caller learns of the failure.
TEST_F(ReportTablesTest, AFailingWriterLeavesEveryRowItTouchedAsItWas) {
    // Each case writes once with the values set to "1" and takes a snapshot. It then sets the same
    // values to "2" and spoils one value the writer reads later. The second write must fail with
    // exactly one "Type mismatch" dialog titled "Karvel" and leave every table as in the snapshot.
    // Because the numbers change between runs, any row written before the failing value shows up
    // as a difference unless it was rolled back.
    struct Case {
        const char* what;
        std::function<bool(kv::db::Database&)> write;
        std::function<void(const char*)> fill;  // the same values, with a different number
        std::function<void()> spoil;            // one value that is no number
    } cases[] = {
        {"rigid design, failing in its second table", rp::WriteRigidDesignReport,
         [](const char* v) {
             for (const char* n : {"MRSG", "K", "DEPTH", "RIGE18"}) put(n, v);
         },
         [] { put("RIGPO", "abc"); }},
        {"flexible design, failing at layer 4", rp::WriteFlexPavementDesignReport,
         [](const char* v) {
             put("SN", v);
             for (int i = 1; i <= 6; ++i) putRow("LDLayerThick", i, v);
         },
         [] { putRow("LDLayerCoef", 4, "abc"); }},
        {"vehicle table, failing at axle row 60", rp::WriteTrVeReport,
         [](const char* v) {
             // Weights AW51 to AW70 all change, so a vehicle write that stopped at AT60 would
             // already have changed the fields before it.
             for (int n = 51; n <= 70; ++n) put("AW" + std::to_string(n), v);
         },
         [] { put("AT60", "abc"); }},
        {"axle table, failing at its third group", rp::WriteTrAxReport,
         [](const char* v) {
             for (int i = 1; i <= 4; ++i) fillAxleRow(i, "Single", v, "5");
         },
         [] { putRow("NumOfAxles", 3, "abc"); }},
        {"overlay, failing in its second support table",
         [](kv::db::Database& db) {
             bool support = false;
             return rp::WriteOverlayReport("OvBP", db, support);
         },
         [](const char* v) {
             for (const char* n : {"MRSG", "BOLFFAT", "BOLDEPTH", "RIGE18"}) put(n, v);
         },
         [] { put("BOLFDUR", "abc"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(SetUp());
        c.fill("1");
        ASSERT_TRUE(c.write(*report_));
        const auto before = snapshot();
        c.fill("2");
        c.spoil();
        EXPECT_FALSE(c.write(*report_));
        ASSERT_EQ(dialogs_.Messages().size(), 1u);
        EXPECT_EQ(lastMessage(), "Error updating : Type mismatch");
        EXPECT_EQ(dialogs_.LastMessage()->title, "Karvel");
        EXPECT_EQ(snapshot(), before);
        TearDown();
        // The recorded dialogs are cleared here, so the next case's count of exactly one starts
        // from zero.
        dialogs_.calls.clear();
    }
}

// The writer reports failure on the text depth, yet TrTr holds the new ADTT, so a failure in the
// shared inputs does not undo the TrTr table.
TEST_F(ReportTablesTest, TrafficTableStillWrittenWhenTheSharedInputsFail) {
    put("TRAFFICDEPTH", "abc");
    put("TrInADTT", "1200");
    EXPECT_FALSE(rp::WriteTrTrReport(*report_));
    EXPECT_EQ(number("TrTr", "TrInADTT"), 1200);
    EXPECT_EQ(lastMessage(), "Error updating : Type mismatch");
}

// With GenInfo emptied, the writer has no row to update and fails; only the "Error updating : "
// prefix of the message is fixed. The rigid writer then succeeds on the same database.
TEST_F(ReportTablesTest, AMissingRowIsReportedAndTheOtherWritersStillRun) {
    report_->Execute("DELETE FROM GenInfo");
    put("Agency", "State DOT");
    put("DEPTH", "10");
    EXPECT_FALSE(rp::WriteGenInfoReport(*report_));
    EXPECT_EQ(lastMessage().rfind("Error updating : ", 0), 0u) << lastMessage();
    EXPECT_TRUE(rp::WriteRigidDesignReport(*report_));
    EXPECT_EQ(number("Rigid", "DEPTH"), 10);
}

// The cost writer does not report through a dialog. It throws VbError, leaves every table as it
// was after the first run, and shows nothing, leaving the message to its caller. The first call,
// with rate 4, is only there to give a baseline.
TEST_F(ReportTablesTest, CostWriterPassesItsFailureOnAndKeepsItsRows) {
    put("InterestRate", "4");
    kv::reports::WriteCostAnalysisReport(*report_);
    const auto before = snapshot();
    put("InterestRate", "5");
    put("RehabItemCost", Variant(3), Variant(2), "abc");
    EXPECT_THROW(rp::WriteCostAnalysisReport(*report_), kv::vb::VbError);
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(dialogs_.calls.empty());
}

// --- repeated runs ---

TEST_F(ReportTablesTest, TwoRunsWithoutChangesGiveTheSameTables) {
    // Gives each writer something to print, so the comparison of the two runs covers text,
    // numbers, grid rows and indexed cost values.
    put("Agency", "State DOT");
    put("DEPTH", "10.5");
    put("K", "1,250");
    put("SN", "4.4");
    putRow("LDLayerMat", 1, "Asphalt Concrete");
    put("TRFACTYPE", "2");
    put("TRLANDIS", "90");
    fillAxleRow(1, "Single", "18", "1000");
    put("InitialItemCost", Variant(1), Variant(1), "1000");
    put("PavDesc", Variant(1), Variant(2), "Rigid");
    put("ACACPCFDUR", "0.97");
    // The same minute for both runs, so that only a change of the project could differ.
    rp::SetReportClock([] { return std::string("2026-12-14 09:30"); });
    // A shared_ptr built from nullptr with a deleter still calls the deleter when it goes out of
    // scope, so the report clock is reset even if a failed assertion leaves the test early.
    const std::shared_ptr<void> restoreClock(nullptr, [](void*) { rp::SetReportClock(nullptr); });
    // Calls every writer once, including all seven overlay codes. The cost writer's outcome is not
    // checked here, because it signals failure by throwing.
    auto runAll = [&] {
        bool support = false;
        EXPECT_TRUE(rp::WriteGenInfoReport(*report_));
        EXPECT_TRUE(rp::WriteTrTrReport(*report_));
        EXPECT_TRUE(rp::WriteTrVeReport(*report_));
        EXPECT_TRUE(rp::WriteTrAxReport(*report_));
        EXPECT_TRUE(rp::WriteFlexPavementDesignReport(*report_));
        EXPECT_TRUE(rp::WriteRigidDesignReport(*report_));
        rp::WriteCostAnalysisReport(*report_);
        for (const char* code : {"OvAA", "OvAAP", "OvAFP", "OvAP", "OvBP", "OvUP", "OvWT"})
            EXPECT_TRUE(rp::WriteOverlayReport(code, *report_, support));
    };
    runAll();
    const auto first = snapshot();
    runAll();
    // Equal snapshots show that a run with unchanged inputs rewrites the same rows: nothing is
    // added, counted or time-stamped differently.
    EXPECT_EQ(snapshot(), first);
    EXPECT_TRUE(dialogs_.calls.empty());
}

// --- design and cost ---

TEST_F(ReportTablesTest, InitialCostIsTheStoredSumInEitherUnitSystem) {
    // Of the two indices, the second picks the pavement (1 for A, 2 for B) and the first picks the
    // item or row. Items 1 and 2 of pavement A sum to 1000 + 2500 = 3500 on the "Initial Cost"
    // row, and the same sum appears in both unit systems. Pavement B has no item, so its cost is
    // 0.
    put("InitialItemCost", Variant(1), Variant(1), "1000");
    put("InitialItemCost", Variant(2), Variant(1), "2500");
    put("PavDesc", Variant(1), Variant(1), "Flexible AC");
    put("PavDesc", Variant(1), Variant(2), "Rigid JPCP");
    put("RehabYear", Variant(1), Variant(1), "Annual");
    put("RehabItem", Variant(10), Variant(1), "Overlay");
    for (int metric : {0, -1}) {
        SCOPED_TRACE(metric);
        kv::store::MetricFlag = metric;
        kv::reports::WriteCostAnalysisReport(*report_);
        EXPECT_EQ(number("PavementA", "MAintItemCost"), 3500);
        EXPECT_EQ(text("PavementA", "MaintItem"), "Initial Cost");
        for (const char* zero :
             {"MaintYear", "MaintQuantity", "MaintUnitCost", "PWCostM", "Number"})
            EXPECT_EQ(text("PavementA", zero), "0") << zero;
        EXPECT_EQ(number("PavementB", "MAintItemCost"), 0);
        // Rehab year 1 lands on row 1 and rehab item 10 on row 10, and each row's Number is its
        // index. The initial-cost row, row 0, prints 0 in its other columns.
        EXPECT_EQ(text("PavementA", "MaintYear", 1), "Annual");
        EXPECT_EQ(text("PavementA", "Number", 1), "1");
        EXPECT_EQ(text("PavementA", "MaintItem", 10), "Overlay");
        EXPECT_EQ(text("PavementA", "Number", 10), "10");
        // Eleven rows, the initial-cost row plus ten, each repeat their pavement's description.
        for (int row = 0; row < 11; ++row) {
            EXPECT_EQ(text("PavementA", "PavDesc", row), "Flexible AC") << row;
            EXPECT_EQ(text("PavementB", "PavDesc", row), "Rigid JPCP") << row;
        }
    }
}

// Each case lists expected values for the depth and k, plus the unit texts for depth, k and
// subgrade modulus. The units are split between the Rigid and ModulusOfSubgrade tables. In the
// metric case 10 in becomes 254 mm and k 200 pci becomes 54.29 MPa/m.
TEST_F(ReportTablesTest, ValuesAndUnitsFollowTheUnitSystem) {
    put("DEPTH", "10");
    put("K", "200");
    put("MRSG", "1,250");
    struct Case {
        int metric;
        double depth, k;
        const char *uDepth, *uK, *uMrsg;
    } cases[] = {{0, 10, 200, "in", "pci", "psi"}, {-1, 254, 54.29, "mm", "MPa/m", "MPa"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.metric);
        kv::store::MetricFlag = c.metric;
        ASSERT_TRUE(rp::WriteRigidDesignReport(*report_));
        EXPECT_DOUBLE_EQ(number("Rigid", "DEPTH"), c.depth);
        EXPECT_DOUBLE_EQ(number("Rigid", "K"), c.k);
        EXPECT_EQ(text("Rigid", "uDEPTH"), c.uDepth);
        EXPECT_EQ(text("ModulusOfSubgrade", "uK"), c.uK);
        EXPECT_EQ(text("ModulusOfSubgrade", "uMRSG"), c.uMrsg);
    }
    // Checked after the loop, so it reads the metric run, the last case.
    EXPECT_EQ(number("ModulusOfSubgrade", "MRSG"), 8.618);  // 1,250 psi shown as 8.618 MPa
}

// An empty cell of the layer grid prints empty, as the grid shows it, never as 0.
TEST_F(ReportTablesTest, EmptyLayerCellsStayEmpty) {
    // Grid row 1 lands at index 0. A typed 0 in row 2 stays a number, while index 5, a layer never
    // filled, has empty material, thickness and SN texts.
    putRow("LDLayerMat", 1, "Asphalt Concrete");
    putRow("LDLayerThick", 1, "4");
    putRow("LDLayerThick", 2, "0");
    ASSERT_TRUE(rp::WriteFlexPavementDesignReport(*report_));
    EXPECT_EQ(text("LayerThickness", "LDLayerMat", 0), "Asphalt Concrete");
    EXPECT_EQ(number("LayerThickness", "LDLayerThick", 0), 4);
    EXPECT_EQ(text("LayerThickness", "LDAdditThickness", 0), "") << "no additional thickness";
    EXPECT_EQ(number("LayerThickness", "LDLayerThick", 1), 0) << "a 0 typed is a 0";
    EXPECT_EQ(text("LayerThickness", "LDLayerMat", 5), "");
    EXPECT_EQ(text("LayerThickness", "LDLayerThick", 5), "");
    EXPECT_EQ(text("LayerThickness", "SN", 5), "");
}

// The 300-character location is cut to 255 characters. The 40-character one follows on the same
// row and must replace the longer text entirely.
TEST_F(ReportTablesTest, LocationIsCutTo255Characters) {
    for (size_t length : {300u, 40u}) {
        put("Location", std::string(length, 'x'));
        ASSERT_TRUE(rp::WriteGenInfoReport(*report_));
        EXPECT_EQ(text("GenInfo", "Location1").size(), std::min<size_t>(length, 255));
    }
}

// A cut counts characters, not bytes, so that it never splits one (é is two bytes, 中 three).
TEST_F(ReportTablesTest, LocationIsCutAtACharacterBoundary) {
    // 254 single-byte letters plus two two-byte letters make 256 characters, so the cut to 255
    // keeps one of the two-byte letters (256 bytes). 253 plus three three-byte letters also make
    // 256 characters, so two of them remain (259 bytes). 255 two-byte letters are 510 bytes but
    // only 255 characters, so they are kept whole.
    struct Case {
        const char* what;
        std::string location;
        std::string stored;
    } cases[] = {
        {"two-byte letters", std::string(254, 'x') + "\xC3\xA9\xC3\xA9",
         std::string(254, 'x') + "\xC3\xA9"},
        {"three-byte letters", std::string(253, 'x') + "\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD",
         std::string(253, 'x') + "\xE4\xB8\xAD\xE4\xB8\xAD"},
        {"255 letters of two bytes kept whole", std::string(), std::string()},
    };
    // The third case's text is built here because it repeats one letter 255 times; its expected
    // stored text equals its input.
    for (int i = 0; i < 255; ++i) cases[2].location += "\xC3\xA9";
    cases[2].stored = cases[2].location;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put("Location", c.location);
        ASSERT_TRUE(rp::WriteGenInfoReport(*report_));
        EXPECT_EQ(text("GenInfo", "Location1"), c.stored);
    }
}

// The layer table carries each layer's own number and the unit of its thicknesses.
TEST_F(ReportTablesTest, LayerRowsCarryTheirNumberAndThicknessUnit) {
    // All six layer rows are written even with nothing entered, each numbered 1 to 6 and carrying
    // the thickness unit of the current unit system.
    for (const int metric : {0, -1}) {
        kv::store::MetricFlag = metric;
        ASSERT_TRUE(rp::WriteFlexPavementDesignReport(*report_));
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(number("LayerThickness", "LayerNo", i), i + 1);
            EXPECT_EQ(text("LayerThickness", "uLDLayerThick", i), metric ? "mm" : "in");
        }
    }
}

// --- overlays ---

TEST_F(ReportTablesTest, DurabilityAndFatigueDescriptionsAtTheirBounds) {
    // Durability bands are closed at two decimals: exactly 1 gives no problem, 0.96 to 0.99 gives
    // cracking without spalling, 0.88 to 0.95 substantial and 0.80 to 0.87 extensive. Values
    // between the bands (0.995, 0.955, 0.875), below 0.8 or above 1, and 0 give no description.
    const std::pair<double, const char*> durability[] = {
        {1, "No sign of PCC durability problems."},
        {0.99, "Durability cracking exists, but no spalling."},
        {0.96, "Durability cracking exists, but no spalling."},
        {0.95, "Substancial cracking and some spalling exists."},
        {0.88, "Substancial cracking and some spalling exists."},
        {0.87, "Extensive cracking and severe spalling exists."},
        {0.8, "Extensive cracking and severe spalling exists."},
        {0.995, nullptr},
        {0.955, nullptr},
        {0.875, nullptr},
        {0.79, nullptr},
        {1.01, nullptr},
        {0, nullptr}};
    for (const auto& [f, expected] : durability) {
        const auto got = rp::DescribeDurabilityFactor(f);
        // value_or puts a readable "(none)" into the failure message when a description expected
        // to exist is absent.
        if (expected)
            EXPECT_EQ(got.value_or("(none)"), expected) << f;
        else
            EXPECT_FALSE(got.has_value()) << f;
    }
    // Fatigue bands are 0.97 to 1, 0.94 to 0.96 and 0.90 to 0.93. Values in the gaps, above 1 or
    // below 0.9 give no description.
    const std::pair<double, const char*> fatigue[] = {
        {1, "Few transverse cracks/punchouts exist."},
        {0.97, "Few transverse cracks/punchouts exist."},
        {0.96, "A significant number of transverse cracks/punchouts exist."},
        {0.94, "A significant number of transverse cracks/punchouts exist."},
        {0.93, "A large number of transverse cracks punchouts exist."},
        {0.9, "A large number of transverse cracks punchouts exist."},
        {1.01, nullptr},
        {0.965, nullptr},
        {0.935, nullptr},
        {0.89, nullptr},
        {0, nullptr}};
    for (const auto& [f, expected] : fatigue) {
        const auto got = rp::DescribeFatigueFactor(f);
        if (expected)
            EXPECT_EQ(got.value_or("(none)"), expected) << f;
        else
            EXPECT_FALSE(got.has_value()) << f;
    }
}

// The unbonded report is the full one when it has something to print beside its inputs: the
// k calculator's inputs that gave its k, or the distress counts that gave its Fjcu.
TEST_F(ReportTablesTest, SupportDataIsWhatGaveTheUnbondedInputs) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> values;
        bool expected;
    } cases[] = {
        {"nothing entered", {}, false},
        {"a subgrade modulus that did not give k", {{"MRSG", "5000"}, {"EXISTK", "200"}}, false},
        // 5000 / 19.4 = 257.73, shown 257.7.
        {"a subgrade modulus that gave k", {{"MRSG", "5000"}, {"EXISTK", "257.7"}}, true},
        {"the new design's k", {{"K", "150"}}, false},
        {"factors of other screens", {{"ACACPCFDUR", "0.96"}, {"ACPCFFAT", "0.94"}}, false},
        // 20 + 10 = 30 without the punchouts: Fjcu = 1 - 0.00106 * 30 = 0.968.
        {"counts that gave Fjcu",
         {{"APDETJTS", "20"}, {"APDETCRKS", "10"}, {"APDETPNCH", "15"}, {"UBOLFJCU", "0.97"}},
         true},
        {"counts beside a typed Fjcu",
         {{"APDETJTS", "20"}, {"APDETCRKS", "10"}, {"UBOLFJCU", "0.90"}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(SetUp());
        for (const auto& [name, value] : c.values) put(name, value);
        // The flag starts opposite to the expected result, so a writer that left it untouched
        // would fail the check.
        bool support = !c.expected;
        ASSERT_TRUE(rp::WriteOverlayReport("OvUP", *report_, support));
        EXPECT_EQ(support, c.expected);
        TearDown();
    }
}

// The adjustment factors and their descriptions are the reported overlay's own; a screen without
// one leaves it empty, whatever the other screens hold.
TEST_F(ReportTablesTest, AdjustmentFactorsAndTheirDescriptions) {
    // Reported as OvBP, BOLFDUR fills APDETTOT with its durability description and BOLFFAT fills
    // APBOLFJC. The fatigue factor 0.5 lies below every fatigue band, so its description is empty.
    // The AC/PCC values set here must not reach the OvBP report.
    put("ACACPCFDUR", "0.85");
    put("ACPCFFAT", "0.95");
    put("BOLFDUR", "0.96");
    put("BOLFFAT", "0.5");
    bool support = false;
    ASSERT_TRUE(rp::WriteOverlayReport("OvBP", *report_, support));
    EXPECT_DOUBLE_EQ(number("OverlayAdjFactor", "APDETTOT"), 0.96);
    EXPECT_DOUBLE_EQ(number("OverlayAdjFactor", "APBOLFJC"), 0.5);
    EXPECT_EQ(text("OverlayAdjFactor", "DurabilityAdjFactor"),
              "Durability cracking exists, but no spalling.");
    EXPECT_EQ(text("OverlayAdjFactor", "FatigueAdjFactor"), "");
    // An empty factor clears a description of an earlier run.
    put("BOLFDUR", "");
    ASSERT_TRUE(rp::WriteOverlayReport("OvBP", *report_, support));
    EXPECT_TRUE(field("OverlayAdjFactor", "DurabilityAdjFactor").isNull());
    EXPECT_TRUE(field("OverlayAdjFactor", "APDETTOT").isNull());
    // The AC overlay of AC/PCC has a durability factor and no fatigue factor.
    ASSERT_TRUE(rp::WriteOverlayReport("OvAAP", *report_, support));
    // OvAAP takes its durability factor from ACACPCFDUR. Its fatigue field stays Null even though
    // ACPCFFAT holds 0.95.
    EXPECT_DOUBLE_EQ(number("OverlayAdjFactor", "APDETTOT"), 0.85);
    EXPECT_TRUE(field("OverlayAdjFactor", "APBOLFJC").isNull());
    EXPECT_TRUE(field("OverlayAdjFactor", "FatigueAdjFactor").isNull());
    EXPECT_TRUE(field("OvAAP", "ACPCFFAT").isNull());
    // The unbonded overlay has neither.
    ASSERT_TRUE(rp::WriteOverlayReport("OvUP", *report_, support));
    EXPECT_TRUE(field("OverlayAdjFactor", "APDETTOT").isNull());
    EXPECT_TRUE(field("OverlayAdjFactor", "APBOLFJC").isNull());
}

// The lowercase code writes no overlay table, yet the support tables are still written and the
// flag is set, because 257.7 is the k of the modulus 5000. Only the exact code fills OvAA.
TEST_F(ReportTablesTest, OverlayCodesMatchExactly) {
    put("ACACTHICK", "3.5");
    put("MRSG", "5000");
    put("EXISTK", "257.7");  // the k calculator's result of the modulus alone
    bool support = false;
    ASSERT_TRUE(rp::WriteOverlayReport("ovaa", *report_, support));
    EXPECT_TRUE(support);
    EXPECT_TRUE(field("OvAA", "ACACTHICK").isNull()) << "no overlay table for another code";
    EXPECT_EQ(number("ModulusOfSubgrade", "MRSG"), 5000);
    ASSERT_TRUE(rp::WriteOverlayReport("OvAA", *report_, support));
    EXPECT_EQ(number("OvAA", "ACACTHICK"), 3.5);
}

// With metric units, 9.5, 6 and 7 inches are stored as 241.3, 152.4 and 177.8 mm. They go into
// fields whose names differ from their variables' names, each with its own unit field.
TEST_F(ReportTablesTest, UnbondedOverlayFieldsTakeTheirOddSources) {
    put("UBOLFUTDEPTH", "9.5");
    put("UBOLEFFDEPTH", "6");
    put("UBOLDEPTH", "7");
    kv::store::MetricFlag = -1;
    bool support = true;
    ASSERT_TRUE(rp::WriteOverlayReport("OvUP", *report_, support));
    EXPECT_DOUBLE_EQ(number("OvUP", "uBOLFUTDEPTH"), 241.3);
    EXPECT_EQ(text("OvUP", "uUBOLFUTDEPTH"), "mm");
    EXPECT_DOUBLE_EQ(number("OvUP", "UBOLEFFD"), 152.4);
    EXPECT_EQ(text("OvUP", "uUBOLEFFD"), "mm");
    EXPECT_DOUBLE_EQ(number("OvUP", "UBOLDEPT"), 177.8);
    EXPECT_EQ(text("OvUP", "uUBOLDEPT"), "mm");
}

// The modulus that is text makes the support-table write fail. The flag keeps whichever value the
// caller passed, true or false, so the writer changes it only after a successful write.
TEST_F(ReportTablesTest, FailedSupportTablesKeepTheCallersFlag) {
    put("MRSG", "abc");
    for (bool given : {true, false}) {
        bool support = given;
        EXPECT_FALSE(rp::WriteOverlayReport("OvUP", *report_, support));
        EXPECT_EQ(support, given);
    }
}

}  // namespace
