#pragma once
// Names a parameterized test's case by its `what` string, so that a test name is short and the
// same in every build (a printed parameter otherwise shows its bytes, pointers included):
//     INSTANTIATE_TEST_SUITE_P(Cases, SomeTest, ::testing::ValuesIn(kCases), kv::test::WhatName);
#include <cctype>
#include <string>

namespace kv::test {

// "a decimal comma, typed" reads DecimalCommaTyped: each word starts a capital, and what is
// neither letter nor digit is dropped, because a test name holds only those.
inline std::string CaseName(const std::string& what) {
    std::string name;
    bool wordStart = true;
    for (const char ch : what) {
        const auto c = static_cast<unsigned char>(ch);
        if (!std::isalnum(c)) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(c)) : ch;
        wordStart = false;
    }
    return name;
}

// The name generator of INSTANTIATE_TEST_SUITE_P for a case with a `what` member.
struct WhatNameGenerator {
    template <class Info>
    std::string operator()(const Info& info) const {
        return CaseName(info.param.what);
    }
};
inline constexpr WhatNameGenerator WhatName{};

}  // namespace kv::test
