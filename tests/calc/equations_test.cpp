// Design equations: reliability table, W18 rounding, solving for every variable.
#include "calc/equations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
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

double ZR(double r) {
    return *ReliabilityZR(r);
}

// ---- Reliability ----

TEST(Reliability, ZRFromReliability) {
    struct Case {
        double r, zr;
    };
    const Case cases[] = {
        {95, -1.645},   {77.5, -0.7575}, {99.5, -2.327 + 0.5 * (-3.090 + 2.327) / 0.9},
        {40, 0.253},    {50, 0.0},       {60, -0.253},
        {90.5, -1.311}, {99.99, -3.75},  {99, -2.327},
        {99.9, -3.090}, {99.95, -3.090 + 0.05 * (-3.75 + 3.090) / 0.09},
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
        if (c.refusal == ZRRefusal::None) {
            ASSERT_TRUE(res.r.has_value());
            EXPECT_NEAR(*res.r, c.r, 1e-4) << c.zr;
        } else {
            EXPECT_FALSE(res.r.has_value());
        }
    }
}

TEST(Reliability, BothDirectionsAgreeOnTablePoints) {
    for (double r : {50.0, 60.0, 70.0, 75.0, 80.0, 85.0, 90.0, 91.0, 92.0, 93.0, 94.0, 95.0, 96.0,
                     97.0, 98.0, 99.0, 99.9}) {
        auto back = ReliabilityForZR(ZR(r));
        ASSERT_TRUE(back.r.has_value()) << r;
        EXPECT_NEAR(*back.r, r, 1e-9);
    }
}

TEST(Reliability, StoreFormsShowTheirMessagesAndKeepOutputs) {
    sys::ScriptedDialogs dlg;
    sys::ScopedDialogs guard(&dlg);

    double zr = 7.0;
    GetReliabilityZR(95, zr);
    EXPECT_DOUBLE_EQ(zr, -1.645);
    GetReliabilityZR(100, zr);
    EXPECT_DOUBLE_EQ(zr, -1.645);

    double r = 33.0;
    EXPECT_EQ(ZRToReliability(r, 0.1), -1);
    EXPECT_EQ(r, 33.0);
    EXPECT_EQ(ZRToReliability(r, -3.75), -1);
    EXPECT_EQ(r, 33.0);
    EXPECT_EQ(ZRToReliability(r, -1.645), 0);
    EXPECT_NEAR(r, 95.0, 1e-9);

    const std::vector<std::string> expected = {kMsgMathOverflow, kMsgOutsideBounds,
                                               kMsgMathOverflow};
    EXPECT_EQ(dlg.Messages(), expected);
    EXPECT_EQ(std::string(kMsgMathOverflow),
              "Math Overflow Error: One or more values out of range.");
    EXPECT_EQ(dlg.calls.back().buttons, sys::Buttons::OK);
    EXPECT_EQ(dlg.calls.back().title, "Karvel");
}

// ---- Evaluation ----

TEST(DesignEquation, W18Rounding) {
    struct Case {
        double in, out;
    };
    const Case cases[] = {{12350, 12300}, {12351, 12400}, {99.5, 99.5},         {100, 100},
                          {150, 100},     {151, 200},     {2838590.5, 2838600}, {0.25, 0.25}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(RoundW18(c.in), c.out) << c.in;
}

TEST(DesignEquation, FlexibleWorkedValue) {
    auto w = FlexibleW18(5, ZR(95), 0.45, 5000, 4.2, 2.5);
    ASSERT_TRUE(w.has_value());
    EXPECT_DOUBLE_EQ(*w, 2838600);
}

TEST(DesignEquation, FailuresGiveNoValue) {
    // Po not above Pt, non-positive MR, a slab too thin for the equation, k of 0.
    EXPECT_FALSE(FlexibleW18(5, ZR(95), 0.45, 5000, 2.5, 2.5).has_value());
    EXPECT_FALSE(FlexibleW18(5, ZR(95), 0.45, 0, 4.2, 2.5).has_value());
    EXPECT_FALSE(FlexibleW18(-1, ZR(95), 0.45, 5000, 4.2, 2.5).has_value());
    EXPECT_FALSE(FlexibleW18(5, 1e306, 10, 5000, 4.2, 2.5).has_value());
    EXPECT_FALSE(RigidW18(2, ZR(95), 0.35, 650, 4e6, 3.2, 500, 1, 4.5, 2.5).has_value());
    EXPECT_FALSE(RigidW18(10, ZR(95), 0.35, 650, 4e6, 3.2, 0, 1, 4.5, 2.5).has_value());
    EXPECT_FALSE(RigidW18(10, ZR(95), 0.35, 650, 4e6, 3.2, 100, 1, 4.5, 4.5).has_value());
    EXPECT_TRUE(RigidW18(10, ZR(95), 0.35, 650, 4e6, 3.2, 100, 1, 4.5, 2.5).has_value());
}

// ---- Solving: round trips over a grid of inputs ----

double FlexW18At(const FlexibleValues& v) {
    return *FlexibleW18(v[0], ZR(v[2]), v[3], v[4], v[5], v[6]);
}
double RigW18At(const RigidValues& v) {
    return *RigidW18(v[0], ZR(v[2]), v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]);
}

