// The store solves as the screens call them: the stored result, and the message each refusal
// shows (the one place that says it is screens/solve_messages.cpp).
#include "screens/solve_messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calc/dispatch.h"
#include "calc/equations.h"
#include "calc/reliability.h"
#include "platform/db/database.h"
#include "platform/sys/dialogs.h"
#include "platform/sys/environment.h"
#include "store/globals.h"
#include "store/project_store.h"
#include "support/template_work_file.h"

namespace kv::calc {
namespace {

using screens::EvalDesignEquation;
using screens::GetReliabilityZR;
using screens::kMsgMathOverflow;
using screens::kMsgMissingInputs;
using screens::kMsgNotSolved;
using screens::kMsgOutsideBounds;
using screens::kSolveLimited;
using screens::SolveFlexibleEquation;
using screens::SolveRigidEquation;
using screens::ZRToReliability;
using vb::Null;
using vb::Variant;

// A clock that moves on by a fixed step every time it is read.
class SteppingClock : public sys::Clock {
  public:
    // The first reading already includes one step: with a step of 1.0 the readings are 1001, 1002
    // and so on, and the default step of 0 keeps the clock still.
    explicit SteppingClock(double step = 0.0) : step_(step) {}
    double Seconds() override {
        now_ += step_;
        return now_;
    }

  private:
    double step_;
    double now_ = 1000.0;
};

double ZR(double r) {
    // Dereferenced without a check, so it is only used with reliabilities the table gives, such as
    // 95 and 90.
    return *ReliabilityZR(r);
}
double FlexW18At(const FlexibleValues& v) {
    // Slot 1, W18, is what the equation gives, so it is skipped; the reliability in slot 2 is
    // turned into its ZR first.
    return *FlexibleW18(v[0], ZR(v[2]), v[3], v[4], v[5], v[6]);
}
double RigW18At(const RigidValues& v) {
    // Same order as kRigNames: D, then W18 skipped, then reliability as ZR and the other eight
    // inputs in order.
    return *RigidW18(v[0], ZR(v[2]), v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]);
}

// Solve index i names kFlexNames[i - 1], which the loops over kFlexSN through kFlexPt and kRigD
// through kRigPt rely on.
const char* const kFlexNames[] = {"SN", "FLEXE18", "FLEXREL", "FLEXDEV", "RM", "FLEXPO", "FLEXPT"};
// The rigid solve stores its modulus of rupture in "MR", while the flexible solve's resilient
// modulus is "RM".
const char* const kRigNames[] = {"DEPTH", "RIGE18", "RIGREL", "RIGDEV", "MR",   "EC",
                                 "J",     "K",      "C",      "RIGPO",  "RIGPT"};

class SolveStore : public ::testing::Test {
  protected:
    void SetUp() override {
        // MetricFlag 0 keeps messages in inches, as the thickness-limit tests expect.
        ASSERT_NO_FATAL_FAILURE(kvtest::OpenTemplateWorkFile(dir_, {}));
        store::MetricFlag = 0;
        InitCalcConstants();
        // Each variable gets its own undimensioned row, emptied, so every test starts with blank
        // boxes.
        for (const char* n : kFlexNames) Row(n);
        for (const char* n : kRigNames) Row(n);
        // A clock stepping 1 ms per reading keeps ordinary solves well inside the solver's time
        // limit; TearDown restores the previous clock.
        previousClock_ = sys::SetClock(&clock_);
        // Reset because several tests check it after a solve, and a refused solve must clear it.
        EquationSolveCompleted = false;
    }
    void TearDown() override {
        sys::SetClock(previousClock_);
        store::ResetGlobals();
    }

