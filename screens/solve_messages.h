#pragma once
// The one place where the outcome of a design-equation solve or evaluation becomes the message
// the user sees, and the store solves in the form the screens call them: a result code, with
// the reason's message shown.
#include <cstdint>
#include <string>
#include <vector>

#include "calc/equations.h"

namespace kv::screens {

inline constexpr const char* kMsgMathOverflow =
    "Math Overflow Error: One or more values out of range.";
inline constexpr const char* kMsgOutsideBounds = "Inputs outside of Equation Bounds!";
inline constexpr const char* kMsgMissingInputs = "ALL Other Variables Must Be Entered!";
inline constexpr const char* kMsgNotSolved =
    "No Solution Found: the equation could not be balanced for these inputs.";

// Returned when the solved value lay outside its range where the limit does not carry the
// traffic: the limit is stored, the message says so, and the equation is not balanced
// (EquationSolveCompleted stays false).
inline constexpr int16_t kSolveLimited = 1;

// kMsgMathOverflow with an OK button: what any calculation that cannot be computed shows.
void ShowMathOverflowError();

// The reliability conversions in the form the screens call them.
// zr is left unchanged (and the math-error message shown) when r has no ZR.
void GetReliabilityZR(double r, double& zr);
// 0 and r set on success; -1 with the refusal's message shown and r unchanged.
int16_t ZRToReliability(double& r, double zr);

// Shows what a store solve needs said: the reason of a refusal, or that a thickness was limited
// or raised to its minimum (which counts as solved). Returns 0 when solved (or an index without
// a case), kSolveLimited, or -1 when refused.
int16_t ShowSolveOutcome(const calc::StoreSolveResult& result);
// While held is set, the limit and minimum messages ShowSolveOutcome tells are added to it
// instead of shown at once, so that Solve For shows them once its status display shows how the
// solve ended; nullptr shows them at once again.
void HoldSolveMessages(std::vector<std::string>* held);

// "The thickness needed, 20.8 in, is outside 4 to 20 in; 20.0 in was stored." in the unit
// system in force; metric bounds and the stored thickness as stored ("101.6 to 508 mm").
std::string ThicknessLimitMessage(double needed, double lo, double hi, double stored);
// "The design traffic needs less than the 4 in minimum; 4.0 in was stored." in the unit system
// in force; in metric the minimum and the stored thickness as stored (101.6 mm).
std::string MinimumThicknessMessage(double lo, double stored);
// The minimum message of an overlay thickness stored at its minimum, which it names as its box
// shows it: "The design traffic needs less than the 2.00 in minimum; 2.00 in was stored." (in
// metric "50.80 mm").
std::string MinimumStoredMessage(const std::string& variable);
// The limit message of any solved variable, its values already in the units shown: "The
// <description> needed, <needed> <units>, is outside <lo> to <hi> <units>; <stored> <units> was
// stored.", each number in the variable's format; empty units leave no blank.
std::string RangeLimitMessage(const std::string& description, double needed, double lo, double hi,
                              double stored, const std::string& format, const std::string& units);

// The store solves with their message shown; the result as ShowSolveOutcome gives it.
int16_t SolveFlexibleEquation(int16_t index, const calc::FlexibleNames& names);
int16_t SolveRigidEquation(int16_t index, const calc::RigidNames& names);
// The same with the names in solver-index order.
int16_t SolveFlexibleEquation(int16_t index, const std::string& sn, const std::string& w18,
                              const std::string& r, const std::string& s0, const std::string& mr,
                              const std::string& po, const std::string& pt);
int16_t SolveRigidEquation(int16_t index, const std::string& d, const std::string& w18,
                           const std::string& r, const std::string& s0, const std::string& sc,
                           const std::string& ec, const std::string& j, const std::string& k,
                           const std::string& cd, const std::string& po, const std::string& pt);

// W18 of the equation ("FLEX"/"FLEXIBLE" at SN = x, "RIGID" at D = x; any case) with the
// current solve's ZR and the inputs read by name: flexible S0, MR, Po, Pt (rest unused), rigid
// S0, Sc, Ec, J, k, Cd, Po, Pt. On failure the math-error message is shown and w18 unchanged;
// another type does nothing.
void EvalDesignEquation(const std::string& type, double x, double& w18, const std::string& n1,
                        const std::string& n2, const std::string& n3, const std::string& n4,
                        const std::string& n5, const std::string& n6, const std::string& n7,
                        const std::string& n8);

}  // namespace kv::screens
