#pragma once
// The axle types of the traffic tables: the word a screen shows and the code stored for it, and
// the letters that complete a word. Every screen, report and calculation reads them here.
#include <string>
#include <string_view>
#include <vector>

namespace kv::calc {

// "Single", "Tandem", "Tridem", in list order.
const std::vector<std::string>& AxleTypeWords();
// 1 "Single", 2 "Tandem", 3 "Tridem" (exact words: "tandem" is no type); 0 for any other text.
int AxleTypeCode(std::string_view word);
// "Single", "Tandem", "Tridem" for 1, 2, 3; "" for any other code.
std::string AxleTypeWord(int code);
// The word of a code written as text: "1", "2", "3" exactly ("2.0", " 1" are no code); "" for
// any other text.
std::string AxleTypeWordOfText(std::string_view codeText);
// "S"/"s", "T"/"t", "R"/"r" typed alone become the type's word, and so does a longer beginning
// of a word in any case ("si", "TRID", "tandem"); any other text ("", "x", "Singles") stays.
std::string CompleteAxleType(std::string_view typed);

}  // namespace kv::calc
