#pragma once
// The report-table writers: each copies project values, as the screens show them in the unit
// system in force, into the pre-made rows of its table(s) of the open report database.
//
// Every writer runs as one transaction of the report database: a writer that fails shows
// "Error updating : " with the error's description, leaves every row it touched as it was
// before the writer started, and returns false, so that the caller knows the report's tables
// are not those of this run. WriteCostAnalysisReport alone lets its failure reach the caller
// (after undoing its rows).
#include <functional>
#include <optional>
#include <string>

#include "platform/ui/report_layout.h"
#include "platform/vb/variant.h"

namespace kv::db {
class Database;
}

namespace kv::reports {

// How a report-table field gets its value.
enum class FieldKind {
    Value,    // the display text read as a number (empty = 0)
    Integer,  // the display text read as a 16-bit integer
    Count,    // the display text read as a number of any size, so that a count beyond the
              // grid's limit in a file edited by hand prints whole instead of failing the writer
    Unit,     // the unit name of the source variable in the unit system in force
    Text,     // the display text as it stands
};

// The most axle groups the axle-data table lists.
inline constexpr int kMaxAxleRows = 50;

bool WriteGenInfoReport(db::Database& db);

// Traffic: each of the three writes TrFa first, then its own table. WriteTrFaReport is called
// only through them. The axle groups' ESAL and the design ESAL totals are those the traffic
// screen computes from its inputs (blank where it computes none), not the stored totals.
// A period never chosen prints as each screen shows it: "Day" on the traffic inputs screen,
// "Year" on the axle and vehicle screens (whose ESALs then count the traffic per year).
enum class UnsetPeriod { Day, Year };
bool WriteTrFaReport(db::Database& db, UnsetPeriod unset = UnsetPeriod::Day);
bool WriteTrTrReport(db::Database& db);
bool WriteTrVeReport(db::Database& db);
bool WriteTrAxReport(db::Database& db);

// Design and cost.
bool WriteFlexPavementDesignReport(db::Database& db);
bool WriteRigidDesignReport(db::Database& db);
// Throws what failed (vb::VbError or std::exception); the rows it changed are restored first.
void WriteCostAnalysisReport(db::Database& db);

// Overlays: ModulusOfSubgrade (k is the existing pavement's EXISTK), OverlayAdjFactor (that
// overlay's own durability and fatigue factors, and the distress counts only when they gave its
// joint and crack factor), then the table of the overlay named by screenCode (exact, case
// included; another code writes no overlay table). hasSupportData is set when the k calculator's
// inputs gave EXISTK or the counts gave the factor; it keeps its value when the first two tables
// fail.
bool WriteOverlayReport(const std::string& screenCode, db::Database& db, bool& hasSupportData);
bool WriteOvAAReport(db::Database& db);
bool WriteOvAAPReport(db::Database& db);
bool WriteOvAFPReport(db::Database& db);
bool WriteOvAPReport(db::Database& db);
bool WriteOvBPReport(db::Database& db);
bool WriteOvUPReport(db::Database& db);
bool WriteOvWTReport(db::Database& db);

// Whether the screen behind a report without a balance flag holds anything to print: the
// traffic reports their screen's inputs, the cost reports an item or a description of either
// alternative. True for every other code. A new project has none, and its reports are refused
// as those of screens never computed.
bool ReportScreenHoldsData(const std::string& code);

// Condition texts of a durability or fatigue adjustment factor; nullopt outside every range.
std::optional<std::string> DescribeDurabilityFactor(double factor);
std::optional<std::string> DescribeFatigueFactor(double factor);

// A number a writer copied from a project value (table and field as the layout names them), in
// the pattern its screen shows it with in the unit system in force; nullopt for a field no
// writer filled from a variable, or a value that is no number.
std::optional<std::string> ShownReportNumber(const std::string& table, const std::string& field,
                                             const vb::Variant& value);

// What a report is made from once its writers ran: a copy of the report database and the number
// texts of ShownReportNumber as they stand now, which later writers of the run change nothing of.
// Throws when the copy cannot be made.
ui::ReportData ReportDataNow(const db::Database& db);

// The life-cycle cost totals writer lives with the cost screens; the program installs it here.
// Without one, the report runs write no LCCAnalysis row. It reports its own failures and returns
// false after one (the cost reports are then not made).
using LccAnalysisWriter = std::function<bool(db::Database& db)>;
void SetLccAnalysisWriter(LccAnalysisWriter writer);

// Tells "Error updating : " with the failure's description. While an UpdateFailuresToldOnce
// lives (one report command), a text already told is not told again, so that a failure every
// writer of the command meets (a full disk) is told once.
void TellUpdateFailure(const std::string& description);
class UpdateFailuresToldOnce {
  public:
    UpdateFailuresToldOnce();
    ~UpdateFailuresToldOnce();
    UpdateFailuresToldOnce(const UpdateFailuresToldOnce&) = delete;
    UpdateFailuresToldOnce& operator=(const UpdateFailuresToldOnce&) = delete;

  private:
    bool owner_;
};

// The date and time a report run stamps on its pages ("2026-12-14 14:05"): the wall clock
// unless a test has fixed it; an empty clock restores the wall clock.
using ReportClock = std::function<std::string()>;
void SetReportClock(ReportClock clock);
// True when no writer is installed or the installed one succeeded.
bool WriteLccAnalysisIfInstalled(db::Database& db);

}  // namespace kv::reports
