#pragma once
// The inputs that are codes (a loss of support, a bonding condition, a traffic option, an axle
// type): their calculations know only these values, so any other is refused when typed and
// computes nothing when a project holds it.
#include <string>
#include <string_view>
#include <vector>

namespace kv::calc {

// One input of codes and the values it takes, ascending.
struct CodedInput {
    std::string name;
    std::vector<double> codes;
};

// Every input of codes. Its first and last code are the Low and High of its Variable row in the
// program database (a test holds the two to each other).
const std::vector<CodedInput>& CodedInputs();

// The codes of the variable `name` (compared without case); nullptr when it is no input of codes.
const std::vector<double>* CodesOf(std::string_view name);

// True when `name` is no input of codes or `value` is one of its codes.
bool IsCodeOf(std::string_view name, double value);

// The codes as a list to read: "0 or 1", "0, 1, 2 or 3"; "" for none.
std::string CodeListText(const std::vector<double>& codes);

}  // namespace kv::calc
