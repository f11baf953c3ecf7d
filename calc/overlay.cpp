/*
 * Turns overlay design equations into stored results. The overlay namespace holds the pure
 * equations on numbers; each is clamped to its range and throws Overflow for a non-finite result.
 * The keyed Calc routines read their inputs by name from the project store, apply one equation and
 * store one result. Thickness routines pass both the unclamped and the clamped thickness to
 * StoreThickness, which keeps a record of the last thickness lowered to a maximum or raised to a
 * positive minimum; TakeThicknessLimit hands that record out once. Effective and future values
 * reach the thickness routines through the store, so they must be stored first.
 */
#include "calc/overlay.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "calc/cost_model.h"
#include "calc/dispatch.h"
#include "platform/vb/vb_error.h"
#include "store/project_store.h"

namespace kv::calc {

namespace overlay {
namespace {

// A result that is not a finite number is an overflow, never a value.
double Checked(double x) {
    if (!std::isfinite(x)) throw vb::VbError(vb::err::Overflow, "Overflow");
    return x;
}

double Limited(double x, double lo, double hi) {
    // The check runs before ClampValue, so a NaN or infinity throws rather than being clamped.
    return ClampValue(Checked(x), lo, hi);
}

}  // namespace

double EffectiveSN(double ndt, double condition) {
    // Zero means "not made" and a negative estimate counts as none. For example, ndt 3.1 with
    // condition 2.8 gives 2.8, while ndt -1 with condition 2.8 gives 0.
    if (ndt == 0 && condition > 0) return condition;
    if (ndt > 0 && condition == 0) return ndt;
    if (ndt > 0 && condition > 0) return ndt < condition ? ndt : condition;
    return 0;
}

double AcOverlayThickness(double futureSN, double effectiveSN, double layerCoefficient) {
    if (layerCoefficient == 0) return 0;
    // For example, SNf 5.0, SNeff 3.2 and a = 0.44 give 1.8 / 0.44 = 4.09. An SNf below SNeff
    // gives a negative value, which is clamped to 0.
    return Limited((futureSN - effectiveSN) / layerCoefficient, 0, 30);
}

double FutureSN(double effectiveSN, double layerCoefficient, double thickness) {
    return Limited(effectiveSN + layerCoefficient * thickness, 0, 30);
}

double FracturedSlabEffectiveSN(double slabThickness, double slabCoefficient, double slabDrainage,
                                double baseThickness, double baseCoefficient, double baseDrainage) {
    return Limited(slabThickness * slabCoefficient * slabDrainage +
                       baseThickness * baseCoefficient * baseDrainage,
                   0.25, 15);
}

double EffectiveSlabThickness(double slabThickness, double factor1, double factor2,
                              double factor3) {
    return Limited(slabThickness * factor1 * factor2 * factor3, 0, 20);
}

double CompositeEffectiveThickness(double slabThickness, double fjc, double fdur,
                                   double acThickness, double fac) {
    // Only half the AC thickness counts. For example, D 9, Fjc 0.95, Fdur 0.9, Dac 4 and Fac 1
    // give 7.695 + 2 = 9.695.
    return Limited(slabThickness * fjc * fdur + (acThickness / 2) * fac, 0, 20);
}

double AFactor(double deficiency) {
    // A quadratic in the deficiency, e.g. d = 2 gives 2.2233 + 0.0396 - 0.3068 = 1.9561. It has no
    // real root, so A is positive for every d.
    return Checked(2.2233 + 0.0099 * deficiency * deficiency - 0.1534 * deficiency);
}

double AcOverlayOfPccThickness(double futureThickness, double effectiveThickness) {
    const double d = Checked(futureThickness - effectiveThickness);
    // Since A is always positive, a negative deficiency gives a negative product, which is clamped
    // to 0. A deficiency of 2 gives 1.9561 x 2 = 3.91.
    return Limited(AFactor(d) * d, 0, 30);
}

double BondedOverlayThickness(double futureThickness, double effectiveThickness) {
    // A deficiency below 2, even a negative one, stores the 2-inch minimum, which StoreThickness
    // records as raised.
    return Limited(futureThickness - effectiveThickness, 2, 20);
}

double BondedFutureThickness(double overlayThickness, double effectiveThickness) {
    return Limited(overlayThickness + effectiveThickness, 4, 20);
}

double UnbondedOverlayThickness(double futureThickness, double effectiveThickness) {
    const double x =
        Checked(futureThickness * futureThickness - effectiveThickness * effectiveThickness);
    // The test also catches zero, so equal thicknesses, or an effective one above the future one,
    // give the 4-inch minimum. For example, Df 10 and Deff 8 give sqrt(36) = 6.
    if (!(x > 0)) return 4;
    return Limited(std::sqrt(x), 4, 20);
}

double UnbondedFutureThickness(double overlayThickness, double effectiveThickness) {
    const double x =
        Checked(overlayThickness * overlayThickness + effectiveThickness * effectiveThickness);
    // A sum of squares is 0 only when both thicknesses are 0. For example, Dol 6 and Deff 8 give
    // sqrt(100) = 10.
    if (!(x > 0)) return 4;
    return Limited(std::sqrt(x), 4, 20);
}

double LayerSN(double thickness, double drainage, double layerCoefficient) {
    return Checked(thickness * drainage * layerCoefficient);
}

}  // namespace overlay

namespace {

double R(const char* name) {
    return store::GetProjectRValue(name);
}

// Holds the last limited thickness; each new one overwrites the previous one until
// TakeThicknessLimit empties it.
std::optional<ThicknessLimit> gThicknessLimit;

// Stores the thickness and records it when its maximum lowered it, or when it was raised to a
// minimum above 0, which the screen then names.
void StoreThickness(const std::string& name, double needed, double lo, double hi, double stored) {
    store::SetProjectRValue(name, stored);
    // A bonded deficiency of 1.2 stored as 2 counts as raised, and a needed 34 stored as 30 is
    // lowered. A minimum of 0 never counts, so a negative need clamped to 0 is not recorded.
    const bool raised = lo > 0 && needed < lo && stored == lo;
    if (stored < needed || raised) {
        gThicknessLimit = ThicknessLimit{
            .needed = needed, .lo = lo, .hi = hi, .stored = stored, .raised = raised, .name = name};
    }
}

// Whether the variable holds a number (an entry or a result), not empty.
bool Entered(const char* name) {
    // Uses the raw value so that a blank is told apart from a stored 0.
    return !store::GetProjectRawRValueAt(name, vb::Null, vb::Null).isNull();
}

// A result without the values it is computed from stays empty, as one never computed.
bool ClearedUnlessEntered(const std::string& name, std::initializer_list<const char*> needed) {
    // The first blank input empties the result and returns at once; later names are not checked.
    for (const char* n : needed) {
        if (Entered(n)) continue;
        store::ClearProjectRValueAt(name, vb::Null, vb::Null);
        return true;
    }
    return false;
}

}  // namespace

// std::exchange returns the record and empties the slot in one step, so each limit is handed out
// only once.
std::optional<ThicknessLimit> TakeThicknessLimit() {
    return std::exchange(gThicknessLimit, std::nullopt);
}

using store::SetProjectRValue;

void CalcACACEffSN(const std::string& name) {
    // The result is emptied only when neither estimate is entered; one entered estimate is enough
    // for EffectiveSN to choose.
    if (!Entered("NDTEFFSN") && !Entered("CONDEFFSN")) {
        store::ClearProjectRValueAt(name, vb::Null, vb::Null);
        return;
    }
    SetProjectRValue(name, overlay::EffectiveSN(R("NDTEFFSN"), R("CONDEFFSN")));
}

// The AC overlay thickness of SNf, SNeff and the layer coefficient a, recorded when limited.
void StoreAcOverlayThickness(const std::string& name, double futureSN, double effectiveSN,
                             double a) {
    // A coefficient of 0 gives no thickness: none is shown, rather than 0 as if solved.
    if (a == 0) {
        store::ClearProjectRValueAt(name, vb::Null, vb::Null);
        return;
    }
    const double stored = overlay::AcOverlayThickness(futureSN, effectiveSN, a);
    // The unclamped thickness is passed as needed, so (12 - 3) / 0.25 = 36 is recorded against the
    // stored 30.
    StoreThickness(name, a == 0 ? 0.0 : (futureSN - effectiveSN) / a, 0, 30, stored);
}

void CalcACACThick(const std::string& name) {
    if (ClearedUnlessEntered(name, {"ACACFUTSN", "ACACEFFSN", "ACACOLLC"})) return;
    StoreAcOverlayThickness(name, R("ACACFUTSN"), R("ACACEFFSN"), R("ACACOLLC"));
}

void CalcACACFutSN(const std::string& name) {
    // Reads the stored ACACTHICK, so a thickness clamped to 30 gives the SN that 30 inches
    // actually supply.
    SetProjectRValue(name, overlay::FutureSN(R("ACACEFFSN"), R("ACACOLLC"), R("ACACTHICK")));
}

void CalcACACPCEffD(const std::string& name) {
    SetProjectRValue(
        name, overlay::CompositeEffectiveThickness(R("EXISTDEPTH"), R("ACACPCFJC"), R("ACACPCFDUR"),
                                                   R("ACACPCACT"), R("ACACPCFAC")));
}

// The AC overlay thickness of PCC from Df and Deff, recorded when limited.
void StoreAcOverlayOfPccThickness(const std::string& name, double future, double effective) {
    const double stored = overlay::AcOverlayOfPccThickness(future, effective);
    const double deficiency = future - effective;
    // The minimum here is 0, so only a product above 30 is recorded, as lowered; e.g. 3.91 is
    // stored as it is and not recorded.
    StoreThickness(name, overlay::AFactor(deficiency) * deficiency, 0, 30, stored);
}

void CalcACACPCOverlayThick(const std::string& name) {
    if (ClearedUnlessEntered(name, {"ACACPCFUTD", "ACACPCEFFD"})) return;
    StoreAcOverlayOfPccThickness(name, R("ACACPCFUTD"), R("ACACPCEFFD"));
}

void CalcACCSEffSN(const std::string& name) {
    // Computed once a layer has its thickness and both coefficients.
    const bool slab = Entered("CSPCLT") && Entered("CSPCLC") && Entered("CSPCDC");
    const bool base = Entered("SUBLT") && Entered("SUBLC") && Entered("SUBDC");
    if (!slab && !base) {
        store::ClearProjectRValueAt(name, vb::Null, vb::Null);
        return;
    }
    SetProjectRValue(name, overlay::FracturedSlabEffectiveSN(R("CSPCLT"), R("CSPCLC"), R("CSPCDC"),
                                                             R("SUBLT"), R("SUBLC"), R("SUBDC")));
}

void CalcACCSThick(const std::string& name) {
    if (ClearedUnlessEntered(name, {"ACCSFUTSN", "ACCSEFFSN", "ACCSOLLC"})) return;
    StoreAcOverlayThickness(name, R("ACCSFUTSN"), R("ACCSEFFSN"), R("ACCSOLLC"));
}

void CalcACCSFutSN(const std::string& name) {
    SetProjectRValue(name, overlay::FutureSN(R("ACCSEFFSN"), R("ACCSOLLC"), R("ACCSTHICK")));
}

void CalcACPCEffD(const std::string& name) {
    SetProjectRValue(name, overlay::EffectiveSlabThickness(R("EXISTDEPTH"), R("ACPCFJC"),
                                                           R("ACPCFDUR"), R("ACPCFFAT")));
}

void CalcACPCOverlayThick(const std::string& name) {
    if (ClearedUnlessEntered(name, {"ACPCFUTD", "ACPCEFFD"})) return;
    StoreAcOverlayOfPccThickness(name, R("ACPCFUTD"), R("ACPCEFFD"));
}

void CalcBOLEffDepth(const std::string& name) {
    SetProjectRValue(name, overlay::EffectiveSlabThickness(R("EXISTDEPTH"), R("BOLFJC"),
                                                           R("BOLFDUR"), R("BOLFFAT")));
}

void CalcBOLDepth(const std::string& name) {
    if (ClearedUnlessEntered(name, {"BOLFUTDEPTH", "BOLEFFDEPTH"})) return;
    const double future = R("BOLFUTDEPTH"), effective = R("BOLEFFDEPTH");
    const double stored = overlay::BondedOverlayThickness(future, effective);
    StoreThickness(name, future - effective, 2, 20, stored);
}

void CalcBOLFutDepth(const std::string& name) {
    SetProjectRValue(name, overlay::BondedFutureThickness(R("BOLDEPTH"), R("BOLEFFDEPTH")));
}

void CalcUBOLEffDepth(const std::string& name) {
    // Only one factor applies; the other two default to 1, so 10 x 0.9 gives 9.
    SetProjectRValue(name, overlay::EffectiveSlabThickness(R("EXISTDEPTH"), R("UBOLFJCU")));
}

void CalcUBOLDepth(const std::string& name) {
    if (ClearedUnlessEntered(name, {"UBOLFUTDEPTH", "UBOLEFFDEPTH"})) return;
    const double future = R("UBOLFUTDEPTH"), effective = R("UBOLEFFDEPTH");
    const double stored = overlay::UnbondedOverlayThickness(future, effective);
    const double square = future * future - effective * effective;
    // Needed is 0 rather than the minimum when Df does not exceed Deff, so the stored 4 is
    // recorded as raised.
    StoreThickness(name, square > 0 ? std::sqrt(square) : 0.0, 4, 20, stored);
}

void CalcUBOLFutDepth(const std::string& name) {
    SetProjectRValue(name, overlay::UnbondedFutureThickness(R("UBOLDEPTH"), R("UBOLEFFDEPTH")));
}

void CalcExistEffSN(const std::string& name, int16_t row, const vb::Variant& second) {
    const vb::Variant dim1(static_cast<int>(row));
    const double sn = overlay::LayerSN(store::GetProjectRValueAt("EXISTLT", dim1, second),
                                       store::GetProjectRValueAt("EXISTDC", dim1, second),
                                       store::GetProjectRValueAt("ACSURFLC", dim1, second));
    // Stored at the same row and second dimension the inputs were read from.
    store::SetProjectRValueAt(name, dim1, second, sn);
}

void CalcExistEffSNSum(const std::string& name) {
    double sum = 0;
    // Sums only rows 1 to 6 with no second dimension, while CalcSNEffTotal sums the whole list
    // through SumProjectRValues.
    for (int row = 1; row <= 6; ++row) {
        sum += store::GetProjectRValueAt("EXISTEFSN", vb::Variant(row), vb::Null);
    }
    // The check is on the sum, so a running total that overflows throws even when each row was
    // finite.
    if (!std::isfinite(sum)) throw vb::VbError(vb::err::Overflow, "Overflow");
    SetProjectRValue(name, sum);
}

void CalcSNEffTotal(const std::string& /*name*/) {
    // Ignores its name and always writes SNEFFTOT.
    SetProjectRValue("SNEFFTOT", SumProjectRValues("EXISTEFSN"));
}

}  // namespace kv::calc
