#pragma once
// Overlay thickness equations and the existing-layer structural numbers.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/vb/variant.h"

namespace kv::calc {

// Keyed routines: read their inputs from the project store and write one result.
void CalcBOLEffDepth(const std::string& name);
void CalcBOLDepth(const std::string& name);
void CalcUBOLEffDepth(const std::string& name);
void CalcUBOLDepth(const std::string& name);
void CalcACACEffSN(const std::string& name);
void CalcACACPCEffD(const std::string& name);
void CalcACACPCOverlayThick(const std::string& name);
void CalcACACThick(const std::string& name);
void CalcACCSEffSN(const std::string& name);
void CalcACCSThick(const std::string& name);
void CalcACPCEffD(const std::string& name);
void CalcACPCOverlayThick(const std::string& name);
void CalcExistEffSNSum(const std::string& name);
void CalcBOLFutDepth(const std::string& name);
void CalcUBOLFutDepth(const std::string& name);
void CalcACCSFutSN(const std::string& name);
void CalcACACFutSN(const std::string& name);
void CalcSNEffTotal(const std::string& name);
void CalcExistEffSN(const std::string& name, int16_t row, const vb::Variant& second);

// An overlay thickness stored at a limit of its range instead of the thickness computed.
struct ThicknessLimit {
    double needed = 0.0;
    double lo = 0.0;
    double hi = 0.0;
    double stored = 0.0;
    bool raised = false;  // raised to a minimum above 0 (a thicker, so safe, overlay)
    std::string name;     // the variable stored
};
// The last overlay thickness the keyed routines stored below the thickness needed (lowered to
// the maximum) or raised to a minimum above 0, cleared by the call; nullopt when none was since
// the last call.
std::optional<ThicknessLimit> TakeThicknessLimit();

// The equations on plain numbers (inches, structural numbers), limits applied. Each throws
// vb::VbError (overflow) instead of returning a value that is not finite.
namespace overlay {

// Effective SN from the deflection estimate and the condition-survey estimate (0 = not made):
// the one that was made, the smaller when both were, else 0.
double EffectiveSN(double ndt, double condition);
// AC overlay thickness (SNf - SNeff) / a, 0..30; 0 when a is 0.
double AcOverlayThickness(double futureSN, double effectiveSN, double layerCoefficient);
// Future SN from an AC overlay thickness: SNeff + a x D, 0..30.
double FutureSN(double effectiveSN, double layerCoefficient, double thickness);
// Effective SN of a fractured slab on its base, 0.25..15.
double FracturedSlabEffectiveSN(double slabThickness, double slabCoefficient, double slabDrainage,
                                double baseThickness, double baseCoefficient, double baseDrainage);
// Effective slab thickness: slab thickness times the adjustment factors, 0..20.
double EffectiveSlabThickness(double slabThickness, double factor1, double factor2 = 1.0,
                              double factor3 = 1.0);
// Effective thickness of an AC/PCC composite: D x Fjc x Fdur + (Dac / 2) x Fac, 0..20.
double CompositeEffectiveThickness(double slabThickness, double fjc, double fdur,
                                   double acThickness, double fac);
// A-factor of an AC overlay of PCC for the thickness deficiency d = Df - Deff.
double AFactor(double deficiency);
// AC overlay of PCC: A x (Df - Deff), 0..30.
double AcOverlayOfPccThickness(double futureThickness, double effectiveThickness);
// Bonded PCC overlay: Df - Deff, 2..20; and the inverse Dol + Deff, 4..20.
double BondedOverlayThickness(double futureThickness, double effectiveThickness);
double BondedFutureThickness(double overlayThickness, double effectiveThickness);
// Unbonded PCC overlay: sqrt(Df^2 - Deff^2), 4..20 (4 when not positive); and the inverse.
double UnbondedOverlayThickness(double futureThickness, double effectiveThickness);
double UnbondedFutureThickness(double overlayThickness, double effectiveThickness);
// Structural number of one existing layer: thickness x drainage x layer coefficient.
double LayerSN(double thickness, double drainage, double layerCoefficient);

}  // namespace overlay

}  // namespace kv::calc
