#pragma once
// The two report runs: File > Print makes the report of the current screen, the Report button of
// the project window's Reports tab makes every report ticked there. Both write the report tables,
// refuse the reports of unbalanced screens and open one preview window per report.
#include <memory>
#include <string>
#include <vector>

namespace kv::db {
class Database;
}

namespace kv::reports {

// One report: its code (layout Rep_<code>.vsr), title, the Reports-tab control that selects it
// and the screen whose balanced flag (screens::FormBalancedFlag, status label 1) it needs.
struct ReportCode {
    const char* code;
    const char* title;
    const char* control;
    const char* balancedScreen;  // nullptr: no balance flag
};

// The reports in the order the Reports tab visits them ("OvUP_Part" shares the unbonded row).
const std::vector<ReportCode>& ReportCodes();
// False for the report of a screen whose results are not balanced, never computed or computed
// from values that changed since, and for a report without a balance flag whose screen holds
// nothing to print (ReportScreenHoldsData).
bool ReportBalanced(const ReportCode& row);
// The row of a report code; nullptr for a code no row has.
const ReportCode* FindReportCode(const std::string& code);

// File > Print.
void PrintCurrentScreen();
// The Report button of the Reports tab.
void RunReportsTab();

// True while a report run or an export is under way; a second one is not started meanwhile.
bool ReportCommandRunning();

// The caption of window i of n: title + "  Report " + i + " out of " + n + ".".
std::string ReportCaption(const std::string& title, int i, int n);

// Program-folder paths.
std::string ReportsFolder();
std::string DataBaseFolder();
std::string ReportDatabasePath();

// The message for a program subfolder (name) missing from folder, or, when something else
// stands in its place (a file, a named pipe, a link that leads nowhere or round a loop), naming
// it and what it is.
std::string MissingFolderText(const char* name, const std::string& folder);
// Says that the report database is missing from the DataBase folder, or names it and what it is
// when something that is no file stands in its place.
void ShowDatabaseMissing();
// True when anything at all, a link that leads nowhere included, stands at path.
bool StandsThere(const std::string& path);
// The report database opened for a run or an export; nullptr, after telling the user once which
// file and why, when it cannot be opened or defines what the program's own definitions do not
// (a CHECK constraint, a generated column, another definition of a report table or index:
// common/own_definitions.h), so that nothing of its own acts on what the writers write; its
// triggers and views never run, as it is opened as untrusted.
std::shared_ptr<db::Database> OpenReportDatabase();

// The project window's Reports-tab control by name is ticked (check box ticked, option chosen).
bool ReportControlTicked(const char* control);

}  // namespace kv::reports

namespace kv::reports {

// Marks a report command (run or export) as under way for its scope; active() is false when
// another one was already under way, and the command then does nothing.
class CommandGuard {
  public:
    CommandGuard();
    ~CommandGuard();
    CommandGuard(const CommandGuard&) = delete;
    CommandGuard& operator=(const CommandGuard&) = delete;
    bool active() const { return active_; }

  private:
    bool active_;
};

// The reports a run or an export refused, each title followed by a line feed: those of screens
// not balanced, and those of screens without a balance flag on which nothing was entered yet.
struct RefusedReports {
    std::string unbalanced;
    std::string empty;
    // Adds the titles (each ending in a line feed) of the report of row to the list of its reason.
    void add(const ReportCode& row, const std::string& titles);
    bool none() const { return unbalanced.empty() && empty.empty(); }
};
// What a refusal says: of the one report of File > Print, of the reports of the Reports tab, or
// of the export's.
enum class RefusedBy { Print, ReportsTab, Export };
// Tells the refused reports, one message for each reason.
void TellRefused(const RefusedReports& refused, RefusedBy by);

// Runs the report-table writers of one report code; false when a writer failed (it has said
// so). supportData receives the unbonded overlay's answer. The cost reports' writers let their
// failure reach the caller.
bool WriteReportTables(const std::string& code, db::Database& db, bool& supportData,
                       bool withLccTotals);

}  // namespace kv::reports
