// Checks the databases, INI file and help page that the build places in the program folder.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "calc/dispatch.h"
#include "calc/key_vocabulary.h"
#include "common/ini.h"
#include "platform/db/database.h"
#include "platform/sys/dialogs.h"
#include "store/globals.h"
#include "store/project_store.h"
#include "support/program_folder.h"
#include "support/skipped_failures.h"
#include "support/temp_dir.h"
#include "support/template_work_file.h"

namespace {

namespace fs = std::filesystem;

// The built databases sit in the DataBase folder of the program folder the build produced.
std::string dbPath(const std::string& file) {
    return kvtest::builtProgramDir() + "/DataBase/" + file;
}

// A cell read from SQLite: Null stays apart from every text and number.
using Cell = std::optional<std::string>;
using Row = std::vector<Cell>;

// Read-only connection to one built database.
class Db {
  public:
    // The message is read before the handle is closed, and db_ is then set to null, so ok()
    // reports false and the destructor passes null to sqlite3_close, which accepts it.
    explicit Db(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            error_ = sqlite3_errmsg(db_);
            sqlite3_close(db_);
            db_ = nullptr;
        }
    }
    ~Db() { sqlite3_close(db_); }
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    bool ok() const { return db_ != nullptr; }
    const std::string& error() const { return error_; }

    // All rows of a query; cells as text (numbers in SQLite's text form), Null as nullopt.
    std::vector<Row> rows(const std::string& sql) const {
        // A query that fails to prepare marks the test failed with its SQL and SQLite's message,
        // and returns no rows.
        std::vector<Row> out;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            return out;
        }
        // Stepping stops at the first result other than SQLITE_ROW, whether that is the end or an
        // error.
        while (sqlite3_step(st) == SQLITE_ROW) {
            Row r;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                // sqlite3_column_text renders a number as text, so an integer 1 reads "1". A Null
                // cell stays nullopt, so it is never confused with empty text.
                if (sqlite3_column_type(st, c) == SQLITE_NULL)
                    r.push_back(std::nullopt);
                else
                    r.push_back(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
            }
            out.push_back(std::move(r));
        }
        sqlite3_finalize(st);
        return out;
    }

    // Rows as "a|b|c" lines, Null shown as <null>; for readable failure messages.
    std::vector<std::string> lines(const std::string& sql) const {
        std::vector<std::string> out;
        for (const auto& r : rows(sql)) {
            std::string line;
            for (size_t i = 0; i < r.size(); ++i) {
                if (i) line += "|";
                line += r[i] ? *r[i] : "<null>";
            }
            out.push_back(line);
        }
        return out;
    }

    double number(const std::string& sql) const {
        auto r = rows(sql);
        // No row, no column or a Null cell gives NaN, so a numeric comparison fails rather than
        // passing on 0. Text that is not a number makes stod throw.
        if (r.empty() || r[0].empty() || !r[0][0]) return std::nan("");
        return std::stod(*r[0][0]);
    }

  private:
    sqlite3* db_ = nullptr;
    std::string error_;
};

// Each item goes on its own indented line. An empty vector joins to "", which the checks compare
// against, so any offending row is printed in the failure.
std::string join(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += "\n  " + x;
    return s;
}

// The four databases open read-only as members before SetUp runs. SetUp only checks that each one
// opened and otherwise stops the test with SQLite's message.
class BuiltDatabases : public ::testing::Test {
  protected:
    Db program{dbPath("brax.tpl")};
    Db custom{dbPath("custom.tpl")};
    Db tpl{dbPath("kvlwork.tpl")};
    Db report{dbPath("Karvel.mdb")};

    void SetUp() override {
        ASSERT_TRUE(program.ok()) << program.error();
        ASSERT_TRUE(custom.ok()) << custom.error();
        ASSERT_TRUE(tpl.ok()) << tpl.error();
        ASSERT_TRUE(report.ok()) << report.error();
    }
};

// --- tables, columns and indexes --------------------------------------------------------------

struct TableColumns {
    const char* db;  // "program", "custom", "template", "report"
    const char* table;
    std::vector<std::string> columns;
};

