#include "calc/axle_types.h"

#include <cctype>
#include <iterator>

#include "platform/vb/convert.h"

namespace kv::calc {

namespace {

// The letter that completes each word, in list order.
constexpr char kLetters[] = {'s', 't', 'r'};

}  // namespace

const std::vector<std::string>& AxleTypeWords() {
    static const std::vector<std::string> words = {"Single", "Tandem", "Tridem"};
    return words;
}

int AxleTypeCode(std::string_view word) {
    const std::vector<std::string>& words = AxleTypeWords();
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (word == words[i]) return static_cast<int>(i) + 1;
    }
    return 0;
}

std::string AxleTypeWord(int code) {
    const std::vector<std::string>& words = AxleTypeWords();
    if (code < 1 || code > static_cast<int>(words.size())) return {};
    return words[static_cast<std::size_t>(code) - 1];
}

std::string AxleTypeWordOfText(std::string_view codeText) {
    if (codeText.size() != 1 || codeText[0] < '1' || codeText[0] > '9') return {};
    return AxleTypeWord(codeText[0] - '0');
}

std::string CompleteAxleType(std::string_view typed) {
    if (typed.size() == 1) {
        const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(typed[0])));
        for (std::size_t i = 0; i < std::size(kLetters); ++i) {
            if (letter == kLetters[i]) return AxleTypeWords()[i];
        }
        return std::string(typed);
    }
    // A longer text begins one word at most ("Ta", "Tr"): the word typed on after its letter
    // completed, or typed whole in any case, is that word.
    for (const std::string& word : AxleTypeWords()) {
        if (!typed.empty() && typed.size() <= word.size() &&
            vb::EqualsNoCase(std::string_view(word).substr(0, typed.size()), typed))
            return word;
    }
    return std::string(typed);
}

}  // namespace kv::calc
