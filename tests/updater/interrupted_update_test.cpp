// An update killed part-way, a second update started while one runs, and files of the
// installation that this user may not replace.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "common/installation_update.h"
#include "platform/sys/replace_file.h"
#include "platform/vb/vb_error.h"
#include "support/disk_faults.h"
#include "support/temp_dir.h"
#include "updater/karvel_files.h"
#include "updater_fixture.h"

namespace kv::updater {
namespace {

namespace fs = std::filesystem;
using kvtest::DatabaseLabel;
using kvtest::FilesIn;
using kvtest::ProgramText;
using kvtest::ReadText;
using kvtest::WriteProgramDatabase;
using kvtest::WriteText;

// What a kill -9 does to the update: it stops where it is, no handler of the update runs.
struct Killed {};

// Progress that kills the update when it shows a given text.
class KillingProgress : public Progress {
  public:
    void SetMessage(const std::string& text) override {
        if (!killAt.empty() && text == killAt) throw Killed{};
    }
    std::string killAt;
};

class InterruptedUpdateTest : public ::testing::Test {
  protected:
    std::string Inst(const std::string& name) const { return temp.file("inst/" + name); }
    std::string Prog(const std::string& name) const { return temp.file("felbrook/" + name); }

    void SetUp() override {
        WriteText(Prog("Karvel.102"), ProgramText("new program"), 0644);
        WriteProgramDatabase(Prog("brax.102"), "new database");
        Install();
        context.programFolder = temp.file("felbrook");
        context.settings.applicationToProcess = "Karvel";
        context.progress = &progress;
    }
    // The previous installation, with the backups of an earlier update.
    void Install() {
        fs::remove_all(temp.file("inst"));
        WriteText(Inst("Karvel"), ProgramText("old program"), 0755);
        WriteText(Inst("Karvel.101"), ProgramText("older program"), 0755);
        WriteProgramDatabase(Inst("DataBase/brax.tpl"), "old database");
        WriteProgramDatabase(Inst("DataBase/brax.101"), "older database");
    }
    UpdateOutcome Run() { return UpdateKarvelFiles(context, Inst("Karvel")); }

