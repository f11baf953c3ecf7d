#pragma once
// Deflection back-calculation per test point and the averages over the test points.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/vb/variant.h"

namespace kv::calc {

// Pure arithmetic (deflections in mils, loads in lb, lengths in inches). std::nullopt means the
// point lacks the data the result needs (the result is cleared). Where an equation has no value
// these throw vb::VbError 5 (invalid procedure call) or 6 (overflow), as the first version's
// runtime.

// Basin AREA, limited to 0.01 .. 99.99; nullopt unless all four deflections are non-zero.
std::optional<double> DeflectionBasinArea(double d0, double d12, double d24, double d36);
// Centre deflection less the compression of the AC layer; 0 when acModulus or load is 0.
double CorrectedCentreDeflection(double d0, double acModulus, double load, bool bonded,
                                 double acThickness);
// The AREA of a basin as flat as under a rigid plate: no slab on a subgrade gives this AREA or
// more, so such a basin has no radius of relative stiffness.
inline constexpr double kRigidPlateArea = 36.0;
// Radius of relative stiffness l, limited to 1 .. 200; nullopt unless 0 < area < kRigidPlateArea.
std::optional<double> RadiusOfRelativeStiffness(double area);
// Dynamic k (pci) of a plate of radius a under load p, limited to 10 .. 4000 (the caller checks
// the inputs for 0).
double DynamicK(double load, double d0, double l, double radius);
// Static k = dynamic k / 2 limited to 10 .. 2000; nullopt for a result of 0.
std::optional<double> StaticK(double dynamicK);
// Slab modulus (ksi), limited to 100 .. 10000; nullopt unless all four inputs are non-zero.
std::optional<double> SlabModulus(double l, double poisson, double dynamicK, double depth);
// Subgrade resilient modulus (psi), no limits; nullopt unless dr, r, load, d0 and the correction
// factor are non-zero (a factor of 0 leaves no modulus for the Ep search to divide by).
std::optional<double> SubgradeModulus(double dr, double r, double load, double correction,
                                      double d0);

// Where a back-calculated result lies against the limits it is held to: inside them, or held at
// the lower or the upper one because its equation gives a value beyond it.
enum class LimitHit { None, Lower, Upper };

// The limits the stored results of one slab test point were held at, each found again from the
// stored values it was computed from; None for an empty result.
struct SlabPointLimits {
    LimitHit l = LimitHit::None;
    LimitHit dynamicK = LimitHit::None;
    LimitHit staticK = LimitHit::None;
    LimitHit modulus = LimitHit::None;
    // Composite: the AC correction (mils) when the point's d0 does not exceed it, so that its
    // AREA is no basin's; nullopt otherwise.
    std::optional<double> acCorrection;
    // The point has l and k but no Ec because no slab thickness is stored.
    bool noSlabThickness = false;
};
// The rigid point (AREA, BACKL, DYNK, STATK, NDTE) or, composite, the one of the composite
// screen (AREAC, BACKLC, DYNKC, STATKC, NDTEC) of the row and second index.
SlabPointLimits SlabPointLimitsAt(bool composite, int16_t row, const vb::Variant& second);

// Centre deflection (mils) of the two-layer system of the effective-modulus iteration.
double TwoLayerCentreDeflection(double load, double radius, double thickness, double ep,
                                double subgradeModulus);
struct EffectiveModulusResult {
    double modulus = 0;      // the last estimate
    int halvings = 0;        // times the estimate was moved
    bool undefined = false;  // a pass had no value; modulus is the estimate it started from
    // The bound the search ended at because no Ep inside the bounds reproduces d0.
    LimitHit limit = LimitHit::None;
};
// Bisection for the pavement modulus Ep in 5000 .. 2000000 that reproduces the measured centre
// deflection d0 within 0.01 mils; at most 25 passes. subgradeModulus is NDTRM / C.
EffectiveModulusResult EffectivePavementModulus(double load, double radius, double thickness,
                                                double subgradeModulus, double d0);
// Lower when even the softest pavement of the search (Ep 5000) deflects less than d0 by 0.01
// mils or more, Upper when even the stiffest (2000000) deflects more; None otherwise, also when
// the deflection has no value. The centre deflection falls as Ep rises, so that the search then
// ends at that bound.
LimitHit EffectiveModulusSearchLimit(double load, double radius, double thickness,
                                     double subgradeModulus, double d0);

// Why the stored Ep of one flexible test point may not be a back-calculated one.
struct EffectiveModulusLimit {
    LimitHit limit = LimitHit::None;  // as EffectiveModulusSearchLimit
    // NDTEFFD is 0: every Ep gives the same deflection, so that the point has no Ep.
    bool noThickness = false;
    // NDTRMC is 0 (held by a file written before 0 was refused) although the point has the
    // inputs of a subgrade modulus: neither Mr nor Ep follows from it.
    bool noCorrection = false;
};
// From the point's stored inputs as "NDTEFFEP" reads them; nothing for a point that lacks the
// other inputs of an Ep, or has none although it has a thickness and a correction factor.
EffectiveModulusLimit EffectiveModulusLimitAt(int16_t row, const vb::Variant& second);

void CalcAvgNDTRM(const std::string& name);
void CalcAvgNDTEffEp(const std::string& name);
void CalcAvgBackL(const std::string& name);
void CalcAvgStatK(const std::string& name);
void CalcAvgBackLC(const std::string& name);
void CalcAvgStatKC(const std::string& name);
void CalcAvgNDTEC(const std::string& name);
void CalcAvgNDTE(const std::string& name);

void CalcNDTRM(const std::string& name, int16_t row, const vb::Variant& second);
void CalcNDTEffEp(const std::string& name, int16_t row, const vb::Variant& second);
void CalcArea(const std::string& name, int16_t row, const vb::Variant& second);
void CalcBackL(const std::string& name, int16_t row, const vb::Variant& second);
void CalcDynK(const std::string& name, int16_t row, const vb::Variant& second);
void CalcStatK(const std::string& name, int16_t row, const vb::Variant& second);
void CalcNDTE(const std::string& name, int16_t row, const vb::Variant& second);
void CalcAreaC(const std::string& name, int16_t row, const vb::Variant& second);
void CalcBackLC(const std::string& name, int16_t row, const vb::Variant& second);
void CalcStatKC(const std::string& name, int16_t row, const vb::Variant& second);
void CalcDynKC(const std::string& name, int16_t row, const vb::Variant& second);
void CalcNDTEC(const std::string& name, int16_t row, const vb::Variant& second);

}  // namespace kv::calc