std::vector<FlexibleValues> FlexibleGrid() {
    std::vector<FlexibleValues> grid;
    for (double sn : {4.0, 5.0, 6.5})
        for (double r : {85.0, 95.0, 99.0})
            for (double s0 : {0.35, 0.49})
                for (double mr : {5000.0, 12000.0})
                    for (double pt : {2.0, 2.5}) {
                        FlexibleValues v{sn, 0, r, s0, mr, 4.2, pt};
                        v[1] = FlexW18At(v);
                        grid.push_back(v);
                    }
    return grid;
}

std::vector<RigidValues> RigidGrid() {
    std::vector<RigidValues> grid;
    for (double d : {7.0, 10.0, 13.0})
        for (double r : {80.0, 95.0})
            for (double sc : {550.0, 700.0})
                for (double ec : {3.5e6, 5e6})
                    for (double k : {80.0, 300.0})
                        for (double cd : {0.9, 1.1})
                            for (double pt : {2.0, 2.5}) {
                                RigidValues v{d, 0, r, 0.35, sc, ec, 3.2, k, cd, 4.5, pt};
                                v[1] = RigW18At(v);
                                grid.push_back(v);
                            }
    return grid;
}

TEST(DesignEquation, FlexibleSolveForEachVariableMeetsTarget) {
    SteppingClock clock;
    for (const FlexibleValues& base : FlexibleGrid()) {
        const double target = base[1];
        ASSERT_GE(target, 100000.0);
        for (int index = kFlexSN; index <= kFlexPt; ++index) {
            FlexibleValues v = base;
            v[index - 1] = 0.0;  // the unknown's box is empty
            SolveResult res = SolveFlexible(index, v, clock);
            ASSERT_EQ(res.status, SolveStatus::Solved) << "index " << index << " sn " << base[0];
            v[index - 1] = res.value;
            if (index == kFlexW18) {
                EXPECT_DOUBLE_EQ(res.value, target);
            } else {
                EXPECT_LT(std::fabs(FlexW18At(v) - target), target / 1000.0)
                    << "index " << index << " value " << res.value;
                // The grid point itself balances the equation: the answer lies near it.
                EXPECT_NEAR(res.value, base[index - 1], 0.05 * std::fabs(base[index - 1]))
                    << "index " << index;
            }
        }
    }
}

TEST(DesignEquation, RigidSolveForEachVariableMeetsTarget) {
    SteppingClock clock;
    for (const RigidValues& base : RigidGrid()) {
        const double target = base[1];
        ASSERT_GE(target, 100000.0);
        for (int index = kRigD; index <= kRigPt; ++index) {
            RigidValues v = base;
            v[index - 1] = 0.0;
            SolveResult res = SolveRigid(index, v, clock);
            ASSERT_EQ(res.status, SolveStatus::Solved) << "index " << index << " d " << base[0];
            v[index - 1] = res.value;
            if (index == kRigW18) {
                EXPECT_DOUBLE_EQ(res.value, target);
            } else {
                EXPECT_LT(std::fabs(RigW18At(v) - target), target / 1000.0)
                    << "index " << index << " value " << res.value;
                EXPECT_NEAR(res.value, base[index - 1], 0.05 * std::fabs(base[index - 1]))
                    << "index " << index;
            }
        }
    }
}

