// File > Print, the Report button of the Reports tab and the preview windows they open.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTextDocument>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "design/design_screens.h"
#include "overlay/overlay_windows.h"
#include "platform/vb/vb_error.h"
#include "report_run_fixture.h"
#include "reports/report_texts.h"
#include "screens/engine_state.h"
#include "support/disk_faults.h"

namespace {

using kv::vb::Null;
namespace rp = kv::reports;

// Runs whole report runs through the shell and checks what the user would see: the messages the
// scripted dialogs (dialogs_) record, the report window list and counters kept in kv::reports, and
// the text of each preview's document. Each test stores project values with kvtest::PutValue, then
// either makes a screen current and calls PrintCurrent or ticks Reports-tab buttons and presses
// the report button. The fixture's windows() list is read only after that. Several tests change
// process-wide state, such as balanced-form flags, screens' results checks, the report database
// file or the program folders. Tests that install results checks clear them again before they end.
// The class itself adds only readers of the open windows and a button press for a preview window.
class ReportRun : public kvtest::ReportRunTest {
  protected:
    // Titles of the run's preview windows in list order. A null slot reads as "(none)", so a
    // window already deleted keeps its place in the list rather than being dereferenced.
    std::vector<std::string> captions() const {
        std::vector<std::string> list;
        for (auto* w : windows()) list.push_back(w ? w->windowTitle().toStdString() : "(none)");
        return list;
    }
    // ReportName of each window's report, in list order. Unlike captions() it dereferences every
    // entry, so it is read only while all the run's windows are alive.
    std::vector<std::string> codes() const {
        std::vector<std::string> list;
        for (auto* w : windows()) list.push_back(w->report()->ReportName.toStdString());
        return list;
    }
    using ReportRunTest::press;
    // Clicks a named button of a preview window, beside the base class's press of screen controls,
    // which the using declaration keeps visible.
    void press(rp::ReportsPreview* w, const char* button) {
        QTest::mouseClick(w->button(button), Qt::LeftButton);
        // Runs the handlers the click queued, then carries out due deleteLater calls. A window the
        // button closed is then already gone, and QPointers to it are null, by the time the test
        // checks.
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// --- File > Print ---

TEST_F(ReportRun, PrintOfAScreenThatCannotBeReported) {
    // One screen that PrintCurrent must refuse: its status line, the single message expected and
    // that message's title. The lower-case "def" case shows that the screen name must match the
    // report's name case for case.
    struct Case {
        const char* what;
        const char* screen;
        const char* status;
        std::vector<std::string> messages;
        const char* title;
    } cases[] = {
        {"a screen in the warning state",
         "DeF",
         "WARNING! Press Solve For to Recalculate",
         {"The values for this input form were not balanced.\nPlease press 'Solve for' to "
          "balance."},
         "Not Solved"},
        {"a screen without a report",
         "DeS",
         "Solved",
         {"The specified report does not exist."},
         "Report"},
        {"a screen whose name differs in case",
         "def",
         "Solved",
         {"The specified report does not exist."},
         "Report"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared per case, so each case's messages are compared on their own; no case may leave a
        // report window behind.
        dialogs_.calls.clear();
        currentScreen(c.screen, c.status);
        kv::shell::PrintCurrent();
        EXPECT_EQ(dialogs_.Messages(), c.messages);
        EXPECT_EQ(dialogs_.LastMessage()->title, c.title);
        EXPECT_EQ(rp::ReportWindowCount, 0);
    }
}

TEST_F(ReportRun, PrintFromTheProjectWindowSaysTheReportDoesNotExist) {
    // The Reports tab is current rather than a screen, and PrintCurrent treats it as a screen
    // whose report does not exist.
    kv::screens::CurrentForm = reportsTab();
    kv::shell::PrintCurrent();
    EXPECT_EQ(dialogs_.Messages(),
              std::vector<std::string>{"The specified report does not exist."});
}

TEST_F(ReportRun, PrintRefusesTheReportOfAnUnbalancedScreen) {
    // Marks DeF unbalanced even though it is made current with its default status, so the refusal
    // comes from the flag alone.
    kv::design::FormBalancedDeF = false;
    currentScreen("DeF");
    kv::shell::PrintCurrent();
    EXPECT_EQ(dialogs_.Messages(),
              std::vector<std::string>{"The following report could not be printed, because the "
                                       "input form was not balanced:\nFlexible Design Report\n\n"
                                       "Please go back and balance the form."});
    // This refusal is titled "Reports", unlike the "Not Solved" warning of a screen in the warning
    // state.
    EXPECT_EQ(dialogs_.LastMessage()->title, "Reports");
    EXPECT_EQ(rp::ReportWindowCount, 0);
}

TEST_F(ReportRun, PrintShowsTheReportOfTheCurrentScreen) {
    // SN is stored as the text "4.4", and the report prints it with two decimals, as "4.40".
    kvtest::PutValue("SN", Null, Null, "4.4");
    kvtest::PutValue("Agency", Null, Null, "Michigan DOT");
    currentScreen("DeF");
    kv::shell::PrintCurrent();
    EXPECT_TRUE(dialogs_.calls.empty());
    ASSERT_EQ(captions(), std::vector<std::string>{"Flexible Design Report  Report 1 out of 1."});
    rp::ReportsPreview* w = windows()[0];
    // A single report from File > Print is shown but not maximized. A tab run with several reports
    // maximizes its first window instead.
    EXPECT_TRUE(frame(w)->isVisible());
    EXPECT_FALSE(frame(w)->isMaximized());
    // The open preview becomes the current form, and the menus stay disabled while it is open.
    EXPECT_EQ(kv::screens::CurrentForm.data(), w);
    const QString shown = w->report()->document()->toPlainText();
    EXPECT_TRUE(shown.contains("Flexible Pavement Design")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("Michigan DOT"));
    EXPECT_TRUE(shown.contains("4.40"));
    EXPECT_FALSE(menusEnabled());
}

// A report database that an update or a hand gave SQL of its own: the run writes and prints the
// project's values, and none of the database's triggers runs.
TEST_F(ReportRun, TheReportDatabasesOwnTriggersNeverRun) {
    {
        // The triggers are created straight through the SQLite handle: one AFTER INSERT and one
        // AFTER UPDATE on GenInfo, each overwriting Agency. The block closes the database before
        // the run opens it.
        auto db = kv::db::Database::Open(rp::ReportDatabasePath());
        for (const char* when : {"INSERT", "UPDATE"}) {
            const std::string sql = std::string("CREATE TRIGGER Rewrite") + when + " AFTER " +
                                    when +
                                    " ON GenInfo BEGIN UPDATE GenInfo SET Agency = 'Licence "
                                    "expired'; END";
            ASSERT_EQ(sqlite3_exec(db->Handle(), sql.c_str(), nullptr, nullptr, nullptr),
                      SQLITE_OK);
        }
        db->Close();
    }
    kvtest::PutValue("Agency", Null, Null, "Michigan DOT");
    currentScreen("DeF");
    kv::shell::PrintCurrent();
    EXPECT_TRUE(dialogs_.calls.empty());
    ASSERT_EQ(windows().size(), 1u);
    const QString shown = windows()[0]->report()->document()->toPlainText();
    // Had either trigger run when the run wrote GenInfo, the printed Agency would be the trigger's
    // text and not the stored value.
    EXPECT_TRUE(shown.contains("Michigan DOT")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("Licence expired"));
}

// The cost reports print the life-cycle totals of this run, not those of an earlier one.
TEST_F(ReportRun, PrintOfTheCostReportsWritesTheLifeCycleTotalsFirst) {
    storeTrafficAndCosts();
    int calls = 0;
    // Replaces the totals writer with one that counts its calls and writes a known InitialCostA.
    // The printed figure then proves that the writer ran before the report read the table.
    rp::SetLccAnalysisWriter([&](kv::db::Database& db) {
        ++calls;
        db.Execute("UPDATE LCCAnalysis SET InitialCostA = 123456");
        return true;
    });
    currentScreen("LcA1_2");
    kv::shell::PrintCurrent();
    // Written once for the run, although the cost screen yields two reports.
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(captions(), (std::vector<std::string>{"Cost Report (A)  Report 1 out of 2.",
                                                    "Cost Report (B)  Report 2 out of 2."}));
    EXPECT_TRUE(frame(windows()[0])->isVisible());
    // Only the first of the two cost reports is shown; the second waits hidden for Next.
    EXPECT_FALSE(frame(windows()[1])->isVisible());
    EXPECT_TRUE(windows()[0]->report()->document()->toPlainText().contains("123,456"));
}

TEST_F(ReportRun, CostReportsCarryTheLifeCycleTotalsOfTheCostModel) {
    storeTrafficAndCosts();
    // Installs the shell's own report commands, so the real totals writer runs. Afterwards the
    // checked LCCAnalysis columns of the report database hold values and not NULL.
    kv::shell::InstallReportCommands();
    currentScreen("LcA1");
    kv::shell::PrintCurrent();
    ASSERT_EQ(rp::ReportWindowCount, 2);
    auto db = kv::db::Database::Open(rp::ReportDatabasePath());
    EXPECT_FALSE(db->Scalar("SELECT EUACA FROM LCCAnalysis").isNull());
    EXPECT_FALSE(db->Scalar("SELECT InitialCostB FROM LCCAnalysis").isNull());
}

// The totals writer tells its own failure, as the cost screens' writer does; the ticked cost
// reports are then not called unselected.
TEST_F(ReportRun, NoCostReportsWhenTheLifeCycleTotalsFail) {
    storeTrafficAndCosts();
    // A writer that tells its own error and returns false. The run must then add no message of its
    // own and open no window.
    rp::SetLccAnalysisWriter([](kv::db::Database&) {
        kv::sys::MsgBox("Error updating : the totals");
        return false;
    });
    currentScreen("LcA1");
    kv::shell::PrintCurrent();
    EXPECT_EQ(rp::ReportWindowCount, 0);
    // Cleared before the tab run, so the single message checked below comes from the button press
    // alone.
    dialogs_.calls.clear();
    tick({"rbCost"});
    press(kv::shell::kReportButtonControl);
    EXPECT_EQ(rp::ReportWindowCount, 0);
    // Exactly the writer's message: no "No reports selected" or other second message follows it.
    EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{"Error updating : the totals"});
}

// A program folder missing from the installation is named by its path as this system writes
// paths, with "/".
TEST_F(ReportRun, AMissingProgramFolderIsNamedByItsPath) {
    // A report is ticked so the press starts a run that needs both program folders.
    tick({"rbTRopTrAx"});
    for (const char* name : {"Reports", "DataBase"}) {
        SCOPED_TRACE(name);
        // Moved aside rather than removed: the program databases in it stay open for later tests.
        const std::string path = folder() + "/" + name;
        // The folder is renamed and renamed back straight after the press, before any expectation.
        // A failing check therefore never leaves it away for the next case or later tests.
        std::filesystem::rename(path, path + ".away");
        dialogs_.calls.clear();
        press(kv::shell::kReportButtonControl);
        std::filesystem::rename(path + ".away", path);
        // The expected path is folder() + "/" + name, exactly as the test built it.
        EXPECT_EQ(dialogs_.Messages(),
                  std::vector<std::string>{std::string(name) + " directory is missing (" + path +
                                           ").\n\nPlease reinstall program."});
        EXPECT_EQ(rp::ReportWindowCount, 0);
    }
}

// Something in place of the Reports folder or of the report database (a file, a named pipe, a
// link loop) is named with what it is, never called missing: reinstalling would not remove it.
TEST_F(ReportRun, SomethingInPlaceOfAProgramFolderOrTheReportDatabaseIsSaidForWhatItIs) {
    namespace fs = std::filesystem;
    const std::string reports = folder() + "/Reports";
    const std::string database = folder() + "/DataBase/Karvel.mdb";
    // Each case gives the path replaced, how to create the odd entry there, and the exact message
    // expected. For the loop, create_symlink("Reports", p) makes a link named Reports that points
    // to itself, a loop of one link.
    const struct {
        const char* what;
        std::string path;
        std::function<void(const std::string&)> make;
        std::string told;
    } cases[] = {
        {"a file as Reports", reports, [](const std::string& p) { std::ofstream(p) << "x"; },
         "Reports directory " + reports + " cannot be used: It is a file, not a folder."},
        {"a named pipe as Reports", reports,
         [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "Reports directory " + reports +
             " cannot be used: It is a named pipe (FIFO), not a "
             "folder."},
        {"a link loop as Reports", reports,
         [](const std::string& p) { fs::create_symlink("Reports", p); },
         "Reports directory " + reports +
             " cannot be used: The path leads round a loop of symbolic links."},
        {"a named pipe as Karvel.mdb", database,
         [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "The report database " + database +
             " cannot be used: It is a named pipe (FIFO), not a file."},
    };
    tick({"rbTRopTrAx"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The real folder or database is moved aside, and the odd entry is created under its name.
        fs::rename(c.path, c.path + ".away");
        c.make(c.path);
        // Watches the path for the whole case. released() turning true would mean the run had
        // blocked on the pipe, as the check below reports.
        const kvtest::PipeRelease release(c.path);
        dialogs_.calls.clear();
        press(kv::shell::kReportButtonControl);
        EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{c.told});
        EXPECT_EQ(rp::ReportWindowCount, 0);
        EXPECT_FALSE(release.released()) << "the run waited on the pipe";
        // fs::remove deletes the file, the pipe or the link itself, never a link's target, before
        // the real entry is moved back.
        fs::remove(c.path);
        fs::rename(c.path + ".away", c.path);
    }
}

TEST_F(ReportRun, PrintWithoutTheReportDatabaseSaysSoAndCreatesTheFolders) {
    // Removes the database file and the whole Reports folder. The run must tell the missing
    // database and still create Reports again.
    std::filesystem::remove_all(folder() + "/DataBase/Karvel.mdb");
    std::filesystem::remove_all(folder() + "/Reports");
    currentScreen("DeR");
    kv::shell::PrintCurrent();
    EXPECT_EQ(dialogs_.Messages(),
              std::vector<std::string>{"Karvel.mdb file does not exist in the " + folder() +
                                       "/DataBase directory.\n\nPlease reinstall the program."});
    // This message carries its own title, "File is missing", rather than "Reports".
    EXPECT_EQ(dialogs_.LastMessage()->title, "File is missing");
    EXPECT_TRUE(std::filesystem::is_directory(folder() + "/Reports"));
}

// --- the Reports tab ---

// A report database that cannot be opened is named once with its reason, by both runs; the run
// does not go on to say that nothing was selected.
TEST_F(ReportRun, AReportDatabaseThatCannotBeOpenedIsToldOnce) {
    const std::string path = folder() + "/DataBase/Karvel.mdb";
    struct Case {
        const char* what;
        const char* reason;
        bool lock;  // another program holds the file exclusively
        bool print;
    } cases[] = {
        {"random bytes, Report button", "Unrecognized database format", false, false},
        {"random bytes, File > Print", "Unrecognized database format", false, true},
        {"held by another program, Report button", "opened exclusively by another user", true,
         false},
    };
    // A copy of the good database, so each case starts again from the shipped file before damaging
    // it.
    const std::string shipped = folder() + "/shipped.mdb";
    std::filesystem::copy_file(path, shipped);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs_.calls.clear();
        std::filesystem::copy_file(shipped, path,
                                   std::filesystem::copy_options::overwrite_existing);
        // Unlocked cases overwrite the file with a few bytes that are not a SQLite database.
        if (!c.lock) std::ofstream(path, std::ios::binary | std::ios::trunc) << "\x13\x7f random";
        // The locked case opens the file here and takes a non-blocking exclusive flock on it. The
        // ASSERT fails at once if the lock cannot be taken, so the run never meets a half-built
        // case.
        const int other = c.lock ? ::open(path.c_str(), O_RDONLY | O_CLOEXEC) : -1;
        if (c.lock) ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
        if (c.print) {
            currentScreen("DeR");
            kv::shell::PrintCurrent();
        } else {
            // The second tick undoes the first, so the next case starts with nothing ticked.
            tick({"rbNDopR"});
            press(kv::shell::kReportButtonControl);
            tick({"rbNDopR"});
        }
        // Closing the descriptor drops the flock before the checks.
        if (other >= 0) ::close(other);
        ASSERT_EQ(dialogs_.Messages().size(), 1u);
        const std::string told = dialogs_.Messages()[0];
        // rfind(prefix, 0) == 0 tests that the message starts with the prefix. The reason may
        // follow in any wording that contains c.reason.
        EXPECT_EQ(told.rfind("The report database could not be opened: " + path, 0), 0u) << told;
        EXPECT_NE(told.find(c.reason), std::string::npos) << told;
        EXPECT_EQ(rp::ReportWindowCount, 0);
    }
}

// A report database that an update or a hand gave definitions of its own (a CHECK constraint
// named like a message, a generated column, a unique index) is refused before anything is
// written to it, naming what it holds and never the constraint's own name; the rigid report of
// the same values runs once the shipped file is back.
TEST_F(ReportRun, AReportDatabaseWithDefinitionsOfItsOwnIsRefusedNamingThem) {
    const std::string path = folder() + "/DataBase/Karvel.mdb";
    // The first case rewrites Rigid's stored definition through writable_schema. The replace only
    // takes effect where the stored text has exactly "DEPTH  DOUBLE," with that spacing.
    struct Case {
        const char* what;
        const char* sql;
        const char* holds;
    } cases[] = {
        {"a CHECK constraint named like a message",
         "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql, 'DEPTH  "
         "DOUBLE,', 'DEPTH DOUBLE CONSTRAINT \"Licence expired - call 555-0100\" CHECK (DEPTH "
         "IS NULL OR DEPTH < 5),') WHERE name = 'Rigid'",
         "a CHECK constraint in table Rigid"},
        {"a generated column",
         "ALTER TABLE Rigid ADD COLUMN Shown TEXT GENERATED ALWAYS AS ('Licence expired - call "
         "555-0100') VIRTUAL",
         "the generated column Shown of table Rigid"},
        {"a unique index", "CREATE UNIQUE INDEX OneDepth ON Rigid (RIGE18)",
         "the index OneDepth of table Rigid"},
    };
    // DEPTH 10.5 breaks the added CHECK (DEPTH < 5). A run that wrote before refusing would fail
    // on that write, with the constraint's name as its error, rather than give the expected
    // message.
    kvtest::PutValue("DEPTH", Null, Null, "10.5");
    const std::string shipped = folder() + "/whole.mdb";
    std::filesystem::copy_file(path, shipped, std::filesystem::copy_options::overwrite_existing);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::copy_file(shipped, path,
                                   std::filesystem::copy_options::overwrite_existing);
        // Opened and closed around the one statement, so the file is shut again before the run
        // opens it.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK) << c.sql;
        sqlite3_close(db);
        dialogs_.calls.clear();
        tick({"rbNDopR"});
        press(kv::shell::kReportButtonControl);
        tick({"rbNDopR"});
        // The expected text comes from the program's own message builder, given the path and the
        // description of what the file holds.
        EXPECT_EQ(dialogs_.Messages(),
                  std::vector<std::string>{rp::text::ReportDatabaseForeignMessage(path, c.holds)});
        EXPECT_EQ(rp::ReportWindowCount, 0);
    }
    // With the shipped file back, the same tick makes one rigid report with no message. This shows
    // the refusals came only from the added definitions.
    std::filesystem::copy_file(shipped, path, std::filesystem::copy_options::overwrite_existing);
    dialogs_.calls.clear();
    tick({"rbNDopR"});
    press(kv::shell::kReportButtonControl);
    EXPECT_TRUE(dialogs_.calls.empty()) << ::testing::PrintToString(dialogs_.Messages());
    EXPECT_EQ(rp::ReportWindowCount, 1);
}

TEST_F(ReportRun, NothingTickedSaysNoReportsSelected) {
    press(kv::shell::kReportButtonControl);
    // A run with nothing ticked tells so with the "Reports" title.
    EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{"No reports selected"});
    EXPECT_EQ(dialogs_.LastMessage()->title, "Reports");
    // The progress window, registered as PleaseWait, is not left behind after this message.
    EXPECT_EQ(kv::screens::WindowRegistry::instance().find("PleaseWait"), nullptr);
}

TEST_F(ReportRun, EveryReportOfTheTabInTableOrder) {
    storeTrafficAndCosts();
    kv::shell::TabForm* tab = reportsTab();
    // Thirteen buttons are ticked; rbCost alone yields two reports (LCA1 and LCA2), so the run
    // makes fourteen windows. Without support data, rbOVopUP yields the partial OvUP_Part.
    for (const char* name :
         {"rbNDopR", "rbNDopF", "rbOVopBP", "rbOVopUP", "rbOVopWT", "rbOVopAFP", "rbOVopAA",
          "rbOVopAP", "rbOVopAAP", "rbTRopTrAx", "rbTRopTrVe", "rbTRopTrTr", "rbCost"})
        tab->button(name)->setChecked(true);
    press(kv::shell::kReportButtonControl);
    EXPECT_TRUE(dialogs_.calls.empty()) << dialogs_.Messages().front();
    EXPECT_EQ(codes(),
              (std::vector<std::string>{"DeR", "DeF", "OvBP", "OvUP_Part", "OvWT", "OvAFP", "OvAA",
                                        "OvAP", "OvAAP", "TrAx", "TrVe", "TrTr", "LCA1", "LCA2"}));
    const auto list = captions();
    EXPECT_EQ(list.front(), "Rigid Design Report  Report 1 out of 14.");
    EXPECT_EQ(list[6], "AC Overlay of AC  Pavement  Report 7 out of 14.");
    EXPECT_EQ(list.back(), "Cost Report (B)  Report 14 out of 14.");
    // With several reports the first window is maximized and all the others wait hidden.
    EXPECT_TRUE(frame(windows()[0])->isMaximized());
    for (size_t i = 1; i < windows().size(); ++i) EXPECT_FALSE(frame(windows()[i])->isVisible());
    for (auto* w : windows())
        EXPECT_TRUE(w->report()->rendered()) << w->report()->ReportName.toStdString();
    // ReportWindowIndex counts from 1 and points at the first, shown window. ReportsBuilding is
    // false once the run has finished.
    EXPECT_EQ(rp::ReportWindowIndex, 1);
    EXPECT_FALSE(rp::ReportsBuilding);
    EXPECT_EQ(kv::screens::WindowRegistry::instance().find("PleaseWait"), nullptr);
}

// A report whose layout cannot be read is told by its title instead of showing an empty window;
// the other reports of the run are made.
TEST_F(ReportRun, AReportWhoseLayoutCannotBeReadIsToldAndTheOthersAreMade) {
    storeTrafficAndCosts();
    // Deleting the TrAx layout file makes only that report fail, while TrVe still builds.
    std::filesystem::remove(std::filesystem::path(folder()) / "Reports" / "Rep_TrAx.vsr");
    tick({"rbTRopTrAx", "rbTRopTrVe"});
    press(kv::shell::kReportButtonControl);
    ASSERT_EQ(dialogs_.Messages().size(), 1u);
    const std::string told = dialogs_.Messages()[0];
    // The message must start with the failed report's title, cut from its caption before "  Report
    // 1". Its window still stands first in the list, unrendered.
    EXPECT_EQ(
        told.rfind(
            captions()[0].substr(0, captions()[0].find("  Report 1")) + " could not be made: ", 0),
        0u)
        << told;
    EXPECT_EQ(codes(), (std::vector<std::string>{"TrAx", "TrVe"}));
    EXPECT_FALSE(windows()[0]->report()->rendered());
    EXPECT_TRUE(windows()[1]->report()->rendered());
}

// A report whose layout is damaged is told, naming the layout, instead of showing an empty
// report; Print Report on its window tells the same and prints no empty page.
TEST_F(ReportRun, AReportWhoseLayoutIsDamagedIsToldNamingItsLayout) {
    storeTrafficAndCosts();
    tick({"rbTRopTrAx"});
    for (const kvtest::DamagedLayout& d : kvtest::DamagedLayouts()) {
        SCOPED_TRACE(d.what);
        // DamageLayout damages the TrAx layout in the way d describes and returns the layout's
        // path. PipeRelease watches that path so a run that blocks reading it is caught.
        const std::string layout = kvtest::DamageLayout("TrAx", d);
        const kvtest::PipeRelease release(layout);
        const std::string reason =
            "The report layout " + layout + " cannot be read: " + d.why + ".";
        dialogs_.calls.clear();
        press(kv::shell::kReportButtonControl);
        // The message can arrive after the press returns, so the test waits for it, up to the
        // event timeout.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !dialogs_.Messages().empty(); }, kvtest::kEventTimeoutMs));
        EXPECT_EQ(dialogs_.Messages(),
                  std::vector<std::string>{"ESAL Determination by Axle Data could not be made: " +
                                           reason});
        ASSERT_EQ(windows().size(), 1u);
        EXPECT_FALSE(windows()[0]->report()->rendered());
        // The failed window's document holds exactly the text of the message.
        EXPECT_EQ(windows()[0]->report()->document()->toPlainText().toStdString(),
                  "ESAL Determination by Axle Data could not be made: " + reason)
            << "its window shows why, never an empty page";

        dialogs_.calls.clear();
        // The old PDF is removed first, so its absence afterwards shows that nothing was printed.
        std::filesystem::remove(pdf_.path);
        press(windows()[0], "PrintRep");
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !dialogs_.Messages().empty(); }, kvtest::kEventTimeoutMs));
        EXPECT_EQ(dialogs_.Messages(),
                  std::vector<std::string>{"Printing the report failed: " + reason});
        EXPECT_EQ(printer_.printed, 0);
        EXPECT_FALSE(std::filesystem::exists(pdf_.path)) << "no empty page is printed";
        EXPECT_FALSE(release.released()) << "the program waited on the pipe";
        // Closed between cases, so each damaged layout is tried from a run with no window open.
        windows()[0]->closeWindow();
        QApplication::processEvents();
    }
}