TEST_F(BuiltDatabases, TablesHaveTheirColumns) {
    const std::vector<TableColumns> cases = {
        {"program", "Screen", {"Name"}},
        {"program",
         "Field",
         {"Screen", "Name", "Class", "Type", "Seq", "SolveFor", "Equation", "FieldOrder"}},
        {"program",
         "Variable",
         {"Name", "Format", "Dim1", "Dim2", "Units", "Low", "High", "LowMetric", "HighMetric",
          "Desc", "HelpText", "HelpHead"}},
        {"program", "Convert", {"English", "Metric", "Factor"}},
        {"program", "Value", {"Name", "Value", "Sort", "UnitSystem"}},
        {"program", "RecentFiles", {"FileName", "SortOrder", "OpenDate"}},
        {"custom",
         "Value",
         {"Name", "Sort", "Value", "UnitSystem", "ShowValue", "ShowUnits", "Description"}},
        {"custom",
         "ValueDefault",
         {"Name", "Sort", "Value", "UnitSystem", "ShowValue", "ShowUnits", "Description"}},
        {"template", "Project", {"Name", "Dim1", "Dim2", "RValue", "SValue"}},
        {"report", "schema_version", {"Version"}},
    };
    for (const auto& c : cases) {
        // The kind name picks the connection, and any other name (here "template") falls through
        // to tpl.
        const Db& db = std::string(c.db) == "program"  ? program
                       : std::string(c.db) == "custom" ? custom
                       : std::string(c.db) == "report" ? report
                                                       : tpl;
        std::set<std::string> have;
        for (const auto& r :
             db.rows("SELECT name FROM pragma_table_info('" + std::string(c.table) + "')"))
            have.insert(*r[0]);
        for (const auto& col : c.columns)
            EXPECT_TRUE(have.count(col)) << c.db << "." << c.table << " lacks column " << col;
    }
}

struct IndexCase {
    const char* db;
    const char* table;
    const char* index;  // physical name
    std::vector<std::string> columns;
    bool unique;
};

TEST_F(BuiltDatabases, NamedIndexesExist) {
    const std::vector<IndexCase> cases = {
        {"program", "Variable", "Variable__Name", {"Name"}, true},
        {"program", "Convert", "Convert__English", {"English"}, true},
        {"program", "Convert", "Convert__Metric", {"Metric"}, true},
        {"program", "Screen", "Screen__Name", {"Name"}, true},
        {"template", "Project", "Project__Lookup", {"Name", "Dim1", "Dim2"}, true},
    };
    for (const auto& c : cases) {
        const Db& db = std::string(c.db) == "program" ? program : tpl;
        // "unique" is quoted because unique is an SQL keyword. The flag reads "1" or "0".
        auto list = db.rows("SELECT \"unique\" FROM pragma_index_list('" + std::string(c.table) +
                            "') WHERE name = '" + c.index + "'");
        ASSERT_EQ(list.size(), 1u) << c.index << " missing on " << c.table;
        EXPECT_EQ(*list[0][0], c.unique ? "1" : "0") << c.index;
        std::vector<std::string> cols;
        for (const auto& r : db.rows("SELECT name FROM pragma_index_info('" + std::string(c.index) +
                                     "') ORDER BY seqno"))
            cols.push_back(*r[0]);
        EXPECT_EQ(cols, c.columns) << c.index;
    }
}

// Name look-ups ignore case: the key text columns are declared COLLATE NOCASE.
TEST_F(BuiltDatabases, KeyColumnsIgnoreCase) {
    const std::vector<std::tuple<const Db*, std::string, std::string>> cases = {
        {&program, "Screen", "Name"},          {&program, "Field", "Screen"},
        {&program, "Field", "Name"},           {&program, "Field", "Type"},
        {&program, "Variable", "Name"},        {&program, "Convert", "English"},
        {&program, "Convert", "Metric"},       {&program, "Value", "Name"},
        {&program, "RecentFiles", "FileName"}, {&custom, "Value", "Name"},
        {&custom, "Value", "Description"},     {&tpl, "Project", "Name"},
    };
    for (const auto& [db, table, column] : cases) {
        auto sql = db->rows("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = '" +
                            table + "'");
        ASSERT_EQ(sql.size(), 1u) << table;
        // Find the column's declaration and check its collation.
        std::istringstream in(*sql[0][0]);
        std::string line;
        bool found = false;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string first;
            words >> first;
            if (first == column || first == "\"" + column + "\"") {
                found = true;
                EXPECT_NE(line.find("COLLATE NOCASE"), std::string::npos)
                    << table << "." << column << ": " << line;
            }
        }
        // A column that is never found fails as well, so a table written on a single line fails
        // rather than going unchecked.
        EXPECT_TRUE(found) << table << "." << column;
    }
}

// --- program database ------------------------------------------------------------------------

