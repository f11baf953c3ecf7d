#pragma once
// How a cost row's unit cost and quantity are shown: with the decimals that make the row multiply
// out, so that a unit cost converted into another unit (0.418 per sq yd) or a quantity (6.5018 km
// for 4.04 miles) is not shown rounded to a figure (0.42, 6.50) that disagrees with the row's
// other figures.
#include <string>

namespace kv::store {

// The most decimals a unit cost or a quantity is shown with.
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

// A factor of a cost row's item cost as the row shows it: its number, its variable's own pattern
// (which further decimals widen) and its text.
struct CostFactorShown {
    double value = 0;
    std::string pattern;
    std::string shown;
};

// The quantity's and the unit cost's texts.
struct CostFactorTexts {
    std::string quantity;
    std::string unitCost;
};

// Both texts as shown when the row multiplies out with them or misses a figure; else each factor
// with the fewest further decimals, up to kMostUnitCostDecimals each and fewest in all (the unit
// cost's first), with which quantity times unit cost times the years, each so rounded, shows as
// the item cost does; as shown when none does. row.quantity is not read.
CostFactorTexts CostRowMultiplyingOut(const CostFactorShown& quantity,
                                      const CostFactorShown& unitCost, const CostRowShown& row);

}  // namespace kv::store
