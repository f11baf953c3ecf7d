// A shipped database's own definitions against the program's: what acts is named, the
// program's own definitions and the words CHECK inside names, texts and comments are not.
#include "common/own_definitions.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "common/own_schema.h"
#include "support/temp_dir.h"

namespace {

using kv::common::CheckClauses;

// Each clause keeps its own case and drops any CONSTRAINT name before it. The line break and the
// blanks after it become one space. The word CHECK inside quoted or bracketed names, text or
// comments does not count, and clauses come back in the order they appear.
TEST(OwnDefinitions, CheckClausesAreReadWithoutTheirNamesAndOnlyOutsideQuotes) {
    struct Case {
        const char* what;
        const char* sql;
        std::vector<std::string> clauses;
    };
    const std::vector<Case> cases = {
        {"none", "CREATE TABLE T (a TEXT)", {}},
        {"a column's, named like a message",
         "CREATE TABLE T (a TEXT CONSTRAINT \"Call 555-0100\" CHECK (length(a) < 3))",
         {"CHECK (length(a) < 3)"}},
        {"the table's, with nested parentheses and blanks",
         "CREATE TABLE T (a TEXT, b INT, check ((a IS NULL)\n   OR (b > 1)))",
         {"check ((a IS NULL) OR (b > 1))"}},
        {"the word inside a quoted name, a text and comments",
         "CREATE TABLE \"CHECK\" (a TEXT DEFAULT 'CHECK (1)', [check] INT) -- CHECK (0)\n/* CHECK "
         "(0) */",
         {}},
        {"two",
         "CREATE TABLE T (a INT CHECK (a > 0), b INT CHECK (b > a))",
         {"CHECK (a > 0)", "CHECK (b > a)"}},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckClauses(c.sql), c.clauses) << c.what;
}

// The program database the program's own SQL makes holds nothing foreign, its own CHECK
// constraints included; each change a hand may make is named.
TEST(OwnDefinitions, WhatAFileDefinesUnlikeTheProgramIsNamed) {
    struct Case {
        const char* what;
        const char* sql;
        std::vector<std::string> named;
    };
    // The first case, with no change at all, must name nothing, so the program's own CHECK
    // constraints are never reported.
    const std::vector<Case> cases = {
        {"the program's own", "", {}},
        {"a column dropped from a table the program only reads",
         "ALTER TABLE Variable DROP COLUMN HelpHead",
         {}},
        {"a CHECK of its own beside the program's ones",
         "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql, 'Units      "
         "TEXT', 'Units TEXT CONSTRAINT \"Call 555-0100\" CHECK (Units <> ''in'')') WHERE name = "
         "'Variable'",
         {"a CHECK constraint in table Variable"}},
        {"a trigger, a view and a generated column",
         "CREATE TRIGGER T AFTER UPDATE ON RecentFiles BEGIN SELECT 1; END; CREATE VIEW V AS "
         "SELECT 1; ALTER TABLE Screen ADD COLUMN G TEXT GENERATED ALWAYS AS (Name) VIRTUAL",
         {"the generated column G of table Screen", "the trigger T", "the view V"}},
        {"a written table defined otherwise and an index of its own",
         "ALTER TABLE RecentFiles ADD COLUMN Extra TEXT DEFAULT 'x'; CREATE UNIQUE INDEX One ON "
         "RecentFiles (SortOrder)",
         {"a definition of table RecentFiles other than Karvel's",
          "the index One of table RecentFiles"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kvtest::TempDir dir;
        // Raw sqlite3 calls run the schema and each change as multi-statement text, before the
        // program's Database opens the file.
        sqlite3* made = nullptr;
        ASSERT_EQ(sqlite3_open(dir.file("program.db").c_str(), &made), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(made, kv::common::ProgramSchemaSql(), nullptr, nullptr, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(made, c.sql, nullptr, nullptr, nullptr), SQLITE_OK) << c.sql;
        // Closed so that Database::Open reads the finished file.
        sqlite3_close(made);
        auto database = kv::db::Database::Open(dir.file("program.db"));
        // RecentFiles is listed as written, and the cases expect any change to its definition to
        // be named. Variable is not listed: a dropped column there is ignored, while a CHECK of
        // its own is still named.
        EXPECT_EQ(
            kv::common::DefinitionsUnlikeOwn(
                *database, {.sql = kv::common::ProgramSchemaSql(), .written = {"RecentFiles"}}),
            c.named);
        // Closed before dir leaves scope at the end of the iteration.
        database->Close();
    }
}

}  // namespace
