/*
 * Converts between Variant values, numeric text and formatted strings, and matches text against
 * Like patterns. Text is read by readWholeNumber (strict, for CDbl, ParseNumber and Format) or by
 * Val (lenient), and both build the value through digitsToDouble. Numbers for display become a
 * Decimal (a digit string plus the place of its first digit) rounded to 15 significant digits;
 * roundAt, generalText and formatSection then work on those digits rather than on the double. CInt
 * and CLng add banker's rounding and range checks, and failures are thrown as VbError with
 * overflow, type-mismatch or invalid-Null codes.
 */
#include "platform/vb/convert.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/vb/vb_error.h"

namespace kv::vb {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
char upperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Being [[noreturn]], these throwers can end a switch case with no return, as the Null cases below
// do.
[[noreturn]] void throwOverflow() {
    throw VbError(err::Overflow, "Overflow");
}
[[noreturn]] void throwTypeMismatch() {
    throw VbError(err::TypeMismatch, "Type mismatch");
}
[[noreturn]] void throwInvalidNull() {
    throw VbError(err::InvalidUseOfNull, "Invalid use of Null");
}

// ---------------------------------------------------------------------------------------------
// Number reading

enum class ReadStatus { Ok, NoNumber, Overflow };

// The default status is NoNumber, so the readers' bare `return {}` means "not a number".
struct ReadResult {
    ReadStatus status = ReadStatus::NoNumber;
    double value = 0.0;
};

// Builds a double from a mantissa's digits (no sign, no point) and the decimal exponent of the
// last digit. Locale-free.
ReadResult digitsToDouble(const std::string& digits, int64_t exponent, bool negative) {
    // A mantissa of only zeros is zero at once, keeping the sign as negative zero.
    size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return {ReadStatus::Ok, negative ? -0.0 : 0.0};
    const std::string_view significant(digits.data() + first, digits.size() - first);
    // Magnitude of the leading digit decides overflow and underflow before from_chars sees it.
    const int64_t leading = exponent + static_cast<int64_t>(significant.size()) - 1;
    // 400 is beyond both ends of the double range, so these cases need no parse and the exponent
    // text stays short. Example: digits "12" with exponent 399 gives leading 400, which passes
    // here; from_chars then reports out of range and the branch below turns it into Overflow.
    if (leading > 400) return {ReadStatus::Overflow, 0.0};
    if (leading < -400) return {ReadStatus::Ok, negative ? -0.0 : 0.0};
    // Builds text such as "125e-2" for digits "125" and exponent -2, which from_chars reads as
    // 1.25.
    std::string text(significant);
    text += 'e';
    text += std::to_string(exponent);
    double value = 0.0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    // Out of range with a leading place at or below zero is underflow: the value is flushed to
    // zero and the sign is applied afterwards.
    if (res.ec == std::errc::result_out_of_range) {
        if (leading > 0) return {ReadStatus::Overflow, 0.0};
        value = 0.0;
    } else if (res.ec != std::errc() || !std::isfinite(value)) {
        return {ReadStatus::Overflow, 0.0};
    }
    return {ReadStatus::Ok, negative ? -value : value};
}

// Gives -1 for characters that are not hex digits; readRadix also compares against the radix, so
// octal stops at 8 and 9.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = lowerAscii(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// "&H"/"&O" integer after the prefix, as the first version reads such literals: a value that fits
// 16 bits is an Integer (so &HFFFF is -1), otherwise a 32-bit Long. More digits overflow. `pos` is
// at the first digit; advances over the digits read. NoNumber when no digit follows.
ReadResult readRadix(std::string_view s, size_t& pos, int radix) {
    uint64_t value = 0;
    size_t count = 0;
    while (pos < s.size()) {
        const int d = hexValue(s[pos]);
        if (d < 0 || d >= radix) break;
        value = value * static_cast<uint64_t>(radix) + static_cast<uint64_t>(d);
        // Checked after every digit, so the accumulator never passes 32 bits: "&H100000000"
        // overflows on its ninth digit.
        if (value > 0xFFFFFFFFull) return {ReadStatus::Overflow, 0.0};
        ++pos;
        ++count;
    }
    if (count == 0) return {ReadStatus::NoNumber, 0.0};
    // Example: &HFFFF is 65535, which fits 16 bits and casts to int16 -1; &H10000 stays 65536;
    // &HFFFFFFFF becomes int32 -1.
    if (value <= 0xFFFF) return {ReadStatus::Ok, static_cast<double>(static_cast<int16_t>(value))};
    return {ReadStatus::Ok,
            static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(value)))};
}

