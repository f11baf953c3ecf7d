// Start-up: INI file, databases, component check, the project it opens and the window it
// reaches.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QMdiSubWindow>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "common/installation_update.h"
#include "design/design_equations.h"
#include "overlay/overlay_equations.h"
#include "platform/vb/vb_error.h"
#include "shell/components.h"
#include "shell/shell_texts.h"
#include "shell/window_catalog.h"
#include "shell_fixture.h"
#include "support/case_names.h"
#include "support/disk_faults.h"
#include "support/killed_writes.h"
#include "support/pipe_release.h"

namespace {

using namespace shelltest;
using kv::shell::Component;
using kv::shell::text::kNameWithPath;
using kv::sys::Buttons;
using kv::sys::Icon;

const std::string kNoIni =
    "Error reading .INI values\n(unable to locate ini file)\n\nPlease reinstall Karvel";
const std::string kNoKey = "Error reading .INI values\n(unable to locate application file)";

void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

std::vector<bool*> BalancedFlags() {
    using namespace kv::design;
    using namespace kv::overlay;
    return {&FormBalancedDeF,  &FormBalancedDeR,   &FormBalancedDeS,   &FormBalancedDeS2,
            &FormBalancedOvAA, &FormBalancedOvAAP, &FormBalancedOvAFP, &FormBalancedOvAP,
            &FormBalancedOvBP, &FormBalancedOvUP,  &FormBalancedOvWT};
}

class StartupTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The program registers its windows, and with them the flags, before it starts.
        kv::shell::RegisterProgramWindows();
        for (bool* flag : BalancedFlags()) *flag = false;
    }
    static bool allBalanced() {
        for (bool* flag : BalancedFlags()) {
            if (!*flag) return false;
        }
        return true;
    }
};

TEST_F(StartupTest, MissingIniFileShowsOnlyTheInitErrorAndEnds) {
    fs::remove(dir.path() / "brax.ini");
    EXPECT_EQ(start(), nullptr);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].text, kNoIni);
    EXPECT_EQ(dialogs.calls[0].title, "Init Error");
    EXPECT_EQ(dialogs.calls[0].icon, Icon::Critical);
    EXPECT_EQ(dialogs.calls[0].buttons, Buttons::OK);
    EXPECT_EQ(kv::shell::Mdi::instance(), nullptr);
    EXPECT_EQ(tabForm(), nullptr);
}

struct IniCase {
    const char* what;
    std::string ini;
    std::string text;
    std::string title;
    Icon icon;
};

void PrintTo(const IniCase& c, std::ostream* os) {
    *os << c.what;
}

class StartupIniTest : public ShellTest, public ::testing::WithParamInterface<IniCase> {};