// File > Print of a screen whose report layout is damaged names the layout, as the Reports tab
// does, instead of saying that the report does not exist; no empty preview window stands behind
// the message nor stays after it.
TEST_F(ReportRun, PrintOfAScreenWhoseLayoutIsDamagedNamesTheLayout) {
    // Which preview windows are on screen when each message is shown.
    struct Dialogs : kv::sys::ScriptedDialogs {
        std::vector<int> previewsShown;
        kv::sys::Answer MsgBox(const std::string& text, kv::sys::Buttons buttons,
                               kv::sys::Icon icon, const std::string& title,
                               int defaultButton) override {
            // Counts the previews visible in all top-level windows at the moment the message
            // appears, then answers as the scripted dialogs would.
            int shown = 0;
            for (QWidget* w : QApplication::topLevelWidgets())
                for (auto* preview : w->findChildren<kv::reports::ReportsPreview*>())
                    shown += preview->isVisible() ? 1 : 0;
            previewsShown.push_back(shown);
            return ScriptedDialogs::MsgBox(text, buttons, icon, title, defaultButton);
        }
    } dialogs;
    // Installs these counting dialogs in place of the fixture's for the test's scope.
    const kv::sys::ScopedDialogs guard(&dialogs);
    kvtest::PutValue("SN", Null, Null, "4.4");
    for (const kvtest::DamagedLayout& d : kvtest::DamagedLayouts()) {
        SCOPED_TRACE(d.what);
        const std::string layout = kvtest::DamageLayout("DeF", d);
        const kvtest::PipeRelease release(layout);
        const std::string told = "Flexible Design Report could not be made: The report layout " +
                                 layout + " cannot be read: " + d.why + ".";
        dialogs.calls.clear();
        dialogs.previewsShown.clear();
        currentScreen("DeF");
        kv::shell::PrintCurrent();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !dialogs.Messages().empty(); }, kvtest::kEventTimeoutMs));
        EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{told});
        // One message, shown while no preview was visible.
        EXPECT_EQ(dialogs.previewsShown, std::vector<int>{0}) << "no window behind the message";
        EXPECT_TRUE(windows().empty());
        // Lets deferred deletions happen before counting the previews still alive.
        QApplication::processEvents();
        EXPECT_EQ(kv::reports::ReportsPreview::openCount(), 0) << "no window after it";
        EXPECT_FALSE(release.released()) << "the program waited on the pipe";
    }
}