TEST(DesignEquation, SolversReadTheGuides999Row) {
    // W18 computed with the guide's ZR of 99.9 % solves back to 99.9 % on both equations, and
    // solving W18 at 99.9 % uses that ZR.
    SteppingClock clock;
    const double flexW18 = *FlexibleW18(6, -3.090, 0.45, 5000, 4.2, 2.5);
    SolveResult flex = SolveFlexible(kFlexR, {6, flexW18, 0, 0.45, 5000, 4.2, 2.5}, clock);
    ASSERT_EQ(flex.status, SolveStatus::Solved);
    EXPECT_NEAR(flex.value, 99.9, 0.001);
    SolveResult w = SolveFlexible(kFlexW18, {6, 0, 99.9, 0.45, 5000, 4.2, 2.5}, clock);
    ASSERT_EQ(w.status, SolveStatus::Solved);
    EXPECT_DOUBLE_EQ(w.zr, -3.090);
    EXPECT_DOUBLE_EQ(w.value, flexW18);

    const double rigW18 = *RigidW18(11, -3.090, 0.35, 650, 4e6, 3.2, 100, 1, 4.5, 2.5);
    SolveResult rig =
        SolveRigid(kRigR, {11, rigW18, 0, 0.35, 650, 4e6, 3.2, 100, 1, 4.5, 2.5}, clock);
    ASSERT_EQ(rig.status, SolveStatus::Solved);
    EXPECT_NEAR(rig.value, 99.9, 0.001);
}

TEST(DesignEquation, WorkedFlexibleSolveBothWays) {
    SteppingClock clock;
    FlexibleValues v{5, 0, 95, 0.45, 5000, 4.2, 2.5};
    SolveResult w = SolveFlexible(kFlexW18, v, clock);
    ASSERT_EQ(w.status, SolveStatus::Solved);
    EXPECT_DOUBLE_EQ(w.value, 2838600);

    v = {0, 2838600, 95, 0.45, 5000, 4.2, 2.5};
    SolveResult sn = SolveFlexible(kFlexSN, v, clock);
    ASSERT_EQ(sn.status, SolveStatus::Solved);
    EXPECT_NEAR(sn.value, 5.0, 0.01);
    v[0] = sn.value;
    EXPECT_LT(std::fabs(FlexW18At(v) - 2838600), 2838.6);
}

// ---- Refusals and failures ----

