/*
 * Parses typed texts into numbers, both to check that the terminal serviceability lies below the
 * initial one and to propose an elastic modulus from the modulus of rupture.
 */
#include "calc/entry_rules.h"

#include <cmath>

#include "platform/vb/convert.h"

namespace kv::calc {

bool ServiceabilityInOrder(std::string_view poText, std::string_view ptText) {
    const auto po = vb::ParseNumber(poText);
    const auto pt = vb::ParseNumber(ptText);
    if (!po || !pt || !std::isfinite(*po) || !std::isfinite(*pt)) return false;
    return *pt < *po;
}

std::optional<double> DefaultElasticModulus(std::string_view modulusOfRuptureText) {
    const auto mr = vb::ParseNumber(modulusOfRuptureText);
    if (!mr || !std::isfinite(*mr) || *mr <= 0) return std::nullopt;
    const double ec = kEcPerModulusOfRupture * *mr;
    // A very large finite modulus of rupture can overflow to infinity when multiplied by 6750.
    if (!std::isfinite(ec)) return std::nullopt;
    return ec;
}

}  // namespace kv::calc
