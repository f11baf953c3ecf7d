#include "overlay/overlay_windows.h"

#include <vector>

#include "overlay/overlay_equations.h"
#include "overlay/overlay_inputs.h"
#include "overlay/overlay_screens.h"
#include "screens/engine_state.h"
#include "screens/window_registry.h"
#include "store/project_files.h"

namespace kv::overlay {

void RegisterOverlayWindows() {
    RegisterOverlayEquations();
    auto& registry = screens::WindowRegistry::instance();
    std::vector<OverlayDescriptor> all;
    for (OverlayDescriptor (*make)() :
         {AcOnAcDescriptor, AcOnFracturedPccDescriptor, WhitetoppingDescriptor, AcOnAcPccDescriptor,
          AcOnPccDescriptor, BondedPccDescriptor, UnbondedPccDescriptor}) {
        const OverlayDescriptor d = make();
        registry.registerWindow(QString::fromUtf8(d.name),
                                [make] { return new OverlayScreen(make()); });
        screens::SetScreenResultsCheck(QString::fromUtf8(d.name),
                                       [d] { return OverlayResultsCurrent(d); });
        all.push_back(d);
    }
    screens::ResetBalancedStateWithEachProject();
    store::OnProjectOpened("overlay inputs", [all] {
        for (const OverlayDescriptor& d : all) KnowInputsAsOpened(d);
    });
}

}  // namespace kv::overlay
