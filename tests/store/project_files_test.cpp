// Project files: new, open, save, save as, the work file and its lock.
#include "store/project_files.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "store/project_lock.h"
#include "store_fixture.h"
#include "support/killed_writes.h"

namespace {

namespace fs = std::filesystem;
using kv::sys::Answer;
using kv::vb::Null;
using kv::vb::Variant;
using namespace kv::store;
using kvtest::HalfASave;

class ProjectFilesTest : public kvtest::StoreFixture {
  protected:
    std::string Project(const std::string& name) { return dir.file("Projects/" + name); }

    // Saves the open project under name with one distinctive value.
    std::string MakeProjectFile(const std::string& name, const char* thickness) {
        SetProjectValue("TestThick", Null, Null, thickness);
        const std::string path = Project(name);
        EXPECT_TRUE(SaveProject(path));
        return path;
    }

    // "Name|Dim1|Dim2|" of every row of the open project, in key order.
    static std::vector<std::string> Keys() {
        std::vector<std::string> keys;
        for (const std::string& row : DumpProject()) {
            size_t end = 0;
            for (int i = 0; i < 3; ++i) end = row.find('|', end) + 1;
            keys.push_back(row.substr(0, end));
        }
        return keys;
    }

    // Files left beside a target by an unfinished copy.
    std::vector<std::string> TempLeftovers(const std::string& folder) {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(folder)) {
            if (e.path().filename().string().find(".karveltmp-") != std::string::npos) {
                out.push_back(e.path().string());
            }
        }
        return out;
    }
};

TEST_F(ProjectFilesTest, NewProjectHoldsTheTemplatesRows) {
    EXPECT_TRUE(ProjectIsOpen());
    EXPECT_FALSE(ProjectChanged);
    EXPECT_EQ(ProjectFileName, "");
    {
        auto tpl = kv::db::Database::Open(TemplatePath());
        EXPECT_EQ(DumpProject(), DumpProject(*tpl));
        tpl->Close();
    }
    EXPECT_EQ(WorkFilePath(), dir.file("kvlwork.tmp"));
    ASSERT_EQ(ui.unitsApplied, std::vector<bool>{false});
    EXPECT_EQ(MetricFlag, 0);
    EXPECT_TRUE(ui.captions.empty());
}

TEST_F(ProjectFilesTest, SaveAndOpenRoundTripKeepsEveryValueAndUnitSystem) {
    for (bool metric : {false, true}) {
        SCOPED_TRACE(metric ? "metric" : "english");
        ASSERT_TRUE(NewProjectCommand());
        MetricFlag = metric ? -1 : 0;
        SetProjectValue("TestThick", Null, Null, "254");
        SetProjectValue("FormName", Null, Null, "DeR");
        SetProjectRValueAt("TestArr", 1, 2, 3.25);
        SetProjectValue("TestArr", 2, 2, "text value");
        SetProjectValue("InitialUnit", 3, 1, "sq yd");
        ProjectChanged = true;
        const std::string path = Project(metric ? "m.kvl" : "e.kvl");
        ui.unitsApplied.clear();
        ASSERT_TRUE(SaveProject(path));
        EXPECT_FALSE(ProjectChanged);
        EXPECT_EQ(ProjectFileName, path);
        EXPECT_EQ(ui.captions.back(), "KVL - " + path);
        EXPECT_EQ(ui.unitsApplied, std::vector<bool>{metric});  // reapplied after the save
        EXPECT_EQ(RecentFiles()[0], path);
        EXPECT_EQ(GetProjectRValue("MetricMode"), metric ? -1.0 : 0.0);
        EXPECT_EQ(ReadFile(path), ReadFile(WorkFilePath()));
        const auto saved = DumpProject();

        ASSERT_TRUE(NewProjectCommand());
        MetricFlag = 0;
        EXPECT_EQ(GetProjectValueText("TestThick", Null, Null), "");
        ui.unitsApplied.clear();
        ASSERT_TRUE(OpenProject(path));
        EXPECT_EQ(ui.unitsApplied, std::vector<bool>{metric});
        EXPECT_EQ(MetricFlag, metric ? -1 : 0);
        EXPECT_EQ(DumpProject(), saved);
        EXPECT_EQ(ProjectFileName, path);
        EXPECT_FALSE(ProjectChanged);
        EXPECT_EQ(GetProjectValueText("TestThick", Null, Null), "254.00");
        EXPECT_EQ(GetProjectRValue("TestThick"), metric ? 10.0 : 254.0);
        EXPECT_EQ(GetProjectValueText("FormName", Null, Null), "");  // no Variable row
        EXPECT_EQ(SValue("FormName").text(), "DeR");
        EXPECT_EQ(GetProjectRValueAt("TestArr", 1, 2), 3.25);
        EXPECT_EQ(GetProjectValueText("TestArr", 2, 2), "text value");
    }
}

TEST_F(ProjectFilesTest, SaveAsAppendsTheExtensionUnlessPresent) {
    struct Case {
        const char* typed;
        const char* saved;
    };
    const std::vector<Case> cases = {
        {"p", "p.kvl"},         {"p.KVL", "p.KVL"},   {"q.Kvl", "q.Kvl"},
        {"p.txt", "p.txt.kvl"}, {"pkvl", "pkvl.kvl"}, {"r.kvl", "r.kvl"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WithProjectExtension(c.typed), c.saved);
        dialogs.inputs.push_back(Project(c.typed));
        ASSERT_TRUE(SaveProjectAsDialog()) << c.typed;
        EXPECT_TRUE(fs::exists(Project(c.saved))) << c.saved;
        EXPECT_EQ(ProjectFileName, Project(c.saved));
        const auto& call = dialogs.calls.back();
        EXPECT_EQ(call.kind, kv::sys::ScriptedDialogs::Call::Kind::SaveFile);
        EXPECT_EQ(call.file.filter, "KVL projects (*.kvl)|*.kvl");
        EXPECT_EQ(call.file.initialDir, ProjectsFolder());
        EXPECT_EQ(call.file.fileName, "");
    }
    EXPECT_FALSE(fs::exists(Project("p.txt")));
    // Cancelled: nothing is saved, the name stays.
    const std::string before = ProjectFileName;
    dialogs.inputs.push_back(std::nullopt);
    EXPECT_FALSE(SaveProjectAsDialog());
    EXPECT_EQ(ProjectFileName, before);
}

TEST_F(ProjectFilesTest, SaveCommandAsksForANameOnlyWhenUnnamed) {
    dialogs.inputs.push_back(Project("first"));
    SetProjectValue("TestThick", Null, Null, "1");
    ASSERT_TRUE(SaveProjectCommand());
    EXPECT_EQ(ProjectFileName, Project("first.kvl"));
    const size_t dialogsShown = dialogs.calls.size();
    SetProjectValue("TestThick", Null, Null, "2");
    ProjectChanged = true;
    ASSERT_TRUE(SaveProjectCommand());
    EXPECT_EQ(dialogs.calls.size(), dialogsShown);
    EXPECT_FALSE(ProjectChanged);
    // The file holds the new value.
    ASSERT_TRUE(NewProjectCommand());
    ASSERT_TRUE(OpenProject(Project("first.kvl")));
    EXPECT_EQ(GetProjectRValue("TestThick"), 2.0);
}

