// The AC overlay of AC pavement, the AC overlay of fractured PCC pavement and the whitetopping
// screens driven through their real windows: values typed box by box, buttons pressed with the
// mouse, results checked against the overlay equations and the design equations.
#include <cmath>

#include "calc/equations.h"
#include "calc/reliability.h"
#include "overlay/overlay_equations.h"
#include "overlay_window_fixture.h"
#include "screens/help_state.h"
#include "screens/help_windows.h"
#include "screens/solve_for.h"

namespace {

using kv::overlay::OverlayScreen;
using kvtest::OverlayWindowTest;

// The exact refusal Solve For gives when Pt is not below Po or either is empty. It is compared
// whole, padding spaces included, so a change to the spacing of the message breaks the
// serviceability tests.
constexpr const char* kServiceability = "          Error:   Pt  >=  Po          ";

// --- AC overlay of AC pavement -----------------------------------------------------------------

struct AcOnAcCase {
    const char* what;
    QString futureSN, ndt, condition, coefficient;
    double effectiveSN;
    double thickness;
    // Messages each case expects from its entries, in order; the default empty list means the
    // entries must raise none.
    std::vector<std::string> told = {};  // the messages of the entries
};

// Worked values: SNf 5.2, aol 0.44.
TEST_F(OverlayWindowTest, AcOnAcThicknessFollowsEachEntry) {
    // The effective structural number is the smaller estimate when both are non-zero, else the
    // non-zero one, and the thickness is (SNf - effective) / aol. For example, (5.2 - 3.1) / 0.44
    // = 4.77. When the existing pavement is stronger (3.0 < 3.1), the thickness is 0, not
    // negative. With SNf 20 and no estimate, 20 / 0.44 = 45.45 is expected to be held at 30.
    const std::vector<AcOnAcCase> cases = {
        {"both estimates: the smaller", "5.2", "3.6", "3.1", "0.44", 3.1, 2.1 / 0.44},
        {"deflection estimate only", "5.2", "3.6", "0", "0.44", 3.6, 1.6 / 0.44},
        {"condition survey only", "5.2", "0", "3.1", "0.44", 3.1, 2.1 / 0.44},
        {"no estimate", "5.2", "0", "0", "0.44", 0.0, 5.2 / 0.44},
        // No thickness follows from a coefficient of 0: it is refused and 0.44 stays.
        {"coefficient 0",
         "5.2",
         "3.6",
         "3.1",
         "0",
         3.1,
         2.1 / 0.44,
         {"Warning: Input out of range. Enter a value above 0 and at most 1"}},
        {"existing pavement stronger", "3.0", "3.6", "3.1", "0.44", 3.1, 0.0},
        {"above the limit", "20", "0", "0", "0.44", 0.0, 30.0},
    };
    // The screen is opened once for all cases, so values carry from case to case. The
    // coefficient-0 case relies on the 0.44 left by the case before it.
    OverlayScreen* s = open("OvAA");
    ASSERT_NE(s, nullptr);
    for (const AcOnAcCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The coefficient is entered last: the thickness shown must already use it.
        enterAll(s, {{"ACACFUTSN", c.futureSN},
                     {"NDTEFFSN", c.ndt},
                     {"CONDEFFSN", c.condition},
                     {"ACACOLLC", c.coefficient}});
        // takeMessages drains what was collected, so each case is checked against only its own
        // messages.
        EXPECT_EQ(takeMessages(), c.told);
        EXPECT_NEAR(stored("ACACEFFSN"), c.effectiveSN, 1e-9);
        EXPECT_NEAR(stored("ACACTHICK"), c.thickness, 1e-6);
        // The box must show the stored thickness in the screen's display format, which shows()
        // produces.
        EXPECT_EQ(s->box("ACACTHICK")->text().toStdString(), shown("ACACTHICK"));
    }
}

// Here the coefficient comes first and an estimate last. NDT 3.6 alone gives 1.6 / 0.44 = 3.64.
// Adding condition 3.1, the smaller, gives 2.1 / 0.44 = 4.77.
TEST_F(OverlayWindowTest, AcOnAcThicknessFollowsAnEstimateChangedLast) {
    OverlayScreen* s = open("OvAA");
    enterAll(s, {{"ACACOLLC", "0.44"}, {"ACACFUTSN", "5.2"}, {"NDTEFFSN", "3.6"}});
    EXPECT_NEAR(stored("ACACTHICK"), 1.6 / 0.44, 1e-6);
    enterAll(s, {{"CONDEFFSN", "3.1"}});
    EXPECT_NEAR(stored("ACACTHICK"), 2.1 / 0.44, 1e-6);
    EXPECT_EQ(s->box("ACACTHICK")->text(), QString("4.77"));
}

// Published flexible design: SN 5 carries 2,838,600 ESAL at 95 %, S0 0.45, MR 5,000 psi,
// Po 4.2, Pt 2.5.
TEST_F(OverlayWindowTest, AcOnAcSolvesForTheFutureStructuralNumber) {
    // The subgrade modulus is stored before the screen opens, so the screen reads it and shows it
    // with a thousands separator and one decimal.
    storeValue("EXISTRM", "5000");
    OverlayScreen* s = open("OvAA");
    EXPECT_EQ(s->box("EXISTRM")->text(), QString("5,000.0"));
    enterAll(s, {{"FLEXE18", "2838600"},
                 {"ACACREL", "95"},
                 {"ACACDEV", "0.45"},
                 {"ACACPO", "4.2"},
                 {"ACACPT", "2.5"},
                 {"NDTEFFSN", "3.1"},
                 {"ACACOLLC", "0.44"}});
    EXPECT_TRUE(takeMessages().empty());
    // New inputs leave the screen unsolved, so its status shows the warning until a solve.
    EXPECT_TRUE(s->statusShowsWarning());
    // A click into the grey modulus does not make it the variable to solve for.
    clickInto(s, "ACACFUTSN");
    // The click into the grey modulus follows the click into the future structural number, so the
    // latter stays the variable Solve For targets.
    clickInto(s, "EXISTRM");
    press(s, s->descriptor().solveButton);
    EXPECT_TRUE(takeMessages().empty());
    // The 0.01 tolerance allows for the solver's iteration around the published SN of 5.
    EXPECT_NEAR(stored("ACACFUTSN"), 5.0, 0.01);
    EXPECT_DOUBLE_EQ(stored("EXISTRM"), 5000.0);
    // A successful solve marks the screen balanced through this global flag.
    EXPECT_TRUE(kv::overlay::FormBalancedOvAA);
    EXPECT_TRUE(s->statusCaption().startsWith("Future Structural Number"));
    // The thickness follows the solved structural number.
    EXPECT_NEAR(stored("ACACTHICK"), (stored("ACACFUTSN") - 3.1) / 0.44, 1e-9);
    EXPECT_EQ(s->box("ACACTHICK")->text().toStdString(), shown("ACACTHICK"));
    // A screenshot of the solved screen is saved under this name for visual checks.
    screenshot(s, "OvAA_solved.png");
}

// --- AC overlay of fractured PCC pavement ------------------------------------------------------

struct FracturedCase {
    const char* what;
    // The slab thickness is written to the store before opening, because the screen takes CSPCLT
    // from EXISTDEPTH.
    const char* slab;  // existing slab thickness
    QString slabCoefficient, slabDrainage, base, baseCoefficient, baseDrainage;
    double effectiveSN;
};

TEST_F(OverlayWindowTest, FracturedSlabEffectiveStructuralNumber) {
    // The effective SN is the sum of thickness x coefficient x drainage. For example, 8 x 0.25 x 1
    // + 6 x 0.1 x 1 = 2.6. A sum of 0.1 is expected as 0.25 and a sum of 20 as 15, while empty
    // inputs give 0.
    const std::vector<FracturedCase> cases = {
        {"slab and subbase", "8", "0.25", "1", "6", "0.1", "1", 2.6},
        {"nothing entered", "", "", "", "", "", "", 0.0},
        {"a sum of 0.1 is raised", "1", "0.1", "1", "", "", "", 0.25},
        {"a sum of 20 is lowered", "20", "0.5", "1", "20", "0.5", "1", 15.0},
    };
    for (const FracturedCase& c : cases) {
        SCOPED_TRACE(c.what);
        storeValue("EXISTDEPTH", c.slab);
        OverlayScreen* s = open("OvAFP");
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->box("CSPCLT")->text().toStdString(), shown("EXISTDEPTH"));
        enterAll(s, {{"CSPCLC", c.slabCoefficient},
                     {"CSPCDC", c.slabDrainage},
                     {"SUBLT", c.base},
                     {"SUBLC", c.baseCoefficient},
                     {"SUBDC", c.baseDrainage},
                     {"ACCSOLLC", "0.44"}});
        EXPECT_TRUE(takeMessages().empty());
        EXPECT_NEAR(stored("ACCSEFFSN"), c.effectiveSN, 1e-9);
        // Closing lets the next case reopen the screen so it reads that case's slab. The messages
        // of closing are then discarded.
        ASSERT_TRUE(kv::screens::WindowRegistry::instance().close("OvAFP"));
        QApplication::processEvents();
        takeMessages();
    }
}

