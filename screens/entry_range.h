#pragma once
// The range check of a typed entry, shared by the fields, the grid cells and the helps, so that
// an entry is refused alike wherever it is typed.
#include <string>

#include "platform/vb/variant.h"

namespace kv::screens {

// The refusal of a divisor's low bound: followed by the low bound, " and up to " and the high.
inline constexpr const char* kMsgAboveLow = "Warning: Input out of range. Enter value above ";

// The message refusing value for the variable name out of its range low..high (a Null or empty
// bound leaves that side open): "Warning: Input out of range. Enter value between " with both
// bounds, or for a variable a calculation divides by (calc/divisors.h), whose low bound gives no
// result, kMsgAboveLow; "" when the value is in range.
std::string RangeRefusal(const std::string& name, double value, const vb::Variant& low,
                         const vb::Variant& high);

}  // namespace kv::screens