TEST_P(StartupIniTest, ShowsOneMessageAndEnds) {
    const IniCase& c = GetParam();
    WriteFile(programFile("brax.ini"), c.ini);
    EXPECT_EQ(start(), nullptr);
    ASSERT_EQ(dialogs.calls.size(), 1u) << c.what;
    EXPECT_EQ(dialogs.calls[0].text, c.text);
    EXPECT_EQ(dialogs.calls[0].title, c.title);
    EXPECT_EQ(dialogs.calls[0].icon, c.icon);
    EXPECT_EQ(kv::shell::Mdi::instance(), nullptr);
    EXPECT_FALSE(kv::store::ProjectIsOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartupIniTest,
    ::testing::Values(
        IniCase{"EmptyApplication", "[brax]\nApplication=\nCustom=custom.tpl\n", kNoKey,
                "Init Error", Icon::Critical},
        IniCase{"EmptyCustom", "[brax]\nApplication=brax.tpl\nCustom=\n", kNoKey, "Init Error",
                Icon::Critical},
        IniCase{"NoCustomKey", "[brax]\nApplication=brax.tpl\n", kNoKey, "Init Error",
                Icon::Critical},
        // The custom database is not checked when the program database is missing.
        IniCase{"ProgramDatabaseMissing", "[brax]\nApplication=gone.tpl\nCustom=gone2.tpl\n",
                "One file is missing (gone.tpl).\n\nPlease reinstall program.", "Karvel",
                Icon::None},
        IniCase{"CustomDatabaseMissing", "[brax]\nApplication=brax.tpl\nCustom=gone2.tpl\n",
                "One file is missing (gone2.tpl).\n\nPlease reinstall program.", "Karvel",
                Icon::None},
        IniCase{"CustomIsTheApplicationFile", "[brax]\nApplication=brax.tpl\nCustom=brax.tpl\n",
                "Error reading .INI values\n(Custom names brax.tpl, the application "
                "file brax.tpl; it must name the lists file of its own, custom.tpl)",
                "Init Error", Icon::Critical},
        // A database is named by its file name in the DataBase folder: a path is refused
        // before it can reach any other file, and a folder is said to be one.
        IniCase{
            "CustomIsTheApplicationFileByAPath",
            "[brax]\nApplication=brax.tpl\nCustom=./brax.tpl\n",
            "Error reading .INI values\n(Custom=./brax.tpl: " + std::string(kNameWithPath) + ")",
            "Init Error", Icon::Critical},
        IniCase{"CustomIsTheDataBaseFolder", "[brax]\nApplication=brax.tpl\nCustom=.\n",
                "Error reading .INI values\n(Custom=.: It is a folder, not a file)", "Init Error",
                Icon::Critical},
        IniCase{"ApplicationIsTheProgramFolder", "[brax]\nApplication=..\nCustom=custom.tpl\n",
                "Error reading .INI values\n(Application=..: It is a folder, not a file)",
                "Init Error", Icon::Critical},
        IniCase{"ApplicationIsADevice", "[brax]\nApplication=/dev/zero\nCustom=custom.tpl\n",
                "Error reading .INI values\n(Application=/dev/zero: " + std::string(kNameWithPath) +
                    ")",
                "Init Error", Icon::Critical},
        IniCase{"ApplicationLeavesTheProgramFolder",
                "[brax]\nApplication=../../../../../etc/passwd\nCustom=custom.tpl\n",
                "Error reading .INI values\n(Application=../../../../../etc/passwd: " +
                    std::string(kNameWithPath) + ")",
                "Init Error", Icon::Critical},
        IniCase{"ApplicationWithAWindowsPath",
                "[brax]\nApplication=DataBase\\brax.tpl\nCustom=custom.tpl\n",
                "Error reading .INI values\n(Application=DataBase\\brax.tpl: " +
                    std::string(kNameWithPath) + ")",
                "Init Error", Icon::Critical}),
    kv::test::WhatName);

// What a database name of brax.ini leads to in the DataBase folder, when it is no file there, is
// said for what it is; the same file under another name is the application file all the same.
TEST_F(StartupTest, ADatabaseNameThatLeadsToNoDatabaseFileIsSaidForWhatItIs) {
    const fs::path data = dir.path() / "DataBase";
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string ini;
        std::string text;
    } cases[] = {
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo((data / "pipe.tpl").c_str(), 0644), 0); },
         "[brax]\nApplication=pipe.tpl\nCustom=custom.tpl\n",
         "Error reading .INI values\n(Application=pipe.tpl: It is a named pipe (FIFO), not a "
         "file)"},
        {"a link to a device", [&] { fs::create_symlink("/dev/zero", data / "zero.tpl"); },
         "[brax]\nApplication=brax.tpl\nCustom=zero.tpl\n",
         "Error reading .INI values\n(Custom=zero.tpl: It is a device, not a file)"},
        {"a folder", [&] { fs::create_directories(data / "lists.tpl"); },
         "[brax]\nApplication=brax.tpl\nCustom=lists.tpl\n",
         "Error reading .INI values\n(Custom=lists.tpl: It is a folder, not a file)"},
        {"the application file by a link",
         [&] { fs::create_symlink(data / "brax.tpl", data / "link.tpl"); },
         "[brax]\nApplication=brax.tpl\nCustom=link.tpl\n",
         "Error reading .INI values\n(Custom names link.tpl, the application file brax.tpl; it "
         "must name the lists file of its own, custom.tpl)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kv::store::ResetGlobals();  // what the run before kept open
        c.make();
        WriteFile(programFile("brax.ini"), c.ini);
        dialogs.calls.clear();
        EXPECT_EQ(start(), nullptr);
        EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{c.text});
        ASSERT_FALSE(dialogs.calls.empty());
        EXPECT_EQ(dialogs.calls[0].title, "Init Error");
        EXPECT_EQ(kv::shell::Mdi::instance(), nullptr);
        EXPECT_FALSE(kv::store::ProjectIsOpen());
    }
}

// brax.ini in place but no file (a folder, a named pipe, a link that leads nowhere): said as
// such, by name, instead of a file that cannot be found.
TEST_F(StartupTest, SomethingInPlaceOfTheIniFileIsSaidForWhatItIs) {
    const std::string ini = programFile("brax.ini");
    const struct {
        const char* what;
        std::function<void()> make;
        std::string reason;
    } cases[] = {
        {"a folder", [&] { fs::create_directories(ini); }, "It is a folder, not a file"},
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(ini.c_str(), 0644), 0); },
         "It is a named pipe (FIFO), not a file"},
        {"a dangling link", [&] { fs::create_symlink("gone.ini", ini); },
         "It is a symbolic link to gone.ini, which does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(ini);
        c.make();
        dialogs.calls.clear();
        EXPECT_EQ(start(), nullptr);
        EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{"Error reading .INI values\n(" +
                                                               ini + ": " + c.reason + ")"});
        ASSERT_EQ(dialogs.calls.size(), 1u);
        EXPECT_EQ(dialogs.calls[0].title, "Init Error");
        EXPECT_EQ(kv::shell::Mdi::instance(), nullptr);
    }
}