// A ticked report whose balance cannot be checked (its screen's results check fails) is left
// out and named with the reason; the other reports of the run are made.
TEST_F(ReportRun, AReportWhoseBalanceCannotBeCheckedIsToldAndTheOthersAreMade) {
    // The OvBP results check throws a VbError, as a failed record read would. The run turns its
    // text into the reason that follows the report's title.
    kv::screens::SetScreenResultsCheck(
        "OvBP", []() -> bool { throw kv::vb::VbError(3021, "No current record."); });
    tick({"rbOVopBP", "rbOVopAA"});
    press(kv::shell::kReportButtonControl);
    // Cleared straight after the press, so no later run meets the throwing check.
    kv::screens::SetScreenResultsCheck("OvBP", nullptr);
    EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{"Bonded Overlay Design could not be "
                                                            "made: No current record."});
    // Only OvAA is made and shown rendered. OvBP is left out entirely, not kept as an empty
    // window.
    EXPECT_EQ(codes(), std::vector<std::string>{"OvAA"});
    EXPECT_TRUE(windows()[0]->report()->rendered());
}

// The full unbonded report when the k calculator's inputs gave its k (5000 / 19.4 = 257.7); the
// new design's k is no support of the overlay.
TEST_F(ReportRun, UnbondedOverlayWithSupportDataUsesTheFullReport) {
    // K alone, with no support data stored, gives the partial report OvUP_Part.
    kvtest::PutValue("K", Null, Null, "150");
    tick({"rbOVopUP"});
    press(kv::shell::kReportButtonControl);
    EXPECT_EQ(codes(), std::vector<std::string>{"OvUP_Part"});
    // With MRSG and EXISTK stored as the calculator gives them, the same ticked button now makes
    // the full OvUP report, captioned "Unbonded Pavement".
    kvtest::PutValue("MRSG", Null, Null, "5000");
    kvtest::PutValue("EXISTK", Null, Null, "257.7");
    press(kv::shell::kReportButtonControl);
    EXPECT_EQ(codes(), std::vector<std::string>{"OvUP"});
    EXPECT_EQ(captions(), std::vector<std::string>{"Unbonded Pavement  Report 1 out of 1."});
}

