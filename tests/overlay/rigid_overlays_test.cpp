// The AC overlay of AC/PCC pavement, the AC overlay of PCC pavement and the bonded and unbonded
// PCC overlay screens driven through their real windows: the existing slab entered elsewhere,
// values typed box by box, buttons pressed with the mouse, the calculators they open.
#include <cmath>

#include "calc/equations.h"
#include "calc/overlay.h"
#include "calc/reliability.h"
#include "overlay/overlay_equations.h"
#include "overlay/overlay_rules.h"
#include "overlay_window_fixture.h"
#include "screens/help_windows.h"

namespace {

using kv::overlay::OverlayScreen;
using kvtest::OverlayWindowTest;

// The note on concrete thickness that PccOverlayThickness expects as the only message whenever the
// future thickness typed is under 4; any thicker entry must leave no message at all.
constexpr const char* kThicknessNote =
    "The AASHTO recommended minimum thickness for concrete is 4 inches (100mm)";

// Turns a reliability in percent into the value held by the result of ReliabilityZR; the tests
// here pass only 90 and 95, so the result is read without a check.
double ZR(double r) {
    return *kv::calc::ReliabilityZR(r);
}

// The existing slab as the existing-pavement screens leave it.
void StoreExistingSlab() {
    // Writes the existing slab through SetProjectValue as text, as the existing-pavement screens
    // would. The 8 in depth is the base of every effective thickness below: with all factors 1 it
    // stays 8.0, and a joint factor of 0.9 gives 7.2.
    for (auto [name, text] : {std::pair{"EXISTMR", "650"},
                              {"EXISTEC", "4000000"},
                              {"EXISTJ", "3.2"},
                              {"EXISTK", "200"},
                              {"EXISTDEPTH", "8"}})
        kv::store::SetProjectValue(name, kv::vb::Null, kv::vb::Null, kv::vb::Variant(text));
}

// --- AC overlay of AC/PCC pavement -------------------------------------------------------------

struct CompositeCase {
    const char* what;
    const char* acThickness;  // existing AC, entered elsewhere
    QString future;
    // Expected ACACPCEFFD once the three factors are entered as 1; the cases expect 9.5 with 3 in
    // of AC on the 8 in slab, and 8.0 with no AC.
    double effective;
    double overlay;
};

// Each case stores the existing AC before the screen opens, enters the factors, then the future
// thickness, and reads both results from the store.
TEST_F(OverlayWindowTest, AcOnAcPccEffectiveAndOverlayThickness) {
    // Worked numbers: 11.5 over an effective 9.5 and 10 over 8.0 are both a 2 in shortfall and
    // give the same 3.9122; a future of 9 under an effective 9.5 gives 0.
    const std::vector<CompositeCase> cases = {
        {"slab and AC, factors 1", "3", "11.5", 9.5, 3.9122},
        {"no existing AC", "", "10", 8.0, 3.9122},
        {"existing stronger than needed", "3", "9", 9.5, 0.0},
    };
    StoreExistingSlab();
    for (const CompositeCase& c : cases) {
        SCOPED_TRACE(c.what);
        storeValue("ACACPCACT", c.acThickness);
        OverlayScreen* s = open("OvAAP");
        ASSERT_NE(s, nullptr);
        // The box must show the stored value exactly as the store formats it, including the empty
        // text of the second case.
        EXPECT_EQ(s->box("ACACPCACT")->text().toStdString(), shown("ACACPCACT"));
        // The factors go in before the future thickness so the effective thickness is stored
        // before the overlay is computed from it.
        enterAll(s, {{"ACACPCFJC", "1"}, {"ACACPCFDUR", "1"}, {"ACACPCFAC", "1"}});
        EXPECT_NEAR(stored("ACACPCEFFD"), c.effective, 1e-9);
        enterAll(s, {{"ACACPCFUTD", c.future}});
        EXPECT_TRUE(takeMessages().empty());
        EXPECT_NEAR(stored("ACACPCOLT"), c.overlay, 1e-9);
        EXPECT_EQ(s->box("ACACPCOLT")->text().toStdString(), shown("ACACPCOLT"));
        // Every window is closed between cases so the next open reads the newly stored AC
        // thickness; what closing said is then discarded.
        kv::screens::WindowRegistry::instance().closeAll();
        QApplication::processEvents();
        takeMessages();
    }
}

TEST_F(OverlayWindowTest, AcOnAcPccSolvesForTheFutureThickness) {
    StoreExistingSlab();
    // W18 is computed at a known thickness of 11.5 and R 95 and rounded as the screen rounds it,
    // so solving the screen back must land near 11.5; the 0.02 tolerance absorbs that rounding.
    const double w18 = kv::calc::RoundW18(
        *kv::calc::RigidW18(11.5, ZR(95), 0.39, 650, 4000000, 3.2, 200, 1.0, 4.5, 2.5));
    OverlayScreen* s = open("OvAAP");
    enterAll(s, {{"RIGE18", QString::number(w18, 'f', 0)},
                 {"ACACPCREL", "95"},
                 {"ACACPCDEV", "0.39"},
                 {"EXISTC", "1"},
                 {"ACACPCPO", "4.5"},
                 {"ACACPCPT", "2.5"},
                 {"ACACPCFJC", "1"},
                 {"ACACPCFDUR", "1"},
                 {"ACACPCFAC", "1"}});
    // The AC thickness is stored after the inputs while the screen is open; the effective 9.5
    // checked after the solve shows the solve reads it.
    storeValue("ACACPCACT", "3");
    clickInto(s, "ACACPCFUTD");
    // A click into a grey box of the existing slab leaves the variable to solve for alone.
    clickInto(s, "EXISTK");
    press(s, s->descriptor().solveButton);
    EXPECT_TRUE(takeMessages().empty());
    EXPECT_NEAR(stored("ACACPCFUTD"), 11.5, 0.02);
    // EXISTK keeps its 200, so the solve did not treat the grey box clicked last as its unknown.
    EXPECT_DOUBLE_EQ(stored("EXISTK"), 200.0);
    EXPECT_TRUE(kv::overlay::FormBalancedOvAAP);
    // The solve recomputed the effective thickness with the AC layer, then the overlay.
    EXPECT_NEAR(stored("ACACPCEFFD"), 9.5, 1e-9);
    // The overlay is checked against the calculation function fed the solved future thickness and
    // 9.5, not against a fixed number, since the solved value varies within 0.02.
    EXPECT_NEAR(stored("ACACPCOLT"),
                kv::calc::overlay::AcOverlayOfPccThickness(stored("ACACPCFUTD"), 9.5), 1e-9);
    EXPECT_EQ(s->box("ACACPCOLT")->text().toStdString(), shown("ACACPCOLT"));
    // Saves a picture only when KV_SCREENSHOT_DIR is set.
    screenshot(s, "OvAAP_solved.png");
}

// --- AC overlay of PCC pavement ----------------------------------------------------------------

struct DeficiencyCase {
    QString future;  // on a slab of effective thickness 0 unless noted
    double overlay;
};

TEST_F(OverlayWindowTest, AcOnPccOverlayFollowsTheFutureThickness) {
    // Effective thickness is 0 here. A future of 2 gives 3.9122, 14.45 gives 29.9666, and 14.46
    // and 20 both give 30.0, so the overlay does not go above 30.
    const std::vector<DeficiencyCase> cases = {
        {"2", 3.9122}, {"14.45", 29.9666}, {"14.46", 30.0}, {"20", 30.0}};
    OverlayScreen* s = open("OvAP");
    for (const DeficiencyCase& c : cases) {
        SCOPED_TRACE(c.future.toStdString());
        enterAll(s, {{"ACPCFUTD", c.future}});
        // The expected overlays are given to four places, hence the 5e-5 tolerance.
        EXPECT_NEAR(stored("ACPCOLT"), c.overlay, 5e-5);
        EXPECT_EQ(s->box("ACPCOLT")->text().toStdString(), shown("ACPCOLT"));
    }
    takeMessages();
    // Leaving the future thickness unchanged still recomputes the overlay.
    kv::store::SetProjectRValue("ACPCOLT", 0);
    clickInto(s, "ACPCFUTD");
    key(Qt::Key_Tab);
    EXPECT_NEAR(stored("ACPCOLT"), 30.0, 1e-9);
}

TEST_F(OverlayWindowTest, AcOnPccEffectiveThicknessAboveTheFutureOne) {
    StoreExistingSlab();
    OverlayScreen* s = open("OvAP");
    enterAll(s, {{"ACPCFJC", "1"}, {"ACPCFDUR", "1"}, {"ACPCFFAT", "1"}, {"ACPCFUTD", "7"}});
    // 8 in of slab with all three factors 1 gives an effective 8.0, above the future 7, so the
    // overlay is 0 and shows with two decimals.
    EXPECT_NEAR(stored("ACPCEFFD"), 8.0, 1e-9);
    EXPECT_EQ(stored("ACPCOLT"), 0.0);
    EXPECT_EQ(s->box("ACPCOLT")->text(), QString("0.00"));
}

// --- bonded and unbonded PCC overlays ---------------------------------------------------------

struct SlabOverlayCase {
    const char* screen;
    const char* factor;
    QString factorText;
    const char* effectiveName;
    double effective;
    const char* futureName;
    QString future;
    const char* overlayName;
    double overlay;
};

TEST_F(OverlayWindowTest, PccOverlayThickness) {
    // Bonded: 0.9 × 8 = 7.2, and 10 − 7.2 = 2.8, while 7 − 7.2 falls below and gives 2.0.
    // Unbonded: 0.75 × 8 = 6.0, √(10² − 6²) = 8.0, and 7 and 0 both give 4.0. An empty factor
    // makes the effective 0, so the overlay equals the future thickness.
    const std::vector<SlabOverlayCase> cases = {
        {"OvBP", "BOLFJC", "0.9", "BOLEFFDEPTH", 7.2, "BOLFUTDEPTH", "10", "BOLDEPTH", 2.8},
        {"OvBP", "BOLFJC", "0.9", "BOLEFFDEPTH", 7.2, "BOLFUTDEPTH", "7", "BOLDEPTH", 2.0},
        {"OvBP", "BOLFJC", "", "BOLEFFDEPTH", 0.0, "BOLFUTDEPTH", "10", "BOLDEPTH", 10.0},
        {"OvUP", "UBOLFJCU", "0.75", "UBOLEFFDEPTH", 6.0, "UBOLFUTDEPTH", "10", "UBOLDEPTH", 8.0},
        {"OvUP", "UBOLFJCU", "0.75", "UBOLEFFDEPTH", 6.0, "UBOLFUTDEPTH", "7", "UBOLDEPTH", 4.0},
        {"OvUP", "UBOLFJCU", "0.75", "UBOLEFFDEPTH", 6.0, "UBOLFUTDEPTH", "0", "UBOLDEPTH", 4.0},
        {"OvUP", "UBOLFJCU", "", "UBOLEFFDEPTH", 0.0, "UBOLFUTDEPTH", "12", "UBOLDEPTH", 12.0},
    };
    StoreExistingSlab();
    // With FDUR and FFAT stored as 1, the bonded effective thickness is the joint factor times the
    // 8 in slab.
    storeValue("BOLFDUR", "1");
    storeValue("BOLFFAT", "1");
    for (const SlabOverlayCase& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " " + c.factorText.toStdString() + " Df " +
                     c.future.toStdString());
        OverlayScreen* s = open(c.screen);
        enterAll(s, {{c.factor, c.factorText}});
        EXPECT_NEAR(stored(c.effectiveName), c.effective, 1e-9);
        // Leaving the future thickness shows the overlay at once.
        enterAll(s, {{c.futureName, c.future}});
        EXPECT_NEAR(stored(c.overlayName), c.overlay, 1e-9);
        EXPECT_EQ(s->box(c.overlayName)->text().toStdString(), shown(c.overlayName));
        // A future thickness under 4 in is entered with the note on concrete thickness.
        const auto messages = takeMessages();
        // Only the future thickness of 0 falls under 4 and must bring the note; every other case
        // must bring none.
        if (c.future.toDouble() < 4)
            EXPECT_EQ(messages, std::vector<std::string>{kThicknessNote});
        else
            EXPECT_TRUE(messages.empty());
    }
}