// Felbrook killed before it had replaced or put back every file left its journal, or it is
// replacing the files now: start-up says so and how to go on, and never runs on the mix.
TEST_F(StartupTest, AnInterruptedOrRunningUpdateOfTheInstallationIsToldAndNotRun) {
    struct Case {
        const char* what;
        bool journal, running;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"killed between its files", true, false,
         "An update of Karvel was interrupted before its files were all replaced: the program "
         "and its program database may be of different versions.\n\nPlease run Felbrook again "
         "to finish the update (or to put the previous files back), then start Karvel."},
        {"replacing the files", true, true,
         "An update of Karvel is under way: Felbrook is replacing its files.\n\nPlease start "
         "Karvel again when the update has finished."},
        {"checking the files", false, true,
         "An update of Karvel is under way: Felbrook is replacing its files.\n\nPlease start "
         "Karvel again when the update has finished."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.calls.clear();
        if (c.journal) {
            WriteFile(programFile("Felbrook.journal"),
                      "Felbrook update journal\nbacked up\tKarvel\nplanned\tDataBase/brax.tpl\n");
        }
        kv::common::UpdateLock felbrook;
        if (c.running) ASSERT_TRUE(felbrook.Take(dir.str()));
        EXPECT_EQ(start(), nullptr);
        ASSERT_EQ(dialogs.calls.size(), 1u);
        EXPECT_EQ(dialogs.calls[0].text, c.text);
        EXPECT_EQ(dialogs.calls[0].title, "Karvel");
        EXPECT_EQ(dialogs.calls[0].icon, Icon::Critical);
        EXPECT_EQ(kv::shell::Mdi::instance(), nullptr);
        EXPECT_FALSE(kv::store::ProjectIsOpen());
        fs::remove(programFile("Felbrook.journal"));
    }
    // The update finished (its journal gone, its lock let go): Karvel starts.
    dialogs.calls.clear();
    ASSERT_NE(start(), nullptr);
    EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(StartupTest, WithoutCommandLineReachesTheProjectWindowOnANewProject) {
    ASSERT_NE(start(), nullptr);
    EXPECT_TRUE(dialogs.calls.empty());
    ASSERT_NE(tabForm(), nullptr);
    EXPECT_EQ(tabForm()->selected, 7);
    EXPECT_EQ(kv::shell::CurrentForm(), tabForm());
    EXPECT_TRUE(kv::store::ProjectIsOpen());
    EXPECT_EQ(kv::store::ProjectFileName, "");
    EXPECT_TRUE(fs::exists(dir.path() / "kvlwork.tmp"));
    EXPECT_EQ(mdi->windowTitle(), "Karvel");
    EXPECT_TRUE(mdi->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(allBalanced());
    EXPECT_FALSE(kv::store::ReportsUnavailable);
    ASSERT_NE(tabForm()->subWindow(), nullptr);
    EXPECT_EQ(tabForm()->subWindow()->mdiArea(), mdi->mdiArea());
}

TEST_F(StartupTest, WithoutAProjectWindowStartUpStillOpensTheProject) {
    // A project window that cannot be made (the factory gives none).
    WindowRegistry::instance().registerWindow("TabForm", [] { return nullptr; });
    ASSERT_NE(start(), nullptr);
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_EQ(tabForm(), nullptr);
    EXPECT_TRUE(kv::store::ProjectIsOpen());
}

TEST_F(StartupTest, CommandLinePathOpensTheProjectAndRecordsIt) {
    const std::string path = makeProject("road.kvl");
    ASSERT_NE(start(path), nullptr);
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_EQ(kv::store::ProjectFileName, path);
    EXPECT_EQ(mdi->windowTitle().toStdString(), "KVL - " + path);
    EXPECT_EQ(kv::store::RecentFiles()[0], path);
    EXPECT_EQ(mdi->action("mnuRecentFile0")->text().toStdString(), path);
    EXPECT_TRUE(allBalanced());
    ASSERT_NE(tabForm(), nullptr);
    EXPECT_EQ(tabForm()->selected, 7);
}

// The argument is the path exactly as the shell passed it, whatever characters it holds.
struct PathCase {
    const char* what;
    const char* file;
};

void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.what;
}

class CommandLinePathTest : public StartupTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(CommandLinePathTest, OpensAsTheMenuWould) {
    const std::string path = makeProject(GetParam().file);
    ASSERT_NE(start(path), nullptr);
    EXPECT_TRUE(dialogs.calls.empty()) << dialogs.calls[0].text;
    EXPECT_EQ(kv::store::ProjectFileName, path);
    EXPECT_EQ(mdi->windowTitle().toStdString(), "KVL - " + path);
    EXPECT_EQ(kv::store::RecentFiles()[0], path);
}

INSTANTIATE_TEST_SUITE_P(AwkwardNames, CommandLinePathTest,
                         ::testing::Values(PathCase{"DoubleQuote", "the \"main\" road.kvl"},
                                           PathCase{"Backslash", "north\\south.kvl"},
                                           PathCase{"TrailingSpace", "road.kvl "},
                                           PathCase{"LeadingDot", ".road.kvl"},
                                           PathCase{"LeadingSpaceAndQuotes", "  \"road.kvl\"  "}),
                         kv::test::WhatName);

// A path that names no file as passed, because the user quoted it as for a shell, is read
// without its double quotes and surrounding blanks: the project opens and is recorded by its
// plain path, and a quoted path to no file is named plainly in the message.
struct QuotedCase {
    const char* what;
    const char* before;  // what the command line holds around the path
    const char* after;
    bool exists;
};

void PrintTo(const QuotedCase& c, std::ostream* os) {
    *os << c.what;
}

class QuotedCommandLineTest : public StartupTest,
                              public ::testing::WithParamInterface<QuotedCase> {};

TEST_P(QuotedCommandLineTest, IsReadWithoutItsQuotes) {
    const QuotedCase& c = GetParam();
    const std::string path = c.exists ? makeProject("road.kvl") : programFile("Projects/none.kvl");
    ASSERT_NE(start(c.before + path + c.after), nullptr);
    EXPECT_EQ(dialogs.Messages(), c.exists
                                      ? std::vector<std::string>{}
                                      : std::vector<std::string>{path + " file does not exist!"});
    EXPECT_TRUE(kv::store::ProjectIsOpen());
    EXPECT_EQ(kv::store::ProjectFileName, c.exists ? path : "");
    EXPECT_EQ(kv::store::RecentFiles()[0], c.exists ? path : "");
    if (c.exists) EXPECT_EQ(mdi->windowTitle().toStdString(), "KVL - " + path);
}

INSTANTIATE_TEST_SUITE_P(Quotings, QuotedCommandLineTest,
                         ::testing::Values(QuotedCase{"InDoubleQuotes", "\"", "\"", true},
                                           QuotedCase{"BlanksAroundTheQuotes", "  \"", "\"  ",
                                                      true},
                                           QuotedCase{"BlanksInsideTheQuotes", "\" ", " \"", true},
                                           QuotedCase{"QuotedPathToNoFile", "\"", "\"", false}),
                         kv::test::WhatName);

// Saves killed part-way left their temporary files in the Projects folder and beside a recent
// file, one under a name never saved again: the next start removes them, and leaves every other
// file there, and every file of a folder no project is known in.
TEST_F(StartupTest, TheNextStartRemovesTheTemporaryFilesOfKilledSaves) {
    fs::create_directories(programFile("jobs"));
    fs::create_directories(programFile("other"));
    const std::string road = programFile("jobs/road.kvl");
    fs::copy_file(makeProject("road.kvl"), road);
    {
        auto program = kv::db::Database::Open(programFile("DataBase/brax.tpl"));
        program->Execute("UPDATE RecentFiles SET FileName = ? WHERE SortOrder = 0",
                         {kv::vb::Variant(road)});
        program->Close();
    }
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(24);
    const std::string half = kvtest::HalfASave();
    struct Leftover {
        std::string name;
        std::string content;
        bool removed;
    };
    const std::vector<Leftover> files = {
        {"jobs/road.kvl.karveltmp-Ab12Cd", half, true},
        {"jobs/report.docx.kvtmp-final2", half, false},   // another program's file
        {"jobs/other.kvl.karveltmp-Ab12Cd", half, true},  // a Save As never saved again
        {"Projects/never.kvl.karveltmp-Zq81Pw", half, true},
        {"Projects/notes.karveltmp-short", half, false},       // not the pattern
        {"Projects/notes.txt.karveltmp-Ab12Cd", half, false},  // no project file's
        {"jobs/notes.txt.karveltmp-Ab12Cd", half, false},      // no project file's
        {"other/other.kvl.karveltmp-Ab12Cd", half, false},     // no project is known there
        // The program's pattern, but a user's text: no database, so no save's.
        {"Projects/Road 12.kvl.karveltmp-backup", "notes of road 12", false},
        {"jobs/road.kvl.karveltmp-Draft1", "a draft", false},
        {"jobs/x.kvl.karveltmp-Ab12Cd", "", false},
    };
    for (const Leftover& f : files) {
        WriteFile(programFile(f.name), f.content);
        fs::last_write_time(programFile(f.name), longAgo);
    }
    ASSERT_NE(start(), nullptr);
    for (const Leftover& f : files)
        EXPECT_EQ(fs::exists(programFile(f.name)), !f.removed) << f.name;
    EXPECT_TRUE(fs::exists(road));
}

// Writes of the work file killed part-way left their temporaries in the program folder: the
// next start removes them, and no name but exactly theirs, with a database's header. The INI
// file's text tells no temporary of the program's from another's: none is removed.
TEST_F(StartupTest, TheNextStartRemovesTheProgramFoldersTemporaryFilesOfKilledWrites) {
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(24);
    const std::string half = kvtest::HalfASave();
    struct Leftover {
        std::string name;
        std::string content;
        bool removed;
    };
    const std::vector<Leftover> files = {
        {"kvlwork.tmp.karveltmp-RP9Ze9", half, true},
        {"kvlwork.tmp.karveltmp-RP9Ze", half, false},       // not the pattern
        {"kvlwork.tmp.karveltmp-backup", "a text", false},  // no database
        {"brax.ini.karveltmp-Ab12Cd", "[brax]\nApplication=brax.tpl\n", false},
        {"brax.ini.kvtmp-Ab12Cd", half, false},       // another program's name
        {"notes.txt.karveltmp-Ab12Cd", half, false},  // no file of the program
    };
    for (const Leftover& f : files) {
        WriteFile(programFile(f.name), f.content);
        fs::last_write_time(programFile(f.name), longAgo);
    }
    ASSERT_NE(start(), nullptr);
    for (const Leftover& f : files)
        EXPECT_EQ(fs::exists(programFile(f.name)), !f.removed) << f.name;
}

TEST_F(StartupTest, MissingCommandLineFileSaysSoAndStartsANewProject) {
    const std::string path = programFile("Projects/none.kvl");
    ASSERT_NE(start(path), nullptr);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].text, path + " file does not exist!");
    EXPECT_EQ(dialogs.calls[0].title, "Opening file");
    EXPECT_EQ(dialogs.calls[0].icon, Icon::None);
    EXPECT_TRUE(kv::store::ProjectIsOpen());
    EXPECT_EQ(kv::store::ProjectFileName, "");
    ASSERT_NE(tabForm(), nullptr);
    EXPECT_EQ(tabForm()->selected, 7);
    EXPECT_EQ(kv::store::RecentFiles()[0], "");
    EXPECT_TRUE(allBalanced());
}

