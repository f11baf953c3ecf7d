#pragma once
// Checks, defaults and texts of the overlay screens that need no window.
#include <optional>
#include <string>
#include <string_view>

namespace kv::overlay {

// True when both texts are numbers and the terminal serviceability is below the initial one;
// an empty text or one that is no number fails the check.
bool ServiceabilityInOrder(std::string_view poText, std::string_view ptText);

// The overlay concrete's modulus of elasticity defaulted from the modulus of rupture's text
// (6750 x MR, both in the unit system shown). Nothing when the modulus of rupture holds no
// number above 0, so that an empty modulus of rupture never stores a modulus of 0.
std::optional<double> DefaultOverlayModulus(std::string_view modulusOfRuptureText);

// True when the value lies inside the bounds; an absent bound does not limit.
bool WithinBounds(double value, std::optional<double> low, std::optional<double> high);

// The message the joint and crack calculator shows when a bonded overlay or an AC overlay of a
// concrete slab opens it, and the one for an unbonded overlay.
std::string JointCrackMessage();
std::string UnbondedJointCrackMessage();

}  // namespace kv::overlay
