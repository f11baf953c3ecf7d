#include "design/design_equations.h"

#include "screens/solve_bindings.h"

namespace kv::design {

namespace {

using screens::EquationBinding;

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