TEST(DesignEquation, EveryOtherVariableMustBeEntered) {
    SteppingClock clock;
    const FlexibleValues flex = FlexibleGrid().front();
    for (int unknown = kFlexSN; unknown <= kFlexPt; ++unknown) {
        for (int missing = kFlexSN; missing <= kFlexPt; ++missing) {
            if (missing == unknown) continue;
            FlexibleValues v = flex;
            v[missing - 1] = 0.0;
            EXPECT_EQ(SolveFlexible(unknown, v, clock).status, SolveStatus::MissingInputs)
                << unknown << "/" << missing;
        }
    }
    const RigidValues rig = RigidGrid().front();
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
    for (int index : {0, 8, -1}) {
        EXPECT_EQ(SolveFlexible(index, FlexibleGrid().front(), clock).status, SolveStatus::NoCase);
    }
    for (int index : {0, 12}) {
        EXPECT_EQ(SolveRigid(index, RigidGrid().front(), clock).status, SolveStatus::NoCase);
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
    for (const FlexCase& c : flex) {
        EXPECT_EQ(SolveFlexible(c.index, c.v, clock).status, c.status) << c.what;
    }

    struct RigCase {
        const char* what;
        int index;
        RigidValues v;
        SolveStatus status;
    };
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

TEST(Bisection, UnreachableTargetStopsWithoutWaitingForTheLimit) {
    // Below 100,000 the tolerance is under 100: 12,345 lies 45 from 12,300 and 55 from 12,400,
    // both farther than 12.3, and the W18 values are whole hundreds. A clock that never moves
    // shows that the search ends on its own.
    SteppingClock still(0.0);
    FlexibleValues v{0, 12345, 95, 0.45, 5000, 4.2, 2.5};
    EXPECT_EQ(SolveFlexible(kFlexSN, v, still).status, SolveStatus::NotSolved);
    RigidValues r{0, 12345, 95, 0.35, 650, 4e6, 3.2, 100, 1, 4.5, 2.5};
    EXPECT_EQ(SolveRigid(kRigD, r, still).status, SolveStatus::NotSolved);
}

TEST(Bisection, TargetEqualToLowerBoundW18IsMet) {
    SteppingClock still(0.0);
    const double zr = ZR(95);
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
    SteppingClock fast(1.0);
    EXPECT_EQ(SolveFlexible(kFlexSN, v, fast).status, SolveStatus::NotSolved);
    EXPECT_LE(fast.reads, 14);

    SteppingClock still(0.0);
    SolveResult res = SolveFlexible(kFlexSN, v, still);
    ASSERT_EQ(res.status, SolveStatus::Solved);
    v[0] = res.value;
    EXPECT_LT(std::fabs(FlexW18At(v) - 1e22), 1e22 / 1000.0);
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
    v[0] = res.value + 0.02;
    EXPECT_GT(RigW18At(v), 1410000);

    // Below the least W18 on that stretch there is still no thickness.
    v = {0, 1300000, 95, 0.35, 700, 5e6, 3.2, 1200, 1, 4.5, 2.5};
    EXPECT_EQ(SolveRigid(kRigD, v, clock).status, SolveStatus::OutsideBounds);
}

TEST(Bisection, ConvergesAtBothEndsOfTheThicknessRange) {
    SteppingClock clock;
    for (double d : {3.2, 22.3}) {
        RigidValues v{d, 0, 95, 0.35, 650, 5e6, 3.2, 100, 1, 4.5, 2.5};
        v[1] = RigW18At(v);
        v[0] = 0;
        SolveResult res = SolveRigid(kRigD, v, clock);
        ASSERT_EQ(res.status, SolveStatus::Solved) << d;
        EXPECT_NEAR(res.value, d, 0.05);
    }
}

// ---- Solving through the project store ----

using vb::Null;
using vb::Variant;

const char* const kFlexNames[] = {"SN", "FLEXE18", "FLEXREL", "FLEXDEV", "RM", "FLEXPO", "FLEXPT"};
const char* const kRigNames[] = {"DEPTH", "RIGE18", "RIGREL", "RIGDEV", "MR",   "EC",
                                 "J",     "K",      "C",      "RIGPO",  "RIGPT"};

class SolveStore : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(kvtest::OpenTemplateWorkFile(dir_, {}));
        store::MetricFlag = 0;
        InitCalcConstants();
        for (const char* n : kFlexNames) Row(n);
        for (const char* n : kRigNames) Row(n);
        previousClock_ = sys::SetClock(&clock_);
        EquationSolveCompleted = false;
    }
    void TearDown() override {
        sys::SetClock(previousClock_);
        store::ResetGlobals();
    }

    void Row(const std::string& name) {
        store::ProjectDatabase->Execute(
            "INSERT INTO Project (Name, Dim1, Dim2) SELECT ?, Null, Null WHERE NOT EXISTS "
            "(SELECT 1 FROM Project WHERE Name = ? AND Dim1 IS Null AND Dim2 IS Null)",
            {Variant(name), Variant(name)});
        Clear(name);
    }
    void Clear(const std::string& name) {
        store::ProjectDatabase->Execute(
            "UPDATE Project SET RValue = Null, SValue = Null WHERE Name = ? AND Dim1 IS Null "
            "AND Dim2 IS Null",
            {Variant(name)});
    }
    // Stores the values in solver order; 0 leaves the box empty.
    void Flex(const FlexibleValues& v) {
        for (std::size_t i = 0; i < v.size(); ++i) Put(kFlexNames[i], v[i]);
    }
    void Rig(const RigidValues& v) {
        for (std::size_t i = 0; i < v.size(); ++i) Put(kRigNames[i], v[i]);
    }
    void Put(const std::string& name, double v) {
        if (v == 0.0) {
            Clear(name);
        } else {
            store::SetProjectRValue(name, v);
        }
    }
    Variant Raw(const std::string& name) { return store::GetProjectRawRValueAt(name, Null, Null); }
    double Num(const std::string& name) { return Raw(name).toDoubleOr(-1); }

    int16_t SolveFlex(int16_t index) {
        return SolveFlexibleEquation(index, kFlexNames[0], kFlexNames[1], kFlexNames[2],
                                     kFlexNames[3], kFlexNames[4], kFlexNames[5], kFlexNames[6]);
    }
    int16_t SolveRig(int16_t index) {
        return SolveRigidEquation(index, kRigNames[0], kRigNames[1], kRigNames[2], kRigNames[3],
                                  kRigNames[4], kRigNames[5], kRigNames[6], kRigNames[7],
                                  kRigNames[8], kRigNames[9], kRigNames[10]);
    }

    sys::ScriptedDialogs dialogs_;
    sys::ScopedDialogs dialogsGuard_{&dialogs_};
    SteppingClock clock_{0.001};

  private:
    kvtest::TempDir dir_;
    sys::Clock* previousClock_ = nullptr;
};

