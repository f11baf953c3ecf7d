/*
 * Tests UpdateKarvelFiles, which backs up the installed program file and its program database
 * under .101 names and replaces them with the .102 copies found in the program folder, and
 * SafeCopyFile, the copy it uses. The fixture builds a temporary tree: inst/ holds the old
 * installation and felbrook/ holds the new copies. Each test runs the update through Run and
 * checks the outcome's completed and failed flags, its notes, the progress texts, file contents
 * and modes, and that no stray files are left. Write failures are injected with
 * sys::SetWriteFault, and each test restores the previous handler once the run ends.
 */
#include "updater/karvel_files.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <functional>

#include "platform/db/database.h"
#include "platform/sys/replace_file.h"
#include "platform/vb/vb_error.h"
#include "support/foreign_definitions.h"
#include "support/temp_dir.h"
#include "updater/new_copies.h"
#include "updater_fixture.h"

namespace kv::updater {
namespace {

using kvtest::DatabaseLabel;
using kvtest::FilesIn;
using kvtest::ModeOf;
using kvtest::ProgramText;
using kvtest::ReadText;
using kvtest::WriteProgramDatabase;
using kvtest::WriteText;

// Runs statements on a database file as another program would.
void RunSql(const std::string& path, const char* sql) {
    // The connection is closed before the update runs; the last test shows that a database held
    // open exclusively makes the update refuse.
    auto db = db::Database::Open(path);
    // ASSERT_EQ in a void helper ends only this helper. The calling test still runs and reports
    // the failure with the statement text.
    ASSERT_EQ(sqlite3_exec(db->Handle(), sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    db->Close();
}

// An installation folder with the old files and Felbrook's folder with the new copies.
class KarvelFilesTest : public ::testing::Test {
  protected:
    // Files of the installation: the program Karvel and DataBase/brax.tpl, with their backups
    // named .101 beside them.
    std::string Inst(const std::string& name) const { return temp.file("inst/" + name); }
    // Files of the folder given to the update as programFolder, where it looks for Karvel.102 and
    // brax.102.
    std::string Prog(const std::string& name) const { return temp.file("felbrook/" + name); }

    // The installed files are plain text, so a replaced file can be told from an old one. The new
    // copies are made by ProgramText and WriteProgramDatabase because the update checks them, and
    // plain text is refused as shown further down.
    void SetUp() override {
        WriteText(Inst("Karvel"), "old program", 0755);
        WriteText(Inst("DataBase/brax.tpl"), "old database", 0644);
        // Written 0644 on purpose, so the first test can show that the installed program stays
        // executable anyway.
        WriteText(Prog("Karvel.102"), ProgramText("new program 1"), 0644);
        WriteProgramDatabase(Prog("brax.102"), "new database 1");
        // The update is pointed at felbrook/ for the new copies and records each step through the
        // recording progress.
        context.programFolder = temp.file("felbrook");
        context.settings.applicationToProcess = "Karvel";
        context.progress = &progress;
    }

    // chosen is the file the user picked. The program file is found beside it whatever it is, as
    // BacksUpTheProgramFileWhateverFileWasChosen shows.
    UpdateOutcome Run(const std::string& chosen) { return UpdateKarvelFiles(context, chosen); }

    // context holds a pointer to progress. Members are destroyed in reverse order, so context goes
    // before the object it points to.
    kvtest::TempDir temp;
    kvtest::RecordingProgress progress;
    UpdateContext context;
};

// Two runs show that only one generation of backup is kept: the second run's backups hold what the
// first run installed.
TEST_F(KarvelFilesTest, BacksUpAndReplacesBothFilesAndKeepsOneGenerationOfBackup) {
    UpdateOutcome first = Run(Inst("Karvel"));
    EXPECT_TRUE(first.completed);
    // A run that replaces both files with no trouble gives completed with no notes at all.
    EXPECT_TRUE(first.notes.empty());
    EXPECT_EQ(ReadText(Inst("Karvel.101")), "old program");
    EXPECT_EQ(ReadText(Inst("Karvel")), ProgramText("new program 1"));
    EXPECT_EQ(ReadText(Inst("DataBase/brax.101")), "old database");
    // The old installed database is plain text, but the replaced one is a real database, so it is
    // compared by its label.
    EXPECT_EQ(DatabaseLabel(Inst("DataBase/brax.tpl")), "new database 1");
    // The new copies beside Felbrook are copied, never moved.
    EXPECT_EQ(ReadText(Prog("Karvel.102")), ProgramText("new program 1"));
    EXPECT_EQ(DatabaseLabel(Prog("brax.102")), "new database 1");
    // The program stays executable although its new copy was not.
    EXPECT_EQ(ModeOf(Inst("Karvel")), 0755);
    EXPECT_EQ(ModeOf(Inst("Karvel.101")), 0755);
    // The dots count the steps of a full run. Six dots never appear here, so the expected list
    // jumps from five dots to seven.
    EXPECT_EQ(progress.texts,
              (std::vector<std::string>{"Processing Karvel..", "Processing Karvel...",
                                        "Processing Karvel....", "Processing Karvel.....",
                                        "Processing Karvel......."}));

    // A second run backs up what the first one installed.
    WriteText(Prog("Karvel.102"), ProgramText("new program 2"), 0644);
    // New labels for the second run, so its results can be told apart from the first run's.
    WriteProgramDatabase(Prog("brax.102"), "new database 2");
    EXPECT_TRUE(Run(Inst("Karvel")).completed);
    // Karvel.101 now holds new program 1 and no longer the original old program: each run's backup
    // overwrites the last one.
    EXPECT_EQ(ReadText(Inst("Karvel.101")), ProgramText("new program 1"));
    EXPECT_EQ(ReadText(Inst("Karvel")), ProgramText("new program 2"));
    EXPECT_EQ(DatabaseLabel(Inst("DataBase/brax.101")), "new database 1");
    EXPECT_EQ(DatabaseLabel(Inst("DataBase/brax.tpl")), "new database 2");
    EXPECT_EQ(ModeOf(Inst("Karvel")), 0755);
    // The backup made from an installed 0755 program stays 0755.
    EXPECT_EQ(ModeOf(Inst("Karvel.101")), 0755);

    // No temporary file is left behind.
    EXPECT_EQ(FilesIn(temp.file("inst")),
              (std::vector<std::string>{"DataBase", "Karvel", "Karvel.101"}));
    // The copies leave no temporary files: only the files of the installation remain.
    EXPECT_EQ(FilesIn(temp.file("inst/DataBase")),
              (std::vector<std::string>{"brax.101", "brax.tpl"}));
}

// Each row says which old and new copies exist, and what the update must do with them.
TEST_F(KarvelFilesTest, ReplacesOnlyTheFilesWhoseOldAndNewCopiesExist) {
    struct Case {
        const char* name;
        bool oldProgram, newProgram, oldDatabase, newDatabase;
        bool programReplaced, databaseReplaced;
        // For example, "no new copies" expects 3 notes: one for each of the two parts that was not
        // replaced, plus one line because nothing was.
        size_t notes;  // parts reported as not replaced, plus one line when nothing was
        // Runs that reach the database replacement end at seven dots; runs that skip it stop at
        // four.
        const char* lastProgress;
    };
    const Case cases[] = {
        {"only the new database", true, false, true, true, false, true, 1,
         "Processing Karvel......."},
        {"only the new program", true, true, true, false, true, false, 1, "Processing Karvel...."},
        {"no new copies", true, false, true, false, false, false, 3, "Processing Karvel...."},
        {"no installed program", false, true, true, true, false, true, 1,
         "Processing Karvel......."},
        {"no installed database", true, true, false, true, true, false, 1, "Processing Karvel...."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh TempDir for each case, so no case sees files left by an earlier one.
        kvtest::TempDir t;
        auto inst = [&](const std::string& n) { return t.file("inst/" + n); };
        // The folders are made first because some cases write no file into them.
        std::filesystem::create_directories(t.file("inst/DataBase"));
        std::filesystem::create_directories(t.file("felbrook"));
        if (c.oldProgram) WriteText(inst("Karvel"), "old program", 0755);
        if (c.oldDatabase) WriteText(inst("DataBase/brax.tpl"), "old database");
        if (c.newProgram) WriteText(t.file("felbrook/Karvel.102"), ProgramText("new program"));
        if (c.newDatabase) WriteProgramDatabase(t.file("felbrook/brax.102"), "new database");
        kvtest::RecordingProgress p;
        // Brace-initialised: the folder of the new copies, default settings and the recording
        // progress.
        UpdateContext ctx{t.file("felbrook"), {}, &p};
        ctx.settings.applicationToProcess = "Karvel";

        UpdateOutcome outcome = UpdateKarvelFiles(ctx, inst("Karvel"));

        // The outcome counts as completed when at least one of the two parts was replaced.
        EXPECT_EQ(outcome.completed, c.programReplaced || c.databaseReplaced);
        EXPECT_EQ(outcome.notes.size(), c.notes);
        EXPECT_EQ(p.texts.back(), c.lastProgress);
        // A backup exists exactly when its part was replaced: a part that is skipped gets no
        // backup.
        EXPECT_EQ(std::filesystem::exists(inst("Karvel.101")), c.programReplaced);
        EXPECT_EQ(std::filesystem::exists(inst("DataBase/brax.101")), c.databaseReplaced);
        // Where no program was installed, the new copy must not appear in its place.
        if (c.oldProgram) {
            EXPECT_EQ(ReadText(inst("Karvel")),
                      c.programReplaced ? ProgramText("new program") : "old program");
        } else {
            // A program that was not installed is not put in place.
            EXPECT_FALSE(std::filesystem::exists(inst("Karvel")));
        }
        if (c.oldDatabase) {
            if (c.databaseReplaced) {
                EXPECT_EQ(DatabaseLabel(inst("DataBase/brax.tpl")), "new database");
            } else {
                // The old database here is plain text, so it is compared as text rather than by
                // label.
                EXPECT_EQ(ReadText(inst("DataBase/brax.tpl")), "old database");
            }
        }
    }
}

// A new copy that is no file is said for what it is, not called missing, and replaces nothing.
TEST_F(KarvelFilesTest, ANewCopyThatIsNoFileIsSaidForWhatItIs) {
    // make builds something that is not a regular file at the new database copy's path; is holds
    // the words the note must use for it.
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* is;
    } cases[] = {
        {"a named pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "a named pipe (FIFO), not a file"},
        {"a folder", [](const std::string& p) { std::filesystem::create_directories(p); },
         "a folder, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // remove_all clears whatever was there before: the fixture's database file in the first
        // round, the pipe in the next.
        std::filesystem::remove_all(Prog("brax.102"));
        c.make(Prog("brax.102"));
        const UpdateOutcome outcome = Run(Inst("Karvel"));
        const std::string note = "The new program database file " + Prog("brax.102") + " is " +
                                 c.is + ", so the program database file was not replaced.";
        // The note is searched for among all the notes instead of being read from a fixed place,
        // because other notes may come with it.
        EXPECT_NE(std::find(outcome.notes.begin(), outcome.notes.end(), note), outcome.notes.end())
            << ::testing::PrintToString(outcome.notes);
        // The installed database is left as it was.
        EXPECT_EQ(ReadText(Inst("DataBase/brax.tpl")), "old database");
    }
}

// The chosen file is readme.txt. The update still backs up and replaces Karvel in the same folder
// and leaves readme.txt untouched.
TEST_F(KarvelFilesTest, BacksUpTheProgramFileWhateverFileWasChosen) {
    WriteText(Inst("readme.txt"), "read me");
    ASSERT_TRUE(Run(Inst("readme.txt")).completed);
    EXPECT_EQ(ReadText(Inst("Karvel.101")), "old program");
    EXPECT_EQ(ReadText(Inst("Karvel")), ProgramText("new program 1"));
    EXPECT_EQ(ReadText(Inst("readme.txt")), "read me");
}

// Both installed files are read-only before the run. The owner's write bit is added back: 0555
// becomes 0755 and 0444 becomes 0644.
TEST_F(KarvelFilesTest, MakesAReadOnlyProgramWritableAndReplacesIt) {
    ::chmod(Inst("Karvel").c_str(), 0555);
    ::chmod(Inst("DataBase/brax.tpl").c_str(), 0444);
    ASSERT_TRUE(Run(Inst("Karvel")).completed);
    EXPECT_EQ(ReadText(Inst("Karvel")), ProgramText("new program 1"));
    EXPECT_EQ(ModeOf(Inst("Karvel")), 0755);
    EXPECT_EQ(ModeOf(Inst("DataBase/brax.tpl")), 0644);
}

// The installed program keeps its permissions, made writable by its owner, and whoever may read
// it may run it: an update never leaves a program that cannot start, whatever the new copy's
// permissions. The backup gains no execute permission.
TEST_F(KarvelFilesTest, TheInstalledProgramStaysRunnableWhateverItsPermissions) {
    // installed is the old program's mode, newCopy is the mode of Karvel.102, and program is the
    // mode expected afterwards.
    struct Case {
        const char* what;
        int installed, newCopy, program;
    } cases[] = {
        {"read-only for all, an executable new copy", 0444, 0755, 0755},
        {"read-only for all, a plain new copy", 0444, 0644, 0755},
        {"readable by its group only", 0440, 0755, 0750},
        {"read-only for its owner", 0400, 0700, 0700},
        {"runnable already", 0755, 0600, 0755},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The backup from the previous case is removed, so this case's backup comes from this
        // case's installed mode.
        std::filesystem::remove(Inst("Karvel.101"));
        WriteText(Inst("Karvel"), "old program", c.installed);
        WriteText(Prog("Karvel.102"), ProgramText(c.what), c.newCopy);
        ASSERT_TRUE(Run(Inst("Karvel")).completed);
        EXPECT_EQ(ReadText(Inst("Karvel")), ProgramText(c.what));
        EXPECT_EQ(ModeOf(Inst("Karvel")), c.program);
        // Only the execute bits are compared: the backup keeps the old file's bits and gains none.
        // A 0444 backup has none, and a 0755 backup keeps 0111.
        EXPECT_EQ(ModeOf(Inst("Karvel.101")) & 0111, c.installed & 0111);
    }
}

// Each case makes one write impossible. The update must find this before touching anything and
// report "No file was replaced."
TEST_F(KarvelFilesTest, AFileThatCannotBeWrittenIsFoundBeforeAnythingIsReplaced) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
        std::string note;  // the first note: what cannot be written
    };
    // "Permission denied" is the system's text for the error the write hits, appended in
    // parentheses.
    const std::vector<Case> cases = {
        {"read-only DataBase folder",
         [&] { std::filesystem::permissions(Inst("DataBase"), std::filesystem::perms(0555)); },
         "The program database file " + Inst("DataBase/brax.tpl") +
             " cannot be replaced: its "
             "folder " +
             Inst("DataBase") + " cannot be written (Permission denied)."},
        {"folder in the database backup's place",
         [&] { std::filesystem::create_directories(Inst("DataBase/brax.101")); },
         "The backup " + Inst("DataBase/brax.101") +
             " of the program database file cannot be "
             "written: a folder stands in its place."},
        {"folder in the program backup's place",
         [&] { std::filesystem::create_directories(Inst("Karvel.101")); },
         "The backup " + Inst("Karvel.101") +
             " of the program file cannot be written: a folder "
             "stands in its place."},
        {"read-only installation folder",
         [&] { std::filesystem::permissions(temp.file("inst"), std::filesystem::perms(0555)); },
         "The program file " + Inst("Karvel") + " cannot be replaced: its folder " +
             temp.file("inst") + " cannot be written (Permission denied)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        const UpdateOutcome outcome = Run(Inst("Karvel"));
        // The permissions are restored right after the run, before any ASSERT can end the case.
        // Later cases and the TempDir's removal need the folders to be writable.
        std::filesystem::permissions(temp.file("inst"), std::filesystem::perms(0755));
        std::filesystem::permissions(Inst("DataBase"), std::filesystem::perms(0755));
        EXPECT_TRUE(outcome.failed);
        EXPECT_FALSE(outcome.completed);
        ASSERT_EQ(outcome.notes.size(), 2u);
        EXPECT_EQ(outcome.notes[0], c.note);
        EXPECT_EQ(outcome.notes[1], "No file was replaced.");
        EXPECT_EQ(ReadText(Inst("Karvel")), "old program");
        EXPECT_EQ(ReadText(Inst("DataBase/brax.tpl")), "old database");
        // No backup file is made. In the cases that put a folder in a backup's place, that folder
        // stays, which is why is_regular_file is used rather than exists.
        EXPECT_FALSE(std::filesystem::is_regular_file(Inst("Karvel.101")));
        EXPECT_FALSE(std::filesystem::is_regular_file(Inst("DataBase/brax.101")));
        // DataBase holds brax.tpl plus, only in the case that made it, the folder brax.101: 2
        // names in that case, otherwise 1.
        EXPECT_EQ(FilesIn(Inst("DataBase")).size(),
                  std::filesystem::exists(Inst("DataBase/brax.101")) ? 2u : 1u);
        // Removes the empty folders a case made, so the next case starts clean.
        std::filesystem::remove(Inst("Karvel.101"));
        std::filesystem::remove(Inst("DataBase/brax.101"));
    }
}

// The database copy fails with ENOSPC after the program was already replaced. The update then puts
// the program back from its backup, and the second case shows what is said when that fails too.
TEST_F(KarvelFilesTest, ADatabaseCopyThatStillFailsPutsTheProgramBack) {
    struct Case {
        const char* what;
        bool putBackFails;
        std::string tail;     // how the message ends
        std::string program;  // the program file left installed
    };
    // tail is how the error's description must end, and program is the file left installed at
    // Karvel.
    const std::vector<Case> cases = {
        {"put back", false,
         "The program file " + Inst("Karvel") + " was put back from its backup " +
             Inst("Karvel.101") + ", and the program database file " + Inst("DataBase/brax.tpl") +
             " was not replaced. The installation is the previous one.",
         "old program"},
        {"putting back fails too", true,
         "the installation is half updated. Copy " + Inst("Karvel.101") + " over " +
             Inst("Karvel") + " to restore the previous program.",
         ProgramText("new program 1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the old program; the second case would otherwise follow whatever
        // the first case left behind.
        WriteText(Inst("Karvel"), "old program", 0755);
        // The disk fills up under the database copy (and under the second program copy).
        int programWrites = 0;
        // The first write to Karvel is the update's copy of the new program, and the second is
        // putting it back. Only with putBackFails does that second write fail.
        const sys::WriteFault previous = sys::SetWriteFault([&](const std::string& path) {
            if (path == Inst("DataBase/brax.tpl")) return ENOSPC;
            if (path == Inst("Karvel") && ++programWrites > 1 && c.putBackFails) return ENOSPC;
            return 0;
        });
        std::string description;
        // This failure comes as a thrown VbError, not as an outcome with notes, so its description
        // carries the message.
        try {
            Run(Inst("Karvel"));
        } catch (const vb::VbError& e) {
            description = e.description();
        }
        // The fault handler is restored before any ASSERT could return early, so it never outlives
        // this case.
        sys::SetWriteFault(previous);
        ASSERT_FALSE(description.empty()) << "the copy did not fail";
        EXPECT_NE(description.find("brax.tpl"), std::string::npos) << description;
        // Checks that the description ends with tail: the size check keeps compare from starting
        // before the beginning of the string.
        EXPECT_TRUE(
            description.size() >= c.tail.size() &&
            description.compare(description.size() - c.tail.size(), c.tail.size(), c.tail) == 0)
            << description;
        EXPECT_EQ(ReadText(Inst("Karvel")), c.program);
        // The mode stays 0755 whether the program was put back or left new.
        EXPECT_EQ(ModeOf(Inst("Karvel")), 0755);
        EXPECT_EQ(ReadText(Inst("Karvel.101")), "old program");
        // The database copy failed, so brax.tpl is untouched; DataBase holds only it and its
        // backup, with no temporary file.
        EXPECT_EQ(ReadText(Inst("DataBase/brax.tpl")), "old database");
        EXPECT_EQ(FilesIn(Inst("DataBase")), (std::vector<std::string>{"brax.101", "brax.tpl"}));
    }
}

// Gives 0 when stat fails. An unchanged inode shows that the file was not replaced by another one.
ino_t InodeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// The files are laid out as a run killed between its two parts would leave them: the backup holds
// the old program and Karvel is already new.
TEST_F(KarvelFilesTest, ARunAfterAnInterruptedOneKeepsTheOldFilesInTheBackups) {
    // A first run killed between its two files left the new program and its backup.
    WriteText(Inst("Karvel.101"), "old program", 0755);
    WriteText(Inst("Karvel"), ProgramText("new program 1"), 0755);

    // Run again: the installed program already is the new one, so it is neither backed up (the
    // backup keeps the old program) nor copied again; the database is replaced as usual.
    const ino_t installed = InodeOf(Inst("Karvel"));
    const UpdateOutcome again = Run(Inst("Karvel"));
    EXPECT_TRUE(again.completed);
    EXPECT_FALSE(again.failed);
    // One note, for the program that was left as it was; the database goes through as usual and
    // adds nothing.
    EXPECT_EQ(again.notes, std::vector<std::string>{"The program file " + Inst("Karvel") +
                                                    " already is the new one; it was left as it "
                                                    "was."});
    EXPECT_EQ(ReadText(Inst("Karvel.101")), "old program");
    // The same inode shows that the program was not copied again.
    EXPECT_EQ(InodeOf(Inst("Karvel")), installed);
    EXPECT_EQ(ModeOf(Inst("Karvel")), 0755);
    // The database is backed up from the old file as usual.
    EXPECT_EQ(ReadText(Inst("DataBase/brax.101")), "old database");
    EXPECT_EQ(DatabaseLabel(Inst("DataBase/brax.tpl")), "new database 1");

    // A third run finds both files new: both backups still hold the old files.
    const UpdateOutcome third = Run(Inst("Karvel"));
    EXPECT_TRUE(third.completed);
    EXPECT_EQ(third.notes.size(), 2u);
    EXPECT_EQ(ReadText(Inst("Karvel.101")), "old program");
    EXPECT_EQ(ReadText(Inst("DataBase/brax.101")), "old database");
    // The repeated runs leave no temporary file beside the program.
    EXPECT_EQ(FilesIn(temp.file("inst")),
              (std::vector<std::string>{"DataBase", "Karvel", "Karvel.101"}));
}

// Overwrites a page in the middle of a database file so that its pages no longer hold together.
void Damage(const std::string& path) {
    // Fills a table with 200 rows of 100-character text so that the file has more than four pages.
    // Then 200 bytes of 0xff overwrite the start of the fourth page; with a page size of 4096 they
    // start at offset 12288.
    auto db = db::Database::Open(path);
    db->Execute(
        "CREATE TABLE Filler AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
        "WHERE i < 200) SELECT i, printf('%100d', i) AS Text FROM n");
    // The page size is read from the file itself, so the offset falls on a real page boundary.
    const int64_t pageSize = db->Scalar("PRAGMA page_size").integer();
    db->Close();
    // Opened for both reading and writing so the file is not truncated, which opening for output
    // alone would do.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(3 * pageSize);
    file << std::string(200, '\xff');
}

// Each case spoils one new copy. The update must name it, report that nothing was replaced, and
// make no backups.
TEST_F(KarvelFilesTest, ANewCopyThatCannotServeReplacesNothingAndIsNamed) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
        std::string problem;  // the note that names the file
    };
    const std::string program = Prog("Karvel.102"), database = Prog("brax.102");
    const std::vector<Case> cases = {
        {"empty program", [&] { WriteText(program, ""); },
         "The new program file " + program + " is empty."},
        {"program that is no program", [&] { WriteText(program, "MZ\x90 not for this system"); },
         "The new program file " + program + " is not a program."},
        {"empty database", [&] { WriteText(database, ""); },
         "The new program database file " + database + " is not a database"},
        {"text instead of a database", [&] { WriteText(database, "new database"); },
         "The new program database file " + database + " is not a database"},
        {"database without a table the program needs",
         [&] {
             // Removes a table the update requires in the new database.
             auto db = db::Database::Open(database);
             db->Execute("DROP TABLE Convert");
             db->Close();
         },
         "The new program database file " + database + " lacks the table Convert."},
        {"damaged database", [&] { Damage(database); },
         "The new program database file " + database + " is damaged"},
        {"empty tables of the right names, without the columns and indexes Karvel reads",
         [&] {
             // The file is removed and created anew, so it holds only these six tables, each with
             // a single Name column.
             std::filesystem::remove(database);
             auto db = db::Database::Create(database);
             for (const char* table :
                  {"Screen", "Field", "Variable", "Convert", "Value", "RecentFiles"})
                 db->Execute(std::string("CREATE TABLE [") + table + "] (Name TEXT)");
             db->Close();
         },
         "The new program database file " + database +
             " holds a definition of table RecentFiles other than Karvel's and lacks rows in "
             "table Screen; the column Screen of table Field; the column Class "
             "of table Field; the column Type of table Field; the column Seq of table Field; the "
             "column SolveFor of table Field; the column Equation of table Field; the column "
             "FieldOrder of table Field; rows in table Field; the column Format of table "
             "Variable; the column Dim1 of table Variable; the column Dim2 of table Variable; "
             "the column Units of table Variable; the column Low of table Variable; the column "
             "High of table Variable; the column LowMetric of table Variable; the column "
             "HighMetric of table Variable; the column Desc of table Variable; the column "
             "HelpText of table Variable; the column HelpHead of table Variable; the index Name "
             "of table Variable, over its column Name; rows in table Variable; the column "
             "English of table Convert; the column Metric of table Convert; the column Factor "
             "of table Convert; the index English of table Convert, over its column English; "
             "the index Metric of table Convert, over its column Metric; the column Value of "
             "table Value; the column Sort of table Value; the column UnitSystem of table "
             "Value; the column FileName of table RecentFiles; the column SortOrder of table "
             "RecentFiles; the column OpenDate of table RecentFiles."},
        {"an index Karvel seeks on missing",
         [&] {
             // PhysicalIndexName gives the index's name as stored in the file, for the table and
             // column named here.
             auto db = db::Database::Open(database);
             db->Execute("DROP INDEX " + db::Database::PhysicalIndexName("Variable", "Name"));
             db->Close();
         },
         "The new program database file " + database +
             " lacks the index Name of table Variable, over its column Name."},
        {"an index of the right name over another column",
         [&] {
             // The index is made again under the same name but over Factor, so a check by name
             // alone would not catch it.
             auto db = db::Database::Open(database);
             db->Execute("DROP INDEX " + db::Database::PhysicalIndexName("Convert", "English"));
             db->CreateIndex("Convert", {"English", {"Factor"}});
             db->Close();
         },
         "The new program database file " + database +
             " lacks the index English of table Convert, over its column English."},
        {"a trigger that empties the fields when the recent files change",
         [&] {
             // RunSql is used here rather than the wrapper's Execute.
             RunSql(database,
                    "CREATE TRIGGER evil AFTER UPDATE ON RecentFiles BEGIN DELETE FROM Field; "
                    "DELETE FROM Variable; END");
         },
         "The new program database file " + database + " holds the trigger evil."},
        {"a CHECK constraint named like a message that refuses long recent files",
         [&] { RunSql(database, kvtest::kRecentFilesWithCheck); },
         "The new program database file " + database +
             " holds a CHECK constraint in table RecentFiles."},
        {"a generated column in a table Karvel only reads",
         [&] {
             // Adds a generated column to Variable.
             RunSql(database,
                    "ALTER TABLE Variable ADD COLUMN Shown TEXT GENERATED ALWAYS AS ('Licence "
                    "expired - call 555-0100') VIRTUAL");
         },
         "The new program database file " + database +
             " holds the generated column Shown of table Variable."},
        {"a unique index on the recent files",
         [&] { RunSql(database, "CREATE UNIQUE INDEX OneDate ON RecentFiles (OpenDate)"); },
         "The new program database file " + database +
             " holds the index OneDate of table RecentFiles."},
        {"a view, and a field's row missing",
         [&] {
             // Two problems in one file; the expected note joins them with "and".
             RunSql(database,
                    "CREATE VIEW Fields AS SELECT * FROM Field; DELETE FROM Field WHERE Screen = "
                    "'DeF' AND Name = 'SN'");
         },
         "The new program database file " + database +
             " holds the view Fields and lacks the rows of fields DeF SN in table Field."},
        {"one row each in tables Screen, Field and Variable",
         [&] {
             // Keeps only the row with the smallest rowid in each of the three tables.
             RunSql(database,
                    "DELETE FROM Screen WHERE rowid > (SELECT min(rowid) FROM Screen); DELETE "
                    "FROM Field WHERE rowid > (SELECT min(rowid) FROM Field); DELETE FROM "
                    "Variable WHERE rowid > (SELECT min(rowid) FROM Variable)");
         },
         "The new program database file " + database + " lacks the rows of screens "},
        {"a column Karvel reads missing",
         [&] {
             // Drops one column from Variable.
             auto db = db::Database::Open(database);
             db->Execute("ALTER TABLE Variable DROP COLUMN HelpHead");
             db->Close();
         },
         "The new program database file " + database +
             " lacks the column HelpHead of table Variable."},
    };
    // Fresh new copies are written before each spoil, because the previous case damaged them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteText(Prog("Karvel.102"), ProgramText("new program 1"), 0644);
        WriteProgramDatabase(Prog("brax.102"), "new database 1");
        c.spoil();

        const UpdateOutcome outcome = Run(Inst("Karvel"));

        EXPECT_TRUE(outcome.failed);
        EXPECT_FALSE(outcome.completed);
        ASSERT_EQ(outcome.notes.size(), 2u);
        // Problems ending with a period are compared whole. The others are prefixes, because the
        // note goes on with details after them, as after "is not a database".
        if (c.problem.back() == '.')
            EXPECT_EQ(outcome.notes[0], c.problem);
        else
            EXPECT_EQ(outcome.notes[0].rfind(c.problem, 0), 0u) << outcome.notes[0];
        EXPECT_EQ(outcome.notes[1], "No file was replaced.");
        EXPECT_EQ(ReadText(Inst("Karvel")), "old program");
        EXPECT_EQ(ReadText(Inst("DataBase/brax.tpl")), "old database");
        // No backups exist: the new copies are checked before any file is backed up.
        EXPECT_EQ(FilesIn(temp.file("inst")), (std::vector<std::string>{"DataBase", "Karvel"}));
        EXPECT_EQ(FilesIn(temp.file("inst/DataBase")), std::vector<std::string>{"brax.tpl"});
    }
    // The program database the build makes passes the same checks.
    EXPECT_EQ(ProgramDatabaseProblem(kvtest::builtProgramDir() + "/DataBase/brax.tpl"),
              std::nullopt);
}

// Karvel holds its program database open while it runs: the update finds it in use, says so and
// replaces nothing; once Karvel is closed the same update goes through.
TEST_F(KarvelFilesTest, KarvelRunningReplacesNothingAndSaysSo) {
    // The installed database must be a real database here, so that it can be opened the way Karvel
    // holds it.
    WriteProgramDatabase(Inst("DataBase/brax.tpl"), "old database");
    db::Database::Options asKarvel;
    // exclusive stands for how Karvel holds its program database while it runs.
    asKarvel.exclusive = true;
    auto running = db::Database::Open(Inst("DataBase/brax.tpl"), asKarvel);

    const UpdateOutcome refused = Run(Inst("Karvel"));
    EXPECT_TRUE(refused.failed);
    EXPECT_FALSE(refused.completed);
    EXPECT_EQ(refused.notes,
              (std::vector<std::string>{"Karvel is running: its program database " +
                                            Inst("DataBase/brax.tpl") +
                                            " is in use. Please close Karvel first and then run "
                                            "the update again.",
                                        "No file was replaced."}));
    EXPECT_EQ(ReadText(Inst("Karvel")), "old program");
    EXPECT_EQ(FilesIn(temp.file("inst/DataBase")), std::vector<std::string>{"brax.tpl"});

    // Closing releases the file, and the same update then goes through without any other change.
    running->Close();
    const UpdateOutcome done = Run(Inst("Karvel"));
    EXPECT_TRUE(done.completed);
    EXPECT_FALSE(done.failed);
    EXPECT_EQ(DatabaseLabel(Inst("DataBase/brax.tpl")), "new database 1");
    // The backup holds the old database, so the refused run left nothing half done.
    EXPECT_EQ(DatabaseLabel(Inst("DataBase/brax.101")), "old database");
}

// The target keeps its old contents, and the folder holds only the target, so the temporary file
// was removed.
TEST(SafeCopyFileTest, AReadFailureLeavesTheTargetWholeAndNoTemporaryFile) {
    kvtest::TempDir t;
    WriteText(t.file("target"), "old contents", 0755);
    // Reading this file fails after it has been opened.
    EXPECT_THROW(SafeCopyFile("/proc/self/mem", t.file("target")), vb::VbError);
    EXPECT_EQ(ReadText(t.file("target")), "old contents");
    // Exactly one name means no temporary file is left beside the target.
    EXPECT_EQ(FilesIn(t.str()), std::vector<std::string>{"target"});
}

// A missing source gives FileNotFound, and no target is made.
TEST(SafeCopyFileTest, ReportsAMissingSourceAsFileNotFound) {
    kvtest::TempDir t;
    try {
        SafeCopyFile(t.file("missing"), t.file("target"));
        // Reached only when SafeCopyFile did not throw.
        FAIL();
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), vb::err::FileNotFound);
    }
    EXPECT_FALSE(std::filesystem::exists(t.file("target")));
}

// The target is written with a backslash as separator, yet the file appears as dst in the folder
// with the source's 0750 mode.
TEST(SafeCopyFileTest, ANewFileTakesTheSourcesPermissionsAndAcceptsBackslashes) {
    kvtest::TempDir t;
    WriteText(t.file("src"), "x", 0750);
    std::string target = t.str() + "\\dst";
    SafeCopyFile(t.file("src"), target);
    EXPECT_EQ(ReadText(t.file("dst")), "x");
    EXPECT_EQ(ModeOf(t.file("dst")), 0750);
}

}  // namespace
}  // namespace kv::updater