TEST_F(StartupTest, CommandLineFileThatIsNoProjectFallsBackToANewProject) {
    const std::string path = programFile("Projects/notes.kvl");
    WriteFile(path, "plain text, not a project");
    ASSERT_NE(start(path), nullptr);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].text, "File " + path + " is not a brax file");
    EXPECT_TRUE(kv::store::ProjectIsOpen());
    EXPECT_EQ(kv::store::ProjectFileName, "");
}

// A path that is there but no plain file: its kind and the message the Open dialog gives.
struct NoFileCase {
    const char* what;
    const char* kind;
    const char* reason;
};

void PrintTo(const NoFileCase& c, std::ostream* os) {
    *os << c.what;
}

class CommandLineNoFileTest : public StartupTest, public ::testing::WithParamInterface<NoFileCase> {
  protected:
    // Makes the path of the case's kind.
    std::string makePath() {
        const std::string kind = GetParam().kind;
        if (kind == "device") return "/dev/zero";
        const std::string path = programFile("Projects/road.kvl");
        if (kind == "folder") fs::create_directories(path);
        if (kind == "fifo") EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        if (kind == "loop") {
            fs::create_symlink(programFile("Projects/loop.kvl"), path);
            fs::create_symlink(path, programFile("Projects/loop.kvl"));
        }
        return path;
    }
};