TEST_F(OverlayWindowTest, FracturedSlabOverlayThickness) {
    // With slab 8 x 0.25 plus subbase 6 x 0.1, the effective SN is 2.6. SNf 4.58 then gives (4.58
    // - 2.6) / 0.44 = 4.5, and coefficient 0.4 gives 1.98 / 0.4 = 4.95.
    storeValue("EXISTDEPTH", "8");
    OverlayScreen* s = open("OvAFP");
    enterAll(s, {{"CSPCLC", "0.25"},
                 {"CSPCDC", "1"},
                 {"SUBLT", "6"},
                 {"SUBLC", "0.1"},
                 {"SUBDC", "1"},
                 {"ACCSOLLC", "0.44"},
                 {"ACCSFUTSN", "4.58"}});
    EXPECT_NEAR(stored("ACCSTHICK"), 4.5, 1e-9);
    EXPECT_EQ(s->box("ACCSTHICK")->text(), QString("4.50"));
    // The thickness follows a changed coefficient at once.
    enterAll(s, {{"ACCSOLLC", "0.4"}});
    EXPECT_NEAR(stored("ACCSTHICK"), 1.98 / 0.4, 1e-9);
    EXPECT_EQ(s->box("ACCSTHICK")->text(), QString("4.95"));
}

// The existing slab changed on the existing-pavement screen while the screen was open and
// balanced: it comes back with the new slab, the new effective structural number and the
// warning that the design must be solved again.
TEST_F(OverlayWindowTest, FracturedSlabFollowsAChangedExistingSlab) {
    storeValue("EXISTDEPTH", "8");
    storeValue("EXISTRM2", "5000");
    OverlayScreen* s = open("OvAFP");
    enterAll(s, {{"FLEXE18", "2838600"},
                 {"ACCSREL", "95"},
                 {"ACCSDEV", "0.45"},
                 {"ACCSPO", "4.2"},
                 {"ACCSPT", "2.5"},
                 {"CSPCLC", "0.25"},
                 {"CSPCDC", "1"},
                 {"ACCSOLLC", "0.44"}});
    clickInto(s, "ACCSFUTSN");
    press(s, s->descriptor().solveButton);
    ASSERT_TRUE(takeMessages().empty());
    ASSERT_TRUE(kv::overlay::FormBalancedOvAFP);
    // With no subbase, only the slab counts: 8 x 0.25 x 1 = 2.0.
    EXPECT_NEAR(stored("ACCSEFFSN"), 2.0, 1e-9);

    // A second screen is opened so that the fractured-slab screen loses activation before the slab
    // is changed behind it.
    OverlayScreen* other = open("OvWT");
    storeValue("EXISTDEPTH", "10");
    // Reactivation picks up slab 10, giving 10 x 0.25 = 2.5 and a thickness recomputed from the
    // solved SNf.
    activate(s);
    EXPECT_EQ(s->box("CSPCLT")->text(), QString("10.00"));
    EXPECT_NEAR(stored("ACCSEFFSN"), 2.5, 1e-9);
    EXPECT_EQ(s->box("ACCSEFFSN")->text(), QString("2.50"));
    EXPECT_NEAR(stored("ACCSTHICK"), (stored("ACCSFUTSN") - 2.5) / 0.44, 1e-9);
    EXPECT_TRUE(s->statusShowsWarning());
    EXPECT_FALSE(kv::overlay::FormBalancedOvAFP);

    // An activation that finds the slab unchanged changes nothing.
    clickInto(s, "ACCSFUTSN");
    // The screen is solved again so it is balanced before the activation round trip that must
    // leave it so.
    press(s, s->descriptor().solveButton);
    ASSERT_TRUE(kv::overlay::FormBalancedOvAFP);
    activate(other);
    activate(s);
    EXPECT_FALSE(s->statusShowsWarning());
    EXPECT_TRUE(kv::overlay::FormBalancedOvAFP);
    screenshot(s, "OvAFP.png");
}

