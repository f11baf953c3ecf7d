/*
 * Checks a required structural number against the layers' sum, both given as screen texts; the
 * check fails only when both read as numbers and the required one is larger.
 */
#include "calc/layer_check.h"

#include <optional>

#include "platform/vb/convert.h"

namespace kv::calc {

namespace {
std::optional<double> ShownNumber(const std::string& text) {
    // A blank or all-space text counts as 0, so SN "3.2" against an empty SSN gives 3.2 > 0 and
    // the short message.
    if (vb::Trim(text).empty()) return 0.0;
    return vb::ParseNumber(text);
}
}  // namespace

StructureCheck CheckStructure(const std::string& snText, const std::string& ssnText) {
    const auto sn = ShownNumber(snText);
    const auto ssn = ShownNumber(ssnText);
    if (sn && ssn && *sn > *ssn) return {false, kStructureShort};
    return {true, kStructureOk};
}

}  // namespace kv::calc