TEST_F(OverlayWindowTest, BondedOverlaySolvesForTheFutureThickness) {
    StoreExistingSlab();
    // W18 is computed at D 10 and R 90 with the existing slab's concrete, so the solve should come
    // back near 10.
    const double w18 = kv::calc::RoundW18(
        *kv::calc::RigidW18(10, ZR(90), 0.39, 650, 4000000, 3.2, 200, 1.0, 4.5, 2.5));
    OverlayScreen* s = open("OvBP");
    enterAll(s, {{"RIGE18", QString::number(w18, 'f', 0)},
                 {"OLRIGREL", "90"},
                 {"OLRIGDEV", "0.39"},
                 {"EXISTC", "1"},
                 {"OLFUTPO", "4.5"},
                 {"OLFUTPT", "2.5"},
                 {"BOLFJC", "0.9"},
                 {"BOLFDUR", "1"},
                 {"BOLFFAT", "1"}});
    clickInto(s, "BOLFUTDEPTH");
    press(s, s->descriptor().solveButton);
    EXPECT_TRUE(takeMessages().empty());
    EXPECT_NEAR(stored("BOLFUTDEPTH"), 10.0, 0.02);
    // The bonded overlay is the solved future thickness less the effective 7.2, with no floor
    // reached at about 10.
    EXPECT_NEAR(stored("BOLDEPTH"), stored("BOLFUTDEPTH") - 7.2, 1e-9);
    EXPECT_EQ(s->box("BOLDEPTH")->text().toStdString(), shown("BOLDEPTH"));
    EXPECT_TRUE(kv::overlay::FormBalancedOvBP);

    // The overlay thickness box can take the cursor, but it is no variable of the equation.
    clickInto(s, "BOLDEPTH");
    // The overlay thickness is an output of the screen, so the solve refuses it with a message
    // naming the variable.
    press(s, s->descriptor().solveButton);
    EXPECT_EQ(takeMessages(),
              std::vector<std::string>{"Cannot solve for: Bonded Overlay Thickness"});
    screenshot(s, "OvBP_solved.png");
}