// --- whitetopping ------------------------------------------------------------------------------

double ZR(double r) {
    // Returns the value ReliabilityZR gives for the reliability r, dereferenced without a check.
    return *kv::calc::ReliabilityZR(r);
}

TEST_F(OverlayWindowTest, WhitetoppingSolvesForEachVariable) {
    // The design traffic is computed from the rigid design equation with the listed inputs and
    // rounded as the screen rounds. Solving each variable back should then land on its design
    // value.
    const double w18 = kv::calc::RoundW18(
        *kv::calc::RigidW18(9, ZR(90), 0.39, 650, 4000000, 3.2, 200, 1.0, 4.5, 2.5));
    struct Value {
        const char* variable;
        double value, tolerance;
    };
    // Tolerances follow each variable's scale: 0.2 % of W18, and 20,000 on 4,000,000 psi for the
    // modulus of elasticity.
    const std::vector<Value> design = {
        {"WTDEPTH", 9, 0.02},   {"RIGE18", w18, w18 * 0.002},
        {"OLRIGREL", 90, 0.05}, {"OLRIGDEV", 0.39, 0.002},
        {"OLMR", 650, 1},       {"OLEC", 4000000, 20000},
        {"OLJ", 3.2, 0.01},     {"EXISTK", 200, 2},
        {"EXISTC", 1.0, 0.005}, {"OLFUTPO", 4.5, 0.01},
        {"OLFUTPT", 2.5, 0.01},
    };
    OverlayScreen* s = open("OvWT");
    ASSERT_NE(s, nullptr);
    // W18 is typed without decimals and every other value with two, as the boxes take them.
    for (const Value& v : design)
        enterAll(s, {{v.variable, std::string(v.variable) == "RIGE18"
                                      ? QString::number(v.value, 'f', 0)
                                      : QString::number(v.value, 'f', 2)}});
    EXPECT_TRUE(takeMessages().empty());
    for (const Value& v : design) {
        SCOPED_TRACE(v.variable);
        if (std::string(v.variable) == "OLFUTPT") continue;  // Pt is not solved for
        // The click makes this box the variable to solve for before Solve is pressed.
        clickInto(s, v.variable);
        press(s, s->descriptor().solveButton);
        EXPECT_TRUE(takeMessages().empty());
        EXPECT_TRUE(kv::overlay::FormBalancedOvWT);
        EXPECT_NEAR(stored(v.variable), v.value, v.tolerance);
        EXPECT_EQ(s->box(v.variable)->text().toStdString(), shown(v.variable));
    }
    screenshot(s, "OvWT.png");
}