    void Row(const std::string& name) {
        // The insert only runs when no row with that name and null dimensions exists, so calling
        // Row twice never makes a duplicate.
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
    // The raw variant lets a test tell an empty row from a stored number; Num gives -1 when the
    // value does not convert.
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

    // dialogs_ is declared before its guard, so the guard is built after it and destroyed first.
    sys::ScriptedDialogs dialogs_;
    sys::ScopedDialogs dialogsGuard_{&dialogs_};
    SteppingClock clock_{0.001};

  private:
    kvtest::TempDir dir_;
    sys::Clock* previousClock_ = nullptr;
};

TEST(Reliability, StoreFormsShowTheirMessagesAndKeepOutputs) {
    sys::ScriptedDialogs dlg;
    sys::ScopedDialogs guard(&dlg);

    double zr = 7.0;
    // The first call gives -1.645 for 95; the second, for 100, is refused and leaves zr as the
    // first call set it.
    GetReliabilityZR(95, zr);
    EXPECT_DOUBLE_EQ(zr, -1.645);
    GetReliabilityZR(100, zr);
    EXPECT_DOUBLE_EQ(zr, -1.645);

    double r = 33.0;
    // A refused conversion returns -1 and leaves r as it was; the three refused calls, 100, 0.1
    // and -3.75, give the three messages expected below, in that order.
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

TEST_F(SolveStore, WorkedFlexibleSolveBothWays) {
    // W18 is empty (0), so solving for it stores 2838600; SN is then cleared and solved back from
    // that W18.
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
    // 2838.6 is 0.1% of the target W18.
    EXPECT_LT(std::fabs(*FlexibleW18(sn, ZR(95), 0.45, 5000, 4.2, 2.5) - 2838600), 2838.6);
    EXPECT_TRUE(dialogs_.calls.empty());
}

TEST_F(SolveStore, EveryVariableSolvesFromAnEmptyBox) {
    const FlexibleValues flex{5, 0, 95, 0.45, 5000, 4.2, 2.5};
    FlexibleValues fv = flex;
    // W18 is computed from the other flexible inputs so the row balances before any box is
    // emptied.
    fv[1] = FlexW18At(flex);
    for (int index = kFlexSN; index <= kFlexPt; ++index) {
        FlexibleValues v = fv;
        // The variable being solved for is emptied, then the solved value is put back and W18
        // recomputed to check it within one thousandth.
        v[index - 1] = 0;
        Flex(v);
        ASSERT_EQ(SolveFlex(static_cast<int16_t>(index)), 0) << kFlexNames[index - 1];
        EXPECT_TRUE(EquationSolveCompleted);
        v[index - 1] = Num(kFlexNames[index - 1]);
        EXPECT_LT(std::fabs(FlexW18At(v) - fv[1]), fv[1] / 1000.0) << kFlexNames[index - 1];
    }
    // Rigid uses reliability 90, which the table also gives.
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
    // Set true first to show a refused solve clears it; S0 is empty, so the solve is refused
    // before any math.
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
    // Po equal to Pt makes the equation fail, and the 777 already stored stays.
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
        {"target the search cannot reach within the time limit",
         {30, 1e22, 95, 0.35, 650, 4e6, 3.2, 100, 1, 4.5, 2.5},
         kMsgNotSolved},
    };
    for (const Case& c : cases) {
        Rig(c.v);
        dialogs_.calls.clear();
        // A clock moving 1 s per reading: the slab of some thousand inches, its upper bound
        // raised an inch a step, is not reached within the 12 s limit.
        SteppingClock fast(1.0);
        // The fast clock is installed for this solve only and the fixture's clock is restored
        // right after, so later solves keep their ordinary time.
        sys::Clock* previous = sys::SetClock(&fast);
        EXPECT_EQ(SolveRig(kRigD), -1) << c.what;
        sys::SetClock(previous);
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
    // A 2 in slab with k of 500 makes the W18 solve refuse as outside bounds, keeping 555.
    EXPECT_EQ(SolveRig(kRigW18), -1);
    EXPECT_DOUBLE_EQ(Num("RIGE18"), 555);
    EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{kMsgOutsideBounds});

    // The same slab when solving for the modulus of rupture: no negative strength is stored.
    Rig({2, 555, 95, 0.35, 0, 4e6, 3.2, 500, 1, 4.5, 2.5});
    dialogs_.calls.clear();
    // Solving for the modulus of rupture with the same slab leaves the MR row empty instead of
    // storing a negative value.
    EXPECT_EQ(SolveRig(kRigSc), -1);
    EXPECT_FALSE(EquationSolveCompleted);
    EXPECT_TRUE(Raw("MR").isNull());
    EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{kMsgOutsideBounds});
}

TEST_F(SolveStore, TimeLimitIsNotReportedAsSolved) {
    SteppingClock fast(1.0);
    sys::Clock* previous = sys::SetClock(&fast);
    Flex({3.3, 1e22, 95, 0.45, 5000, 4.2, 2.5});
    // With 1 s per reading the SN search runs out of time, and the SN of 3.3 already stored is
    // kept.
    EXPECT_EQ(SolveFlex(kFlexSN), -1);
    sys::SetClock(previous);
    EXPECT_FALSE(EquationSolveCompleted);
    EXPECT_DOUBLE_EQ(Num("SN"), 3.3);
    EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{kMsgNotSolved});
}

