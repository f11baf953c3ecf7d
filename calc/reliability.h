#pragma once
// Reliability (percent) and the standard normal deviate ZR of the design equations, by the
// reliability table with linear interpolation. Nothing here shows a message: a refusal comes
// back as a value (screens/solve_messages.h says it).
#include <optional>

namespace kv::calc {

// ZR for a reliability in percent; below 50 the first segment extrapolates (positive ZR).
// nullopt for 100 or more (the table ends at 99.99) and for a value that is no number.
std::optional<double> ReliabilityZR(double r);

enum class ZRRefusal { None, OutsideBounds, MathOverflow };
struct ReliabilityFromZR {
    std::optional<double> r;              // set on success
    ZRRefusal refusal = ZRRefusal::None;  // why not, otherwise
};
// Reliability for ZR: refused above 0 (outside bounds) and at or below -3.75 (overflow).
ReliabilityFromZR ReliabilityForZR(double zr);

}  // namespace kv::calc