TEST_F(SolveStore, WorkedFlexibleSolveBothWays) {
    Flex({5, 0, 95, 0.45, 5000, 4.2, 2.5});
    EXPECT_EQ(SolveFlex(kFlexW18), 0);
    EXPECT_TRUE(EquationSolveCompleted);
    EXPECT_DOUBLE_EQ(Num("FLEXE18"), 2838600);

    Clear("SN");
    EquationSolveCompleted = false;
    EXPECT_EQ(SolveFlex(kFlexSN), 0);
    EXPECT_TRUE(EquationSolveCompleted);
    const double sn = Num("SN");
    EXPECT_NEAR(sn, 5.0, 0.01);
    EXPECT_LT(std::fabs(*FlexibleW18(sn, ZR(95), 0.45, 5000, 4.2, 2.5) - 2838600), 2838.6);
    EXPECT_TRUE(dialogs_.calls.empty());
}

TEST_F(SolveStore, EveryVariableSolvesFromAnEmptyBox) {
    const FlexibleValues flex{5, 0, 95, 0.45, 5000, 4.2, 2.5};
    FlexibleValues fv = flex;
    fv[1] = FlexW18At(flex);
    for (int index = kFlexSN; index <= kFlexPt; ++index) {
        FlexibleValues v = fv;
        v[index - 1] = 0;
        Flex(v);
        ASSERT_EQ(SolveFlex(static_cast<int16_t>(index)), 0) << kFlexNames[index - 1];
        EXPECT_TRUE(EquationSolveCompleted);
        v[index - 1] = Num(kFlexNames[index - 1]);
        EXPECT_LT(std::fabs(FlexW18At(v) - fv[1]), fv[1] / 1000.0) << kFlexNames[index - 1];
    }
    RigidValues rv{9, 0, 90, 0.35, 650, 4.2e6, 3.2, 150, 1.0, 4.5, 2.5};
    rv[1] = RigW18At(rv);
    for (int index = kRigD; index <= kRigPt; ++index) {
        RigidValues v = rv;
        v[index - 1] = 0;
        Rig(v);
        ASSERT_EQ(SolveRig(static_cast<int16_t>(index)), 0) << kRigNames[index - 1];
        v[index - 1] = Num(kRigNames[index - 1]);
        EXPECT_LT(std::fabs(RigW18At(v) - rv[1]), rv[1] / 1000.0) << kRigNames[index - 1];
    }
    EXPECT_TRUE(dialogs_.calls.empty());
}

TEST_F(SolveStore, MissingInputIsRefusedAndNothingStored) {
    Flex({5, 0, 95, 0, 5000, 4.2, 2.5});
    store::SetProjectRValue("FLEXE18", 123);
    EquationSolveCompleted = true;
    EXPECT_EQ(SolveFlex(kFlexW18), -1);
    EXPECT_FALSE(EquationSolveCompleted);
    EXPECT_DOUBLE_EQ(Num("FLEXE18"), 123);
    ASSERT_EQ(dialogs_.calls.size(), 1u);
    EXPECT_EQ(dialogs_.calls[0].text, "ALL Other Variables Must Be Entered!");
    EXPECT_EQ(dialogs_.calls[0].buttons, sys::Buttons::OK);
    EXPECT_EQ(dialogs_.calls[0].title, "Karvel");
}

