/*
 * Defines the run's shared databases, record sets and flags, opens the program and custom
 * databases into them, and tears everything down again. OpenProgramDatabases must have run before
 * the Field, Variable or Convert record sets are read. ResetGlobals closes each group of record
 * sets before the database they came from, then clears the flags and releases both locks.
 */
#include "store/globals.h"

#include "platform/sys/environment.h"
#include "platform/vb/skip_failure.h"
#include "store/project_files.h"
#include "store/project_lock.h"
#include "store/project_store.h"

namespace kv::store {

std::shared_ptr<db::Database> ProgramDatabase;
std::shared_ptr<db::Database> CustomDatabase;
std::unique_ptr<db::Recordset> FieldRecordset;
std::unique_ptr<db::Recordset> VariableRecordset;
std::unique_ptr<db::Recordset> VariableTable;
std::unique_ptr<db::Recordset> ConvertByMetric;
std::unique_ptr<db::Recordset> ConvertByEnglish;

std::shared_ptr<db::Database> ProjectDatabase;
std::unique_ptr<db::Recordset> ProjectRecordset;
std::unique_ptr<db::Recordset> ProjectLookup;
std::string ProjectFileName;
bool ProjectChanged = false;

int MetricFlag = 0;
bool ReportsUnavailable = false;

db::Database::Options ShippedDatabaseOptions() {
    db::Database::Options options;
    options.untrusted = true;
    return options;
}

db::Database::Options ProgramDatabaseOptions(const std::string& programFolder) {
    db::Database::Options options = ShippedDatabaseOptions();
    // Exclusive only for the folder this program runs from and only while its work-file lock is
    // held; any other folder is opened shared.
    options.exclusive = HoldsWorkFileLock() && programFolder == sys::ProgramFolder();
    return options;
}

void OpenProgramDatabases(const std::string& programFolder, const std::string& application,
                          const std::string& custom) {
    // ForgetProgramLookups runs before a new program database is opened here and again last in
    // ResetGlobals.
    ForgetProgramLookups();
    const std::string dataFolder = sys::JoinPath(programFolder, "DataBase");
    ProgramDatabase = db::Database::Open(sys::JoinPath(dataFolder, application),
                                         ProgramDatabaseOptions(programFolder));
    FieldRecordset = ProgramDatabase->OpenRecordset("Field", db::RecordsetType::Snapshot);
    VariableRecordset = ProgramDatabase->OpenRecordset("Variable", db::RecordsetType::Snapshot);
    VariableTable = ProgramDatabase->OpenTable("Variable");
    VariableTable->SetIndex("Name");
    // Table Convert is opened as two handles, so each one keeps its own index and position.
    ConvertByMetric = ProgramDatabase->OpenTable("Convert");
    ConvertByMetric->SetIndex("Metric");
    ConvertByEnglish = ProgramDatabase->OpenTable("Convert");
    ConvertByEnglish->SetIndex("English");
    CustomDatabase =
        db::Database::Open(sys::JoinPath(dataFolder, custom), ShippedDatabaseOptions());
}

namespace {

template <typename T>
void CloseQuietly(T& handle) {
    // A handle that was never opened or is already reset is skipped, so ResetGlobals can run with
    // nothing open, or twice.
    if (!handle) return;
    vb::SkipFailure("close database or record set", [&] { handle->Close(); });
    // Each global reads as null again afterwards, which is how the project's handles mark that no
    // project is open.
    handle.reset();
}

}  // namespace

void ResetGlobals() {
    // The project's record sets close before its database, and the program's record sets before
    // the program and custom databases.
    CloseQuietly(ProjectRecordset);
    CloseQuietly(ProjectLookup);
    CloseQuietly(ProjectDatabase);
    CloseQuietly(FieldRecordset);
    CloseQuietly(VariableRecordset);
    CloseQuietly(VariableTable);
    CloseQuietly(ConvertByMetric);
    CloseQuietly(ConvertByEnglish);
    CloseQuietly(ProgramDatabase);
    CloseQuietly(CustomDatabase);
    ProjectFileName.clear();
    ProjectChanged = false;
    MetricFlag = 0;
    ReportsUnavailable = false;
    // The locks are released only after every database is closed, so the program database is no
    // longer held exclusively when the work-file lock is given up.
    ReleaseWorkFileLock();
    ReleaseProjectLock();
    ForgetProgramLookups();
}

}  // namespace kv::store
