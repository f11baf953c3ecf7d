#pragma once
// Calculation dispatch: a calculation key selects one routine, which reads its inputs from the
// project store and writes its result back.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/vb/variant.h"

namespace kv::calc {

using vb::Variant;

// What the calculations need of the current screen: the text of its hidden Dim2 box
// (nullopt when the current screen has no such box).
class ScreenContext {
  public:
    virtual ~ScreenContext() = default;
    virtual std::optional<std::string> CurrentDim2() const = 0;
};
// The context in force (default: no current screen); the screen engine installs its own.
ScreenContext& screenContext();
ScreenContext* SetScreenContext(ScreenContext* context);  // returns the previous one

// ln(10); set by InitCalcConstants.
extern double Ln10;
void InitCalcConstants();

// Scalar keys; a Null key or an unknown key does nothing. Failures of a routine reach the caller.
void CalcVariable(const std::string& name, const Variant& key);
// Label of a per-row routine's skipped failure.
inline constexpr const char* kRowCalculationStep = "row calculation";
// Per-row keys; continues after any failure (nothing is shown; the failure goes to the sink).
void CalcRowVariable(const std::string& name, const Variant& row, const Variant& second,
                     const std::string& key);
// A per-row key over several rows as one computation: one transaction, and inputs that every
// row shares read once where the routine has such inputs. Each row ends as CalcRowVariable
// would leave it.
void CalcRowVariables(const std::string& name, const std::vector<Variant>& rows,
                      const Variant& second, const std::string& key);

// The keys each dispatcher acts on, in the order it compares them.
std::vector<std::string> DispatchedScalarKeys();
std::vector<std::string> DispatchedRowKeys();

// x limited to [lo, hi]; exactly 0 stays 0; lo above hi yields hi.
void ApplyLimits(double& x, double lo, double hi);
double ClampValue(double x, double lo, double hi);

}  // namespace kv::calc
