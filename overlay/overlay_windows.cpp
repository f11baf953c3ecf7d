#include "overlay/overlay_windows.h"

#include "overlay/overlay_inputs.h"
#include "overlay/overlay_screens.h"
#include "screens/engine_state.h"
#include "screens/window_registry.h"

namespace kv::overlay {

void RegisterOverlayWindows() {
    auto& registry = screens::WindowRegistry::instance();
    for (OverlayDescriptor (*make)() :
         {AcOnAcDescriptor, AcOnFracturedPccDescriptor, WhitetoppingDescriptor, AcOnAcPccDescriptor,
          AcOnPccDescriptor, BondedPccDescriptor, UnbondedPccDescriptor}) {
        const OverlayDescriptor d = make();
        registry.registerWindow(QString::fromUtf8(d.name),
                                [make] { return new OverlayScreen(make()); });
        screens::SetScreenResultsCheck(QString::fromUtf8(d.name),
                                       [d] { return OverlayResultsCurrent(d); });
    }
}

}  // namespace kv::overlay
