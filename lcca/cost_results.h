#pragma once
// What the life-cycle cost results compute before anything is drawn: the cost chart's column
// layout and value labels, and the expenditure histogram's bars per year. Both take plain
// values; the windows draw what these return.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kv::lcca {

// ---- cost comparison chart (positions in twips) ----
inline constexpr float kChartBaseline = 4155;
inline constexpr float kChartFullHeight = 3270;

struct CostChartLayout {
    float topA = kChartBaseline, heightA = 0;
    float topB = kChartBaseline, heightB = 0;
    std::array<std::string, 8> labels;  // axis labels, lowest first
    // Each column's own figure, formatted as the labels ("" for 0): the axis ends at the larger
    // value only, so that the smaller would otherwise be shown nowhere.
    std::string figureA, figureB;
};

// The larger value stands full height, the other in proportion on the same baseline; the eight
// labels divide the larger value into eighths (whole units, halves to even, "" for 0). Both
// values 0: no columns and no labels. Negative values are drawn as 0.
CostChartLayout LayOutCostChart(double a, double b);

// ---- expenditure histogram ----
inline constexpr int kHistogramLastYear = 100;

// One maintenance and rehabilitation row as shown: its analysis year and its item cost.
struct ExpenditureRow {
    int row = 0;
    std::string year;
    std::string cost;
    bool operator==(const ExpenditureRow&) const = default;
};

struct ExpenditureAlternative {
    double period = 0;        // analysis period in years
    double initial = 0;       // initial cost, spent in year 0
    double annualAmount = 0;  // annual maintenance spent in each year of the period
    std::vector<ExpenditureRow> rows;
    bool operator==(const ExpenditureAlternative&) const = default;
};

struct ExpenditureSheet {
    int years = 0;  // N: the longer analysis period, at most kHistogramLastYear
    // bars[y][k]: what alternative k (1 = A, 2 = B) spends in year y (0 .. years); [y][0] unused.
    std::vector<std::array<double, 3>> bars;
    // Rows and periods that could not be drawn, one sentence each.
    std::vector<std::string> skipped;
    // Data-sheet rows shown: 2 (A's year 0) to 2N + 4.
    int lastRow() const { return 2 * years + 4; }
};

// What the build is doing, for the progress window: "Calculating annual cost for <year> year."
// for each row with a year, then "Building histogram (costs for <y> year)." for each year.
using ExpenditureProgress = std::function<void(const std::string&)>;

// Sums each alternative's expenditures by year. nullopt when neither alternative has an
// analysis period. A year above 100, a year or cost that is no number, a cost without a year and
// a period beyond 100 years are left out and named in `skipped`. The rows' costs are summed as
// stored, not rounded to the whole units the page shows, so that a bar is the exact sum.
std::optional<ExpenditureSheet> BuildExpenditureSheet(const ExpenditureAlternative& a,
                                                      const ExpenditureAlternative& b,
                                                      const ExpenditureProgress& progress = {});

// Reads both alternatives from the project (the one cost model's initial cost and yearly
// maintenance, the rows' years and item costs).
std::array<ExpenditureAlternative, 3> ReadExpenditures();

}  // namespace kv::lcca