TEST_F(BuiltDatabases, EveryFieldHasItsScreenAndVariable) {
    // Both queries list offenders, so any row they return is printed in the failure.
    EXPECT_EQ(join(program.lines("SELECT Screen, Name FROM Field WHERE Name NOT IN "
                                 "(SELECT Name FROM Variable)")),
              "")
        << "Field rows without a Variable row";
    EXPECT_EQ(join(program.lines("SELECT DISTINCT Screen FROM Field WHERE Screen NOT IN "
                                 "(SELECT Name FROM Screen)")),
              "")
        << "Field rows of an unknown screen";
}

// The key sets come from the calculation code itself. An empty set stops the test, because every
// key would then be reported.
TEST_F(BuiltDatabases, EveryCalculationKeyIsKnown) {
    const auto& scalar = kv::calc::ScalarKeys();
    const auto& row = kv::calc::RowKeys();
    const std::set<std::string> scalarKeys(scalar.begin(), scalar.end());
    const std::set<std::string> rowKeys(row.begin(), row.end());
    ASSERT_FALSE(scalarKeys.empty());
    ASSERT_FALSE(rowKeys.empty());
    std::vector<std::string> bad;
    // Grid columns ('C') are recalculated per row, every other output as a scalar; keys are
    // compared exactly, case included.
    for (const auto& r : program.rows("SELECT Screen, Name, Class, Equation FROM Field "
                                      "WHERE Equation IS NOT NULL")) {
        const std::string& key = *r[3];
        // Class C or c marks a grid column, whose key must be a row key. A Null class counts as
        // scalar.
        const bool gridColumn = r[2] && (*r[2] == "C" || *r[2] == "c");
        const auto& known = gridColumn ? rowKeys : scalarKeys;
        if (!known.count(key)) bad.push_back(*r[0] + "." + *r[1] + ": '" + key + "'");
    }
    EXPECT_EQ(join(bad), "") << "unknown calculation keys";
}

TEST_F(BuiltDatabases, FieldOrderAndSolverIndexesAreUniquePerScreen) {
    // FieldOrder must be unique per screen across all fields. Seq must be unique only among fields
    // that have a SolveFor.
    EXPECT_EQ(join(program.lines("SELECT Screen, FieldOrder FROM Field GROUP BY Screen, "
                                 "FieldOrder HAVING count(*) > 1")),
              "");
    EXPECT_EQ(join(program.lines("SELECT Screen, Seq FROM Field WHERE SolveFor IS NOT NULL "
                                 "GROUP BY Screen, Seq HAVING count(*) > 1")),
              "");
    // SolveFor may only be 1 or 2, and it needs a Seq.
    EXPECT_EQ(join(program.lines("SELECT Screen, Name, SolveFor, Seq FROM Field WHERE SolveFor "
                                 "IS NOT NULL AND (SolveFor NOT IN (1, 2) OR Seq IS NULL)")),
              "");
}

TEST_F(BuiltDatabases, VariableRangesAreOrdered) {
    // A Null bound makes the comparison Null, which WHERE drops, so only rows with both bounds
    // present are checked.
    EXPECT_EQ(join(program.lines("SELECT Name, Low, High FROM Variable WHERE Low > High")), "");
    EXPECT_EQ(join(program.lines("SELECT Name, LowMetric, HighMetric FROM Variable "
                                 "WHERE LowMetric > HighMetric")),
              "");
}

// The single thicknesses and lengths a screen shows side by side in one unit show one number of
// decimals, so that an AC layer never reads "100.0 mm" beside a slab of "230.00 mm".
TEST_F(BuiltDatabases, OneScreensLengthsShowOneNumberOfDecimals) {
    // The decimals are the characters after the first '.', so "0.00" gives 2 and a format without
    // a point gives 0.
    const auto decimals = [](const std::string& format) {
        const std::size_t point = format.find('.');
        return point == std::string::npos ? std::size_t{0} : format.size() - point - 1;
    };
    // Maps screen to decimal count to the names seen with that count. A screen with two or more
    // counts fails and lists the names under each.
    std::map<std::string, std::map<std::size_t, std::string>> seen;
    for (const auto& r : program.rows(
             "SELECT f.Screen, v.Name, v.Format FROM Field f JOIN Variable v ON v.Name = f.Name "
             "WHERE v.Units = 'in' AND f.Class IS NULL ORDER BY f.Screen, v.Name")) {
        // Class IS NULL keeps single fields and leaves grid columns out. A Null format counts as 0
        // decimals.
        seen[*r[0]][decimals(r[2].value_or(""))] += " " + *r[1];
    }
    for (const auto& [screen, byDecimals] : seen) {
        if (byDecimals.size() < 2) continue;
        std::string what;
        for (const auto& [count, names] : byDecimals)
            what += std::to_string(count) + " decimals:" + names + "; ";
        ADD_FAILURE() << screen << ": " << what;
    }
}

