// Results of the design and overlay screens that are shown as solved only when they are: a
// solved value outside its range is stored at the limit and said, an overlay follows values
// changed on other screens, and a screen never solved has nothing to report. Values typed box by
// box, buttons pressed with the mouse, windows switched as a user does.
#include <QLabel>
#include <cmath>
#include <cstdio>
#include <functional>

#include "calc/equations.h"
#include "calc/reliability.h"
#include "evaluation/evaluation_texts.h"
#include "overlay/overlay_equations.h"
#include "overlay_window_fixture.h"
#include "platform/sys/environment.h"
#include "platform/vb/convert.h"
#include "screens/grid.h"
#include "screens/solve_for.h"
#include "support/temp_dir.h"

namespace {

using kv::screens::Form;
using kvtest::OverlayWindowTest;

using Entries = kvtest::Gestures::Entries;

// The rigid equation's variable names of a screen, in solver order (D, W18, R, S0, Sc, Ec, J,
// k, Cd, Po, Pt).
struct RigidScreen {
    const char* screen;
    const char* solveButton;
    std::array<const char*, 11> names;
};
const RigidScreen kDeR{
    "DeR",
    "Command1",
    {"DEPTH", "RIGE18", "RIGREL", "RIGDEV", "MR", "EC", "J", "K", "C", "RIGPO", "RIGPT"}};
const RigidScreen kOvUP{"OvUP",
                        "CmdSolveFor",
                        {"UBOLFUTDEPTH", "RIGE18", "OLRIGREL", "OLRIGDEV", "OLMR", "OLEC", "OLJ",
                         "EXISTK", "EXISTC", "OLFUTPO", "OLFUTPT"}};
const RigidScreen kOvWT{"OvWT",
                        "Command1",
                        {"WTDEPTH", "RIGE18", "OLRIGREL", "OLRIGDEV", "OLMR", "OLEC", "OLJ",
                         "EXISTK", "EXISTC", "OLFUTPO", "OLFUTPT"}};
const RigidScreen kOvBP{"OvBP",
                        "Command1",
                        {"BOLFUTDEPTH", "RIGE18", "OLRIGREL", "OLRIGDEV", "EXISTMR", "EXISTEC",
                         "EXISTJ", "EXISTK", "EXISTC", "OLFUTPO", "OLFUTPT"}};
const RigidScreen kOvAP{"OvAP",
                        "Command1",
                        {"ACPCFUTD", "RIGE18", "ACPCREL", "ACPCDEV", "EXISTMR", "EXISTEC", "EXISTJ",
                         "EXISTK", "EXISTC", "ACPCPO", "ACPCPT"}};
const RigidScreen kOvAAP{"OvAAP",
                         "Command1",
                         {"ACACPCFUTD", "RIGE18", "ACACPCREL", "ACACPCDEV", "EXISTMR", "EXISTEC",
                          "EXISTJ", "EXISTK", "EXISTC", "ACACPCPO", "ACACPCPT"}};

constexpr int kIndexD = 1;
constexpr int kIndexEc = 6;

QString Number(double v) {
    return QString::number(v, 'g', 12);
}

class SolvedResultsTest : public OverlayWindowTest {
  protected:
    static Form* show(const char* name) {
        Form* form = kv::screens::WindowRegistry::instance().show(name);
        QApplication::processEvents();
        return form;
    }
    // The cursor into the box, then a mouse click on the button.
    static void solveFor(Form* form, const char* name, const char* button) {
        ASSERT_NO_FATAL_FAILURE(clickInto(form, name));
        auto* b = qobject_cast<QPushButton*>(form->controlByName(button));
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    static QString status(Form* form) {
        auto* label = qobject_cast<QLabel*>(form->controlByName("SolveFor"));
        return label ? label->text() : QString();
    }
    static bool balanced(Form* form) {
        return *kv::screens::FormBalancedFlag(form->screenName(), 1);
    }

    // Opens the screen with the rigid values (solver order) entered, the unknown's box left
    // empty: the existing pavement's grey boxes as its screens leave them, the rest typed.
    static Form* openRigid(const RigidScreen& s, const std::array<double, 11>& v, int unknown) {
        Entries typed;
        for (int i = 0; i < 11; ++i) {
            if (i + 1 == unknown) continue;
            const std::string name = s.names[i];
            if (name.rfind("EXIST", 0) == 0 && name != "EXISTC") {
                kv::store::SetProjectValue(name, kv::vb::Null, kv::vb::Null,
                                           kv::vb::Variant(Number(v[i]).toStdString()));
            } else {
                typed.emplace_back(s.names[i], Number(v[i]));
            }
        }
        Form* form = kv::screens::WindowRegistry::instance().show(s.screen);
        QApplication::processEvents();
        if (form) enterAll(form, typed);
        return form;
    }
};

// Rigid values of the solves below: D 10.5, W18 12e6, R 90, S0 0.35, Sc 600, Ec 4.05e6, J 3.0,
// k 123.3, Cd 1.1, Po 4.5, Pt 2.5.
constexpr std::array<double, 11> kRigid = {10.5, 12e6,  90,  0.35, 600, 4.05e6,
                                           3.0,  123.3, 1.1, 4.5,  2.5};

// The modulus the equation needs, as the screens show it (whole psi).
double NeededModulus(const std::array<double, 11>& v) {
    kv::calc::RigidValues values = v;
    values[kIndexEc - 1] = 0;
    const auto res = kv::calc::SolveRigid(kIndexEc, values, kv::sys::clock());
    EXPECT_EQ(res.status, kv::calc::SolveStatus::Solved);
    return std::round(res.value);
}

TEST_F(SolvedResultsTest, ModulusAboveItsRangeIsStoredAsTheLimitButNotSolved) {
    struct Case {
        const char* what;
        const RigidScreen& screen;
        std::array<double, 11> values;
        const char* description;
    };
    // The unbonded overlay: a 9.5 in slab of Sc 650, J 3.2 on k 200 at R 90, S0 0.39 carries
    // 4,686,400 ESAL at an Ec near 16.65e6 psi (the rigid equation); the design has Ec near
    // 19.65e6 psi.
    const std::vector<Case> cases = {
        {"rigid design", kDeR, kRigid, "Concrete Modulus of Elasticity"},
        {"unbonded overlay",
         kOvUP,
         {9.5, 4686400, 90, 0.39, 650, 4e6, 3.2, 200, 1.0, 4.5, 2.5},
         "Overlay Concrete Modulus of Elasticity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double needed = NeededModulus(c.values);
        ASSERT_GT(needed, 10e6);
        Form* s = openRigid(c.screen, c.values, 0);
        ASSERT_NE(s, nullptr);
        takeMessages();
        solveFor(s, c.screen.names[kIndexEc - 1], c.screen.solveButton);
        EXPECT_EQ(takeMessages(),
                  std::vector<std::string>{std::string("The ") + c.description + " needed, " +
                                           kv::vb::Format(needed, "#,##0") +
                                           " psi, is outside 1,000,000 to 10,000,000 psi; "
                                           "10,000,000 psi was stored."});
        EXPECT_DOUBLE_EQ(stored(c.screen.names[kIndexEc - 1]), 10e6);
        EXPECT_EQ(textBoxOf(s, c.screen.names[kIndexEc - 1])->text(), "10,000,000");
        EXPECT_EQ(status(s), kv::screens::kCaptionCapped) << "nothing changed: it is capped";
        EXPECT_FALSE(balanced(s));
    }
}

// SNf 15 on SNeff 3.52 with a layer coefficient of 0.10 needs (15 - 3.52) / 0.10 = 114.8 in of
// AC. W18 is the flexible equation's at SN 15 (R 95, S0 0.45, MR 1,000 psi, Po 4.2, Pt 2.5).
TEST_F(SolvedResultsTest, AcOverlayThicknessAboveItsRangeIsStoredAsTheLimitButNotSolved) {
    storeValue("EXISTRM", "1000");
    const double w18 =
        *kv::calc::FlexibleW18(15, *kv::calc::ReliabilityZR(95), 0.45, 1000, 4.2, 2.5);
    auto* s = open("OvAA");
    ASSERT_NE(s, nullptr);
    enterAll(s, {{"FLEXE18", Number(w18)},
                 {"ACACREL", "95"},
                 {"ACACDEV", "0.45"},
                 {"ACACPO", "4.2"},
                 {"ACACPT", "2.5"},
                 {"NDTEFFSN", "3.52"},
                 {"ACACOLLC", "0.10"}});
    takeMessages();
    clickInto(s, "ACACFUTSN");
    press(s, s->descriptor().solveButton);
    const double futureSN = stored("ACACFUTSN");
    ASSERT_NEAR(futureSN, 15, 0.05);
    char needed[32];
    std::snprintf(needed, sizeof needed, "%.1f", (futureSN - 3.52) / 0.10);
    EXPECT_EQ(takeMessages(),
              std::vector<std::string>{std::string("The thickness needed, ") + needed +
                                       " in, is outside 0 to 30 in; 30.0 in "
                                       "was stored."});
    EXPECT_DOUBLE_EQ(stored("ACACTHICK"), 30.0);
    EXPECT_EQ(s->box("ACACTHICK")->text(), "30.00");
    EXPECT_TRUE(s->statusShowsWarning());
    EXPECT_EQ(s->statusCaption(), kv::screens::kCaptionCapped) << "nothing changed: it is capped";
    EXPECT_FALSE(kv::overlay::FormBalancedOvAA);
}

// 50,000 ESAL on k 500: even the 4 in slab carries more (values otherwise those above).
TEST_F(SolvedResultsTest, LowTrafficStoresTheMinimumThickness) {
    std::array<double, 11> low = kRigid;
    low[1] = 50000;
    low[7] = 500;
    // The existing slab of the overlays of PCC.
    storeValue("EXISTDEPTH", "8");
    for (const RigidScreen* screen : {&kDeR, &kOvWT, &kOvBP, &kOvUP, &kOvAP, &kOvAAP}) {
        SCOPED_TRACE(screen->screen);
        Form* s = openRigid(*screen, low, kIndexD);
        ASSERT_NE(s, nullptr);
        takeMessages();
        solveFor(s, screen->names[kIndexD - 1], screen->solveButton);
        EXPECT_EQ(takeMessages(),
                  std::vector<std::string>{
                      "The design traffic needs less than the 4 in minimum; 4.0 in was stored."});
        EXPECT_DOUBLE_EQ(stored(screen->names[kIndexD - 1]), 4.0);
        EXPECT_EQ(textBoxOf(s, screen->names[kIndexD - 1])->text(), "4.00");
        EXPECT_TRUE(status(s).endsWith("\r\n4.00 in")) << status(s).toStdString();
        EXPECT_TRUE(balanced(s));
    }
}

// The bonded overlay at its 2 in minimum: a 10 in slab with Fjc 1.00, Fdur 0.96 and Ffat 0.97 is
// effectively 9.31 in thick, and the slab of about 10 in the traffic needs (the values above)
// leaves less than 2 in, so that Solve For stores the 2 in minimum and says so as the rigid
// design does for its 4 in, naming the minimum as the box shows it.
TEST_F(SolvedResultsTest, BondedOverlayAtItsMinimumSaysSo) {
    storeValue("EXISTDEPTH", "10");
    Form* s = openRigid(kOvBP, kRigid, kIndexD);
    ASSERT_NE(s, nullptr);
    enterAll(s, {{"BOLFJC", "1.00"}, {"BOLFDUR", "0.96"}, {"BOLFFAT", "0.97"}});
    takeMessages();
    solveFor(s, kOvBP.names[kIndexD - 1], kOvBP.solveButton);
    EXPECT_EQ(takeMessages(),
              std::vector<std::string>{
                  "The design traffic needs less than the 2.00 in minimum; 2.00 in was stored."});
    EXPECT_LT(stored("BOLFUTDEPTH") - stored("BOLEFFDEPTH"), 2.0);
    EXPECT_DOUBLE_EQ(stored("BOLDEPTH"), 2.0);
    EXPECT_EQ(textBoxOf(s, "BOLDEPTH")->text(), "2.00");
    EXPECT_TRUE(balanced(s));

    // A thicker overlay than the minimum says nothing.
    enterAll(s, {{"BOLFJC", "0.80"}});
    solveFor(s, kOvBP.names[kIndexD - 1], kOvBP.solveButton);
    EXPECT_EQ(takeMessages(), std::vector<std::string>{});
    EXPECT_GT(stored("BOLDEPTH"), 2.0);
}

// --- values taken from other screens ----------------------------------------------------------

constexpr int kIndexW18 = 2;

// A value an overlay screen takes from another screen, changed there by typing into its box.
struct OutsideChange {
    const char* what;
    const RigidScreen* screen;  // nullptr: the AC overlay of AC pavement
    Entries factors;            // the effective-thickness inputs typed on the overlay screen
    const char* window;         // the other screen
    const char* box;
    const char* text;
    const char* effective;  // the effective value that follows ("" none)
    double effectiveAfter;
};

// The existing slab 9 in (k 200, Sc 650, Ec 4e6, J 3.2) with an AC layer of 3 in; the overlay
// solved for W18 at a future slab of 10.62 in, R 90, S0 0.39, Cd 1, Po 4.5, Pt 2.5. With the
// slab at 10 in the effective thicknesses are 10 x the factors (AC/PCC: + 3 / 2 x Fac).
TEST_F(SolvedResultsTest, OverlayFollowsAValueChangedOnAnotherScreen) {
    const std::vector<OutsideChange> cases = {
        {"unbonded, existing slab",
         &kOvUP,
         {{"UBOLFJCU", "0.96"}},
         "ExR",
         "EXISTDEPTH",
         "10",
         "UBOLEFFDEPTH",
         9.6},
        {"bonded, existing slab",
         &kOvBP,
         {{"BOLFJC", "0.9"}, {"BOLFDUR", "1"}, {"BOLFFAT", "1"}},
         "ExR",
         "EXISTDEPTH",
         "10",
         "BOLEFFDEPTH",
         9.0},
        {"AC on PCC, existing slab",
         &kOvAP,
         {{"ACPCFJC", "0.9"}, {"ACPCFDUR", "1"}, {"ACPCFFAT", "1"}},
         "ExR",
         "EXISTDEPTH",
         "10",
         "ACPCEFFD",
         9.0},
        {"AC on AC/PCC, existing slab",
         &kOvAAP,
         {{"ACACPCFJC", "0.9"}, {"ACACPCFDUR", "1"}, {"ACACPCFAC", "1"}},
         "ExC",
         "EXISTDEPTH",
         "10",
         "ACACPCEFFD",
         10.5},
        {"unbonded, design traffic",
         &kOvUP,
         {{"UBOLFJCU", "0.96"}},
         "DeR",
         "RIGE18",
         "2000000",
         "",
         0},
        {"AC on AC, design traffic", nullptr, {}, "DeF", "FLEXE18", "2000000", "", 0},
    };
    const std::array<double, 11> future = {10.62, 0, 90, 0.39, 650, 4e6, 3.2, 200, 1.0, 4.5, 2.5};
    for (const OutsideChange& c : cases) {
        SCOPED_TRACE(c.what);
        kv::screens::WindowRegistry::instance().closeAll();
        QApplication::processEvents();
        for (auto [name, text] : {std::pair{"EXISTDEPTH", "9"}, {"ACACPCACT", "3"}})
            storeValue(name, text);
        Form* s = nullptr;
        if (c.screen) {
            s = openRigid(*c.screen, future, kIndexW18);
            ASSERT_NE(s, nullptr);
            enterAll(s, c.factors);
            solveFor(s, c.screen->names[kIndexW18 - 1], c.screen->solveButton);
        } else {
            storeValue("EXISTRM", "5000");
            s = show("OvAA");
            enterAll(s, {{"ACACFUTSN", "5"},
                         {"ACACREL", "95"},
                         {"ACACDEV", "0.45"},
                         {"ACACPO", "4.2"},
                         {"ACACPT", "2.5"},
                         {"NDTEFFSN", "3.1"},
                         {"ACACOLLC", "0.44"}});
            solveFor(s, "FLEXE18", "Command1");
        }
        ASSERT_TRUE(balanced(s)) << status(s).toStdString();
        ASSERT_TRUE(kv::screens::ScreenResultsCurrent(s->screenName()));
        takeMessages();

        Form* other = show(c.window);
        ASSERT_NE(other, nullptr);
        enterAll(other, {{c.box, c.text}});
        // A report run now refuses the results, before the screen is seen again.
        EXPECT_FALSE(kv::screens::ScreenResultsCurrent(s->screenName()));

        activate(s);
        EXPECT_TRUE(status(s).startsWith("WARNING!")) << status(s).toStdString();
        EXPECT_FALSE(balanced(s));
        if (*c.effective) {
            EXPECT_NEAR(stored(c.effective), c.effectiveAfter, 1e-9);
            EXPECT_EQ(textBoxOf(s, c.effective)->text().toStdString(), shown(c.effective));
        }
        takeMessages();
    }
}

// An unbonded overlay for a future slab of 10.62 in on an existing slab of 9 in with Fjcu 0.96:
// Deff 8.64, Dol sqrt(10.62^2 - 8.64^2) = 6.18; the slab changed to 10 in gives Deff 9.60 and
// Dol sqrt(10.62^2 - 9.6^2) = 4.54.
TEST_F(SolvedResultsTest, UnbondedOverlayThicknessFollowsTheExistingSlab) {
    storeValue("EXISTDEPTH", "9");
    const std::array<double, 11> future = {10.62, 0, 90, 0.39, 650, 4e6, 3.2, 200, 1.0, 4.5, 2.5};
    Form* s = openRigid(kOvUP, future, kIndexW18);
    enterAll(s, {{"UBOLFJCU", "0.96"}});
    solveFor(s, "RIGE18", "CmdSolveFor");
    EXPECT_EQ(textBoxOf(s, "UBOLEFFDEPTH")->text(), "8.64");
    EXPECT_EQ(textBoxOf(s, "UBOLDEPTH")->text(), "6.18");
    enterAll(show("ExR"), {{"EXISTDEPTH", "10"}});
    activate(s);
    EXPECT_EQ(textBoxOf(s, "UBOLEFFDEPTH")->text(), "9.60");
    EXPECT_NEAR(stored("UBOLDEPTH"), std::sqrt(10.62 * 10.62 - 9.6 * 9.6), 1e-9);
    EXPECT_EQ(textBoxOf(s, "UBOLDEPTH")->text(), "4.54");
    EXPECT_TRUE(status(s).startsWith("WARNING!"));
}

// The same overlay solved, the project saved and opened again, the slab changed after opening:
// the overlay follows the slab. A file written before the screens kept their record in it takes
// the values as opened for known.
TEST_F(SolvedResultsTest, UnbondedOverlayFollowsTheSlabChangedAfterOpening) {
    struct Case {
        const char* what;
        bool recordInFile;
    } cases[] = {
        {"a project saved with the screen's record", true},
        {"a project file without records", false},
    };
    kvtest::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(kv::store::NewProject());
        storeValue("EXISTDEPTH", "9");
        const std::array<double, 11> future = {10.62, 0,   90,  0.39, 650, 4e6,
                                               3.2,   200, 1.0, 4.5,  2.5};
        Form* s = openRigid(kOvUP, future, kIndexW18);
        ASSERT_NE(s, nullptr);
        enterAll(s, {{"UBOLFJCU", "0.96"}});
        solveFor(s, "RIGE18", "CmdSolveFor");
        EXPECT_EQ(textBoxOf(s, "UBOLDEPTH")->text(), "6.18");
        s->parentWidget()->close();
        QApplication::processEvents();
        ASSERT_EQ(kv::screens::WindowRegistry::instance().find("OvUP"), nullptr);
        if (!c.recordInFile) kv::store::ProjectDatabase->Execute("DROP TABLE ProjectNote");
        const std::string path = dir.file(std::string(c.recordInFile ? "a" : "b") + ".kvl");
        ASSERT_TRUE(kv::store::SaveProject(path));
        ASSERT_TRUE(kv::store::OpenProject(path));
        EXPECT_TRUE(kv::screens::ScreenResultsCurrent("OvUP"));

        Form* existing = show("ExR");
        enterAll(existing, {{"EXISTDEPTH", "10"}});
        existing->parentWidget()->close();
        QApplication::processEvents();
        EXPECT_FALSE(kv::screens::ScreenResultsCurrent("OvUP"));
        s = show("OvUP");
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(textBoxOf(s, "UBOLEFFDEPTH")->text(), "9.60");
        EXPECT_EQ(textBoxOf(s, "UBOLDEPTH")->text(), "4.54");
        EXPECT_TRUE(status(s).startsWith("WARNING!")) << status(s).toStdString();
        EXPECT_FALSE(balanced(s));
        dialogs_.answers.push_back(kv::sys::Answer::Yes);  // close it unsolved
        s->parentWidget()->close();
        QApplication::processEvents();
        takeMessages();
    }
}

// --- screens that were never solved -------------------------------------------------------------

// The fractured slab takes the existing slab as the screen first opens: no change to warn of.
TEST_F(SolvedResultsTest, FracturedSlabScreenOpensWaiting) {
    storeValue("EXISTDEPTH", "8");
    auto* s = open("OvAFP");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->box("CSPCLT")->text(), "8.00");
    EXPECT_EQ(status(s), kv::screens::kCaptionWaiting);
    press(s, s->descriptor().closeButton);
    EXPECT_TRUE(takeMessages().empty());
    EXPECT_EQ(kv::screens::WindowRegistry::instance().find("OvAFP"), nullptr);
}

// A fractured-slab screen never solved stays waiting when the existing slab changed since it was
// last seen: its recalculated boxes are no entry, and OK closes it without a question. Seen
// before in this project, or in the project as it was opened from its file.
TEST_F(SolvedResultsTest, FracturedSlabScreenStaysWaitingAfterTheSlabChanged) {
    struct Case {
        const char* what;
        bool reopenFile;
    } cases[] = {
        {"the screen seen before the change", false},
        {"the project opened from its file before the change", true},
    };
    kvtest::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(kv::store::NewProject());
        storeValue("EXISTDEPTH", "8");
        if (c.reopenFile) {
            const std::string path = dir.file("fractured.kvl");
            ASSERT_TRUE(kv::store::SaveProject(path));
            ASSERT_TRUE(kv::store::OpenProject(path));
        } else {
            auto* first = open("OvAFP");
            ASSERT_NE(first, nullptr);
            press(first, first->descriptor().closeButton);
            ASSERT_EQ(kv::screens::WindowRegistry::instance().find("OvAFP"), nullptr);
        }
        Form* existing = show("ExR");
        enterAll(existing, {{"EXISTDEPTH", "10"}});
        existing->parentWidget()->close();
        QApplication::processEvents();
        takeMessages();

        auto* s = open("OvAFP");
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->box("CSPCLT")->text(), "10.00");
        EXPECT_EQ(status(s), kv::screens::kCaptionWaiting);
        press(s, s->descriptor().closeButton);
        EXPECT_TRUE(takeMessages().empty());
        EXPECT_EQ(kv::screens::WindowRegistry::instance().find("OvAFP"), nullptr);
    }
}