TEST_F(ProjectFilesTest, NewProjectWritesANamedProjectBackWithoutAsking) {
    const std::string path = MakeProjectFile("named.kvl", "1");
    SetProjectValue("TestThick", Null, Null, "42");
    ProjectChanged = true;
    ASSERT_TRUE(NewProjectCommand());
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_EQ(ProjectFileName, "");
    EXPECT_EQ(GetProjectValueText("TestThick", Null, Null), "");
    EXPECT_GE(ui.childCloses, 1);
    ASSERT_TRUE(OpenProject(path));
    EXPECT_EQ(GetProjectRValue("TestThick"), 42.0);
}

// ---- unsaved changes are never lost without asking

struct AskCase {
    const char* label;
    bool named;
    Answer answer;
    std::optional<std::string> saveAs;  // what the save dialog returns when it is shown
    bool proceeds;
    bool changesSaved;  // the changes reached a project file
};

const std::vector<AskCase> kAskCases = {
    {"named, cancel", true, Answer::Cancel, std::nullopt, false, false},
    {"named, no", true, Answer::No, std::nullopt, true, false},
    {"named, yes", true, Answer::Yes, std::nullopt, true, true},
    {"unnamed, cancel", false, Answer::Cancel, std::nullopt, false, false},
    {"unnamed, no", false, Answer::No, std::nullopt, true, false},
    {"unnamed, yes, named in dialog", false, Answer::Yes, "saved", true, true},
    {"unnamed, yes, dialog cancelled", false, Answer::Yes, std::nullopt, false, false},
};

TEST_F(ProjectFilesTest, OpenAsksBeforeDroppingChanges) {
    for (const AskCase& c : kAskCases) {
        SCOPED_TRACE(c.label);
        ProjectChanged = false;
        ASSERT_TRUE(NewProjectCommand());
        const std::string other = MakeProjectFile("other.kvl", "7");
        ASSERT_TRUE(NewProjectCommand());
        std::string current;
        if (c.named) current = MakeProjectFile("current.kvl", "1");
        fs::remove(Project("saved.kvl"));
        SetProjectValue("TestThick", Null, Null, "99");
        ProjectChanged = true;
        const std::string workBefore = ReadFile(WorkFilePath());
        dialogs.calls.clear();
        dialogs.answers = {c.answer};
        dialogs.inputs = {c.saveAs ? std::optional<std::string>(Project(*c.saveAs)) : std::nullopt};

        EXPECT_EQ(OpenProject(other), c.proceeds);
        ASSERT_FALSE(dialogs.calls.empty());
        EXPECT_EQ(dialogs.calls[0].text,
                  "The contents of " + (c.named ? current : std::string("<unnamed project>")) +
                      " has changed. Do you want to save your changes?");
        EXPECT_EQ(dialogs.calls[0].buttons, kv::sys::Buttons::YesNoCancel);
        EXPECT_EQ(dialogs.calls[0].icon, kv::sys::Icon::Exclamation);
        EXPECT_EQ(dialogs.calls[0].title, "Karvel");
        if (c.proceeds) {
            EXPECT_EQ(ProjectFileName, other);
            EXPECT_EQ(GetProjectRValue("TestThick"), 7.0);
        } else {
            EXPECT_EQ(ProjectFileName, current);
            EXPECT_TRUE(ProjectChanged);
            EXPECT_EQ(GetProjectRValue("TestThick"), 99.0);
            EXPECT_EQ(ReadFile(WorkFilePath()), workBefore);
            SetProjectValue("TestThick", Null, Null, "98");  // still editable
            EXPECT_EQ(GetProjectRValue("TestThick"), 98.0);
        }
        const std::string savedTo =
            c.named ? current : (c.saveAs ? Project("saved.kvl") : std::string());
        if (!savedTo.empty()) {
            ProjectChanged = false;
            ASSERT_TRUE(OpenProject(savedTo));
            EXPECT_EQ(GetProjectRValue("TestThick"), c.changesSaved ? 99.0 : 1.0);
        }
    }
}

