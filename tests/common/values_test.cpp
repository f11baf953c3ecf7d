/*
 * Table-driven checks of the Variant conversion helpers. Each case pairs an input with its
 * expected output, and ExpectSame compares both type and value. ValNoCommas is checked on how it
 * reads text and on raising VbError Overflow rather than returning an infinity. RemoveQuotes is
 * checked on strings it changes in place.
 */
#include "common/values.h"

#include <gtest/gtest.h>

#include "platform/vb/vb_error.h"

namespace kv::common {
namespace {

using vb::Null;
using Type = Variant::Type;

struct Case {
    const char* what;
    Variant in;
    Variant expected;
};

// The type is compared first because operator== can call two Variants equal even when they hold
// different types, such as Integer and Double.
void ExpectSame(const Variant& actual, const Variant& expected, const char* what) {
    EXPECT_EQ(actual.type(), expected.type()) << what;
    EXPECT_TRUE(actual == expected) << what;
}

TEST(ValueHelpersTest, NullToZero) {
    const Case cases[] = {
        {"Null", Null, Variant(0)},
        {"Empty stays Empty", Variant(), Variant()},
        {"empty text", Variant(""), Variant("")},
        {"number", Variant(2.5), Variant(2.5)},
        {"text", Variant("abc"), Variant("abc")},
        {"False", Variant(false), Variant(false)},
    };
    for (const auto& c : cases) ExpectSame(NullToZero(c.in), c.expected, c.what);
    // Null must become an Integer 0, not a Double.
    EXPECT_EQ(NullToZero(Null).type(), Type::Integer);
}

TEST(ValueHelpersTest, NullToEmpty) {
    const Case cases[] = {
        {"Null", Null, Variant("")},
        {"zero stays zero", Variant(0), Variant(0)},
        {"Empty", Variant(), Variant()},
        {"text", Variant("x"), Variant("x")},
    };
    // Only Null changes here: it becomes empty text, while 0 and Empty pass through untouched.
    for (const auto& c : cases) ExpectSame(NullToEmpty(c.in), c.expected, c.what);
}

TEST(ValueHelpersTest, EmptyToZero) {
    const Case cases[] = {
        {"empty text", Variant(""), Variant(0)},
        {"Empty", Variant(), Variant(0)},
        {"Null stays Null", Null, Null},
        {"blank text is not empty", Variant(" "), Variant(" ")},
        {"text", Variant("abc"), Variant("abc")},
        {"number", Variant(7), Variant(7)},
        {"False", Variant(false), Variant(false)},
    };
    // Only empty text and Empty count as empty. A blank " " and Null pass through unchanged.
    for (const auto& c : cases) ExpectSame(EmptyToZero(c.in), c.expected, c.what);
}

TEST(ValueHelpersTest, EmptyToNull) {
    EXPECT_TRUE(EmptyToNull("").isNull());
    ExpectSame(EmptyToNull("a"), Variant("a"), "text");
    ExpectSame(EmptyToNull(" "), Variant(" "), "blank");
}

TEST(ValueHelpersTest, ValNoCommas) {
    struct NumberCase {
        const char* text;
        double expected;
    };
    // The cases expect commas and whitespace to be dropped before parsing, so " -2,5.5 " reads
    // -25.5 and "1\t2\n3" reads 123. Reading stops where the number can no longer continue, so
    // "12abc" gives 12 and "1.2.3" gives 1.2. Empty text and "," give 0, and &H and &O read hex
    // and octal.
    const NumberCase cases[] = {
        {"1,234.5", 1234.5},    {"12 3", 123},       {"12abc", 12},   {"", 0},      {"abc", 0},
        {"1,000,000", 1000000}, {" -2,5.5 ", -25.5}, {"1.5E3", 1500}, {"&H1F", 31}, {"&O17", 15},
        {"1\t2\n3", 123},       {".5", 0.5},         {"1.2.3", 1.2},  {",", 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(ValNoCommas(c.text), c.expected) << c.text;
    // Once the comma is removed, "1,E999" reads as 1E999, which is beyond double range, so it must
    // raise Overflow.
    try {  // never an infinity
        ValNoCommas("1,E999");
        ADD_FAILURE() << "no overflow";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), vb::err::Overflow);
    }
}

TEST(ValueHelpersTest, RemoveQuotes) {
    struct TextCase {
        std::string in;
        std::string expected;
    };
    // Every double quote is removed wherever it stands, so three quotes leave empty text.
    // Apostrophes stay.
    const TextCase cases[] = {
        {"\"C:\\Program Files\\x.exe\"", "C:\\Program Files\\x.exe"},
        {"\"\"\"", ""},
        {"a\"b\"c", "abc"},
        {"it's", "it's"},
        {"", ""},
    };
    // Each case is copied because RemoveQuotes edits its argument in place.
    for (auto c : cases) {
        std::string text = c.in;
        RemoveQuotes(text);
        EXPECT_EQ(text, c.expected) << c.in;
    }
}

}  // namespace
}  // namespace kv::common
