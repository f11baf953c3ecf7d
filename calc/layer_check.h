#pragma once
// The structure check of the layer thickness determination.
#include <string>

namespace kv::calc {

inline constexpr const char* kStructureOk = "OK";
inline constexpr const char* kStructureShort = "Selected Structure is Less Than Required.";

struct StructureCheck {
    bool ok = true;  // shown in blue when true, red when false
    std::string text;
};

// Required structural number and the sum of the layers, as the screen shows them: an empty text
// counts as 0, a text that is no number lets the check hold. SN <= SSN is "OK".
StructureCheck CheckStructure(const std::string& snText, const std::string& ssnText);

}  // namespace kv::calc
