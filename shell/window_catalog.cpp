/*
 * Fills the window registry with one factory per window name. The shell's three windows are
 * registered only when their name is not there yet. RegisterProgramWindows then adds the project
 * window and each subsystem's windows, one registration function at a time.
 */
#include "shell/window_catalog.h"

#include "crosssection/cross_section_windows.h"
#include "design/design_screens.h"
#include "design/help_calculators.h"
#include "evaluation/evaluation_windows.h"
#include "lcca/lcca_windows.h"
#include "overlay/overlay_windows.h"
#include "reports/reports_windows.h"
#include "screens/help_windows.h"
#include "screens/window_registry.h"
#include "shell/about_box.h"
#include "shell/help_viewer.h"
#include "shell/please_wait.h"
#include "shell/tab_form.h"
#include "traffic/traffic_windows.h"

namespace kv::shell {

void RegisterShellWindows() {
    auto& registry = screens::WindowRegistry::instance();
    // Checking the name first lets this run more than once, as start-up and tests may do; the
    // factory registered first stays in place.
    if (!registry.isRegistered(kAboutName)) {
        // The lambda is stored, not run, and makes a new AboutBox each time the registry calls it.
        registry.registerWindow(kAboutName, [] { return new AboutBox(); });
    }
    if (!registry.isRegistered(kPleaseWaitName)) {
        registry.registerWindow(kPleaseWaitName, [] { return new PleaseWait(); });
    }
    if (!registry.isRegistered(kHelpViewerName)) {
        registry.registerWindow(kHelpViewerName, [] { return new HelpViewer(); });
    }
}

void RegisterProgramWindows() {
    RegisterShellWindows();
    RegisterProjectWindow();
    screens::RegisterHelpWindows();
    design::RegisterDesignWindows();
    design::RegisterHelpCalculators();
    traffic::RegisterTrafficWindows();

    evaluation::RegisterEvaluationWindows();

    overlay::RegisterOverlayWindows();

    lcca::RegisterLccaWindows();

    reports::RegisterReportWindows();

    crosssection::RegisterCrossSectionWindows();
}

}  // namespace kv::shell