// The free-text fields of the field protocol and every name a user types or picks from a list
// (cost items, units of a cost item, materials, descriptions) are text variables, kept as typed;
// a text variable has no unit, bounds or pattern of a number.
TEST_F(BuiltDatabases, EveryNameAUserTypesIsATextVariable) {
    // The whole list of '@' (text) variables is compared, so adding or removing one changes this
    // expectation.
    EXPECT_EQ(join(program.lines("SELECT Name FROM Variable WHERE Format = '@' ORDER BY Name")),
              join({"Agency", "Company", "Contractor", "Engineer", "EXISTMAT", "InitialItem",
                    "InitialUnit", "JobNumber", "LayerType", "LDLayerMat", "Location", "PavDesc",
                    "RehabItem", "RehabUnit", "State"}));
    EXPECT_EQ(join(program.lines("SELECT Name FROM Variable WHERE Format = '@' AND (Units IS NOT "
                                 "NULL OR Low IS NOT NULL OR High IS NOT NULL)")),
              "");
}

// A help text that states the values its box takes states the variable's range, so that the help
// never offers a value the box refuses; every reliability states it, the range (50 to 99.99)
// being wider than the levels the guide recommends.
TEST_F(BuiltDatabases, HelpTextsStateTheRangeTheirBoxTakes) {
    // The range is read from the help text as "Accepted values: low to high", and the space after
    // high is part of the pattern. It must equal both the English and the metric bounds.
    const std::regex stated(R"(Accepted values: ([0-9.]+) to ([0-9.]+) )");
    std::vector<std::string> bad;
    const auto rows = program.rows(
        "SELECT Name, HelpText, Low, High, LowMetric, HighMetric FROM Variable WHERE HelpText "
        "LIKE '%Accepted values%' OR (Units = 'percent' AND Name LIKE '%REL' AND HelpText IS NOT "
        "NULL)");
    // At least seven rows must match, so a query that finds nothing does not pass silently.
    EXPECT_GE(rows.size(), 7u);
    for (const Row& r : rows) {
        std::smatch m;
        if (!r[1] || !std::regex_search(*r[1], m, stated)) {
            bad.push_back(*r[0] + ": no range stated");
            continue;
        }
        const double low = std::stod(m[1]), high = std::stod(m[2]);
        // Columns 2 and 3 are Low and High, and columns 4 and 5 are LowMetric and HighMetric. A
        // missing bound counts as a mismatch.
        for (size_t at : {2u, 4u}) {
            if (!r[at] || !r[at + 1] || std::stod(*r[at]) != low || std::stod(*r[at + 1]) != high)
                bad.push_back(*r[0] + ": states " + m[1].str() + " to " + m[2].str());
        }
    }
    EXPECT_EQ(join(bad), "");
}

// Unit names a variable may carry without a Convert row: the value reads the same in both
// unit systems.
const std::set<std::string> kUnconvertedUnits = {"No Units", "percent", "years", "per mile"};

// A unit must appear as an English name in Convert unless it is one of the units kept unconverted.
TEST_F(BuiltDatabases, EveryVariableUnitConverts) {
    std::vector<std::string> bad;
    for (const auto& r : program.rows(
             "SELECT Name, Units FROM Variable WHERE Units IS NOT NULL AND Units <> '' AND "
             "Units NOT IN (SELECT English FROM Convert)"))
        if (!kUnconvertedUnits.count(*r[1])) bad.push_back(*r[0] + ": '" + *r[1] + "'");
    EXPECT_EQ(join(bad), "") << "variables whose unit has no Convert row";
}

TEST_F(BuiltDatabases, NoUnitNameIsBothEnglishAndMetric) {
    EXPECT_EQ(join(program.lines("SELECT English FROM Convert WHERE English IN "
                                 "(SELECT Metric FROM Convert)")),
              "");
    for (const auto& u : kUnconvertedUnits) {
        // A unit kept unconverted may appear in neither column of Convert.
        EXPECT_TRUE(
            program
                .rows("SELECT 1 FROM Convert WHERE English = '" + u + "' OR Metric = '" + u + "'")
                .empty())
            << u << " is kept unconverted and must not be a Convert unit";
    }
    for (const auto& r : program.rows("SELECT English, Metric, Factor FROM Convert")) {
        // Every factor must be finite and positive. Text that is not a number makes stod throw.
        const double f = std::stod(*r[2]);
        EXPECT_TRUE(std::isfinite(f) && f > 0) << *r[0] << " -> " << *r[1];
    }
}