// Such a path is named for what it is, as the Open dialog names it, and a new project starts.
TEST_P(CommandLineNoFileTest, SaysWhatItIsAndStartsANewProject) {
    const std::string path = makePath();
    ASSERT_NE(start(path), nullptr);
    EXPECT_EQ(dialogs.Messages(),
              std::vector<std::string>{"Error loading from " + path + ": " + GetParam().reason});
    EXPECT_TRUE(kv::store::ProjectIsOpen());
    EXPECT_EQ(kv::store::ProjectFileName, "");
    ASSERT_NE(tabForm(), nullptr);
    EXPECT_EQ(kv::store::RecentFiles()[0], "");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CommandLineNoFileTest,
    ::testing::Values(NoFileCase{"Folder", "folder", "It is a folder, not a file"},
                      NoFileCase{"Fifo", "fifo", "It is a named pipe (FIFO), not a file"},
                      NoFileCase{"Device", "device", "It is a device, not a file"},
                      NoFileCase{"SymlinkLoop", "loop",
                                 "The path leads round a loop of symbolic links"}),
    kv::test::WhatName);

class WorkFileInUseTest : public ShellTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WorkFileInUseTest, SaysOnceThatTheWorkFileIsInUseAndEnds) {
    // Another running program holds the work file.
    const int other =
        ::open(kv::store::WorkFileLockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    WriteFile(programFile("kvlwork.tmp"), "the other program's project");
    const std::string commandLine = GetParam() ? makeProject("road.kvl") : std::string();
    EXPECT_EQ(start(commandLine), nullptr);
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{kv::store::WorkFileInUseMessage()});
    EXPECT_FALSE(kv::store::ProjectIsOpen());
    EXPECT_EQ(kv::shell::Mdi::instance(), nullptr);
    std::ifstream in(programFile("kvlwork.tmp"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the other program's project");
    ::close(other);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutCommandLine, WorkFileInUseTest,
                         ::testing::Values(false, true), [](const auto& info) {
                             return info.param ? "WithCommandLine" : "WithoutCommandLine";
                         });

// A lock that cannot be taken (a folder in its place stands for any) would let two running
// copies share one work file: start-up refuses with the reason, and a second start as well.
TEST_F(StartupTest, AWorkFileLockThatCannotBeTakenRefusesTheStart) {
    fs::create_directories(kv::store::WorkFileLockPath());
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        dialogs.calls.clear();
        EXPECT_EQ(start(), nullptr);
        EXPECT_EQ(dialogs.Messages(),
                  std::vector<std::string>{kv::store::WorkFileLockFailedMessage("Is a directory")});
        EXPECT_FALSE(kv::store::ProjectIsOpen());
        EXPECT_EQ(kv::shell::Mdi::instance(), nullptr);
    }
    EXPECT_FALSE(fs::exists(kv::store::WorkFilePath()));
}

// A program folder that cannot be written has no lock file to repair: the start is refused
// saying that the folder cannot be written. A folder without any write permission stands for one
// (the superuser, whom the permission bits do not stop, is refused as well).
TEST_F(StartupTest, AProgramFolderThatCannotBeWrittenRefusesTheStartSayingSo) {
    ASSERT_EQ(::chmod(dir.str().c_str(), 0555), 0);
    EXPECT_EQ(start(), nullptr);
    ::chmod(dir.str().c_str(), 0755);
    const std::string told = kv::store::WorkFolderNotWritableMessage("Permission denied");
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{told});
    EXPECT_NE(told.find("the folder cannot be written"), std::string::npos) << told;
    EXPECT_EQ(told.find(".lock"), std::string::npos) << "no lock file exists: " << told;
    EXPECT_FALSE(fs::exists(kv::store::WorkFileLockPath()));
    EXPECT_FALSE(kv::store::ProjectIsOpen());
    EXPECT_EQ(kv::shell::Mdi::instance(), nullptr);
}

