/*
 * Adds the distress counts per mile into one total, turns that total into the joints and cracks
 * factor by two straight-line pieces with a floor, and empties the stored counts, total and
 * factor.
 */
#include "calc/distress.h"

#include "store/project_store.h"

namespace kv::calc {

double DistressTotal(const DistressCounts& counts, bool unbonded) {
    return counts.joints + counts.cracks + counts.expansion + (unbonded ? 0.0 : counts.punchouts);
}

std::optional<double> JointCrackFactor(double total, bool unbonded) {
    // The negated test also refuses NaN, which fails every comparison.
    if (!(total >= 0)) return std::nullopt;
    if (unbonded) {
        const double f = total <= 35 ? 1 - 0.00106 * total : 0.977 - 0.000385 * total;
        return f < 0.9 ? 0.9 : f;
    }
    const double f = total <= 135 ? 1 - 0.00232 * total : 0.95 - 0.00195 * total;
    return f < 0.55 ? 0.55 : f;
}

void ClearDistressValues() {
    for (const char* name :
         {"APDETTOT", "APDETJTS", "APDETCRKS", "APDETPNCH", "APDETEXP", "APBOLFJC"}) {
        store::SetProjectValue(name, vb::Null, vb::Null, vb::Null);
    }
}

}  // namespace kv::calc
