#pragma once
// Arithmetic that raises the first version's runtime errors instead of producing NaN or infinity:
// a logarithm of a number at or below 0 or a negative base under a fractional power is error 5,
// a zero divisor error 11, a result that is not finite error 6.
#include <cmath>

#include "platform/vb/vb_error.h"

namespace kv::calc::checked {

[[noreturn]] inline void InvalidCall() {
    throw vb::VbError(vb::err::InvalidProcedureCall, "Invalid procedure call or argument");
}
[[noreturn]] inline void Overflow() {
    throw vb::VbError(vb::err::Overflow, "Overflow");
}

inline double Finite(double x) {
    if (!std::isfinite(x)) Overflow();
    return x;
}

inline double Ln(double x) {
    if (!(x > 0)) InvalidCall();
    return std::log(x);
}

inline double Log10(double x) {
    return Ln(x) / 2.302585092994046;
}

inline double Power(double base, double exponent) {
    if (base < 0 && exponent != std::floor(exponent)) InvalidCall();
    if (base == 0 && exponent < 0) throw vb::VbError(vb::err::DivisionByZero, "Division by zero");
    return Finite(std::pow(base, exponent));
}

inline double Divide(double a, double b) {
    if (b == 0) throw vb::VbError(vb::err::DivisionByZero, "Division by zero");
    return Finite(a / b);
}

inline double Exp(double x) {
    return Finite(std::exp(x));
}

inline double Sqrt(double x) {
    if (x < 0) InvalidCall();
    return std::sqrt(x);
}

}  // namespace kv::calc::checked