// While the program holds its folder no other program can use the program database, so it is
// held exclusively (SQLite then keeps its file lock instead of taking it for every statement):
// another opening of the file, shared or exclusive, is refused until the program ends.
TEST_F(StartupTest, TheProgramDatabaseIsHeldExclusivelyWhileTheProgramRuns) {
    ASSERT_NE(start(), nullptr);
    for (bool exclusive : {false, true}) {
        kv::db::Database::Options options;
        options.exclusive = exclusive;
        try {
            kv::db::Database::Open(programFile("DataBase/brax.tpl"), options)->Close();
            ADD_FAILURE() << "opened beside the running program, exclusive " << exclusive;
        } catch (const kv::vb::VbError& e) {
            EXPECT_EQ(e.number(), kv::vb::err::DatabaseLocked);
        }
    }
}

class BrokenTemplateTest : public ShellTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BrokenTemplateTest, EndsWithAMessageInsteadOfRunningWithoutAProject) {
    const fs::path tpl = dir.path() / "DataBase" / "kvlwork.tpl";
    if (GetParam()) {
        WriteFile(tpl.string(), "damaged");
    } else {
        fs::remove(tpl);
    }
    EXPECT_EQ(start(), nullptr);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].title, "Init Error");
    EXPECT_EQ(dialogs.calls[0].text.rfind("Karvel cannot open a project: ", 0), 0u)
        << dialogs.calls[0].text;
    EXPECT_EQ(kv::shell::Mdi::instance(), nullptr);
    EXPECT_FALSE(kv::store::ProjectIsOpen());
}

