#include "calc/codes.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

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

// The ESAL keys: the traffic factor totals, the axle rows and their totals, the vehicle totals.
const std::vector<std::string> kTrafficFactorKeys = {"TrRE18tt", "TrFE18tt"};
const std::vector<std::string> kAxleKeys = {"TrRE18", "TrFE18", "TrRE18T", "TrFE18T"};
const std::vector<std::string> kVehicleKeys = {"TrRE18Tv", "TrFE18Tv"};

// The keys of every part, in order.
std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> keys;
    for (const auto& part : parts) keys.insert(keys.end(), part.begin(), part.end());
    return keys;
}

std::vector<CodedInput> BuildCodedInputs() {
    const std::vector<std::string> esalKeys = Joined({kTrafficFactorKeys, kAxleKeys, kVehicleKeys});
    std::vector<CodedInput> inputs = {
        // The k correction: 0 leaves k as it is, 1 to 3 reduce it; the k calculator computes it
        // itself, through no key.
        {"LS", std::vector<double>(kLossOfSupportCodes.begin(), kLossOfSupportCodes.end()), "", {}},
        // The composite AC correction: 0 unbonded, 1 bonded.
        {"BOND", {0, 1}, "", {"AREAC", "BACKLC", "DYNKC", "STATKC", "NDTEC"}},
        // The distribution: 1 design lane, 2 total traffic; 1 one direction, 2 both.
        {"TRFACTYPE", {1, 2}, "TRFACTYPE", esalKeys},
        {"TRWAY", {1, 2}, "TRWAY", esalKeys},
        // The traffic period: 1 day, 2 month, 3 year; the traffic factor counts per day always.
        {"TrPer", {1, 2, 3}, "TrPer", Joined({kAxleKeys, kVehicleKeys})},
    };
    // The vehicle axles: 0 none, 1 single, 2 tandem, 3 tridem.
    for (int position = 51; position <= 70; ++position)
        inputs.push_back({"AT" + std::to_string(position), {0, 1, 2, 3}, "AxleType", kVehicleKeys});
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

std::vector<std::string> KeysReading(std::string_view name) {
    for (const CodedInput& input : CodedInputs())
        if (SameName(input.name, name)) return input.readBy;
    return {};
}

std::vector<std::string> CodesReadBy(std::string_view key) {
    std::vector<std::string> names;
    for (const CodedInput& input : CodedInputs())
        if (std::find(input.readBy.begin(), input.readBy.end(), key) != input.readBy.end())
            names.push_back(input.name);
    return names;
}

std::string ChoiceListText(const std::vector<std::string>& words) {
    std::string list;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) list += i + 1 == words.size() ? " or " : ", ";
        list += words[i];
    }
    return list;
}

std::string CodeListText(const std::vector<double>& codes) {
    std::vector<std::string> words;
    for (double code : codes) words.push_back(vb::CStr(code));
    return ChoiceListText(words);
}

}  // namespace kv::calc