    // What a copy killed part-way leaves beside its target: a temporary file of the target,
    // written before this run.
    void LeaveTemporaryOf(const std::string& target) {
        const std::string pattern = sys::TemporaryPattern(target);
        const std::string temp = pattern.substr(0, pattern.size() - 6) + "Kq93Zx";
        WriteText(temp, std::string(100000, 'k'));
        fs::last_write_time(temp, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }

    bool IsPrevious() const {
        return ReadText(Inst("Karvel")) == ProgramText("old program") &&
               DatabaseLabel(Inst("DataBase/brax.tpl")) == "old database";
    }
    bool IsNew() const {
        return ReadText(Inst("Karvel")) == ProgramText("new program") &&
               DatabaseLabel(Inst("DataBase/brax.tpl")) == "new database" &&
               ReadText(Inst("Karvel.101")) == ProgramText("old program") &&
               DatabaseLabel(Inst("DataBase/brax.101")) == "old database";
    }
    // Nothing but the files of an installation: no journal, no temporary file.
    void ExpectOnlyInstalledFiles() const {
        EXPECT_EQ(FilesIn(temp.file("inst")),
                  (std::vector<std::string>{"DataBase", "Karvel", "Karvel.101"}));
        EXPECT_EQ(FilesIn(Inst("DataBase")), (std::vector<std::string>{"brax.101", "brax.tpl"}));
    }

    kvtest::TempDir temp;
    KillingProgress progress;
    UpdateContext context;
};

// Where a kill stops the update: at the given write (the n-th of a file, counted from 1), or at
// the given progress text.
struct KillPoint {
    const char* what;
    std::string file;  // in the installation folder
    int occurrence;
    std::string progress;
};

const std::vector<KillPoint> kKillPoints = {
    {"writing the journal", "Felbrook.journal", 1, ""},
    {"backing up the program", "Karvel.101", 1, ""},
    {"noting the program's backup", "Felbrook.journal", 2, ""},
    {"replacing the program", "Karvel", 1, ""},
    {"after the program", "", 0, "Processing Karvel...."},
    {"backing up the database", "DataBase/brax.101", 1, ""},
    {"noting the database's backup", "Felbrook.journal", 3, ""},
    {"replacing the database", "DataBase/brax.tpl", 1, ""},
    {"removing the journal", "", 0, "Processing Karvel......."},
};

// Runs the update and kills it at point; false when the kill never came.
bool RunKilled(const KillPoint& point, const std::function<UpdateOutcome()>& run,
               const std::string& folder) {
    std::map<std::string, int> writes;
    std::string last;
    const std::string target = point.file.empty() ? "" : folder + "/" + point.file;
    const sys::WriteFault previous = sys::SetWriteFault([&](const std::string& path) {
        // A copy writes in blocks: the kill comes at the first block of the counted write.
        if (path != last) ++writes[path];
        last = path;
        if (path == target && writes[path] == point.occurrence) {
            last.clear();
            throw Killed{};
        }
        return 0;
    });
    bool killed = false;
    try {
        run();
    } catch (const Killed&) {
        killed = true;
    }
    sys::SetWriteFault(previous);
    return killed;
}

// Felbrook killed at each step of an update and run again finishes the update, or, when it
// cannot (its new database copy is gone), puts the previous files back; either way it says
// which and removes the temporary file the kill left. In between, Karvel's start-up finds the
// interrupted update.
TEST_F(InterruptedUpdateTest, AKilledUpdateIsFinishedOrUndoneByTheNextRun) {
    for (const bool finish : {true, false}) {
        for (const KillPoint& point : kKillPoints) {
            SCOPED_TRACE(std::string(point.what) + (finish ? ", then finished" : ", then undone"));
            Install();
            WriteProgramDatabase(Prog("brax.102"), "new database");
            progress.killAt = point.progress;
            ASSERT_TRUE(RunKilled(
                point, [&] { return Run(); }, temp.file("inst")))
                << "the update was not killed";
            progress.killAt.clear();
            if (!point.file.empty()) LeaveTemporaryOf(Inst(point.file));
            const bool journal = point.occurrence != 1 || point.file != "Felbrook.journal";
            EXPECT_EQ(common::InstallationUpdateState(temp.file("inst")),
                      journal ? common::UpdateState::Interrupted : common::UpdateState::None);

            if (!finish) fs::remove(Prog("brax.102"));
            const UpdateOutcome again = Run();
            const std::vector<std::string>& notes = again.notes;
            ASSERT_FALSE(notes.empty());
            if (!point.file.empty()) {
                EXPECT_EQ(notes.front(),
                          "A temporary file left by an interrupted update was removed.");
            }
            if (finish) {
                EXPECT_TRUE(again.completed);
                EXPECT_FALSE(again.failed);
                if (journal) {
                    EXPECT_EQ(notes.back(),
                              "The update interrupted before was finished: the "
                              "installation is the new one.");
                }
                EXPECT_TRUE(IsNew());
            } else if (journal) {
                EXPECT_TRUE(again.failed);
                EXPECT_EQ(notes.back().rfind("The update interrupted before was undone: ", 0), 0u)
                    << notes.back();
                EXPECT_TRUE(IsPrevious());
            }
            ExpectOnlyInstalledFiles();
            EXPECT_EQ(common::InstallationUpdateState(temp.file("inst")),
                      common::UpdateState::None);
        }
    }
}

// The undone update names what it put back and says which installation is left.
TEST_F(InterruptedUpdateTest, AnUndoneUpdateSaysWhatItPutBack) {
    // Killed as it backs up the database, after the program was replaced.
    ASSERT_TRUE(RunKilled(
        kKillPoints[5], [&] { return Run(); }, temp.file("inst")));
    // The database file may no longer be written: the update cannot be finished.
    kvtest::DiskFaults faults;
    faults.MakeReadOnly("DataBase/brax.tpl");
    const UpdateOutcome again = Run();
    EXPECT_TRUE(again.failed);
    EXPECT_FALSE(again.completed);
    EXPECT_EQ(again.notes,
              (std::vector<std::string>{
                  "The program database file " + Inst("DataBase/brax.tpl") +
                      " cannot be replaced: the file cannot be written (it opens read-only).",
                  "The update interrupted before was undone: the program file " + Inst("Karvel") +
                      " was put back from its backup " + Inst("Karvel.101") +
                      ", and the program database file " + Inst("DataBase/brax.tpl") +
                      " was not replaced. The installation is the previous one."}));
    EXPECT_TRUE(IsPrevious());
    ExpectOnlyInstalledFiles();
}

// A kill while the program file is put back after a failed database copy leaves the program new
// and its temporary file: the next run removes the temporary file and finishes the update.
TEST_F(InterruptedUpdateTest, AKillWhileTheProgramIsPutBackIsMendedByTheNextRun) {
    int programWrites = 0;
    const sys::WriteFault previous = sys::SetWriteFault([&](const std::string& path) {
        if (path == Inst("DataBase/brax.tpl")) return ENOSPC;
        if (path == Inst("Karvel") && ++programWrites == 2) throw Killed{};
        return 0;
    });
    EXPECT_THROW(Run(), Killed);
    sys::SetWriteFault(previous);
    LeaveTemporaryOf(Inst("Karvel"));
    EXPECT_EQ(ReadText(Inst("Karvel")), ProgramText("new program"));
    EXPECT_EQ(common::InstallationUpdateState(temp.file("inst")), common::UpdateState::Interrupted);

    const UpdateOutcome again = Run();
    EXPECT_TRUE(again.completed);
    EXPECT_FALSE(again.failed);
    EXPECT_EQ(again.notes.front(), "A temporary file left by an interrupted update was removed.");
    EXPECT_TRUE(IsNew());
    ExpectOnlyInstalledFiles();
}

// A second update started while one replaces the files says that an update is under way and
// touches nothing; Karvel's start-up finds it under way too.
TEST_F(InterruptedUpdateTest, ASecondUpdateWhileOneRunsSaysThatAnUpdateIsUnderWay) {
    class SecondRun : public Progress {
      public:
        void SetMessage(const std::string& text) override {
            if (text != "Processing Karvel..." || second) return;
            UpdateContext other = *context;
            other.progress = nullptr;
            second = UpdateKarvelFiles(other, path);
            state = common::InstallationUpdateState(folder);
        }
        const UpdateContext* context = nullptr;
        std::string path, folder;
        std::optional<UpdateOutcome> second;
        common::UpdateState state = common::UpdateState::None;
    } secondRun;
    secondRun.context = &context;
    secondRun.path = Inst("Karvel");
    secondRun.folder = temp.file("inst");
    context.progress = &secondRun;

    const UpdateOutcome first = Run();
    ASSERT_TRUE(secondRun.second.has_value());
    EXPECT_TRUE(secondRun.second->failed);
    EXPECT_FALSE(secondRun.second->completed);
    EXPECT_EQ(secondRun.second->notes,
              std::vector<std::string>{"An update of the installation in " + temp.file("inst") +
                                       " is under way. Please wait until it has finished."});
    EXPECT_EQ(secondRun.state, common::UpdateState::UnderWay);
    EXPECT_TRUE(first.completed);
    EXPECT_TRUE(IsNew());
    ExpectOnlyInstalledFiles();
}

// A program database that opens read-only (as SQLite opens a file this user may not write) is
// found before anything is replaced, although its folder takes new files.
TEST_F(InterruptedUpdateTest, ADatabaseFileThatCannotBeWrittenIsFoundBeforeAnythingIsReplaced) {
    kvtest::DiskFaults faults;
    faults.MakeReadOnly("DataBase/brax.tpl");
    const UpdateOutcome outcome = Run();
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(outcome.notes,
              (std::vector<std::string>{"The program database file " + Inst("DataBase/brax.tpl") +
                                            " cannot be replaced: the file cannot be written "
                                            "(it opens read-only).",
                                        "No file was replaced."}));
    EXPECT_TRUE(IsPrevious());
    EXPECT_EQ(ReadText(Inst("Karvel.101")), ProgramText("older program"));
    EXPECT_EQ(DatabaseLabel(Inst("DataBase/brax.101")), "older database");
    ExpectOnlyInstalledFiles();
}

// Files of the installation that belong to another user: run as an ordinary user (a child
// process that gives up the superuser's rights), the update finds each before anything is
// replaced and names it.
TEST_F(InterruptedUpdateTest, AFileOfAnotherUserIsFoundBeforeAnythingIsReplaced) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser to act as another user";
    constexpr uid_t kUser = 65534;
    struct Case {
        const char* what;
        std::string file;  // owned by the superuser
        int mode;
        int folderMode;
        std::string note;
    };
    const std::vector<Case> cases = {
        {"a program file another user may not write", "Karvel", 0755, 0777,
         "The program file " + Inst("Karvel") +
             " cannot be replaced: the file belongs to another user and may not be written "
             "(Permission denied)."},
        {"a database file another user may write, in a sticky folder", "DataBase/brax.tpl", 0666,
         01777,
         "The program database file " + Inst("DataBase/brax.tpl") +
             " cannot be replaced: the file belongs to another user and its folder " +
             Inst("DataBase") + " lets only a file's owner replace it."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Install();
        fs::permissions(temp.path(), fs::perms(0755));
        for (const std::string& path : FilesIn(temp.file("inst")))
            ::chown(Inst(path).c_str(), kUser, kUser);
        for (const std::string& path : FilesIn(Inst("DataBase")))
            ::chown(Inst("DataBase/" + path).c_str(), kUser, kUser);
        ::chown(temp.file("inst").c_str(), kUser, kUser);
        ::chown(Inst("DataBase").c_str(), kUser, kUser);
        const std::string folder = GetFolderOfPath(vb::Variant(Inst(c.file))).toString();
        ::chown(folder.c_str(), 0, 0);
        ::chmod(folder.c_str(), static_cast<mode_t>(c.folderMode));
        ::chown(Inst(c.file).c_str(), 0, 0);
        ::chmod(Inst(c.file).c_str(), static_cast<mode_t>(c.mode));

        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            std::string told = "no change of user";
            if (::setgroups(0, nullptr) == 0 && ::setgid(kUser) == 0 && ::setuid(kUser) == 0) {
                try {
                    UpdateContext asUser = context;
                    asUser.progress = nullptr;
                    const UpdateOutcome outcome = UpdateKarvelFiles(asUser, Inst("Karvel"));
                    told.clear();
                    for (const std::string& note : outcome.notes) told += note + "\n";
                } catch (const vb::VbError& e) {
                    told = "failed: " + e.description();
                }
            }
            const ssize_t written = ::write(pipeFds[1], told.data(), told.size());
            ::_exit(written == static_cast<ssize_t>(told.size()) ? 0 : 1);
        }
        ::close(pipeFds[1]);
        std::string told;
        char buffer[4096];
        for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
            told.append(buffer, static_cast<size_t>(n));
        ::close(pipeFds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_EQ(told, c.note + "\nNo file was replaced.\n");
        EXPECT_TRUE(IsPrevious());
        EXPECT_EQ(ReadText(Inst("Karvel.101")), ProgramText("older program"));
        EXPECT_EQ(DatabaseLabel(Inst("DataBase/brax.101")), "older database");
        ::chmod(folder.c_str(), 0755);
    }
}

}  // namespace
}  // namespace kv::updater