TEST_F(OverlayWindowTest, UnbondedOverlaySolvesWithTheOverlayConcrete) {
    StoreExistingSlab();
    // W18 here uses the overlay concrete (MR 700, Ec 4,500,000), not the existing slab's 650 and
    // 4,000,000, so a solve that used the wrong concrete would not come back near 10.
    const double w18 = kv::calc::RoundW18(
        *kv::calc::RigidW18(10, ZR(90), 0.39, 700, 4500000, 3.2, 200, 1.0, 4.5, 2.5));
    OverlayScreen* s = open("OvUP");
    enterAll(s, {{"RIGE18", QString::number(w18, 'f', 0)},
                 {"OLRIGREL", "90"},
                 {"OLRIGDEV", "0.39"},
                 {"OLMR", "700"},
                 {"OLEC", "4500000"},
                 {"OLJ", "3.2"},
                 {"EXISTC", "1"},
                 {"OLFUTPO", "4.5"},
                 {"OLFUTPT", "2.5"},
                 {"UBOLFJCU", "0.75"}});
    clickInto(s, "UBOLFUTDEPTH");
    press(s, "CmdSolveFor");
    EXPECT_TRUE(takeMessages().empty());
    EXPECT_NEAR(stored("UBOLFUTDEPTH"), 10.0, 0.02);
    const double df = stored("UBOLFUTDEPTH");
    // 36 is the square of the unbonded effective thickness, 0.75 × 8 = 6.
    EXPECT_NEAR(stored("UBOLDEPTH"), std::sqrt(df * df - 36.0), 1e-9);
    // The overlay concrete's own modulus is solved for, not the existing slab's.
    clickInto(s, "OLMR");
    press(s, "CmdSolveFor");
    EXPECT_TRUE(takeMessages().empty());
    // Solving for OLMR must return near the 700 used to build W18, while the existing slab's
    // EXISTMR stays at 650.
    EXPECT_NEAR(stored("OLMR"), 700, 1.5);
    EXPECT_DOUBLE_EQ(stored("EXISTMR"), 650.0);
    screenshot(s, "OvUP_solved.png");
}

