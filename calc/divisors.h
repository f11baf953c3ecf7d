#pragma once
// Inputs the calculations divide by and that take no 0: a value of 0 gives no result, so that
// the screens refuse it and tell the range above the low bound.
#include <array>
#include <string_view>

namespace kv::calc {

// Layer coefficients of the AC overlays, each dividing the structural number still missing, and
// the subgrade modulus correction factor C of the flexible deflection points, which divides the
// subgrade modulus of the effective-modulus search. The layer thickness determination takes a
// coefficient of 0 (a layer that adds nothing), whose row then has no additional thickness, so
// that its coefficients are not listed here.
inline constexpr std::array<std::string_view, 3> kDivisorInputs = {"ACACOLLC", "ACCSOLLC",
                                                                   "NDTRMC"};

}  // namespace kv::calc