TEST_F(OverlayWindowTest, WhitetoppingFirstSolveIsForTheThickness) {
    const double w18 = kv::calc::RoundW18(
        *kv::calc::RigidW18(9, ZR(90), 0.39, 650, 4000000, 3.2, 200, 1.0, 4.5, 2.5));
    // Values are stored rather than typed, and no box is clicked, so Solve runs with no variable
    // chosen.
    storeValue("RIGE18", std::to_string(static_cast<long long>(w18)).c_str());
    for (auto [name, text] : {std::pair{"OLRIGREL", "90"},
                              {"OLRIGDEV", "0.39"},
                              {"OLMR", "650"},
                              {"OLEC", "4000000"},
                              {"OLJ", "3.2"},
                              {"EXISTK", "200"},
                              {"EXISTC", "1"},
                              {"OLFUTPO", "4.5"},
                              {"OLFUTPT", "2.5"}})
        storeValue(name, text);
    OverlayScreen* s = open("OvWT");
    press(s, s->descriptor().solveButton);
    EXPECT_TRUE(takeMessages().empty());
    EXPECT_NEAR(stored("WTDEPTH"), 9.0, 0.02);
    // The status caption names the thickness as the solved variable, followed by a carriage-return
    // line break.
    EXPECT_TRUE(s->statusCaption().startsWith("Whitetopping Thickness\r\n"));
}

