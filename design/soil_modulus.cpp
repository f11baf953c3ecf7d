/*
 * Computes the soil resilient modulus from CBR and R-value correlations in extended precision,
 * converts it to MPa when metric, picks one estimate, and formats the three output texts the
 * calculator shows.
 */
#include "design/soil_modulus.h"

#include <cmath>

#include "platform/vb/convert.h"
#include "store/converted_pattern.h"

namespace kv::design {

namespace {
constexpr long double kPsiToMPa = 0.006894757L;
}

std::optional<SoilModulus> SoilModulusFromCbrRValue(double cbr, double rValue, bool metric) {
    if (!std::isfinite(cbr) || !std::isfinite(rValue) || cbr < 0) return std::nullopt;
    // Extended precision, so that a metric modulus whose psi value would leave the range of a
    // double still has its value; the result must fit a double.
    long double fromCbr = 1941.488L * std::pow(static_cast<long double>(cbr), 0.6844709L);
    // An R-value of 0 means none was given, so it yields 0 instead of 2165.935 (the formula at R =
    // 0).
    long double fromRValue =
        rValue == 0 ? 0.0L : 2165.935L * std::exp(0.0343507L * static_cast<long double>(rValue));
    if (metric) {
        fromCbr *= kPsiToMPa;
        fromRValue *= kPsiToMPa;
    }
    SoilModulus m;
    m.metric = metric;
    m.fromCbr = static_cast<double>(fromCbr);
    m.fromRValue = static_cast<double>(fromRValue);
    // A long double beyond the range of a double becomes infinite when narrowed, so that case
    // returns nullopt.
    if (!std::isfinite(m.fromCbr) || !std::isfinite(m.fromRValue)) return std::nullopt;
    // Inputs between 0 and 1, such as CBR 0.5 with R 0, match no branch and leave chosen 0 and
    // estimated false.
    if (cbr >= 1 && rValue == 0) {
        m.chosen = m.fromCbr;
        m.estimated = true;
    } else if (cbr == 0 && rValue >= 1) {
        m.chosen = m.fromRValue;
        m.estimated = true;
    } else if (cbr >= 1 && rValue >= 1) {
        // Equal values take the R-value estimate.
        m.chosen = m.fromCbr < m.fromRValue ? m.fromCbr : m.fromRValue;
        m.estimated = true;
    }
    return m;
}

SoilModulusTexts FormatSoilModulus(const SoilModulus& modulus) {
    // The factor lets ConvertedPattern widen the psi pattern for MPa figures.
    const double factor = modulus.metric ? static_cast<double>(kPsiToMPa) : 1.0;
    const auto shown = [factor](double value, const char* pattern) {
        return vb::Format(value, store::ConvertedPattern(pattern, factor, value));
    };
    return {shown(modulus.fromCbr, "###,##0.0"), shown(modulus.fromRValue, "###,###,##0.0"),
            shown(modulus.chosen, "###,##0.0")};
}

}  // namespace kv::design