// --- the joint and crack calculator ------------------------------------------------------------

struct JointCrackCase {
    const char* screen;
    const char* factor;
    bool unbonded;
};

// Four screens open the joint and crack calculator; only OvUP asks for the unbonded message and
// hides the punchout count.
const std::vector<JointCrackCase> kJointCrackScreens = {
    {"OvAAP", "ACACPCFJC", false},
    {"OvAP", "ACPCFJC", false},
    {"OvBP", "BOLFJC", false},
    {"OvUP", "UBOLFJCU", true},
};

TEST_F(OverlayWindowTest, JointCrackCalculatorIsPreparedForItsCaller) {
    for (const JointCrackCase& c : kJointCrackScreens) {
        SCOPED_TRACE(c.screen);
        OverlayScreen* s = open(c.screen);
        clickInto(s, c.factor);
        pressHelp(s);
        // Help on the factor must open FjcHelp with the caller's screen and field in its hidden
        // boxes and the field name in the project store, so the result can be handed back.
        kv::screens::Form* fjc = kv::screens::WindowRegistry::instance().find("FjcHelp");
        ASSERT_NE(fjc, nullptr);
        const auto* msg = qobject_cast<QLabel*>(fjc->controlByName("msg1"));
        ASSERT_NE(msg, nullptr);
        EXPECT_EQ(msg->text().toStdString(), c.unbonded ? kv::overlay::UnbondedJointCrackMessage()
                                                        : kv::overlay::JointCrackMessage());
        EXPECT_EQ(fjc->hiddenText("FormName")->text(), QString(c.screen));
        EXPECT_EQ(fjc->hiddenText("FieldName")->text(), QString(c.factor));
        EXPECT_EQ(storedText("FieldName"), c.factor);
        EXPECT_EQ(fjc->controlByName("APDETPNCH")->isVisible(), !c.unbonded);
        kv::screens::WindowRegistry::instance().closeAll();
        QApplication::processEvents();
        takeMessages();
    }
}

