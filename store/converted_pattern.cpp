#include "store/converted_pattern.h"

#include <cmath>

namespace kv::store {

std::string ConvertedPattern(const std::string& pattern, double factor) {
    if (!(factor > 0) || factor >= 1 || !std::isfinite(factor)) return pattern;
    if (pattern.find_first_of(";%Ee\"\\") != std::string::npos) return pattern;
    const std::size_t last = pattern.find_last_of("0#");
    if (last == std::string::npos) return pattern;
    // The small tolerance keeps an exact power of ten (factor 0.01) at its own count.
    const int extra = static_cast<int>(std::ceil(-std::log10(factor) - 1e-9));
    if (extra <= 0) return pattern;
    const std::size_t point = pattern.find('.');
    const std::string zeros(static_cast<std::size_t>(extra), '0');
    const std::string insert = point != std::string::npos && point < last ? zeros : "." + zeros;
    return pattern.substr(0, last + 1) + insert + pattern.substr(last + 1);
}

}  // namespace kv::store
