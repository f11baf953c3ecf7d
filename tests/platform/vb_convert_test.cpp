/*
 * Tests the VB-style conversions: Format with numeric, named and text patterns, CStr's default
 * text, and ParseNumber and Val reading numbers. It also covers CDbl, CInt and CLng with their
 * rounding and error numbers, RoundHalfAway, the case and trim helpers, Like matching, and
 * Variant's kinds, equality and conversions. Most tests are tables whose failure messages repeat
 * the input. Errors are checked by running a lambda through ErrorNumber and comparing the result
 * with an err constant.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <optional>
#include <string>

#include "platform/vb/convert.h"
#include "platform/vb/variant.h"
#include "platform/vb/vb_error.h"
#include "support/error_number.h"

using namespace kv::vb;

namespace {

using kvtest::ErrorNumber;

// One Format call: the input double, the pattern and the exact text it must give.
struct FormatCase {
    double value;
    const char* pattern;
    const char* expected;
};

// Rounding works on decimal digits, not on the binary double. 1.005 is stored just below 1.005,
// yet "0.00" gives "1.01". Halves go away from zero, so 2.5 under "0" is "3", unlike CInt's 2. '#'
// shows nothing for a zero digit, so 0 under "###,###,###" is "", while '0' pads: 5 under "0,000"
// is "0,005".
TEST(VbFormat, NumericPatterns) {
    const FormatCase cases[] = {
        // Rounding works on the decimal digits, half away from zero.
        {2.25, "0.0", "2.3"},
        {-2.25, "0.0", "-2.3"},
        {1.005, "0.00", "1.01"},
        {2.675, "0.00", "2.68"},
        {0.5, "#,##0", "1"},
        {-0.5, "#,##0", "-1"},
        {1.5, "0", "2"},
        {2.5, "0", "3"},
        {0.05, "#0.0", "0.1"},
        {999.95, "#,##0.0", "1,000.0"},
        {9.995, "0.00", "10.00"},
        // Grouping and leading digits.
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {-1234.567, "#,##0.00", "-1,234.57"},
        {0, "#,##0.0", "0.0"},
        {12.5, "###,##0.0", "12.5"},
        {1234567.25, "###,###,##0.0", "1,234,567.3"},
        {123456789, "###,###,###", "123,456,789"},
        {0, "###,###,###", ""},
        {999, "#,##0", "999"},
        {1000, "#,##0", "1,000"},
        {6750 * 4.5, "#,###,##0", "30,375"},
        {5, "0,000", "0,005"},
        {0.5, "#.00", ".50"},
        {0.5, "#0.00", "0.50"},
        {3.14159, "##0.00", "3.14"},
        {1234.5, "##0.00", "1234.50"},
        {7, "0.000", "7.000"},
        {1.0 / 3, "0.0000", "0.3333"},
        {-7.25, "#,##0.000", "-7.250"},
        {1e20, "0", "100000000000000000000"},
        // Percent scales by 100 without binary error.
        {0.5, "0%", "50%"},
        {0.125, "0%", "13%"},
        {0.0115, "0.0%", "1.2%"},
        // Literal text around the number.
        {3.14159, "0.00 in", "3.14 in"},
        {5, "\"$\"0.00", "$5.00"},
        {-5, "$0", "-$5"},
        // A negative value that rounds to zero shows no sign.
        {-0.04, "0.0", "0.0"},
        {-0.4, "#,##0", "0"},
        // Sections: positive;negative;zero.
        {-5, "0;(0)", "(5)"},
        {5, "0;(0)", "5"},
        {0, "0.0;-0.0;\"none\"", "none"},
        {-2, "0;;\"none\"", "-2"},
        // A trailing ',' scales by 1000.
        {1234567, "#,##0,", "1,235"},
        // Named patterns and the general form.
        {1234.5, "Standard", "1,234.50"},
        {2.345, "Fixed", "2.35"},
        {0.5, "", "0.5"},
        {-2.5, "", "-2.5"},
    };
    // The message repeats the whole call, so a failing row can be found in the table.
    for (const auto& c : cases)
        EXPECT_EQ(Format(c.value, c.pattern), c.expected)
            << "Format(" << c.value << ", \"" << c.pattern << "\")";
}

// A text Variant that reads as a number is formatted as one, commas and blanks allowed. Any other
// text comes back unchanged, and so does "007" under the empty pattern. Null and Empty give "".
// True is -1 as a number but "True" in general form.
TEST(VbFormat, VariantInputs) {
    EXPECT_EQ(Format(Variant("1,000"), "#,##0.0"), "1,000.0");
    EXPECT_EQ(Format(Variant(" 2.25 "), "0.0"), "2.3");
    EXPECT_EQ(Format(Variant("abc"), "0.0"), "abc");
    EXPECT_EQ(Format(Variant(""), "0.0"), "");
    EXPECT_EQ(Format(Variant("007"), ""), "007");
    EXPECT_EQ(Format(Variant::null(), "0.0"), "");
    EXPECT_EQ(Format(Variant(), "0.0"), "");
    EXPECT_EQ(Format(Variant(42), "#,##0.0"), "42.0");
    EXPECT_EQ(Format(Variant(-1234567), "#,##0"), "-1,234,567");
    // Integers keep every digit; doubles are shown to 15 significant digits.
    EXPECT_EQ(Format(Variant(1234567890123456789LL), "0"), "1234567890123456789");
    EXPECT_EQ(Format(Variant(true), "0"), "-1");
    EXPECT_EQ(Format(Variant(true), ""), "True");
    EXPECT_EQ(Format(Variant(2.25), "0.0"), "2.3");
}

// The text pattern shows a text as it is, also one that reads as a number.
TEST(VbFormat, TextPatternKeepsTheText) {
    // Values that are not text still get their general text: 1e149 shows as "1E+149" and true as
    // "True". Texts keep every character, leading zeros and exponent letters included.
    const struct {
        Variant value;
        const char* expected;
    } cases[] = {
        {Variant("00042"), "00042"}, {Variant("1E3"), "1E3"},    {Variant("0007.50"), "0007.50"},
        {Variant("1,000"), "1,000"}, {Variant("abc"), "abc"},    {Variant(""), ""},
        {Variant::null(), ""},       {Variant(42), "42"},        {Variant(2.5), "2.5"},
        {Variant(true), "True"},     {Variant(1e149), "1E+149"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Format(c.value, kv::vb::kTextPattern), c.expected);
    }
    // A plain double, not wrapped in a Variant, takes the same path as Variant(2.5).
    EXPECT_EQ(Format(2.5, kv::vb::kTextPattern), "2.5");
}

// NaN and infinities give an empty string under these patterns and in CStr.
TEST(VbFormat, NonFiniteIsNeverShown) {
    EXPECT_EQ(Format(std::nan(""), "0.0"), "");
    EXPECT_EQ(Format(HUGE_VAL, "#,##0"), "");
    EXPECT_EQ(CStr(-HUGE_VAL), "");
}

// CStr keeps 15 significant digits, so 0.1 + 0.2 gives "0.3" and 1/3 gives "0.333333333333333".
// From 1e15 up, and below 0.0001, it switches to E notation with a sign and at least two exponent
// digits. So 123456789012345 stays plain, 1e15 is "1E+15" and 0.00001 is "1E-05". Negative zero
// shows as "0".
TEST(VbCStr, DefaultNumberText) {
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {0.5, "0.5"},
        {-2.5, "-2.5"},
        {100, "100"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1.23456789012346E+15"},
        {1e15, "1E+15"},
        {1e16, "1E+16"},
        {-1.5e100, "-1.5E+100"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {1.25e-7, "1.25E-07"},
    };
    for (const auto& c : cases) EXPECT_EQ(CStr(c.value), c.expected) << c.value;

    EXPECT_EQ(CStr(Variant(true)), "True");
    EXPECT_EQ(CStr(Variant(false)), "False");
    EXPECT_EQ(CStr(Variant(-12)), "-12");
    EXPECT_EQ(CStr(Variant("text")), "text");
    EXPECT_EQ(CStr(Variant()), "");
    // Null cannot become text: CStr raises InvalidUseOfNull, while Empty gives "".
    EXPECT_EQ(ErrorNumber([] { CStr(Variant::null()); }), err::InvalidUseOfNull);
}

// ParseNumber accepts only a whole numeric text. Blanks and tabs may surround it, and one sign may
// lead it. Commas are accepted only as thousands groups of exactly three digits, after one to
// three leading digits and before the point. An exponent and the &H and &O prefixes are read. A
// radix value of at most four hex digits is a signed 16-bit number, so "&HFFFF" is -1 while
// "&H10000" is 65536. Underflow gives 0; overflow, stray characters or empty text give nullopt.
TEST(VbParseNumber, ReadsLikeCDbl) {
    const struct {
        const char* text;
        std::optional<double> expected;
    } cases[] = {
        {"0", 0.0},
        {"12.5", 12.5},
        {"  12.5  ", 12.5},
        {"\t7\t", 7.0},
        {"-3", -3.0},
        {"+3", 3.0},
        {"1,000", 1000.0},
        {"1,000.5", 1000.5},
        {"1,234,567", 1234567.0},
        {"12,500,000", 12500000.0},
        {"-12,500", -12500.0},
        {"999,999.25", 999999.25},
        // digit grouping only where well formed: a decimal comma is no number
        {"72,5", std::nullopt},
        {"1,2", std::nullopt},
        {"1,00", std::nullopt},
        {"1,0000", std::nullopt},
        {"1234,567", std::nullopt},
        {"1,000,00", std::nullopt},
        {"1,,000", std::nullopt},
        {"1,000,", std::nullopt},
        {"0,5", std::nullopt},
        {".5", 0.5},
        {"5.", 5.0},
        {"1e3", 1000.0},
        {"1.5E-2", 0.015},
        {"-2.5e+1", -25.0},
        {"&HFF", 255.0},
        {"&hff", 255.0},
        {"&O17", 15.0},
        {"&HFFFF", -1.0},
        {"&H10000", 65536.0},
        {"1e-400", 0.0},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"1 2", std::nullopt},
        {",5", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1.2,3", std::nullopt},
        {"&H", std::nullopt},
        {"&HFG", std::nullopt},
        {"&X12", std::nullopt},
        {"1e400", std::nullopt},
        {"--1", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<double> got = ParseNumber(c.text);
        // ASSERT stops at the first row whose presence differs, so *got is only read when both
        // sides hold a value.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << '"' << c.text << '"';
        if (got) {
            EXPECT_DOUBLE_EQ(*got, *c.expected) << '"' << c.text << '"';
        }
    }
}

TEST(VbParseNumber, ExactForShortDecimals) {
    // The reader must give the nearest double, like the compiler's literal.
    EXPECT_EQ(*ParseNumber("0.1"), 0.1);
    EXPECT_EQ(*ParseNumber("2.675"), 2.675);
    EXPECT_EQ(*ParseNumber("123456.789"), 123456.789);
    // Group commas must not change the result: it is the double of the literal without them.
    EXPECT_EQ(*ParseNumber("1,234,567.891"), 1234567.891);
}

// CDbl reads Empty as 0 and True as -1. Non-numeric text, the empty text included, is
// TypeMismatch, and a value past the double range is Overflow.
TEST(VbCDbl, Errors) {
    EXPECT_EQ(CDbl(Variant()), 0.0);
    EXPECT_EQ(CDbl(Variant(true)), -1.0);
    EXPECT_EQ(CDbl(Variant("1,000")), 1000.0);
    EXPECT_EQ(ErrorNumber([] { CDbl(Variant::null()); }), err::InvalidUseOfNull);
    EXPECT_EQ(ErrorNumber([] { CDbl(Variant("abc")); }), err::TypeMismatch);
    EXPECT_EQ(ErrorNumber([] { CDbl(Variant("")); }), err::TypeMismatch);
    EXPECT_EQ(ErrorNumber([] { CDbl(Variant("1e400")); }), err::Overflow);
}

// Val reads the longest numeric prefix instead of failing. Blanks, tabs and newlines inside are
// skipped, so "12 3" is 123. A second point, a comma or a digit the radix lacks ends the number,
// so "&O19" stops at 9 and gives 1. A dangling exponent is ignored, and no digits give 0. Only an
// exponent past the double range raises Overflow.
TEST(VbVal, NumericPrefixRule) {
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"", 0},        {"abc", 0},       {"12abc", 12},
        {"12 3", 123},  {"1\t2\n3", 123}, {"  -1.5e2x", -150},
        {"- 4", -4},    {"+5", 5},        {"-", 0},
        {"1.2.3", 1.2}, {".5", 0.5},      {"1,000", 1},  // a comma ends the number
        {"1e", 1},      {"1e+", 1},       {"2E3", 2000},
        {"1e-400", 0},  {"&HFF", 255},    {"&hff zz", 255},
        {"&O17", 15},   {"&O19", 1},      {"&HFFFF", -1},
        {"&H", 0},      {"&Q5", 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Val(c.text), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(ErrorNumber([] { Val("1e400"); }), err::Overflow);
}

// CInt rounds halves to the even integer: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2. The range check
// comes after rounding. So 32767.4 and -32768.5 fit, while 32767.5 rounds to 32768 and overflows.
TEST(VbCInt, BankersRoundingAndRange) {
    const struct {
        Variant value;
        int expected;
    } cases[] = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {0.5, 0},
        {1.5, 2},
        {2.4999, 2},
        {2.5001, 3},
        {32767.4, 32767},
        {-32768.5, -32768},
        {Variant("2.5"), 2},
        {Variant("1,234"), 1234},
        {Variant(true), -1},
        {Variant(), 0},
        {Variant(32767), 32767},
    };
    for (const auto& c : cases) EXPECT_EQ(CInt(c.value), c.expected) << CStr(c.value);

    const struct {
        Variant value;
        int error;
    } failures[] = {
        {32768.0, err::Overflow},
        {32767.5, err::Overflow},
        {-32769.0, err::Overflow},
        {-32768.51, err::Overflow},
        {Variant(40000), err::Overflow},
        {1e300, err::Overflow},
        {Variant("abc"), err::TypeMismatch},
        {Variant(""), err::TypeMismatch},
        {Variant::null(), err::InvalidUseOfNull},
    };
    for (const auto& f : failures)
        EXPECT_EQ(ErrorNumber([&] { CInt(f.value); }), f.error) << CStr(Format(f.value, ""));
}

TEST(VbCLng, RoundingAndRange) {
    EXPECT_EQ(CLng(2147483647.0), 2147483647);
    // Written as -2147483647 - 1 because the literal 2147483648 does not fit in int before it is
    // negated.
    EXPECT_EQ(CLng(-2147483648.5), -2147483647 - 1);
    EXPECT_EQ(CLng(100000.5), 100000);
    EXPECT_EQ(CLng(100001.5), 100002);
    EXPECT_EQ(ErrorNumber([] { CLng(2147483647.5); }), err::Overflow);
    EXPECT_EQ(ErrorNumber([] { CLng(2.5e9); }), err::Overflow);
    EXPECT_EQ(ErrorNumber([] { CLng(Variant(5000000000LL)); }), err::Overflow);
}

// RoundHalfAway also rounds on the decimal digits: 2.675 gives 2.68 and -1.005 gives -1.01. A
// negative decimals count rounds left of the point, so 1235 at -1 gives 1240.
TEST(VbRoundHalfAway, Cases) {
    const struct {
        double value;
        int decimals;
        double expected;
    } cases[] = {
        {2.5, 0, 3},          {-2.5, 0, -3},      {2.675, 2, 2.68}, {1.005, 2, 1.01},
        {-1.005, 2, -1.01},   {1234.5, -1, 1230}, {1235, -1, 1240}, {0.0004, 3, 0},
        {0.12345, 4, 0.1235}, {99.95, 1, 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfAway(c.value, c.decimals), c.expected) << c.value << " " << c.decimals;
}

// EqualsNoCase compares whole strings, so a longer string never matches. Trim strips spaces only,
// so a tab stays.
TEST(VbText, CaseAndTrim) {
    EXPECT_TRUE(EqualsNoCase("BackL", "BACKL"));
    EXPECT_FALSE(EqualsNoCase("BackL", "BackLx"));
    EXPECT_FALSE(EqualsNoCase("a", "b"));
    EXPECT_EQ(ToUpper("mixed Case 1"), "MIXED CASE 1");
    EXPECT_EQ(ToLower("MIXED Case 1"), "mixed case 1");
    EXPECT_EQ(Trim("  a b  "), "a b");
    EXPECT_EQ(Trim("\tx "), "\tx");  // only blanks
    EXPECT_EQ(Trim("   "), "");
}

// Like ignores case. '?' takes one character, and the two bytes of one UTF-8 character count as
// one. '#' takes one digit and '*' takes any run. [..] is a set or range, negated by '!', and a
// '[' with no closing bracket is matched as itself. An empty pattern matches only empty text. The
// last row combines many stars with a text that never matches, which gives a backtracking matcher
// very many splits to try.
TEST(VbLike, JetPatterns) {
    const struct {
        const char* text;
        const char* pattern;
        bool expected;
    } cases[] = {
        {"BACKL", "back*", true},
        {"abc", "a?c", true},
        {"ABC", "a?c", true},
        {"ac", "a?c", false},
        {"a1c", "a#c", true},
        {"abc", "a#c", false},
        {"b", "[abc]", true},
        {"B", "[abc]", true},
        {"d", "[!abc]", true},
        {"a", "[!abc]", false},
        {"M", "[a-z]", true},
        {"5", "[a-z]", false},
        {"x5y", "*#*", true},
        {"", "*", true},
        {"", "", true},
        {"a", "", false},
        {"abc", "*c", true},
        {"abcd", "*c", false},
        {"abcabc", "*b*c", true},
        {"a[b", "a[b", true},
        {"\xC3\xA9", "?", true},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "*a*a*a*a*a*a*a*a*b", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LikeMatch(c.text, c.pattern), c.expected) << c.text << " Like " << c.pattern;
}

// Null, Empty, the empty text and zero are four kinds that never compare equal. Equality does not
// convert between text, Boolean and number, so True is not -1, and text compares case-sensitively.
// Integer and Double still compare by value.
TEST(VbVariant, KeepsTypesApart) {
    const Variant null = Variant::null();
    const Variant empty;
    const Variant blank("");
    const Variant zero(0);
    EXPECT_EQ(null.type(), Variant::Type::Null);
    EXPECT_EQ(empty.type(), Variant::Type::Empty);
    EXPECT_EQ(blank.type(), Variant::Type::Text);
    EXPECT_EQ(zero.type(), Variant::Type::Integer);
    EXPECT_EQ(Variant(0.0).type(), Variant::Type::Double);
    EXPECT_EQ(Variant(false).type(), Variant::Type::Boolean);

    EXPECT_FALSE(null == empty);
    EXPECT_FALSE(empty == blank);
    EXPECT_FALSE(blank == zero);
    EXPECT_FALSE(empty == zero);
    EXPECT_FALSE(Variant(true) == Variant(-1));
    EXPECT_TRUE(null == Variant::null());
    EXPECT_TRUE(Variant(1) == Variant(1.0));
    EXPECT_FALSE(Variant(1) == Variant(1.5));
    EXPECT_TRUE(Variant("a") == Variant("a"));
    EXPECT_FALSE(Variant("a") == Variant("A"));
}

TEST(VbVariant, Conversions) {
    EXPECT_EQ(Variant().toDouble(), 0.0);
    EXPECT_EQ(Variant().toString(), "");
    EXPECT_EQ(Variant("1,000").toDouble(), 1000.0);
    EXPECT_EQ(Variant(2.5).toString(), "2.5");
    EXPECT_EQ(ErrorNumber([] { Variant::null().toDouble(); }), err::InvalidUseOfNull);
    EXPECT_EQ(ErrorNumber([] { Variant::null().toString(); }), err::InvalidUseOfNull);
    EXPECT_EQ(ErrorNumber([] { Variant("x").toDouble(); }), err::TypeMismatch);

    EXPECT_EQ(Variant::null().toDoubleOr(-9), -9);
    EXPECT_EQ(Variant().toDoubleOr(-9), -9);
    EXPECT_EQ(Variant("x").toDoubleOr(-9), -9);
    EXPECT_EQ(Variant("12.5").toDoubleOr(-9), 12.5);
    EXPECT_EQ(Variant(3).toDoubleOr(-9), 3);

    EXPECT_TRUE(Variant().isNumeric());
    EXPECT_TRUE(Variant(true).isNumeric());
    EXPECT_TRUE(Variant(" 1,000 ").isNumeric());
    EXPECT_FALSE(Variant::null().isNumeric());
    EXPECT_FALSE(Variant("").isNumeric());
    EXPECT_FALSE(Variant("1a").isNumeric());
}

// Switches the C locale to one with a decimal comma, skipping when none is installed. Formatting
// and parsing must still use '.' for the point and ',' for groups. The locale goes back to "C" at
// the end, so later tests run as before.
TEST(VbLocale, IndependentOfMachineLocale) {
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    EXPECT_EQ(Format(1234567.891, "#,##0.00"), "1,234,567.89");
    EXPECT_EQ(CStr(0.5), "0.5");
    EXPECT_EQ(*ParseNumber("1,000.5"), 1000.5);
    EXPECT_EQ(Val("2.5"), 2.5);
    std::setlocale(LC_ALL, "C");
}

}  // namespace
