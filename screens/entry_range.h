#pragma once
// The range check of a typed entry, shared by the fields, the grid cells and the helps, so that
// an entry is refused alike wherever it is typed.
#include <string>

#include "platform/vb/variant.h"

namespace kv::screens {

// Opens the range message of a divisor, whose low bound itself gives no result: "Warning: Input
// out of range. Enter a value above 0 and at most 1".
inline constexpr const char* kMsgOutOfRangeAbove =
    "Warning: Input out of range. Enter a value above ";

// The message refusing value for the variable name out of its range low..high (a Null or empty
// bound leaves that side open): "Warning: Input out of range. Enter value between " with both
// bounds; for a variable a calculation divides by (calc/divisors.h), whose low bound gives no
// result, kMsgOutOfRangeAbove, the low bound and " and at most " with the high bound (nothing
// after the low bound without one); "" when the value is in range.
std::string RangeRefusal(const std::string& name, double value, const vb::Variant& low,
                         const vb::Variant& high);

}  // namespace kv::screens
