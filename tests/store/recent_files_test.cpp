// The recent-file list: order, reuse of slots, exact matching, vanished files.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "store_fixture.h"
#include "support/foreign_definitions.h"

namespace {

namespace fs = std::filesystem;
using kv::vb::Null;
using kv::vb::Variant;
using namespace kv::store;

// Fixture for the recent-file tests; its helpers build expected menu lists and measure database
// writes around a single call.
class RecentFilesTest : public kvtest::StoreFixture {
  protected:
    using List = std::vector<std::string>;
    // Pads the result to the four slots that RecentFiles() and the menu report, so L({"/p/a.kvl"})
    // gives {"/p/a.kvl", "", "", ""}.
    static List L(std::initializer_list<const char*> names) {
        List out(4);
        size_t i = 0;
        for (const char* n : names) out[i++] = n;
        return out;
    }
    // Transactions committed and rows changed in the program database while run runs.
    struct Writes {
        int commits = 0;
        int64_t rows = 0;
    };
    template <typename Run>
    Writes WritesDuring(Run&& run) {
        Writes writes;
        sqlite3* db = ProgramDatabase->Handle();
        // The hook runs on every commit of this connection and counts it. Returning 0 lets the
        // commit go ahead, while a non-zero return would turn it into a rollback.
        sqlite3_commit_hook(
            db,
            [](void* count) {
                ++*static_cast<int*>(count);
                return 0;
            },
            &writes.commits);
        // sqlite3_total_changes64 is cumulative for the connection, so the difference taken around
        // run() counts only the rows run inserted, updated or deleted.
        const int64_t before = sqlite3_total_changes64(db);
        run();
        writes.rows = sqlite3_total_changes64(db) - before;
        // The hook is removed before returning because it points at writes.commits, which goes out
        // of scope when this function returns.
        sqlite3_commit_hook(db, nullptr, nullptr);
        return writes;
    }
    Variant OpenDateAt(int sortOrder) {
        return ProgramDatabase->Scalar("SELECT OpenDate FROM RecentFiles WHERE SortOrder = ?",
                                       {Variant(sortOrder)});
    }
};

// With no files recorded, the menu is still sent four entries, all empty.
TEST_F(RecentFilesTest, EmptyListShowsNoEntries) {
    RefreshRecentFilesMenu();
    ASSERT_FALSE(ui.menus.empty());
    EXPECT_EQ(ui.menus.back(), List(4));
}

TEST_F(RecentFilesTest, NewestFirstAndTheLeastRecentIsReplaced) {
    struct Step {
        const char* add;
        List expected;
    };
    const std::vector<Step> steps = {
        {"/p/a.kvl", L({"/p/a.kvl"})},
        {"/p/b.kvl", L({"/p/b.kvl", "/p/a.kvl"})},
        {"/p/c.kvl", L({"/p/c.kvl", "/p/b.kvl", "/p/a.kvl"})},
        {"/p/d.kvl", L({"/p/d.kvl", "/p/c.kvl", "/p/b.kvl", "/p/a.kvl"})},
        {"/p/e.kvl", L({"/p/e.kvl", "/p/d.kvl", "/p/c.kvl", "/p/b.kvl"})},  // a replaced
        {"/p/b.kvl", L({"/p/b.kvl", "/p/e.kvl", "/p/d.kvl", "/p/c.kvl"})},  // reopen: to top
        {"/p/b.kvl", L({"/p/b.kvl", "/p/e.kvl", "/p/d.kvl", "/p/c.kvl"})},
        {"/p/c.kvl", L({"/p/c.kvl", "/p/b.kvl", "/p/e.kvl", "/p/d.kvl"})},
        {"/p/f.kvl", L({"/p/f.kvl", "/p/c.kvl", "/p/b.kvl", "/p/e.kvl"})},  // d replaced
    };
    // Each step checks both the stored list and the last list pushed to the menu, so every
    // AddRecentFile must also refresh the menu.
    for (const Step& s : steps) {
        AddRecentFile(s.add);
        EXPECT_EQ(RecentFiles(), s.expected) << "after " << s.add;
        EXPECT_EQ(ui.menus.back(), s.expected);
    }
    // After nine additions the table still holds four rows, so replaced and reopened entries reuse
    // slots rather than add rows.
    EXPECT_EQ(ProgramDatabase->Scalar("SELECT COUNT(*) FROM RecentFiles").toDouble(), 4.0);
}

// Each write of the program database is synced to disk: a recording writes only the rows it
// changes, all in one transaction, and nothing when the list stays as it was.
TEST_F(RecentFilesTest, RecordingWritesOnlyWhatChangedInOneTransaction) {
    // Leaves the list as c, b, a with the fourth slot empty.
    for (const char* path : {"/p/a.kvl", "/p/b.kvl", "/p/c.kvl"}) AddRecentFile(path);
    struct Step {
        const char* what;
        const char* add;  // nullptr: renumber only
        int commits;
        int64_t rows;
    };
    // Traced from c, b, a: adding c changes only c's row, so 1 row. Adding a gives a, c, b, and
    // all three rows change order, with a's date in its own row, so 3 rows. Adding d fills the
    // empty slot and gives d, a, c, b, so 4 rows. Renumbering an order that is already right
    // commits nothing.
    const Step steps[] = {
        {"the newest file again: its date", "/p/c.kvl", 1, 1},
        {"an older file: its date and the order of three", "/p/a.kvl", 1, 3},
        {"a new file in the empty slot: it and the order of all four", "/p/d.kvl", 1, 4},
        {"the order already right", nullptr, 0, 0},
    };
    for (const Step& s : steps) {
        const Writes writes = WritesDuring([&] {
            if (s.add) {
                AddRecentFile(s.add);
            } else {
                RenumberRecentFiles();
            }
        });
        EXPECT_EQ(writes.commits, s.commits) << s.what;
        EXPECT_EQ(writes.rows, s.rows) << s.what;
    }
    EXPECT_EQ(RecentFiles(), L({"/p/d.kvl", "/p/a.kvl", "/p/c.kvl", "/p/b.kvl"}));
}

// The paths include a single quote and characters that SQL LIKE or GLOB would treat as wildcards,
// so a match must compare the whole text literally.
TEST_F(RecentFilesTest, PathsAreComparedExactlyAndPatternCharactersAreLiteral) {
    struct Step {
        const char* add;
        List expected;
    };
    const std::vector<Step> steps = {
        {"/p/it's.kvl", L({"/p/it's.kvl"})},
        {"/p/*.kvl", L({"/p/*.kvl", "/p/it's.kvl"})},
        {"/p/x.kvl", L({"/p/x.kvl", "/p/*.kvl", "/p/it's.kvl"})},  // * matches only itself
        {"/p/it's.kvl", L({"/p/it's.kvl", "/p/x.kvl", "/p/*.kvl"})},
        {"/p/X.kvl", L({"/p/X.kvl", "/p/it's.kvl", "/p/x.kvl", "/p/*.kvl"})},  // case counts
        {"/p/[x].kvl", L({"/p/[x].kvl", "/p/X.kvl", "/p/it's.kvl", "/p/x.kvl"})},
        {"/p/?.kvl", L({"/p/?.kvl", "/p/[x].kvl", "/p/X.kvl", "/p/it's.kvl"})},
        {"/p/#.kvl", L({"/p/#.kvl", "/p/?.kvl", "/p/[x].kvl", "/p/X.kvl"})},
        {"/p/x.kvl", L({"/p/x.kvl", "/p/#.kvl", "/p/?.kvl", "/p/[x].kvl"})},
        {"/p/[x].kvl", L({"/p/[x].kvl", "/p/x.kvl", "/p/#.kvl", "/p/?.kvl"})},
        {"/p/%_.kvl", L({"/p/%_.kvl", "/p/[x].kvl", "/p/x.kvl", "/p/#.kvl"})},
    };
    for (const Step& s : steps) {
        AddRecentFile(s.add);
        EXPECT_EQ(RecentFiles(), s.expected) << "after " << s.add;
    }
}

TEST_F(RecentFilesTest, VanishedFileIsReportedAndItsSlotReusedFirst) {
    List saved;
    // SaveProject records each path it saves, and inserting at the front builds the expected
    // newest-first order.
    for (const char* name : {"a.kvl", "b.kvl", "c.kvl", "d.kvl"}) {
        const std::string path = dir.file("Projects/" + std::string(name));
        ASSERT_TRUE(SaveProject(path));
        saved.insert(saved.begin(), path);
    }
    saved.resize(4);
    ASSERT_EQ(RecentFiles(), saved);  // d c b a
    // With the order d, c, b, a, slot 1 holds c.kvl. OpenDateAt(1) reads that same row, which
    // shows that SortOrder matches the menu index.
    const std::string vanished = saved[1];
    const Variant dateBefore = OpenDateAt(1);
    ASSERT_TRUE(dateBefore.isText());
    fs::remove(vanished);
    const std::string openBefore = ProjectFileName;

    // Asks to open slot 1, whose file has just been deleted from disk.
    OpenRecentFile(1);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.LastMessage()->text, "Selected file was not found.");
    EXPECT_EQ(dialogs.LastMessage()->title, "File is missing");
    EXPECT_EQ(dialogs.LastMessage()->buttons, kv::sys::Buttons::OK);
    EXPECT_EQ(ProjectFileName, openBefore);
    // The vanished entry is dropped, the later entries move up one place, and the last slot
    // becomes empty.
    const List remaining = {saved[0], saved[2], saved[3], ""};
    EXPECT_EQ(RecentFiles(), remaining);
    EXPECT_EQ(ui.menus.back(), remaining);
    // The emptied row is dated ten calendar years back.
    const Variant dateAfter = OpenDateAt(3);
    ASSERT_TRUE(dateAfter.isText());
    // The year is the first four characters of the date text. The expected date keeps the rest of
    // the text unchanged and takes ten off the year.
    const int yearBefore = std::stoi(dateBefore.text().substr(0, 4));
    EXPECT_EQ(dateAfter.text(), std::to_string(yearBefore - 10) + dateBefore.text().substr(4));