TEST_F(BuiltDatabases, UnitPairsCarryExactFactors) {
    struct Pair {
        const char* english;
        const char* metric;
        double factor;
    };
    const std::vector<Pair> pairs = {
        {"in", "mm", 25.4},
        {"ft", "m", 0.3048},
        {"mi", "km", 1.609344},
        {"mils", "microns", 25.4},
        {"psi", "MPa", 0.00689476},
        {"pci", "MPa/m", 0.271447},
        {"kips", "kN", 4.448222},
        {"pcf", "kg/m^3", 16.018463},
        {"18 kip ESAL's", "80kN ESAL's", 1.0},
        {"sq yd", "sq m", 0.83612736},
        {"ton (e)", "ton (m)", 0.90718474},
        {"In feet", "In cm", 30.48},
    };
    // A separate connection is opened so the unit can be bound as a parameter: names such as "18
    // kip ESAL's" hold an apostrophe that would break a quoted literal.
    sqlite3_stmt* st = nullptr;
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(dbPath("brax.tpl").c_str(), &raw, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT Metric, Factor FROM Convert WHERE English = ?1", -1,
                                 &st, nullptr),
              SQLITE_OK);
    for (const auto& p : pairs) {
        // Reset lets the one prepared statement run again for each pair, and each bind replaces
        // the previous unit.
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, p.english, -1, SQLITE_STATIC);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW) << p.english;
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), p.metric);
        // EXPECT_DOUBLE_EQ allows only a few units in the last place, so the stored factor must be
        // the listed value, not a rounded one.
        EXPECT_DOUBLE_EQ(sqlite3_column_double(st, 1), p.factor) << p.english;
    }
    sqlite3_finalize(st);
    sqlite3_close(raw);
}

TEST_F(BuiltDatabases, RecentFilesHoldsFourSlots) {
    std::vector<std::string> orders;
    for (const auto& r : program.rows("SELECT SortOrder FROM RecentFiles ORDER BY SortOrder"))
        orders.push_back(r[0] ? *r[0] : "<null>");
    // Exactly four rows, numbered 0 to 3, none of them Null.
    EXPECT_EQ(orders, (std::vector<std::string>{"0", "1", "2", "3"}));
}

TEST_F(BuiltDatabases, ValueListsFollowTheirUnitSystem) {
    // A Null UnitSystem is allowed; any other value must be 'E' or 'M'.
    EXPECT_EQ(join(program.lines("SELECT Name, \"Value\", UnitSystem FROM \"Value\" WHERE "
                                 "UnitSystem IS NOT NULL AND UnitSystem NOT IN ('E', 'M')")),
              "");
}

// --- custom database -------------------------------------------------------------------------

TEST_F(BuiltDatabases, CustomListsStartAsTheirDefaults) {
    // Both tables are printed the same way and in the same Name, Sort order, so the lists must
    // match row for row, Nulls included.
    const std::string cols = "Name, Sort, \"Value\", UnitSystem, ShowValue, ShowUnits, Description";
    EXPECT_EQ(custom.lines("SELECT " + cols + " FROM \"Value\" ORDER BY Name, Sort"),
              custom.lines("SELECT " + cols + " FROM ValueDefault ORDER BY Name, Sort"));
    // A list is edited by its description; all its rows must name one list.
    EXPECT_EQ(join(custom.lines("SELECT Description FROM ValueDefault GROUP BY Description "
                                "HAVING count(DISTINCT Name) > 1")),
              "");
}

// --- project template ------------------------------------------------------------------------

// The rows a variable's dimensions call for: Null or n for each index, every combination.
std::set<std::tuple<std::string, Cell, Cell>> expectedRows(const Db& program) {
    // For a variable with Dim1 2 and Dim2 Null, range gives {"1", "2"} and {Null}, so the rows
    // (NAME, 1, Null) and (NAME, 2, Null) are expected. Names are upper-cased on both sides,
    // matching the NOCASE key.
    std::set<std::tuple<std::string, Cell, Cell>> rows;
    for (const auto& r : program.rows("SELECT upper(Name), Dim1, Dim2 FROM Variable")) {
        auto range = [](const Cell& dim) {
            std::vector<Cell> v;
            // A Null or non-positive dimension means no index, so it stands as a single Null.
            const int n = dim ? std::stoi(*dim) : 0;
            if (n <= 0) v.push_back(std::nullopt);
            for (int i = 1; i <= n; ++i) v.push_back(std::to_string(i));
            return v;
        };
        for (const auto& d1 : range(r[1]))
            for (const auto& d2 : range(r[2])) rows.insert({*r[0], d1, d2});
    }
    return rows;
}