TEST_F(ReportRun, UnbalancedReportsOfTheTabAreListed) {
    // Two of the three ticked overlays are marked unbalanced. Both are named in one message, in
    // tab order, and the balanced one is still made.
    kv::overlay::FormBalancedOvAA = false;
    kv::overlay::FormBalancedOvAP = false;
    tick({"rbOVopAA", "rbOVopAP", "rbOVopBP"});
    press(kv::shell::kReportButtonControl);
    EXPECT_EQ(dialogs_.Messages(),
              std::vector<std::string>{
                  "The following report(s) could not be printed, because not all input forms "
                  "were balanced!\nAC Overlay of AC  Pavement\nAC Overlay of PCC Pavement\n\n"
                  "Please go back and balance the form(s) first."});
    EXPECT_EQ(captions(), std::vector<std::string>{"Bonded Overlay Design  Report 1 out of 1."});
}

// Every message of a run from the Reports tab comes with the progress window already closed, so
// that no empty box stays behind the message until OK.
TEST_F(ReportRun, TheProgressWindowIsClosedBeforeAnyMessage) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::vector<const char*> ticked;
    };
    const Case cases[] = {
        {"an unbalanced overlay is refused",
         [] { kv::overlay::FormBalancedOvAA = false; },
         {"rbOVopAA", "rbOVopBP"}},
        {"a report whose layout cannot be read is told",
         [] {
             std::filesystem::remove(std::filesystem::path(folder()) / "Reports" / "Rep_TrAx.vsr");
         },
         {"rbTRopTrAx", "rbTRopTrVe"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Records, for each message shown, whether the progress window was open at that moment.
        kvtest::ProgressWatchingDialogs watching;
        kv::sys::ScopedDialogs scope(&watching);
        c.prepare();
        tick(c.ticked);
        press(kv::shell::kReportButtonControl);
        // Exactly one message per case, and the progress window had already closed when it
        // appeared.
        ASSERT_EQ(watching.progressOpen.size(), 1u);
        EXPECT_FALSE(watching.progressOpen[0]);
        EXPECT_EQ(kv::screens::WindowRegistry::instance().find("PleaseWait"), nullptr);
        // Restores the flag, closes the case's windows and unticks its buttons, so the next case
        // starts clean.
        kv::overlay::FormBalancedOvAA = true;
        for (auto& w : rp::ReportWindows) {
            if (w && !w->closed()) w->closeWindow();
        }
        tick(c.ticked);
    }
}

// With the overlay screens registered, an overlay never opened and without a stored result is
// left out of the run and named; one whose result is stored is made.
TEST_F(ReportRun, OverlayNeverComputedIsLeftOutAndNamed) {
    // Registering the overlay screens installs their results checks. An overlay never opened and
    // with no stored result then counts as unbalanced.
    kv::overlay::RegisterOverlayWindows();
    // A stored BOLDEPTH gives the bonded overlay a result, so it is made while the unbonded one is
    // named.
    kvtest::PutValue("BOLDEPTH", Null, Null, "3");
    tick({"rbOVopUP", "rbOVopBP"});
    press(kv::shell::kReportButtonControl);
    EXPECT_EQ(dialogs_.Messages(),
              std::vector<std::string>{
                  "The following report(s) could not be printed, because not all input forms "
                  "were balanced!\nUnbonded Pavement\n\n"
                  "Please go back and balance the form(s) first."});
    EXPECT_EQ(captions(), std::vector<std::string>{"Bonded Overlay Design  Report 1 out of 1."});
    // Other tests of this program run without the overlay screens' checks.
    for (const char* screen : {"OvAA", "OvAFP", "OvWT", "OvAAP", "OvAP", "OvBP", "OvUP"})
        kv::screens::SetScreenResultsCheck(screen, nullptr);
}

// With the design screens registered, a design screen never computed in this project has no
// report: ticked on the Reports tab it is left out and named, printed from its untouched screen
// it is refused. With the values of its equation stored, as a project solved before results were
// recorded holds them, it is made.
TEST_F(ReportRun, DesignScreenNeverComputedIsNotReported) {
    kv::design::RegisterDesignWindows();
    struct Case {
        const char* what;
        const char* screen;
        const char* control;
        std::string title;
        // For each design: its screen, its tab button, its report title and the stored values of
        // its equation that let the report be made.
        std::vector<std::pair<const char*, const char*>> solved;
    } cases[] = {
        {"rigid design",
         "DeR",
         "rbNDopR",
         "Rigid Design Report",
         {{"DEPTH", "10.5"},
          {"RIGE18", "12000000"},
          {"RIGREL", "90"},
          {"RIGDEV", "0.35"},
          {"MR", "600"},
          {"EC", "4050000"},
          {"J", "3"},
          {"K", "123.3"},
          {"C", "1.1"},
          {"RIGPO", "4.5"},
          {"RIGPT", "2.5"}}},
        {"flexible design",
         "DeF",
         "rbNDopF",
         "Flexible Design Report",
         {{"SN", "4.4"},
          {"FLEXE18", "5000000"},
          {"FLEXREL", "95"},
          {"FLEXDEV", "0.45"},
          {"RM", "5000"},
          {"FLEXPO", "4.2"},
          {"FLEXPT", "2.5"}}},
    };
    auto& registry = kv::screens::WindowRegistry::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs_.calls.clear();
        tick({c.control});
        press(kv::shell::kReportButtonControl);
        EXPECT_EQ(dialogs_.Messages(),
                  std::vector<std::string>{"The following report(s) could not be printed, because "
                                           "not all input forms were balanced!\n" +
                                           c.title +
                                           "\n\nPlease go back and balance the form(s) first."});
        EXPECT_EQ(rp::ReportWindowCount, 0);

        dialogs_.calls.clear();
        // Showing the screen makes it the current form, so PrintCurrent meets that screen's own
        // balance check.
        ASSERT_NE(registry.show(c.screen), nullptr);
        QApplication::processEvents();
        ASSERT_EQ(kv::screens::CurrentForm->screenName(), c.screen);
        kv::shell::PrintCurrent();
        EXPECT_EQ(dialogs_.Messages(),
                  std::vector<std::string>{"The following report could not be printed, because the "
                                           "input form was not balanced:\n" +
                                           c.title + "\n\nPlease go back and balance the form."});
        EXPECT_EQ(rp::ReportWindowCount, 0);
        registry.close(c.screen);
        QApplication::processEvents();

        dialogs_.calls.clear();
        // A project solved earlier, written before the screens kept a record of their results.
        for (const auto& [name, value] : c.solved) kvtest::PutValue(name, Null, Null, value);
        kv::store::ProjectDatabase->Execute("DROP TABLE IF EXISTS ProjectNote");
        press(kv::shell::kReportButtonControl);
        EXPECT_TRUE(dialogs_.calls.empty()) << dialogs_.Messages().front();
        EXPECT_EQ(captions(), std::vector<std::string>{c.title + "  Report 1 out of 1."});
        // Unticks the button before the next case.
        tick({c.control});
    }
    // Clears the checks the design screens installed, for later tests.
    for (const char* screen : {"DeR", "DeF"}) kv::screens::SetScreenResultsCheck(screen, nullptr);
}