// Reads an exponent's digits at `pos` (after 'E' and its sign); saturates far outside range.
int64_t readExponentDigits(std::string_view s, size_t& pos) {
    int64_t e = 0;
    while (pos < s.size() && isDigit(s[pos])) {
        // Accumulation stops at a million while the digits are still consumed, so a long exponent
        // cannot overflow; digitsToDouble then sees a leading place beyond 400.
        if (e < 1000000) e = e * 10 + (s[pos] - '0');
        ++pos;
    }
    return e;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// CDbl's reading of a whole text.
ReadResult readWholeNumber(std::string_view text) {
    // Only spaces and tabs are trimmed, and only at the two ends.
    size_t b = 0, e = text.size();
    while (b < e && isBlank(text[b])) ++b;
    while (e > b && isBlank(text[e - 1])) --e;
    const std::string_view s = text.substr(b, e - b);
    if (s.empty()) return {};

    size_t pos = 0;
    // No sign may come before '&'; any other letter after '&' makes the text no number.
    if (s.size() >= 2 && s[0] == '&') {
        const char kind = lowerAscii(s[1]);
        if (kind == 'h' || kind == 'o') {
            pos = 2;
            ReadResult r = readRadix(s, pos, kind == 'h' ? 16 : 8);
            if (r.status != ReadStatus::Ok) return r;
            // Radix digits must reach the end of the text: "&H1G" is no number.
            return pos == s.size() ? r : ReadResult{};
        }
        return {};
    }

    bool negative = false;
    // s is not empty here, so s[0] exists.
    if (s[pos] == '+' || s[pos] == '-') {
        negative = s[pos] == '-';
        ++pos;
    }
    std::string digits;
    int64_t fractionDigits = 0;
    bool sawDigit = false;
    // Integer part: digits, with ',' grouping only where well formed: one to three digits, then
    // groups of exactly three ("1,000", "12,500,000"). A decimal comma ("72,5") is no number.
    int groups = 0;       // commas seen
    int groupDigits = 0;  // digits since the last comma (or the start)
    // A comma is taken only after a digit, so ",5" ends the loop at once and then fails the end
    // check.
    while (pos < s.size() && (isDigit(s[pos]) || (s[pos] == ',' && sawDigit))) {
        if (s[pos] == ',') {
            // Example: "1,000" passes (1 digit before the first comma, 3 after); "1234,567" fails
            // here with 4 digits in the first group; "72,5" passes here but is rejected after the
            // loop since its last group has 1 digit.
            if (groups == 0 ? groupDigits > 3 : groupDigits != 3) return {};
            ++groups;
            groupDigits = 0;
        } else {
            digits += s[pos];
            sawDigit = true;
            ++groupDigits;
        }
        ++pos;
    }
    if (groups > 0 && groupDigits != 3) return {};
    // Fraction digits extend the same mantissa; fractionDigits counts them so the exponent can be
    // shifted back. A lone "." sets no digit and is no number.
    if (pos < s.size() && s[pos] == '.') {
        ++pos;
        while (pos < s.size() && isDigit(s[pos])) {
            digits += s[pos];
            ++fractionDigits;
            sawDigit = true;
            ++pos;
        }
    }
    if (!sawDigit) return {};
    int64_t exponent = 0;
    // 'D' is accepted as an exponent marker as well as 'E', in either case.
    if (pos < s.size() && (lowerAscii(s[pos]) == 'e' || lowerAscii(s[pos]) == 'd')) {
        ++pos;
        bool expNegative = false;
        if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
            expNegative = s[pos] == '-';
            ++pos;
        }
        // A marker must be followed by a digit after its optional sign: "1e" and "1e+" are no
        // number.
        if (pos >= s.size() || !isDigit(s[pos])) return {};
        exponent = readExponentDigits(s, pos);
        if (expNegative) exponent = -exponent;
    }
    if (pos != s.size()) return {};
    // Example: "12.5e1" gives digits "125", fractionDigits 1 and exponent 1, so digitsToDouble
    // gets exponent 0 and returns 125.
    return digitsToDouble(digits, exponent - fractionDigits, negative);
}

// ---------------------------------------------------------------------------------------------
// Decimal digits of a value: value = 0.d1 d2 d3 ... scaled so that d1 has place 10^exp.
// `digits` has no leading or trailing zeros; empty means zero.

struct Decimal {
    bool negative = false;
    std::string digits;
    int exp = 0;  // place of the first digit

    bool isZero() const { return digits.empty(); }

    // Leading zeros move exp down by their count; trailing zeros are dropped without changing exp,
    // since exp marks the first digit. Example: "0120" at exp 3 becomes "12" at exp 2, still 120.
    void normalize() {
        size_t lead = digits.find_first_not_of('0');
        if (lead == std::string::npos) {
            digits.clear();
            exp = 0;
            return;
        }
        digits.erase(0, lead);
        exp -= static_cast<int>(lead);
        digits.erase(digits.find_last_not_of('0') + 1);
    }
};

