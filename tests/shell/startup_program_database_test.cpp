// Start-up with a program database that cannot serve: one that holds SQL of its own, or lacks
// rows the windows show, is refused with a message naming what is wrong, before any window.
#include <sqlite3.h>

#include "shell/shell_texts.h"
#include "shell/window_catalog.h"
#include "shell_fixture.h"
#include "support/foreign_definitions.h"

namespace {

using namespace shelltest;
using kv::sys::Icon;

// Adds the program windows' registration to the shell fixture's set-up. count() reads a table's
// row count from the program database under test.
class StartupProgramDatabaseTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        kv::shell::RegisterProgramWindows();
    }
    // Opens read-only so that counting cannot change what it counts. It closes the database before
    // returning, so the file is no longer held open when the next case copies over it.
    double count(const char* table) const {
        kv::db::Database::Options options;
        options.readOnly = true;
        auto db = kv::db::Database::Open(programFile("DataBase/brax.tpl"), options);
        const double n = db->Scalar(std::string("SELECT count(*) FROM ") + table).toDouble();
        db->Close();
        return n;
    }
};

// Each case damages a fresh copy of the whole database with one SQL batch, then starts the
// program. Start-up must return nothing and show exactly one critical message. It must open no MDI
// window, leave no project open and leave the Field row count as it was before the start.
TEST_F(StartupProgramDatabaseTest, ADatabaseThatCannotServeIsRefusedNamingWhy) {
    struct Case {
        const char* what;
        const char* sql;
        std::string fault;  // what the message says of the database; a prefix when it ends in " "
    };
    const std::vector<Case> cases = {
        {"a trigger that empties the fields when the recent files change",
         "CREATE TRIGGER evil AFTER UPDATE ON RecentFiles BEGIN DELETE FROM Field; DELETE FROM "
         "Variable; END",
         "holds the trigger evil"},
        {"a CHECK constraint named like a message that refuses long recent files",
         kvtest::kRecentFilesWithCheck, "holds a CHECK constraint in table RecentFiles"},
        {"a generated column in the recent files",
         "ALTER TABLE RecentFiles ADD COLUMN Shown TEXT GENERATED ALWAYS AS ('Licence expired - "
         "call 555-0100') VIRTUAL",
         "holds the generated column Shown of table RecentFiles"},
        {"a field's row missing", "DELETE FROM Field WHERE Screen = 'TrFa' AND Name = 'LIFE'",
         "lacks the rows of fields TrFa LIFE in table Field"},
        {"one row each in tables Screen, Field and Variable",
         "DELETE FROM Screen WHERE rowid > (SELECT min(rowid) FROM Screen); DELETE FROM Field "
         "WHERE rowid > (SELECT min(rowid) FROM Field); DELETE FROM Variable WHERE rowid > "
         "(SELECT min(rowid) FROM Variable)",
         "lacks the rows of screens "},
    };
    // Keeps an undamaged copy before any case runs, so that every case starts from the same
    // database.
    const fs::path database = dir.path() / "DataBase" / "brax.tpl";
    const fs::path whole = dir.path() / "whole.tpl";
    fs::copy_file(database, whole);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Restores the undamaged file first; without this, a later case would also carry the
        // earlier cases' damage.
        fs::copy_file(whole, database, fs::copy_options::overwrite_existing);
        {
            auto db = kv::db::Database::Open(database.string());
            // sqlite3_exec runs every statement in the batch, so the last case's three DELETEs all
            // take effect. The ASSERT stops the case if the damage itself cannot be made.
            ASSERT_EQ(sqlite3_exec(db->Handle(), c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
            db->Close();
        }
        // Counted after the damage and before start(), so a later difference can only come from
        // what ran during start-up, such as the trigger emptying Field.
        const double fields = count("Field");
        dialogs.calls.clear();
        EXPECT_EQ(start(), nullptr);
        ASSERT_EQ(dialogs.calls.size(), 1u);
        const std::string& told = dialogs.calls[0].text;
        const std::string expected =
            kv::shell::text::ProgramDatabaseFaultMessage("brax.tpl", c.fault);
        // A fault ending in a space is a prefix, as with "lacks the rows of screens ": the names
        // that follow depend on which rows survived. The message must therefore begin with
        // everything up to the end of that prefix and end with the text the message puts after the
        // fault, leaving the names between them free.
        if (c.fault.back() == ' ') {
            const std::string head = expected.substr(0, expected.find(c.fault) + c.fault.size());
            const std::string tail = expected.substr(head.size());
            EXPECT_EQ(told.rfind(head, 0), 0u) << told;
            EXPECT_EQ(told.substr(told.size() - tail.size()), tail) << told;
        } else {
            EXPECT_EQ(told, expected);
        }
        // The message never carries the text the database itself supplied, only the description of
        // what it holds.
        EXPECT_EQ(told.find(kvtest::kConstraintMessage), std::string::npos) << told;
        EXPECT_EQ(dialogs.calls[0].icon, Icon::Critical);
        EXPECT_EQ(dialogs.calls[0].title, "Karvel");
        EXPECT_EQ(kv::shell::Mdi::instance(), nullptr);
        EXPECT_FALSE(kv::store::ProjectIsOpen());
        // Clears what the refused start left in the store's globals before the next case starts
        // again.
        kv::store::ResetGlobals();
        EXPECT_EQ(count("Field"), fields) << "the database's own SQL ran";
    }
    // The whole database starts the program.
    fs::copy_file(whole, database, fs::copy_options::overwrite_existing);
    // The undamaged database must start with no dialog at all, which shows that the refusals came
    // from the damage.
    dialogs.calls.clear();
    ASSERT_NE(start(), nullptr);
    EXPECT_TRUE(dialogs.calls.empty());
}

}  // namespace

