#include "overlay/overlay_windows.h"

#include "overlay/overlay_screens.h"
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
    }
}

}  // namespace kv::overlay