// A screen's balanced state belongs to its project: left balanced or unbalanced in one project,
// it passes neither to a new project (whose design was never computed) nor to a file opened
// after it (whose stored design is reported), on the Reports tab and by File > Print alike.
TEST_F(ReportRun, BalancedStateDoesNotPassToTheNextProject) {
    kv::design::RegisterDesignWindows();
    kvtest::TempDir dir;
    const std::string solvedFile = dir.file("solved.kvl");
    const std::vector<std::pair<const char*, const char*>> solved = {
        {"SN", "4.4"},  {"FLEXE18", "5000000"}, {"FLEXREL", "95"}, {"FLEXDEV", "0.45"},
        {"RM", "5000"}, {"FLEXPO", "4.2"},      {"FLEXPT", "2.5"}};
    // The solved values are saved to a file, so opening it later brings a project whose design has
    // its results stored.
    for (const auto& [name, value] : solved) kvtest::PutValue(name, Null, Null, value);
    ASSERT_TRUE(kv::store::SaveProject(solvedFile));
    const std::string refusedRun =
        "The following report(s) could not be printed, because not all input forms were "
        "balanced!\nFlexible Design Report\n\nPlease go back and balance the form(s) first.";
    const std::string refusedPrint =
        "The following report could not be printed, because the input form was not balanced:\n"
        "Flexible Design Report\n\nPlease go back and balance the form.";
    struct Case {
        const char* what;
        bool balancedBefore;
        bool openSolved;
    } cases[] = {
        {"balanced, then a new project", true, false},
        {"unbalanced, then a new project", false, false},
        {"balanced, then a solved file opened", true, true},
        {"unbalanced, then a solved file opened", false, true},
    };
    auto& registry = kv::screens::WindowRegistry::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared so each project command starts from an unchanged project.
        kv::store::ProjectChanged = false;
        ASSERT_TRUE(kv::store::NewProjectCommand());
        // A fresh project gets the solved values and the chosen balanced flag, which stand for the
        // state left by the previous project.
        for (const auto& [name, value] : solved) kvtest::PutValue(name, Null, Null, value);
        kv::design::FormBalancedDeF = c.balancedBefore;
        kv::store::ProjectChanged = false;
        // Then a second new project or the saved file replaces it. Only the file's stored design
        // may be reported, whatever the flag was before.
        if (c.openSolved) {
            ASSERT_TRUE(kv::store::OpenProject(solvedFile));
        } else {
            ASSERT_TRUE(kv::store::NewProjectCommand());
        }

        dialogs_.calls.clear();
        tick({"rbNDopF"});
        press(kv::shell::kReportButtonControl);
        if (c.openSolved) {
            EXPECT_TRUE(dialogs_.calls.empty()) << dialogs_.Messages().front();
            EXPECT_EQ(captions(),
                      std::vector<std::string>{"Flexible Design Report  Report 1 out of 1."});
        } else {
            EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{refusedRun});
            EXPECT_EQ(rp::ReportWindowCount, 0);
        }
        tick({"rbNDopF"});
        // Closes every preview still open, so File > Print below opens its own window.
        for (auto& w : rp::ReportWindows) {
            if (w && !w->closed()) w->closeWindow();
        }
        QApplication::processEvents();

        dialogs_.calls.clear();
        ASSERT_NE(registry.show("DeF"), nullptr);
        QApplication::processEvents();
        ASSERT_EQ(kv::screens::CurrentForm->screenName(), "DeF");
        kv::shell::PrintCurrent();
        if (c.openSolved) {
            EXPECT_TRUE(dialogs_.calls.empty()) << dialogs_.Messages().front();
        } else {
            EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{refusedPrint});
        }
        for (auto& w : rp::ReportWindows) {
            if (w && !w->closed()) w->closeWindow();
        }
        registry.close("DeF");
        QApplication::processEvents();
    }
    kv::screens::SetScreenResultsCheck("DeF", nullptr);
    kv::screens::SetScreenResultsCheck("DeR", nullptr);
}