// --- the frame ---------------------------------------------------------------------------------

struct ServiceabilityCase {
    const char* screen;
    const char* po;
    const char* pt;
    QString poText, ptText;
    // Whether the serviceability check should pass and let the solver run.
    bool solves;
};

TEST_F(OverlayWindowTest, SolveForChecksTheServiceabilitiesFirst) {
    // Refused cases are Pt equal to Po, Pt above Po, and either value empty; only a Po above a
    // present Pt passes.
    const std::vector<ServiceabilityCase> cases = {
        {"OvAA", "ACACPO", "ACACPT", "2.5", "2.5", false},  // Pt = Po
        {"OvAA", "ACACPO", "ACACPT", "2.0", "2.5", false},  // Pt above Po
        {"OvAA", "ACACPO", "ACACPT", "", "2.5", false},     // Po empty
        {"OvAA", "ACACPO", "ACACPT", "4.2", "2.0", true},
        {"OvAFP", "ACCSPO", "ACCSPT", "4.2", "", false},  // Pt empty
        {"OvAFP", "ACCSPO", "ACCSPT", "4.2", "2.0", true},
        {"OvWT", "OLFUTPO", "OLFUTPT", "4.5", "4.5", false},
        {"OvWT", "OLFUTPO", "OLFUTPT", "4.5", "2.5", true},
    };
    for (const ServiceabilityCase& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " Po '" + c.poText.toStdString() + "' Pt '" +
                     c.ptText.toStdString() + "'");
        OverlayScreen* s = open(c.screen);
        ASSERT_NE(s, nullptr);
        enterAll(s, {{c.po, c.poText}, {c.pt, c.ptText}});
        // Messages from typing the serviceabilities are discarded, so only the solve's messages
        // are judged.
        takeMessages();
        // Clicking the screen's first field chooses a variable, so a passing check reaches the
        // solver itself.
        clickInto(s, s->descriptor().firstField);
        press(s, s->descriptor().solveButton);
        const auto messages = takeMessages();
        // Only a first message equal to the serviceability error counts as a refusal.
        const bool refused = !messages.empty() && messages.front() == kServiceability;
        EXPECT_EQ(refused, !c.solves);
        if (!refused) {
            // The solver ran: it asks for the missing inputs.
            ASSERT_FALSE(messages.empty());
            // Every other input is empty, so a solver that ran must ask for them.
            EXPECT_EQ(messages.front(), "ALL Other Variables Must Be Entered!");
        }
        ASSERT_TRUE(kv::screens::WindowRegistry::instance().close(c.screen));
        QApplication::processEvents();
        takeMessages();
    }
}

TEST_F(OverlayWindowTest, ServiceabilityRefusalKeepsTheThicknessCurrent) {
    OverlayScreen* s = open("OvAA");
    enterAll(s, {{"ACACFUTSN", "5.2"}, {"NDTEFFSN", "3.1"}, {"ACACOLLC", "0.44"}});
    // The stored thickness is zeroed so the test can see whether the refused solve recomputes it.
    kv::store::SetProjectRValue("ACACTHICK", 0);
    press(s, s->descriptor().solveButton);
    EXPECT_EQ(takeMessages(), std::vector<std::string>{kServiceability});
    // Even though Solve is refused, the thickness is brought back to (5.2 - 3.1) / 0.44.
    EXPECT_NEAR(stored("ACACTHICK"), 2.1 / 0.44, 1e-9);
    EXPECT_EQ(s->box("ACACTHICK")->text(), QString("4.77"));
}

