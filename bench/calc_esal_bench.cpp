// ESAL over a full axle table and back-calculation of a deflection grid, on a work database
// copied from the built project template.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "calc/deflection.h"
#include "calc/dispatch.h"
#include "calc/esal.h"
#include "platform/db/database.h"
#include "platform/sys/environment.h"
#include "store/globals.h"
#include "store/project_files.h"
#include "store/project_store.h"
#include "support/temp_dir.h"

namespace {

using kv::vb::Null;
using kv::vb::Variant;

// A program folder with the built databases and a new project open, so that the work file is
// opened exactly as the program opens it.
class WorkDb {
  public:
    WorkDb() {
        namespace fs = std::filesystem;
        // Only the three templates are copied from the built folder, and an empty Projects folder
        // is created beside them.
        const fs::path built = fs::path(KV_TEST_PROGRAM_DIR) / "DataBase";
        fs::create_directories(dir_.path() / "DataBase");
        fs::create_directories(dir_.path() / "Projects");
        for (const char* f : {"brax.tpl", "custom.tpl", "kvlwork.tpl"}) {
            fs::copy_file(built / f, dir_.path() / "DataBase" / f);
        }
        kv::sys::SetProgramFolder(dir_.str());
        // As the program starts: the folder held first, then its databases.
        kv::store::AcquireWorkFileLock();
        kv::store::OpenProgramDatabases(dir_.str());
        kv::store::NewProject();
        // Sets MetricFlag explicitly, so each benchmark here starts with the same flag whatever
        // ran before it.
        kv::store::MetricFlag = 0;
    }
    ~WorkDb() {
        kv::store::ResetGlobals();
        kv::sys::SetProgramFolder("");
    }

    // Adds a row for the name and its dimensions only when none exists. The dimensions are
    // compared with IS because they may be Null.
    void Row(const std::string& name, const Variant& dim1 = Null, const Variant& dim2 = Null) {
        kv::store::ProjectDatabase->Execute(
            "INSERT INTO Project (Name, Dim1, Dim2) SELECT ?, ?, ? WHERE NOT EXISTS "
            "(SELECT 1 FROM Project WHERE Name = ? AND Dim1 IS ? AND Dim2 IS ?)",
            {Variant(name), dim1, dim2, Variant(name), dim1, dim2});
    }
    // Makes sure the scalar row exists first, so the value has a row to land in.
    void Set(const std::string& name, double value) {
        Row(name);
        kv::store::SetProjectRValue(name, value);
    }
    void SetAt(const std::string& name, const Variant& dim1, double value) {
        Row(name, dim1);
        kv::store::SetProjectRValueAt(name, dim1, Null, value);
    }
    // Text goes into SValue with RValue set to Null, once Row has made sure the row is there.
    void SetTextAt(const std::string& name, const Variant& dim1, const std::string& text) {
        Row(name, dim1);
        kv::store::ProjectDatabase->Execute(
            "UPDATE Project SET RValue = Null, SValue = ? WHERE Name = ? AND Dim1 IS ? AND "
            "Dim2 IS Null",
            {Variant(text), Variant(name), dim1});
    }

