#pragma once
// Conversions between Null, Empty, empty text and zero, and number reading with grouping commas.
#include <string>
#include <string_view>

#include "platform/vb/variant.h"

namespace kv::common {

using vb::Variant;

// Integer 0 for Null; anything else (Empty too) unchanged.
Variant NullToZero(const Variant& v);
// Empty text for Null; anything else unchanged.
Variant NullToEmpty(const Variant& v);
// Integer 0 for Empty or empty text; anything else (Null too) unchanged.
Variant EmptyToZero(const Variant& v);
// Null for empty text, else the text.
Variant EmptyToNull(const std::string& text);
// The text without its commas, read by Val's numeric-prefix rule ("1,234.5" -> 1234.5,
// "12abc" -> 12, "" -> 0). Like Val, throws vb::VbError 6 (overflow) beyond a double's range.
double ValNoCommas(std::string_view text);
// Removes every double quote character from the text.
void RemoveQuotes(std::string& text);

}  // namespace kv::common