INSTANTIATE_TEST_SUITE_P(MissingOrDamaged, BrokenTemplateTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Damaged" : "Missing"; });

// The project template in place but no file is named with what stands there, not called a
// file that cannot be found; a pipe is never waited on.
struct TemplateInPlace {
    const char* what;
    bool pipe;  // else a folder
    const char* reason;
};
class TemplateInPlaceTest : public ShellTest,
                            public ::testing::WithParamInterface<TemplateInPlace> {};

TEST_P(TemplateInPlaceTest, IsSaidForWhatItIs) {
    const std::string tpl = (dir.path() / "DataBase" / "kvlwork.tpl").string();
    fs::remove(tpl);
    if (GetParam().pipe) {
        ASSERT_EQ(::mkfifo(tpl.c_str(), 0644), 0);
    } else {
        fs::create_directories(tpl);
    }
    const kvtest::PipeRelease release(tpl);
    EXPECT_EQ(start(), nullptr);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    const std::string told =
        "Karvel cannot open a project: " + tpl + ": " + GetParam().reason + "\n";
    EXPECT_EQ(dialogs.calls[0].text.rfind(told, 0), 0u) << dialogs.calls[0].text;
    EXPECT_FALSE(release.released()) << "start-up waited on the pipe";
    fs::remove_all(tpl);
}

INSTANTIATE_TEST_SUITE_P(
    PipeOrFolder, TemplateInPlaceTest,
    ::testing::Values(TemplateInPlace{"Pipe", true, "It is a named pipe (FIFO), not a file"},
                      TemplateInPlace{"Folder", false, "It is a folder, not a file"}),
    [](const auto& info) { return std::string(info.param.what); });

// The disk of the program folder is full, so no work file can be made: start-up says so, and
// does not send the user to reinstall a program that is whole.
class StartupOnAFullDiskTest : public StartupTest {
  protected:
    kvtest::DiskFaults faults;  // outlives the databases the fixture closes
};

TEST_F(StartupOnAFullDiskTest, AFullDiskAtStartIsToldAsAFullDisk) {
    faults.FillDisk(kv::store::WorkFilePath());
    EXPECT_EQ(start(), nullptr);
    EXPECT_GT(faults.refusedWrites, 0);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].text, kv::shell::text::NoProjectDiskFullMessage(dir.str()));
    EXPECT_EQ(dialogs.calls[0].text.find("reinstall"), std::string::npos);
    EXPECT_EQ(dialogs.calls[0].title, "Init Error");
    EXPECT_EQ(kv::shell::Mdi::instance(), nullptr);
    EXPECT_FALSE(kv::store::ProjectIsOpen());
}

// ------------------------------------------------------------------ component check

// Makes the Qt stand-ins, failing where scripted.
class ScriptedProvider : public kv::shell::ComponentProvider {
  public:
    struct Failure {
        int number;
        int times;  // -1: always
    };
    std::map<Component, Failure> createFailures;
    std::map<Component, Failure> touchFailures;
    std::map<Component, int> registerFailures;  // error number
    std::vector<Component> registered;
    int creations = 0;

    QObject* Create(Component c, QWidget* parent) override {
        fail(createFailures, c);
        ++creations;
        return qt.Create(c, parent);
    }
    void Touch(Component c, QObject* instance) override {
        fail(touchFailures, c);
        qt.Touch(c, instance);
    }
    void Register(Component c) override {
        registered.push_back(c);
        if (auto it = registerFailures.find(c); it != registerFailures.end()) {
            throw kv::vb::VbError(it->second, "/opt/lib/component.so");
        }
    }

  private:
    static void fail(std::map<Component, Failure>& failures, Component c) {
        auto it = failures.find(c);
        if (it == failures.end() || it->second.times == 0) return;
        if (it->second.times > 0) --it->second.times;
        throw kv::vb::VbError(it->second.number, "cannot make component");
    }
    kv::shell::QtComponentProvider qt;
};

const std::string kReportsMessage =
    "A necessary system component needed to run reports could not be found.\n\r\t\t"
    "        Press 'OK' to continue.";
const std::string kFatalMessage =
    "A necessary system component could not be found.\n\r"
    "  Please contact Product Support for assistance.\n\r\n\r"
    "        Press 'OK' to shut down the application.";

class ComponentTest : public ShellTest {
  protected:
    kv::shell::Mdi* startWith(ScriptedProvider& provider) {
        mdi.reset(kv::shell::Main("", provider));
        return mdi.get();
    }
};

TEST_F(ComponentTest, EveryComponentMadeMeansNoRegistrationAndNoMessage) {
    ScriptedProvider provider;
    ASSERT_NE(startWith(provider), nullptr);
    EXPECT_TRUE(provider.registered.empty());
    EXPECT_EQ(provider.creations, 5);
    EXPECT_TRUE(dialogs.calls.empty());
}

struct ComponentCase {
    const char* what;
    Component failing;
    int number;
    int times;
    bool registerFails;
    bool keepsRunning;
    std::vector<std::string> messages;
    bool reportsUnavailable;
};

void PrintTo(const ComponentCase& c, std::ostream* os) {
    *os << c.what;
}

class ComponentFailureTest : public ComponentTest,
                             public ::testing::WithParamInterface<ComponentCase> {};

