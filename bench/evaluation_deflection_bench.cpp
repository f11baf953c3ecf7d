// Recomputing every test point and every average of a full deflection grid, as the deflection
// screens do when an input the results depend on changes: the rigid screen (five points of ten
// columns: AREA, l, dynamic and static k, slab modulus, three averages) and the flexible screen
// (subgrade modulus and the Ep iteration, two averages). Runs offscreen with its own
// QApplication, on the real windows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <filesystem>

#include "bench/offscreen_main.h"
#include "evaluation/deflection_screens.h"
#include "evaluation/evaluation_windows.h"
#include "platform/sys/dialogs.h"
#include "platform/sys/environment.h"
#include "screens/engine_state.h"
#include "screens/window_registry.h"
#include "store/globals.h"
#include "store/project_files.h"
#include "store/project_store.h"
#include "support/temp_dir.h"

namespace {

using kv::vb::Null;
using kv::vb::Variant;

void Set(const char* name, int row, double value) {
    kv::store::SetProjectValue(name, Variant(row), Null, Variant(value));
}

// A program folder with the built databases and a new project whose deflection grids are full.
class FullDeflectionGrids {
  public:
    FullDeflectionGrids() {
        namespace fs = std::filesystem;
        const fs::path built = fs::path(KV_TEST_PROGRAM_DIR) / "DataBase";
        fs::create_directories(dir_.path() / "DataBase");
        fs::create_directories(dir_.path() / "Projects");
        for (const char* f : {"brax.tpl", "custom.tpl", "kvlwork.tpl"})
            fs::copy_file(built / f, dir_.path() / "DataBase" / f);
        kv::sys::SetProgramFolder(dir_.str());
        kv::store::OpenProgramDatabases(dir_.str());
        kv::store::NewProject();
        kv::store::MetricFlag = 0;
        kv::screens::InstallScreenContext();
        for (const auto& [name, value] : {std::pair<const char*, const char*>{"EXISTDEPTH", "10"},
                                          {"POISSON", "0.15"},
                                          {"RADIUS", "5.9"},
                                          {"NDTRMC", "0.33"},
                                          {"NDTR", "36"}}) {
            kv::store::SetProjectValue(name, Null, Null, Variant(value));
        }
        kv::store::SetProjectValue("EXISTLT", Variant(1), Null, Variant(4));
        kv::store::SetProjectValue("EXISTLT", Variant(2), Null, Variant(8));
        for (int row = 1; row <= 5; ++row) {
            Set("NDTLOAD", row, 9000);
            Set("D0", row, 4 + 0.1 * row);
            Set("D12", row, 3.5);
            Set("D24", row, 3);
            Set("D36", row, 2.5);
            Set("NDTLOADF", row, 9000);
            Set("D0F", row, 14 + row);
            Set("DR", row, 2);
        }
    }
    ~FullDeflectionGrids() {
        kv::screens::WindowRegistry::instance().closeAll();
        kv::store::ResetGlobals();
        kv::sys::SetProgramFolder("");
    }

  private:
    kvtest::TempDir dir_;
};

void Recompute(benchmark::State& state, const char* window, const char* check) {
    kv::sys::ScriptedDialogs dialogs;
    kv::sys::ScopedDialogs scoped(&dialogs);
    FullDeflectionGrids grids;
    kv::evaluation::RegisterEvaluationWindows();
    kv::screens::Form* screen = kv::screens::WindowRegistry::instance().show(window);
    QApplication::processEvents();
    if (!screen) {
        state.SkipWithError("window not registered");
        return;
    }
    for (auto _ : state) {
        kv::evaluation::RecalcDeflectionScreen(*screen, 5);
        benchmark::ClobberMemory();
    }
    if (kv::store::GetProjectRValue(check) <= 0) state.SkipWithError("averages not computed");
}

void BM_RigidDeflectionGrid(benchmark::State& state) {
    Recompute(state, "ReDfR", "AVGNDTE");
}

void BM_FlexibleDeflectionGrid(benchmark::State& state) {
    Recompute(state, "ReDfF", "AVGNDTEFFEP");
}

}  // namespace

BENCHMARK(BM_RigidDeflectionGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlexibleDeflectionGrid)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return kvbench::RunOffscreen(argc, argv);
}