// The factor comes back into the field as typed there: the screen's status and balance follow it
// as they follow a factor typed into the field.
TEST_F(OverlayWindowTest, JointCrackFactorComesBackWithTheWarning) {
    OverlayScreen* s = open("OvAP");
    ASSERT_FALSE(s->statusShowsWarning());
    clickInto(s, "ACPCFJC");
    pressHelp(s);
    auto* fjc = kv::screens::WindowRegistry::instance().find("FjcHelp");
    ASSERT_NE(fjc, nullptr);
    enter(fjc, "APDETJTS", "17");
    ASSERT_TRUE(kv::screens::WindowRegistry::instance().close("FjcHelp"));
    QApplication::processEvents();
    activate(s);
    // The factor computed (1 - 0.00232 x 17), every digit, under the text the calculator shows.
    EXPECT_NEAR(stored("ACPCFJC"), 1 - 0.00232 * 17, 1e-9);
    EXPECT_EQ(s->box("ACPCFJC")->text(), QString("0.96"));
    // Warning and balance after the calculator are recorded, then a typed 0.9 must leave both the
    // same, so the calculator's value counts as a typed one.
    const bool warnedByHelp = s->statusShowsWarning();
    const bool balancedByHelp = kv::overlay::FormBalancedOvAP;
    enter(s, "ACPCFJC", "0.9");
    EXPECT_NEAR(stored("ACPCFJC"), 0.9, 1e-9);
    EXPECT_EQ(s->statusShowsWarning(), warnedByHelp);
    EXPECT_EQ(kv::overlay::FormBalancedOvAP, balancedByHelp);
}

TEST_F(OverlayWindowTest, DistressCountsClearedWhenTheCloseGoesAhead) {
    const char* const counts[] = {"APDETJTS", "APDETCRKS", "APDETPNCH",
                                  "APDETEXP", "APDETTOT",  "APBOLFJC"};
    for (const JointCrackCase& c : kJointCrackScreens) {
        SCOPED_TRACE(c.screen);
        // The last count, APBOLFJC, is a factor and gets 0.9; the rest get 12. It is matched by
        // pointer to counts[5].
        for (const char* name : counts) storeValue(name, name == counts[5] ? "0.9" : "12");
        OverlayScreen* s = open(c.screen);
        // Entering EXISTC changes an input and puts the screen in the warning state, which makes
        // the close ask first.
        enterAll(s, {{"EXISTC", "1"}});
        ASSERT_TRUE(s->statusShowsWarning());
        // Closing in the warning state asks; No keeps the screen and the counts.
        dialogs_.answers.push_back(kv::sys::Answer::No);
        // Answering No makes close return false with exactly one question asked, and every count
        // stays stored.
        EXPECT_FALSE(kv::screens::WindowRegistry::instance().close(c.screen));
        EXPECT_EQ(takeMessages().size(), 1u);
        for (const char* name : counts) EXPECT_FALSE(isEmptyInStore(name)) << name;
        // Yes closes it and empties them.
        dialogs_.answers.push_back(kv::sys::Answer::Yes);
        EXPECT_TRUE(kv::screens::WindowRegistry::instance().close(c.screen));
        QApplication::processEvents();
        takeMessages();
        for (const char* name : counts) EXPECT_TRUE(isEmptyInStore(name)) << name;
    }
}

// --- help on the existing slab and the overlay concrete ----------------------------------------

