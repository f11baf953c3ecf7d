#pragma once
// The range check of a typed entry, shared by the fields, the grid cells and the helps, so that
// an entry is refused alike wherever it is typed.
#include <string>

#include "platform/vb/variant.h"

namespace kv::screens {

// Ends the range message of a divisor, followed by its low bound: the low bound itself gives no
// result ("Enter value between 0 and 1, above 0").
inline constexpr const char* kMsgAboveLow = ", above ";

// The message refusing value for the variable name out of its range low..high (a Null or empty
// bound leaves that side open): "Warning: Input out of range. Enter value between " with both
// bounds, and for a variable a calculation divides by (calc/divisors.h), whose low bound gives no
// result, kMsgAboveLow and the low bound after them; "" when the value is in range.
std::string RangeRefusal(const std::string& name, double value, const vb::Variant& low,
                         const vb::Variant& high);

}  // namespace kv::screens
