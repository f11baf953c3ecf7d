/*
 * Turns the project's cost rows into the life-cycle figures of two alternatives and their
 * difference. ReadAlternativeInputs gathers one alternative's rows from the project store,
 * ComputeAlternativeCosts turns them into figures with the money arithmetic of the cost namespace,
 * and ComputeCostModel runs both alternatives with one discount rate and one inflation rate, each
 * read once. Every result passes a finiteness check, so an overflow surfaces as a vb::VbError
 * instead of reaching a screen.
 */
#include "calc/cost_model.h"

#include <cmath>

#include "common/sql_helpers.h"
#include "platform/vb/convert.h"
#include "platform/vb/vb_error.h"
#include "store/globals.h"
#include "store/project_store.h"

namespace kv::calc {

namespace cost {
namespace {

// Raises error 6 for an infinity or NaN; every figure below is wrapped in it.
double Checked(double x) {
    if (!std::isfinite(x)) throw vb::VbError(vb::err::Overflow, "Overflow");
    return x;
}

// (1 + x)^n - 1, accurate for small x.
double GrowthLessOne(double x, double n) {
    // expm1(n·log1p(x)) gives (1 + x)^n - 1 without the cancellation of subtracting 1 from a
    // number near 1; log1p has no value at x ≤ -1, so those rates use pow. Example: x = 0.04, n =
    // 20 gives about 1.191.
    if (x > -1) return std::expm1(n * std::log1p(x));
    return std::pow(1 + x, n) - 1;
}

// 1 - (1 + x)^-n, accurate for small x and free of overflow for long periods.
double DiscountComplement(double x, double n) {
    // Same route for 1 - (1 + x)^-n: x = 0.04, n = 20 gives about 0.544, and a very long n drives
    // expm1 toward -1 instead of overflowing pow.
    if (x > -1) return -std::expm1(-n * std::log1p(x));
    return 1 - std::pow(1 + x, -n);
}

}  // namespace

double DiscountRate(double interestPercent, double inflationPercent) {
    const double divisor = 1 + inflationPercent / 100;
    // Only an inflation of exactly -100 makes the divisor 0. Example: interest 8 and inflation 4
    // give 4 / 1.04 ≈ 3.85 percent.
    if (divisor == 0) throw vb::VbError(vb::err::DivisionByZero, "Division by zero");
    return Checked((interestPercent - inflationPercent) / divisor);
}

double PresentWorthOfCost(double cost, double year, double ratePercent) {
    // 1000 spent in year 10 at 4 percent is worth 1000 / 1.04^10 ≈ 675.6 today.
    return Checked(cost / std::pow(1 + ratePercent / 100, year));
}

double PresentWorthOfAnnual(double amount, double years, double ratePercent) {
    const double r = ratePercent / 100;
    // At a rate of 0 the series factor tends to n, so the plain product replaces a division by 0.
    if (r == 0) return Checked(amount * years);
    return Checked(amount * DiscountComplement(r, years) / r);
}

double InflatedCost(double cost, double year, double inflationPercent) {
    return Checked(cost * std::pow(1 + inflationPercent / 100, year));
}

double InflatedAnnual(double amount, double years, double inflationPercent) {
    const double f = inflationPercent / 100;
    if (f == 0) return Checked(amount * years);
    return Checked(amount * GrowthLessOne(f, years) / f);
}

double AnnualCost(double presentWorth, double years, double ratePercent) {
    // A period of 0 has no years to spread the cost over.
    if (years == 0) return 0;
    const double r = ratePercent / 100;
    if (r == 0) return Checked(presentWorth / years);
    // Capital recovery: 1000 over 20 years at 4 percent gives 1000 · 0.04 / 0.544 ≈ 73.6 a year.
    return Checked(presentWorth * r / DiscountComplement(r, years));
}

}  // namespace cost

AlternativeCosts ComputeAlternativeCosts(const AlternativeInputs& in, double discountRatePercent,
                                         double inflationRatePercent) {
    AlternativeCosts out;
    out.initial = in.initialTotal;
    out.maintRehab = in.rehabTotal;
    out.total = cost::Checked(out.initial + out.maintRehab);
    // The initial cost falls at year 0, so it enters the inflated total and the present worth
    // unchanged.
    out.inflated = out.initial;
    out.presentWorth = out.initial;
    if (in.annualItemCost != 0) {
        // Quantity times unit cost is the yearly maintenance; its present worth is kept as row 1
        // of the per-row list.
        const double amount = cost::Checked(in.annualQuantity * in.annualUnitCost);
        out.inflated += cost::InflatedAnnual(amount, in.analysisPeriod, inflationRatePercent);
        out.rowPresentWorth[0] =
            cost::PresentWorthOfAnnual(amount, in.analysisPeriod, discountRatePercent);
        out.presentWorth += out.rowPresentWorth[0];
    }
    out.maintenance = in.annualItemCost;
    out.rehabilitation = cost::Checked(out.maintRehab - out.maintenance);
    for (const RehabWork& work : in.works) {
        // A zero cost adds nothing; a row outside 1 .. 35 still counts in the totals but gets no
        // per-row entry.
        if (work.cost == 0) continue;
        out.inflated += cost::InflatedCost(work.cost, work.year, inflationRatePercent);
        const double pw = cost::PresentWorthOfCost(work.cost, work.year, discountRatePercent);
        out.presentWorth += pw;
        if (work.row >= 1 && work.row <= static_cast<int>(out.rowPresentWorth.size()))
            out.rowPresentWorth[work.row - 1] = pw;
    }
    // Sums of finite terms can still overflow, so both totals are checked before the annual cost
    // is drawn from one of them.
    cost::Checked(out.inflated);
    cost::Checked(out.presentWorth);
    out.annualCost = cost::AnnualCost(out.presentWorth, in.analysisPeriod, discountRatePercent);
    return out;
}

AlternativeInputs ReadAlternativeInputs(int alternative) {
    using store::GetProjectRValueAt;
    const vb::Variant alt(alternative);
    const vb::Variant first(1);
    AlternativeInputs in;
    // Alternative 1 reads AnalysisPeriodA; any other number reads AnalysisPeriodB.
    in.analysisPeriod =
        store::GetProjectRValue(alternative == 1 ? "AnalysisPeriodA" : "AnalysisPeriodB");
    // Every figure from the rows and the period in force: the totals a page stored are only as
    // new as the page's last edit, and the annual maintenance runs over the period of now.
    in.initialTotal = SumProjectRValues("InitialItemCost", alternative);
    in.annualQuantity = GetProjectRValueAt("RehabQuantity", first, alt);
    in.annualUnitCost = GetProjectRValueAt("RehabUnitCost", first, alt);
    in.annualItemCost = cost::Checked(in.annualQuantity * in.annualUnitCost * in.analysisPeriod);
    in.rehabTotal = in.annualItemCost;
    for (int row = 2; row <= 35; ++row) {
        RehabWork work;
        work.cost = GetProjectRValueAt("RehabItemCost", vb::Variant(row), alt);
        // Rows without a cost are dropped before their year is read.
        if (work.cost == 0) continue;
        work.year = GetProjectRValueAt("RehabYear", vb::Variant(row), alt);
        work.row = row;
        in.works.push_back(work);
        in.rehabTotal = cost::Checked(in.rehabTotal + work.cost);
    }
    return in;
}

CostModel ComputeCostModel() {
    const double discount = store::GetProjectRValue("DiscountRate");
    const double inflation = store::GetProjectRValue("InflationRate");
    CostModel model;
    model.a = ComputeAlternativeCosts(ReadAlternativeInputs(1), discount, inflation);
    model.b = ComputeAlternativeCosts(ReadAlternativeInputs(2), discount, inflation);
    // Subtracts B from A for the figure a member pointer names; rowPresentWorth is none of the
    // eight, so difference keeps its 35 zeros there.
    const auto less = [&](double AlternativeCosts::*figure) {
        model.difference.*figure = cost::Checked(model.a.*figure - model.b.*figure);
    };
    for (double AlternativeCosts::*figure :
         {&AlternativeCosts::initial, &AlternativeCosts::maintRehab, &AlternativeCosts::total,
          &AlternativeCosts::inflated, &AlternativeCosts::presentWorth,
          &AlternativeCosts::annualCost, &AlternativeCosts::maintenance,
          &AlternativeCosts::rehabilitation}) {
        less(figure);
    }
    return model;
}

double SumProjectRValues(const std::string& name, std::optional<int> dim2) {
    // Without an open project an error is raised rather than a sum of 0.
    if (!store::ProjectDatabase) throw vb::VbError(vb::err::GenericDb, "No project is open");
    vb::Variant sum;
    if (dim2) {
        sum = common::SumField(*store::ProjectDatabase, "RValue", "Project",
                               "Name = ? AND Dim2 = ?", {vb::Variant(name), vb::Variant(*dim2)});
    } else {
        sum = common::SumField(*store::ProjectDatabase, "RValue", "Project", "Name = ?",
                               {vb::Variant(name)});
    }
    return cost::Checked(sum.toDoubleOr(0));
}

std::string FormatCost(double value) {
    if (!std::isfinite(value)) return "";
    return vb::Format(value, "#,##0");
}

std::string FormatCost(const vb::Variant& value) {
    if (value.isNull() || value.isEmpty()) return "";
    if (value.isDouble()) return FormatCost(value.dbl());
    return vb::Format(value, "#,##0");
}

double WholeCost(double value) {
    // Rounds through the shown text, so the figure is the one a screen displays; a non-finite
    // value gives "" and so 0.
    return vb::ParseNumber(FormatCost(value)).value_or(0.0);
}

}  // namespace kv::calc