struct EnterCase {
    const char* screen;
    const char* from;
    const char* to;
};

TEST_F(OverlayWindowTest, EnterInTheLastBoxOfAGroupMovesToTheNamedBox) {
    // Return in a group's last box jumps to the named box, and in an ordinary box moves to the
    // next.
    const std::vector<EnterCase> cases = {
        {"OvAA", "ACACPT", "NDTEFFSN"},      {"OvAA", "ACACTHICK", "ACACFUTSN"},
        {"OvAA", "ACACREL", "ACACDEV"},  // an ordinary box: the next one
        {"OvAFP", "ACCSPT", "CSPCLC"},   // the named grey box is passed
        {"OvAFP", "ACCSTHICK", "ACCSFUTSN"}, {"OvWT", "OLFUTPT", "WTDEPTH"},
        {"OvWT", "OLJ", "EXISTK"},
    };
    for (const EnterCase& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " " + c.from);
        OverlayScreen* s = open(c.screen);
        clickInto(s, c.from);
        // The key goes to the focused widget, which clickInto set.
        key(Qt::Key_Return);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), s->box(c.to))
            << QApplication::focusWidget()->objectName().toStdString();
    }
}

// A warning carried over a cross-section visit belongs to the screen that carried it.
TEST_F(OverlayWindowTest, CarriedWarningStaysWithItsScreen) {
    OverlayScreen* whitetopping = open("OvWT");
    OverlayScreen* acOnAc = open("OvAA");
    // Entering a value leaves the AC-on-AC screen showing the input-changed warning.
    enterAll(acOnAc, {{"ACACREL", "95"}});
    ASSERT_TRUE(acOnAc->statusShowsWarning());
    // Leaving for the cross section carries the warning in the global InputChangedWarning.
    press(acOnAc, acOnAc->descriptor().crossButton);
    EXPECT_TRUE(kv::screens::InputChangedWarning);

    activate(whitetopping);
    // The carried flag must not make the whitetopping screen show the warning or lose its balance.
    EXPECT_FALSE(whitetopping->statusShowsWarning());
    EXPECT_TRUE(kv::overlay::FormBalancedOvWT);
    activate(acOnAc);
    EXPECT_TRUE(acOnAc->statusShowsWarning());
}

TEST_F(OverlayWindowTest, KValueCalculatorFromWhitetoppingNamesItsCaller) {
    OverlayScreen* s = open("OvWT");
    clickInto(s, "EXISTK");
    // Help on the k-value box opens the k calculator and records the caller's field and form both
    // in hidden boxes and in the store.
    pressHelp(s);
    auto* calc = kv::screens::WindowRegistry::instance().find("H_K");
    ASSERT_NE(calc, nullptr);
    EXPECT_EQ(calc->hiddenText("FieldName")->text(), QString("EXISTK"));
    EXPECT_EQ(calc->hiddenText("FormName")->text(), QString("OvWT"));
    EXPECT_EQ(storedText("FieldName"), "EXISTK");
    EXPECT_EQ(storedText("FormName"), "OvWT");
}

// The soil modulus calculator starts from the modulus on the screen and, closed without a new
// estimate, leaves it as it was.
TEST_F(OverlayWindowTest, SoilModulusCalculatorFromTheFracturedSlabScreen) {
    OverlayScreen* s = open("OvAFP");
    enterAll(s, {{"EXISTRM2", "5000"}});
    clickInto(s, "EXISTRM2");
    pressHelp(s);
    auto* calc = kv::screens::WindowRegistry::instance().find("H_SRM");
    ASSERT_NE(calc, nullptr);
    EXPECT_EQ(calc->hiddenText("FieldName")->text(), QString("EXISTRM2"));
    EXPECT_EQ(storedText("FieldName"), "EXISTRM2");
    // The calculator's start value V is the screen's modulus, in its display format.
    EXPECT_EQ(storedText("V"), "5,000.0");
    EXPECT_EQ(kv::screens::HelpTargetVariable.toString(), "EXISTRM2");
    ASSERT_TRUE(kv::screens::WindowRegistry::instance().close("H_SRM"));
    QApplication::processEvents();
    // The calculator was closed without an estimate, so reactivating must leave the modulus at
    // 5,000.
    activate(s);
    EXPECT_DOUBLE_EQ(stored("EXISTRM2"), 5000.0);
    EXPECT_EQ(s->box("EXISTRM2")->text(), QString("5,000.0"));
}

