/*
 * Tests the updater's path helpers and ProcessDataBase, which runs against a scripted dialog
 * object and a fake host so that every message box, file-picker request and progress change is
 * recorded. The ProcessTest fixture builds an installation folder with an old program and database
 * template, a program folder with the new copies and a source database, and points the session's
 * settings at them. Each test queues answers or picker inputs before the single call, then checks
 * the recorded titles and texts, the files on disk and the host's shown, open and ended state.
 * Write faults and folder permissions are changed only around that call and restored right after
 * it.
 */
#include "updater/process.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/db/database.h"
#include "platform/sys/dialogs.h"
#include "platform/sys/replace_file.h"
#include "support/temp_dir.h"
#include "updater_fixture.h"

namespace kv::updater {
namespace {

using kvtest::ProgramText;
using kvtest::ReadText;
using kvtest::WriteProgramDatabase;
using kvtest::WriteText;
using Kind = sys::ScriptedDialogs::Call::Kind;

// Both backslash and slash act as separators, and the text before the last one is kept, so
// "/Karvel" gives "" and "C:\\Apps\\" gives "C:\\Apps". An empty or Null path expects an empty
// Variant, not the empty string that a separator-free name like "Karvel.exe" gives.
TEST(GetFolderOfPathTest, GivesTheTextBeforeTheLastSeparator) {
    struct Case {
        vb::Variant path;
        vb::Variant folder;
    };
    const Case cases[] = {
        {"C:\\Apps\\Karvel\\Karvel.exe", "C:\\Apps\\Karvel"},
        {"C:\\Karvel.exe", "C:"},
        {"Karvel.exe", ""},
        {"C:\\Apps\\", "C:\\Apps"},
        {"/opt/karvel/Karvel", "/opt/karvel"},
        {"/Karvel", ""},
        {"", vb::Variant()},
        {vb::Null, vb::Variant()},
    };
    for (const Case& c : cases) {
        // A Null path has no text to trace, so it is labelled by hand.
        SCOPED_TRACE(c.path.isNull() ? "Null" : c.path.toString());
        EXPECT_EQ(GetFolderOfPath(c.path), c.folder);
    }
}

// Both the extension and the application name are matched as case-sensitive text anywhere in the
// path. That is why "/data/Peltis.mdb/notes.txt" passes although it does not end in ".mdb". An
// empty extension asks only for the name, but an empty path still fails.
TEST(IsFileToUpdateTest, NeedsTheExtensionAndTheApplicationNameCaseSensitively) {
    struct Case {
        const char* path;
        const char* extension;
        const char* application;
        bool passes;
    };
    const Case cases[] = {
        {"/data/Peltis/peltis.mdb", ".mdb", "Peltis", true},
        {"/data/peltis/peltis.mdb", ".mdb", "Peltis", false},
        {"/data/Peltis/peltis.MDB", ".mdb", "Peltis", false},
        {"/data/Peltis.mdb/notes.txt", ".mdb", "Peltis", true},  // anywhere in the path
        {"/opt/Karvel/Karvel", "", "Karvel", true},              // no extension asked for
        {"/opt/Karvel/Karvel", ".exe", "Karvel", false},
        {"", "", "Karvel", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Settings s;
        s.desiredFileExtension = c.extension;
        s.applicationToProcess = c.application;
        EXPECT_EQ(IsFileToUpdate(c.path, s), c.passes);
    }
    // An empty extension turns into the "*" pattern in both halves of the first filter pair.
    EXPECT_EQ(OpenFilter(".mdb"), "Files (*.mdb)|*.mdb|All Files (*.*)|*.*");
    EXPECT_EQ(OpenFilter(""), "Files (*)|*|All Files (*.*)|*.*");
}

// A Karvel installation, Felbrook's folder with the new copies, and the dialogs script.
class ProcessTest : public ::testing::Test {
  protected:
    // The installed program gets mode 0755 so that a later test can check the mode survives a
    // rollback. The production database setting points at the installed program, and the source
    // database is created as a real database with one table.
    void SetUp() override {
        WriteText(Inst("Karvel"), "old program", 0755);
        WriteText(Inst("DataBase/brax.tpl"), "old database");
        WriteText(Prog("Karvel.102"), ProgramText("new program"));
        WriteProgramDatabase(Prog("brax.102"), "new database");
        session.programFolder = temp.file("Felbrook");
        session.settings.applicationToProcess = "Karvel";
        session.settings.desiredFileExtension = "";
        session.settings.prodDatabase = Inst("Karvel");
        session.settings.sourceDatabase = Prog("source.mdb");
        db::Database::Create(Prog("source.mdb"))->Execute("CREATE TABLE T (x INTEGER)");
    }

    std::string Inst(const std::string& name) const { return temp.file("Karvel/" + name); }
    std::string Prog(const std::string& name) const { return temp.file("Felbrook/" + name); }
    // Open-file calls carry no title, so they appear as "<open>". This lets one list show the
    // order of message boxes and pickers.
    std::vector<std::string> Titles() const {
        std::vector<std::string> titles;
        for (const auto& call : dialogs.calls)
            titles.push_back(call.kind == Kind::OpenFile ? "<open>" : call.title);
        return titles;
    }

    kvtest::TempDir temp;
    Session session;
    kvtest::FakeHost host;
    sys::ScriptedDialogs dialogs;
    // Declared after dialogs, so the scripted dialogs are installed for the whole test and
    // uninstalled before the object is destroyed.
    sys::ScopedDialogs guard{&dialogs};
};

TEST_F(ProcessTest, ATypedProgramPathIsConfirmedUpdatedAndTheUserMayLeave) {
    // The first Yes confirms the file and the second accepts leaving the update program.
    dialogs.answers = {sys::Answer::Yes, sys::Answer::Yes};
    ProcessDataBase(session, host, vb::Variant(Inst("Karvel")));

    ASSERT_EQ(Titles(), (std::vector<std::string>{"File Name", "Completed"}));
    EXPECT_EQ(dialogs.calls[0].text,
              "You selected " + Inst("Karvel") + " file to update.\n\rDo you wish to continue?");
    EXPECT_EQ(dialogs.calls[0].buttons, sys::Buttons::YesNo);
    EXPECT_EQ(dialogs.calls[0].icon, sys::Icon::Question);
    EXPECT_EQ(dialogs.calls[1].text,
              "Process completed!\n\rDo you wish to exit the update program?");
    EXPECT_EQ(dialogs.calls[1].icon, sys::Icon::None);
    // The new copy replaces the program, and the old text is kept beside it as Karvel.101.
    EXPECT_EQ(ReadText(Inst("Karvel")), ProgramText("new program"));
    EXPECT_EQ(ReadText(Inst("Karvel.101")), "old program");
    EXPECT_EQ(host.progress.texts.front(), "Processing Karvel.");
    EXPECT_FALSE(host.open);
    EXPECT_TRUE(host.ended);
}

// After "No" to the confirmation nothing changes. After "No" to leaving, the update has already
// happened and the progress window was shown once, but the host is not ended.
TEST_F(ProcessTest, AnsweringNoLeavesEverythingAsItWas) {
    struct Case {
        const char* name;
        std::deque<sys::Answer> answers;
        bool updated;
        bool ended;
    };
    const Case cases[] = {
        {"no to the confirmation", {sys::Answer::No}, false, false},
        {"no to leaving", {sys::Answer::Yes, sys::Answer::No}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the old program, the recorded calls and the host are
        // reset before each one.
        WriteText(Inst("Karvel"), "old program", 0755);
        dialogs.calls.clear();
        dialogs.answers = c.answers;
        host = kvtest::FakeHost();
        ProcessDataBase(session, host, vb::Variant(Inst("Karvel")));
        EXPECT_EQ(ReadText(Inst("Karvel")), c.updated ? ProgramText("new program") : "old program");
        EXPECT_EQ(host.ended, c.ended);
        EXPECT_EQ(host.shown, c.updated ? 1 : 0);
    }
}

// This path holds neither "Karvel" nor its folder, so it fails the name test a picked file must
// pass. Answering No to picking again ends the run without changing the production database
// setting.
TEST_F(ProcessTest, ATypedPathGetsTheNameTestsOfAPickedOne) {
    WriteText(temp.file("elsewhere/notes.txt"), "notes");
    dialogs.answers = {sys::Answer::No};
    ProcessDataBase(session, host, vb::Variant(temp.file("elsewhere/notes.txt")));

    ASSERT_EQ(Titles(), std::vector<std::string>{"Database File"});
    EXPECT_EQ(dialogs.calls[0].text,
              "This is not the correct file to update!\n\rDo you want to specify the file name "
              "again?");
    EXPECT_EQ(dialogs.calls[0].icon, sys::Icon::Question);
    EXPECT_EQ(host.shown, 0);
    EXPECT_EQ(session.settings.prodDatabase, Inst("Karvel"));
}

// A path to a file that does not exist goes straight to the picker. The picker starts in the
// folder of the production database, proposes that file, and builds its filter from the extension.
// A nullopt input stands for the user cancelling, which ends the run.
TEST_F(ProcessTest, ACancelledOpenDialogIsNotAChoice) {
    session.settings.desiredFileExtension = ".kv";
    dialogs.inputs = {std::nullopt};
    ProcessDataBase(session, host, vb::Variant(temp.file("missing")));

    ASSERT_EQ(Titles(), std::vector<std::string>{"<open>"});
    const sys::FileDialogRequest& request = dialogs.calls[0].file;
    EXPECT_EQ(request.filter, "Files (*.kv)|*.kv|All Files (*.*)|*.*");
    EXPECT_EQ(request.initialDir, temp.file("Karvel"));
    EXPECT_EQ(request.fileName, Inst("Karvel"));
    EXPECT_EQ(host.shown, 0);
}

// A Null path opens the picker. The wrong pick is refused, Yes asks again, and the second picker
// starts in the wrong pick's folder. The refused path is nonetheless stored as the production
// database. The second pick passes, and No to the confirmation leaves the program untouched.
TEST_F(ProcessTest, AWrongPickCanBeReplacedAndBecomesTheProposedFile) {
    WriteText(temp.file("other/readme"), "x");
    dialogs.inputs = {temp.file("other/readme"), Inst("Karvel")};
    dialogs.answers = {sys::Answer::Yes, sys::Answer::No};  // pick again; do not continue
    ProcessDataBase(session, host, vb::Variant(vb::Null));

    ASSERT_EQ(Titles(),
              (std::vector<std::string>{"<open>", "Database File", "<open>", "File Name"}));
    EXPECT_EQ(dialogs.calls[2].file.initialDir, temp.file("other"));
    EXPECT_EQ(session.settings.prodDatabase, temp.file("other/readme"));
    EXPECT_EQ(ReadText(Inst("Karvel")), "old program");
}

// The lower-case name passes the name test through the "karvel" folder, yet the application is
// refused only after confirmation. The progress window stays open with its single text.
TEST_F(ProcessTest, AnApplicationOutsideTheListIsRefusedAfterTheConfirmation) {
    session.settings.applicationToProcess = "karvel";
    WriteText(temp.file("karvel/Karvel"), "x");
    ProcessDataBase(session, host, vb::Variant(temp.file("karvel/Karvel")));

    ASSERT_EQ(Titles(), (std::vector<std::string>{"File Name", "Update"}));
    EXPECT_EQ(dialogs.calls[1].text, "We are unable to update this application");
    EXPECT_EQ(dialogs.calls[1].icon, sys::Icon::None);
    // The progress window stays open with its text.
    EXPECT_TRUE(host.open);
    EXPECT_EQ(host.progress.texts, std::vector<std::string>{"Processing karvel."});
}

// Dorvan and Grasco get an Information note and no "Completed" question. With both new copies
// missing, the note names the program file. With only the database copy missing, the program is
// still updated and "Completed" follows.
TEST_F(ProcessTest, OnlyRealWorkEndsWithProcessCompleted) {
    struct Case {
        const char* name;
        std::string application;
        std::vector<std::string> removed;  // new copies taken away first
        std::vector<std::string> titles;
        const char* noteStart;
        sys::Icon noteIcon;
    };
    const Case cases[] = {
        {"Dorvan",
         "Dorvan",
         {},
         {"File Name", "Update"},
         "Dorvan needs no update",
         sys::Icon::Information},
        {"Grasco",
         "Grasco",
         {},
         {"File Name", "Update"},
         "Grasco needs no update",
         sys::Icon::Information},
        {"no new copies",
         "Karvel",
         {"Karvel.102", "brax.102"},
         {"File Name", "Update"},
         "The new program file ",
         sys::Icon::Exclamation},
        {"one new copy",
         "Karvel",
         {"brax.102"},
         {"File Name", "Update", "Completed"},
         "The new program database file ",
         sys::Icon::Exclamation},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed copies are written back at the end of each case, so every case starts from the
        // full set.
        for (const std::string& name : c.removed) std::filesystem::remove(Prog(name));
        // The path holds the application name as a folder so that it passes the name test.
        WriteText(temp.file(c.application + "/Karvel"), "x");
        session.settings.applicationToProcess = c.application;
        dialogs.calls.clear();
        dialogs.answers = {sys::Answer::Yes, sys::Answer::No};
        host = kvtest::FakeHost();

        ProcessDataBase(session, host, vb::Variant(temp.file(c.application + "/Karvel")));

        EXPECT_EQ(Titles(), c.titles);
        ASSERT_GE(dialogs.calls.size(), 2u);
        // rfind with position 0 matches only at the start, so this checks the text begins with the
        // expected note.
        EXPECT_EQ(dialogs.calls[1].text.rfind(c.noteStart, 0), 0u) << dialogs.calls[1].text;
        EXPECT_EQ(dialogs.calls[1].icon, c.noteIcon);
        EXPECT_FALSE(host.open);
        WriteText(Prog("Karvel.102"), ProgramText("new program"));
        WriteProgramDatabase(Prog("brax.102"), "new database");
    }
}

// The hook returns an errno for each written path; here ENOSPC is returned only for the program's
// backup. The previous hook is kept and put back so later tests write normally.
TEST_F(ProcessTest, AFailingCopyIsReportedAndSkipsTheCompletionQuestion) {
    // The disk fills up under the program's backup.
    const sys::WriteFault previous = sys::SetWriteFault(
        [&](const std::string& path) { return path == Inst("Karvel.101") ? ENOSPC : 0; });
    ProcessDataBase(session, host, vb::Variant(Inst("Karvel")));
    sys::SetWriteFault(previous);

    // The copy failure is reported under "Copy table", and since the backup failed first, neither
    // installed file changes.
    ASSERT_EQ(Titles(), (std::vector<std::string>{"File Name", "Copy table"}));
    EXPECT_EQ(dialogs.calls[1].text.rfind("Error in ProcessDataBase!\n\r", 0), 0u);
    EXPECT_NE(dialogs.calls[1].text.find("Karvel.101"), std::string::npos);
    EXPECT_NE(dialogs.calls[1].text.find("No file was replaced."), std::string::npos);
    EXPECT_EQ(ReadText(Inst("Karvel")), "old program");
    EXPECT_EQ(ReadText(Inst("DataBase/brax.tpl")), "old database");
    EXPECT_TRUE(host.open);
    EXPECT_FALSE(host.ended);
}

TEST_F(ProcessTest, AReadOnlyDatabaseFolderReplacesNothingAndSaysSo) {
    // Mode 0555 removes write permission from the database folder. It is restored before any
    // ASSERT so that a failing check cannot leave the folder read-only.
    std::filesystem::permissions(Inst("DataBase"), std::filesystem::perms(0555));
    dialogs.answers = {sys::Answer::Yes};
    ProcessDataBase(session, host, vb::Variant(Inst("Karvel")));
    std::filesystem::permissions(Inst("DataBase"), std::filesystem::perms(0755));

    ASSERT_EQ(Titles(), (std::vector<std::string>{"File Name", "Update"}));
    // The folder is checked before any backup is made, which is why no Karvel.101 exists
    // afterwards.
    EXPECT_EQ(dialogs.calls[1].text, "The program database file " + Inst("DataBase/brax.tpl") +
                                         " cannot be replaced: "
                                         "its folder " +
                                         Inst("DataBase") +
                                         " cannot be written (Permission denied).\n\r"
                                         "No file was replaced.");
    EXPECT_EQ(ReadText(Inst("Karvel")), "old program");
    EXPECT_FALSE(std::filesystem::exists(Inst("Karvel.101")));
    EXPECT_EQ(ReadText(Inst("DataBase/brax.tpl")), "old database");
    EXPECT_FALSE(host.ended);
}

TEST_F(ProcessTest, ADatabaseHeldByAnotherUserStopsTheUpdateAndIsNamed) {
    session.settings.applicationToProcess = "Peltis";
    const std::string peltis = temp.file("Peltis/data.mdb");
    std::filesystem::create_directories(temp.file("Peltis"));
    db::Database::Create(peltis)->Execute("CREATE TABLE Company (Name TEXT)");

    // Holding either the target database or the source database exclusively stops the run before
    // the confirmation and before the progress window is shown.
    for (const std::string& held : {peltis, Prog("source.mdb")}) {
        SCOPED_TRACE(held);
        dialogs.calls.clear();
        db::Database::Options exclusive;
        exclusive.exclusive = true;
        auto lock = db::Database::Open(held, exclusive);
        ProcessDataBase(session, host, vb::Variant(peltis));
        ASSERT_EQ(Titles(), std::vector<std::string>{"Database is open"});
        EXPECT_EQ(dialogs.calls[0].text,
                  "Please close the " + held + " database first\n\rand then run the update again.");
        EXPECT_EQ(host.shown, 0);
    }
}

// Dialogs through which, as the user confirms the file, another program opens `held`
// exclusively: the database is free at the check and held for the changes.
class HeldAtConfirmation : public sys::ScriptedDialogs {
  public:
    // The lock is taken only at the first "File Name" box, so the check before the confirmation
    // finds the database free and the later changes find it held.
    sys::Answer MsgBox(const std::string& text, sys::Buttons buttons, sys::Icon icon,
                       const std::string& title, int defaultButton) override {
        if (title == "File Name" && !lock) {
            db::Database::Options exclusive;
            exclusive.exclusive = true;
            lock = db::Database::Open(held, exclusive);
        }
        return ScriptedDialogs::MsgBox(text, buttons, icon, title, defaultButton);
    }
    // Path of the database to lock, set before the run.
    std::string held;
    // Stays empty until the confirmation box; once set, it keeps the database held until the test
    // closes it.
    std::shared_ptr<db::Database> lock;
};

// A database taken by another program between the check that it is free and the changes stops
// the update with one message naming it, the progress window closed; before, each change told
// its own failure ("Error appending fields ... 3356" boxes, a "Database is open" box without the
// path) and the update ended by saying some changes could not be made.
TEST_F(ProcessTest, ADatabaseHeldAfterTheCheckStopsTheUpdateAndIsNamed) {
    session.settings.applicationToProcess = "Peltis";
    const std::string peltis = temp.file("Peltis/data.mdb");
    std::filesystem::create_directories(temp.file("Peltis"));
    for (const std::string& held : {peltis, Prog("source.mdb")}) {
        SCOPED_TRACE(held);
        // Each case recreates the Peltis database, so both cases start from the same single table.
        std::filesystem::remove(peltis);
        db::Database::Create(peltis)->Execute("CREATE TABLE Company (Name TEXT)");
        HeldAtConfirmation confirming;
        // These dialogs replace the fixture's for this iteration only; a fresh host keeps the
        // counts separate for each case.
        sys::ScopedDialogs scoped(&confirming);
        confirming.held = held;
        confirming.answers = {sys::Answer::Yes};
        kvtest::FakeHost fresh;

        ProcessDataBase(session, fresh, vb::Variant(peltis));

        std::vector<std::string> titles;
        for (const auto& call : confirming.calls) titles.push_back(call.title);
        ASSERT_EQ(titles, (std::vector<std::string>{"File Name", "Database is open"}));
        EXPECT_EQ(confirming.calls[1].text,
                  "Please close the " + held + " database first\n\rand then run the update again.");
        // The progress window was shown once, before the held database stopped the changes.
        EXPECT_EQ(fresh.shown, 1);
        EXPECT_FALSE(fresh.open) << "the progress window stays open";
        EXPECT_FALSE(fresh.ended);
        // Closing the lock frees the database so the next case can remove and recreate it.
        confirming.lock->Close();
    }
}

TEST_F(ProcessTest, ANewCopyThatCannotServeIsNamedAndNothingIsReplaced) {
    // An empty new program copy is refused before any backup is made, so both installed files stay
    // as they were and no Karvel.101 appears.
    WriteText(Prog("Karvel.102"), "");
    dialogs.answers = {sys::Answer::Yes};
    ProcessDataBase(session, host, vb::Variant(Inst("Karvel")));

    ASSERT_EQ(Titles(), (std::vector<std::string>{"File Name", "Update"}));
    EXPECT_EQ(dialogs.calls[1].text,
              "The new program file " + Prog("Karvel.102") + " is empty.\n\rNo file was replaced.");
    EXPECT_EQ(dialogs.calls[1].icon, sys::Icon::Exclamation);
    EXPECT_EQ(ReadText(Inst("Karvel")), "old program");
    EXPECT_EQ(ReadText(Inst("DataBase/brax.tpl")), "old database");
    EXPECT_FALSE(std::filesystem::exists(Inst("Karvel.101")));
    EXPECT_FALSE(host.ended);
}

// Here the fault hits the database backup, which comes after the program was replaced. The program
// is then restored from Karvel.101 with its 0755 mode, the backup is kept, and the database
// template is left unreplaced.
TEST_F(ProcessTest, AFailureAfterTheProgramWasReplacedPutsItBackAndSaysSo) {
    // The disk fills up under the database's backup, after the program was replaced.
    const sys::WriteFault previous = sys::SetWriteFault(
        [&](const std::string& path) { return path == Inst("DataBase/brax.101") ? ENOSPC : 0; });
    dialogs.answers = {sys::Answer::Yes};
    ProcessDataBase(session, host, vb::Variant(Inst("Karvel")));
    sys::SetWriteFault(previous);

    ASSERT_EQ(Titles(), (std::vector<std::string>{"File Name", "Copy table"}));
    const std::string& text = dialogs.calls[1].text;
    EXPECT_EQ(text.rfind("Error in ProcessDataBase!\n\r", 0), 0u);
    EXPECT_NE(text.find("brax.101"), std::string::npos) << text;
    EXPECT_NE(text.find("\n\rThe program file " + Inst("Karvel") +
                        " was put back from its backup " + Inst("Karvel.101") +
                        ", and the program database file " + Inst("DataBase/brax.tpl") +
                        " was not replaced. The installation is the previous one."),
              std::string::npos)
        << text;
    EXPECT_EQ(ReadText(Inst("Karvel")), "old program");
    EXPECT_EQ(kvtest::ModeOf(Inst("Karvel")), 0755);
    EXPECT_EQ(ReadText(Inst("Karvel.101")), "old program");
    EXPECT_EQ(ReadText(Inst("DataBase/brax.tpl")), "old database");
    EXPECT_FALSE(host.ended);
}

}  // namespace
}  // namespace kv::updater
