// Filling and drawing a cross-section chart: the flexible plot over six layers, then the window
// rendered. Runs offscreen with its own QApplication.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <string>

#include "bench/offscreen_main.h"
#include "crosssection/chart_control.h"
#include "crosssection/cross_section_plots.h"
#include "crosssection/cross_section_windows.h"
#include "platform/sys/dialogs.h"
#include "screens/window_registry.h"
#include "store/project_files.h"
#include "store/project_store.h"
#include "support/program_folder.h"

namespace {

namespace vb = kv::vb;

void BM_FlexibleCrossSection(benchmark::State& state) {
    kv::sys::ScriptedDialogs dialogs;
    // The scripted dialogs stay installed for the whole benchmark, so any dialog raised while the
    // window opens or draws is answered without a user.
    kv::sys::ScopedDialogs scoped(&dialogs);
    kvtest::ProgramFolderCopy folder;
    kv::store::NewProject();
    // Six layers named Layer 1 to Layer 6, with thicknesses stored as the text 2, 4 and so on up
    // to 12.
    for (int layer = 1; layer <= 6; ++layer) {
        kv::store::SetProjectValue("LDLayerMat", vb::Variant(layer), vb::Null,
                                   vb::Variant("Layer " + std::to_string(layer)));
        kv::store::SetProjectValue("LDLayerThick", vb::Variant(layer), vb::Null,
                                   vb::Variant(std::to_string(2 * layer)));
    }
    kv::crosssection::RegisterCrossSectionWindows();
    // qobject_cast gives null if the registry returns no window or one of another type, and the
    // check below reports that case.
    auto* window = qobject_cast<kv::crosssection::CrossSectionWindow*>(
        kv::screens::WindowRegistry::instance().show("DeFCS"));
    if (!window) {
        state.SkipWithError("window not opened");
        return;
    }
    // Events from opening the window are flushed before timing, so only draw and grab are
    // measured.
    QApplication::processEvents();
    for (auto _ : state) {
        window->draw();
        QPixmap shot = window->grab();
        benchmark::DoNotOptimize(shot);
    }
    // The window is closed and its events flushed while the dialogs and the folder copy are still
    // in scope.
    window->unloadForm();
    QApplication::processEvents();
}

}  // namespace

BENCHMARK(BM_FlexibleCrossSection)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return kvbench::RunOffscreen(argc, argv);
}