// The value rounded to 15 significant digits, as the first version shows and formats doubles.
Decimal decimalOf(double d) {
    Decimal dec;
    // Non-finite values and both zeros give the empty Decimal, so the sign of -0.0 is lost.
    if (!std::isfinite(d) || d == 0.0) return dec;
    dec.negative = d < 0;
    char buf[64];
    // Scientific notation with 14 decimals yields 15 significant digits. Example: 0.1 prints as
    // "1.00000000000000e-01", which becomes digits "1" at exp -1 after normalize.
    const auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(d), std::chars_format::scientific, 14);
    const std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
    const size_t ePos = text.find('e');
    // Collects the digits before 'e', skipping the decimal point.
    for (size_t i = 0; i < ePos; ++i)
        if (isDigit(text[i])) dec.digits += text[i];
    int e = 0;
    const char* p = text.data() + ePos + 1;
    // to_chars writes '+' on non-negative exponents, and from_chars for an int does not accept it,
    // so it is skipped.
    if (*p == '+') ++p;
    std::from_chars(p, text.data() + text.size(), e);
    dec.exp = e;
    dec.normalize();
    return dec;
}

Decimal decimalOf(int64_t i) {
    Decimal dec;
    if (i == 0) return dec;
    dec.negative = i < 0;
    // Negating in unsigned two's complement also handles INT64_MIN, whose magnitude does not fit
    // int64.
    uint64_t u = dec.negative ? (~static_cast<uint64_t>(i) + 1) : static_cast<uint64_t>(i);
    dec.digits = std::to_string(u);
    // The first digit's place is the digit count minus one: 1200 gives "1200" at exp 3, normalized
    // to "12" at exp 3.
    dec.exp = static_cast<int>(dec.digits.size()) - 1;
    dec.normalize();
    return dec;
}

// Rounds half away from zero, keeping the digits whose place is 10^-decimals or larger.
Decimal roundAt(Decimal dec, int decimals) {
    if (dec.isZero()) return dec;
    // keep is the number of stored digits whose place is 10^-decimals or higher. Example: "12345"
    // at exp 0 (1.2345) with 2 decimals keeps 3; the next digit '4' rounds down, giving 1.23.
    const int64_t keep = static_cast<int64_t>(dec.exp) + decimals + 1;
    // Every digit lies below the first digit beyond the kept place, so the value rounds to zero:
    // 0.004 with 1 decimal has keep -1.
    if (keep < 0) return Decimal{};
    if (keep >= static_cast<int64_t>(dec.digits.size())) return dec;
    // The leading zero takes a carry out of the top digit: 9.9 with 0 decimals becomes "09", then
    // "10" at exp 1, which is 10. It also covers keep 0: 0.05 with 1 decimal rounds "05" up to "1"
    // at exp -1.
    std::string digits = "0" + dec.digits;  // room for a carry
    const size_t cut = static_cast<size_t>(keep) + 1;
    // Only the first dropped digit is looked at, and rounding works on the magnitude, so ties go
    // away from zero for either sign.
    const bool up = digits[cut] >= '5';
    digits.resize(cut);
    if (up) {
        size_t i = cut;
        while (i > 0) {
            --i;
            if (digits[i] == '9') {
                digits[i] = '0';
            } else {
                ++digits[i];
                break;
            }
        }
    }
    Decimal out;
    out.negative = dec.negative;
    out.digits = digits;
    // One higher than before, because the added zero sits one place above the old first digit.
    out.exp = dec.exp + 1;
    out.normalize();
    return out;
}

double toDouble(const Decimal& dec) {
    if (dec.isZero()) return 0.0;
    // Place of the last digit, the exponent digitsToDouble expects: "123" at exp 0 has last place
    // -2 and reads as 123e-2.
    const int64_t lastPlace =
        static_cast<int64_t>(dec.exp) - static_cast<int64_t>(dec.digits.size()) + 1;
    ReadResult r = digitsToDouble(dec.digits, lastPlace, dec.negative);
    // A result too large for a double is clamped to the largest finite double of the same sign.
    return r.status == ReadStatus::Ok ? r.value
                                      : (dec.negative ? -std::numeric_limits<double>::max()
                                                      : std::numeric_limits<double>::max());
}

char digitAt(const Decimal& dec, int place) {
    // Places outside the stored digits read as '0', which pads both integer and fraction output.
    const int64_t idx = static_cast<int64_t>(dec.exp) - place;
    if (idx < 0 || idx >= static_cast<int64_t>(dec.digits.size())) return '0';
    return dec.digits[static_cast<size_t>(idx)];
}