    // The next file takes the emptied slot; the other three stay.
    AddRecentFile("/elsewhere/new.kvl");
    EXPECT_EQ(RecentFiles(), List({"/elsewhere/new.kvl", saved[0], saved[2], saved[3]}));
}

// The two saves store different TestThick values, so reading 11 after the open proves that a's
// contents were loaded, not b's left in memory.
TEST_F(RecentFilesTest, ChoosingARecentFileOpensItAndMovesItToTheTop) {
    const std::string a = dir.file("Projects/a.kvl");
    SetProjectValue("TestThick", Null, Null, "11");
    ASSERT_TRUE(SaveProject(a));
    const std::string b = dir.file("Projects/b.kvl");
    SetProjectValue("TestThick", Null, Null, "22");
    ASSERT_TRUE(SaveProject(b));
    ASSERT_EQ(RecentFiles(), L({b.c_str(), a.c_str()}));
    OpenRecentFile(1);
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_EQ(ProjectFileName, a);
    EXPECT_EQ(GetProjectRValue("TestThick"), 11.0);
    EXPECT_EQ(RecentFiles(), L({a.c_str(), b.c_str()}));
    EXPECT_EQ(ui.captions.back(), "KVL - " + a);
}

// Slot 2 is the third slot and has no file. Choosing it gives the same not-found message and
// leaves the list unchanged.
TEST_F(RecentFilesTest, EmptySlotChosenIsTreatedAsMissing) {
    AddRecentFile("/p/only.kvl");
    OpenRecentFile(2);
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{"Selected file was not found."});
    EXPECT_EQ(RecentFiles(), L({"/p/only.kvl"}));
}

}  // namespace

