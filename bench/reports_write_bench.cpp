// Writing every report table from a fully filled project, as a report run of every report does.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/db/database.h"
#include "platform/sys/environment.h"
#include "reports/report_tables.h"
#include "store/globals.h"
#include "store/project_files.h"
#include "support/temp_dir.h"

namespace {

using kv::vb::Null;
using kv::vb::Variant;
namespace fs = std::filesystem;

// A program folder with the built databases and a project in which every value a report table
// copies holds a number (texts where the report prints a text), with 50 axle groups.
class FilledProject {
  public:
    FilledProject() {
        const fs::path built = fs::path(KV_TEST_PROGRAM_DIR) / "DataBase";
        fs::copy(built, dir_.path() / "DataBase");
        kv::sys::SetProgramFolder(dir_.str());
        kv::store::OpenProgramDatabases(dir_.str());
        kv::store::NewProject();
        report_ = kv::db::Database::Open((dir_.path() / "DataBase" / "Karvel.mdb").string());
        auto& project = *kv::store::ProjectDatabase;
        // All inserts run in one transaction, which is committed before the benchmark times
        // anything.
        project.BeginTrans();
        // Deletes any row with the same name and dimensions before inserting, so a name added
        // twice keeps only its last value. "IS ?" lets a null dimension match a null one. A text
        // goes into RValue as null; every value's text form goes into SValue, so 12.5 stores
        // RValue 12.5 and SValue "12.5".
        auto add = [&](const std::string& name, const Variant& d1, const Variant& d2,
                       const Variant& value) {
            project.Execute("DELETE FROM Project WHERE Name = ? AND Dim1 IS ? AND Dim2 IS ?",
                            {Variant(name), d1, d2});
            project.Execute(
                "INSERT INTO Project (Name, Dim1, Dim2, RValue, SValue) VALUES (?, ?, ?, ?, ?)",
                {Variant(name), d1, d2, value.isText() ? Null : value, Variant(value.toString())});
        };
        // Every field of every one-row table names the variable it copies.
        for (const std::string& table : report_->TableNames()) {
            // Only Double fields get the number 12.5. Texts and the indexed variables are filled
            // by the named lists below.
            for (const auto& f : report_->GetTableDef(table).fields) {
                if (f.type == kv::db::FieldType::Double) add(f.name, Null, Null, 12.5);
            }
        }
        for (const char* name :
             {"Agency", "Company", "Contractor", "JobNumber", "Location", "Engineer"})
            add(name, Null, Null, "Interstate 94, mile 12 to 19");
        add("TRFACTYPE", Null, Null, 2);
        add("TRWAY", Null, Null, 2);
        // Twenty variables, AT51 through AT70, each set to 2.
        for (int n = 51; n <= 70; ++n) add("AT" + std::to_string(n), Null, Null, 2);
        // Six layers, with the layer number in Dim1.
        for (int i = 1; i <= 6; ++i) {
            add("LDLayerMat", i, Null, "Asphalt Concrete");
            for (const char* name : {"LDLayerNumber", "LDLayerCoef", "LDDrainCoef", "LDLayerThick",
                                     "LDLayerStructNo", "LDAdditThick"})
                add(name, i, Null, 0.44);
        }
        // Values grow with the group number: group 3 gets weight 33, 103 axles, RE18 4.5 and FE18
        // 3.75.
        for (int i = 1; i <= 50; ++i) {
            add("AxleType", i, Null, "Tandem");
            add("AxleWeight", i, Null, 30.0 + i);
            add("NumOfAxles", i, Null, 100 + i);
            add("RE18", i, Null, 1.5 * i);
            add("FE18", i, Null, 1.25 * i);
        }
        // Two alternatives in Dim2, each with ten items in Dim1. For example, k = 4 and alt = 2
        // give InitialItemCost 4000, RehabYear 20 and 1000 for each of the four cost variables.
        for (int alt = 1; alt <= 2; ++alt) {
            add("PavDesc", 1, alt, "Alternative");
            for (int k = 1; k <= 10; ++k) {
                add("InitialItemCost", k, alt, 1000.0 * k);
                add("RehabYear", k, alt, 5 * k);
                add("RehabItem", k, alt, "Mill and overlay");
                for (const char* name :
                     {"RehabQuantity", "RehabUnitCost", "RehabItemCost", "PWCostR"})
                    add(name, k, alt, 250.0 * k);
            }
        }
        project.CommitTrans();
    }
    // The report database is released first, then the project is closed and the work file lock
    // released before the globals are reset. dir_ is destroyed after this body, last of the
    // members.
    ~FilledProject() {
        report_.reset();
        kv::store::CloseProjectDatabase();
        kv::store::ReleaseWorkFileLock();
        kv::store::ResetGlobals();
    }

    kv::db::Database& report() { return *report_; }

  private:
    // Declared before report_ so it is constructed first; the constructor copies into its path
    // before report_ is opened there.
    kvtest::TempDir dir_;
    std::shared_ptr<kv::db::Database> report_;
};

// The fixture is built once, outside the timed loop. Each iteration writes every report table into
// the same report database.
void BM_WriteEveryReportTable(benchmark::State& state) {
    FilledProject project;
    namespace rp = kv::reports;
    for (auto _ : state) {
        kv::db::Database& db = project.report();
        // Handed to each overlay write; DoNotOptimize keeps its result live.
        bool support = false;
        rp::WriteGenInfoReport(db);
        rp::WriteTrAxReport(db);
        rp::WriteTrVeReport(db);
        rp::WriteTrTrReport(db);
        rp::WriteRigidDesignReport(db);
        rp::WriteFlexPavementDesignReport(db);
        rp::WriteCostAnalysisReport(db);
        // One overlay write for each of the seven overlay codes.
        for (const char* code : {"OvAA", "OvAAP", "OvAFP", "OvAP", "OvBP", "OvUP", "OvWT"})
            rp::WriteOverlayReport(code, db, support);
        benchmark::DoNotOptimize(support);
    }
}
BENCHMARK(BM_WriteEveryReportTable)->Unit(benchmark::kMillisecond);

}  // namespace
