#include "overlay/overlay_windows.h"

namespace kv::overlay {

void RegisterOverlayWindows() {}

}  // namespace kv::overlay