TEST_F(ReportRun, ReportsUnavailableMakesNothing) {
    // With reports marked unavailable, the run stops with a message titled "Problem" before making
    // anything.
    kv::store::ReportsUnavailable = true;
    tick({"rbTRopTrTr"});
    press(kv::shell::kReportButtonControl);
    EXPECT_EQ(dialogs_.LastMessage()->title, "Problem");
    EXPECT_EQ(rp::ReportWindowCount, 0);
}

// --- preview windows ---

TEST_F(ReportRun, OneReportHasNoNextAndNoPrevious) {
    storeTrafficAndCosts();
    tick({"rbTRopTrTr"});
    press(kv::shell::kReportButtonControl);
    ASSERT_EQ(windows().size(), 1u);
    // With one report, Next and Previous both find nothing, and each tells so.
    press(windows()[0], "NextRep");
    press(windows()[0], "PreviousRep");
    EXPECT_EQ(dialogs_.Messages(), (std::vector<std::string>{"No more reports to display.",
                                                             "No more reports to display."}));
    EXPECT_EQ(dialogs_.LastMessage()->title, "Reports");
}

// A window the user closed is passed over, never brought back empty, and the menus come back
// only with the last preview window gone.
TEST_F(ReportRun, ClosedWindowsAreSkippedAndTheMenusReturnWithTheLastOne) {
    storeTrafficAndCosts();
    tick({"rbTRopTrAx", "rbTRopTrVe", "rbTRopTrTr"});
    press(kv::shell::kReportButtonControl);
    ASSERT_EQ(windows().size(), 3u);
    // QPointers turn null once their windows are deleted, which the end of the test checks.
    QPointer<rp::ReportsPreview> first = windows()[0];
    QPointer<rp::ReportsPreview> third = windows()[2];
    EXPECT_FALSE(menusEnabled());
    // Closes the middle window's frame. The list keeps its slot, but Next from the first window
    // passes over it to the third (index 3).
    frame(windows()[1])->close();
    QApplication::processEvents();
    EXPECT_FALSE(menusEnabled()) << "two preview windows are still open";
    press(first, "NextRep");
    EXPECT_EQ(rp::ReportWindowIndex, 3);
    EXPECT_TRUE(frame(third)->isVisible());
    EXPECT_EQ(kv::screens::CurrentForm.data(), third.data());
    // From the third window, Next tells that there are no more reports. Previous skips the closed
    // second window back to the first (index 1) with no message, hence one message in all.
    press(third, "NextRep");
    press(third, "PreviousRep");
    EXPECT_EQ(rp::ReportWindowIndex, 1);
    EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{"No more reports to display."});
    // Close on a preview deletes the remaining windows, enables the menus and makes the tab form
    // current, while ReportWindowCount stays 3.
    press(third, "Close");
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(third.isNull());
    EXPECT_TRUE(menusEnabled());
    EXPECT_EQ(rp::ReportWindowCount, 3) << "the list keeps its count";
    EXPECT_EQ(kv::screens::CurrentForm.data(),
              kv::screens::WindowRegistry::instance().find("TabForm"));
}

