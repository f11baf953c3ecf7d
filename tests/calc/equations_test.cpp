// Design equations: reliability table, W18 rounding, solving for every variable.
#include "calc/equations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "calc/dispatch.h"
#include "platform/db/database.h"
#include "platform/sys/dialogs.h"
#include "platform/sys/environment.h"
#include "store/globals.h"
#include "store/project_store.h"
#include "support/template_work_file.h"

namespace kv::calc {
namespace {

// A clock that moves on by a fixed step every time it is read.
class SteppingClock : public sys::Clock {
  public:
    // Starts at 1000 s, adds the step before each reading and counts the reads. With a step of 0
    // time stands still, so any end of a search comes from the search itself.
    explicit SteppingClock(double step = 0.0) : step_(step) {}
    double Seconds() override {
        now_ += step_;
        ++reads;
        return now_;
    }
    int reads = 0;

  private:
    double step_;
    double now_ = 1000.0;
};

// Unwraps ReliabilityZR without a check; this file calls it only with reliabilities the table
// covers.
double ZR(double r) {
    return *ReliabilityZR(r);
}

// ---- Reliability ----

TEST(Reliability, ZRFromReliability) {
    struct Case {
        double r, zr;
    };
    // Table rows come back exactly, and values between rows are interpolated linearly. 99.5 lies
    // 0.5 of the 0.9 from 99 to 99.9, so -2.327 + 0.5 × (-0.763) / 0.9 = -2.75089. Below 50 the
    // sign flips: 40 gives 0.253 where 60 gives -0.253.
    const Case cases[] = {
        {95, -1.645},
        {77.5, -0.7575},
        {99.5, -2.327 + 0.5 * (-3.090 + 2.327) / 0.9},
        {40, 0.253},
        {50, 0.0},
        {60, -0.253},
        {90.5, -1.311},
        {99.99, -3.75},
        {99, -2.327},
        {99.9, -3.090},
        {99.95, -3.090 + 0.05 * (-3.75 + 3.090) / 0.09},
    };
    for (const Case& c : cases) {
        auto zr = ReliabilityZR(c.r);
        ASSERT_TRUE(zr.has_value()) << c.r;
        EXPECT_NEAR(*zr, c.zr, 1e-9) << c.r;
    }
    // The guide's 99.9 % row: 99.5 % lies between 99 and 99.9, not 99 and 99.99.
    EXPECT_NEAR(*ReliabilityZR(99.5), -2.75089, 1e-5);
}

TEST(Reliability, ZRFromReliabilityRefusesOutsideTable) {
    // 100, 120, NaN and infinity all yield no ZR.
    for (double r : {100.0, 120.0, std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(ReliabilityZR(r).has_value()) << r;
    }
}

TEST(Reliability, ReliabilityFromZR) {
    struct Case {
        double zr;
        ZRRefusal refusal;
        double r;
    };
    // The inverse interpolates the same rows. -3.7 lies 0.61 of the 0.66 from -3.090 to -3.75,
    // giving 99.9 + 0.09 × 0.61 / 0.66 ≈ 99.983. A positive ZR is OutsideBounds, while -3.75
    // itself, anything beyond it and NaN are MathOverflow.
    const Case cases[] = {
        {-0.75, ZRRefusal::None, 77.2754},
        {0.0, ZRRefusal::None, 50.0},
        {-1.645, ZRRefusal::None, 95.0},
        {-3.7, ZRRefusal::None, 99.9 + 0.09 * (-3.7 + 3.090) / (-3.75 + 3.090)},
        {-3.090, ZRRefusal::None, 99.9},
        {-2.7, ZRRefusal::None, 99.0 + 0.9 * (-2.7 + 2.327) / (-3.090 + 2.327)},
        {0.1, ZRRefusal::OutsideBounds, 0},
        {-3.75, ZRRefusal::MathOverflow, 0},
        {-5.0, ZRRefusal::MathOverflow, 0},
        {std::numeric_limits<double>::quiet_NaN(), ZRRefusal::MathOverflow, 0},
    };
    for (const Case& c : cases) {
        ReliabilityFromZR res = ReliabilityForZR(c.zr);
        EXPECT_EQ(res.refusal, c.refusal) << c.zr;
        // A success must carry a reliability, and a refusal must carry none.
        if (c.refusal == ZRRefusal::None) {
            ASSERT_TRUE(res.r.has_value());
            EXPECT_NEAR(*res.r, c.r, 1e-4) << c.zr;
        } else {
            EXPECT_FALSE(res.r.has_value());
        }
    }
}

TEST(Reliability, BothDirectionsAgreeOnTablePoints) {
    // 99.99 is left out because the inverse refuses its ZR of -3.75.
    for (double r : {50.0, 60.0, 70.0, 75.0, 80.0, 85.0, 90.0, 91.0, 92.0, 93.0, 94.0, 95.0, 96.0,
                     97.0, 98.0, 99.0, 99.9}) {
        auto back = ReliabilityForZR(ZR(r));
        ASSERT_TRUE(back.r.has_value()) << r;
        EXPECT_NEAR(*back.r, r, 1e-9);
    }
}

// ---- Evaluation ----

TEST(DesignEquation, W18Rounding) {
    struct Case {
        double in, out;
    };
    // Values up to 100 pass unchanged (99.5, 100, 0.25). Larger values go to whole hundreds with
    // halves rounding down: 12350 gives 12300, 12351 gives 12400, 150 gives 100 and 151 gives 200.
    const Case cases[] = {{12350, 12300}, {12351, 12400}, {99.5, 99.5},         {100, 100},
                          {150, 100},     {151, 200},     {2838590.5, 2838600}, {0.25, 0.25}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(RoundW18(c.in), c.out) << c.in;
}

TEST(DesignEquation, FlexibleWorkedValue) {
    // SN 5, R 95, S0 0.45, MR 5000, Po 4.2 and Pt 2.5 give 2,838,600 after rounding to hundreds.
    auto w = FlexibleW18(5, ZR(95), 0.45, 5000, 4.2, 2.5);
    ASSERT_TRUE(w.has_value());
    EXPECT_DOUBLE_EQ(*w, 2838600);
}

TEST(DesignEquation, FailuresGiveNoValue) {
    // Po not above Pt, non-positive MR, a slab too thin for the equation, k of 0.
    EXPECT_FALSE(FlexibleW18(5, ZR(95), 0.45, 5000, 2.5, 2.5).has_value());
    EXPECT_FALSE(FlexibleW18(5, ZR(95), 0.45, 0, 4.2, 2.5).has_value());
    EXPECT_FALSE(FlexibleW18(-1, ZR(95), 0.45, 5000, 4.2, 2.5).has_value());
    // A ZR of 1e306 with S0 10 overflows and gives no value.
    EXPECT_FALSE(FlexibleW18(5, 1e306, 10, 5000, 4.2, 2.5).has_value());
    // RigidW18 takes D, ZR, S0, Sc, Ec, J, k, Cd, Po and Pt in that order. The last call, which
    // succeeds, differs from the two before it only in k or in Pt.
    EXPECT_FALSE(RigidW18(2, ZR(95), 0.35, 650, 4e6, 3.2, 500, 1, 4.5, 2.5).has_value());
    EXPECT_FALSE(RigidW18(10, ZR(95), 0.35, 650, 4e6, 3.2, 0, 1, 4.5, 2.5).has_value());
    EXPECT_FALSE(RigidW18(10, ZR(95), 0.35, 650, 4e6, 3.2, 100, 1, 4.5, 4.5).has_value());
    EXPECT_TRUE(RigidW18(10, ZR(95), 0.35, 650, 4e6, 3.2, 100, 1, 4.5, 2.5).has_value());
}

// ---- Solving: round trips over a grid of inputs ----

double FlexW18At(const FlexibleValues& v) {
    // Solver order is 1-based, with SN or D at 1, W18 at 2 and R at 3. The helpers therefore skip
    // v[1] and turn v[2] into ZR.
    return *FlexibleW18(v[0], ZR(v[2]), v[3], v[4], v[5], v[6]);
}
double RigW18At(const RigidValues& v) {
    return *RigidW18(v[0], ZR(v[2]), v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]);
}

// Values in solver order, the unknown's box empty (0) or filled; W18 second.
using Values = std::vector<double>;

// Copies the first a.size() values into a value-initialized array; the caller must supply at least
// that many.
template <typename Array>
Array ToArray(const Values& v) {
    Array a{};
    std::copy_n(v.begin(), a.size(), a.begin());
    return a;
}

// Balanced points of the flexible equation over a grid of inputs.
std::vector<Values> FlexibleGrid() {
    // The grid has 3 × 3 × 2 × 2 × 2 = 72 points with Po fixed at 4.2. W18 is computed from the
    // other values, so each point balances the equation by construction.
    std::vector<Values> grid;
    for (double sn : {4.0, 5.0, 6.5})
        for (double r : {85.0, 95.0, 99.0})
            for (double s0 : {0.35, 0.49})
                for (double mr : {5000.0, 12000.0})
                    for (double pt : {2.0, 2.5}) {
                        FlexibleValues v{sn, 0, r, s0, mr, 4.2, pt};
                        v[1] = FlexW18At(v);
                        grid.emplace_back(v.begin(), v.end());
                    }
    return grid;
}

// Balanced points of the rigid equation over a grid of inputs.
std::vector<Values> RigidGrid() {
    // The grid has 3 × 2 × 2 × 2 × 2 × 2 × 2 = 192 points, with S0 0.35, J 3.2 and Po 4.5 held
    // fixed and W18 computed from the rest.
    std::vector<Values> grid;
    for (double d : {7.0, 10.0, 13.0})
        for (double r : {80.0, 95.0})
            for (double sc : {550.0, 700.0})
                for (double ec : {3.5e6, 5e6})
                    for (double k : {80.0, 300.0})
                        for (double cd : {0.9, 1.1})
                            for (double pt : {2.0, 2.5}) {
                                RigidValues v{d, 0, r, 0.35, sc, ec, 3.2, k, cd, 4.5, pt};
                                v[1] = RigW18At(v);
                                grid.emplace_back(v.begin(), v.end());
                            }
    return grid;
}

// Each variable of a balanced point, emptied and solved for, comes back near the point and
// balances the equation again; W18 comes back exactly.
TEST(DesignEquation, SolveForEachVariableMeetsTarget) {
    // Binds each grid to its solver and its W18 evaluator, so one loop serves both equations.
    struct Equation {
        const char* what;
        std::vector<Values> grid;
        std::function<SolveResult(int, const Values&, sys::Clock&)> solve;
        std::function<double(const Values&)> w18;
    };
    const Equation equations[] = {
        {"flexible", FlexibleGrid(),
         [](int index, const Values& v, sys::Clock& clock) {
             return SolveFlexible(index, ToArray<FlexibleValues>(v), clock);
         },
         [](const Values& v) { return FlexW18At(ToArray<FlexibleValues>(v)); }},
        {"rigid", RigidGrid(),
         [](int index, const Values& v, sys::Clock& clock) {
             return SolveRigid(index, ToArray<RigidValues>(v), clock);
         },
         [](const Values& v) { return RigW18At(ToArray<RigidValues>(v)); }},
    };
    // Pins the index values the loop relies on: index 1 is SN or D and index 2 is W18.
    static_assert(kFlexW18 == 2 && kRigW18 == 2 && kFlexSN == 1 && kRigD == 1);
    // With step 0 the clock never moves, so no solve in this test ends on the time limit.
    SteppingClock clock;
    for (const Equation& e : equations) {
        SCOPED_TRACE(e.what);
        for (const Values& base : e.grid) {
            const double target = base[1];
            // A target of at least 100,000 has a tolerance of target / 1000 ≥ 100, a whole
            // rounding step, so the rounded W18 cannot keep the search from meeting it.
            ASSERT_GE(target, 100000.0);
            for (int index = 1; index <= static_cast<int>(base.size()); ++index) {
                Values v = base;
                v[index - 1] = 0.0;  // the unknown's box is empty
                // Each variable in turn is the unknown, with all the others filled from the
                // balanced point.
                SolveResult res = e.solve(index, v, clock);
                ASSERT_EQ(res.status, SolveStatus::Solved)
                    << "index " << index << " first value " << base[0];
                v[index - 1] = res.value;
                if (index == 2) {
                    // Solving for W18 evaluates the equation with the same rounding that built the
                    // target, so the match is exact.
                    EXPECT_DOUBLE_EQ(res.value, target);
                } else {
                    // The other variables are found by search, so the equation need only balance
                    // within target / 1000.
                    EXPECT_LT(std::fabs(e.w18(v) - target), target / 1000.0)
                        << "index " << index << " value " << res.value;
                    // The grid point itself balances the equation: the answer lies near it.
                    EXPECT_NEAR(res.value, base[index - 1], 0.05 * std::fabs(base[index - 1]))
                        << "index " << index;
                }
            }
        }
    }
}

TEST(DesignEquation, SolversReadTheGuides999Row) {
    // W18 computed with the guide's ZR of 99.9 % solves back to 99.9 % on both equations, and
    // solving W18 at 99.9 % uses that ZR.
    SteppingClock clock;
    // -3.090 is the ZR the table gives for 99.9 %.
    const double flexW18 = *FlexibleW18(6, -3.090, 0.45, 5000, 4.2, 2.5);
    // R is the unknown (index kFlexR, its box 0), and the solver must land on 99.9.
    SolveResult flex = SolveFlexible(kFlexR, {6, flexW18, 0, 0.45, 5000, 4.2, 2.5}, clock);
    ASSERT_EQ(flex.status, SolveStatus::Solved);
    EXPECT_NEAR(flex.value, 99.9, 0.001);
    SolveResult w = SolveFlexible(kFlexW18, {6, 0, 99.9, 0.45, 5000, 4.2, 2.5}, clock);
    ASSERT_EQ(w.status, SolveStatus::Solved);
    // The result reports the ZR it used, which must be the table's value for 99.9.
    EXPECT_DOUBLE_EQ(w.zr, -3.090);
    EXPECT_DOUBLE_EQ(w.value, flexW18);

    // The rigid equation gets the same check: W18 built with -3.090 must solve back to 99.9.
    const double rigW18 = *RigidW18(11, -3.090, 0.35, 650, 4e6, 3.2, 100, 1, 4.5, 2.5);
    SolveResult rig =
        SolveRigid(kRigR, {11, rigW18, 0, 0.35, 650, 4e6, 3.2, 100, 1, 4.5, 2.5}, clock);
    ASSERT_EQ(rig.status, SolveStatus::Solved);
    EXPECT_NEAR(rig.value, 99.9, 0.001);
}

TEST(DesignEquation, WorkedFlexibleSolveBothWays) {
    SteppingClock clock;
    FlexibleValues v{5, 0, 95, 0.45, 5000, 4.2, 2.5};
    // Solving for W18 reproduces the worked value of 2,838,600.
    SolveResult w = SolveFlexible(kFlexW18, v, clock);
    ASSERT_EQ(w.status, SolveStatus::Solved);
    EXPECT_DOUBLE_EQ(w.value, 2838600);

    v = {0, 2838600, 95, 0.45, 5000, 4.2, 2.5};
    // Solving SN back from that traffic gives 5 within 0.01 and balances within 2838.6, one
    // thousandth of the target.
    SolveResult sn = SolveFlexible(kFlexSN, v, clock);
    ASSERT_EQ(sn.status, SolveStatus::Solved);
    EXPECT_NEAR(sn.value, 5.0, 0.01);
    v[0] = sn.value;
    EXPECT_LT(std::fabs(FlexW18At(v) - 2838600), 2838.6);
}

// ---- Refusals and failures ----

TEST(DesignEquation, EveryOtherVariableMustBeEntered) {
    // Every pairing of an unknown with one other emptied box returns MissingInputs. The loops
    // assume the index constants run without gaps from kFlexSN to kFlexPt and from kRigD to
    // kRigPt.
    SteppingClock clock;
    const FlexibleValues flex = ToArray<FlexibleValues>(FlexibleGrid().front());
    for (int unknown = kFlexSN; unknown <= kFlexPt; ++unknown) {
        for (int missing = kFlexSN; missing <= kFlexPt; ++missing) {
            if (missing == unknown) continue;
            FlexibleValues v = flex;
            v[missing - 1] = 0.0;
            EXPECT_EQ(SolveFlexible(unknown, v, clock).status, SolveStatus::MissingInputs)
                << unknown << "/" << missing;
        }
    }
    const RigidValues rig = ToArray<RigidValues>(RigidGrid().front());
    for (int unknown = kRigD; unknown <= kRigPt; ++unknown) {
        for (int missing = kRigD; missing <= kRigPt; ++missing) {
            if (missing == unknown) continue;
            RigidValues v = rig;
            v[missing - 1] = 0.0;
            EXPECT_EQ(SolveRigid(unknown, v, clock).status, SolveStatus::MissingInputs)
                << unknown << "/" << missing;
        }
    }
}

TEST(DesignEquation, IndexWithoutCaseComputesNothing) {
    SteppingClock clock;
    // The flexible solver has seven variables and the rigid one eleven, so 0, -1, 8 and 12 fall
    // outside and give NoCase.
    for (int index : {0, 8, -1}) {
        EXPECT_EQ(
            SolveFlexible(index, ToArray<FlexibleValues>(FlexibleGrid().front()), clock).status,
            SolveStatus::NoCase);
    }
    for (int index : {0, 12}) {
        EXPECT_EQ(SolveRigid(index, ToArray<RigidValues>(RigidGrid().front()), clock).status,
                  SolveStatus::NoCase);
    }
}

TEST(DesignEquation, RefusalsAndMathErrors) {
    SteppingClock clock;
    struct FlexCase {
        const char* what;
        int index;
        FlexibleValues v;
        SolveStatus status;
    };
    // MathError and OutsideBounds are told apart. R 50 has ZR 0 (see the table test), which the S0
    // solve divides by. When solving R, 1000 ESAL needs a ZR beyond -3.75 and is MathError, like
    // ReliabilityForZR's MathOverflow. 1e12 needs a positive ZR and is OutsideBounds, like that
    // function's positive refusal.
    const FlexCase flex[] = {
        {"Po equal to Pt, solving W18",
         kFlexW18,
         {5, 0, 95, 0.45, 5000, 2.5, 2.5},
         SolveStatus::MathError},
        {"reliability 50 leaves ZR 0 to divide by",
         kFlexS0,
         {5, 2838600, 50, 0, 5000, 4.2, 2.5},
         SolveStatus::MathError},
        {"negative traffic", kFlexMR, {5, -10, 95, 0.45, 0, 4.2, 2.5}, SolveStatus::MathError},
        {"reliability 100 has no ZR",
         kFlexW18,
         {5, 0, 100, 0.45, 5000, 4.2, 2.5},
         SolveStatus::MathError},
        {"traffic needs a reliability beyond 99.99",
         kFlexR,
         {5, 1000, 0, 0.45, 5000, 4.2, 2.5},
         SolveStatus::MathError},
        {"traffic needs a reliability below 50",
         kFlexR,
         {5, 1e12, 0, 0.45, 5000, 4.2, 2.5},
         SolveStatus::OutsideBounds},
        {"traffic below W18 at any structural number",
         kFlexSN,
         {0, 0.001, 95, 0.45, 5000, 4.2, 2.5},
         SolveStatus::OutsideBounds},
        {"traffic only a negative deviation would carry",
         kFlexS0,
         {5, 1e9, 95, 0, 5000, 4.2, 2.5},
         SolveStatus::OutsideBounds},
        {"traffic only a negative terminal serviceability would carry",
         kFlexPt,
         {5, 1e9, 95, 0.45, 5000, 4.2, 0},
         SolveStatus::OutsideBounds},
    };
    // The description of each case names the cause of the status it expects.
    for (const FlexCase& c : flex) {
        EXPECT_EQ(SolveFlexible(c.index, c.v, clock).status, c.status) << c.what;
    }

    struct RigCase {
        const char* what;
        int index;
        RigidValues v;
        SolveStatus status;
    };
    // The case of 100 ESAL solving D is OutsideBounds here, whereas SolveRigidInStore, given the
    // same inputs, stores the lower limit of 4 as Solved.
    const RigCase rig[] = {
        {"slab too thin for the equation",
         kRigW18,
         {1, 0, 95, 0.35, 650, 4e6, 3.2, 500, 1, 4.5, 2.5},
         SolveStatus::OutsideBounds},
        {"traffic below W18 at the lower thickness",
         kRigD,
         {0, 100, 95, 0.35, 650, 4e6, 3.2, 100, 1, 4.5, 2.5},
         SolveStatus::OutsideBounds},
        {"traffic beyond any terminal serviceability",
         kRigPt,
         {10, 1e12, 95, 0.35, 650, 4e6, 3.2, 100, 1, 4.5, 0},
         SolveStatus::OutsideBounds},
        {"traffic no elastic modulus gives",
         kRigEc,
         {10, 1000, 95, 0.35, 650, 0, 3.2, 100, 1, 4.5, 2.5},
         SolveStatus::OutsideBounds},
        {"traffic no subgrade modulus gives",
         kRigK,
         {10, 1000, 95, 0.35, 650, 4e6, 3.2, 0, 1, 4.5, 2.5},
         SolveStatus::OutsideBounds},
        {"Po below Pt, solving W18",
         kRigW18,
         {10, 0, 95, 0.35, 650, 4e6, 3.2, 100, 1, 2.0, 2.5},
         SolveStatus::MathError},
        {"traffic only a negative deviation would carry",
         kRigS0,
         {10, 1e12, 95, 0, 650, 4e6, 3.2, 100, 1, 4.5, 2.5},
         SolveStatus::OutsideBounds},
        {"slab too thin for the equation, solving Sc",
         kRigSc,
         {2, 1000, 95, 0.35, 0, 4e6, 3.2, 500, 1, 4.5, 2.5},
         SolveStatus::OutsideBounds},
        {"slab too thin for the equation, solving J",
         kRigJ,
         {2, 1000, 95, 0.35, 650, 4e6, 0, 500, 1, 4.5, 2.5},
         SolveStatus::OutsideBounds},
        {"slab too thin for the equation, solving Cd",
         kRigCd,
         {2, 1000, 95, 0.35, 650, 4e6, 3.2, 500, 0, 4.5, 2.5},
         SolveStatus::OutsideBounds},
    };
    for (const RigCase& c : rig) {
        EXPECT_EQ(SolveRigid(c.index, c.v, clock).status, c.status) << c.what;
    }
}

// ---- Bisection: tolerance, precision and time limit ----

TEST(Bisection, ATargetBetweenWholeHundredsIsMetWithoutWaitingForTheLimit) {
    // Below 100,000 the tolerance is under 100: 12,345 lies 45 from 12,300 and 55 from 12,400,
    // both farther than 12.3, so the W18 the screens show (whole hundreds) never meets it; the
    // W18 before its rounding does. A clock that never moves shows that the search ends on its
    // own.
    SteppingClock still(0.0);
    FlexibleValues v{0, 12345, 95, 0.45, 5000, 4.2, 2.5};
    EXPECT_EQ(SolveFlexible(kFlexSN, v, still).status, SolveStatus::Solved);
    RigidValues r{0, 12345, 95, 0.35, 650, 4e6, 3.2, 100, 1, 4.5, 2.5};
    EXPECT_EQ(SolveRigid(kRigD, r, still).status, SolveStatus::Solved);
}

// Every variable of both equations is solved for a target whose root exists but lies between
// two whole hundreds farther than its tolerance from both. The flexible point is the one of the
// report that found the fault: W18(SN 2.1366) = 12,345 before rounding, and the hundreds 12,300
// and 12,400 bracket SN 2.1353-2.1382. The rigid point takes the slab thickness found for
// 12,345 and checks it against its neighbours.
TEST(Bisection, EveryVariableIsSolvedForATargetBetweenWholeHundreds) {
    constexpr double kTarget = 12345;
    SteppingClock clock;
    // SN 2.1366 balances 12,345 before rounding, as the comment above traces.
    const Values flexible{2.1366, kTarget, 95, 0.49, 5000, 4.2, 2.5};
    Values rigid{0, kTarget, 95, 0.35, 650, 4e6, 3.2, 100, 1, 4.5, 2.5};
    // The rigid base needs a thickness that balances 12,345, so that thickness is solved for first
    // and then checked 0.01 in to either side.
    const SolveResult d = SolveRigid(kRigD, ToArray<RigidValues>(rigid), clock);
    ASSERT_EQ(d.status, SolveStatus::Solved);
    rigid[0] = d.value;
    auto rigidW18At = [&](double depth) {
        Values at = rigid;
        at[0] = depth;
        return RigW18At(ToArray<RigidValues>(at));
    };
    // W18 is at or below the target just thinner and at or above it just thicker, so D sits on the
    // root of a rising curve.
    EXPECT_LE(rigidW18At(d.value - 0.01), kTarget);
    EXPECT_GE(rigidW18At(d.value + 0.01), kTarget);

    struct Case {
        const char* what;
        Values base;
        std::function<SolveResult(int, const Values&)> solve;
    };
    const Case cases[] = {
        {"flexible", flexible,
         [&](int index, const Values& v) {
             return SolveFlexible(index, ToArray<FlexibleValues>(v), clock);
         }},
        {"rigid", rigid,
         [&](int index, const Values& v) {
             return SolveRigid(index, ToArray<RigidValues>(v), clock);
         }},
    };
    for (const Case& c : cases) {
        for (int index = 1; index <= static_cast<int>(c.base.size()); ++index) {
            Values v = c.base;
            v[index - 1] = 0.0;
            const SolveResult res = c.solve(index, v);
            ASSERT_EQ(res.status, SolveStatus::Solved) << c.what << " index " << index;
            if (index == 2) {
                // 12,345 is rounded to whole hundreds, and its 45 lies below the halfway point, so
                // W18 comes back as 12,300.
                EXPECT_EQ(res.value, 12300) << c.what << ": W18 is shown in whole hundreds";
                continue;
            }
            // The base point balances the equation (within the tolerance of the thickness
            // found for it): each answer lies at it.
            EXPECT_NEAR(res.value, c.base[index - 1], 0.01 * c.base[index - 1])
                << c.what << " index " << index;
        }
    }
}

TEST(Bisection, TargetEqualToLowerBoundW18IsMet) {
    SteppingClock still(0.0);
    const double zr = ZR(95);
    // The target is the W18 at SN 0.01, so the search must accept a root at that end of its range.
    const double atLow = *FlexibleW18(0.01, zr, 0.45, 5000, 4.2, 2.5);
    FlexibleValues v{0, atLow, 95, 0.45, 5000, 4.2, 2.5};
    SolveResult res = SolveFlexible(kFlexSN, v, still);
    ASSERT_EQ(res.status, SolveStatus::Solved);
    v[0] = res.value;
    EXPECT_LT(std::fabs(FlexW18At(v) - atLow), atLow / 1000.0);
}

TEST(Bisection, TimeLimitEndsTheSearchUnsolved) {
    // A large target needs many steps of the upper bound; a clock moving 1 s per reading runs
    // into the 12 s limit first.
    FlexibleValues v{0, 1e22, 95, 0.45, 5000, 4.2, 2.5};
    // Stepping 1 s per reading from 1000 s, the 12 s limit arrives after about a dozen reads; at
    // most 14 are allowed.
    SteppingClock fast(1.0);
    EXPECT_EQ(SolveFlexible(kFlexSN, v, fast).status, SolveStatus::NotSolved);
    EXPECT_LE(fast.reads, 14);

    // The same inputs with a frozen clock are Solved, so the NotSolved above came from the time
    // limit and not from the target.
    SteppingClock still(0.0);
    SolveResult res = SolveFlexible(kFlexSN, v, still);
    ASSERT_EQ(res.status, SolveStatus::Solved);
    v[0] = res.value;
    EXPECT_LT(std::fabs(FlexW18At(v) - 1e22), 1e22 / 1000.0);
}

TEST(Bisection, ALongSearchReadsTheClockOnlyNowAndThen) {
    // Reading the clock costs about a third of an evaluation: a search of some 270 steps (a
    // large target moves the upper bound from 30 to 281 one by one) reads it now and then.
    SteppingClock still(0.0);
    FlexibleValues v{0, 1e22, 95, 0.45, 5000, 4.2, 2.5};
    ASSERT_EQ(SolveFlexible(kFlexSN, v, still).status, SolveStatus::Solved);
    EXPECT_LE(still.reads, 30);
}

TEST(Bisection, ThicknessBelowTheStartingBoundIsFound) {
    // With a stiff foundation the starting bound 48.65 k^0.415 / Ec^0.341 (4.79 in here) lies
    // above the thickness the traffic needs. W18 first falls from the equation's validity
    // bound to about 4.55 in and then rises: the root is the one on the rising side.
    SteppingClock clock;
    RigidValues v{0, 1410000, 95, 0.35, 700, 5e6, 3.2, 1200, 1, 4.5, 2.5};
    SolveResult res = SolveRigid(kRigD, v, clock);
    ASSERT_EQ(res.status, SolveStatus::Solved);
    EXPECT_NEAR(res.value, 4.71, 0.02);
    v[0] = res.value;
    EXPECT_LT(std::fabs(RigW18At(v) - 1410000), 1410.0);
    // A slab 0.02 in thicker already carries more than the target, so the root found lies on the
    // rising side.
    v[0] = res.value + 0.02;
    EXPECT_GT(RigW18At(v), 1410000);

    // Below the least W18 on that stretch there is still no thickness.
    v = {0, 1300000, 95, 0.35, 700, 5e6, 3.2, 1200, 1, 4.5, 2.5};
    // 1,300,000 lies below the least W18 on that stretch, so no thickness carries it.
    EXPECT_EQ(SolveRigid(kRigD, v, clock).status, SolveStatus::OutsideBounds);
}

TEST(Bisection, EveryThinSlabOnTheRisingBranchSolvesBack) {
    // Random designs over the screens' ranges with slabs of 4 to 8 in, where the starting bound
    // can lie above the root: each thickness at which W18 still rises with D is found again
    // from its W18.
    std::mt19937 random(16);
    // The fixed seed keeps the 2000 designs the same on every run.
    auto in = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    SteppingClock clock;
    int solvable = 0;
    for (int i = 0; i < 2000; ++i) {
        RigidValues v{in(4, 8),      0,
                      in(50, 99.9),  in(0.2, 0.6),
                      in(300, 1200), in(1e6, 1e7),
                      in(2.2, 4.4),  in(10, 2000),
                      in(0.7, 1.25), in(4.0, 5.0),
                      in(1.5, 3.0)};
        const double d = v[0];
        const auto w = RigidW18(d, ZR(v[2]), v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]);
        const auto thicker =
            RigidW18(d + 0.01, ZR(v[2]), v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]);
        // A design is kept only if both thicknesses give a W18, W18 rises over the next 0.01 in,
        // and it lies between 1000 and 1e9.
        if (!w || !thicker || *thicker <= *w || *w < 1000 || *w > 1e9) continue;
        ++solvable;
        v[1] = *w;
        v[0] = 0;
        const SolveResult res = SolveRigid(kRigD, v, clock);
        ASSERT_EQ(res.status, SolveStatus::Solved)
            << "D " << d << " W18 " << *w << " R " << v[2] << " S0 " << v[3] << " Sc " << v[4]
            << " Ec " << v[5] << " J " << v[6] << " k " << v[7] << " Cd " << v[8] << " Po " << v[9]
            << " Pt " << v[10];
        // Near the least W18 the curve is flat: the thickness found carries the traffic.
        v[0] = res.value;
        // The check is on traffic within one thousandth, not on closeness in D, because near the
        // least W18 several thicknesses carry about the same.
        EXPECT_LT(std::fabs(RigW18At(v) - *w), *w / 1000.0) << "D " << d << " found " << res.value;
    }
    // The sample is no empty one: most thin slabs lie on the rising branch.
    EXPECT_GT(solvable, 1000);
}

TEST(Bisection, ConvergesAtBothEndsOfTheThicknessRange) {
    SteppingClock clock;
    // 3.2 and 22.3 in test both ends of the thickness range.
    for (double d : {3.2, 22.3}) {
        RigidValues v{d, 0, 95, 0.35, 650, 5e6, 3.2, 100, 1, 4.5, 2.5};
        v[1] = RigW18At(v);
        v[0] = 0;
        SolveResult res = SolveRigid(kRigD, v, clock);
        ASSERT_EQ(res.status, SolveStatus::Solved) << d;
        EXPECT_NEAR(res.value, d, 0.05);
    }
}

// ---- Solving through the project store: a status, never a message ----

using vb::Null;
using vb::Variant;

// Maps each flexible variable to its Project row name. kFlexOrder lists the same names in solver
// order, so Put writes by index what the store solver reads by name.
const FlexibleNames kFlexStore{.sn = "SN",
                               .w18 = "FLEXE18",
                               .r = "FLEXREL",
                               .s0 = "FLEXDEV",
                               .mr = "RM",
                               .po = "FLEXPO",
                               .pt = "FLEXPT"};
// The same mapping for the rigid equation, kept in step with kRigOrder.
const RigidNames kRigStore{.d = "DEPTH",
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
const char* const kFlexOrder[] = {"SN", "FLEXE18", "FLEXREL", "FLEXDEV", "RM", "FLEXPO", "FLEXPT"};
const char* const kRigOrder[] = {"DEPTH", "RIGE18", "RIGREL", "RIGDEV", "MR",   "EC",
                                 "J",     "K",      "C",      "RIGPO",  "RIGPT"};

class StoreSolveStatus : public ::testing::Test {
  protected:
    // Installs clock_ and keeps the previous clock for TearDown to put back.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(kvtest::OpenTemplateWorkFile(dir_, {}));
        store::MetricFlag = 0;
        InitCalcConstants();
        previousClock_ = sys::SetClock(&clock_);
    }
    void TearDown() override {
        sys::SetClock(previousClock_);
        store::ResetGlobals();
    }
    // Stores the values in solver order; 0 leaves the box empty.
    template <std::size_t N>
    void Put(const char* const (&names)[N], const std::array<double, N>& v) {
        // N comes from the names array, so names and values cannot differ in length.
        for (std::size_t i = 0; i < N; ++i) {
            // Creates the scalar row if it is absent, matching the Null dimensions with IS.
            store::ProjectDatabase->Execute(
                "INSERT INTO Project (Name, Dim1, Dim2) SELECT ?, Null, Null WHERE NOT EXISTS "
                "(SELECT 1 FROM Project WHERE Name = ? AND Dim1 IS Null AND Dim2 IS Null)",
                {Variant(names[i]), Variant(names[i])});
            // A 0 becomes Null, which the solver reads as an empty box.
            store::ProjectDatabase->Execute(
                "UPDATE Project SET RValue = ? WHERE Name = ? AND Dim1 IS Null AND Dim2 IS Null",
                {v[i] == 0 ? Null : Variant(v[i]), Variant(names[i])});
        }
    }
    Variant Raw(const char* name) { return store::GetProjectRawRValueAt(name, Null, Null); }

    sys::ScriptedDialogs dialogs_;
    sys::ScopedDialogs dialogsGuard_{&dialogs_};
    SteppingClock clock_{0.001};

  private:
    kvtest::TempDir dir_;
    sys::Clock* previousClock_ = nullptr;
};

// The overloads taking designated initializers give the same worked value and the same refusals as
// the positional ones.
TEST(NamedInputs, FlexibleWorkedExampleAndRefusals) {
    // Worked example: SN 5 at 95 % reliability carries 2,838,600 ESAL.
    EXPECT_DOUBLE_EQ(
        *FlexibleW18({.sn = 5, .zr = ZR(95), .s0 = 0.45, .mrPsi = 5000, .po = 4.2, .pt = 2.5}),
        2838600);
    EXPECT_FALSE(
        FlexibleW18({.sn = 5, .zr = ZR(95), .s0 = 0.45, .mrPsi = 5000, .po = 2.5, .pt = 2.5})
            .has_value());
    EXPECT_FALSE(RigidW18({.d = 2,
                           .zr = ZR(95),
                           .s0 = 0.35,
                           .sc = 650,
                           .ec = 4e6,
                           .j = 3.2,
                           .k = 500,
                           .cd = 1,
                           .po = 4.5,
                           .pt = 2.5})
                     .has_value());
}

TEST_F(StoreSolveStatus, EachOutcomeIsAStatusAndNothingIsShown) {
    struct Case {
        const char* what;
        bool rigid;
        RigidValues v;  // the flexible cases use the first seven
        int index;
        SolveStatus status;
        bool completed;
    };
    const Case cases[] = {
        {"flexible W18 solved",
         false,
         {5, 0, 95, 0.45, 5000, 4.2, 2.5},
         kFlexW18,
         SolveStatus::Solved,
         true},
        {"missing deviation",
         false,
         {5, 0, 95, 0, 5000, 4.2, 2.5},
         kFlexW18,
         SolveStatus::MissingInputs,
         false},
        {"Po equal to Pt",
         false,
         {5, 777, 95, 0.45, 5000, 2.5, 2.5},
         kFlexW18,
         SolveStatus::MathError,
         false},
        {"reliability the table cannot give",
         false,
         {5, 1000, 88, 0.45, 5000, 4.2, 2.5},
         kFlexR,
         SolveStatus::MathError,
         false},
        {"index without a case",
         false,
         {5, 1000, 95, 0.45, 5000, 4.2, 2.5},
         8,
         SolveStatus::NoCase,
         true},
        {"target below W18 at the lower thickness: the minimum",
         true,
         {30, 100, 95, 0.35, 650, 4e6, 3.2, 100, 1, 4.5, 2.5},
         kRigD,
         SolveStatus::Solved,
         true},
        {"target the search cannot reach within the time limit",
         true,
         {30, 1e22, 95, 0.35, 650, 4e6, 3.2, 100, 1, 4.5, 2.5},
         kRigD,
         SolveStatus::NotSolved,
         false},
    };
    // A clock moving 1 s per reading: the search for a slab of some thousand inches, its upper
    // bound raised one inch a step, runs into the 12 s limit.
    SteppingClock fast(1.0);
    // Replaces the fixture's clock for the loop and is restored after it. The loop uses only
    // EXPECT checks, so the restore always runs.
    sys::Clock* previousClock = sys::SetClock(&fast);
    for (const Case& c : cases) {
        // The flag is preset to the opposite of the expected value, so the check shows that the
        // solve set it.
        EquationSolveCompleted = !c.completed;
        StoreSolveResult r;
        const char* unknown = nullptr;
        Variant before;
        if (c.rigid) {
            Put(kRigOrder, c.v);
            unknown = kRigOrder[c.index - 1];
            before = Raw(unknown);
            r = SolveRigidInStore(c.index, kRigStore);
        } else {
            std::array<double, 7> f{};
            std::copy_n(c.v.begin(), 7, f.begin());
            Put(kFlexOrder, f);
            // Index 8 names no variable, so the check reads FLEXE18, which must keep its 1000.
            unknown = c.index <= 7 ? kFlexOrder[c.index - 1] : "FLEXE18";
            before = Raw(unknown);
            r = SolveFlexibleInStore(c.index, kFlexStore);
        }
        EXPECT_EQ(r.status, c.status) << c.what;
        // None of these answers is held at a limit of the thickness range.
        EXPECT_FALSE(r.limited) << c.what;
        EXPECT_EQ(EquationSolveCompleted, c.completed) << c.what;
        if (c.status != SolveStatus::Solved) {
            // A refused or failed solve leaves the unknown's stored value as it was; Null reads as
            // -1 on both sides of the comparison.
            EXPECT_EQ(Raw(unknown).toDoubleOr(-1), before.toDoubleOr(-1)) << c.what;
        }
    }
    sys::SetClock(previousClock);
    EXPECT_TRUE(dialogs_.calls.empty());
}

// 100 ESAL on k 100: the 4 in slab carries far more, so the minimum is the answer.
TEST_F(StoreSolveStatus, ATrafficTheThinnestSlabCarriesIsGivenTheMinimum) {
    // DEPTH holds 30 but is the unknown; at 100 ESAL the answer is the lower limit.
    Put(kRigOrder, RigidValues{30, 100, 95, 0.35, 650, 4e6, 3.2, 100, 1, 4.5, 2.5});
    const StoreSolveResult r = SolveRigidInStore(kRigD, kRigStore);
    EXPECT_EQ(r.status, SolveStatus::Solved);
    // raised marks that the answer was lifted to lo, the 4 in lower limit.
    EXPECT_TRUE(r.raised);
    EXPECT_FALSE(r.limited);
    EXPECT_DOUBLE_EQ(r.stored, 4);
    EXPECT_DOUBLE_EQ(r.lo, 4);
    EXPECT_DOUBLE_EQ(Raw("DEPTH").toDoubleOr(-1), 4);
    EXPECT_TRUE(EquationSolveCompleted);
    EXPECT_TRUE(dialogs_.calls.empty());
}

// The traffic is the W18 of a 22.3 in slab, which lies beyond the upper limit.
TEST_F(StoreSolveStatus, AThicknessAboveItsLimitIsStoredAtTheLimitAndSaysWhatWasNeeded) {
    RigidValues v{22.3, 0, 95, 0.35, 650, 5e6, 3.2, 100, 1, 4.5, 2.5};
    v[1] = *RigidW18(v[0], ZR(95), 0.35, 650, 5e6, 3.2, 100, 1, 4.5, 2.5);
    v[0] = 0;
    Put(kRigOrder, v);
    const StoreSolveResult r = SolveRigidInStore(kRigD, kRigStore);
    EXPECT_EQ(r.status, SolveStatus::Solved);
    // The needed 22.3 lies above hi of 20, so 20 is stored and limited is set.
    // EquationSolveCompleted reads false although the status is Solved.
    EXPECT_TRUE(r.limited);
    EXPECT_NEAR(r.needed, 22.3, 0.05);
    EXPECT_DOUBLE_EQ(r.stored, 20);
    EXPECT_DOUBLE_EQ(r.lo, 4);
    EXPECT_DOUBLE_EQ(r.hi, 20);
    EXPECT_FALSE(EquationSolveCompleted);
    EXPECT_DOUBLE_EQ(Raw("DEPTH").toDoubleOr(-1), 20);
    EXPECT_TRUE(dialogs_.calls.empty());
}

TEST_F(StoreSolveStatus, EvaluationsReadTheirInputsByNameAndFailQuietly) {
    Put(kRigOrder, RigidValues{0, 0, 95, 0.35, 650, 4e6, 3.2, 100, 1, 4.5, 2.5});
    Put(kFlexOrder, std::array<double, 7>{0, 0, 95, 0.45, 5000, 4.2, 2.5});
    // The ZR for 95 is set before the in-store evaluations; the R rows also hold 95.
    SetCurrentSolveZR(ZR(95));
    // SN 5 with the stored inputs reproduces the worked 2,838,600.
    EXPECT_DOUBLE_EQ(*FlexibleW18InStore(5, kFlexStore), 2838600);
    EXPECT_DOUBLE_EQ(*RigidW18InStore(10, kRigStore),
                     *RigidW18(10, ZR(95), 0.35, 650, 4e6, 3.2, 100, 1, 4.5, 2.5));
    // Po 2.5 equals Pt, so the evaluation gives no value and shows no dialog.
    Put(kRigOrder, RigidValues{0, 0, 95, 0.35, 650, 4e6, 3.2, 100, 1, 2.5, 2.5});
    EXPECT_FALSE(RigidW18InStore(10, kRigStore).has_value());
    EXPECT_TRUE(dialogs_.calls.empty());
}

}  // namespace
}  // namespace kv::calc
