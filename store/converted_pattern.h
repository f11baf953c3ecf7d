#pragma once
// The display pattern of a value shown in another unit: a conversion that makes the numbers
// smaller (psi to MPa) would otherwise show fewer significant digits than the English figure.
#include <string>

namespace kv::store {

// pattern with as many more decimals as the factor (shown = stored x factor) takes whole
// digits away: ceil(-log10(factor)), so 0.00689 (psi to MPa) adds three and 0.836 (sq yd to
// sq m) one. A factor of 1 or more, a pattern without a digit placeholder, or one with
// sections, a percent sign or an exponent is returned as it is.
std::string ConvertedPattern(const std::string& pattern, double factor);

}  // namespace kv::store