TEST_F(SolveStore, MathErrorSolvingForW18StoresNothing) {
    Flex({5, 777, 95, 0.45, 5000, 2.5, 2.5});  // Po equal to Pt
    EXPECT_EQ(SolveFlex(kFlexW18), -1);
    EXPECT_FALSE(EquationSolveCompleted);
    EXPECT_DOUBLE_EQ(Num("FLEXE18"), 777);
    EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{kMsgMathOverflow});

    Flex({0, 777, 95, 0.45, 5000, 2.5, 2.5});
    dialogs_.calls.clear();
    EXPECT_EQ(SolveFlex(kFlexW18), -1);  // the missing SN is refused first
    EXPECT_DOUBLE_EQ(Num("FLEXE18"), 777);
    EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{kMsgMissingInputs});
}

TEST_F(SolveStore, RefusedSolveKeepsTheUnknown) {
    struct Case {
        const char* what;
        RigidValues v;
        const char* message;
    };
    const Case cases[] = {
        {"target below W18 at the lower thickness",
         {30, 100, 95, 0.35, 650, 4e6, 3.2, 100, 1, 4.5, 2.5},
         kMsgOutsideBounds},
        {"target no thickness can meet",
         {30, 12345, 95, 0.35, 650, 4e6, 3.2, 100, 1, 4.5, 2.5},
         kMsgNotSolved},
    };
    for (const Case& c : cases) {
        Rig(c.v);
        dialogs_.calls.clear();
        EXPECT_EQ(SolveRig(kRigD), -1) << c.what;
        EXPECT_FALSE(EquationSolveCompleted);
        EXPECT_DOUBLE_EQ(Num("DEPTH"), 30) << c.what;  // not limited to 4..20 either
        EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{c.message}) << c.what;
    }

    // A reliability the table cannot give leaves the stored reliability alone.
    Flex({5, 1000, 88, 0.45, 5000, 4.2, 2.5});
    dialogs_.calls.clear();
    EXPECT_EQ(SolveFlex(kFlexR), -1);
    EXPECT_DOUBLE_EQ(Num("FLEXREL"), 88);
    EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{kMsgMathOverflow});

    // A slab too thin for the equation when solving for W18.
    Rig({2, 555, 95, 0.35, 650, 4e6, 3.2, 500, 1, 4.5, 2.5});
    dialogs_.calls.clear();
    EXPECT_EQ(SolveRig(kRigW18), -1);
    EXPECT_DOUBLE_EQ(Num("RIGE18"), 555);
    EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{kMsgOutsideBounds});

    // The same slab when solving for the modulus of rupture: no negative strength is stored.
    Rig({2, 555, 95, 0.35, 0, 4e6, 3.2, 500, 1, 4.5, 2.5});
    dialogs_.calls.clear();
    EXPECT_EQ(SolveRig(kRigSc), -1);
    EXPECT_FALSE(EquationSolveCompleted);
    EXPECT_TRUE(Raw("MR").isNull());
    EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{kMsgOutsideBounds});
}

TEST_F(SolveStore, TimeLimitIsNotReportedAsSolved) {
    SteppingClock fast(1.0);
    sys::Clock* previous = sys::SetClock(&fast);
    Flex({3.3, 1e22, 95, 0.45, 5000, 4.2, 2.5});
    EXPECT_EQ(SolveFlex(kFlexSN), -1);
    sys::SetClock(previous);
    EXPECT_FALSE(EquationSolveCompleted);
    EXPECT_DOUBLE_EQ(Num("SN"), 3.3);
    EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{kMsgNotSolved});
}