TEST_F(BuiltDatabases, TemplateHoldsTheRowsOfEveryVariable) {
    std::set<std::tuple<std::string, Cell, Cell>> have;
    // Extra template rows are not reported; only missing ones are.
    for (const auto& r : tpl.rows("SELECT upper(Name), Dim1, Dim2 FROM Project"))
        have.insert({*r[0], r[1], r[2]});
    std::vector<std::string> missing;
    for (const auto& row : expectedRows(program)) {
        if (!have.count(row)) {
            const auto& [name, d1, d2] = row;
            missing.push_back(name + "(" + d1.value_or("Null") + ", " + d2.value_or("Null") + ")");
        }
    }
    EXPECT_EQ(join(missing), "") << "template rows missing";
}

// Variables that the program's code reads or writes by name, found in its source: each call
// of the store's project-value functions with a literal name.
std::set<std::string> variablesNamedInCode() {
    // Captures the first string literal passed to a Get, Set or Clear Project function. A name
    // passed through a variable is not seen.
    static const std::regex call(R"re(\b(?:Get|Set|Clear)Project[A-Za-z]*\(\s*"([^"]+)")re");
    std::set<std::string> names;
    for (const char* folder : {"calc", "store", "screens", "design", "traffic", "evaluation",
                               "overlay", "lcca", "reports", "crosssection", "shell"}) {
        const fs::path dir = fs::path(KV_TEST_SOURCE_DIR) / folder;
        // Folders that the source tree lacks are skipped.
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string source = text.str();
            for (std::sregex_iterator it(source.begin(), source.end(), call), end; it != end; ++it)
                names.insert((*it)[1].str());
        }
    }
    return names;
}

// A value stored under a name without template rows is lost without a word.
TEST_F(BuiltDatabases, EveryVariableTheCodeUsesHasTemplateRows) {
    const std::set<std::string> named = variablesNamedInCode();
    // SN serves as a known sample: if it is missing, the scan found nothing, and the check below
    // would pass on an empty set.
    ASSERT_TRUE(named.count("SN")) << "the scan found no calls of the store";
    std::set<std::string> rows;
    for (const auto& r : tpl.rows("SELECT DISTINCT upper(Name) FROM Project")) rows.insert(*r[0]);
    std::vector<std::string> missing;
    for (const std::string& name : named) {
        // Names are upper-cased like the template names, so differences of case between the code
        // and the template do not count.
        std::string upper = name;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (!rows.count(upper)) missing.push_back(name);
    }
    EXPECT_EQ(join(missing), "") << "variables used by the code without template rows";
}

TEST_F(BuiltDatabases, TemplateKeysAreUniqueAndValuesEmpty) {
    // The unique index lets Null keys repeat in SQLite; the store expects one row per key.
    EXPECT_EQ(join(tpl.lines("SELECT Name, Dim1, Dim2, count(*) FROM Project "
                             "GROUP BY Name, Dim1, Dim2 HAVING count(*) > 1")),
              "");
    // Indexes start at 1, so a Dim of 0 or less is refused. Null passes, because a comparison with
    // Null is never true.
    EXPECT_EQ(join(tpl.lines("SELECT Name, Dim1, Dim2 FROM Project WHERE Dim1 < 1 OR Dim2 < 1")),
              "");
    EXPECT_EQ(join(tpl.lines("SELECT Name, Dim1, Dim2 FROM Project "
                             "WHERE RValue IS NOT NULL OR SValue IS NOT NULL")),
              "")
        << "a new project starts empty";
}

TEST_F(BuiltDatabases, TemplateHoldsTheSharedScalarRows) {
    for (const char* name : {"MetricMode", "FieldChanged", "FormName", "FieldName", "FormName2",
                             "FieldName2", "Dim1"}) {
        // Each shared scalar row must exist exactly once, with both indexes Null.
        EXPECT_EQ(tpl.rows("SELECT 1 FROM Project WHERE Name = '" + std::string(name) +
                           "' AND Dim1 IS NULL AND Dim2 IS NULL")
                      .size(),
                  1u)
            << name;
    }
}

// Cost quantities are shown through the unit chosen on the same row.
TEST_F(BuiltDatabases, EveryQuantityRowHasItsUnitRow) {
    for (const auto& [quantity, unit] : std::vector<std::pair<std::string, std::string>>{
             {"InitialQuantity", "InitialUnit"}, {"RehabQuantity", "RehabUnit"}}) {
        // IS treats two Nulls as equal, which = would not, so quantity and unit rows pair up even
        // where an index is Null.
        EXPECT_EQ(
            join(tpl.lines("SELECT q.Dim1, q.Dim2 FROM Project q WHERE q.Name = '" + quantity +
                           "' AND NOT EXISTS (SELECT 1 FROM Project u WHERE "
                           "u.Name = '" +
                           unit +
                           "' AND u.Dim1 IS q.Dim1 AND "
                           "u.Dim2 IS q.Dim2)")),
            "")
            << quantity << " rows without a " << unit << " row";
    }
}

// --- rows the calculations write --------------------------------------------------------------

// The current screen as the dispatch asks it for the alternative (its hidden Dim2).
class AlternativeScreen : public kv::calc::ScreenContext {
  public:
    // Set by the test before each calculation; CurrentDim2 hands it to the dispatch as the
    // screen's hidden second index.
    std::optional<std::string> dim2;
    std::optional<std::string> CurrentDim2() const override { return dim2; }
};

// One call of the dispatch: the name written, the key, and the rows and second indexes a screen
// passes (empty rows: a scalar key).
struct DispatchCall {
    std::string name;
    std::string key;
    std::vector<int> rows;
    std::vector<Cell> seconds;
};

// Gives 1 to n, so "3" yields {1, 2, 3}. Null or a value below 1 yields none.
std::vector<int> Upto(const Cell& n) {
    std::vector<int> v;
    for (int i = 1; n && i <= std::stoi(*n); ++i) v.push_back(i);
    return v;
}

// Every call a screen's Field row makes, and for a key that no Field row names, the call with
// the variable the key names, as the cost wizard's totals make it.
std::vector<DispatchCall> DispatchCalls(const Db& program, std::vector<std::string>& unbound) {
    // bound collects every key already added, so keyed skips keys that a Field row already covers.
    std::vector<DispatchCall> calls;
    std::set<std::string> bound;
    const auto add = [&](const std::string& name, const std::string& key, bool row,
                         const Cell& dim1, const Cell& dim2) {
        DispatchCall call{name, key, {}, {}};
        // A grid column (Class C) is calculated once for each index of Dim1.
        if (row) call.rows = Upto(dim1);
        for (int d : Upto(dim2)) call.seconds.push_back(std::to_string(d));
        // A variable without a second index is still calculated once, with Null.
        if (call.seconds.empty()) call.seconds.push_back(std::nullopt);
        calls.push_back(call);
        bound.insert(key);
    };
    for (const auto& r : program.rows("SELECT f.Name, f.Equation, f.Class, v.Dim1, v.Dim2 "
                                      "FROM Field f JOIN Variable v ON v.Name = f.Name "
                                      "WHERE f.Equation IS NOT NULL")) {
        add(*r[0], *r[1], r[2] && *r[2] == "C", r[3], r[4]);
    }
    const auto keyed = [&](const std::string& key, bool row) {
        if (bound.count(key)) return;
        const auto v =
            program.rows("SELECT Name, Dim1, Dim2 FROM Variable WHERE Name = '" + key + "'");
        if (v.empty()) {
            unbound.push_back(key);
            return;
        }
        add(*v[0][0], key, row, v[0][1], v[0][2]);
    };
    // Scalar keys come first, then row keys, and a key already added is skipped.
    for (const std::string& key : kv::calc::DispatchedScalarKeys()) keyed(key, false);
    for (const std::string& key : kv::calc::DispatchedRowKeys()) keyed(key, true);
    return calls;
}

// A value the dispatch computes must have the project rows it is written to: otherwise the
// store says "could not be stored" whenever the screen recalculates.
TEST_F(BuiltDatabases, EveryRowTheCalculationDispatchWritesExists) {
    // The test works on a copy of the program folder and a scratch work file opened from the
    // template, so its writes never reach a built file.
    kvtest::ProgramFolderCopy folder;
    ASSERT_NO_FATAL_FAILURE(kvtest::OpenTemplateWorkFile(folder.dir(), kvtest::Scratch()));
    kv::store::ProjectRecordset = kv::store::ProjectDatabase->OpenTable("Project");
    // Every input 1, so that the routines get as far as their writes.
    kv::store::ProjectDatabase->Execute("UPDATE Project SET RValue = 1");
    AlternativeScreen screen;
    // The test screen context stays installed for the whole run, and the previous one is restored
    // at the end.
    kv::calc::ScreenContext* previous = kv::calc::SetScreenContext(&screen);
    kv::sys::ScriptedDialogs dialogs;
    // Every message the store would show goes to the scripted dialogs while the scope lives, so
    // refused writes can be counted.
    kv::sys::ScopedDialogs scoped(&dialogs);
    const kv::test::ExpectSkippedFailure rowFailures(kv::calc::kRowCalculationStep);

    std::vector<std::string> unbound;
    const std::vector<DispatchCall> calls = DispatchCalls(program, unbound);
    EXPECT_EQ(join(unbound), "") << "keys that no Field row and no variable name";
    std::vector<std::string> refused;
    for (const DispatchCall& call : calls) {
        for (const Cell& second : call.seconds) {
            // The context gets the second index as text ("" for none), while the row calculation
            // gets it as an integer or Null.
            screen.dim2 = second.value_or("");
            const kv::vb::Variant dim2 =
                second ? kv::vb::Variant(std::stoi(*second)) : kv::vb::Null;
            // Only messages after this count belong to the current call.
            const std::size_t before = dialogs.calls.size();
            // A scalar key is calculated once. A row key is calculated once for each row, with no
            // catch around it.
            if (call.rows.empty()) {
                try {
                    kv::calc::CalcVariable(call.name, kv::vb::Variant(call.key));
                } catch (const std::exception&) {
                    // A math error of the inputs 1; the rows are what this test is about.
                }
            }
            for (int row : call.rows)
                kv::calc::CalcRowVariable(call.name, kv::vb::Variant(row), dim2, call.key);
            // Each new message becomes one entry, naming the key, the variable, the second index
            // and the text shown.
            for (std::size_t i = before; i < dialogs.calls.size(); ++i) {
                refused.push_back(call.key + " (" + call.name + ", Dim2 " +
                                  second.value_or("Null") + "): " + dialogs.calls[i].text);
            }
            kv::store::ForgetToldWrites();
        }
    }
    // The previous context is restored before the final expectation.
    kv::calc::SetScreenContext(previous);
    EXPECT_EQ(join(refused), "") << "values the dispatch computes but cannot store";
}

// --- report database, INI file, help -----------------------------------------------------------

TEST_F(BuiltDatabases, ReportDatabaseIsCreated) {
    EXPECT_EQ(report.rows("SELECT Version FROM schema_version").size(), 1u);
}

TEST(ProgramFolder, IniNamesTheDatabasesThatExist) {
    const std::string ini = kvtest::builtProgramDir() + "/brax.ini";
    // Section brax of the INI file names the program and custom databases, and both files must
    // exist in DataBase.
    const std::string app = kv::common::GetIniString("brax", "Application", ini);
    const std::string cust = kv::common::GetIniString("brax", "Custom", ini);
    EXPECT_EQ(app, "brax.tpl");
    EXPECT_EQ(cust, "custom.tpl");
    EXPECT_TRUE(fs::is_regular_file(dbPath(app)));
    EXPECT_TRUE(fs::is_regular_file(dbPath(cust)));
    // OfficePath is present and empty until the report export fills it.
    std::ifstream in(ini);
    std::string line, section;
    bool officePath = false;
    // A line starting with '[' becomes the current section. "OfficePath=" counts only under
    // [OfficePath], after the '\r' of a CRLF line ending has been removed.
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.front() == '[') section = line;
        if (section == "[OfficePath]" && line == "OfficePath=") officePath = true;
    }
    EXPECT_TRUE(officePath);
}

TEST(ProgramFolder, HoldsItsFolders) {
    for (const char* sub : {"DataBase", "Projects", "Reports", "ExportDt", "Help"})
        EXPECT_TRUE(fs::is_directory(kvtest::builtProgramDir() + "/" + sub)) << sub;
    // The help page must exist and contain a <title> tag.
    const std::string help = kvtest::builtProgramDir() + "/Help/Karvel.html";
    ASSERT_TRUE(fs::is_regular_file(help));
    std::ifstream in(help);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("<title>"), std::string::npos);
}

}  // namespace
