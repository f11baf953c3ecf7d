#include "evaluation/evaluation_windows.h"

#include "evaluation/ac_overlay_coef_chart.h"
#include "evaluation/deflection_results.h"
#include "evaluation/deflection_screens.h"
#include "evaluation/existing_pavement.h"
#include "evaluation/fjc_help.h"
#include "evaluation/sn_help.h"
#include "screens/field_protocol.h"
#include "screens/help_windows.h"
#include "screens/window_registry.h"

namespace kv::evaluation {

void RegisterEvaluationWindows() {
    auto& registry = screens::WindowRegistry::instance();
    registry.registerWindow(kExistingRigidWindow, [] { return new ExistingSlabScreen(false); });
    registry.registerWindow(kExistingCompositeWindow, [] { return new ExistingSlabScreen(true); });
    registry.registerWindow(kExistingFlexibleWindow, [] { return new ExistingFlexibleScreen(); });
    registry.registerWindow(kConditionSurveyWindow, [] { return new ConditionSurveyHelp(); });
    registry.registerWindow(kRigidDeflectionWindow, [] { return new SlabDeflectionScreen(false); });
    registry.registerWindow(kCompositeDeflectionWindow,
                            [] { return new SlabDeflectionScreen(true); });
    registry.registerWindow(kFlexibleDeflectionWindow,
                            [] { return new FlexibleDeflectionScreen(); });
    registry.registerWindow(kFjcHelpWindow, [] { return new FjcHelp(); });
    registry.registerWindow(kAcOverlayCoefWindow, [] { return new AcOverlayCoefChart(); });
    registry.registerWindow(kSNHelpWindow, [] { return new SNHelp(); });
    // Stored deflection results follow an input changed on another window, so that reports and
    // saved files hold the figures of the inputs in force.
    FollowDeflectionInputs();
    // The grid screens' rows follow a value their grid help hands back.
    for (const char* grid :
         {kExistingFlexibleWindow, kConditionSurveyWindow, kRigidDeflectionWindow,
          kCompositeDeflectionWindow, kFlexibleDeflectionWindow}) {
        screens::RegisterGridHelpCaller(grid);
    }
    // The layer coefficient column explains itself with the chart's help.
    screens::RegisterGridHelpSource("ACsurfLC", "EXISTMAT_EACSL");
    // The existing slab and AC thicknesses are measured, not designed: no thickness note.
    screens::ExemptFromThicknessNote("ACACPCACT");
    screens::ExemptFromThicknessNote("EXISTDEPTH");
}

}  // namespace kv::evaluation