TEST_F(SolveStore, SolvedThicknessIsLimitedTo4Through20) {
    // Raised to the 4 in minimum: conservative and silent. Lowered to the 20 in maximum: the
    // traffic is not carried, so the solve says so and the equation stays unbalanced.
    struct Case {
        double d, stored;
        int16_t result;
        const char* message;  // nullptr: none
    };
    const Case cases[] = {
        {22.3, 20, kSolveLimited,
         "The thickness needed, 22.3 in, is outside 4 to 20 in; 20.0 in was stored."},
        {3.2, 4, 0, nullptr},
        {11, 11, 0, nullptr},
    };
    for (const Case& c : cases) {
        RigidValues v{c.d, 0, 95, 0.35, 650, 5e6, 3.2, 100, 1, 4.5, 2.5};
        v[1] = RigW18At(v);
        v[0] = 0;
        Rig(v);
        dialogs_.calls.clear();
        EXPECT_EQ(SolveRig(kRigD), c.result) << c.d;
        EXPECT_EQ(EquationSolveCompleted, c.result == 0) << c.d;
        EXPECT_NEAR(Num("DEPTH"), c.stored, c.stored == 11 ? 0.05 : 1e-12) << c.d;
        const std::vector<std::string> expected =
            c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{};
        EXPECT_EQ(dialogs_.Messages(), expected) << c.d;
    }
}

TEST_F(SolveStore, ThicknessLimitMessageInMetric) {
    RigidValues v{22.3, 0, 95, 0.35, 650, 5e6, 3.2, 100, 1, 4.5, 2.5};
    v[1] = RigW18At(v);
    v[0] = 0;
    Rig(v);
    store::OpenProgramDatabases(kvtest::builtProgramDir());
    store::MetricFlag = -1;
    EXPECT_EQ(SolveRig(kRigD), kSolveLimited);
    store::MetricFlag = 0;
    EXPECT_DOUBLE_EQ(Num("DEPTH"), 20);
    EXPECT_EQ(dialogs_.Messages(),
              std::vector<std::string>{
                  "The thickness needed, 566 mm, is outside 102 to 508 mm; 508 mm was stored."});
}

TEST_F(SolveStore, IndexWithoutCaseStoresNothingAndCompletes) {
    Flex({5, 100000, 95, 0.45, 5000, 4.2, 2.5});
    EXPECT_EQ(SolveFlex(8), 0);
    EXPECT_TRUE(EquationSolveCompleted);
    EXPECT_DOUBLE_EQ(Num("FLEXE18"), 100000);
    EXPECT_DOUBLE_EQ(Num("SN"), 5);
}

TEST_F(SolveStore, EvalDesignEquationByNames) {
    Flex({0, 0, 95, 0.45, 5000, 4.2, 2.5});
    SetCurrentSolveZR(ZR(95));
    for (const char* type : {"Flexible", "FLEX", "flexible"}) {
        double w = -1;
        EvalDesignEquation(type, 5, w, "FLEXDEV", "RM", "FLEXPO", "FLEXPT", "", "", "", "");
        EXPECT_DOUBLE_EQ(w, 2838600) << type;
    }
    double w = -1;
    EvalDesignEquation("Flexi", 5, w, "FLEXDEV", "RM", "FLEXPO", "FLEXPT", "", "", "", "");
    EXPECT_DOUBLE_EQ(w, -1);
    EXPECT_TRUE(dialogs_.calls.empty());

    Rig({0, 0, 95, 0.35, 650, 4e6, 3.2, 100, 1, 4.5, 2.5});
    EvalDesignEquation("Rigid", 10, w, "RIGDEV", "MR", "EC", "J", "K", "C", "RIGPO", "RIGPT");
    EXPECT_DOUBLE_EQ(w, *RigidW18(10, ZR(95), 0.35, 650, 4e6, 3.2, 100, 1, 4.5, 2.5));

    // A failing evaluation keeps its W18 and says so.
    Put("RIGPO", 2.5);
    double kept = 42;
    EvalDesignEquation("RIGID", 10, kept, "RIGDEV", "MR", "EC", "J", "K", "C", "RIGPO", "RIGPT");
    EXPECT_DOUBLE_EQ(kept, 42);
    EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{kMsgMathOverflow});
}

}  // namespace
}  // namespace kv::calc
