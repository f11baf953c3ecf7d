#pragma once
// The equations the overlay screens solve, registered with the screen engine's solve bindings,
// and their balanced flags by the names the program gives them.
namespace kv::overlay {

// The balanced flag of each overlay screen's equation: the `balanced` slot of its row (see
// design/design_equations.h for when each is True).
extern bool& FormBalancedOvAA;
extern bool& FormBalancedOvAAP;
extern bool& FormBalancedOvAFP;
extern bool& FormBalancedOvAP;
extern bool& FormBalancedOvBP;
extern bool& FormBalancedOvUP;
extern bool& FormBalancedOvWT;

// Registers the rows with the screen engine; registering again is harmless.
void RegisterOverlayEquations();

}  // namespace kv::overlay