TEST_F(OverlayWindowTest, KValueFromABondedOverlayShowsItsWarningOnce) {
    StoreExistingSlab();
    OverlayScreen* s = open("OvBP");
    ASSERT_FALSE(s->statusShowsWarning());
    clickInto(s, "EXISTK");
    pressHelp(s);
    auto* calc = kv::screens::WindowRegistry::instance().find("H_K");
    ASSERT_NE(calc, nullptr);
    EXPECT_EQ(calc->hiddenText("FieldName")->text(), QString("EXISTK"));
    EXPECT_EQ(calc->hiddenText("FormName")->text(), QString("OvBP"));
    // The calculator hands back a changed k-value.
    kv::screens::InputChangedWarning = true;
    kv::screens::InputChangedWarning2 = true;
    activate(s);
    EXPECT_TRUE(s->statusShowsWarning());
    EXPECT_FALSE(kv::screens::InputChangedWarning);
    EXPECT_FALSE(kv::screens::InputChangedWarning2);
}

// A grey box of the existing slab is no help target: the help is that of the field that had
// the cursor before.
TEST_F(OverlayWindowTest, HelpFromAGreyBoxServesTheFieldBefore) {
    StoreExistingSlab();
    OverlayScreen* s = open("OvAP");
    clickInto(s, "ACPCREL");
    clickInto(s, "EXISTMR");
    // The grey box holds the cursor, yet help goes to ACPCREL, the field before it, and opens no
    // joint calculator.
    EXPECT_EQ(s->solveForField(), QString("EXISTMR"));
    pressHelp(s);
    auto* help = dynamic_cast<kv::screens::HelpForm*>(
        kv::screens::WindowRegistry::instance().find("HelpForm"));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->hidden("FieldName"), QString("ACPCREL"));
    EXPECT_EQ(kv::screens::WindowRegistry::instance().find("FjcHelp"), nullptr);
}

struct ModulusRangeCase {
    const char* screen;
    const char* modulusOfRupture;  // as an older project holds it
    const char* expected;          // OLEC afterwards
    bool refused;
};

// The default modulus is checked like a typed one: out of range it is refused with the range
// message and nothing is stored.
TEST_F(OverlayWindowTest, OverlayModulusDefaultIsRangeChecked) {
    // A modulus of rupture of 650 gives a default of 4,387,500 inside the range; 1500 gives one
    // outside 1000000–10000000 on both screens and stores nothing; with no modulus of rupture
    // nothing is stored and no range message is shown.
    const std::vector<ModulusRangeCase> cases = {
        {"OvUP", "650", "4,387,500", false},
        {"OvUP", "1500", "", true},
        {"OvWT", "1500", "", true},
        {"OvUP", "", "", false},
    };
    for (const ModulusRangeCase& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " " + c.modulusOfRupture);
        storeValue("OLMR", c.modulusOfRupture);
        storeValue("OLEC", "");
        OverlayScreen* s = open(c.screen);
        clickInto(s, "OLEC");
        pressHelp(s);
        EXPECT_EQ(shown("OLEC"), c.expected);
        const auto messages = takeMessages();
        // A case counts as refused only when the first message is the range warning itself.
        const bool refused =
            !messages.empty() && messages.front() ==
                                     "Warning: Input out of range. Enter value between 1000000 and "
                                     "10000000";
        EXPECT_EQ(refused, c.refused);
        kv::screens::WindowRegistry::instance().closeAll();
        QApplication::processEvents();
        takeMessages();
    }
}

TEST_F(OverlayWindowTest, RigidScreensInBothUnitSystems) {
    StoreExistingSlab();
    // MetricFlag 0 is English and -1 is metric; every screen of one system is opened before all
    // are closed.
    for (int metric : {0, -1}) {
        kv::store::MetricFlag = metric;
        for (const char* name : {"OvAAP", "OvAP", "OvBP", "OvUP"}) {
            OverlayScreen* s = open(name);
            ASSERT_NE(s, nullptr);
            // The 8 in slab shows as 8.00 in English units and as 8 × 25.4 = 203.20 mm in metric.
            EXPECT_EQ(s->box("EXISTDEPTH")->text(), QString(metric ? "203.20" : "8.00"));
            screenshot(s, QString(name) + (metric ? "_metric.png" : ".png"));
        }
        kv::screens::WindowRegistry::instance().closeAll();
        QApplication::processEvents();
    }
    // English units are restored so that later tests do not run in metric.
    kv::store::MetricFlag = 0;
}

}  // namespace
