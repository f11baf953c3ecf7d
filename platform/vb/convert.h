#pragma once
// The first version's runtime conversions and number formatting, independent of the machine's
// locale:
// '.' is the decimal point and ',' the digit grouping.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/vb/variant.h"

namespace kv::vb {

// Reads a number the way CDbl reads text: surrounding blanks allowed, digit grouping with ','
// accepted, a leading sign, '.' decimals, an exponent, "&H"/"&O" prefixes. Empty text (or only
// blanks) is not a number. Returns nullopt when the text is no number.
std::optional<double> ParseNumber(std::string_view text);

// CDbl of a value: throws VbError 13 when it cannot convert, 94 for Null; Empty is 0.
double CDbl(const Variant& v);

// Val: the numeric prefix of the text (blanks, tabs and line feeds skipped anywhere, '.' decimal
// point, 'E' exponent, "&H"/"&O" integers); 0 when there is no leading number. Throws VbError 6
// (overflow) when the number read is beyond the range of a double.
double Val(std::string_view text);

// CInt: banker's rounding to a 16-bit integer; throws VbError 6 (overflow) outside -32768..32767.
int16_t CInt(const Variant& v);
// CLng: banker's rounding to a 32-bit integer; throws VbError 6 outside its range.
int32_t CLng(const Variant& v);

// CStr: a number as the first version shows it by default (up to 15 significant digits, no
// grouping, no trailing zeros, "E+nn" for very large or small values); Booleans "True"/"False".
std::string CStr(const Variant& v);
std::string CStr(double d);

// Format(value, pattern) for the numeric patterns the program uses ("#,##0.0", "0.00", "#0.00",
// "##0.00", "#,##0", "#,##0.00", "###,##0.0", "###,###,##0.0", "###,###,###", "0", "0.000",
// "0%" ...) and the empty pattern (general form = CStr). Rounds half away from zero. A text that
// reads as a number is formatted as that number; any other text comes back unchanged; Null and
// Empty give "". Also: sections "positive;negative;zero", literal text ("..." or \x), a ','
// right after the last integer digit scaling by 1000, and "Fixed", "Standard", "Percent",
// "General Number", "Yes/No", "True/False", "On/Off". A negative value that rounds to zero shows
// no sign. A non-finite double gives "". The text pattern kTextPattern ("@") shows a text as it
// is, even one that reads as a number, and a number as CStr gives it.
inline constexpr std::string_view kTextPattern = "@";
std::string Format(const Variant& v, std::string_view pattern);
std::string Format(double d, std::string_view pattern);

// Round half away from zero to the given number of decimals.
double RoundHalfAway(double value, int decimals);

// Case-insensitive ASCII comparison used for every name look-up.
bool EqualsNoCase(std::string_view a, std::string_view b);
std::string ToUpper(std::string_view s);
std::string ToLower(std::string_view s);
std::string Trim(std::string_view s);

// Jet's Like operator: '*' any run, '?' one character, '#' one digit, [abc], [!abc], [a-z];
// case-insensitive.
bool LikeMatch(std::string_view text, std::string_view pattern);

}  // namespace kv::vb