// Digits of the integer part, without leading zeros ("" for values below 1).
std::string integerDigits(const Decimal& dec) {
    std::string out;
    if (dec.isZero() || dec.exp < 0) return out;
    for (int place = dec.exp; place >= 0; --place) out += digitAt(dec, place);
    return out;
}

std::string fractionDigits(const Decimal& dec, int count) {
    std::string out;
    // Exactly `count` digits after the point, zero padded; a count of zero or less gives "".
    for (int place = -1; place >= -count; --place) out += digitAt(dec, place);
    return out;
}

std::string generalText(const Decimal& dec) {
    if (dec.isZero()) return "0";
    std::string out = dec.negative ? "-" : "";
    // First-digit places -4 through 14 print plainly: 12345.6 gives "12345.6" and 0.0001 gives
    // "0.0001", while 1e15 gives "1E+15" and 0.00001 gives "1E-05".
    if (dec.exp > -5 && dec.exp < 15) {
        const std::string ip = integerDigits(dec);
        out += ip.empty() ? "0" : ip;
        const int fracCount = static_cast<int>(dec.digits.size()) - 1 - dec.exp;
        if (fracCount > 0) out += "." + fractionDigits(dec, fracCount);
        return out;
    }
    out += dec.digits[0];
    if (dec.digits.size() > 1) out += "." + dec.digits.substr(1);
    out += dec.exp < 0 ? "E-" : "E+";
    std::string e = std::to_string(dec.exp < 0 ? -dec.exp : dec.exp);
    // The exponent is always written with at least two digits.
    if (e.size() < 2) e = "0" + e;
    return out + e;
}

// ---------------------------------------------------------------------------------------------
// Format patterns

struct Item {
    enum Kind { Zero, Hash, Point, Comma, Percent, Literal } kind;
    std::string text;  // for Literal
};

// Turns a pattern section into placeholder, point, comma, percent and literal items; formatSection
// gives each its meaning by position.
std::vector<Item> tokenize(std::string_view pattern) {
    std::vector<Item> items;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        switch (c) {
            case '0':
                items.push_back({Item::Zero, {}});
                break;
            case '#':
                items.push_back({Item::Hash, {}});
                break;
            case '.':
                items.push_back({Item::Point, {}});
                break;
            case ',':
                items.push_back({Item::Comma, {}});
                break;
            case '%':
                items.push_back({Item::Percent, {}});
                break;
            case '\\':
                // A backslash makes the next character literal; a backslash at the very end is
                // dropped.
                if (i + 1 < pattern.size())
                    items.push_back({Item::Literal, std::string(1, pattern[++i])});
                break;
            case '"': {
                // A quoted run becomes one literal; without a closing quote it runs to the end of
                // the section.
                const size_t close = pattern.find('"', i + 1);
                const size_t end = close == std::string_view::npos ? pattern.size() : close;
                items.push_back({Item::Literal, std::string(pattern.substr(i + 1, end - i - 1))});
                i = end;
                break;
            }
            default:
                items.push_back({Item::Literal, std::string(1, c)});
        }
    }
    return items;
}

