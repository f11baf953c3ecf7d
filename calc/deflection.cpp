/*
 * Back-calculates pavement properties at each deflection test point: the basin AREA, the radius of
 * relative stiffness l, dynamic and static k and the slab modulus for rigid and composite (the C
 * names) pavements, the subgrade modulus and the effective pavement modulus for flexible ones, and
 * averages over all points. Each Calc entry builds a Point from the grid's row and second index,
 * reads its inputs from the project store, runs a pure equation and writes the result or clears
 * it. A later result reads the stored earlier one (AREA, then l, then dynamic k, then static k and
 * the modulus), so they must be computed in that order. The limit functions rerun the unclamped
 * equations on the stored inputs to tell which clamp a shown result hit.
 */
#include "calc/deflection.h"

#include <cmath>
#include <functional>

#include "calc/checked_math.h"
#include "calc/codes.h"
#include "calc/dispatch.h"
#include "common/sql_helpers.h"
#include "platform/vb/convert.h"
#include "store/globals.h"
#include "store/project_store.h"

namespace kv::calc {

namespace {

using checked::Divide;
using checked::Finite;
using checked::Ln;
using checked::Power;
using vb::Variant;

// Euler's constant, in the correction term of the dynamic k.
constexpr double kEulerGamma = 0.5772156649;
// The bounds of the effective-modulus search (psi).
constexpr double kSoftestPavement = 5000.0;
// The search starts at 1,000,000 psi, between these bounds.
constexpr double kStiffestPavement = 2000000.0;
// How near the computed centre deflection must come to the measured one (mils).
constexpr double kDeflectionTolerance = 0.01;

// The equations of the slab results before their limits.
double UnlimitedL(double area) {
    // When the quotient under Ln exceeds 1 the base is negative, so Power raises error 5; the
    // caller admits only areas below the plate area.
    return Power(Ln((kRigidPlateArea - area) / 1812.2791333) / -2.55934, 4.387009);
}
double UnlimitedDynamicK(double load, double d0, double l, double radius) {
    double ratio = radius / l;
    // 6.283184 is 2π; Divide raises error 11 for a zero d0 or l.
    double k =
        Divide(load, 0.008 * d0 * l * l) *
        (1.0 + (1.0 / 6.283184) * (Ln(radius / (2.0 * l)) + kEulerGamma - 1.25) * (ratio * ratio));
    return Finite(k);
}
double UnlimitedSlabModulus(double l, double poisson, double dynamicK, double depth) {
    // A zero depth gives infinity here, which Finite turns into error 6.
    return Finite((1.0 - poisson * poisson) * 12.0 * dynamicK * std::pow(l, 4) /
                  std::pow(depth, 3) / 1000.0);
}

// Which limit ClampValue holds `value` at (a value of 0 stays 0).
LimitHit LimitOf(double value, double lo, double hi) {
    // Mirrors ApplyLimits, which leaves 0 untouched.
    if (value == 0) return LimitHit::None;
    if (value < lo) return LimitHit::Lower;
    if (value > hi) return LimitHit::Upper;
    return LimitHit::None;
}

// The limit of a result whose equation has no value is not known: None.
LimitHit LimitOfEquation(const std::function<double()>& equation, double lo, double hi) {
    try {
        return LimitOf(equation(), lo, hi);
    } catch (const vb::VbError&) {
        return LimitHit::None;
    }
}

// One test point: the row and the second index the grid passes.
struct Point {
    Variant dim1;
    // Held by reference: a Point must not outlive the Variant it was built from.
    const Variant& dim2;
    Point(int16_t row, const Variant& second) : dim1(static_cast<int>(row)), dim2(second) {}
    double Read(const std::string& name) const {
        return store::GetProjectRValueAt(name, dim1, dim2);
    }
    void Write(const std::string& name, double value) const {
        // A non-finite result raises error 6 before anything is stored.
        store::SetProjectRValueAt(name, dim1, dim2, Finite(value));
    }
    // Empties both columns of the result.
    void Clear(const std::string& name) const {
        store::SetProjectValue(name, dim1, dim2, vb::Null);
    }
    void WriteOrClear(const std::string& name, const std::optional<double>& value) const {
        if (value) {
            Write(name, *value);
        } else {
            Clear(name);
        }
    }
};

// d0' of the composite point (BOND already reduced to bonded / unbonded by the caller); 0, as
// for no d0, when BOND is none of its codes, so that no result is computed half bonded and half
// unbonded.
double CompositeCentreDeflection(const Point& p, bool bondedByRounding) {
    // A missing AC modulus or load, or a BOND that is not a code, gives 0, which every caller
    // treats as having no d0.
    double acModulus = store::GetProjectRValue("NDTEAC");
    double load = p.Read("NDTLOADC");
    double bond = store::GetProjectRValue("BOND");
    double acThickness = store::GetProjectRValue("ACACPCACT");
    if (acModulus == 0 || load == 0 || !IsCodeOf("BOND", bond)) return 0;
    bool bonded = bondedByRounding ? vb::CInt(Variant(bond)) != 0 : bond != 0;
    return CorrectedCentreDeflection(p.Read("D0C"), acModulus, load, bonded, acThickness);
}

// The AC correction of a composite point whose basin is complete but whose d0 does not exceed
// the correction, so that the AREA equation gets no centre deflection; nullopt otherwise.
std::optional<double> AcCorrectionAbove(const Point& p) {
    // Reports the AC correction only for a point whose load, AC modulus, BOND and outer basin are
    // all present, so a missing input is not shown as an excess correction.
    if (p.Read("NDTLOADC") == 0 || store::GetProjectRValue("NDTEAC") == 0) return std::nullopt;
    if (!IsCodeOf("BOND", store::GetProjectRValue("BOND"))) return std::nullopt;
    for (const char* name : {"D12C", "D24C", "D36C"})
        if (p.Read(name) == 0) return std::nullopt;
    try {
        const double corrected = CompositeCentreDeflection(p, true);
        // Returns how much the correction takes off d0 only when it takes d0 to 0 or below.
        if (corrected > 0) return std::nullopt;
        return p.Read("D0C") - corrected;
    } catch (const vb::VbError&) {
        return std::nullopt;  // no correction to compare with
    }
}

void CalcBackLFrom(const std::string& areaName, const std::string& name, const Point& p) {
    p.WriteOrClear(name, RadiusOfRelativeStiffness(p.Read(areaName)));
}

void CalcStatKFrom(const std::string& dynName, const std::string& name, const Point& p) {
    p.WriteOrClear(name, StaticK(p.Read(dynName)));
}

void CalcSlabModulusFrom(const std::string& lName, const std::string& kName,
                         const std::string& name, const Point& p) {
    double l = p.Read(lName);
    double poisson = store::GetProjectRValue("POISSON");
    double k = p.Read(kName);
    double depth = store::GetProjectRValue("EXISTDEPTH");
    p.WriteOrClear(name, SlabModulus(l, poisson, k, depth));
}

// Mean of the stored numbers of every row named `source`; empty when none holds a number, so
// that no average is shown before a point has results.
void CalcAverageOf(const std::string& source, const std::string& name) {
    // No project, no average.
    if (!store::ProjectDatabase) return;
    db::Database& work = *store::ProjectDatabase;
    // The divisor counts only rows holding a number; e.g. points of 100, 200 and one empty give
    // 300 / 2 = 150.
    auto count = common::CountRecords(work, "RValue", "Project", "Name = ? AND Not ISNULL(RVALUE)",
                                      {Variant(source)});
    if (count == 0) {
        // With no point holding a number the average is emptied rather than shown as 0.
        store::ClearProjectRValueAt(name, vb::Null, vb::Null);
        return;
    }
    double sum =
        common::SumField(work, "RValue", "Project", "Name = ?", {Variant(source)}).toDoubleOr(0);
    double average = sum / static_cast<double>(count);
    store::SetProjectRValue(name, Finite(average));
}

}  // namespace

std::optional<double> DeflectionBasinArea(double d0, double d12, double d24, double d36) {
    // Any zero reading gives no AREA.
    if (d0 == 0 || d12 == 0 || d24 == 0 || d36 == 0) return std::nullopt;
    // Example: d0 10, d12 8, d24 6, d36 4 give 6 · (1 + 1.6 + 1.2 + 0.4) = 25.2.
    double area = 6.0 * (1.0 + 2.0 * (d12 / d0) + 2.0 * (d24 / d0) + d36 / d0);
    // NaN is raised here because the clamp would pass it through: each of its comparisons with NaN
    // is false.
    if (std::isnan(area)) checked::Overflow();
    return ClampValue(area, 0.01, 99.99);
}

double CorrectedCentreDeflection(double d0, double acModulus, double load, bool bonded,
                                 double acThickness) {
    // No correction is possible without an AC modulus and a load; 0 reads as no d0.
    if (acModulus == 0 || load == 0) return 0;
    double r = acThickness / acModulus;
    double compression =
        bonded ? 121500.6 * Power(r, 1.0798) - 0.0328 : 38687.2 * Power(r, 0.94551) - 0.02132;
    return Finite(d0 - compression);
}

std::optional<double> RadiusOfRelativeStiffness(double area) {
    // Only an area strictly between 0 and the plate area has an l; an area the equation still has
    // no value for raises the error.
    if (!(area > 0 && area < kRigidPlateArea)) return std::nullopt;
    return ClampValue(UnlimitedL(area), 1, 200);
}

double DynamicK(double load, double d0, double l, double radius) {
    return ClampValue(UnlimitedDynamicK(load, d0, l, radius), 10, 4000);
}

std::optional<double> StaticK(double dynamicK) {
    // Static k is half the dynamic one: 300 gives 150, 5000 gives 2000 and 10 gives 10 after the
    // clamp; a dynamic k of 0 gives none.
    double k = ClampValue(dynamicK / 2.0, 10, 2000);
    if (k == 0) return std::nullopt;
    return k;
}

std::optional<double> SlabModulus(double l, double poisson, double dynamicK, double depth) {
    // Any missing input gives no modulus, so the divisions never see a zero.
    if (l == 0 || poisson == 0 || dynamicK == 0 || depth == 0) return std::nullopt;
    return ClampValue(UnlimitedSlabModulus(l, poisson, dynamicK, depth), 100, 10000);
}

SlabPointLimits SlabPointLimitsAt(bool composite, int16_t row, const Variant& second) {
    const Point p(row, second);
    const std::string area = composite ? "AREAC" : "AREA";
    const std::string lName = composite ? "BACKLC" : "BACKL";
    const std::string dynName = composite ? "DYNKC" : "DYNK";
    const double a = p.Read(area);
    const double l = p.Read(lName);
    const double dyn = p.Read(dynName);
    SlabPointLimits limits;
    // Each limit is looked for only when its stored result is present and the equation has its
    // inputs.
    if (l != 0 && a > 0 && a < kRigidPlateArea)
        limits.l = LimitOfEquation([&] { return UnlimitedL(a); }, 1, 200);
    const double load = p.Read(composite ? "NDTLOADC" : "NDTLOAD");
    const double radius = store::GetProjectRValue("RADIUS");
    if (dyn != 0 && l != 0 && load != 0 && radius != 0) {
        limits.dynamicK = LimitOfEquation(
            [&] {
                const double d0 = composite ? CompositeCentreDeflection(p, false) : p.Read("D0");
                // A composite point without a d0 gives 0, which LimitOf reports as no limit.
                return d0 == 0 ? 0.0 : UnlimitedDynamicK(load, d0, l, radius);
            },
            10, 4000);
    }
    // Uses the stored dynamic k, already held at 10 .. 4000, so a dynamic k of 15 gives 7.5 and a
    // lower limit.
    if (p.Read(composite ? "STATKC" : "STATK") != 0) limits.staticK = LimitOf(dyn / 2.0, 10, 2000);
    const double poisson = store::GetProjectRValue("POISSON");
    const double depth = store::GetProjectRValue("EXISTDEPTH");
    if (p.Read(composite ? "NDTEC" : "NDTE") != 0 && poisson != 0 && depth != 0 && l != 0 &&
        dyn != 0) {
        limits.modulus = LimitOfEquation(
            [&] { return UnlimitedSlabModulus(l, poisson, dyn, depth); }, 100, 10000);
    }
    // Marks a slab result missing only for want of a slab thickness.
    limits.noSlabThickness = depth == 0 && l != 0 && dyn != 0 && poisson != 0;
    if (composite) limits.acCorrection = AcCorrectionAbove(p);
    return limits;
}

std::optional<double> SubgradeModulus(double dr, double r, double load, double correction,
                                      double d0) {
    // d0 only gates the result; it is not in the formula.
    if (dr == 0 || r == 0 || load == 0 || d0 == 0 || correction == 0) return std::nullopt;
    // dr in mils becomes inches; load 9000, correction 0.33, dr 2 at r 36 give 712.8 / 0.072 =
    // 9900.
    return Divide(0.24 * load * correction, (dr / 1000.0) * r);
}

double TwoLayerCentreDeflection(double load, double radius, double thickness, double ep,
                                double subgradeModulus) {
    // The modulus ratio under a cube root raises error 5 when negative and error 11 when the
    // subgrade modulus is 0.
    double da = thickness / radius;
    double stiffness = da * Power(Divide(ep, subgradeModulus), 1.0 / 3.0);
    double subgradePart = Divide(1.0, subgradeModulus * std::sqrt(1.0 + stiffness * stiffness));
    double pavementPart = Divide(1.0 - 1.0 / std::sqrt(1.0 + da * da), ep);
    // Deflection in mils; for positive inputs it falls as ep grows, which the search below relies
    // on.
    return Finite(1000.0 * (1.5 * load / (3.1415926 * radius)) * (subgradePart + pavementPart));
}

EffectiveModulusResult EffectivePavementModulus(double load, double radius, double thickness,
                                                double subgradeModulus, double d0) {
    EffectiveModulusResult result;
    double ep = 1000000.0;
    double lo = kSoftestPavement;
    double hi = kStiffestPavement;
    result.modulus = ep;
    // Bisection: a computed deflection below d0 means the pavement is too stiff, so ep moves
    // halfway toward lo; from 1,000,000 the first step goes to 502,500 or, the other way, to
    // 1,500,000.
    for (int pass = 0; pass < 25; ++pass) {
        double computed = 0;
        try {
            computed = TwoLayerCentreDeflection(load, radius, thickness, ep, subgradeModulus);
        } catch (const vb::VbError&) {
            // The modulus reported is the trial that had no value.
            result.undefined = true;
            return result;
        }
        if (std::fabs(computed - d0) < kDeflectionTolerance) return result;
        if (computed < d0) {
            hi = ep;
            ep = ep - (ep - lo) / 2.0;
        } else {
            lo = ep;
            ep = ep + (hi - ep) / 2.0;
        }
        result.modulus = ep;
        ++result.halvings;
    }
    // After 25 passes without reaching 0.01 mils, tells whether d0 lies beyond what either bound
    // can produce.
    result.limit = EffectiveModulusSearchLimit(load, radius, thickness, subgradeModulus, d0);
    return result;
}

LimitHit EffectiveModulusSearchLimit(double load, double radius, double thickness,
                                     double subgradeModulus, double d0) {
    try {
        const double stiffest =
            TwoLayerCentreDeflection(load, radius, thickness, kStiffestPavement, subgradeModulus);
        // If even 2,000,000 psi deflects more than d0 the modulus would need to exceed the upper
        // bound; if 5,000 psi deflects less, it would fall below the lower one.
        if (stiffest - d0 >= kDeflectionTolerance) return LimitHit::Upper;
        const double softest =
            TwoLayerCentreDeflection(load, radius, thickness, kSoftestPavement, subgradeModulus);
        if (d0 - softest >= kDeflectionTolerance) return LimitHit::Lower;
    } catch (const vb::VbError&) {
        return LimitHit::None;  // no deflection to compare: the search itself is told
    }
    return LimitHit::None;
}

EffectiveModulusLimit EffectiveModulusLimitAt(int16_t row, const Variant& second) {
    const Point p(row, second);
    const double radius = store::GetProjectRValue("RADIUS");
    const double load = p.Read("NDTLOADF");
    const double subgrade = p.Read("NDTRM");
    const double correction = store::GetProjectRValue("NDTRMC");
    // Without a correction, the flag is set only when the measured inputs are there, so the screen
    // can tell the correction is what is missing.
    if (correction == 0) {
        const bool measured = p.Read("DR") != 0 && p.Read("D0F") != 0 && load != 0 &&
                              store::GetProjectRValue("NDTR") != 0;
        return {.noCorrection = measured};
    }
    if (radius == 0 || load == 0 || subgrade == 0) return {};
    const double thickness = store::GetProjectRValue("NDTEFFD");
    if (thickness == 0) return {.noThickness = true};
    if (p.Read("NDTEFFEP") == 0) return {};
    // The stored subgrade modulus includes the correction factor; dividing it out gives the
    // modulus the search was run with.
    return {.limit = EffectiveModulusSearchLimit(load, radius, thickness, subgrade / correction,
                                                 p.Read("D0F"))};
}

void CalcArea(const std::string& name, int16_t row, const Variant& second) {
    Point p(row, second);
    p.WriteOrClear(name,
                   DeflectionBasinArea(p.Read("D0"), p.Read("D12"), p.Read("D24"), p.Read("D36")));
}

void CalcAreaC(const std::string& /*name*/, int16_t row, const Variant& second) {
    Point p(row, second);
    double d0 = CompositeCentreDeflection(p, true);
    double d12 = p.Read("D12C");
    double d24 = p.Read("D24C");
    double d36 = p.Read("D36C");
    // A d0 the AC correction takes to nothing or less leaves no basin to take an AREA of.
    std::optional<double> area;
    // A d0 the AC correction takes to nothing or less leaves no basin.
    if (p.Read("NDTLOADC") != 0 && d0 > 0) area = DeflectionBasinArea(d0, d12, d24, d36);
    p.WriteOrClear("AREAC", area);
}

void CalcBackL(const std::string& name, int16_t row, const Variant& second) {
    CalcBackLFrom("AREA", name, Point(row, second));
}

void CalcBackLC(const std::string& /*name*/, int16_t row, const Variant& second) {
    CalcBackLFrom("AREAC", "BACKLC", Point(row, second));
}

void CalcDynK(const std::string& name, int16_t row, const Variant& second) {
    Point p(row, second);
    double d0 = p.Read("D0");
    double d12 = p.Read("D12");
    double d24 = p.Read("D24");
    double d36 = p.Read("D36");
    double l = p.Read("BACKL");
    double load = p.Read("NDTLOAD");
    double radius = store::GetProjectRValue("RADIUS");
    // Missing inputs clear the stale result so a shown k always matches its readings.
    if (d0 == 0 || d12 == 0 || d24 == 0 || d36 == 0 || l == 0 || load == 0 || radius == 0) {
        p.Clear(name);
        return;
    }
    double k = 0;
    try {
        k = DynamicK(load, d0, l, radius);
    } catch (const vb::VbError&) {
        return;  // an arithmetic error keeps the point's previous value
    }
    p.Write(name, k);
}

void CalcDynKC(const std::string& name, int16_t row, const Variant& second) {
    Point p(row, second);
    double d0 = CompositeCentreDeflection(p, false);
    double d12 = p.Read("D12C");
    double d24 = p.Read("D24C");
    double d36 = p.Read("D36C");
    double l = p.Read("BACKLC");
    double radius = store::GetProjectRValue("RADIUS");
    double load = p.Read("NDTLOADC");
    if (d0 == 0 || l == 0 || radius == 0 || load == 0 || d12 == 0 || d24 == 0 || d36 == 0) {
        p.Clear("DYNKC");
        return;
    }
    // Unlike CalcDynK, an arithmetic error here leaves as a vb::VbError with the stored value
    // untouched.
    p.Write(name, DynamicK(load, d0, l, radius));
}

void CalcStatK(const std::string& name, int16_t row, const Variant& second) {
    CalcStatKFrom("DYNK", name, Point(row, second));
}

void CalcStatKC(const std::string& name, int16_t row, const Variant& second) {
    CalcStatKFrom("DYNKC", name, Point(row, second));
}

void CalcNDTE(const std::string& /*name*/, int16_t row, const Variant& second) {
    // Reads the stored BACKL and DYNK, so it must run after them.
    CalcSlabModulusFrom("BACKL", "DYNK", "NDTE", Point(row, second));
}

void CalcNDTEC(const std::string& /*name*/, int16_t row, const Variant& second) {
    CalcSlabModulusFrom("BACKLC", "DYNKC", "NDTEC", Point(row, second));
}

void CalcNDTRM(const std::string& name, int16_t row, const Variant& second) {
    Point p(row, second);
    double dr = p.Read("DR");
    double load = p.Read("NDTLOADF");
    double r = store::GetProjectRValue("NDTR");
    double correction = store::GetProjectRValue("NDTRMC");
    double d0 = p.Read("D0F");
    p.WriteOrClear(name, SubgradeModulus(dr, r, load, correction, d0));
}

void CalcNDTEffEp(const std::string& /*name*/, int16_t row, const Variant& second) {
    Point p(row, second);
    double radius = store::GetProjectRValue("RADIUS");
    double load = p.Read("NDTLOADF");
    double subgrade = p.Read("NDTRM");
    double correction = store::GetProjectRValue("NDTRMC");
    double thickness = store::GetProjectRValue("NDTEFFD");
    // Without a pavement thickness every Ep gives the same deflection: none is back-calculated.
    if (radius == 0 || load == 0 || subgrade == 0 || correction == 0 || thickness == 0) {
        p.Clear("NDTEFFEP");
        return;
    }
    // The starting modulus is stored first; the write after the search replaces it with the last
    // trial.
    p.Write("NDTEFFEP", 1000000.0);
    EffectiveModulusResult result =
        EffectivePavementModulus(load, radius, thickness, subgrade / correction, p.Read("D0F"));
    p.Write("NDTEFFEP", result.modulus);
    // The failing trial stays stored and error 5 is then raised to the caller.
    if (result.undefined) checked::InvalidCall();
}

void CalcAvgNDTRM(const std::string& name) {
    // Each average reads the stored per-point results and writes one scalar under `name`.
    CalcAverageOf("NDTRM", name);
}
void CalcAvgNDTEffEp(const std::string& name) {
    CalcAverageOf("NDTEFFEP", name);
}
void CalcAvgBackL(const std::string& name) {
    CalcAverageOf("BACKL", name);
}
void CalcAvgStatK(const std::string& name) {
    CalcAverageOf("STATK", name);
}
void CalcAvgBackLC(const std::string& name) {
    CalcAverageOf("BACKLC", name);
}
void CalcAvgStatKC(const std::string& name) {
    CalcAverageOf("STATKC", name);
}
void CalcAvgNDTEC(const std::string& name) {
    CalcAverageOf("NDTEC", name);
}
void CalcAvgNDTE(const std::string& name) {
    CalcAverageOf("NDTE", name);
}

}  // namespace kv::calc
