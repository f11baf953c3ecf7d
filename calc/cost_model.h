#pragma once
// The life-cycle cost model: per pavement alternative the initial cost, the maintenance and
// rehabilitation cost, the total expenditures, the inflated total, the present worth and the
// equivalent uniform annual cost. One model serves the summary window, the cost chart and the
// cost report table.
#include <optional>
#include <string>
#include <vector>

#include "platform/vb/variant.h"

namespace kv::calc {

// ---- Money arithmetic on plain numbers (rates in percent, periods and years in years). ----
// Each throws vb::VbError instead of returning a value that is not a finite number.
namespace cost {

// Discount rate from interest and inflation: (i - f) / (1 + f / 100). Division by zero at -100.
double DiscountRate(double interestPercent, double inflationPercent);
// Present worth of one cost spent in the given year.
double PresentWorthOfCost(double cost, double year, double ratePercent);
// Present worth of an amount spent every year for the given years (amount x years at rate 0).
double PresentWorthOfAnnual(double amount, double years, double ratePercent);
// One cost inflated to the year in which it falls.
double InflatedCost(double cost, double year, double inflationPercent);
// An amount spent every year, inflated: A((1 + f)^n - 1) / f (amount x years at inflation 0).
double InflatedAnnual(double amount, double years, double inflationPercent);
// Equivalent uniform annual cost of a present worth: PW x capital recovery factor; PW / years
// at rate 0; 0 for a period of 0.
double AnnualCost(double presentWorth, double years, double ratePercent);

}  // namespace cost

// One work of the maintenance and rehabilitation list other than the annual maintenance.
struct RehabWork {
    double cost = 0;  // item cost in today's money
    double year = 0;  // year of the work
    int row = 0;      // its row of the list (2 .. 35); 0 when it has none
};

// What the model reads of one alternative.
struct AlternativeInputs {
    double analysisPeriod = 0;
    double initialTotal = 0;       // the sum of the initial cost rows
    double rehabTotal = 0;         // annual maintenance and the works of rows 2 .. 35
    double annualQuantity = 0;     // RehabQuantity of row 1
    double annualUnitCost = 0;     // RehabUnitCost of row 1
    double annualItemCost = 0;     // row 1's quantity x unit cost over the analysis period
    std::vector<RehabWork> works;  // rows 2 .. 35
};

// The figures of one alternative.
struct AlternativeCosts {
    double initial = 0;     // initial cost
    double maintRehab = 0;  // maintenance and rehabilitation cost
    double total = 0;       // total expenditures in today's money
    double inflated = 0;    // total expenditures inflated to their years
    double presentWorth = 0;
    double annualCost = 0;      // EUAC
    double maintenance = 0;     // annual maintenance over the period (chart)
    double rehabilitation = 0;  // maintRehab less the maintenance (chart)
    // Present worth of each row of the maintenance and rehabilitation list at the discount rate
    // in force, row r at index r - 1 (rows 1 .. 35); 0 for a row without a cost.
    std::vector<double> rowPresentWorth = std::vector<double>(35, 0.0);
};

struct CostModel {
    AlternativeCosts a;
    AlternativeCosts b;
    AlternativeCosts difference;  // a less b, figure by figure
};

AlternativeCosts ComputeAlternativeCosts(const AlternativeInputs& in, double discountRatePercent,
                                         double inflationRatePercent);

// ---- Store adapters. ----
// Reads alternative 1 (A) or 2 (B) from the project store.
AlternativeInputs ReadAlternativeInputs(int alternative);
// Reads both alternatives and the rates and computes the model: every figure the summary, the
// chart and the cost report show. Throws vb::VbError on a math error (nothing is returned then).
CostModel ComputeCostModel();

// Sum of RValue over every Project row of the name (of one second index when given); 0 when
// there is none.
double SumProjectRValues(const std::string& name, std::optional<int> dim2 = std::nullopt);

// The value as "#,##0" text; "" for Null, Empty or a value that is not a finite number.
std::string FormatCost(const vb::Variant& value);
std::string FormatCost(double value);

// The value in whole units, as FormatCost shows it; 0 for a value that is not a finite number.
double WholeCost(double value);

}  // namespace kv::calc