// Splits on ';' outside quotes and escapes: "0;(0);\"zero\"" gives three sections, and a trailing
// ';' gives an empty last section.
std::vector<std::string_view> splitSections(std::string_view pattern) {
    std::vector<std::string_view> sections;
    size_t start = 0;
    bool quoted = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == '\\') {
            ++i;
        } else if (!quoted && c == ';') {
            sections.push_back(pattern.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(pattern.substr(std::min(start, pattern.size())));
    return sections;
}

bool isPlaceholder(const Item& it) {
    return it.kind == Item::Zero || it.kind == Item::Hash;
}

std::string groupThousands(const std::string& digits) {
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        // A comma goes before each digit whose count of remaining digits is a multiple of three:
        // "1234567" gives "1,234,567".
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// Formats a value with one section of a pattern. With `showSign` a negative value that does not
// round to zero gets a leading '-'.
std::string formatSection(Decimal dec, std::string_view section, bool showSign) {
    const std::vector<Item> items = tokenize(section);

    // The number region runs from the first to the last placeholder or point.
    size_t first = items.size(), last = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (isPlaceholder(items[i]) || items[i].kind == Item::Point) {
            if (first == items.size()) first = i;
            last = i;
        }
    }

    int percents = 0;
    for (const Item& it : items)
        if (it.kind == Item::Percent) ++percents;

    std::string prefix, suffix;
    auto literalOf = [](const Item& it) -> std::string {
        switch (it.kind) {
            case Item::Literal:
                return it.text;
            case Item::Percent:
                return "%";
            case Item::Comma:
                return ",";
            case Item::Point:
                return ".";
            default:
                return {};
        }
    };

    if (first == items.size()) {
        // No digits to show: only the literal text.
        for (const Item& it : items) prefix += literalOf(it);
        return prefix;
    }
    // Commas right after the last integer placeholder scale the value; they belong to it.
    bool regionHasPoint = false;
    for (size_t i = first; i <= last; ++i)
        if (items[i].kind == Item::Point) regionHasPoint = true;
    // Without a point in the region, commas right after the last placeholder join the region and
    // later scale the value, as in "0,,". With a point they remain suffix literals.
    if (!regionHasPoint)
        while (last + 1 < items.size() && items[last + 1].kind == Item::Comma) ++last;

    for (size_t i = 0; i < first; ++i) prefix += literalOf(items[i]);
    for (size_t i = last + 1; i < items.size(); ++i) suffix += literalOf(items[i]);

    size_t point = items.size();
    for (size_t i = first; i <= last; ++i)
        if (items[i].kind == Item::Point) {
            point = i;
            break;
        }
    const size_t intEnd = point == items.size() ? last + 1 : point;

    // Integer part: minimum digits from the first '0'; ',' between placeholders groups
    // thousands, ',' right before the point (or the end) scales by 1000.
    int intPlaceholders = 0, minDigits = 0;
    bool seenZero = false, grouping = false;
    int scaleCommas = 0;
    std::string innerLiterals;
    for (size_t i = first; i < intEnd; ++i) {
        const Item& it = items[i];
        if (isPlaceholder(it)) {
            ++intPlaceholders;
            if (it.kind == Item::Zero) seenZero = true;
            if (seenZero) ++minDigits;
            if (scaleCommas > 0) {
                grouping = true;
                scaleCommas = 0;
            }
        } else if (it.kind == Item::Comma) {
            if (intPlaceholders > 0) ++scaleCommas;
        } else {
            // Literals between integer placeholders are all emitted ahead of the integer digits,
            // not where they stand.
            innerLiterals += literalOf(it);
        }
    }

    // Fraction part: placeholders and literals in order.
    std::vector<const Item*> fraction;
    int decimals = 0;
    if (point != items.size()) {
        for (size_t i = point + 1; i <= last; ++i) {
            fraction.push_back(&items[i]);
            if (isPlaceholder(items[i])) ++decimals;
        }
    }

    // Each '%' multiplies by 100 and each scaling comma divides by 1000, both by moving the first
    // digit's place. Example: 0.125 with "0.0%" moves exp from -1 to 1, so 12.5 is formatted and
    // then rounded.
    dec.exp += 2 * percents - 3 * scaleCommas;
    const Decimal rounded = roundAt(dec, decimals);

    std::string intText = integerDigits(rounded);
    // Pads with zeros up to minDigits: 0.5 with "0.00" gives "0", while "#.##" gives no integer
    // digits and prints ".5".
    if (static_cast<int>(intText.size()) < minDigits)
        intText.insert(0, static_cast<size_t>(minDigits) - intText.size(), '0');
    if (grouping) intText = groupThousands(intText);

    std::string fracDigits = fractionDigits(rounded, decimals);
    // Trailing '#' placeholders drop trailing zeros.
    int optional = 0;
    for (auto it = fraction.rbegin(); it != fraction.rend(); ++it) {
        if ((*it)->kind == Item::Zero) break;
        if ((*it)->kind == Item::Hash) ++optional;
    }
    while (optional > 0 && !fracDigits.empty() && fracDigits.back() == '0') {
        fracDigits.pop_back();
        --optional;
    }

    std::string out;
    // The sign is tested after rounding, so -0.004 with "0.00" prints "0.00" with no '-'.
    if (showSign && rounded.negative && !rounded.isZero()) out += '-';
    out += prefix;
    out += innerLiterals;
    out += intText;
    if (point != items.size()) {
        // The point is written whenever the pattern has one, even with no fraction digits left: 3
        // with "#.##" gives "3.".
        out += '.';
        size_t next = 0;
        for (const Item* it : fraction) {
            if (isPlaceholder(*it)) {
                if (next < fracDigits.size()) out += fracDigits[next++];
            } else {
                out += literalOf(*it);
            }
        }
    }
    out += suffix;
    return out;
}

// Named patterns of the first version's Format.
std::string_view namedPattern(std::string_view pattern) {
    if (EqualsNoCase(pattern, "Fixed")) return "0.00";
    if (EqualsNoCase(pattern, "Standard")) return "#,##0.00";
    if (EqualsNoCase(pattern, "Percent")) return "0.00%";
    return pattern;
}

std::string formatDecimal(const Decimal& dec, std::string_view pattern) {
    if (pattern.empty() || EqualsNoCase(pattern, "General Number")) return generalText(dec);
    if (EqualsNoCase(pattern, "Yes/No")) return dec.isZero() ? "No" : "Yes";
    if (EqualsNoCase(pattern, "True/False")) return dec.isZero() ? "False" : "True";
    if (EqualsNoCase(pattern, "On/Off")) return dec.isZero() ? "Off" : "On";
    pattern = namedPattern(pattern);

    const std::vector<std::string_view> sections = splitSections(pattern);
    // The zero section is chosen by the unrounded value, so a tiny nonzero value that rounds to
    // zero still uses the first section.
    if (sections.size() >= 3 && dec.isZero() && !sections[2].empty())
        return formatSection(dec, sections[2], true);
    // The negative section formats the magnitude without '-', so the section supplies its own
    // marks: -5 with "0;(0)" gives "(5)". An empty section falls back to the first.
    if (sections.size() >= 2 && dec.negative && !sections[1].empty()) {
        Decimal positive = dec;
        positive.negative = false;
        return formatSection(positive, sections[1], false);
    }
    return formatSection(dec, sections[0], true);
}

int64_t bankersRound(double d) {
    // Callers have checked the range, so the value fits an int64.
    const double fl = std::floor(d);
    const double diff = d - fl;
    int64_t r = static_cast<int64_t>(fl);
    // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 (floor -3, odd) gives -2.
    if (diff > 0.5 || (diff == 0.5 && (r % 2 != 0))) ++r;
    return r;
}

double numberForConversion(const Variant& v) {
    switch (v.type()) {
        case Variant::Type::Null:
            throwInvalidNull();
        case Variant::Type::Empty:
            return 0.0;
        case Variant::Type::Boolean:
            // True counts as -1.
            return v.boolean() ? -1.0 : 0.0;
        case Variant::Type::Integer:
            return static_cast<double>(v.integer());
        case Variant::Type::Double:
            return v.dbl();
        case Variant::Type::Text:
            break;
    }
    // Text must read as a whole number; too large a value throws Overflow and anything else
    // unreadable throws Type mismatch.
    const ReadResult r = readWholeNumber(v.text());
    if (r.status == ReadStatus::Overflow) throwOverflow();
    if (r.status == ReadStatus::NoNumber) throwTypeMismatch();
    return r.value;
}

int64_t roundToRange(const Variant& v, double low, double high) {
    // Integer values are range checked exactly, with no rounding.
    if (v.isInteger()) {
        const int64_t i = v.integer();
        if (static_cast<double>(i) < low || static_cast<double>(i) > high) throwOverflow();
        return i;
    }
    const double d = numberForConversion(v);
    // Values up to half a unit beyond the range may still round into it.
    if (!std::isfinite(d) || d < low - 0.5 || d > high + 0.5) throwOverflow();
    const int64_t r = bankersRound(d);
    if (static_cast<double>(r) < low || static_cast<double>(r) > high) throwOverflow();
    return r;
}

}  // namespace