TEST_F(OverlayWindowTest, ConditionSurveyCalculatorServesTheConditionEstimate) {
    OverlayScreen* s = open("OvAA");
    clickInto(s, "CONDEFFSN");
    pressHelp(s);
    auto* calc = kv::screens::WindowRegistry::instance().find("SNCHELP");
    ASSERT_NE(calc, nullptr);
    // The condition survey calculator opens from the condition estimate box and names it as its
    // field.
    EXPECT_EQ(storedText("FieldName"), "CONDEFFSN");
    EXPECT_EQ(calc->hiddenText("FieldName")->text(), QString("CONDEFFSN"));
}

struct ModulusDefaultCase {
    const char* what;
    QString modulusOfRupture;
    bool metric;
    // What the OLEC box shows after help; an empty string means it stays empty.
    const char* expected;  // OLEC as displayed afterwards; "" stays empty
};

// Help on an empty modulus of elasticity fills in 6,750 x the modulus of rupture.
TEST_F(OverlayWindowTest, OverlayModulusDefault) {
    // The default is 6,750 x the modulus of rupture: 6,750 x 650 = 4,387,500 psi and 6,750 x 4.5 =
    // 30,375 in metric units.
    const std::vector<ModulusDefaultCase> cases = {
        {"650 psi", "650", false, "4,387,500"},
        {"no modulus of rupture: nothing", "", false, ""},
        {"4.5 MPa", "4.5", true, "30,375"},
    };
    for (const ModulusDefaultCase& c : cases) {
        SCOPED_TRACE(c.what);
        // MetricFlag -1 selects metric units and 0 US units.
        kv::store::MetricFlag = c.metric ? -1 : 0;
        // OLEC is cleared first, because the default is filled in only when the box is empty.
        storeValue("OLEC", "");
        OverlayScreen* s = open("OvWT");
        enterAll(s, {{"OLMR", c.modulusOfRupture}});
        clickInto(s, "OLEC");
        pressHelp(s);
        EXPECT_EQ(shown("OLEC"), c.expected);
        if (!*c.expected) {
            // Without a modulus of rupture, help leaves the store empty too, not zero.
            EXPECT_TRUE(isEmptyInStore("OLEC"));
        }
        takeMessages();
        // All windows close so the next case reopens the screen under its own unit setting.
        kv::screens::WindowRegistry::instance().closeAll();
        QApplication::processEvents();
    }
    // The unit flag is global, so it is reset to US units for the tests that follow.
    kv::store::MetricFlag = 0;
}

TEST_F(OverlayWindowTest, ScreensInMetricUnits) {
    kv::store::MetricFlag = -1;
    for (const char* name : {"OvAA", "OvAFP", "OvWT"}) {
        OverlayScreen* s = open(name);
        ASSERT_NE(s, nullptr);
        // Each screen is captured in metric units for visual checks.
        screenshot(s, QString(name) + "_metric.png");
    }
    auto* s = qobject_cast<OverlayScreen*>(open("OvAFP"));
    // 203.2 mm = 8 in; the thickness units follow the unit system.
    enterAll(s, {{"SUBLT", "203.2"}});
    // Metric entry is stored in inches: 203.2 / 25.4 = 8.
    EXPECT_NEAR(stored("SUBLT"), 8.0, 1e-9);
    EXPECT_EQ(qobject_cast<QLabel*>(s->controlByName("uCSPCLT"))->text(), QString("mm"));
    // Restores US units for later tests.
    kv::store::MetricFlag = 0;
}

}  // namespace
