#pragma once
// Soil resilient modulus from the CBR value and the R-value (correlations of the soil resilient
// modulus calculator).
#include <optional>
#include <string>

namespace kv::design {

inline constexpr const char* kMsgMathOverflow =
    "Math Overflow Error: One or more values out of range.";

struct SoilModulus {
    double fromCbr = 0;      // 1941.488 x CBR^0.6844709
    double fromRValue = 0;   // 2165.935 x e^(0.0343507 x R), 0 for R = 0
    double chosen = 0;       // the modulus handed back
    bool estimated = false;  // false when neither correlation applies (chosen is then 0)
    bool metric = false;     // the moduli are in MPa
};

// Moduli in psi, or MPa when metric. The chosen modulus: the CBR correlation for CBR >= 1 with
// no R-value, the R-value correlation for R >= 1 with no CBR, the smaller of the two when both
// are at least 1 (the R-value one when equal), otherwise none. nullopt when a modulus has no
// value (a negative CBR, a result beyond the range of a double).
std::optional<SoilModulus> SoilModulusFromCbrRValue(double cbr, double rValue, bool metric);

// The three output texts as the calculator shows them; in MPa with the decimals that the unit
// takes away from the psi figure added (so "###,##0.0000").
struct SoilModulusTexts {
    std::string ocbr;   // "###,##0.0"
    std::string orval;  // "###,###,##0.0"
    std::string v;      // "###,##0.0"
};
SoilModulusTexts FormatSoilModulus(const SoilModulus& modulus);

}  // namespace kv::design