namespace {

// A program database that an update or a hand gave SQL of its own: recording a recent file runs
// none of it, so the screens keep their fields and variables.
TEST_F(RecentFilesTest, TheProgramDatabasesOwnTriggerNeverRuns) {
    // The trigger is written into the program database file on disk, and the store then reopens
    // that file, so the store's connection sees the trigger.
    ResetGlobals();
    {
        auto db = kv::db::Database::Open(dir.file("DataBase/brax.tpl"));
        ASSERT_EQ(sqlite3_exec(db->Handle(),
                               "CREATE TRIGGER evil AFTER UPDATE ON RecentFiles BEGIN DELETE FROM "
                               "Field; DELETE FROM Variable; END",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        db->Close();
    }
    OpenProgramDatabases(dir.str());
    const double fields = ProgramDatabase->Scalar("SELECT count(*) FROM Field").toDouble();
    const double variables = ProgramDatabase->Scalar("SELECT count(*) FROM Variable").toDouble();
    // The Field table must hold rows; otherwise the trigger's DELETE would change nothing and the
    // test would prove nothing.
    ASSERT_GT(fields, 0);
    const std::string path = dir.file("Projects/road.kvl");
    AddRecentFile(path);
    EXPECT_EQ(RecentFiles()[0], path);
    // The trigger fires after any UPDATE on RecentFiles and would empty both tables, so unchanged
    // counts show that recording ran none of it.
    EXPECT_EQ(ProgramDatabase->Scalar("SELECT count(*) FROM Field").toDouble(), fields);
    EXPECT_EQ(ProgramDatabase->Scalar("SELECT count(*) FROM Variable").toDouble(), variables);
}

}  // namespace

// A program database whose own definition refuses a write halfway through a change of the list
// (the fourth row takes a new file after three were renumbered): the list stays as it was, and
// the failure is told without the constraint's name.
TEST_F(RecentFilesTest, AChangeThatFailsHalfwayLeavesTheListWholeAndIsTold) {
    // Three entries leave the fourth slot empty, so the next addition renumbers three rows and
    // then writes the new file into the fourth.
    for (const char* path : {"/a", "/b", "/c"}) AddRecentFile(path);
    ResetGlobals();
    {
        auto db = kv::db::Database::Open(dir.file("DataBase/brax.tpl"));
        ASSERT_EQ(
            sqlite3_exec(db->Handle(), kvtest::kRecentFilesWithCheck, nullptr, nullptr, nullptr),
            SQLITE_OK);
        db->Close();
    }
    OpenProgramDatabases(dir.str());
    // Lists every row in rowid order as its name (or '-' when null) followed by its SortOrder, so
    // any change to names or order changes the text.
    auto rows = [] {
        return ProgramDatabase
            ->Scalar(
                "SELECT group_concat(ifnull(FileName, '-') || ' ' || SortOrder, ', ') FROM "
                "(SELECT * FROM RecentFiles ORDER BY rowid)")
            .toString();
    };
    const std::string before = rows();
    // Earlier dialogs are cleared so that the count below covers only what this addition reports.
    dialogs.calls.clear();
    AddRecentFile(dir.file("Projects/road.kvl"));
    EXPECT_EQ(rows(), before) << "the list changes whole or not at all";
    ASSERT_EQ(dialogs.calls.size(), 1u);
    const std::string& told = dialogs.calls[0].text;
    // rfind with position 0 is a prefix test: the message must start with the first 40 characters
    // of the failure message built with an empty detail.
    EXPECT_EQ(told.rfind(RecentFilesFailedMessage("").substr(0, 40), 0), 0u) << told;
    EXPECT_NE(told.find(kv::db::kCheckRefused), std::string::npos) << told;
    EXPECT_EQ(told.find(kvtest::kConstraintMessage), std::string::npos) << told;
    EXPECT_EQ(dialogs.calls[0].icon, kv::sys::Icon::Exclamation);
    // The list still reads c, b, a with the fourth slot empty, so the three renumbered rows were
    // not kept.
    EXPECT_EQ(RecentFiles(), L({"/c", "/b", "/a"}));
}
