#include "evaluation/evaluation_windows.h"

#include "evaluation/fjc_help.h"
#include "screens/field_protocol.h"
#include "screens/unit_switch.h"
#include "screens/window_registry.h"

namespace kv::evaluation {

void RegisterEvaluationWindows() {
    auto& registry = screens::WindowRegistry::instance();
    registry.registerWindow(kFjcHelpWindow, [] { return new FjcHelp(); });
    screens::RegisterUnitRedisplay(kFjcHelpWindow, [](screens::Form& form) {
        screens::RefreshScreenFields(form);
        CalcFjcFromDistress(form);
    });
}

}  // namespace kv::evaluation
