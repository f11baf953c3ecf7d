#include "calc/codes.h"

#include <algorithm>
#include <cctype>

#include "calc/composite_k.h"
#include "platform/vb/convert.h"

namespace kv::calc {

namespace {

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::vector<CodedInput> BuildCodedInputs() {
    std::vector<CodedInput> inputs = {
        // The k correction: 0 leaves k as it is, 1 to 3 reduce it.
        {"LS", std::vector<double>(kLossOfSupportCodes.begin(), kLossOfSupportCodes.end())},
        // The composite AC correction: 0 unbonded, 1 bonded.
        {"BOND", {0, 1}},
        // The distribution: 1 design lane, 2 total traffic; 1 one direction, 2 both.
        {"TRFACTYPE", {1, 2}},
        {"TRWAY", {1, 2}},
        // The traffic period: 1 day, 2 month, 3 year.
        {"TrPer", {1, 2, 3}},
    };
    // The vehicle axles: 0 none, 1 single, 2 tandem, 3 tridem.
    for (int position = 51; position <= 70; ++position)
        inputs.push_back({"AT" + std::to_string(position), {0, 1, 2, 3}});
    return inputs;
}

}  // namespace

const std::vector<CodedInput>& CodedInputs() {
    static const std::vector<CodedInput> inputs = BuildCodedInputs();
    return inputs;
}

const std::vector<double>* CodesOf(std::string_view name) {
    for (const CodedInput& input : CodedInputs())
        if (SameName(input.name, name)) return &input.codes;
    return nullptr;
}

bool IsCodeOf(std::string_view name, double value) {
    const std::vector<double>* codes = CodesOf(name);
    return !codes || std::find(codes->begin(), codes->end(), value) != codes->end();
}

std::string CodeListText(const std::vector<double>& codes) {
    std::string list;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (i > 0) list += i + 1 == codes.size() ? " or " : ", ";
        list += vb::CStr(codes[i]);
    }
    return list;
}

}  // namespace kv::calc
