#pragma once
// Inputs the calculations divide by: a value of 0 gives no result, so that the screens refuse
// it and tell the range above the low bound.
#include <array>
#include <string_view>

namespace kv::calc {

// Layer coefficients of the AC overlays and of the layer thickness determination, and the
// drainage coefficient beside them, each dividing the structural number still missing; the
// subgrade modulus correction factor C of the flexible deflection points, which divides the
// subgrade modulus of the effective-modulus search.
inline constexpr std::array<std::string_view, 5> kDivisorInputs = {
    "ACACOLLC", "ACCSOLLC", "LDLayerCoef", "LDDrainCoef", "NDTRMC"};

}  // namespace kv::calc
