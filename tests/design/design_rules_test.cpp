// The design screens' checks that need no window, and their rows in the built program database.
#include "design/design_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "calc/entry_rules.h"
#include "platform/db/database.h"
#include "platform/vb/convert.h"
#include "support/temp_dir.h"

namespace {

using kv::vb::Variant;

// --- checks ------------------------------------------------------------------------------------

TEST(DesignRules, ServiceabilityMustFallFromPoToPt) {
    // Each case pairs a Po and Pt text with whether ServiceabilityInOrder accepts them. A pair
    // passes only when both read as numbers and Pt is below Po. Surrounding spaces and thousands
    // grouping are read, so "1,000" against "2" passes, and a negative Pt is still accepted.
    struct Case {
        const char* po;
        const char* pt;
        bool ok;
    };
    const std::vector<Case> cases = {
        {"4.5", "2.5", true},  {"4.2", "2", true},     {"1,000", "2", true},  // grouping read
        {"2.5", "2.5", false}, {"2", "2.5", false},    {"", "2.5", false},
        {"4.5", "", false},    {"", "", false},        {"abc", "2.5", false},
        {"4.5", "x", false},   {" 4.5 ", "2.5", true}, {"4.5", "-1", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kv::calc::ServiceabilityInOrder(c.po, c.pt), c.ok)
            << "Po '" << c.po << "' Pt '" << c.pt << "'";
}

TEST(DesignRules, ElasticModulusDefaultsOnlyFromAModulusOfRupture) {
    struct Case {
        const char* mr;
        std::optional<double> ec;
    };
    const std::vector<Case> cases = {
        {"650", 4387500.0},  {"4.5", 30375.0},       {"1,200", 8100000.0},  {"", std::nullopt},
        {"0", std::nullopt}, {"-650", std::nullopt}, {"abc", std::nullopt}, {"1e400", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto ec = kv::calc::DefaultElasticModulus(c.mr);
        // Presence is asserted first, so a case whose default is missing or unexpected stops
        // before *ec or *c.ec is read.
        ASSERT_EQ(ec.has_value(), c.ec.has_value()) << c.mr;
        if (ec) {
            EXPECT_DOUBLE_EQ(*ec, *c.ec) << c.mr;
        }
    }
}

// Names match exactly and case-sensitively: "depth" and "Sn" fall on neither side, and no listed
// name belongs to both.
TEST(DesignRules, EachSideOwnsItsVariablesExactly) {
    for (const char* v :
         {"DEPTH", "RIGE18", "RIGREL", "RIGDEV", "MR", "EC", "J", "C", "K", "RIGPO", "RIGPT"}) {
        EXPECT_TRUE(kv::design::IsRigidDesignVariable(v)) << v;
        EXPECT_FALSE(kv::design::IsFlexibleDesignVariable(v)) << v;
    }
    for (const char* v : {"SN", "FLEXE18", "FLEXREL", "FLEXDEV", "RM", "FLEXPO", "FLEXPT"}) {
        EXPECT_TRUE(kv::design::IsFlexibleDesignVariable(v)) << v;
        EXPECT_FALSE(kv::design::IsRigidDesignVariable(v)) << v;
    }
    for (const char* v : {"", "depth", "Sn", "SolveFor", "1"}) {
        EXPECT_FALSE(kv::design::IsRigidDesignVariable(v)) << v;
        EXPECT_FALSE(kv::design::IsFlexibleDesignVariable(v)) << v;
    }
}

// --- rows of the program database ---------------------------------------------------------------

class DesignRows : public ::testing::Test {
  protected:
    // The built program database is opened read-only, so these tests never write into it, and each
    // test gets its own handle.
    void SetUp() override {
        kv::db::Database::Options options;
        options.readOnly = true;
        db = kv::db::Database::Open(kvtest::builtProgramDir() + "/DataBase/brax.tpl", options);
    }
    std::shared_ptr<kv::db::Database> db;
};

// The solver's variable lists: a field's Seq must name its own variable there.
const std::vector<std::string> kRigidSolver = {"DEPTH", "RIGE18", "RIGREL", "RIGDEV", "MR",   "EC",
                                               "J",     "K",      "C",      "RIGPO",  "RIGPT"};
const std::vector<std::string> kFlexibleSolver = {"SN", "FLEXE18", "FLEXREL", "FLEXDEV",
                                                  "RM", "FLEXPO",  "FLEXPT"};

TEST_F(DesignRows, SolverIndexesNameTheirOwnVariables) {
    struct Expect {
        std::string variable;
        int solveFor;  // 0: cannot be solved for
    };
    // For DeR the expected map holds the rigid names at Seq 1 to 11 with SolveFor 1, and for DeF
    // the flexible names at Seq 1 to 7 with SolveFor 1. DeS holds both, with the flexible names
    // shifted by 11 to Seq 12 to 18 and SolveFor 2, so SN on DeS is Seq 12.
    for (const std::string screen : {"DeR", "DeF", "DeS"}) {
        std::map<int, Expect> expected;
        if (screen != "DeF")
            for (size_t i = 0; i < kRigidSolver.size(); ++i)
                expected[int(i) + 1] = {kRigidSolver[i], 1};
        if (screen != "DeR") {
            const int offset = screen == "DeS" ? 11 : 0;
            const int display = screen == "DeS" ? 2 : 1;
            for (size_t i = 0; i < kFlexibleSolver.size(); ++i)
                expected[int(i) + 1 + offset] = {kFlexibleSolver[i], display};
        }
        auto rs = db->OpenRecordset("SELECT Name, Seq, SolveFor FROM Field WHERE Screen = ?",
                                    kv::db::RecordsetType::Snapshot, {Variant(screen)});
        int rows = 0;
        // The loop header advances the recordset and counts the row together, so rows ends equal
        // to the number of fields read.
        for (; !rs->Eof(); rs->MoveNext(), ++rows) {
            const std::string name = rs->Field("Name").toString();
            // A missing or non-numeric Seq reads as -1, which no expected entry has, so the
            // assertion below stops on it.
            const int seq = int(rs->Field("Seq").toDoubleOr(-1));
            const Variant solveFor = rs->Field("SolveFor");
            ASSERT_TRUE(expected.count(seq)) << screen << "." << name << " Seq " << seq;
            EXPECT_EQ(name, expected[seq].variable) << screen << " Seq " << seq;
            // A null SolveFor counts as 0, the value for a field that cannot be solved for; no
            // design field is expected to have it.
            EXPECT_EQ(solveFor.isNull() ? 0 : int(solveFor.toDouble()), expected[seq].solveFor)
                << screen << "." << name;
        }
        // The count catches what the per-row checks miss: too few rows means a field is absent,
        // and too many means a Seq is repeated.
        EXPECT_EQ(rows, int(expected.size())) << screen;
    }
}

TEST_F(DesignRows, DesignVariablesAreDescribedAndTheirBoundsReadBack) {
    // The IN subquery names each variable once, even though DeS repeats the rigid and flexible
    // names, so 11 rigid plus 7 flexible variables give the 18 rows expected below.
    auto rs = db->OpenRecordset(
        "SELECT v.* FROM Variable v WHERE v.Name IN (SELECT Name FROM Field WHERE Screen IN "
        "('DeR', 'DeF', 'DeS'))",
        kv::db::RecordsetType::Snapshot);
    int rows = 0;
    for (; !rs->Eof(); rs->MoveNext(), ++rows) {
        const std::string name = rs->Field("Name").toString();
        SCOPED_TRACE(name);
        for (const char* text : {"Format", "Units", "Desc", "HelpText", "HelpHead"})
            EXPECT_FALSE(rs->Field(text).isNull() || rs->Field(text).toString().empty()) << text;
        const std::string format = rs->Field("Format").toString();
        // Every bound is shown by the format as itself, so a solved value limited to a bound
        // and then shown can be entered again.
        for (const char* bound : {"Low", "High", "LowMetric", "HighMetric"}) {
            ASSERT_FALSE(rs->Field(bound).isNull()) << bound;
            const double b = rs->Field(bound).toDouble();
            // Each bound is formatted with its variable's Format and parsed back, and the result
            // must equal the stored double exactly. A format with fewer decimals than the bound
            // has would fail here.
            const auto back = kv::vb::ParseNumber(kv::vb::Format(b, format));
            ASSERT_TRUE(back.has_value()) << bound;
            EXPECT_DOUBLE_EQ(*back, b) << bound << " shown as " << kv::vb::Format(b, format);
        }
        // The concrete-thickness note belongs to the slab thickness alone (range 0 to 20).
        const bool thicknessRange =
            rs->Field("Low").toDouble() == 0 && rs->Field("High").toDouble() == 20;
        EXPECT_EQ(thicknessRange, name == "DEPTH");
    }
    EXPECT_EQ(rows, 18);
}

TEST_F(DesignRows, MetricBoundsCoverTheEnglishRange) {
    // Through the LEFT JOIN and ifnull, a variable whose Units has no Convert row gets a factor of
    // 1, so its English bounds are compared unscaled.
    auto rs = db->OpenRecordset(
        "SELECT v.Name, v.Low, v.High, v.LowMetric, v.HighMetric, ifnull(c.Factor, 1) AS Factor "
        "FROM Variable v LEFT JOIN Convert c ON c.English = v.Units WHERE v.Name IN "
        "(SELECT Name FROM Field WHERE Screen IN ('DeR', 'DeF', 'DeS'))",
        kv::db::RecordsetType::Snapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        const std::string name = rs->Field("Name").toString();
        const double f = rs->Field("Factor").toDouble();
        const double low = rs->Field("Low").toDouble() * f;
        const double high = rs->Field("High").toDouble() * f;
        const double lowMetric = rs->Field("LowMetric").toDouble();
        const double highMetric = rs->Field("HighMetric").toDouble();
        // Outward, and no farther than the rounding of the shown precision.
        EXPECT_LE(lowMetric, low + 1e-9) << name;
        EXPECT_GE(highMetric, high - 1e-9) << name;
        EXPECT_LE(low - lowMetric, std::max(0.1, low * 0.01)) << name;
        EXPECT_LE(highMetric - high, std::max(0.1, high * 0.01)) << name;
    }
}

}  // namespace
