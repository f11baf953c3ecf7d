// Number reading and formatting on arbitrary text: no crash, no non-finite value, and the
// default number text reads back as the same number.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/vb/convert.h"
#include "platform/vb/vb_error.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

bool looksNonFinite(const std::string& s) {
    return s.find("nan") != std::string::npos || s.find("inf") != std::string::npos;
}

void checkFormats(double value) {
    static const char* const patterns[] = {"#,##0.0",  "0.00",        "#0.00", "##0.00", "#,##0",
                                           "#,##0.00", "###,###,###", "0",     "0.0%",   ""};
    for (const char* p : patterns) check(!looksNonFinite(kv::vb::Format(value, p)));
    const std::string text = kv::vb::CStr(value);
    const auto back = kv::vb::ParseNumber(text);
    check(back.has_value());
    check(std::fabs(*back - value) <= 1e-14 * std::fabs(value));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    if (const auto parsed = kv::vb::ParseNumber(text)) {
        check(std::isfinite(*parsed));
        checkFormats(*parsed);
    }
    try {
        const double v = kv::vb::Val(text);
        check(std::isfinite(v));
        checkFormats(v);
    } catch (const kv::vb::VbError& e) {
        check(e.number() == kv::vb::err::Overflow);
    }
    const kv::vb::Variant asText(text);
    const std::string shown = kv::vb::Format(asText, "#,##0.00");
    // A text that is no number comes back unchanged; a number is shown with digits only.
    check(kv::vb::ParseNumber(text) ? !looksNonFinite(shown) : shown == text);
    try {
        (void)kv::vb::CInt(asText);
    } catch (const kv::vb::VbError&) {
    }

    // The text as a pattern and as a Like pattern.
    (void)kv::vb::Format(-1234.5678, text);
    (void)kv::vb::Format(0.0, text);
    (void)kv::vb::LikeMatch(text, text);
    (void)kv::vb::LikeMatch("abc123", text);
    return 0;
}