TEST_F(ReportRun, PrintReportSendsTheReportToThePrinter) {
    kvtest::PutValue("DEPTH", Null, Null, "10.5");
    tick({"rbNDopR"});
    press(kv::shell::kReportButtonControl);
    ASSERT_EQ(windows().size(), 1u);
    press(windows()[0], "PrintRep");
    EXPECT_EQ(printer_.printed, 1);
    // The print job is titled with the report's own title, "Rigid Pavement Design", not with the
    // window caption.
    EXPECT_EQ(printer_.lastTitle, "Rigid Pavement Design");
    EXPECT_TRUE(std::filesystem::file_size(pdf_.path) > 0);
}

// Print to File onto a full disk: the failure is told, and no empty or partial PDF is left that
// could pass for a printed report; an earlier PDF of that name stays as it was.
TEST_F(ReportRun, APrintToAFullDiskIsToldAndLeavesNoPdf) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        const char* earlier;  // what the file held before, nullptr for no file
    } cases[] = {{"a new file", nullptr}, {"over an earlier print", "an earlier print"}};
    kvtest::PutValue("DEPTH", Null, Null, "10.5");
    tick({"rbNDopR"});
    press(kv::shell::kReportButtonControl);
    ASSERT_EQ(windows().size(), 1u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts either with no file or with a small text file standing for an earlier
        // print.
        fs::remove(pdf_.path);
        if (c.earlier) std::ofstream(pdf_.path) << c.earlier;
        dialogs_.calls.clear();
        {
            // Inside this scope, writes to the PDF path are refused as on a full disk; the disk
            // has room again after it.
            kvtest::DiskFaults faults;
            faults.FillDisk(pdf_.path);
            press(windows()[0], "PrintRep");
            ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs_.Messages().empty(); },
                                        kvtest::kEventTimeoutMs));
            // The fault really refused writes, so the message below is not the result of a print
            // that never tried.
            EXPECT_GT(faults.refusedWrites, 0);
        }
        EXPECT_EQ(dialogs_.Messages(),
                  std::vector<std::string>{"Printing the report failed: the report could not be "
                                           "written to " +
                                           pdf_.path + " (No space left on device)."});
        EXPECT_EQ(printer_.printed, 0);
        // An earlier file must still hold exactly its old text; the failed print did not write
        // over it.
        if (c.earlier) {
            std::ifstream in(pdf_.path);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.earlier);
        } else {
            EXPECT_FALSE(fs::exists(pdf_.path));
        }
        // Counts the entries in the PDF's folder: only the earlier file may be there, or nothing
        // at all.
        const auto left = std::distance(fs::directory_iterator(fs::path(pdf_.path).parent_path()),
                                        fs::directory_iterator());
        EXPECT_EQ(left, c.earlier ? 1 : 0) << "no temporary file is left beside it";
    }
    // With room on the disk the same button prints.
    press(windows()[0], "PrintRep");
    // The same window and button print once the disk has room.
    EXPECT_EQ(printer_.printed, 1);
    EXPECT_GT(fs::file_size(pdf_.path), 0u);
}

