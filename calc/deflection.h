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
// Subgrade resilient modulus (psi), no limits; nullopt unless dr, r, load and d0 are non-zero.
std::optional<double> SubgradeModulus(double dr, double r, double load, double correction,
                                      double d0);

// Centre deflection (mils) of the two-layer system of the effective-modulus iteration.
double TwoLayerCentreDeflection(double load, double radius, double thickness, double ep,
                                double subgradeModulus);
struct EffectiveModulusResult {
    double modulus = 0;      // the last estimate
    int halvings = 0;        // times the estimate was moved
    bool undefined = false;  // a pass had no value; modulus is the estimate it started from
};
// Bisection for the pavement modulus Ep in 5000 .. 2000000 that reproduces the measured centre
// deflection d0 within 0.01 mils; at most 25 passes. subgradeModulus is NDTRM / C.
EffectiveModulusResult EffectivePavementModulus(double load, double radius, double thickness,
                                                double subgradeModulus, double d0);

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
