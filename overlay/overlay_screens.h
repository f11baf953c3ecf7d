#pragma once
// The seven overlay design screens as descriptors of the shared overlay frame, and their help
// targets.
#include "overlay/overlay_screen.h"

namespace kv::overlay {

OverlayDescriptor AcOnAcDescriptor();            // OvAA
OverlayDescriptor AcOnFracturedPccDescriptor();  // OvAFP
OverlayDescriptor WhitetoppingDescriptor();      // OvWT
OverlayDescriptor AcOnAcPccDescriptor();         // OvAAP
OverlayDescriptor AcOnPccDescriptor();           // OvAP
OverlayDescriptor BondedPccDescriptor();         // OvBP
OverlayDescriptor UnbondedPccDescriptor();       // OvUP

}  // namespace kv::overlay