// An overlay screen never solved has no results to report: never opened and nothing stored, or
// opened and left unsolved. A project with a stored result (solved earlier) has them.
TEST_F(SolvedResultsTest, OverlayWithoutResultsIsNotReported) {
    EXPECT_FALSE(kv::screens::ScreenResultsCurrent("OvUP"));
    auto* s = open("OvBP");
    ASSERT_NE(s, nullptr);
    press(s, s->descriptor().closeButton);
    EXPECT_TRUE(kv::overlay::FormBalancedOvBP);
    EXPECT_FALSE(kv::screens::ScreenResultsCurrent("OvBP"));
    storeValue("BOLDEPTH", "3");
    EXPECT_FALSE(kv::screens::ScreenResultsCurrent("OvBP"));
    storeValue("ACPCOLT", "2.5");
    EXPECT_TRUE(kv::screens::ScreenResultsCurrent("OvAP"));
}

// The condition survey hands its total back: the effective structural number for analysis and
// the thickness follow at once. 4 x 1 x 0.44 + 6 x 1 x 0.14 = 2.60.
TEST_F(SolvedResultsTest, EffectiveStructuralNumberFollowsTheConditionSurvey) {
    auto* s = open("OvAA");
    enterAll(s, {{"ACACFUTSN", "5.2"}, {"ACACOLLC", "0.44"}});
    clickInto(s, "CONDEFFSN");
    pressHelp(s);
    auto* survey = kv::screens::WindowRegistry::instance().find("SNCHELP");
    ASSERT_NE(survey, nullptr);
    auto* grid = qobject_cast<kv::screens::Grid*>(survey->controlByName("Grid"));
    ASSERT_NE(grid, nullptr);
    const std::vector<std::tuple<int, int, const char*>> cells = {
        {1, 1, "4"}, {1, 2, "1"}, {1, 3, "0.44"}, {2, 1, "6"}, {2, 2, "1"}, {2, 3, "0.14"}};
    for (const auto& [row, column, text] : cells) {
        grid->setCurrentCell(row, column);
        ASSERT_TRUE(grid->editCell(row, column, text));
        QApplication::processEvents();
    }
    auto* ok = qobject_cast<QPushButton*>(
        survey->controlByName(kv::evaluation::kConditionSurveyOkControl));
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
    QApplication::processEvents();
    activate(s);
    EXPECT_EQ(s->box("CONDEFFSN")->text(), "2.60");
    EXPECT_EQ(s->box("ACACEFFSN")->text(), "2.60");
    EXPECT_NEAR(stored("ACACTHICK"), (5.2 - 2.6) / 0.44, 1e-9);
    EXPECT_EQ(s->box("ACACTHICK")->text().toStdString(), shown("ACACTHICK"));
}

}  // namespace

