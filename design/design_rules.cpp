#include "design/design_rules.h"

#include <array>

namespace kv::design {

namespace {

constexpr std::array<std::string_view, 11> kRigidVariables = {
    "DEPTH", "RIGE18", "RIGREL", "RIGDEV", "MR", "EC", "J", "C", "K", "RIGPO", "RIGPT"};
constexpr std::array<std::string_view, 7> kFlexibleVariables = {
    "SN", "FLEXE18", "FLEXREL", "FLEXDEV", "RM", "FLEXPO", "FLEXPT"};

template <size_t N>
bool Contains(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::string_view n : names)
        if (n == name) return true;
    return false;
}

}  // namespace

bool IsRigidDesignVariable(std::string_view name) {
    return Contains(kRigidVariables, name);
}

bool IsFlexibleDesignVariable(std::string_view name) {
    return Contains(kFlexibleVariables, name);
}

bool IsWarningCaption(std::string_view caption) {
    return caption.substr(0, 8) == "WARNING!";
}

}  // namespace kv::design
