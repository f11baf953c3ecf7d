#pragma once
// Checks and defaults of the design screens that need no window.
#include <optional>
#include <string_view>

namespace kv::design {

// True when both texts are numbers and the terminal serviceability is below the initial one;
// an empty text or one that is no number fails the check.
bool ServiceabilityInOrder(std::string_view poText, std::string_view ptText);

// The concrete modulus of elasticity defaulted from the modulus of rupture's text (6750 x MR,
// both in the unit system shown). Nothing when the modulus of rupture holds no number above 0,
// so that an empty modulus of rupture never stores a modulus of 0.
std::optional<double> DefaultElasticModulus(std::string_view modulusOfRuptureText);

// The variables of each side of the combined screen; the names are compared exactly.
bool IsRigidDesignVariable(std::string_view name);
bool IsFlexibleDesignVariable(std::string_view name);

// True when the status caption shows the warning state.
bool IsWarningCaption(std::string_view caption);

}  // namespace kv::design
