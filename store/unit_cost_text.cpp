#include "store/unit_cost_text.h"

#include <cmath>
#include <optional>

#include "platform/vb/convert.h"
#include "store/converted_pattern.h"

namespace kv::store {

namespace {

// Decimals of a shown number: the digits after its point.
int DecimalsOf(const std::string& text) {
    const std::size_t point = text.find('.');
    if (point == std::string::npos) return 0;
    int n = 0;
    for (std::size_t i = point + 1; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) ++n;
    return n;
}

// value's text: `shown` when `other` (the other factor's text) times it times the years gives
// the item cost as shown, or when a figure is missing; else value with the fewest further
// decimals that does; `shown` when none does.
std::string FactorMultiplyingOut(double value, const std::string& pattern, const std::string& shown,
                                 const std::string& other, const CostRowShown& row) {
    const std::optional<double> factor = vb::ParseNumber(other);
    if (!factor || row.itemCost.empty() || shown.empty() || !std::isfinite(value)) return shown;
    const int own = DecimalsOf(shown);
    for (int decimals = own; decimals <= kMostUnitCostDecimals; ++decimals) {
        const double rounded = vb::RoundHalfAway(value, decimals);
        if (vb::Format(*factor * rounded * row.years, row.itemCostPattern) != row.itemCost)
            continue;
        if (decimals == own) return shown;
        const std::string text = vb::Format(value, PatternWithDecimals(pattern, decimals));
        return DecimalsOf(text) == decimals ? text : shown;
    }
    return shown;
}

}  // namespace

std::string UnitCostMultiplyingOut(double unitCost, const std::string& pattern,
                                   const std::string& shown, const CostRowShown& row) {
    return FactorMultiplyingOut(unitCost, pattern, shown, row.quantity, row);
}

CostFactorTexts CostRowMultiplyingOut(const CostFactorShown& quantity,
                                      const CostFactorShown& unitCost, const CostRowShown& row) {
    CostFactorTexts texts{quantity.shown, unitCost.shown};
    if (quantity.shown.empty() || unitCost.shown.empty() || row.itemCost.empty() ||
        !std::isfinite(quantity.value) || !std::isfinite(unitCost.value)) {
        return texts;
    }
    const int ownQ = DecimalsOf(quantity.shown);
    const int ownU = DecimalsOf(unitCost.shown);
    // Widened from the pattern's own decimals, which a converted figure's shown text may exceed
    // (0.836 sq m under "#,##0.00").
    const auto widened = [](const CostFactorShown& f, int own, int decimals) {
        if (decimals == own) return f.shown;
        const std::string text = vb::Format(f.value, PatternWithDecimals(f.pattern, decimals));
        return DecimalsOf(text) == decimals ? text : std::string();
    };
    const int most = 2 * kMostUnitCostDecimals - ownQ - ownU;
    for (int extra = 0; extra <= most; ++extra) {
        for (int extraQ = 0; extraQ <= extra; ++extraQ) {
            const int dq = ownQ + extraQ, du = ownU + extra - extraQ;
            if (dq > kMostUnitCostDecimals || du > kMostUnitCostDecimals) continue;
            const double product = vb::RoundHalfAway(quantity.value, dq) *
                                   vb::RoundHalfAway(unitCost.value, du) * row.years;
            if (vb::Format(product, row.itemCostPattern) != row.itemCost) continue;
            const std::string q = widened(quantity, ownQ, dq);
            const std::string u = widened(unitCost, ownU, du);
            if (q.empty() || u.empty()) return texts;
            return {q, u};
        }
    }
    return texts;
}

}  // namespace kv::store