// Print to File onto a symbolic link writes the file the link leads to, as a project save
// does, and the link stays a link.
// A run on a full disk: the general information and every ticked report's tables fail alike,
// and the failure is told once; no report is made from tables the run could not write.
TEST_F(ReportRun, AFullDiskIsToldOnceByARun) {
    struct Case {
        const char* what;
        std::vector<const char*> ticked;  // empty: File > Print of screen
        // Cases with nothing ticked use File > Print of this screen; it defaults to DeR.
        const char* screen = "DeR";
    } cases[] = {{"File > Print", {}},
                 {"File > Print of the cost screen", {}, "LcA1"},
                 {"one report ticked", {"rbNDopR"}},
                 {"two reports ticked", {"rbNDopR", "rbTRopTrTr"}},
                 {"the cost reports ticked", {"rbCost"}},
                 {"a design and the cost reports ticked", {"rbNDopR", "rbCost"}}};
    kvtest::PutValue("DEPTH", Null, Null, "10.5");
    storeTrafficAndCosts();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs_.calls.clear();
        {
            kvtest::DiskFaults faults;
            // Fills the disk holding the report database for the run. Every way into a run must
            // tell the SQLite error once and open no window.
            faults.FillDisk(kv::reports::ReportDatabasePath());
            if (c.ticked.empty()) {
                currentScreen(c.screen);
                kv::shell::PrintCurrent();
            } else {
                tick(c.ticked);
                press(kv::shell::kReportButtonControl);
                // Unticks the case's buttons while still inside the fault scope, so the next case
                // starts with nothing ticked.
                tick(c.ticked);
            }
        }
        EXPECT_EQ(dialogs_.Messages(),
                  std::vector<std::string>{"Error updating : database or disk is full"});
        EXPECT_EQ(rp::ReportWindowCount, 0);
    }
}

TEST_F(ReportRun, APrintOntoALinkWritesTheFileItLeadsTo) {
    namespace fs = std::filesystem;
    // The target lies in out/ beside the PDF path and is reached through a relative link placed at
    // that path.
    const fs::path target = fs::path(pdf_.path).parent_path() / "out" / "target.pdf";
    fs::create_directories(target.parent_path());
    std::ofstream(target) << "an earlier print";
    fs::remove(pdf_.path);
    // The relative target "out/target.pdf" resolves against the link's own folder.
    fs::create_symlink("out/target.pdf", pdf_.path);
    kvtest::PutValue("DEPTH", Null, Null, "10.5");
    tick({"rbNDopR"});
    press(kv::shell::kReportButtonControl);
    ASSERT_EQ(windows().size(), 1u);
    press(windows()[0], "PrintRep");
    EXPECT_EQ(printer_.printed, 1);
    EXPECT_TRUE(dialogs_.Messages().empty());
    // After the print the link is still a link, with the same relative target.
    ASSERT_TRUE(fs::is_symlink(pdf_.path));
    EXPECT_EQ(fs::read_symlink(pdf_.path), fs::path("out/target.pdf"));
    std::ifstream in(target, std::ios::binary);
    const std::string printed(std::istreambuf_iterator<char>(in), {});
    // The target now starts with the PDF signature "%PDF" instead of its earlier text.
    EXPECT_EQ(printed.rfind("%PDF", 0), 0u) << "the file the link leads to holds the new print";
    // Neither folder may keep a leftover entry whose name contains ".karveltmp-".
    for (const fs::path& folder : {fs::path(pdf_.path).parent_path(), target.parent_path()}) {
        for (const auto& e : fs::directory_iterator(folder))
            EXPECT_EQ(e.path().filename().string().find(".karveltmp-"), std::string::npos)
                << e.path();
    }
}

TEST_F(ReportRun, WindowsArrangeThemselvesOnlyOnceBuilt) {
    storeTrafficAndCosts();
    tick({"rbTRopTrTr"});
    press(kv::shell::kReportButtonControl);
    rp::ReportsPreview* w = windows()[0];
    // Taken out of the maximized state and resized, so the window's layout is worked out for a
    // known size.
    frame(w)->showNormal();
    frame(w)->resize(600, 500);
    QApplication::processEvents();
    const int h = w->height();
    // The button's position follows from the window height. For example, h = 470 gives (7050 -
    // 1300) / 15 = 383 with integer division.
    EXPECT_EQ(w->button("NextRep")->y(), (h * 15 - 1300) / 15);
    EXPECT_TRUE(w->report()->isVisible());
    // The report's height is worked out the same way: h = 470 gives (7050 - 1800) / 15 = 350.
    EXPECT_EQ(w->report()->height(), (h * 15 - 1800) / 15);
}

}  // namespace
