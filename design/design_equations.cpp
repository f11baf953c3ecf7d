#include "design/design_equations.h"

#include "screens/solve_bindings.h"

namespace kv::design {

namespace {

using calc::FlexibleNames;
using calc::RigidNames;
using screens::EquationBinding;

constexpr FlexibleNames kNewFlexible{.sn = "SN",
                                     .w18 = "FLEXE18",
                                     .r = "FLEXREL",
                                     .s0 = "FLEXDEV",
                                     .mr = "RM",
                                     .po = "FLEXPO",
                                     .pt = "FLEXPT"};
constexpr RigidNames kNewRigid{.d = "DEPTH",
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

// The order is that of the named balanced flags below.
constinit EquationBinding gBindings[] = {
    {"DeF", 1, 1, kNewFlexible},
    {"DeR", 1, 1, kNewRigid},
    {"DeS", 1, 1, kNewRigid},
    {"DeS", 2, 12, kNewFlexible},
};

}  // namespace

bool& FormBalancedDeF = gBindings[0].balanced;
bool& FormBalancedDeR = gBindings[1].balanced;
bool& FormBalancedDeS = gBindings[2].balanced;
bool& FormBalancedDeS2 = gBindings[3].balanced;

void RegisterDesignEquations() {
    screens::RegisterEquationBindings(gBindings);
}

}  // namespace kv::design
