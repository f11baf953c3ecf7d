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

}  // namespace

std::string UnitCostMultiplyingOut(double unitCost, const std::string& pattern,
                                   const std::string& shown, const CostRowShown& row) {
    const std::optional<double> quantity = vb::ParseNumber(row.quantity);
    if (!quantity || row.itemCost.empty() || shown.empty() || !std::isfinite(unitCost)) {
        return shown;
    }
    const int own = DecimalsOf(shown);
    for (int decimals = own; decimals <= kMostUnitCostDecimals; ++decimals) {
        const double rounded = vb::RoundHalfAway(unitCost, decimals);
        if (vb::Format(*quantity * rounded * row.years, row.itemCostPattern) != row.itemCost)
            continue;
        if (decimals == own) return shown;
        // As many more decimals as the pattern needs: a factor of 10 to the minus that many.
        const std::string wider = ConvertedPattern(pattern, std::pow(10.0, own - decimals));
        const std::string text = vb::Format(unitCost, wider);
        return DecimalsOf(text) == decimals ? text : shown;
    }
    return shown;
}

}  // namespace kv::store
