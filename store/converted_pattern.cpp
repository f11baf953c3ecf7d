/*
 * Widens display patterns so that a value converted by a factor below 1 keeps as many significant
 * digits as its English figure. ConvertedPattern counts the pattern's own decimals with
 * OwnDecimals and adds as many as the factor takes whole digits away. Given the shown value,
 * DecimalsFor trims that count: it formats the English figure, counts its significant digits and
 * drops trailing zeros. DecimalsOfNumber finds the fewest decimals that give a figure whole, and
 * PatternWithDecimals passes that count back through ConvertedPattern as a power-of-ten factor.
 */
#include "store/converted_pattern.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/vb/convert.h"

namespace kv::store {

namespace {

// Digit placeholders after the pattern's decimal point, up to its last placeholder.
int OwnDecimals(const std::string& pattern, std::size_t point, std::size_t last) {
    // With no point, or a point after the last placeholder, the pattern has no decimals of its
    // own.
    if (point == std::string::npos || point > last) return 0;
    return static_cast<int>(std::count_if(pattern.begin() + static_cast<long>(point) + 1,
                                          pattern.begin() + static_cast<long>(last) + 1,
                                          [](char c) { return c == '0' || c == '#'; }));
}

// The decimals shown gets: as many significant digits as the English figure, between own and
// most, with trailing zeros past own left off.
int DecimalsFor(double shown, double factor, const std::string& pattern, int own, int most) {
    const int digits = SignificantDigits(vb::Format(shown / factor, pattern));
    // An English figure that shows only zeros gives no digit count to match.
    if (digits == 0) return own;
    const int leading = static_cast<int>(std::floor(std::log10(std::abs(shown))));
    // For 4,050 psi in "#,##0" (shown 27.92 MPa) the English text has 4 significant digits and the
    // shown value's first digit is in the tens (leading 1), so 4-1-1 gives 2 decimals, within own
    // 0 and most 3.
    int decimals = std::clamp(digits - 1 - leading, own, most);
    const std::string fixed = vb::Format(std::abs(shown), "0." + std::string(decimals, '0'));
    // Zeros at the end are dropped, but never below own: shown 4.5 at 3 decimals is "4.500", which
    // gives 1.
    for (auto it = fixed.rbegin(); decimals > own && it != fixed.rend() && *it == '0'; ++it)
        --decimals;
    return decimals;
}

}  // namespace

std::string ConvertedPattern(const std::string& pattern, double factor,
                             std::optional<double> shown) {
    // The negated test also turns away a NaN factor, since every comparison with NaN is false.
    if (!(factor > 0) || factor >= 1 || !std::isfinite(factor)) return pattern;
    // Quoted text and backslash escapes are refused too, since a 0 or # inside them is no
    // placeholder.
    if (pattern.find_first_of(";%Ee\"\\") != std::string::npos) return pattern;
    const std::size_t last = pattern.find_last_of("0#");
    if (last == std::string::npos) return pattern;
    // The small tolerance keeps an exact power of ten (factor 0.01) at its own count.
    const int extra = static_cast<int>(std::ceil(-std::log10(factor) - 1e-9));
    // A factor of 0.00689 gives 2.16, so extra is 3. A factor this close to 1, where the tolerance
    // outweighs it, gives 0.
    if (extra <= 0) return pattern;
    const std::size_t point = pattern.find('.');
    const int own = OwnDecimals(pattern, point, last);
    int decimals = own + extra;
    // A shown zero has no significant digits to match, so it keeps the pattern's own decimals.
    if (shown && *shown == 0) decimals = own;
    if (shown && std::isfinite(*shown) && *shown != 0)
        decimals = DecimalsFor(*shown, factor, pattern, own, own + extra);
    if (decimals == own) return pattern;
    const std::string zeros(static_cast<std::size_t>(decimals - own), '0');
    // Without a point before the last placeholder, the zeros come with a new point: "#,##0" with 2
    // decimals becomes "#,##0.00".
    const std::string insert = point != std::string::npos && point < last ? zeros : "." + zeros;
    return pattern.substr(0, last + 1) + insert + pattern.substr(last + 1);
}

std::optional<int> DecimalsOfNumber(double number) {
    if (!std::isfinite(number)) return std::nullopt;
    if (number == 0) return 0;
    const int leading = static_cast<int>(std::floor(std::log10(std::abs(number))));
    // For 20.5, leading is 1, so most is 12-1-1 = 10. Rounding to 0 decimals gives 21, which is
    // off by 0.5; rounding to 1 decimal gives 20.5, so the result is 1.
    const int most = std::max(0, kMostTypedDigits - 1 - leading);
    // A decimal figure is a double only to within its last bits: equal within those.
    const double tolerance = std::abs(number) * 1e-14;
    for (int decimals = 0; decimals <= most; ++decimals) {
        if (std::abs(vb::RoundHalfAway(number, decimals) - number) <= tolerance) return decimals;
    }
    return std::nullopt;
}

std::string PatternWithDecimals(const std::string& pattern, int decimals) {
    const std::size_t last = pattern.find_last_of("0#");
    if (last == std::string::npos) return pattern;
    const int own = OwnDecimals(pattern, pattern.find('.'), last);
    if (decimals <= own) return pattern;
    // For own 0 and decimals 2, the factor is 0.01, and ConvertedPattern without a shown value
    // then adds exactly 2 places.
    return ConvertedPattern(pattern, std::pow(10.0, own - decimals));
}

std::string PatternKeepingDecimals(const std::string& pattern, double number) {
    const std::optional<int> decimals = DecimalsOfNumber(number);
    return decimals ? PatternWithDecimals(pattern, *decimals) : pattern;
}

int SignificantDigits(const std::string& text) {
    int count = 0;
    bool started = false;
    for (char ch : text) {
        if (!std::isdigit(static_cast<unsigned char>(ch))) continue;
        // Zeros before the first other digit are skipped and zeros after it count, so "0.0450"
        // gives 3.
        if (ch != '0') started = true;
        if (started) ++count;
    }
    return count;
}

}  // namespace kv::store
