#include "crosssection/crosssection_windows.h"

namespace kv::crosssection {

void RegisterCrossSectionWindows() {}

}  // namespace kv::crosssection
