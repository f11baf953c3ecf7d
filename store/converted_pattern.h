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

// The most significant digits a figure typed into a box shows with; a figure of more is one the
// program wrote (a computed or converted double, 15 or 17 digits), not typed, and keeps its
// format.
inline constexpr int kMostTypedDigits = 12;

// The decimals that give number whole, trailing zeros left off: 20.5 takes 1, 2.50 takes 1, 3
// takes 0, 0 takes 0; nullopt when that takes more than kMostTypedDigits significant digits or
// number is not finite.
std::optional<int> DecimalsOfNumber(double number);

// pattern showing at least `decimals` decimals: its own when it has as many, else as many; a
// pattern ConvertedPattern leaves as it is (sections, a percent sign, an exponent, no digit
// placeholder) is returned as it is.
std::string PatternWithDecimals(const std::string& pattern, int decimals);

// pattern with the decimals that give number whole (DecimalsOfNumber), so that a figure read from
// a box's text shows as that text did (0.445 in "0.00" as 0.445); pattern as it is when that
// takes more than kMostTypedDigits significant digits.
std::string PatternKeepingDecimals(const std::string& pattern, double number);

}  // namespace kv::store
