/*
 * Turns plain cost values into what the results windows draw: a two-column chart scaled to the
 * larger value, and per-year expenditure bars for both alternatives. ReadExpenditures gathers each
 * alternative's period, initial cost, yearly maintenance and rehabilitation rows from the project,
 * and BuildExpenditureSheet validates and sums those rows by year. Both builders share
 * RoundHalfEven for labels and years. Arrays are indexed 1 and 2 for A and B, with slot 0 left
 * unused.
 */
#include "lcca/cost_results.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

#include "calc/cost_model.h"
#include "lcca/cost_lists.h"
#include "platform/vb/convert.h"
#include "store/project_store.h"

namespace kv::lcca {

namespace {

// Whole units, halves to the even neighbour.
double RoundHalfEven(double x) {
    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4; 2.6 and 2.4 round normally to 3
    // and 2.
    const double lower = std::floor(x);
    const double diff = x - lower;
    if (diff > 0.5) return lower + 1;
    if (diff < 0.5) return lower;
    return std::fmod(lower, 2) == 0 ? lower : lower + 1;
}

std::string Name(int k) {
    return k == 1 ? "A" : "B";
}

}  // namespace

CostChartLayout LayOutCostChart(double a, double b) {
    CostChartLayout out;
    // NaN, infinities and negatives all become 0, so the divisions below only ever divide by the
    // positive larger value.
    a = std::isfinite(a) ? std::max(a, 0.0) : 0;
    b = std::isfinite(b) ? std::max(b, 0.0) : 0;
    // Leaves tops on the baseline, heights 0 and every label and figure empty.
    if (a == 0 && b == 0) return out;
    const double top = kChartBaseline - kChartFullHeight;
    double m = 0;
    // Equal values take this branch and both stand full height. Example: a = 800, b = 200 gives A
    // from 885 to 4155 and B 817.5 high with top 3337.5.
    if (a >= b) {
        out.topA = static_cast<float>(top);
        out.heightA = kChartFullHeight;
        out.heightB = static_cast<float>(kChartFullHeight * b / a);
        out.topB = kChartBaseline - out.heightB;
        m = a;
    } else {
        out.topB = static_cast<float>(top);
        out.heightB = kChartFullHeight;
        out.heightA = static_cast<float>(kChartFullHeight * a / b);
        out.topA = kChartBaseline - out.heightA;
        m = b;
    }
    // Labels are eighths of the larger value: 800 gives 100, 200, …, 800.
    const double step = m / 8;
    for (int i = 1; i <= 8; ++i)
        out.labels[i - 1] = vb::Format(RoundHalfEven(step * i), "###,###,###");
    out.figureA = vb::Format(RoundHalfEven(a), "###,###,###");
    out.figureB = vb::Format(RoundHalfEven(b), "###,###,###");
    return out;
}

std::optional<ExpenditureSheet> BuildExpenditureSheet(const ExpenditureAlternative& a,
                                                      const ExpenditureAlternative& b,
                                                      const ExpenditureProgress& progress) {
    const auto tell = [&](const std::string& text) {
        if (progress) progress(text);
    };
    // An exact 0 for both periods is the only case that yields no sheet.
    if (a.period == 0 && b.period == 0) return std::nullopt;
    ExpenditureSheet sheet;
    // Slot 0 is null so that k = 1 and 2 index A and B directly.
    const ExpenditureAlternative* alt[3] = {nullptr, &a, &b};
    double longest = RoundHalfEven(a.period > b.period ? a.period : b.period);
    for (int k = 1; k <= 2; ++k) {
        if (alt[k]->period > kHistogramLastYear) {
            sheet.skipped.push_back("The analysis period of pavement " + Name(k) + " (" +
                                    vb::CStr(alt[k]->period) + " years) is drawn to year " +
                                    std::to_string(kHistogramLastYear) + " only.");
        }
    }
    // A period over the histogram limit is reported above and then drawn to year 100 only.
    longest = std::clamp(longest, 0.0, static_cast<double>(kHistogramLastYear));
    sheet.years = static_cast<int>(longest);
    sheet.bars.assign(sheet.years + 1, {0, 0, 0});
    // Sized to the whole 0..100 range rather than `years`, so any accepted year can be added
    // before knowing whether it is drawn.
    std::vector<std::array<double, 3>> spent(kHistogramLastYear + 1, {0, 0, 0});
    for (int k = 1; k <= 2; ++k) {
        for (const ExpenditureRow& r : alt[k]->rows) {
            const std::string yearText = vb::Trim(r.year);
            const std::string costText = vb::Trim(r.cost);
            // The annual maintenance row carries "N/A" and is dropped without a message.
            if (yearText == "N/A") continue;
            if (!yearText.empty()) tell("Calculating annual cost for " + yearText + " year.");
            const std::string where =
                "Pavement " + Name(k) + ", row " + std::to_string(r.row) + ": ";
            // A blank cost counts as 0, so a row with a year and no cost is accepted and adds
            // nothing.
            const std::optional<double> cost =
                costText.empty() ? std::optional<double>(0) : vb::ParseNumber(costText);
            if (!cost || !std::isfinite(*cost)) {
                sheet.skipped.push_back(where + "the item cost \"" + costText + "\" is no number.");
                continue;
            }
            // A blank year with a zero or blank cost is dropped silently; only a real cost without
            // a year is reported.
            if (yearText.empty()) {
                if (*cost != 0) sheet.skipped.push_back(where + "the item cost has no year.");
                continue;
            }
            const std::optional<double> year = vb::ParseNumber(yearText);
            if (!year || !std::isfinite(*year)) {
                sheet.skipped.push_back(where + "the year \"" + yearText + "\" is no number.");
                continue;
            }
            // Years are rounded before placing: 4.5 lands in year 4 and 5.5 in year 6.
            const double y = RoundHalfEven(*year);
            if (y < 0 || y > kHistogramLastYear) {
                sheet.skipped.push_back(where + "year " + yearText + " lies outside years 0 to " +
                                        std::to_string(kHistogramLastYear) + ".");
                continue;
            }
            spent[static_cast<size_t>(y)][k] += *cost;
        }
    }
    // Year 0: the initial cost and whatever falls due at construction.
    for (int k = 1; k <= 2; ++k) sheet.bars[0][k] = alt[k]->initial + spent[0][k];
    for (int y = 1; y <= sheet.years; ++y) {
        tell("Building histogram (costs for " + std::to_string(y) + " year).");
        for (int k = 1; k <= 2; ++k) {
            // Past its own period an alternative's bar stays 0 even if rows fall there: with A at
            // 20 years and B at 30, A's bars 21..30 are 0.
            if (y <= alt[k]->period) sheet.bars[y][k] = spent[y][k] + alt[k]->annualAmount;
        }
    }
    return sheet;
}

std::array<ExpenditureAlternative, 3> ReadExpenditures() {
    std::array<ExpenditureAlternative, 3> out;
    for (int k = 1; k <= 2; ++k) {
        const calc::AlternativeInputs in = calc::ReadAlternativeInputs(k);
        ExpenditureAlternative& e = out[k];
        e.period = in.analysisPeriod;
        e.initial = in.initialTotal;
        // The model spends the yearly amount, not the period's total, in each year.
        if (in.annualItemCost != 0) e.annualAmount = in.annualQuantity * in.annualUnitCost;
        const vb::Variant alt(k);
        // Rows start at 2, so row 1 never reaches the sheet.
        for (int row = 2; row <= kCostRows; ++row) {
            const vb::Variant r(row);
            ExpenditureRow line;
            line.row = row;
            // The stored year places the item, never its shown text; a year that is no number
            // ("N/A" of the annual maintenance) is its text.
            const vb::Variant year = store::GetProjectRawRValueAt("RehabYear", r, alt);
            line.year =
                year.isNull() ? store::GetProjectValueText("RehabYear", r, alt) : vb::CStr(year);
            const vb::Variant cost = store::GetProjectRawRValueAt("RehabItemCost", r, alt);
            line.cost = cost.isNull() ? std::string() : vb::CStr(cost);
            // Rows with neither a year nor a cost are left out; the kept rows keep their store row
            // number for the messages.
            if (line.year.empty() && line.cost.empty()) continue;
            e.rows.push_back(line);
        }
    }
    return out;
}

}  // namespace kv::lcca
