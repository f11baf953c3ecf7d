// The axle-data screen's recomputation over a full grid of 50 axle groups: the two totals of
// both pavements through the screen's output fields, and the rows with the totals as each
// activation recomputes them. Runs offscreen with its own QApplication.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/offscreen_main.h"
#include "screens/field_protocol.h"
#include "screens/grid_binding.h"
#include "screens/screen_form.h"
#include "store/globals.h"
#include "store/project_files.h"
#include "store/project_store.h"
#include "support/program_folder.h"

namespace {

using kv::vb::Null;
using kv::vb::Variant;

// A copy of the built program folder with a new project holding a full axle grid.
class FullAxleGrid {
  public:
    FullAxleGrid() {
        // As the program starts: the folder held first, then a new project.
        kv::store::AcquireWorkFileLock();
        kv::store::NewProject();
        kv::store::MetricFlag = 0;
        for (const auto& [name, value] : {std::pair<const char*, const char*>{"TRAFFICDEPTH", "9"},
                                          {"TRAFFICSN", "5"},
                                          {"PT", "2.5"},
                                          {"LIFE", "20"},
                                          {"GROWTHRATE", "4"},
                                          {"TRFACTYPE", "2"},
                                          {"TRWAY", "2"},
                                          {"TRLANDIS", "90"},
                                          {"TRDIRDIS", "50"}}) {
            kv::store::SetProjectValue(name, Null, Null, Variant(value));
        }
        kv::store::SetProjectRValue("TrPer", 1);
        const char* types[] = {"Single", "Tandem", "Tridem"};
        for (int row = 1; row <= 50; ++row) {
            const Variant r(row);
            kv::store::SetProjectValue("AxleType", r, Null, Variant(types[row % 3]));
            kv::store::SetProjectValue("AxleWeight", r, Null, Variant(10.0 + row));
            kv::store::SetProjectValue("NumOfAxles", r, Null, Variant(100.0 * row));
            kv::store::SetProjectRValueAt("RE18", r, Null, 0);
            kv::store::SetProjectRValueAt("FE18", r, Null, 0);
        }
    }

  private:
    kvtest::ProgramFolderCopy folder_;
};

// The axle-data screen as the engine sees it: its screen name and an empty Dim2.
class AxleScreen : public kv::screens::ScreenForm {
  public:
    AxleScreen() : ScreenForm("TrAx") { addDim2(); }
};

void CheckTotals(benchmark::State& state) {
    if (kv::store::GetProjectRValue("RIGE18") <= 0 || kv::store::GetProjectRValue("FLEXE18") <= 0)
        state.SkipWithError("totals not computed");
}

void BM_AxleGridTotals(benchmark::State& state) {
    FullAxleGrid grid;
    AxleScreen screen;
    kv::screens::RecalcGridScreenOutputs(screen);
    for (auto _ : state) {
        kv::screens::RecalcOutputFields(screen, "", 0);
        benchmark::ClobberMemory();
    }
    CheckTotals(state);
}

void BM_AxleGridRowsAndTotals(benchmark::State& state) {
    FullAxleGrid grid;
    AxleScreen screen;
    for (auto _ : state) {
        kv::screens::RecalcGridScreenOutputs(screen);
        kv::screens::RecalcOutputFields(screen, "", 0);
        benchmark::ClobberMemory();
    }
    CheckTotals(state);
}

}  // namespace

BENCHMARK(BM_AxleGridTotals)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AxleGridRowsAndTotals)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return kvbench::RunOffscreen(argc, argv);
}
