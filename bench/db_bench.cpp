// The database paths the program runs most, opened as the program opens them: reads and writes
// of one project value through the store on a template-sized work file, and a screen's field
// rows from the program database (held exclusively, as while the program holds its folder).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/db/database.h"
#include "platform/sys/environment.h"
#include "store/globals.h"
#include "store/project_files.h"
#include "store/project_store.h"
#include "support/temp_dir.h"

namespace {

using kv::vb::Null;
using kv::vb::Variant;
namespace store = kv::store;

constexpr int kNames = 1000;  // 1,000 names x 5 rows = 5,000 rows

// A program folder with the built databases and a new project whose template holds kNames
// extra names of five rows each (a scalar and four rows).
class Program {
  public:
    Program() {
        namespace fs = std::filesystem;
        const fs::path built = fs::path(KV_TEST_PROGRAM_DIR) / "DataBase";
        const fs::path data = dir_.path() / "DataBase";
        fs::create_directories(data);
        for (const char* f : {"brax.tpl", "custom.tpl", "kvlwork.tpl"}) {
            fs::copy_file(built / f, data / f);
        }
        {
            auto db = kv::db::Database::Open((data / "kvlwork.tpl").string());
            db->BeginTrans();
            for (int n = 0; n < kNames; ++n) {
                const std::string name = "VAR" + std::to_string(n);
                db->Execute("INSERT INTO Project (Name, RValue) VALUES (?, ?)", {name, n * 1.5});
                for (int row = 1; row <= 4; ++row)
                    db->Execute(
                        "INSERT INTO Project (Name, Dim1, Dim2, SValue) VALUES (?, ?, ?, ?)",
                        {name, row, row % 2 ? Null : Variant(1), "text"});
            }
            db->CommitTrans();
            db->Close();
        }
        kv::sys::SetProgramFolder(dir_.str());
        store::AcquireWorkFileLock();
        store::OpenProgramDatabases(dir_.str());
        store::NewProject();
    }
    ~Program() {
        store::ResetGlobals();
        kv::sys::SetProgramFolder("");
    }

  private:
    kvtest::TempDir dir_;
};

Program& Shared() {
    static Program program;
    return program;
}

void BM_StoreRead(benchmark::State& state) {
    Shared();
    int i = 0;
    for (auto _ : state) {
        const std::string name = "var" + std::to_string(i++ % kNames);
        benchmark::DoNotOptimize(store::GetProjectRValueAt(name, Null, Null));
    }
}
BENCHMARK(BM_StoreRead);

void BM_StoreWrite(benchmark::State& state) {
    Shared();
    int i = 0;
    for (auto _ : state) {
        const int n = i++ % kNames;
        store::SetProjectRValueAt("VAR" + std::to_string(n), 3, Null, static_cast<double>(i));
    }
}
BENCHMARK(BM_StoreWrite);

void BM_ScreenFieldRows(benchmark::State& state) {
    Shared();
    for (auto _ : state) {
        auto rows = store::ProgramDatabase->OpenRecordset(
            "SELECT Field.*, Variable.Dim1, Variable.Dim2 FROM Field INNER JOIN "
            "Variable ON Field.Name = Variable.Name WHERE Screen = ? ORDER BY Seq, FieldOrder",
            kv::db::RecordsetType::Snapshot, {Variant("TrAx")});
        benchmark::DoNotOptimize(rows->RecordCount());
    }
}
BENCHMARK(BM_ScreenFieldRows);

}  // namespace
