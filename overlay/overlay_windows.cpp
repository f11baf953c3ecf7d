#include "overlay/overlay_windows.h"

#include <string>
#include <vector>

#include "overlay/overlay_equations.h"
#include "overlay/overlay_screen.h"
#include "overlay/overlay_screens.h"
#include "screens/engine_state.h"
#include "screens/results_rule.h"
#include "screens/window_registry.h"
#include "store/project_store.h"

namespace kv::overlay {

namespace {

// The values an overlay's results follow from: every box that is not its own output, in the
// order of its frames (entered here or carried from the existing pavement and traffic).
std::vector<std::string> ResultInputs(const OverlayDescriptor& d) {
    std::vector<std::string> names;
    for (const BoxFrame& f : d.frames) {
        for (const screens::BoxRow& r : f.rows) {
            if (r.variable && r.kind != screens::BoxKind::Output) names.emplace_back(r.variable);
        }
    }
    return names;
}

}  // namespace

void RegisterOverlayWindows() {
    RegisterOverlayEquations();
    auto& registry = screens::WindowRegistry::instance();
    for (OverlayDescriptor (*make)() :
         {AcOnAcDescriptor, AcOnFracturedPccDescriptor, WhitetoppingDescriptor, AcOnAcPccDescriptor,
          AcOnPccDescriptor, BondedPccDescriptor, UnbondedPccDescriptor}) {
        const OverlayDescriptor d = make();
        const QString name = QString::fromUtf8(d.name);
        registry.registerWindow(name, [make] { return new OverlayScreen(make()); });
        screens::SetResultsInputs(name, ResultInputs(d));
        // Without a record, a project computed the overlay when its thickness is stored.
        screens::SetScreenResultsCheck(name, [result = std::string(d.result)] {
            return !store::GetProjectRawRValueAt(result, vb::Null, vb::Null).isNull();
        });
    }
    screens::ResetBalancedStateWithEachProject();
}

}  // namespace kv::overlay