TEST_P(ComponentFailureTest, RegistersOnceThenDecides) {
    const ComponentCase& c = GetParam();
    ScriptedProvider provider;
    provider.createFailures[c.failing] = {c.number, c.times};
    if (c.registerFails) provider.registerFailures[c.failing] = 5;
    const bool running = startWith(provider) != nullptr;
    EXPECT_EQ(running, c.keepsRunning);
    EXPECT_EQ(dialogs.Messages(), c.messages);
    for (const auto& call : dialogs.calls) EXPECT_EQ(call.title, "Problem");
    // Registration ran once, over every component, in its order.
    const std::vector<Component> order = {Component::Grid, Component::FileDialog,
                                          Component::IndexTab, Component::Panel, Component::Report};
    EXPECT_EQ(provider.registered, order);
    EXPECT_EQ(kv::store::ReportsUnavailable, c.reportsUnavailable);
    EXPECT_EQ(kv::store::ProjectIsOpen(), c.keepsRunning);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComponentFailureTest,
    ::testing::Values(
        ComponentCase{"GridFixedByRegistration", Component::Grid, 429, 1, false, true, {}, false},
        ComponentCase{
            "TabsFixedByRegistration", Component::IndexTab, 713, 1, false, true, {}, false},
        ComponentCase{
            "GridNeverMade", Component::Grid, 429, -1, false, false, {kFatalMessage}, false},
        ComponentCase{"DialogNeverMade",
                      Component::FileDialog,
                      339,
                      -1,
                      false,
                      false,
                      {kFatalMessage},
                      false},
        // A report component that cannot be registered: one message, start-up completes.
        ComponentCase{
            "ReportNeverMade", Component::Report, 429, -1, true, true, {kReportsMessage}, true},
        // Registered without complaint but still not made: nothing says reports are gone.
        ComponentCase{"ReportRegisteredButNotMade",
                      Component::Report,
                      429,
                      -1,
                      false,
                      false,
                      {kFatalMessage},
                      false}),
    kv::test::WhatName);

TEST_F(ComponentTest, OtherCreationErrorShowsTheCommonErrorBoxAndEnds) {
    ScriptedProvider provider;
    provider.createFailures[Component::Grid] = {7, -1};
    EXPECT_EQ(startWith(provider), nullptr);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].text,
              "Error in MainFunction\n\rcannot make component\n\r Error Number : 7");
    EXPECT_EQ(dialogs.calls[0].title, "Error");
    EXPECT_TRUE(provider.registered.empty());
}

TEST_F(ComponentTest, CheckFailureOfAComponentIsReportedAndStartUpGoesOn) {
    ScriptedProvider provider;
    provider.touchFailures[Component::Grid] = {91, -1};
    // The check stops at its first failure: the report component is not touched after it.
    provider.touchFailures[Component::Report] = {429, -1};
    ASSERT_NE(startWith(provider), nullptr);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].text,
              "Error in Check OCX form\n\rTDBGrid\ncannot make component\n\r Error Number : 91");
    EXPECT_EQ(dialogs.calls[0].title, "Error");
    EXPECT_FALSE(kv::store::ReportsUnavailable);
}

TEST_F(ComponentTest, CheckFailureOfTheReportComponentOnlyMarksReportsUnavailable) {
    ScriptedProvider provider;
    provider.touchFailures[Component::Report] = {429, -1};
    ASSERT_NE(startWith(provider), nullptr);
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_TRUE(kv::store::ReportsUnavailable);
    // File > Print then says so and prints nothing.
    bool printed = false;
    kv::shell::screenServices().printCurrent = [&] { printed = true; };
    mdi->action("MenuFilePrint")->trigger();
    EXPECT_FALSE(printed);
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{kReportsMessage});
    EXPECT_EQ(dialogs.calls.back().title, "Problem");
}

TEST_F(ComponentTest, MissingComponentFileAtRegistrationIsNamedAndRegistrationGoesOn) {
    ScriptedProvider provider;
    provider.createFailures[Component::Grid] = {429, 1};
    provider.registerFailures[Component::FileDialog] = 53;
    ASSERT_NE(startWith(provider), nullptr);
    EXPECT_EQ(dialogs.Messages(),
              std::vector<std::string>{"File /opt/lib/component.so not found."});
    EXPECT_EQ(dialogs.calls[0].title, "Karvel");
    EXPECT_EQ(provider.registered.size(), 5u);
}

}  // namespace

namespace {

// The databases of a run are closed before the program ends: each can be opened exclusively
// again in this same process (the lock registry refuses that while any handle is open).
TEST_F(StartupTest, ShutdownClosesEveryDatabaseTheRunKept) {
    ASSERT_NE(start(), nullptr);
    kv::screens::OutputFieldRecordset =
        kv::store::ProgramDatabase->OpenRecordset("Field", kv::db::RecordsetType::Snapshot);
    mdi.reset();
    QApplication::processEvents();
    kv::shell::CloseProgramDatabases();
    EXPECT_FALSE(kv::screens::OutputFieldRecordset);
    EXPECT_FALSE(kv::store::HoldsWorkFileLock());
    kv::db::Database::Options exclusive;
    exclusive.exclusive = true;
    for (const char* file : {"DataBase/brax.tpl", "DataBase/custom.tpl", "kvlwork.tmp"}) {
        SCOPED_TRACE(file);
        std::shared_ptr<kv::db::Database> again;
        EXPECT_NO_THROW(again = kv::db::Database::Open(programFile(file), exclusive));
        if (again) again->Close();
    }
}

}  // namespace
