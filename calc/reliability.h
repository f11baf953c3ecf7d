#pragma once
// Reliability (percent) and the standard normal deviate ZR of the design equations, by the
// reliability table with linear interpolation, and the shared math-error message.
#include <cstdint>
#include <optional>

namespace kv::calc {

inline constexpr const char* kMsgMathOverflow =
    "Math Overflow Error: One or more values out of range.";
inline constexpr const char* kMsgOutsideBounds = "Inputs outside of Equation Bounds!";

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

// Store-facing forms with the original's conventions.
// zr is left unchanged (and the math-error message shown) when r has no ZR.
void GetReliabilityZR(double r, double& zr);
// 0 and r set on success; -1 with the refusal's message shown and r unchanged.
int16_t ZRToReliability(double& r, double zr);

// "Math Overflow Error: One or more values out of range." with an OK button.
void ShowMathOverflowError();

}  // namespace kv::calc
