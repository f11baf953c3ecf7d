// The axle types' words, codes and completing letters.
#include "calc/axle_types.h"

#include <gtest/gtest.h>

namespace {

using namespace kv::calc;

// Each of the codes 1 to 3 maps to its word and back, also from the code's text, and AxleTypeWords
// lists the words in code order at index code - 1.
TEST(AxleTypes, WordsAndCodesReadBackAsEachOther) {
    const std::pair<int, const char*> types[] = {{1, "Single"}, {2, "Tandem"}, {3, "Tridem"}};
    for (const auto& [code, word] : types) {
        EXPECT_EQ(AxleTypeCode(word), code) << word;
        EXPECT_EQ(AxleTypeWord(code), word) << code;
        EXPECT_EQ(AxleTypeWordOfText(std::to_string(code)), word) << code;
        EXPECT_EQ(AxleTypeWords()[static_cast<std::size_t>(code) - 1], word) << code;
    }
    EXPECT_EQ(AxleTypeWords().size(), 3u);
}

TEST(AxleTypes, OtherTextsAndCodesNameNoType) {
    // Word lookup is exact: another case, a prefix, extra letters or a leading space all give code
    // 0.
    for (const char* other : {"", "tandem", "TRIDEM", "Tan", "S", "Singles", " Single"})
        EXPECT_EQ(AxleTypeCode(other), 0) << other;
    // Codes outside 1 to 3, zero and negatives included, give "".
    for (int code : {0, 4, 9, -1}) EXPECT_EQ(AxleTypeWord(code), "") << code;
    // Only the bare digit is read: "0", "12", "2.0" and any surrounding space give "".
    for (const char* other : {"", "0", "4", "9", "2.0", " 1", "1 ", "12", "a"})
        EXPECT_EQ(AxleTypeWordOfText(other), "") << other;
}

// A letter alone, or a longer beginning of a word in any case, completes to the word; before, a
// longer text stayed as typed, so that "Single" typed after its completed letter was refused.
TEST(AxleTypes, ALetterOrABeginningTypedCompletesToItsWord) {
    // A single letter matches either case, "r" included for Tridem since "t" already goes to
    // Tandem; a longer text completes only when it begins a word in any case, so "Ta" gives Tandem
    // and "tri" Tridem, while "ss", "Tx", "Singles" and "Singleingle" stay as typed, as do "" and
    // "1".
    const std::pair<const char*, const char*> cases[] = {{"s", "Single"},
                                                         {"S", "Single"},
                                                         {"t", "Tandem"},
                                                         {"T", "Tandem"},
                                                         {"r", "Tridem"},
                                                         {"R", "Tridem"},
                                                         {"x", "x"},
                                                         {"Si", "Single"},
                                                         {"", ""},
                                                         {"Tridem", "Tridem"},
                                                         {"1", "1"},
                                                         {"ss", "ss"},
                                                         {"single", "Single"},
                                                         {"TANDEM", "Tandem"},
                                                         {"tri", "Tridem"},
                                                         {"Ta", "Tandem"},
                                                         {"Singles", "Singles"},
                                                         {"Tx", "Tx"},
                                                         {"Singleingle", "Singleingle"}};
    // The typed text is streamed so that a failing case names itself.
    for (const auto& [typed, shown] : cases) EXPECT_EQ(CompleteAxleType(typed), shown) << typed;
}

}  // namespace
