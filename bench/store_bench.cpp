// Project value store and project files on a template-sized project (about 5,000 rows).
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

// A program folder with the built databases, the template padded to a full project's size.
class BenchProject {
  public:
    // brax.tpl gets a Variable BenchThick with a format and units. kvlwork.tpl gets a Project row
    // for it and is padded to 5000 rows.
    BenchProject() {
        namespace fs = std::filesystem;
        const fs::path built = fs::path(KV_TEST_PROGRAM_DIR) / "DataBase";
        const fs::path data = dir_.path() / "DataBase";
        fs::create_directories(data);
        fs::create_directories(dir_.path() / "Projects");
        for (const char* f : {"brax.tpl", "custom.tpl", "kvlwork.tpl"}) {
            fs::copy_file(built / f, data / f);
        }
        {
            auto db = kv::db::Database::Open((data / "brax.tpl").string());
            db->Execute("DELETE FROM Variable WHERE Name = 'BenchThick'");
            db->Execute(
                "INSERT INTO Variable (Name, Format, Units) VALUES ('BenchThick', '#,##0.00', "
                "'in')");
            db->Close();
        }
        {
            auto db = kv::db::Database::Open((data / "kvlwork.tpl").string());
            // The padding inserts run in one transaction.
            db->BeginTrans();
            db->Execute("DELETE FROM Project WHERE Name = 'BenchThick'");
            db->Execute("INSERT INTO Project (Name, Dim1, Dim2) VALUES ('BenchThick', NULL, NULL)");
            const auto rows = db->Scalar("SELECT COUNT(*) FROM Project").toDouble();
            // Padding runs from the current row count up to 5000. Row i gets the name
            // BenchFill(i/50), Dim1 i%50+1 and Dim2 1, so i = 2117 gives BenchFill42 with Dim1 18.
            for (int i = static_cast<int>(rows); i < 5000; ++i) {
                db->Execute(
                    "INSERT INTO Project (Name, Dim1, Dim2, RValue, SValue) VALUES "
                    "(?, ?, ?, ?, ?)",
                    {Variant("BenchFill" + std::to_string(i / 50)), Variant(i % 50 + 1), Variant(1),
                     Variant(i * 1.5), Variant(std::to_string(i))});
            }
            db->CommitTrans();
            db->Close();
        }
        kv::sys::SetProgramFolder(dir_.str());
        // As the program starts: the folder held first, then its databases.
        store::AcquireWorkFileLock();
        store::OpenProgramDatabases(dir_.str());
        store::NewProject();
        // Stored from the text "12.5".
        store::SetProjectValue("BenchThick", Null, Null, "12.5");
    }
    ~BenchProject() {
        store::ResetGlobals();
        kv::sys::SetProgramFolder("");
    }
    // A path inside the folder's Projects directory.
    std::string file(const std::string& name) const { return dir_.file("Projects/" + name); }

  private:
    kvtest::TempDir dir_;
};

void BM_GetProjectValueText(benchmark::State& state) {
    BenchProject project;
    // Argument 0 sets MetricFlag to 0 and argument 1 sets it to -1.
    store::MetricFlag = state.range(0) ? -1 : 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store::GetProjectValueText("BenchThick", Null, Null));
    }
}
BENCHMARK(BM_GetProjectValueText)->Arg(0)->Arg(1)->ArgName("metric");

void BM_SetProjectValue(benchmark::State& state) {
    BenchProject project;
    store::MetricFlag = state.range(0) ? -1 : 0;
    int i = 0;
    for (auto _ : state) {
        // ++i % 1000 cycles through "1" to "999" and then "0", so successive writes differ.
        store::SetProjectValue("BenchThick", Null, Null, std::to_string(++i % 1000));
    }
}
BENCHMARK(BM_SetProjectValue)->Arg(0)->Arg(1)->ArgName("metric");

void BM_GetProjectRValueAt(benchmark::State& state) {
    BenchProject project;
    for (auto _ : state) {
        // Reads padding row i = 2116, whose RValue is 3174, when the template held fewer than 2116
        // rows.
        benchmark::DoNotOptimize(store::GetProjectRValueAt("BenchFill42", 17, 1));
    }
}
BENCHMARK(BM_GetProjectRValueAt);

void BM_SaveProject(benchmark::State& state) {
    BenchProject project;
    const std::string path = project.file("bench.kvl");
    for (auto _ : state) {
        // Each iteration saves over the same file.
        if (!store::SaveProject(path)) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond);

void BM_OpenProject(benchmark::State& state) {
    BenchProject project;
    const std::string path = project.file("bench.kvl");
    // Saved once before timing, so there is a file to open.
    store::SaveProject(path);
    for (auto _ : state) {
        if (!store::OpenProject(path)) state.SkipWithError("open failed");
    }
}
BENCHMARK(BM_OpenProject)->Unit(benchmark::kMillisecond);

}  // namespace
