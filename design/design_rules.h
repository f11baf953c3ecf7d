#pragma once
// Checks and defaults of the design screens that need no window.
#include <string_view>

namespace kv::design {

// The variables of each side of the combined screen; the names are compared exactly.
bool IsRigidDesignVariable(std::string_view name);
bool IsFlexibleDesignVariable(std::string_view name);

// True when the status caption shows the warning state.
bool IsWarningCaption(std::string_view caption);

}  // namespace kv::design
