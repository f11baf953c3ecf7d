#pragma once
// What a report says under a thickness that Solve For stored at its minimum: the line its screen
// showed then, computed again from the values as they are now, so that a report whose printed
// inputs give less than its printed thickness says why.
#include <optional>
#include <string>

#include "calc/equations.h"

namespace kv::reports {

// The bonded overlay thickness (BOLDEPTH) at its 2 in minimum because Df - Deff needs less:
// "Df - Deff = 0.80 in. " and the screens' minimum message; nullopt otherwise (a value missing
// included).
std::optional<std::string> BondedMinimumNote();
// The unbonded overlay thickness (UBOLDEPTH) at its 4 in minimum because the square root of
// Df² - Deff² is less (or Df is no thicker than Deff): that root, or "Df ≤ Deff", and the
// screens' minimum message; nullopt otherwise.
std::optional<std::string> UnbondedMinimumNote();
// A slab solved by the rigid design equation (the rigid design's DEPTH, the whitetopping's
// WTDEPTH) at its 4 in minimum because the 4 in slab carries more than the design traffic: the
// message the screen shows then; nullopt otherwise (a value missing or an equation that cannot
// be computed included).
std::optional<std::string> RigidMinimumNote(const calc::RigidNames& names);

}  // namespace kv::reports
