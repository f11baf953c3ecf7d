// Constants and the result limiting shared by the calculation routines.
#include <cmath>

#include "calc/dispatch.h"

namespace kv::calc {

// Holds ln(10) from the start, so a routine run before start-up set it never divides by 0.
double Ln10 = std::log(10.0);

void InitCalcConstants() {
    Ln10 = std::log(10.0);
}

void ApplyLimits(double& x, double lo, double hi) {
    if (x == 0.0) return;
    if (x < lo) x = lo;
    if (x > hi) x = hi;
}

double ClampValue(double x, double lo, double hi) {
    ApplyLimits(x, lo, hi);
    return x;
}

}  // namespace kv::calc