TEST_F(SolveStore, SolvedThicknessIsLimitedTo4Through20) {
    // Raised to the 4 in minimum: conservative, said, and solved. Lowered to the 20 in maximum:
    // the traffic is not carried, so the solve says so and the equation stays unbalanced.
    constexpr const char* kMinimum =
        "The design traffic needs less than the 4 in minimum; 4.0 in was stored.";
    struct Case {
        const char* what;
        double d;    // the thickness whose W18 is the traffic
        double w18;  // the traffic when d is 0
        double stored;
        int16_t result;
        const char* message;  // nullptr: none
    };
    const Case cases[] = {
        {"above the maximum", 22.3, 0, 20, kSolveLimited,
         "The thickness needed, 22.3 in, is outside 4 to 20 in; 20.0 in was stored."},
        {"below the minimum", 3.2, 0, 4, 0, kMinimum},
        {"traffic below W18 at the lower thickness", 0, 100, 4, 0, kMinimum},
        {"inside the range", 11, 0, 11, 0, nullptr},
    };
    for (const Case& c : cases) {
        // When d is given, W18 is computed at that d so the solve should find d again; slot 0 is
        // then set to 30 so DEPTH holds a value before solving.
        RigidValues v{c.d, c.w18, 95, 0.35, 650, 5e6, 3.2, 100, 1, 4.5, 2.5};
        if (c.d > 0) v[1] = RigW18At(v);
        v[0] = 30;
        Rig(v);
        dialogs_.calls.clear();
        EXPECT_EQ(SolveRig(kRigD), c.result) << c.what;
        // Only a plain success sets completed; kSolveLimited leaves it false.
        EXPECT_EQ(EquationSolveCompleted, c.result == 0) << c.what;
        // A solved 11 in is compared within 0.05; the limited values 20 and 4 must be exact.
        EXPECT_NEAR(Num("DEPTH"), c.stored, c.stored == 11 ? 0.05 : 1e-12) << c.what;
        const std::vector<std::string> expected =
            c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{};
        EXPECT_EQ(dialogs_.Messages(), expected) << c.what;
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
    // 22.3 in is about 566 mm, and the limits 4 and 20 in are 101.6 and 508 mm, while DEPTH is
    // still stored as 20.
    EXPECT_EQ(dialogs_.Messages(),
              std::vector<std::string>{
                  "The thickness needed, 566 mm, is outside 101.6 to 508 mm; 508 mm was stored."});
}

TEST_F(SolveStore, IndexWithoutCaseStoresNothingAndCompletes) {
    Flex({5, 100000, 95, 0.45, 5000, 4.2, 2.5});
    // Index 8 names no flexible variable: no row changes, yet the call returns 0 and marks the
    // solve complete.
    EXPECT_EQ(SolveFlex(8), 0);
    EXPECT_TRUE(EquationSolveCompleted);
    EXPECT_DOUBLE_EQ(Num("FLEXE18"), 100000);
    EXPECT_DOUBLE_EQ(Num("SN"), 5);
}

TEST_F(SolveStore, EvalDesignEquationByNames) {
    Flex({0, 0, 95, 0.45, 5000, 4.2, 2.5});
    // EvalDesignEquation reads no reliability name, so the ZR is set beforehand.
    SetCurrentSolveZR(ZR(95));
    for (const char* type : {"Flexible", "FLEX", "flexible"}) {
        double w = -1;
        // The thickness is passed as a number; the four empty names fill the slots only a rigid
        // equation uses.
        EvalDesignEquation(type, 5, w, "FLEXDEV", "RM", "FLEXPO", "FLEXPT", "", "", "", "");
        EXPECT_DOUBLE_EQ(w, 2838600) << type;
    }
    double w = -1;
    // "Flexi" matches neither type, so w keeps its -1 and nothing is shown.
    EvalDesignEquation("Flexi", 5, w, "FLEXDEV", "RM", "FLEXPO", "FLEXPT", "", "", "", "");
    EXPECT_DOUBLE_EQ(w, -1);
    EXPECT_TRUE(dialogs_.calls.empty());

    Rig({0, 0, 95, 0.35, 650, 4e6, 3.2, 100, 1, 4.5, 2.5});
    EvalDesignEquation("Rigid", 10, w, "RIGDEV", "MR", "EC", "J", "K", "C", "RIGPO", "RIGPT");
    // The stored reliability of 95 plays no part here; the ZR set earlier is used.
    EXPECT_DOUBLE_EQ(w, *RigidW18(10, ZR(95), 0.35, 650, 4e6, 3.2, 100, 1, 4.5, 2.5));

    // A failing evaluation keeps its W18 and says so.
    Put("RIGPO", 2.5);
    double kept = 42;
    // RIGPO now equals RIGPT, so the evaluation fails, keeps 42 and shows the overflow message.
    EvalDesignEquation("RIGID", 10, kept, "RIGDEV", "MR", "EC", "J", "K", "C", "RIGPO", "RIGPT");
    EXPECT_DOUBLE_EQ(kept, 42);
    EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{kMsgMathOverflow});
}

}  // namespace
}  // namespace kv::calc