std::optional<double> ParseNumber(std::string_view text) {
    const ReadResult r = readWholeNumber(text);
    // Overflow and no number both give nullopt.
    if (r.status != ReadStatus::Ok) return std::nullopt;
    return r.value;
}

double CDbl(const Variant& v) {
    return numberForConversion(v);
}

double Val(std::string_view text) {
    // Blanks, tabs and line feeds do not count anywhere.
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n') s += c;

    size_t pos = 0;
    // Unlike CDbl, characters after the radix digits are ignored and an unknown letter after '&'
    // gives 0, but an overflowing radix value still throws.
    if (s.size() >= 2 && s[0] == '&') {
        const char kind = lowerAscii(s[1]);
        if (kind != 'h' && kind != 'o') return 0.0;
        pos = 2;
        const ReadResult r = readRadix(s, pos, kind == 'h' ? 16 : 8);
        if (r.status == ReadStatus::Overflow) throwOverflow();
        return r.status == ReadStatus::Ok ? r.value : 0.0;
    }

    bool negative = false;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
        negative = s[pos] == '-';
        ++pos;
    }
    std::string digits;
    int64_t fraction = 0;
    bool sawDigit = false;
    // No comma grouping here; reading stops at the first character that cannot continue the
    // number, so "12abc" gives 12 and "abc" gives 0.
    while (pos < s.size() && isDigit(s[pos])) {
        digits += s[pos++];
        sawDigit = true;
    }
    if (pos < s.size() && s[pos] == '.') {
        ++pos;
        while (pos < s.size() && isDigit(s[pos])) {
            digits += s[pos++];
            ++fraction;
            sawDigit = true;
        }
    }
    if (!sawDigit) return 0.0;
    int64_t exponent = 0;
    if (pos < s.size() && (lowerAscii(s[pos]) == 'e' || lowerAscii(s[pos]) == 'd')) {
        // A separate cursor is used so a marker without digits, as in "12e", leaves the exponent
        // at zero instead of failing.
        size_t p = pos + 1;
        bool expNegative = false;
        if (p < s.size() && (s[p] == '+' || s[p] == '-')) {
            expNegative = s[p] == '-';
            ++p;
        }
        if (p < s.size() && isDigit(s[p])) {
            exponent = readExponentDigits(s, p);
            if (expNegative) exponent = -exponent;
        }
    }
    const ReadResult r = digitsToDouble(digits, exponent - fraction, negative);
    if (r.status == ReadStatus::Overflow) throwOverflow();
    // Negative zero is returned as plain 0.0.
    return r.value == 0.0 ? 0.0 : r.value;
}

