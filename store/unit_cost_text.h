#pragma once
// How a cost row's unit cost is shown: with the decimals that make the row multiply out, so that
// a unit cost converted into another unit (0.418 per sq yd) is not shown rounded to a figure
// (0.42) that disagrees with the row's quantity and item cost.
#include <string>

namespace kv::store {

// The most decimals a unit cost is shown with.
inline constexpr int kMostUnitCostDecimals = 6;

// The row as it is shown: the quantity's text, the item cost's text and the item cost's pattern;
// years is the further factor of the item cost (the analysis period of an annual maintenance
// row, 1 for any other row).
struct CostRowShown {
    std::string quantity;
    std::string itemCost;
    std::string itemCostPattern;
    double years = 1;
};

// The unit cost's text: `shown` (unitCost formatted with `pattern`) when the row multiplies out
// with it, or has no quantity or no item cost shown; else the unit cost with the fewest further
// decimals, up to kMostUnitCostDecimals, with which the quantity as shown times the unit cost so
// rounded times the years shows as the item cost does; `shown` when none does.
std::string UnitCostMultiplyingOut(double unitCost, const std::string& pattern,
                                   const std::string& shown, const CostRowShown& row);

}  // namespace kv::store
