/*
 * Computes life-cycle costs for two alternatives: item costs as quantity times unit cost,
 * maintenance over the analysis period, present worths through the cost model's discounting, and
 * per-alternative totals of each cost list. Every routine reads its inputs from the project store
 * by name, row and alternative (dim2), then writes one result back. Present worths read the stored
 * DiscountRate, and totals read stored item results, so those must be current before the routines
 * that read them run.
 */
#include "calc/lcc.h"

#include <cmath>

#include "calc/cost_model.h"
#include "platform/vb/convert.h"
#include "platform/vb/vb_error.h"
#include "store/project_store.h"

namespace kv::calc {

namespace {

using store::GetProjectRValue;
using store::GetProjectRValueAt;
using store::SetProjectRValueAt;

// An infinite or NaN product becomes VB runtime error Overflow, so no such value is ever stored.
double Checked(double x) {
    if (!std::isfinite(x)) throw vb::VbError(vb::err::Overflow, "Overflow");
    return x;
}

// Analysis period of an alternative: A for 1, B for any other.
double AnalysisPeriod(int alternative) {
    // Any alternative other than 1, including 0 or 3, reads period B.
    return GetProjectRValue(alternative == 1 ? "AnalysisPeriodA" : "AnalysisPeriodB");
}

double DiscountRatePercent() {
    return GetProjectRValue("DiscountRate");
}

// Sums one cost list of an alternative into the total's row (total, row, alternative).
void StoreTotal(const char* total, const char* list, const vb::Variant& row,
                const vb::Variant& dim2) {
    const int alternative = vb::CLng(dim2);  // a type error when it is no number
    // Sums the named list for this alternative. For example, ItemTotal2 for alternative 2 is the
    // sum of its InitialItemCost values.
    const double sum = SumProjectRValues(list, alternative);
    // The total is stored at the given row, under the alternative as converted to a number.
    SetProjectRValueAt(total, row, vb::Variant(alternative), sum);
}

}  // namespace

void CalcDiscountRate(const std::string& name) {
    // Without an interest rate there is no rate to discount by: 0 would be one nobody entered.
    if (store::GetProjectRawRValueAt("InterestRate", vb::Null, vb::Null).isNull()) {
        store::SetProjectValue(name, vb::Null, vb::Null, vb::Null);
        return;
    }
    store::SetProjectRValue(name, cost::DiscountRate(GetProjectRValue("InterestRate"),
                                                     GetProjectRValue("InflationRate")));
}

void CalcInitialItemCost(const std::string& name, int16_t row, int16_t dim2) {
    const vb::Variant r(static_cast<int>(row)), d(static_cast<int>(dim2));
    // Quantity times unit cost, e.g. 120 x 15.5 = 1860, for the given row and alternative.
    const double cost = Checked(GetProjectRValueAt("InitialQuantity", r, d) *
                                GetProjectRValueAt("InitialUnitCost", r, d));
    SetProjectRValueAt(name, r, d, cost);
}

void CalcRehabItemCost(const std::string& name, int16_t row, int16_t dim2) {
    const vb::Variant r(static_cast<int>(row)), d(static_cast<int>(dim2));
    // For row 1, a yearly 2000 over a 20-year period stores 40000; other rows keep the plain
    // product.
    double cost =
        GetProjectRValueAt("RehabQuantity", r, d) * GetProjectRValueAt("RehabUnitCost", r, d);
    if (row == 1) cost *= AnalysisPeriod(dim2);  // annual maintenance over the whole period
    SetProjectRValueAt(name, r, d, Checked(cost));
}

void CalcPWCostR(const std::string& name, int16_t row, int16_t dim2) {
    const vb::Variant r(static_cast<int>(row)), d(static_cast<int>(dim2));
    double pw;
    // Row 1 is discounted as a yearly amount over the period, not from its stored RehabItemCost,
    // which already holds the period total. Other rows discount their stored cost from their
    // RehabYear, so CalcRehabItemCost must have run for them first.
    if (row == 1) {
        const double amount = Checked(GetProjectRValueAt("RehabQuantity", r, d) *
                                      GetProjectRValueAt("RehabUnitCost", r, d));
        pw = cost::PresentWorthOfAnnual(amount, AnalysisPeriod(dim2), DiscountRatePercent());
    } else {
        pw = cost::PresentWorthOfCost(GetProjectRValueAt("RehabItemCost", r, d),
                                      GetProjectRValueAt("RehabYear", r, d), DiscountRatePercent());
    }
    SetProjectRValueAt(name, r, d, pw);
}

void CalcMaintItemCost(const std::string& name, int16_t row, int16_t dim2) {
    const vb::Variant r(static_cast<int>(row)), d(static_cast<int>(dim2));
    const double cost = Checked(GetProjectRValueAt("MaintQuantity", r, d) *
                                GetProjectRValueAt("MaintUnitCost", r, d) * AnalysisPeriod(dim2));
    SetProjectRValueAt(name, r, d, cost);
}

void CalcPWCostM(const std::string& name, int16_t row, int16_t dim2) {
    const vb::Variant r(static_cast<int>(row)), d(static_cast<int>(dim2));
    // Discounts the stored MaintItemCost from its MaintYear, so CalcMaintItemCost must run first
    // for the same row and alternative.
    const double pw =
        cost::PresentWorthOfCost(GetProjectRValueAt("MaintItemCost", r, d),
                                 GetProjectRValueAt("MaintYear", r, d), DiscountRatePercent());
    SetProjectRValueAt(name, r, d, pw);
}

// The name argument is ignored; each total has a fixed key and list: 2 initial, 3 maintenance, 4
// rehabilitation, and the PrWorth totals use the present worths of 3 and 4.
void CalcItemTotal2(const std::string&, const vb::Variant& row, const vb::Variant& dim2) {
    StoreTotal("ItemTotal2", "InitialItemCost", row, dim2);
}

void CalcItemTotal3(const std::string&, const vb::Variant& row, const vb::Variant& dim2) {
    StoreTotal("ItemTotal3", "MaintItemCost", row, dim2);
}

void CalcItemTotal4(const std::string&, const vb::Variant& row, const vb::Variant& dim2) {
    StoreTotal("ItemTotal4", "RehabItemCost", row, dim2);
}

void CalcPrWorthTotal3(const std::string&, const vb::Variant& row, const vb::Variant& dim2) {
    StoreTotal("PrWorthTotal3", "PWCostM", row, dim2);
}

void CalcPrWorthTotal4(const std::string&, const vb::Variant& row, const vb::Variant& dim2) {
    StoreTotal("PrWorthTotal4", "PWCostR", row, dim2);
}

}  // namespace kv::calc
