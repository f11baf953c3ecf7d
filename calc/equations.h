#pragma once
// The flexible and rigid design equations of the 1993 AASHTO guide: evaluation for W18 and a
// solve for any one variable from the others. The pure functions take plain numbers; the
// routines at the end read and write the project store by variable name and return a status;
// none of them shows anything (screens/solve_messages.h turns a status into its message).
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "calc/reliability.h"

namespace kv::sys {
class Clock;
}

namespace kv::calc {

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

// Inputs of each equation's W18, by name: mrPsi the soil resilient modulus, sc the modulus of
// rupture, ec the concrete's elastic modulus (psi), k in pci.
struct FlexibleInputs {
    double sn, zr, s0, mrPsi, po, pt;
};
struct RigidInputs {
    double d, zr, s0, sc, ec, j, k, cd, po, pt;
};

// W18 of the flexible equation at structural number sn; nullopt when it cannot be computed.
std::optional<double> FlexibleW18(const FlexibleInputs& in);
std::optional<double> FlexibleW18(double sn, double zr, double s0, double mr, double po, double pt);
// W18 of the rigid equation at slab thickness d; nullopt when it cannot be computed.
std::optional<double> RigidW18(const RigidInputs& in);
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

// The ZR of the current solve, read by the store evaluations.
double CurrentSolveZR();
void SetCurrentSolveZR(double zr);

// Variable names of each equation in solver-index order.
struct FlexibleNames {
    const char* sn;
    const char* w18;
    const char* r;
    const char* s0;
    const char* mr;
    const char* po;
    const char* pt;
};
struct RigidNames {
    const char* d;
    const char* w18;
    const char* r;
    const char* s0;
    const char* sc;
    const char* ec;
    const char* j;
    const char* k;
    const char* cd;
    const char* po;
    const char* pt;
};

// The variables of the new rigid design's equation and of the whitetopping overlay's; the
// design and overlay screens solve them and the reports print their minimum notes from them.
inline constexpr RigidNames kNewRigidNames{.d = "DEPTH",
                                           .w18 = "RIGE18",
                                           .r = "RIGREL",
                                           .s0 = "RIGDEV",
                                           .sc = "MR",
                                           .ec = "EC",
                                           .j = "J",
                                           .k = "K",
                                           .cd = "C",
                                           .po = "RIGPO",
                                           .pt = "RIGPT"};
inline constexpr RigidNames kWhitetoppingNames{.d = "WTDEPTH",
                                               .w18 = "RIGE18",
                                               .r = "OLRIGREL",
                                               .s0 = "OLRIGDEV",
                                               .sc = "OLMR",
                                               .ec = "OLEC",
                                               .j = "OLJ",
                                               .k = "EXISTK",
                                               .cd = "EXISTC",
                                               .po = "OLFUTPO",
                                               .pt = "OLFUTPT"};

// What a store solve did. A solved value outside its limits is stored at the limit: raised to
// the minimum it counts as solved and is `raised` (also when the traffic is carried by less
// than the minimum thickness); lowered to the maximum it is `limited` (the traffic is not
// carried), with the value `needed` and the limits.
struct StoreSolveResult {
    SolveStatus status = SolveStatus::NoCase;
    bool limited = false;
    bool raised = false;
    double needed = 0.0;
    double stored = 0.0;
    double lo = 0.0;
    double hi = 0.0;
};

// Solve for the variable at index: reads the others from the store and stores the result under
// the unknown's name; nothing is stored unless the status is Solved. A solved slab thickness is
// kept to 4..20 in. EquationSolveCompleted is set when the solve ran to its end (Solved and not
// limited, or NoCase) and cleared otherwise.
StoreSolveResult SolveFlexibleInStore(int index, const FlexibleNames& names);
StoreSolveResult SolveRigidInStore(int index, const RigidNames& names);

// W18 at SN = sn (flexible) or D = d (rigid) with the current solve's ZR and the other inputs
// read by name (the unknown's and W18's own names are unused); nullopt when it cannot be
// computed.
std::optional<double> FlexibleW18InStore(double sn, const FlexibleNames& names);
std::optional<double> RigidW18InStore(double d, const RigidNames& names);

}  // namespace kv::calc
