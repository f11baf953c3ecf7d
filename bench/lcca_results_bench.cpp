// The life-cycle cost results over a project whose two alternatives have 100-year periods and
// every maintenance and rehabilitation row filled: the summary recomputed from the store and
// redrawn, and the expenditure histogram built from the store and drawn. Offscreen, with its own
// QApplication.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "bench/offscreen_main.h"
#include "lcca/cost_lists.h"
#include "lcca/cost_results.h"
#include "lcca/lcca_texts.h"
#include "lcca/lcca_windows.h"
#include "lcca/result_windows.h"
#include "platform/sys/dialogs.h"
#include "platform/vb/convert.h"
#include "screens/window_registry.h"
#include "store/globals.h"
#include "store/project_files.h"
#include "store/project_store.h"
#include "support/program_folder.h"

namespace {

using kv::vb::Variant;

void Put(const char* name, int row, int alt, double value) {
    // The number goes through CStr, so the store receives text, with the row as the first
    // dimension and the alternative as the second.
    kv::store::SetProjectValue(name, Variant(row), Variant(alt), Variant(kv::vb::CStr(value)));
}

// Both alternatives over 100 years, with an initial cost, the annual maintenance and a
// rehabilitation every third year in rows 2 to 35.
void CostProject() {
    kv::store::NewProject();
    kv::store::SetProjectRValue("DiscountRate", 4);
    kv::store::SetProjectRValue("InflationRate", 3);
    kv::store::SetProjectRValue("AnalysisPeriodA", 100);
    kv::store::SetProjectRValue("AnalysisPeriodB", 100);
    for (int alt : {1, 2}) {
        Put("InitialQuantity", 1, alt, 1);
        // Alternative 1 gets an initial unit cost of 1,000,000 and alternative 2 gets 2,000,000.
        Put("InitialUnitCost", 1, alt, 1000000 * alt);
        // Each row is recalculated after its inputs are written, and a list's totals only after
        // all of its rows.
        kv::lcca::RecalcCostRow(kv::lcca::kInitialList, 1, alt);
        kv::lcca::RecalcCostTotals(kv::lcca::kInitialList, alt);
        for (int row = 1; row <= kv::lcca::kCostRows; ++row) {
            // Row 1 has no year. From row 2 on, the year is 3(row-1)-alt+1: row 2 gives year 3 for
            // alternative 1 and year 2 for alternative 2, so the alternatives stay a year apart.
            if (row > 1) Put("RehabYear", row, alt, 3 * (row - 1) - alt + 1);
            Put("RehabQuantity", row, alt, 100);
            // The unit cost grows by 1 per row, for example 26 at row 1 and 27 at row 2.
            Put("RehabUnitCost", row, alt, 25 + row);
            kv::lcca::RecalcCostRow(kv::lcca::kRehabList, row, alt);
        }
        kv::lcca::RecalcCostTotals(kv::lcca::kRehabList, alt);
    }
}

struct Fixture {
    // Members are built in declaration order, so the dialogs are installed and the folder copied
    // before the constructor body fills the project. They are destroyed in reverse order.
    kv::sys::ScriptedDialogs dialogs;
    kv::sys::ScopedDialogs scoped{&dialogs};
    kvtest::ProgramFolderCopy folder;
    Fixture() {
        CostProject();
        kv::lcca::RegisterLccaWindows();
    }
};

void BM_SummaryRecomputeAndRedraw(benchmark::State& state) {
    Fixture f;
    auto* summary = qobject_cast<kv::lcca::SummaryWindow*>(
        kv::screens::WindowRegistry::instance().show(kv::lcca::kSummaryName));
    for (auto _ : state) {
        // Timed work: the boxes are refilled from the store, the window is painted and the events
        // are flushed.
        summary->fillBoxes();
        summary->repaint();
        QApplication::processEvents();
    }
    // Checked only after the loop, so it tests the result of the final refill.
    if (summary->boxText("EUAC1").isEmpty()) state.SkipWithError("summary not filled");
    kv::screens::WindowRegistry::instance().closeAll();
}

void BM_HistogramBuild100Years(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        const auto in = kv::lcca::ReadExpenditures();
        // Uses entries 1 and 2 of the expenditures, which match the alternative numbers used in
        // CostProject.
        const auto sheet = kv::lcca::BuildExpenditureSheet(in[1], in[2]);
        benchmark::DoNotOptimize(sheet);
    }
}

void BM_HistogramWindow100Years(benchmark::State& state) {
    Fixture f;
    auto& registry = kv::screens::WindowRegistry::instance();
    for (auto _ : state) {
        auto* window =
            qobject_cast<kv::lcca::HistogramWindow*>(registry.show(kv::lcca::kHistogramName));
        if (window) window->repaint();
        QApplication::processEvents();
        // The check and the close run outside the timing, so each timed iteration measures opening
        // and painting a new window.
        state.PauseTiming();
        // years == 100 confirms the sheet spans the 100-year analysis periods that CostProject
        // sets.
        const bool drawn = window && window->sheet() && window->sheet()->years == 100;
        registry.close(kv::lcca::kHistogramName);
        QApplication::processEvents();
        state.ResumeTiming();
        if (!drawn) state.SkipWithError("histogram not built");
    }
}

}  // namespace

// Each benchmark runs five repetitions and reports only their aggregates.
BENCHMARK(BM_SummaryRecomputeAndRedraw)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_HistogramBuild100Years)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_HistogramWindow100Years)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    return kvbench::RunOffscreen(argc, argv);
}
