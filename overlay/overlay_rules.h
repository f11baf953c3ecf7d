#pragma once
// Checks and texts of the overlay screens that need no window.
#include <optional>
#include <string>

namespace kv::overlay {

// True when the value lies inside the bounds; an absent bound does not limit.
bool WithinBounds(double value, std::optional<double> low, std::optional<double> high);

// The message the joint and crack calculator shows when a bonded overlay or an AC overlay of a
// concrete slab opens it, and the one for an unbonded overlay.
std::string JointCrackMessage();
std::string UnbondedJointCrackMessage();

}  // namespace kv::overlay