int16_t CInt(const Variant& v) {
    return static_cast<int16_t>(roundToRange(v, -32768.0, 32767.0));
}

int32_t CLng(const Variant& v) {
    return static_cast<int32_t>(roundToRange(v, -2147483648.0, 2147483647.0));
}

std::string CStr(double d) {
    // Non-finite values give an empty string.
    if (!std::isfinite(d)) return {};
    return generalText(decimalOf(d));
}

std::string CStr(const Variant& v) {
    switch (v.type()) {
        case Variant::Type::Empty:
            return {};
        case Variant::Type::Null:
            throwInvalidNull();
        case Variant::Type::Boolean:
            return v.boolean() ? "True" : "False";
        case Variant::Type::Integer:
            // Integers are printed exactly, without the 15-digit rounding doubles get.
            return std::to_string(v.integer());
        case Variant::Type::Double:
            return CStr(v.dbl());
        case Variant::Type::Text:
            break;
    }
    return v.text();
}

std::string Format(double d, std::string_view pattern) {
    if (!std::isfinite(d)) return {};
    // kTextPattern gives the CStr text of a double.
    if (pattern == kTextPattern) return CStr(d);
    return formatDecimal(decimalOf(d), pattern);
}

std::string Format(const Variant& v, std::string_view pattern) {
    // kTextPattern gives the CStr text of Integer and Boolean values; doubles reach the same case
    // through Format(double).
    if (pattern == kTextPattern && (v.isInteger() || v.isBool())) return CStr(v);
    switch (v.type()) {
        case Variant::Type::Empty:
        case Variant::Type::Null:
            return {};
        case Variant::Type::Boolean:
            if (pattern.empty()) return v.boolean() ? "True" : "False";
            // A Boolean with a pattern is formatted as -1 or 0: True with "0" gives "-1".
            return formatDecimal(decimalOf(static_cast<int64_t>(v.boolean() ? -1 : 0)), pattern);
        case Variant::Type::Integer:
            return formatDecimal(decimalOf(v.integer()), pattern);
        case Variant::Type::Double:
            return Format(v.dbl(), pattern);
        case Variant::Type::Text:
            break;
    }
    if (pattern.empty() || pattern == kTextPattern) return v.text();
    // Text that reads as a number is formatted as that number; other text is returned unchanged.
    const ReadResult r = readWholeNumber(v.text());
    if (r.status != ReadStatus::Ok) return v.text();
    return Format(r.value, pattern);
}

double RoundHalfAway(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    // Rounds the 15-digit decimal form, not the binary value: 2.675, stored slightly below, shows
    // as 2.67500000000000 and rounds to 2.68.
    return toDouble(roundAt(decimalOf(value), decimals));
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // Case folding covers ASCII letters only.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

std::string ToUpper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = upperAscii(c);
    return out;
}

std::string ToLower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = lowerAscii(c);
    return out;
}

// Only spaces are trimmed; tabs stay.
std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && s[b] == ' ') ++b;
    while (e > b && s[e - 1] == ' ') --e;
    return std::string(s.substr(b, e - b));
}

namespace {

// Decodes UTF-8 into code points so that '?' stands for one character; invalid bytes count as
// one character each.
std::vector<uint32_t> codePoints(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int len = 1;
        uint32_t cp = c;
        // The lead byte sets the length. Continuation bytes (0x80 to 0xBF) and bytes from 0xF8 up
        // keep length 1 and are emitted as raw byte values.
        if (c >= 0xC0 && c < 0xE0) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c < 0xF0) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c < 0xF8) {
            len = 4;
            cp = c & 0x07;
        }
        // Only the byte count and the 10xxxxxx shape of continuation bytes are checked; a sequence
        // cut off by the end of the text falls back to one raw byte.
        bool ok = len > 1 && i + static_cast<size_t>(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(c);
            ++i;
        } else {
            out.push_back(cp);
            i += static_cast<size_t>(len);
        }
    }
    return out;
}