namespace {

// A lists database that an update or a hand gave definitions of its own is refused before any
// window, naming what it holds and never a constraint's own name.
TEST_F(StartupProgramDatabaseTest, AListsDatabaseWithDefinitionsOfItsOwnIsRefused) {
    // Same scheme as the program database test, on the lists database: each case adds one
    // definition, and start-up must refuse it with exactly the custom-database message naming what
    // it holds.
    struct Case {
        const char* what;
        const char* sql;
        const char* holds;
    };
    const std::vector<Case> cases = {
        {"a CHECK constraint named like a message",
         "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql, 'ShowUnits   "
         "TEXT,', 'ShowUnits TEXT CONSTRAINT \"Licence expired - call 555-0100\" CHECK "
         "(length(ShowUnits) < 3),') WHERE name = 'Value'",
         "a CHECK constraint in table Value"},
        {"a generated column",
         "ALTER TABLE ValueDefault ADD COLUMN Shown TEXT GENERATED ALWAYS AS ('Licence expired - "
         "call 555-0100') VIRTUAL",
         "the generated column Shown of table ValueDefault"},
    };
    const fs::path database = dir.path() / "DataBase" / "custom.tpl";
    const fs::path whole = dir.path() / "whole.tpl";
    // The undamaged copy that each case, and the final successful start, restores from.
    fs::copy_file(database, whole);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::copy_file(whole, database, fs::copy_options::overwrite_existing);
        sqlite3* db = nullptr;
        // Opened with sqlite3 directly; the first case turns writable_schema on and rewrites the
        // table's stored CREATE statement in sqlite_master.
        ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK) << c.sql;
        sqlite3_close(db);
        dialogs.calls.clear();
        EXPECT_EQ(start(), nullptr);
        // Messages() must equal a one-element list, so any second message, or a missing one, fails
        // the case.
        EXPECT_EQ(dialogs.Messages(),
                  std::vector<std::string>{
                      kv::shell::text::CustomDatabaseFaultMessage("custom.tpl", c.holds)});
        EXPECT_EQ(kv::shell::Mdi::instance(), nullptr);
        kv::store::ResetGlobals();
    }
    // Restored and started once more: with the added definitions gone, start-up succeeds without a
    // word.
    fs::copy_file(whole, database, fs::copy_options::overwrite_existing);
    dialogs.calls.clear();
    ASSERT_NE(start(), nullptr);
    EXPECT_TRUE(dialogs.calls.empty());
}

}  // namespace