namespace {

// A result never computed stays empty: on a new project the effective structural numbers and
// the overlay thicknesses of the overlay screens show nothing, on opening and after the
// cursor has passed through the inputs without an entry.
TEST_F(SolvedResultsTest, ResultsNeverComputedStayEmpty) {
    struct Case {
        const char* screen;
        std::vector<const char*> results;
        std::vector<const char*> passedThrough;
    } cases[] = {
        {"OvAA", {"ACACEFFSN", "ACACTHICK"}, {"ACACFUTSN", "NDTEFFSN", "CONDEFFSN", "ACACOLLC"}},
        {"OvAFP", {"ACCSEFFSN", "ACCSTHICK"}, {"ACCSFUTSN", "CSPCLC", "CSPCDC", "ACCSOLLC"}},
        {"OvAAP", {"ACACPCEFFD", "ACACPCOLT"}, {"ACACPCFUTD", "ACACPCFJC", "ACACPCFAC"}},
        {"OvAP", {"ACPCEFFD", "ACPCOLT"}, {"ACPCFUTD", "ACPCFJC", "ACPCFFAT"}},
        {"OvBP", {"BOLEFFDEPTH", "BOLDEPTH"}, {"BOLFUTDEPTH", "BOLFJC", "BOLFFAT"}},
        {"OvUP", {"UBOLEFFDEPTH", "UBOLDEPTH"}, {"UBOLFUTDEPTH", "UBOLFJCU"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        auto* s = open(c.screen);
        ASSERT_NE(s, nullptr);
        for (const char* name : c.results) EXPECT_EQ(s->box(name)->text(), "") << name;
        for (const char* name : c.passedThrough) {
            clickInto(s, name);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QApplication::processEvents();
        }
        for (const char* name : c.results) EXPECT_EQ(s->box(name)->text(), "") << name;
        kv::screens::WindowRegistry::instance().close(c.screen);
        QApplication::processEvents();
    }
}

}  // namespace

// --- the status shown while a solve's message is up -------------------------------------------

// Dialogs that note what the screen's status display shows at the moment each message is up.
class StatusAtMessage : public kv::sys::ScriptedDialogs {
  public:
    kv::screens::Form* screen = nullptr;
    std::vector<QString> statuses;
    kv::sys::Answer MsgBox(const std::string& text, kv::sys::Buttons buttons, kv::sys::Icon icon,
                           const std::string& title, int defaultButton) override {
        auto* label = screen ? qobject_cast<QLabel*>(screen->controlByName("SolveFor")) : nullptr;
        statuses.push_back(label ? label->text() : QString());
        return ScriptedDialogs::MsgBox(text, buttons, icon, title, defaultButton);
    }
};

// A solve that tells something (a thickness at its minimum, a thickness or a traffic capped at
// its limit) shows the status it ends with while the message is up, never the warning that an
// input changed. The values are those of the solves above; the AC overlay of AC at a future SN
// of 10 on R 50, S0 0.30, MR 30,000 psi carries more than the 1,000,000,000 ESAL its range
// allows.
TEST_F(SolvedResultsTest, MessageOfASolveShowsTheResultsStatusBehindIt) {
    std::array<double, 11> low = kRigid;
    low[1] = 50000;
    low[7] = 500;
    struct Case {
        const char* what;
        const char* screen;
        const char* solved;
        std::function<Form*()> open;
    };
    const std::vector<Case> cases = {
        {"bonded overlay at its 2.00 in minimum", "OvBP", "BOLFUTDEPTH",
         [] {
             storeValue("EXISTDEPTH", "10");
             Form* s = openRigid(kOvBP, kRigid, kIndexD);
             if (s) enterAll(s, {{"BOLFJC", "1.00"}, {"BOLFDUR", "0.96"}, {"BOLFFAT", "0.97"}});
             return s;
         }},
        {"unbonded overlay at its 4.00 in minimum", "OvUP", "UBOLFUTDEPTH",
         [&] {
             storeValue("EXISTDEPTH", "8");
             return openRigid(kOvUP, low, kIndexD);
         }},
        {"AC overlay of AC, traffic capped", "OvAA", "FLEXE18",
         [] {
             storeValue("EXISTRM", "30000");
             Form* s = show("OvAA");
             if (s)
                 enterAll(s, {{"ACACFUTSN", "10"},
                              {"ACACREL", "50"},
                              {"ACACDEV", "0.30"},
                              {"ACACPO", "4.2"},
                              {"ACACPT", "2.5"},
                              {"NDTEFFSN", "3.52"},
                              {"ACACOLLC", "0.44"}});
             return s;
         }},
        {"AC overlay of AC, thickness capped", "OvAA", "ACACFUTSN",
         [] {
             storeValue("EXISTRM", "1000");
             const double w18 =
                 *kv::calc::FlexibleW18(15, *kv::calc::ReliabilityZR(95), 0.45, 1000, 4.2, 2.5);
             Form* s = show("OvAA");
             if (s)
                 enterAll(s, {{"FLEXE18", Number(w18)},
                              {"ACACREL", "95"},
                              {"ACACDEV", "0.45"},
                              {"ACACPO", "4.2"},
                              {"ACACPT", "2.5"},
                              {"NDTEFFSN", "3.52"},
                              {"ACACOLLC", "0.10"}});
             return s;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs_.answers.assign(10, kv::sys::Answer::Yes);
        kv::screens::WindowRegistry::instance().closeAll();
        QApplication::processEvents();
        dialogs_.answers.clear();
        Form* s = c.open();
        ASSERT_NE(s, nullptr);
        takeMessages();
        StatusAtMessage watcher;
        watcher.screen = s;
        {
            kv::sys::ScopedDialogs guard(&watcher);
            solveFor(s, c.solved, s->screenName() == "OvUP" ? "CmdSolveFor" : "Command1");
        }
        ASSERT_EQ(watcher.statuses.size(), 1u) << "one message of the solve";
        EXPECT_FALSE(status(s).startsWith("WARNING! Input")) << status(s).toStdString();
        EXPECT_EQ(watcher.statuses[0], status(s)) << watcher.calls[0].text;
    }
}