uint32_t foldCase(uint32_t c) {
    // Only ASCII letters fold, matching the ASCII-only folding in EqualsNoCase.
    return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
}

struct LikeToken {
    enum Kind { Star, AnyOne, Digit, Set, Char } kind;
    bool negated = false;
    std::vector<std::pair<uint32_t, uint32_t>> ranges;  // for Set, folded
    uint32_t ch = 0;                                    // for Char, folded

    bool matches(uint32_t c) const {
        switch (kind) {
            case AnyOne:
                return true;
            case Digit:
                return c >= '0' && c <= '9';
            case Char:
                return foldCase(c) == ch;
            case Set: {
                const uint32_t f = foldCase(c);
                bool in = false;
                for (const auto& [lo, hi] : ranges)
                    if (f >= lo && f <= hi) in = true;
                // Comparing with negated inverts the set test for "[!...]"; set bounds were folded
                // when the pattern was read.
                return in != negated;
            }
            case Star:
                // Star never matches here; LikeMatch handles it by backtracking.
                break;
        }
        return false;
    }
};

LikeToken likeToken(LikeToken::Kind kind, uint32_t ch = 0) {
    LikeToken t{kind, false, {}, ch};
    return t;
}

std::vector<LikeToken> likeTokens(const std::vector<uint32_t>& p) {
    std::vector<LikeToken> tokens;
    for (size_t i = 0; i < p.size(); ++i) {
        const uint32_t c = p[i];
        if (c == '*') {
            // Consecutive '*' collapse into one token, which keeps the backtracking in LikeMatch
            // simple.
            if (tokens.empty() || tokens.back().kind != LikeToken::Star)
                tokens.push_back(likeToken(LikeToken::Star));
        } else if (c == '?') {
            tokens.push_back(likeToken(LikeToken::AnyOne));
        } else if (c == '#') {
            tokens.push_back(likeToken(LikeToken::Digit));
        } else if (c == '[') {
            size_t close = i + 1;
            while (close < p.size() && p[close] != ']') ++close;
            if (close >= p.size()) {  // no closing bracket: a plain '['
                tokens.push_back(likeToken(LikeToken::Char, '['));
                continue;
            }
            LikeToken t = likeToken(LikeToken::Set);
            size_t j = i + 1;
            if (j < close && p[j] == '!') {
                t.negated = true;
                ++j;
            }
            // "[]" adds no token and so matches no character; "[!]" has no ranges but is negated,
            // so it matches any one character.
            if (j == close && !t.negated) {  // "[]" matches nothing-long: skip it
                i = close;
                continue;
            }
            for (; j < close; ++j) {
                uint32_t lo = foldCase(p[j]), hi = lo;
                // A '-' makes a range only with a character on both sides inside the brackets, so
                // a leading or trailing '-' is literal.
                if (j + 2 < close && p[j + 1] == '-') {
                    hi = foldCase(p[j + 2]);
                    j += 2;
                }
                // Reversed bounds are swapped: "[z-a]" acts as "[a-z]".
                if (lo > hi) std::swap(lo, hi);
                t.ranges.push_back({lo, hi});
            }
            tokens.push_back(std::move(t));
            i = close;
        } else {
            tokens.push_back(likeToken(LikeToken::Char, foldCase(c)));
        }
    }
    return tokens;
}

}  // namespace

bool LikeMatch(std::string_view text, std::string_view pattern) {
    const std::vector<uint32_t> t = codePoints(text);
    const std::vector<LikeToken> p = likeTokens(codePoints(pattern));
    // Every token but '*' matches exactly one character, so backtracking to the last '*' is
    // enough (linear space, at most |text|*|pattern| steps).
    size_t ti = 0, pi = 0;
    size_t starP = std::string::npos, starT = 0;
    // On a mismatch the last '*' absorbs one more text character and matching resumes after it.
    // Example: "abc" against "a*c" first fails 'c' against 'b', then the star takes 'b' and 'c'
    // matches.
    while (ti < t.size()) {
        if (pi < p.size() && p[pi].kind == LikeToken::Star) {
            starP = pi++;
            starT = ti;
        } else if (pi < p.size() && p[pi].matches(t[ti])) {
            ++pi;
            ++ti;
        } else if (starP != std::string::npos) {
            pi = starP + 1;
            ti = ++starT;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi].kind == LikeToken::Star) ++pi;
    // Trailing stars were skipped above, so "*" matches empty text and an empty pattern matches
    // only empty text.
    return pi == p.size();
}

}  // namespace kv::vb
