#include "lcca/lcca_windows.h"

namespace kv::lcca {

void RegisterLccaWindows() {}

}  // namespace kv::lcca