  private:
    kvtest::TempDir dir_;
};

void BM_AxleTableEsal(benchmark::State& state) {
    WorkDb work;
    work.Set("GROWTHRATE", 4);
    work.Set("LIFE", 20);
    work.Set("TrPer", 1);
    work.Set("TRAFFICDEPTH", 9);
    work.Set("TRAFFICSN", 5);
    work.Set("PT", 2.5);
    work.Set("TRFACTYPE", 2);
    work.Set("TRWAY", 2);
    work.Set("TRDIRDIS", 50);
    work.Set("TRLANDIS", 90);
    // Both totals start at 0 so their rows exist before the timed loop writes them.
    work.Set("RIGE18", 0);
    work.Set("FLEXE18", 0);
    const char* types[] = {"Single", "Tandem", "Tridem"};
    for (int row = 1; row <= 50; ++row) {
        // row % 3 cycles the types: row 1 gets Tandem, row 2 Tridem, row 3 Single. Weights run
        // from 11 to 60 and axle counts from 100 to 5000.
        work.SetTextAt("AxleType", row, types[row % 3]);
        work.SetAt("AxleWeight", row, 10 + row);
        work.SetAt("NumOfAxles", row, 100 * row);
        // The output rows are created empty so the row calculations have a row at each index to
        // write into.
        work.Row("RE18", row);
        work.Row("FE18", row);
    }
    std::vector<Variant> rows;
    // Row numbers 1 to 50 as Variants, built once outside the timing.
    for (int row = 1; row <= 50; ++row) rows.emplace_back(row);
    for (auto _ : state) {
        // As the axle-data grid recalculates: each output column over its rows, then the
        // totals, through the calculation keys.
        kv::calc::CalcRowVariables("RE18", rows, Null, "TrRE18");
        kv::calc::CalcRowVariables("FE18", rows, Null, "TrFE18");
        kv::calc::CalcVariable("RIGE18", "TrRE18T");
        kv::calc::CalcVariable("FLEXE18", "TrFE18T");
    }
    // Reads the flexible total once after timing so it stays in use.
    benchmark::DoNotOptimize(kv::store::GetProjectRValue("FLEXE18"));
}
BENCHMARK(BM_AxleTableEsal)->Unit(benchmark::kMicrosecond);

void BM_RigidDeflectionGrid(benchmark::State& state) {
    WorkDb work;
    work.Set("RADIUS", 5.9);
    work.Set("POISSON", 0.15);
    work.Set("EXISTDEPTH", 10);
    // The averages are created as scalar rows holding 0 before anything computes them.
    for (const char* avg : {"AVGBACKL", "AVGSTATK", "AVGNDTE"}) work.Set(avg, 0);
    for (int row = 1; row <= 10; ++row) {
        // D0 rises from 4.1 to 5.0 over the ten rows while D12, D24 and D36 stay fixed, so each
        // row has a different basin.
        work.SetAt("D0", row, 4 + 0.1 * row);
        work.SetAt("D12", row, 3.5);
        work.SetAt("D24", row, 3);
        work.SetAt("D36", row, 2.5);
        work.SetAt("NDTLOAD", row, 9000);
        // Creates an empty output row at this index for each result column.
        for (const char* r : {"AREA", "BACKL", "DYNK", "STATK", "NDTE"}) work.Row(r, row);
    }
    for (auto _ : state) {
        // Each row is computed column by column in this order, and the three averages are taken
        // only after all ten rows are done.
        for (int16_t row = 1; row <= 10; ++row) {
            kv::calc::CalcArea("AREA", row, Null);
            kv::calc::CalcBackL("BACKL", row, Null);
            kv::calc::CalcDynK("DYNK", row, Null);
            kv::calc::CalcStatK("STATK", row, Null);
            kv::calc::CalcNDTE("NDTE", row, Null);
        }
        kv::calc::CalcAvgBackL("AVGBACKL");
        kv::calc::CalcAvgStatK("AVGSTATK");
        kv::calc::CalcAvgNDTE("AVGNDTE");
    }
}
BENCHMARK(BM_RigidDeflectionGrid)->Unit(benchmark::kMicrosecond);

void BM_FlexibleDeflectionGrid(benchmark::State& state) {
    WorkDb work;
    work.Set("RADIUS", 5.9);
    work.Set("NDTR", 36);
    work.Set("NDTRMC", 0.33);
    work.Set("NDTEFFD", 12);
    for (const char* avg : {"AVGNDTRM", "AVGNDTEFFEP"}) work.Set(avg, 0);
    for (int row = 1; row <= 10; ++row) {
        // With DR fixed at 2, D0F runs from 2.5 to 20.5 in steps of 2.
        work.SetAt("D0F", row, 0.5 + 2 * row);  // some points run all 25 passes
        work.SetAt("DR", row, 2);
        work.SetAt("NDTLOADF", row, 9000);
        work.Row("NDTRM", row);
        work.Row("NDTEFFEP", row);
    }
    for (auto _ : state) {
        for (int16_t row = 1; row <= 10; ++row) {
            // For each row the modulus comes first, then the Ep iteration. The two averages follow
            // once every row is done.
            kv::calc::CalcNDTRM("NDTRM", row, Null);
            kv::calc::CalcNDTEffEp("NDTEFFEP", row, Null);
        }
        kv::calc::CalcAvgNDTRM("AVGNDTRM");
        kv::calc::CalcAvgNDTEffEp("AVGNDTEFFEP");
    }
}
BENCHMARK(BM_FlexibleDeflectionGrid)->Unit(benchmark::kMicrosecond);

}  // namespace
