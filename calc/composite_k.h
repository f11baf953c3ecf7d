#pragma once
// Composite modulus of subgrade reaction k of the k-value help calculator.
#include <array>
#include <optional>
#include <string>

namespace kv::calc {

// The calculator's boxes as texts (an empty or unreadable text counts as 0), in the unit system
// in force: psi, in and ft, or MPa, mm and m.
struct CompositeKInput {
    std::string mrsg;       // resilient modulus of the subgrade
    std::string mrsb;       // resilient modulus of the subbase
    std::string sbd;        // subbase thickness
    std::string sgd;        // depth to a rigid foundation
    std::string ls;         // loss of support, one of kLossOfSupportCodes
    std::string fieldName;  // the project variable the calculator works for
};

// The losses of support the computation knows: 0 leaves k as it is, 1 to 3 reduce it.
inline constexpr std::array<double, 4> kLossOfSupportCodes = {0, 1, 2, 3};

// k in pci from English units (psi, inches, feet); nullopt when the subgrade modulus is 0 or the
// loss of support is none of its codes, so that a loss of 1.5 reduces k by no step. A
// correction whose logarithm or power has no value is skipped and k keeps the value of the
// previous step.
std::optional<double> CompositeKValue(double mrsg, double mrsb, double sbd, double sgd, double ls);

// k in pci of the calculator's boxes, read in the unit system in force (metric boxes are
// converted to English units and the same procedure applied); nullopt when the subgrade modulus
// is 0 or no number.
std::optional<double> CompositeKOfBoxes(const CompositeKInput& input);

// k in pci as the K box shows it in the unit system in force, as a stored k shows: "#,##0.0"
// pci, or MPa/m with the decimal the unit takes away added back ("#,##0.00"), the same for every
// figure ("22.34" for 82.3 pci, "40.72" for 150.0 pci).
std::string CompositeKText(double kPci);

// The pattern of CompositeKText in the unit system in force.
std::string CompositeKPattern();

// The text for the calculator's K box: CompositeKText of CompositeKOfBoxes, or "" when that has
// no k. An empty result also empties (number and text) the scalar project value named by
// input.fieldName, unless that holds a number or is empty.
std::string CalcCompositeK(const CompositeKInput& input);

}  // namespace kv::calc
