#pragma once
// Shared state of a run: the databases and record sets start-up keeps, the open project, and
// the unit-system flag.
#include <memory>
#include <string>

#include "platform/db/database.h"

namespace kv::store {

// Program and custom databases with the record sets kept for the whole run.
extern std::shared_ptr<db::Database> ProgramDatabase;
extern std::shared_ptr<db::Database> CustomDatabase;
extern std::unique_ptr<db::Recordset> FieldRecordset;     // snapshot of table Field
extern std::unique_ptr<db::Recordset> VariableRecordset;  // snapshot of table Variable
extern std::unique_ptr<db::Recordset> VariableTable;      // table Variable, index Name
extern std::unique_ptr<db::Recordset> ConvertByMetric;    // table Convert, index Metric
extern std::unique_ptr<db::Recordset> ConvertByEnglish;   // table Convert, index English

// The open project (work database) and its record sets; null while no project is open.
extern std::shared_ptr<db::Database> ProjectDatabase;
extern std::unique_ptr<db::Recordset> ProjectRecordset;  // table Project
extern std::unique_ptr<db::Recordset> ProjectLookup;     // table Project, index Lookup
extern std::string ProjectFileName;                      // "" for a project not yet saved
extern bool ProjectChanged;

// -1 metric, 0 English. Written only by the unit switch.
extern int MetricFlag;

// True when start-up could not make the report component; read by the print and report commands.
extern bool ReportsUnavailable;

// How the databases the program ships (program, lists, report database, project template) are
// opened: as files from outside, whose triggers and views never run, since an update or a hand
// may have put SQL of its own into one.
db::Database::Options ShippedDatabaseOptions();
// How the program database of programFolder is opened: as a shipped one, and exclusively while
// this program holds that folder's work-file lock (no other copy of the program can then use the
// folder), so that SQLite keeps its file lock instead of taking it again for every statement.
db::Database::Options ProgramDatabaseOptions(const std::string& programFolder);

// Opens the program database and the custom database of a program folder
// (<folder>/DataBase/<application>, <folder>/DataBase/<custom>) with the record sets above.
// Throws vb::VbError on failure. Used by start-up and by tests.
void OpenProgramDatabases(const std::string& programFolder,
                          const std::string& application = "brax.tpl",
                          const std::string& custom = "custom.tpl");
// Releases every database and record set above and resets the flags (tests, shutdown).
void ResetGlobals();

}  // namespace kv::store
