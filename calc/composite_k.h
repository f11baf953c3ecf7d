#pragma once
// Composite modulus of subgrade reaction k of the k-value help calculator.
#include <optional>
#include <string>

namespace kv::calc {

// The calculator's boxes as texts (an empty or unreadable text counts as 0) and the unit system.
struct CompositeKInput {
    std::string mrsg;  // resilient modulus of the subgrade (psi; MPa in metric)
    std::string mrsb;  // resilient modulus of the subbase (psi)
    std::string sbd;   // subbase thickness (inches)
    std::string sgd;   // depth to a rigid foundation (feet)
    std::string ls;    // loss of support, 0 .. 3
    bool metric = false;
    std::string fieldName;  // the project variable the calculator works for
};

// k in pci (MPa/m in metric); nullopt when the subgrade modulus is 0. A correction whose
// logarithm or power has no value is skipped and k keeps the value of the previous step.
std::optional<double> CompositeKValue(double mrsg, double mrsb, double sbd, double sgd, double ls,
                                      bool metric);

// The text for the calculator's K box: k formatted "#,##0.0", or "" when the subgrade modulus is
// 0. An empty result also empties (number and text) the scalar project value named by
// input.fieldName, unless that holds a number or is empty.
std::string CalcCompositeK(const CompositeKInput& input);

}  // namespace kv::calc
