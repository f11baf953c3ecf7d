#pragma once
// The joints and cracks adjustment factor of an overlay design from the distress counts per mile,
// and the emptying of those counts when an overlay screen that uses them closes.
#include <optional>

namespace kv::calc {

// Counts per mile of unrepaired deteriorated joints, cracks and punchouts, and of expansion
// joints, exceptionally wide joints or AC full-depth patches.
struct DistressCounts {
    double joints = 0;
    double cracks = 0;
    double punchouts = 0;
    double expansion = 0;
};

// The count that enters the factor: the four counts, without the punchouts for the unbonded
// overlay's factor Fjcu.
double DistressTotal(const DistressCounts& counts, bool unbonded);

// The factor of a total N (unrounded): Fjc := 1 - 0.00232 N up to 135, 0.95 - 0.00195 N above,
// never below 0.55; Fjcu := 1 - 0.00106 N up to 35, 0.977 - 0.000385 N above, never below 0.90.
// A negative total has no factor (nullopt).
std::optional<double> JointCrackFactor(double total, bool unbonded);

// Empties the stored counts APDETJTS, APDETCRKS, APDETPNCH and APDETEXP, their total APDETTOT
// and the factor APBOLFJC (number and text Null). A missing row or a failed write is told by the
// store and the other values are emptied all the same.
void ClearDistressValues();

}  // namespace kv::calc
