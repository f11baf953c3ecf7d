#pragma once
// The inputs that are codes (a loss of support, a bonding condition, a traffic option, an axle
// type): their calculations know only these values, so any other is refused when typed and
// computes nothing when a project holds it.
#include <string>
#include <string_view>
#include <vector>

namespace kv::calc {

// One input of codes and the values it takes, ascending; `choices` names the list of the
// program database whose words show the codes (its Sort is the code; "" for a box that shows the
// number itself); `readBy` holds the calculation keys whose results read the input.
struct CodedInput {
    std::string name;
    std::vector<double> codes;
    std::string choices;
    std::vector<std::string> readBy;
};

// Every input of codes. Its first and last code are the Low and High of its Variable row in the
// program database (a test holds the two to each other).
const std::vector<CodedInput>& CodedInputs();

// The codes of the variable `name` (compared without case); nullptr when it is no input of codes.
const std::vector<double>* CodesOf(std::string_view name);

// True when `name` is no input of codes or `value` is one of its codes.
bool IsCodeOf(std::string_view name, double value);

// The calculation keys that read the variable `name` (compared without case); none for no
// input of codes.
std::vector<std::string> KeysReading(std::string_view name);

// The inputs of codes that the calculation key `key` reads (compared with case, as the
// dispatch compares keys), in the order of CodedInputs(); none for a key that reads none.
std::vector<std::string> CodesReadBy(std::string_view key);

// The codes as a list to read: "0 or 1", "0, 1, 2 or 3"; "" for none.
std::string CodeListText(const std::vector<double>& codes);

// Words as a list to read: "Day, Month or Year"; "" for none.
std::string ChoiceListText(const std::vector<std::string>& words);

}  // namespace kv::calc
