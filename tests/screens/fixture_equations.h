#pragma once
// Equation rows of the fixture screens "DeR" and "DeS", registered with the engine as a subsystem
// registers its own, with the same variables as the program's design screens; the flags are the
// rows' balanced slots.
#include "screens/solve_bindings.h"

namespace kvtest {

inline constexpr kv::calc::FlexibleNames kFixtureFlexible{.sn = "SN",
                                                          .w18 = "FLEXE18",
                                                          .r = "FLEXREL",
                                                          .s0 = "FLEXDEV",
                                                          .mr = "RM",
                                                          .po = "FLEXPO",
                                                          .pt = "FLEXPT"};
inline constexpr kv::calc::RigidNames kFixtureRigid{.d = "DEPTH",
                                                    .w18 = "RIGE18",
                                                    .r = "RIGREL",
                                                    .s0 = "RIGDEV",
                                                    .sc = "MR",
                                                    .ec = "EC",
                                                    .j = "J",
                                                    .k = "K",
                                                    .cd = "C",
                                                    .po = "RIGPO",
                                                    .pt = "RIGPT"};

inline kv::screens::EquationBinding gFixtureBindings[] = {
    {"DeR", 1, 1, kFixtureRigid},
    {"DeS", 1, 1, kFixtureRigid},
    {"DeS", 2, 12, kFixtureFlexible},
};
inline bool& FormBalancedDeR = gFixtureBindings[0].balanced;
inline bool& FormBalancedDeS = gFixtureBindings[1].balanced;
inline bool& FormBalancedDeS2 = gFixtureBindings[2].balanced;

inline void RegisterFixtureEquations() {
    kv::screens::RegisterEquationBindings(gFixtureBindings);
}

}  // namespace kvtest
