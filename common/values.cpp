/*
 * Converts between Null, Empty, empty text and zero, and reads numbers after dropping their
 * grouping commas.
 */
#include "common/values.h"

#include <algorithm>
#include <cmath>

#include "platform/vb/convert.h"
#include "platform/vb/vb_error.h"

namespace kv::common {

Variant NullToZero(const Variant& v) {
    return v.isNull() ? Variant(0) : v;
}

Variant NullToEmpty(const Variant& v) {
    return v.isNull() ? Variant(std::string()) : v;
}

Variant EmptyToZero(const Variant& v) {
    // Null is not matched here and passes through unchanged.
    if (v.isEmpty() || (v.isText() && v.text().empty())) return Variant(0);
    return v;
}

Variant EmptyToNull(const std::string& text) {
    return text.empty() ? vb::Null : Variant(text);
}

double ValNoCommas(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    // Every comma is dropped, wherever it stands, so "1,2,3" reads as 123.
    for (char c : text)
        if (c != ',') plain.push_back(c);
    const double value = vb::Val(plain);
    // A non-finite result, infinity or NaN, raises the overflow error.
    if (!std::isfinite(value)) throw vb::VbError(vb::err::Overflow, "Overflow");
    return value;
}

void RemoveQuotes(std::string& text) {
    std::erase(text, '"');
}

}  // namespace kv::common
