#pragma once
// Checks and defaults of typed entries that the design and overlay screens share: the order of
// the two serviceabilities and the concrete modulus of elasticity proposed from the modulus of
// rupture.
#include <optional>
#include <string_view>

namespace kv::calc {

// The concrete modulus of elasticity defaulted from the modulus of rupture.
inline constexpr double kEcPerModulusOfRupture = 6750.0;

// True when both texts are numbers and the terminal serviceability is below the initial one;
// an empty text or one that is no number fails the check.
bool ServiceabilityInOrder(std::string_view poText, std::string_view ptText);

// The concrete modulus of elasticity defaulted from the modulus of rupture's text (6750 x MR,
// both in the unit system shown). Nothing when the modulus of rupture holds no number above 0,
// so that an empty modulus of rupture never stores a modulus of 0.
std::optional<double> DefaultElasticModulus(std::string_view modulusOfRuptureText);

}  // namespace kv::calc