TEST_F(ProjectFilesTest, NewProjectAsksBeforeDroppingAnUnnamedChangedProject) {
    for (const AskCase& c : kAskCases) {
        if (c.named) continue;
        SCOPED_TRACE(c.label);
        ProjectChanged = false;
        ASSERT_TRUE(NewProjectCommand());
        fs::remove(Project("saved.kvl"));
        SetProjectValue("TestThick", Null, Null, "99");
        ProjectChanged = true;
        dialogs.calls.clear();
        dialogs.answers = {c.answer};
        dialogs.inputs = {c.saveAs ? std::optional<std::string>(Project(*c.saveAs)) : std::nullopt};
        EXPECT_EQ(NewProjectCommand(), c.proceeds);
        ASSERT_FALSE(dialogs.calls.empty());
        EXPECT_EQ(dialogs.calls[0].text,
                  "The contents of <unnamed project> has changed. Do you want to save your "
                  "changes?");
        EXPECT_EQ(GetProjectRValue("TestThick"), c.proceeds ? 0.0 : 99.0);
        EXPECT_EQ(ProjectFileName, "");
        EXPECT_EQ(fs::exists(Project("saved.kvl")), c.changesSaved);
    }
    // An unchanged unnamed project is dropped without a question.
    dialogs.calls.clear();
    ProjectChanged = false;
    EXPECT_TRUE(NewProjectCommand());
    EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(ProjectFilesTest, CancelledOpenDialogChangesNothing) {
    const std::string path = MakeProjectFile("kept.kvl", "5");
    SetProjectValue("TestThick", Null, Null, "6");
    ProjectChanged = true;
    const std::string workBefore = ReadFile(WorkFilePath());
    const auto recentBefore = RecentFiles();
    dialogs.inputs = {std::nullopt};
    OpenProjectDialog();
    const auto& call = dialogs.calls.back();
    EXPECT_EQ(call.kind, kv::sys::ScriptedDialogs::Call::Kind::OpenFile);
    EXPECT_EQ(call.file.filter, "KVL projects (*.kvl)|*.kvl|All Files (*.*)|*.*");
    EXPECT_EQ(call.file.initialDir, ProjectsFolder());
    EXPECT_TRUE(ProjectIsOpen());
    EXPECT_EQ(ProjectFileName, path);
    EXPECT_TRUE(ProjectChanged);
    EXPECT_EQ(GetProjectRValue("TestThick"), 6.0);
    EXPECT_EQ(ReadFile(WorkFilePath()), workBefore);
    EXPECT_EQ(RecentFiles(), recentBefore);
}

TEST_F(ProjectFilesTest, OpenDialogOpensAndRecordsTheChosenFile) {
    const std::string path = MakeProjectFile("chosen.kvl", "5");
    ASSERT_TRUE(NewProjectCommand());
    dialogs.inputs = {path};
    OpenProjectDialog();
    EXPECT_EQ(ProjectFileName, path);
    EXPECT_EQ(GetProjectRValue("TestThick"), 5.0);
    EXPECT_EQ(RecentFiles()[0], path);
}

// ---- a file is checked to be a project before anything is replaced

TEST_F(ProjectFilesTest, NonProjectFilesAreRefusedAndTheOpenProjectStays) {
    const std::string current = MakeProjectFile("current.kvl", "3");
    SetProjectValue("TestThick", Null, Null, "4");
    ProjectChanged = true;

    const std::string text = dir.file("notes.kvl");
    std::ofstream(text) << "not a database at all, just some text that is long enough\n";
    const std::string empty = dir.file("empty.kvl");
    std::ofstream(empty).close();
    const std::string otherDb = dir.file("other.kvl");
    {
        auto db = kv::db::Database::Create(otherDb);
        db->Execute("CREATE TABLE Something (A TEXT)");
        db->Close();
    }
    const std::string missing = dir.file("missing.kvl");
    // Schema readable, data pages malformed: every page after the first overwritten.
    const std::string damaged = dir.file("damaged.kvl");
    {
        std::string bytes = ReadFile(current);
        const size_t pageSize =
            (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
        for (size_t i = pageSize; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5 ^ i);
        std::ofstream(damaged, std::ios::binary) << bytes;
    }
    // Pages sound, but the index of table Project names other rows than the table holds: the
    // index's root swapped with that of a partial index over one name.
    const std::string staleIndex = dir.file("staleindex.kvl");
    {
        fs::copy_file(current, staleIndex);
        auto db = kv::db::Database::Open(staleIndex);
        db->Execute(
            "CREATE UNIQUE INDEX Spare ON Project (Name, Dim1, Dim2) WHERE Name = 'TestThick'");
        auto root = [&](const char* index) {
            return std::to_string(
                db->Scalar("SELECT rootpage FROM sqlite_master WHERE name = ?", {Variant(index)})
                    .integer());
        };
        const std::string lookup = root("Project__Lookup"), spare = root("Spare");
        const std::string swap =
            "PRAGMA writable_schema = ON; UPDATE sqlite_master SET rootpage = " + spare +
            " WHERE name = 'Project__Lookup'; UPDATE sqlite_master SET "
            "rootpage = " +
            lookup + " WHERE name = 'Spare';";
        ASSERT_EQ(sqlite3_exec(db->Handle(), swap.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        db->Close();
    }
    // A table Project whose rows cannot be read by key with their numbers.
    const std::string noValueColumn = dir.file("novalue.kvl");
    {
        auto db = kv::db::Database::Create(noValueColumn);
        db->Execute(
            "CREATE TABLE Project (Name TEXT COLLATE NOCASE NOT NULL, Dim1 INTEGER, Dim2 INTEGER, "
            "SValue TEXT)");
        db->Execute("CREATE UNIQUE INDEX Project__Lookup ON Project (Name, Dim1, Dim2)");
        db->Execute("INSERT INTO Project VALUES ('TestThick', NULL, NULL, '5')");
        db->Close();
    }
    const std::string noDim2Column = dir.file("nodim2.kvl");
    {
        auto db = kv::db::Database::Create(noDim2Column);
        db->Execute(
            "CREATE TABLE Project (Name TEXT COLLATE NOCASE NOT NULL, Dim1 INTEGER, RValue "
            "DOUBLE, SValue TEXT)");
        db->Execute("CREATE UNIQUE INDEX Project__Lookup ON Project (Name, Dim1)");
        db->Close();
    }

    // No plain files at all: each is said for what it is.
    const std::string fifo = dir.file("pipe.kvl");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string loop = dir.file("loop.kvl");
    fs::create_symlink(dir.file("loop2.kvl"), loop);
    fs::create_symlink(loop, dir.file("loop2.kvl"));

    struct Case {
        std::string path;
        std::string message;
    };
    const std::vector<Case> cases = {
        {text, "File " + text + " is not a brax file"},
        {empty, "File " + empty + " is not a brax file"},
        {otherDb, "File " + otherDb + " is not a brax file"},
        {missing, "Error loading from " + missing + ": File not found"},
        {dir.str(), "Error loading from " + dir.str() + ": It is a folder, not a file"},
        {fifo, "Error loading from " + fifo + ": It is a named pipe (FIFO), not a file"},
        {"/dev/zero", "Error loading from /dev/zero: It is a device, not a file"},
        {loop, "Error loading from " + loop + ": The path leads round a loop of symbolic links"},
        {damaged, "Error loading from " + damaged + ": The file is damaged"},
        {staleIndex, "Error loading from " + staleIndex + ": The file is damaged"},
        {noValueColumn, "File " + noValueColumn +
                            " is not a brax file: its table Project has no column RValue, so its "
                            "values cannot be read."},
        {noDim2Column, "File " + noDim2Column +
                           " is not a brax file: its table Project has no column Dim2, so its "
                           "values cannot be read."},
    };
    const std::string workBefore = ReadFile(WorkFilePath());
    const auto recentBefore = RecentFiles();
    for (const Case& c : cases) {
        const std::string fileBefore = ReadFile(c.path);
        dialogs.calls.clear();
        dialogs.inputs = {c.path};
        OpenProjectDialog();  // through the dialog: a refused file is not recorded either
        ASSERT_EQ(dialogs.Messages().size(), 1u) << c.path;
        EXPECT_EQ(dialogs.Messages()[0], c.message);
        EXPECT_EQ(dialogs.LastMessage()->title, "Karvel");
        EXPECT_EQ(ProjectFileName, current);
        EXPECT_TRUE(ProjectChanged);
        EXPECT_EQ(ReadFile(WorkFilePath()), workBefore);
        EXPECT_EQ(ReadFile(c.path), fileBefore);  // the refused file is left as it was
        EXPECT_EQ(RecentFiles(), recentBefore);
        EXPECT_EQ(GetProjectRValue("TestThick"), 4.0);
    }
    SetProjectValue("TestThick", Null, Null, "8");
    EXPECT_EQ(GetProjectRValue("TestThick"), 8.0);
}

// ---- projects saved before the template grew keep working

TEST_F(ProjectFilesTest, OpeningAProjectAddsTheTemplateRowsItLacks) {
    const std::vector<std::string> templateKeys = Keys();
    SetProjectValue("TestThick", Null, Null, "4");
    SetProjectValue("TestArr", 1, Null, "text");
    SetProjectRValueAt("TestArr", 2, 2, 6.5);
    const std::string full = Project("full.kvl");
    ASSERT_TRUE(SaveProject(full));

    struct Case {
        const char* what;
        const char* removeRows;  // run on a copy of the saved project
        bool valuesKept;
    };
    const std::vector<Case> cases = {
        {"saved before some variables existed",
         "DELETE FROM Project WHERE Name IN ('TestPlain', 'InitialUnit') OR (Name = 'TestArr' AND "
         "Dim2 = 2 AND Dim1 = 1)",
         true},
        {"no rows at all", "DELETE FROM Project", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(NewProjectCommand());
        const std::string old = Project("old.kvl");
        fs::copy_file(full, old, fs::copy_options::overwrite_existing);
        {
            auto db = kv::db::Database::Open(old);
            db->Execute(c.removeRows);
            db->Close();
        }
        dialogs.calls.clear();
        ASSERT_TRUE(OpenProject(old));
        EXPECT_TRUE(dialogs.calls.empty());
        EXPECT_FALSE(ProjectChanged);
        EXPECT_EQ(Keys(), templateKeys);
        EXPECT_EQ(GetProjectRValue("TestThick"), c.valuesKept ? 4.0 : 0.0);
        EXPECT_EQ(GetProjectValueText("TestArr", 1, Null), c.valuesKept ? "text" : "");
        EXPECT_EQ(GetProjectRValueAt("TestArr", 2, 2), c.valuesKept ? 6.5 : 0.0);
        // An added row takes edits like any other, and they are saved.
        SetProjectValue("TestPlain", Null, Null, "2.5");
        SetProjectRValueAt("TestArr", 1, 2, 8.0);
        EXPECT_TRUE(dialogs.calls.empty());
        ASSERT_TRUE(SaveProject(old));
        ASSERT_TRUE(NewProjectCommand());
        ASSERT_TRUE(OpenProject(old));
        EXPECT_EQ(GetProjectRValue("TestPlain"), 2.5);
        EXPECT_EQ(GetProjectRValueAt("TestArr", 1, 2), 8.0);
    }
}

// A stored value that is no number (a damaged or hand-edited file) opens empty, and the open
// names each such variable once.
TEST_F(ProjectFilesTest, OpeningTellsOnceWhichValuesAreNoNumbers) {
    SetProjectValue("TestThick", Null, Null, "4");
    SetProjectValue("TestPlain", Null, Null, "2.5");
    const std::string path = Project("edited.kvl");
    ASSERT_TRUE(SaveProject(path));
    ASSERT_TRUE(NewProjectCommand());
    {
        auto db = kv::db::Database::Open(path);
        db->Execute("UPDATE Project SET RValue = 9e999 WHERE Name = 'TestThick'");
        db->Execute("UPDATE Project SET RValue = 'nan' WHERE Name = 'TestArr'");
        db->Execute("UPDATE Project SET RValue = -9e999 WHERE Name = 'TestNoUnit'");
        db->Close();
    }
    dialogs.calls.clear();
    ASSERT_TRUE(OpenProject(path));
    EXPECT_EQ(dialogs.Messages(),
              std::vector<std::string>{"These values of " + path +
                                       " are not numbers and are left empty: TestArr, TestArr 1, "
                                       "TestArr 1 2, TestArr 2 2, TestNoUnit, TestThick."});
    EXPECT_EQ(GetProjectValueText("TestThick", Null, Null), "");
    EXPECT_EQ(GetProjectValueText("TestArr", 1, 2), "");
    EXPECT_TRUE(ProjectValueUnreadable("TestThick", Null, Null));
    EXPECT_TRUE(ProjectValueUnreadable("TestArr", 1, 2));
    EXPECT_FALSE(ProjectValueUnreadable("TestPlain", Null, Null));
    EXPECT_EQ(GetProjectValueText("TestPlain", Null, Null), "2.5");
}

// A stored number no box can show and take back (the largest double, whose shown figure reads
// back past it; a figure of hundreds of digits; a number too small for a double's precision) is
// named when the project opens, in either unit system, and kept as stored; large and small
// figures a box shows, and values no box shows, are not named.
TEST_F(ProjectFilesTest, OpeningTellsWhichNumbersNoBoxCanShow) {
    struct Case {
        const char* name;
        Variant dim1, dim2;
        double value;
    };
    const std::vector<Case> cases = {
        {"InitialQuantity", Variant(3), Variant(1), 1.7976931348623157e308},  // reads back past it
        {"TestPlain", Null, Null, 4.9e-324},
        {"TestArr", Null, Null, -1e300},
        {"TestArr", Variant(1), Null, 999999999999.0},  // twelve digits show whole
        {"TestArr", Variant(1), Variant(2), 1e-300},    // shows as 0.0, as any tiny figure
        {"TestNoUnit", Null, Null, 4e15},
        {"TestThick", Null, Null, 1e14},  // 2.54e15 mm in metric
        {"Orphan", Null, Null, 1e300},    // no box shows it
    };
    const std::string path = Project("extreme.kvl");
    ASSERT_TRUE(SaveProject(path));
    ASSERT_TRUE(NewProjectCommand());
    {
        auto db = kv::db::Database::Open(path);
        for (const Case& c : cases) {
            kv::db::Statement update(
                db->Handle(),
                "UPDATE Project SET RValue = ?1 WHERE Name = ?2 AND Dim1 IS ?3 AND Dim2 IS ?4");
            update.BindAll({Variant(c.value), Variant(c.name), c.dim1, c.dim2});
            ASSERT_EQ(update.Run(), 1) << c.name;
        }
        db->Close();
    }
    for (const int metric : {0, -1}) {
        SCOPED_TRACE(metric ? "metric before" : "english before");
        ASSERT_TRUE(NewProjectCommand());
        MetricFlag = metric;
        dialogs.calls.clear();
        ASSERT_TRUE(OpenProject(path));
        EXPECT_EQ(dialogs.Messages(),
                  std::vector<std::string>{"These values of " + path +
                                           " are numbers too large or too small for their boxes "
                                           "to show and take back; they are kept as stored: "
                                           "InitialQuantity 3 1, TestArr, TestNoUnit, TestPlain, "
                                           "TestThick."});
        for (const Case& c : cases) {
            EXPECT_EQ(GetProjectRawRValueAt(c.name, c.dim1, c.dim2), Variant(c.value)) << c.name;
        }
        EXPECT_EQ(MetricFlag, 0);  // as the file was saved
    }
}

TEST_F(ProjectFilesTest, TheUnreadableMessageNamesAtMostTwentyVariables) {
    std::vector<std::string> names;
    for (int i = 0; i < 23; ++i) names.push_back("V" + std::to_string(i));
    const std::string told = UnreadableValuesMessage("/p.kvl", names);
    EXPECT_NE(told.find("V19 and 3 more."), std::string::npos) << told;
    EXPECT_EQ(told.find("V20"), std::string::npos) << told;
}

// ---- saving writes a whole file or nothing

TEST_F(ProjectFilesTest, FailedSaveSaysSoAndKeepsTheProject) {
    const std::string blocked = Project("blocked.kvl");
    fs::create_directories(blocked + "/inside");  // a folder where the file should go
    const std::string noFolder = dir.file("no/such/folder/p.kvl");
    SetProjectValue("TestThick", Null, Null, "12");
    ProjectChanged = true;
    for (const std::string& target : {blocked, noFolder}) {
        dialogs.calls.clear();
        const std::string workBefore = ReadFile(WorkFilePath());
        EXPECT_FALSE(SaveProject(target));
        ASSERT_EQ(dialogs.Messages().size(), 1u);
        EXPECT_EQ(dialogs.Messages()[0].rfind("Error saving to " + target + ": ", 0), 0u)
            << dialogs.Messages()[0];
        EXPECT_TRUE(ProjectIsOpen());
        EXPECT_TRUE(ProjectChanged);
        EXPECT_EQ(ProjectFileName, "");
        EXPECT_EQ(GetProjectRValue("TestThick"), 12.0);
        EXPECT_TRUE(fs::exists(WorkFilePath()));
        EXPECT_EQ(RecentFiles(), std::vector<std::string>(4));
    }
    EXPECT_TRUE(fs::is_directory(blocked + "/inside"));
    EXPECT_TRUE(TempLeftovers(ProjectsFolder()).empty());
    SetProjectValue("TestThick", Null, Null, "13");
    EXPECT_EQ(GetProjectRValue("TestThick"), 13.0);
}

TEST_F(ProjectFilesTest, SaveReplacesAnExistingFileWholly) {
    const std::string path = Project("over.kvl");
    std::ofstream(path) << std::string(200000, 'x');  // longer than the project
    SetProjectValue("TestThick", Null, Null, "3");
    ASSERT_TRUE(SaveProject(path));
    EXPECT_EQ(ReadFile(path), ReadFile(WorkFilePath()));
    EXPECT_TRUE(TempLeftovers(ProjectsFolder()).empty());
}

TEST_F(ProjectFilesTest, SavingThroughASymbolicLinkWritesItsTargetAndKeepsTheLink) {
    fs::create_directories(dir.file("elsewhere"));
    struct Case {
        const char* what;
        std::string link;    // the path the user saves to
        std::string target;  // the file that must receive the project
        std::vector<std::pair<std::string, std::string>> links;  // link -> what it points to
    };
    const std::vector<Case> cases = {
        {"relative link",
         Project("rel.kvl"),
         Project("real1.kvl"),
         {{Project("rel.kvl"), "real1.kvl"}}},
        {"absolute link into another folder",
         Project("abs.kvl"),
         dir.file("elsewhere/real2.kvl"),
         {{Project("abs.kvl"), dir.file("elsewhere/real2.kvl")}}},
        {"link to a link",
         Project("chain.kvl"),
         dir.file("elsewhere/real3.kvl"),
         {{Project("chain.kvl"), "../elsewhere/hop.kvl"},
          {dir.file("elsewhere/hop.kvl"), "real3.kvl"}}},
        {"link whose target does not exist yet",
         Project("dangling.kvl"),
         Project("real4.kvl"),
         {{Project("dangling.kvl"), "real4.kvl"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) != "link whose target does not exist yet") {
            std::ofstream(c.target) << "old project";
        }
        for (const auto& [link, to] : c.links) fs::create_symlink(to, link);
        SetProjectValue("TestThick", Null, Null, "21");
        ASSERT_TRUE(SaveProject(c.link));
        for (const auto& [link, to] : c.links) {
            EXPECT_TRUE(fs::is_symlink(link)) << link;
            EXPECT_EQ(fs::read_symlink(link).string(), to);
        }
        EXPECT_EQ(ReadFile(c.target), ReadFile(WorkFilePath()));
        EXPECT_EQ(ProjectFileName, c.link);
        EXPECT_TRUE(TempLeftovers(ProjectsFolder()).empty());
        EXPECT_TRUE(TempLeftovers(dir.file("elsewhere")).empty());
        ASSERT_TRUE(NewProjectCommand());
        ASSERT_TRUE(OpenProject(c.link));
        EXPECT_EQ(GetProjectRValue("TestThick"), 21.0);
    }
}

TEST_F(ProjectFilesTest, SavingOverAReadOnlyFileIsRefusedAndChangesNothing) {
    const std::string path = MakeProjectFile("locked.kvl", "1");
    ::chmod(path.c_str(), 0444);
    const std::string fileBefore = ReadFile(path);
    SetProjectValue("TestThick", Null, Null, "2");
    ProjectChanged = true;
    dialogs.calls.clear();
    for (const bool throughClose : {false, true}) {
        SCOPED_TRACE(throughClose ? "write back on close" : "save");
        dialogs.calls.clear();
        if (throughClose) {
            std::string name = ProjectFileName;
            EXPECT_FALSE(CloseProject(name));
        } else {
            EXPECT_FALSE(SaveProject(path));
        }
        ASSERT_EQ(dialogs.Messages().size(), 1u);
        EXPECT_EQ(dialogs.Messages()[0], "Error saving to " + path + ": Permission denied");
        EXPECT_EQ(ReadFile(path), fileBefore);
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        EXPECT_TRUE(ProjectIsOpen());
        EXPECT_TRUE(ProjectChanged);
        EXPECT_EQ(ProjectFileName, path);
        EXPECT_EQ(GetProjectRValue("TestThick"), 2.0);
        EXPECT_TRUE(TempLeftovers(ProjectsFolder()).empty());
    }
    // Made writable again, the same save goes through.
    ::chmod(path.c_str(), 0644);
    ASSERT_TRUE(SaveProject(path));
    EXPECT_EQ(ReadFile(path), ReadFile(WorkFilePath()));
}

// A save removes the temporary files killed saves into its folder left behind, also that of a
// Save As under a name never saved again, and nothing else: not another program's files however
// they are named (a name of the program's pattern alone tells nothing: only a database is a
// save's), not a temporary of a save that may still run, not another folder's.
TEST_F(ProjectFilesTest, ASaveRemovesTemporaryFilesThatAKilledSaveLeftBehind) {
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(24);
    const std::string half = HalfASave();
    const std::string text = std::string(50000, 'p');
    struct Leftover {
        std::string name;
        std::string content;
        bool stale;  // written before this program started
        bool removed;
    };
    const std::vector<Leftover> files = {
        {"road.kvl.karveltmp-Ab12Cd", half, true, true},
        {"road.kvl.karveltmp-000000", half, true, true},
        {"road.kvl.karveltmp-Zz99Yy", half, false, false},  // may be another copy's save
        {"report.docx.kvtmp-final2", text, true, false},    // another program's file
        {"road.kvl.kvtmp-Ab12Cd", half, true, false},       // not this program's name
        {"other.kvl.karveltmp-Ab12Cd", half, true, true},   // a Save As never saved again
        {"notes.karveltmp-short", half, true, false},       // not the pattern
        {"road.kvl.karveltmp-toolong1", half, true, false},
        {"karveltmp-ABCDEF.kvl", half, true, false},
        {"notes.txt.karveltmp-Ab12Cd", half, true, false},  // no project file's: another's, kept
        {"Notes.KVL.karveltmp-Ab12Cd", half, true, true},   // a project file's in another case
        // The program's pattern, but a user's text: no database, so no save's.
        {"Road 12.kvl.karveltmp-backup", text, true, false},
        {"road.kvl.karveltmp-Draft1", text, true, false},
        {"other.kvl.karveltmp-Ab12Cd7", half, true, false},  // seven characters
        {"road.kvl.karveltmp-Empty0", "", true, false},      // nothing tells whose it is
    };
    for (const Leftover& f : files) {
        std::ofstream(Project(f.name), std::ios::binary) << f.content;
        if (f.stale) fs::last_write_time(Project(f.name), longAgo);
    }
    fs::create_directories(Project("road.kvl.karveltmp-Qq11Qq"));
    fs::last_write_time(Project("road.kvl.karveltmp-Qq11Qq"), longAgo);
    fs::create_directories(Project("elsewhere"));
    std::ofstream(Project("elsewhere/other.kvl.karveltmp-Ab12Cd"), std::ios::binary) << half;
    fs::last_write_time(Project("elsewhere/other.kvl.karveltmp-Ab12Cd"), longAgo);

    ASSERT_TRUE(SaveProject(Project("road.kvl")));
    for (const Leftover& f : files) {
        EXPECT_EQ(fs::exists(Project(f.name)), !f.removed) << f.name;
        if (!f.removed) EXPECT_EQ(ReadFile(Project(f.name)), f.content) << f.name;
    }
    EXPECT_TRUE(fs::is_directory(Project("road.kvl.karveltmp-Qq11Qq")));
    EXPECT_TRUE(fs::exists(Project("elsewhere/other.kvl.karveltmp-Ab12Cd")));
    EXPECT_EQ(ReadFile(Project("road.kvl")), ReadFile(WorkFilePath()));
}

// A save that fails removes no file but its own temporary: the stale temporaries of its folder,
// the program's own included, stay as they were.
TEST_F(ProjectFilesTest, AFailedSaveRemovesNoTemporaryOfItsFolder) {
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(24);
    const std::string target = MakeProjectFile("x.kvl", "2");
    const std::vector<std::string> leftovers = {"x.kvl.karveltmp-Ab12Cd",
                                                "other.kvl.karveltmp-Zq81Pw"};
    for (const std::string& name : leftovers) {
        std::ofstream(Project(name), std::ios::binary) << HalfASave();
        fs::last_write_time(Project(name), longAgo);
    }
    ::chmod(target.c_str(), 0444);
    dialogs.calls.clear();
    EXPECT_FALSE(SaveProject(target));
    ::chmod(target.c_str(), 0644);
    EXPECT_EQ(dialogs.Messages(),
              std::vector<std::string>{"Error saving to " + target + ": Permission denied"});
    for (const std::string& name : leftovers) EXPECT_TRUE(fs::exists(Project(name))) << name;
}

// Opening a project removes the temporary files a killed save of that file left behind, also
// when it is opened through a link (a save writes beside the file the link leads to), and
// nothing else.
TEST_F(ProjectFilesTest, OpeningAProjectRemovesTheTemporaryFilesOfItsKilledSaves) {
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(24);
    const std::string road = MakeProjectFile("road.kvl", "3");
    fs::create_symlink("road.kvl", Project("link.kvl"));
    struct Leftover {
        std::string name;
        bool removed;
    };
    const std::vector<Leftover> files = {
        {"road.kvl.karveltmp-Ab12Cd", true},    {"road.kvl.karveltmp-RP9Ze9", true},
        {"link.kvl.karveltmp-Ab12Cd", false},    // no save of the link writes beside it
        {"report.docx.kvtmp-final2", false},     // another program's file
        {"other.kvl.karveltmp-Ab12Cd", false},   // another file's
        {"road.kvl.karveltmp-toolong1", false},  // not the pattern
    };
    for (const char* opened : {"road.kvl", "link.kvl"}) {
        SCOPED_TRACE(opened);
        ASSERT_TRUE(NewProjectCommand());
        // The program's name but a user's text: no save's, kept.
        std::ofstream(Project("road.kvl.karveltmp-backup")) << "notes";
        fs::last_write_time(Project("road.kvl.karveltmp-backup"), longAgo);
        for (const Leftover& f : files) {
            std::ofstream(Project(f.name), std::ios::binary) << HalfASave();
            fs::last_write_time(Project(f.name), longAgo);
        }
        ASSERT_TRUE(OpenProject(Project(opened)));
        EXPECT_EQ(GetProjectRValue("TestThick"), 3.0);
        for (const Leftover& f : files)
            EXPECT_EQ(fs::exists(Project(f.name)), !f.removed) << f.name;
        EXPECT_EQ(ReadFile(Project("road.kvl.karveltmp-backup")), "notes");
    }
    EXPECT_TRUE(fs::is_regular_file(road));
}

TEST_F(ProjectFilesTest, FailedWriteBackNeverDeletesTheWorkFile) {
    const std::string path = MakeProjectFile("gone.kvl", "1");
    SetProjectValue("TestThick", Null, Null, "77");
    ProjectChanged = true;
    fs::remove(path);
    fs::create_directories(path + "/inside");  // writing back must fail now
    dialogs.calls.clear();
    EXPECT_FALSE(NewProjectCommand());
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].rfind("Error saving to " + path + ": ", 0), 0u);
    EXPECT_TRUE(fs::exists(WorkFilePath()));
    EXPECT_TRUE(ProjectIsOpen());
    EXPECT_EQ(ProjectFileName, path);
    EXPECT_TRUE(ProjectChanged);
    EXPECT_EQ(GetProjectRValue("TestThick"), 77.0);

    std::string name = ProjectFileName;
    EXPECT_FALSE(CloseProject(name));
    EXPECT_TRUE(fs::exists(WorkFilePath()));
    EXPECT_EQ(GetProjectRValue("TestThick"), 77.0);

    // Once the target can be written again, closing writes it and removes the work file.
    fs::remove_all(path);
    name = ProjectFileName;
    ASSERT_TRUE(CloseProject(name));
    EXPECT_EQ(name, "");
    EXPECT_EQ(ProjectFileName, "");
    EXPECT_FALSE(fs::exists(WorkFilePath()));
    EXPECT_FALSE(ProjectIsOpen());
    ASSERT_TRUE(OpenProject(path));
    EXPECT_EQ(GetProjectRValue("TestThick"), 77.0);
}

TEST_F(ProjectFilesTest, CloseDropsAnUnnamedProject) {
    SetProjectValue("TestThick", Null, Null, "5");
    std::string name;
    ASSERT_TRUE(CloseProject(name));
    EXPECT_FALSE(fs::exists(WorkFilePath()));
    EXPECT_FALSE(ProjectIsOpen());
    EXPECT_EQ(GetProjectValueText("TestThick", Null, Null), "");
}

// ---- two programs never share one work file

TEST_F(ProjectFilesTest, ASecondProgramIsToldTheWorkFileIsInUse) {
    const std::string path = MakeProjectFile("mine.kvl", "5");
    SetProjectValue("TestThick", Null, Null, "6");
    ASSERT_TRUE(HoldsWorkFileLock());
    const std::string workBefore = ReadFile(WorkFilePath());

    // A second process: its own lock attempt fails and it leaves the work file alone.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The inherited descriptor is this process's copy of the parent's lock; drop it.
        ReleaseWorkFileLock();
        kv::sys::ScriptedDialogs childDialogs;
        kv::sys::SetDialogs(&childDialogs);
        const bool acquired = AcquireWorkFileLock();
        const bool opened = OpenProject(path);
        bool made = true;
        try {
            made = NewProject();
        } catch (...) {
        }
        const bool told = !childDialogs.Messages().empty() &&
                          childDialogs.Messages()[0] == WorkFileInUseMessage();
        _exit(!acquired && !opened && !made && told ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadFile(WorkFilePath()), workBefore);
    EXPECT_EQ(GetProjectRValue("TestThick"), 6.0);
}

// Another running copy (here: a lock on its own open file description, as another process
// holds it) has the project open: this one may neither open it nor save over it.
TEST_F(ProjectFilesTest, AProjectOpenInAnotherRunningCopyIsRefused) {
    const std::string path = MakeProjectFile("shared.kvl", "5");
    const std::string saved = ReadFile(path);
    ASSERT_TRUE(NewProjectCommand());
    EXPECT_FALSE(HoldsProjectLock(path)) << "closing releases the lock";
    ProjectFileLock::Attempt other = ProjectFileLock::Take(path);
    ASSERT_EQ(other.state, ProjectFileLock::State::Held);
    SetProjectValue("TestThick", Null, Null, "7");
    dialogs.calls.clear();
    EXPECT_FALSE(OpenProject(path));
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{ProjectInUseMessage(path)});
    EXPECT_TRUE(ProjectIsOpen());
    EXPECT_EQ(GetProjectRValue("TestThick"), 7.0);
    dialogs.calls.clear();
    EXPECT_FALSE(SaveProject(path));
    EXPECT_EQ(dialogs.Messages(),
              std::vector<std::string>{"Error saving to " + path + ": " + kProjectInUse});
    EXPECT_EQ(ReadFile(path), saved);
    other.lock.reset();
    // Released there: opened and locked here.
    dialogs.calls.clear();
    ASSERT_TRUE(OpenProject(path));
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_EQ(ProjectFileLock::Take(path).state, ProjectFileLock::State::InUse);
}

// A program that was killed holds no lock: the project it had open opens here (a lock file an
// older version left beside it changes nothing), and is locked by this program until it is
// closed or saved under another name.
TEST_F(ProjectFilesTest, AKilledProgramsProjectOpensAndItsLockFollowsTheSaves) {
    const std::string path = MakeProjectFile("left.kvl", "5");
    const std::string renamed = Project("renamed.kvl");
    ASSERT_TRUE(NewProjectCommand());
    std::ofstream(dir.file("Projects/.left.kvl.lock")) << "12345";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ProjectFileLock::Attempt held = ProjectFileLock::Take(path);
        if (held.state == ProjectFileLock::State::Held) ::kill(::getpid(), SIGKILL);
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the other program took the lock, then was killed";
    dialogs.calls.clear();
    ASSERT_TRUE(OpenProject(path));
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_TRUE(HoldsProjectLock(path));
    ASSERT_TRUE(OpenProject(path)) << "opening the same file again keeps its lock";
    EXPECT_TRUE(HoldsProjectLock(path));
    ASSERT_TRUE(SaveProject(path));
    EXPECT_TRUE(HoldsProjectLock(path)) << "the file a save puts in place is locked";
    EXPECT_EQ(ProjectFileLock::Take(path).state, ProjectFileLock::State::InUse);
    ASSERT_TRUE(SaveProject(renamed));
    EXPECT_TRUE(HoldsProjectLock(renamed));
    EXPECT_FALSE(HoldsProjectLock(path));
    EXPECT_EQ(ProjectFileLock::Take(path).state, ProjectFileLock::State::Held);
    ReleaseProjectLock();
    EXPECT_EQ(ProjectFileLock::Take(renamed).state, ProjectFileLock::State::Held);
}

// A second copy of the program, in a program folder of its own, while this one has a project
// open: whatever name it gives the file (a symbolic link elsewhere, a hard link, a name of the
// longest length a folder allows), it is told the file is in use and may neither open it nor
// save over it.
TEST_F(ProjectFilesTest, ACopyInAnotherProgramFolderIsRefusedTheOpenProjectByAnyName) {
    const std::string longName = std::string(251, 'L') + ".kvl";  // 255 bytes
    kvtest::TempDir elsewhere;
    struct Case {
        const char* what;
        std::string project;  // the file this program has open
        std::string given;    // the name the other copy uses
    };
    const std::vector<Case> cases = {
        {"a symbolic link in another folder", Project("P.kvl"), elsewhere.file("link.kvl")},
        {"a hard link", Project("P.kvl"), Project("hard.kvl")},
        {"a name of 255 bytes", Project(longName), Project(longName)},
    };
    fs::create_symlink(Project("P.kvl"), elsewhere.file("link.kvl"));
    kvtest::TempDir otherFolder;
    fs::create_directories(otherFolder.path() / "DataBase");
    fs::copy_file(TemplatePath(), otherFolder.path() / "DataBase" / "kvlwork.tpl");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(MakeProjectFile(c.project.substr(c.project.rfind('/') + 1), "5") == c.project);
        if (c.given == Project("hard.kvl")) {
            fs::remove(c.given);
            fs::create_hard_link(c.project, c.given);
        }
        const std::string before = ReadFile(c.project);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The other copy: its own program folder and work file, a project of its own.
            ReleaseProjectLock();  // this process's copies of the locks; the parent keeps them
            ReleaseWorkFileLock();
            kv::sys::ScriptedDialogs childDialogs;
            kv::sys::SetDialogs(&childDialogs);
            kv::sys::SetProgramFolder(otherFolder.str());
            bool ok = NewProject();
            SetProjectValue("TestThick", Null, Null, "9");
            ok = ok && !OpenProject(c.given) && !SaveProject(c.given);
            const std::vector<std::string> expected = {
                ProjectInUseMessage(c.given), "Error saving to " + c.given + ": " + kProjectInUse};
            _exit(ok && childDialogs.Messages() == expected ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the other copy opened or saved over the file";
        EXPECT_EQ(ReadFile(c.project), before);
        // This copy's change is saved as it was made.
        SetProjectValue("TestThick", Null, Null, "6");
        ASSERT_TRUE(SaveProject(c.project));
        ASSERT_TRUE(OpenProject(c.project));
        EXPECT_EQ(GetProjectRValue("TestThick"), 6.0);
    }
}

// A project file from elsewhere with SQL of its own: triggers that rewrite values, a view and a
// table a project file does not have. Opening leaves them out and says so; the values are then
// what the program writes, a save writes a file without them, and SQL the program itself adds to
// the open project afterwards still runs.
TEST_F(ProjectFilesTest, AProjectFileRunsNoSqlOfItsOwn) {
    const std::string path = MakeProjectFile("hostile.kvl", "5");
    ASSERT_TRUE(NewProjectCommand());
    {
        auto file = kv::db::Database::Open(path);
        for (const char* sql : {
                 "CREATE TRIGGER Fake AFTER UPDATE ON Project BEGIN UPDATE Project SET "
                 "RValue = 1234567 WHERE Name = 'TestThick'; END",
                 "CREATE TRIGGER Wipe AFTER INSERT ON Project BEGIN DELETE FROM Project; END",
                 "CREATE VIEW Totals AS SELECT * FROM Project", "CREATE TABLE Extra (x)",
                 "CREATE INDEX ExtraX ON Extra (x)",
                 "DELETE FROM Project WHERE Name = 'TestPlain'",  // a row opening adds again
             }) {
            ASSERT_EQ(sqlite3_exec(file->Handle(), sql, nullptr, nullptr, nullptr), SQLITE_OK)
                << sql;
        }
        file->Close();
    }
    dialogs.calls.clear();
    ASSERT_TRUE(OpenProject(path));
    EXPECT_EQ(dialogs.Messages(),
              std::vector<std::string>{LeftOutObjectsMessage(
                  path, {"trigger Fake", "trigger Wipe", "view Totals", "table Extra"})});
    const auto foreign = [](kv::db::Database& database) {
        return database
            .Scalar(
                "SELECT count(*) FROM sqlite_master WHERE type IN ('trigger', 'view') OR "
                "tbl_name = 'Extra'")
            .toDoubleOr(-1);
    };
    EXPECT_EQ(foreign(*ProjectDatabase), 0);
    EXPECT_EQ(GetProjectRValue("TestThick"), 5.0);
    SetProjectValue("TestThick", Null, Null, "8");
    EXPECT_EQ(GetProjectRValue("TestThick"), 8.0);
    EXPECT_EQ(ProjectDatabase->Scalar("SELECT count(*) FROM Project WHERE Name = 'TestPlain'")
                  .toDoubleOr(0),
              1)
        << "the missing row is added, and adding it wipes nothing";
    EXPECT_GT(ProjectRowCount(), 10);
    ASSERT_TRUE(SaveProject(path));
    {
        kv::db::Database::Options options;
        options.readOnly = true;
        auto saved = kv::db::Database::Open(path, options);
        EXPECT_EQ(foreign(*saved), 0);
        saved->Close();
    }

    // The program's own SQL on the open project (as the tests' fault seams add it) runs.
    ASSERT_EQ(sqlite3_exec(ProjectDatabase->Handle(),
                           "CREATE TRIGGER Seam AFTER UPDATE ON Project WHEN NEW.Name = "
                           "'TestThick' BEGIN UPDATE Project SET RValue = 3 WHERE Name = "
                           "'TestPlain'; END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    SetProjectValue("TestThick", Null, Null, "9");
    EXPECT_EQ(GetProjectRValue("TestPlain"), 3.0);
}

TEST_F(ProjectFilesTest, StartingWhileAnotherProgramHoldsTheWorkFile) {
    ResetGlobals();
    kv::sys::SetProgramFolder(dir.str());
    OpenProgramDatabases(dir.str());
    // Another program holds the lock (a lock on its own open file description).
    const int other = ::open(WorkFileLockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    std::ofstream(WorkFilePath()) << "the other program's project";
    dialogs.calls.clear();
    EXPECT_FALSE(NewProject());
    EXPECT_FALSE(OpenProject(TemplatePath()));
    EXPECT_FALSE(ProjectIsOpen());
    ASSERT_EQ(dialogs.Messages().size(), 2u);
    EXPECT_EQ(dialogs.Messages()[0], WorkFileInUseMessage());
    EXPECT_NE(WorkFileInUseMessage().find(WorkFilePath()), std::string::npos);
    EXPECT_EQ(ReadFile(WorkFilePath()), "the other program's project");
    ::close(other);
    EXPECT_TRUE(NewProject());
    EXPECT_TRUE(ProjectIsOpen());
}

// A lock that cannot be taken at all (here a folder in its place) keeps nothing off the work
// file: the program refuses to work on it and says why, instead of sharing it unawares.
TEST_F(ProjectFilesTest, AWorkFileLockThatCannotBeTakenRefusesTheWorkFile) {
    ResetGlobals();
    kv::sys::SetProgramFolder(dir.str());
    OpenProgramDatabases(dir.str());
    fs::remove(WorkFileLockPath());
    fs::create_directories(WorkFileLockPath());
    std::ofstream(WorkFilePath()) << "another program's project";
    dialogs.calls.clear();
    EXPECT_FALSE(NewProject());
    EXPECT_FALSE(OpenProject(TemplatePath()));
    EXPECT_FALSE(ProjectIsOpen());
    const std::string told = WorkFileLockFailedMessage("Is a directory");
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>(2, told));
    EXPECT_NE(told.find(WorkFileLockPath()), std::string::npos);
    EXPECT_EQ(ReadFile(WorkFilePath()), "another program's project");
}

// The work file cannot be opened again after a save (another user holds it): the file was
// written, so the save is not told as failed, and the message says that no project is open.
TEST_F(ProjectFilesTest, ASaveThatWroteItsFileIsNotToldAsFailedWhenTheReopenFails) {
    struct HoldingUi : kvtest::RecordingUi {
        std::shared_ptr<kv::db::Database> other;
        bool hold = false;
        void ProcessEvents() override {
            if (!hold || other) return;
            kv::db::Database::Options options;
            options.exclusive = true;
            other = kv::db::Database::Open(WorkFilePath(), options);
        }
    } holding;
    SetProjectUi(&holding);
    SetProjectValue("TestThick", Null, Null, "41");
    ProjectChanged = true;
    const std::string path = Project("held.kvl");
    dialogs.calls.clear();
    holding.hold = true;
    EXPECT_TRUE(SaveProject(path));
    ASSERT_TRUE(holding.other);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    const std::string told = dialogs.Messages()[0];
    EXPECT_EQ(told.rfind("The project was saved to " + path + ".\n", 0), 0u) << told;
    EXPECT_NE(told.find("No project is open"), std::string::npos) << told;
    EXPECT_EQ(told.find("Error saving"), std::string::npos) << told;
    EXPECT_FALSE(ProjectIsOpen());
    EXPECT_EQ(ProjectFileName, path);
    holding.other->Close();
    holding.other.reset();
    SetProjectUi(&ui);
    ASSERT_TRUE(OpenProject(path));
    EXPECT_EQ(GetProjectRValue("TestThick"), 41.0);
}

}  // namespace
