/*
 * Checks the SQL text builders and the counting and summing helpers against a small table in a
 * scratch database. QueryTextTest compares the built text with literal strings. The fixture
 * creates table Project with six rows, and CountRecords and SumField then query it with bound
 * parameters, so names holding an apostrophe reach the database as values. A missing table or
 * field makes CountRecords throw VbError, while SumField returns Empty.
 */
#include "common/sql_helpers.h"

#include <gtest/gtest.h>

#include "common/values.h"
#include "support/temp_dir.h"

namespace kv::common {
namespace {

using vb::Null;

TEST(QueryTextTest, BuiltAsStated) {
    struct Case {
        std::string actual;
        std::string expected;
    };
    // An empty condition adds no WHERE, and the text still ends with the space after the table
    // name. A non-empty condition follows WHERE exactly as given.
    const Case cases[] = {
        {CountQueryText("*", "Project", ""), "SELECT * FROM Project "},
        {CountQueryText("*", "Project", "Name = ? AND Not ISNULL(RVALUE)"),
         "SELECT * FROM Project WHERE Name = ? AND Not ISNULL(RVALUE)"},
        {CountQueryText("Name, Dim1", "Project", "Dim1 > ?"),
         "SELECT Name, Dim1 FROM Project WHERE Dim1 > ?"},
        {SumQueryText("RValue", "Project", "Name = ?"),
         "SELECT Sum(RValue) FROM Project WHERE Name = ?"},
        {SumQueryText("RValue", "Project", ""), "SELECT Sum(RValue) FROM Project "},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

class SqlHelpersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        db = db::Database::Create(dir.file("work.tmp"));
        // Name is declared COLLATE NOCASE, so "BACKL" and "backl" compare equal and three rows
        // match Name = 'BACKL'.
        db->Execute("CREATE TABLE Project (Name TEXT COLLATE NOCASE, Dim1 INTEGER, RValue DOUBLE)");
        // Two rows hold Null in RValue, and SQL Sum skips them: BACKL sums 10.5 + 4.5 = 15, and
        // the whole table sums 10.5 + 4.5 + 7 + 1 = 23.
        const std::vector<std::vector<Variant>> rows = {
            {"BACKL", 1, 10.5}, {"BACKL", 2, Null},  {"backl", 3, 4.5},
            {"NONE", 1, Null},  {"O'Brien", 1, 7.0}, {"Other", 1, 1.0},
        };
        for (const auto& r : rows)
            db->Execute("INSERT INTO Project (Name, Dim1, RValue) VALUES (?, ?, ?)", r);
    }
    kvtest::TempDir dir;
    std::shared_ptr<db::Database> db;
};

TEST_F(SqlHelpersTest, CountRecords) {
    struct Case {
        std::string condition;
        std::vector<Variant> params;
        int64_t expected;
    };
    const Case cases[] = {
        {"", {}, 6},
        {"Name = ?", {"BACKL"}, 3},  // names ignore case
        {"Name = ? AND Not ISNULL(RVALUE)", {"BACKL"}, 2},
        {"Name = ?", {"missing"}, 0},
        {"Name = ?", {"O'Brien"}, 1},       // an apostrophe travels as a value
        {"Name = ?", {"x' OR '1'='1"}, 0},  // and never as SQL
        {"Name = ? AND Dim1 > ?", {"BACKL", 1}, 2},
    };
    // The condition is streamed into each failure, so the message shows which case broke.
    for (const auto& c : cases)
        EXPECT_EQ(CountRecords(*db, "*", "Project", c.condition, c.params), c.expected)
            << c.condition;
}

TEST_F(SqlHelpersTest, CountRecordsPassesOpenFailuresOn) {
    EXPECT_THROW(CountRecords(*db, "*", "NoSuchTable", ""), vb::VbError);
    EXPECT_THROW(CountRecords(*db, "NoSuchField", "Project", ""), vb::VbError);
}

TEST_F(SqlHelpersTest, SumField) {
    EXPECT_DOUBLE_EQ(SumField(*db, "RValue", "Project", "Name = ?", {"BACKL"}).toDouble(), 15.0);
    EXPECT_DOUBLE_EQ(SumField(*db, "RValue", "Project", "").toDouble(), 23.0);
    EXPECT_DOUBLE_EQ(SumField(*db, "RValue", "Project", "Name = ?", {"O'Brien"}).toDouble(), 7.0);

    // With no matching row, SQL Sum yields Null rather than 0, and NullToZero turns that into 0.
    // NONE's only row has a Null RValue, so its sum is Null too.
    const Variant none = SumField(*db, "RValue", "Project", "Name = ?", {"missing"});
    EXPECT_TRUE(none.isNull());
    EXPECT_TRUE(NullToZero(none) == Variant(0));
    EXPECT_TRUE(SumField(*db, "RValue", "Project", "Name = ?", {"NONE"}).isNull());

    // Failures come back as Empty.
    EXPECT_TRUE(SumField(*db, "RValue", "NoSuchTable", "").isEmpty());
    EXPECT_TRUE(SumField(*db, "NoSuchField", "Project", "").isEmpty());
}

}  // namespace
}  // namespace kv::common
