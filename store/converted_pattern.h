#pragma once
// The display pattern of a value shown in another unit: a conversion that makes the numbers
// smaller (psi to MPa) would otherwise show fewer significant digits than the English figure,
// and decimals added for that alone would show zeros that say nothing ("4.5000" MPa).
#include <optional>
#include <string>

namespace kv::store {

// pattern for a value shown as shown = English value x factor. A factor below 1 takes whole
// digits away (0.00689 psi to MPa, three): the pattern gets the decimals that give the shown
// value as many significant digits as the English value has in pattern, at most those three
// more than its own, and never fewer than its own; decimals past its own that would show
// trailing zeros are left off (4.5 MPa, 28,000 MPa, 27,923.78 MPa for 4,050,000 psi); 0 keeps
// the pattern's own decimals. Without a shown value the pattern gets every added decimal. A factor
// of 1 or more, a pattern without a digit placeholder, or one with sections, a percent sign or an
// exponent is returned as it is.
std::string ConvertedPattern(const std::string& pattern, double factor,
                             std::optional<double> shown = std::nullopt);

// Digits of a shown number from its first digit other than 0 to its last digit.
int SignificantDigits(const std::string& text);

}  // namespace kv::store
