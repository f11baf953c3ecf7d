#pragma once
// The equations the new pavement design screens solve (DeF, DeR, and both on DeS), registered
// with the screen engine's solve bindings, and their balanced flags by the names the program
// gives them.
#include "calc/equations.h"

namespace kv::design {

// The variables of each design equation.
inline constexpr calc::FlexibleNames kNewFlexible{.sn = "SN",
                                                  .w18 = "FLEXE18",
                                                  .r = "FLEXREL",
                                                  .s0 = "FLEXDEV",
                                                  .mr = "RM",
                                                  .po = "FLEXPO",
                                                  .pt = "FLEXPT"};
inline constexpr const calc::RigidNames& kNewRigid = calc::kNewRigidNames;

// The balanced flag of each design equation: the `balanced` slot of its row. True at start-up,
// after a successful solve and when the screen was closed without a pending warning; False
// while a changed input waits for a solve and after the screen was closed in the warning state.
extern bool& FormBalancedDeF;
extern bool& FormBalancedDeR;
extern bool& FormBalancedDeS;
extern bool& FormBalancedDeS2;

// Registers the rows with the screen engine; registering again is harmless.
void RegisterDesignEquations();

}  // namespace kv::design
