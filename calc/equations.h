#pragma once
// The flexible and rigid design equations of the 1993 AASHTO guide: evaluation for W18 and a
// solve for any one variable from the others. The pure functions take plain numbers; the
// routines at the end read and write the project store by variable name.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "calc/reliability.h"

namespace kv::sys {
class Clock;
}

namespace kv::calc {

inline constexpr const char* kMsgMissingInputs = "ALL Other Variables Must Be Entered!";
inline constexpr const char* kMsgNotSolved =
    "No Solution Found: the equation could not be balanced for these inputs.";

// Wall-clock limit of a bisection, seconds.
inline constexpr double kSolveTimeLimit = 12.0;

// Flexible values in solver-index order (index 1 = element 0).
enum FlexIndex : int { kFlexSN = 1, kFlexW18, kFlexR, kFlexS0, kFlexMR, kFlexPo, kFlexPt };
using FlexibleValues = std::array<double, 7>;
// Rigid values in solver-index order.
enum RigidIndex : int {
    kRigD = 1,
    kRigW18,
    kRigR,
    kRigS0,
    kRigSc,
    kRigEc,
    kRigJ,
    kRigK,
    kRigCd,
    kRigPo,
    kRigPt
};
using RigidValues = std::array<double, 11>;

// W18 above 100 rounded to whole hundreds (a remainder of 51 or more rounds up).
double RoundW18(double w18);

// W18 of the flexible equation at structural number sn; nullopt when it cannot be computed.
std::optional<double> FlexibleW18(double sn, double zr, double s0, double mr, double po, double pt);
// W18 of the rigid equation at slab thickness d; nullopt when it cannot be computed.
std::optional<double> RigidW18(double d, double zr, double s0, double sc, double ec, double j,
                               double k, double cd, double po, double pt);

enum class SolveStatus {
    Solved,         // value holds the unknown
    NoCase,         // an index the equation has no case for: nothing computed
    MissingInputs,  // another variable is 0
    OutsideBounds,  // inputs outside the equation's range, or no solution in the bracket
    MathError,      // a logarithm, division or power that cannot be computed
    NotSolved,      // the bisection ran out of time or cannot meet its tolerance
};
struct SolveResult {
    SolveStatus status = SolveStatus::NoCase;
    double value = 0.0;  // the unknown, when solved
    double zr = 0.0;     // ZR used by the solve (or found, when solving for reliability)
};

// Solves the equation for the variable at index (1-based) from the other values; the unknown's
// own value is never used. The bisections (SN, D, and the rigid Pt) stop after limit seconds of
// clock time.
SolveResult SolveFlexible(int index, const FlexibleValues& values, sys::Clock& clock,
                          double limit = kSolveTimeLimit);
SolveResult SolveRigid(int index, const RigidValues& values, sys::Clock& clock,
                       double limit = kSolveTimeLimit);

// ---- Store routines ----

// True when the last solve ran to its end with a result (or an index without a case).
extern bool EquationSolveCompleted;

// The ZR of the current solve, read by EvalDesignEquation.
double CurrentSolveZR();
void SetCurrentSolveZR(double zr);

// Returned by the store solves when the solved value lay above its limit: the limit is stored,
// the message says so, and the equation is not balanced (EquationSolveCompleted stays false).
inline constexpr int16_t kSolveLimited = 1;

// Solve for the variable at index; the names in solver-index order. Reads the others from the
// store, stores the result under the unknown's name. 0 when solved, -1 otherwise (with the
// reason's message shown and nothing stored). A solved slab thickness is kept to 4..20 in: one
// raised to 4 in counts as solved, one lowered to 20 in gives kSolveLimited.
int16_t SolveFlexibleEquation(int16_t index, const std::string& sn, const std::string& w18,
                              const std::string& r, const std::string& s0, const std::string& mr,
                              const std::string& po, const std::string& pt);
int16_t SolveRigidEquation(int16_t index, const std::string& d, const std::string& w18,
                           const std::string& r, const std::string& s0, const std::string& sc,
                           const std::string& ec, const std::string& j, const std::string& k,
                           const std::string& cd, const std::string& po, const std::string& pt);

// W18 of the equation ("FLEX"/"FLEXIBLE" at SN = x, "RIGID" at D = x; any case) with the
// current solve's ZR and the inputs read by name: flexible S0, MR, Po, Pt (rest unused), rigid
// S0, Sc, Ec, J, k, Cd, Po, Pt. On failure the math-error message is shown and w18 unchanged.
void EvalDesignEquation(const std::string& type, double x, double& w18, const std::string& n1,
                        const std::string& n2, const std::string& n3, const std::string& n4,
                        const std::string& n5, const std::string& n6, const std::string& n7,
                        const std::string& n8);

}  // namespace kv::calc
