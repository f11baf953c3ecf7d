#include "traffic/traffic_windows.h"

namespace kv::traffic {

void RegisterTrafficWindows() {}

}  // namespace kv::traffic
