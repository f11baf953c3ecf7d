// The design screens' results, their status and their reports tell one truth: a value changed on
// a traffic window, a help window or the screen itself leaves the design waiting for its solve,
// on the screen, in the saved project and on the Reports tab, until it is solved again; a solve
// from the keyboard or a window opened and closed leaves it solved, and the solved status names
// the variable solved for. Driven through the real windows: values typed, buttons clicked,
// Alt keys, help windows, the traffic windows' OK, close boxes, a save and an opening, a print.
#include <QMdiSubWindow>
#include <cmath>

#include "calc/equations.h"
#include "calc/reliability.h"
#include "design/design_texts.h"
#include "pdf_text.h"
#include "platform/vb/convert.h"
#include "report_run_fixture.h"
#include "screens/grid.h"
#include "screens/solve_bindings.h"
#include "screens/solve_for.h"
#include "shell/window_catalog.h"
#include "store/project_store.h"
#include "support/waits.h"

namespace {

using kv::screens::Form;
using kv::screens::WindowRegistry;
using Entries = kvtest::Gestures::Entries;

// A design screen solved for its thickness, its report and the values typed on it.
struct Design {
    const char* what;
    const char* screen;
    const char* unknown;
    const char* solveButton;
    int label;  // the status display of its side: 1 SolveFor, 2 SolveFor2
    const char* report;
    const char* reportTitle;
    const char* w18;
    const char* reliability;
    Entries entries;
};

// The Guide's rigid example: W18 5.1 million, R 95 %, S0 0.29, S'c 650 psi, Ec 5,000,000 psi,
// J 3.2, k 72 pci, Cd 1.0, Po 4.2, Pt 2.5 solve to D 9.72 in.
const Entries kRigidEntries = {
    {"RIGE18", "5,100,000"}, {"RIGREL", "95"}, {"RIGDEV", "0.29"}, {"MR", "650"},
    {"EC", "5,000,000"},     {"J", "3.2"},     {"K", "72"},        {"C", "1.0"},
    {"RIGPO", "4.2"},        {"RIGPT", "2.5"}};
// The Guide's flexible example: W18 5 million, R 95 %, S0 0.35, MR 5,000 psi, Po 4.4, Pt 2.5
// solve to SN 4.98.
const Entries kFlexibleEntries = {{"FLEXE18", "5,000,000"}, {"FLEXREL", "95"}, {"FLEXDEV", "0.35"},
                                  {"RM", "5,000"},          {"FLEXPO", "4.4"}, {"FLEXPT", "2.5"}};

const Design kRigid{"rigid design",        "DeR",    "DEPTH",  "Command1",   1, "rbNDopR",
                    "Rigid Design Report", "RIGE18", "RIGREL", kRigidEntries};
const Design kFlexible{
    "flexible design",        "DeF",     "SN",      "Command1",      1, "rbNDopF",
    "Flexible Design Report", "FLEXE18", "FLEXREL", kFlexibleEntries};
const Design kCombinedRigid{
    "combined screen, rigid side", "DeS",    "DEPTH",  "Command1",   1, "rbNDopR",
    "Rigid Design Report",         "RIGE18", "RIGREL", kRigidEntries};
const Design kCombinedFlexible{
    "combined screen, flexible side", "DeS",     "SN",      "Command4",      2, "rbNDopF",
    "Flexible Design Report",         "FLEXE18", "FLEXREL", kFlexibleEntries};

double Stored(const char* name) {
    return kv::store::GetProjectRValue(name);
}
std::string Shown(const char* name) {
    return kv::store::GetProjectValueText(name, kv::vb::Null, kv::vb::Null);
}

// The W18 the stored rigid or flexible design carries, by its equation.
double EquationW18(const Design& d) {
    const double zr = *kv::calc::ReliabilityZR(Stored(d.reliability));
    if (std::string(d.w18) == "RIGE18") {
        return kv::calc::RigidW18(Stored("DEPTH"), zr, Stored("RIGDEV"), Stored("MR"), Stored("EC"),
                                  Stored("J"), Stored("K"), Stored("C"), Stored("RIGPO"),
                                  Stored("RIGPT"))
            .value_or(-1);
    }
    return kv::calc::FlexibleW18(Stored("SN"), zr, Stored("FLEXDEV"), Stored("RM"),
                                 Stored("FLEXPO"), Stored("FLEXPT"))
        .value_or(-1);
}

class DesignResultsTest : public kvtest::ReportRunTest {
  protected:
    void SetUp() override {
        kvtest::ReportRunTest::SetUp();
        kv::shell::RegisterProgramWindows();
        startProject();
    }

    // A new project whose traffic windows count a day's trucks and axles in the design lane over
    // 20 years without growth, for a 9 in slab and SN 5 to a Pt of 2.5; every window closed
    // before.
    static void startProject() {
        WindowRegistry::instance().closeAll();
        QApplication::processEvents();
        ASSERT_TRUE(kv::store::NewProject());
        for (const auto& [name, value] : {std::pair{"LIFE", "20"},
                                          {"GROWTHRATE", "0"},
                                          {"TRFACTYPE", "1"},
                                          {"TRWAY", "1"},
                                          {"TRAFFICDEPTH", "9"},
                                          {"TRAFFICSN", "5"},
                                          {"PT", "2.5"}})
            kvtest::PutValue(name, kv::vb::Null, kv::vb::Null, value);
        kv::store::SetProjectRValue("TrPer", 1);
    }

    static Form* show(const char* name) {
        Form* form = WindowRegistry::instance().show(name);
        QApplication::processEvents();
        return form;
    }
    // Brings a window to the front as a click on it does; the project window on its Reports tab.
    void bringForward(Form* form) {
        WindowRegistry::instance().activate(form);
        QApplication::processEvents();
    }
    void switchToProjectWindow() { reportsTab(); }
    static void click(Form* form, const char* button) {
        auto* b = qobject_cast<QAbstractButton*>(form->controlByName(button));
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Closes a window by its close box.
    static void closeBox(Form* form) {
        ASSERT_NE(form->subWindow(), nullptr);
        form->subWindow()->close();
        QApplication::processEvents();
    }
    static QString status(Form* form, int label) {
        auto* l = qobject_cast<QLabel*>(form->controlByName(label == 2 ? "SolveFor2" : "SolveFor"));
        return l ? l->text() : QString();
    }
    static bool warned(Form* form, int label) { return status(form, label).startsWith("WARNING!"); }
    static bool balanced(const Design& d) {
        return *kv::screens::FormBalancedFlag(d.screen, d.label);
    }

    // Opens the design's screen, types its values and solves it for its thickness with the mouse.
    Form* solve(const Design& d) {
        Form* s = show(d.screen);
        EXPECT_NE(s, nullptr);
        if (!s) return nullptr;
        enterAll(s, d.entries);
        solveAgain(s, d);
        return s;
    }
    void solveAgain(Form* s, const Design& d) {
        clickInto(s, d.unknown);
        click(s, d.solveButton);
        EXPECT_TRUE(dialogs_.calls.empty()) << dialogs_.Messages().front();
        EXPECT_TRUE(balanced(d));
        EXPECT_FALSE(warned(s, d.label));
        EXPECT_NE(status(s, d.label), kv::screens::kCaptionWaiting);
    }

    // Presses Report with the design's report alone ticked: true when it was made, false when it
    // was named as not balanced.
    bool reportMade(const Design& d) {
        dialogs_.calls.clear();
        tick({d.report});
        press(kv::shell::kReportButtonControl);
        tick({d.report});
        const bool made = windows().size() == 1 && dialogs_.calls.empty();
        if (!made) {
            EXPECT_EQ(dialogs_.Messages(),
                      std::vector<std::string>{
                          std::string("The following report(s) could not be printed, because "
                                      "not all input forms were balanced!\n") +
                          d.reportTitle + "\n\nPlease go back and balance the form(s) first."});
        }
        for (auto* w : windows()) {
            if (w && !w->closed()) w->closeWindow();
        }
        QApplication::processEvents();
        dialogs_.calls.clear();
        return made;
    }

    // The design's screen shows the warning, waits for its solve and asks before closing: No
    // keeps it open.
    void expectWaitingForSolve(Form* s, const Design& d) {
        EXPECT_TRUE(warned(s, d.label)) << status(s, d.label).toStdString();
        EXPECT_FALSE(balanced(d));
        dialogs_.calls.clear();
        dialogs_.answers.push_back(kv::sys::Answer::No);
        closeBox(s);
        ASSERT_EQ(dialogs_.calls.size(), 1u);
        EXPECT_EQ(dialogs_.calls[0].title, kv::screens::kTitleNotSolved);
        EXPECT_EQ(WindowRegistry::instance().find(d.screen), s);
        dialogs_.calls.clear();
    }
};

// --- traffic changed on the traffic windows -------------------------------------------------

// A traffic window's OK stores its total as the design ESAL: a design solved for the old one
// waits for its solve, on its screen and on the Reports tab, until it is solved again.
TEST_F(DesignResultsTest, TrafficChangedOnATrafficWindowLeavesTheDesignWaitingForItsSolve) {
    struct Case {
        const char* what;
        const Design& design;
        const char* window;
    } cases[] = {
        {"rigid design, axle data", kRigid, "TrAx"},
        {"flexible design, axle data", kFlexible, "TrAx"},
        {"rigid design, traffic factors", kRigid, "TrTr"},
        {"combined screen, flexible side, axle data", kCombinedFlexible, "TrAx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startProject();
        Form* s = solve(c.design);
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(reportMade(c.design));
        const double solvedFor = Stored(c.design.w18);

        Form* traffic = show(c.window);
        ASSERT_NE(traffic, nullptr);
        if (std::string(c.window) == "TrAx") {
            auto* grid = traffic->findChild<kv::screens::Grid*>();
            enterCell(grid, 1, 0, "Single");
            enterCell(grid, 1, 1, "18");
            enterCell(grid, 1, 2, "1000");
            click(traffic, "cmdClose");
        } else {
            QTest::mouseClick(traffic->controlByName("OpADTT"), Qt::LeftButton);
            enterAll(traffic, {{"TrInADTT", "1500"}, {"TrInRESAL", "1.5"}, {"TrInFESAL", "1.2"}});
            click(traffic, "cmdOK");
        }
        ASSERT_EQ(WindowRegistry::instance().find(c.window), nullptr);
        ASSERT_NE(Stored(c.design.w18), solvedFor);
        // Refused before the design screen is seen again, and after.
        EXPECT_FALSE(reportMade(c.design));
        bringForward(s);
        EXPECT_EQ(s->controlByName(c.design.w18)->property("text").toString().toStdString(),
                  Shown(c.design.w18));
        expectWaitingForSolve(s, c.design);
        EXPECT_FALSE(reportMade(c.design));

        solveAgain(s, c.design);
        EXPECT_TRUE(reportMade(c.design));
    }
}

// --- a warning saved with the project ------------------------------------------------------------

// The AC overlay of AC pavement: SN 5 in the future over SNeff 3.1 with an overlay coefficient of
// 0.44, R 95 %, S0 0.45, MR 5,000 psi, Po 4.2, Pt 2.5; solved for W18.
const Design kAcOverlay{"AC overlay of AC pavement",
                        "OvAA",
                        "FLEXE18",
                        "Command1",
                        1,
                        "rbOVopAA",
                        "AC Overlay of AC  Pavement",
                        "FLEXE18",
                        "ACACREL",
                        {{"ACACFUTSN", "5"},
                         {"ACACREL", "95"},
                         {"ACACDEV", "0.45"},
                         {"ACACPO", "4.2"},
                         {"ACACPT", "2.5"},
                         {"NDTEFFSN", "3.1"},
                         {"ACACOLLC", "0.44"}}};

// A screen saved while it shows the warning (its reliability changed after the solve) opens
// again showing it: the screen asks before closing and its report is refused until it is solved.
TEST_F(DesignResultsTest, AWarningSavedWithTheProjectComesBackWithIt) {
    const Design* cases[] = {&kRigid, &kFlexible, &kCombinedFlexible, &kAcOverlay};
    kvtest::TempDir dir;
    for (const Design* d : cases) {
        SCOPED_TRACE(d->what);
        startProject();
        kvtest::PutValue("EXISTRM", kv::vb::Null, kv::vb::Null, "5000");
        Form* s = solve(*d);
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(reportMade(*d));
        enter(s, d->reliability, "80");
        ASSERT_TRUE(warned(s, d->label));
        const std::string path = dir.file(std::string(d->screen) + ".kvl");
        ASSERT_TRUE(kv::store::SaveProject(path));
        dialogs_.answers.push_back(kv::sys::Answer::Yes);
        closeBox(s);
        ASSERT_EQ(WindowRegistry::instance().find(d->screen), nullptr);
        ASSERT_TRUE(kv::store::OpenProject(path));

        EXPECT_FALSE(reportMade(*d));
        s = show(d->screen);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->controlByName(d->reliability)->property("text").toString(),
                  QString::fromStdString(Shown(d->reliability)));
        EXPECT_EQ(Stored(d->reliability), 80);
        expectWaitingForSolve(s, *d);
        solveAgain(s, *d);
        EXPECT_TRUE(reportMade(*d));
    }
}

// --- help windows ----------------------------------------------------------------------------

// A value changed in a help window leaves the design waiting for one solve: solved again, it
// stays solved whatever windows are brought forward, and its report is made.
TEST_F(DesignResultsTest, AValueChangedInAHelpWindowWaitsForOneSolve) {
    struct Case {
        const char* what;
        const Design& design;
        const char* field;
        const char* help;  // the window the help button opens
        const char* box;   // typed into on it
        const char* text;
    } cases[] = {
        {"flexible design, reliability", kFlexible, "FLEXREL", "HelpForm", "TextBox", "90"},
        {"rigid design, composite k", kRigid, "K", "H_K", "MRSG", "3000"},
        {"combined screen, flexible reliability", kCombinedFlexible, "FLEXREL", "HelpForm",
         "TextBox", "90"},
        {"combined screen, composite k", kCombinedRigid, "K", "H_K", "MRSG", "3000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startProject();
        Form* s = solve(c.design);
        ASSERT_NE(s, nullptr);
        clickInto(s, c.field);
        click(s, "SSHelp");
        Form* help = WindowRegistry::instance().find(c.help);
        ASSERT_NE(help, nullptr);
        enter(help, c.box, c.text);
        closeBox(help);
        ASSERT_TRUE(QTest::qWaitFor([&] { return kv::screens::CurrentForm.data() == s; },
                                    kvtest::kEventTimeoutMs));
        EXPECT_TRUE(warned(s, c.design.label)) << status(s, c.design.label).toStdString();
        EXPECT_FALSE(reportMade(c.design));

        bringForward(s);
        solveAgain(s, c.design);
        const QString solved = status(s, c.design.label);
        for (int i = 0; i < 2; ++i) {
            switchToProjectWindow();
            bringForward(s);
            EXPECT_EQ(status(s, c.design.label), solved);
        }
        EXPECT_TRUE(balanced(c.design));
        EXPECT_TRUE(reportMade(c.design));
    }
}

// --- Solve For from the keyboard ---------------------------------------------------------------

// Alt+S solves for the field the cursor was in; the solve loads the solved value into that box,
// which is no entry: going back to it and leaving it with Tab leaves the design solved and its
// report made.
TEST_F(DesignResultsTest, ASolveFromTheKeyboardStaysSolvedWhenTheFieldIsLeft) {
    for (const Design* d : {&kFlexible, &kRigid}) {
        SCOPED_TRACE(d->what);
        startProject();
        Form* s = show(d->screen);
        ASSERT_NE(s, nullptr);
        enterAll(s, d->entries);
        clickInto(s, d->unknown);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return balanced(*d) && !warned(s, d->label) &&
                       status(s, d->label) != kv::screens::kCaptionWaiting;
            },
            kvtest::kEventTimeoutMs));
        const QString solved = status(s, d->label);
        // The button took the focus as a click does; the user goes back to the solved box.
        clickInto(s, d->unknown);
        key(Qt::Key_Tab);
        EXPECT_EQ(status(s, d->label), solved);
        EXPECT_TRUE(balanced(*d));
        EXPECT_TRUE(reportMade(*d));
    }
}

// --- the solved status ---------------------------------------------------------------------------

// A solved design screen shows its solved value again when a window it opened, or any other,
// closes without a change.
TEST_F(DesignResultsTest, TheSolvedStatusOutlivesWindowsOpenedAndClosed) {
    struct Case {
        const char* what;
        const Design& design;
        const char* field;   // clicked before the button ("" none)
        const char* button;  // on the design screen ("" opened from the menu)
        const char* window;
    } cases[] = {
        {"rigid design, composite k help", kRigid, "K", "SSHelp", "H_K"},
        {"rigid design, cross-section", kRigid, "", "Command2", "DeRCS"},
        {"flexible design, layer thickness", kFlexible, "", "Command4", "LayDet"},
        {"flexible design, help topics", kFlexible, "", "", kv::shell::kHelpViewerName},
        {"combined screen, cross-section", kCombinedFlexible, "", "Command2", "DeSCS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startProject();
        Form* s = solve(c.design);
        ASSERT_NE(s, nullptr);
        const QString solved = status(s, c.design.label);
        if (*c.field) clickInto(s, c.field);
        Form* other = *c.button ? (click(s, c.button), WindowRegistry::instance().find(c.window))
                                : show(c.window);
        ASSERT_NE(other, nullptr);
        closeBox(other);
        ASSERT_TRUE(QTest::qWaitFor([&] { return kv::screens::CurrentForm.data() == s; },
                                    kvtest::kEventTimeoutMs));
        EXPECT_EQ(status(s, c.design.label), solved);
        EXPECT_TRUE(balanced(c.design));
        EXPECT_TRUE(reportMade(c.design));
    }
}

// A unit switch shows the solved value in the new units under the name of the variable solved
// for, not of the field the cursor is in.
TEST_F(DesignResultsTest, AUnitSwitchKeepsTheSolvedVariable) {
    struct Case {
        const Design& design;
        const char* field;  // the cursor's after the solve
        const char* metricUnits;
    } cases[] = {
        {kRigid, "K", "mm"},
        {kFlexible, "RM", "mm"},
        {kCombinedFlexible, "RM", "mm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.design.what);
        startProject();
        Form* s = solve(c.design);
        ASSERT_NE(s, nullptr);
        const QString name = status(s, c.design.label).section("\r\n", 0, 0);
        clickInto(s, c.field);
        kv::shell::ApplyUnits("M");
        ASSERT_TRUE(QTest::qWaitFor([&] { return s->controlByName(c.field)->hasFocus(); },
                                    kvtest::kEventTimeoutMs));
        const QString expected =
            name + "\r\n" + QString::fromStdString(Shown(c.design.unknown)) + " " + c.metricUnits;
        EXPECT_EQ(status(s, c.design.label), expected);
        kv::shell::ApplyUnits("E");
        ASSERT_TRUE(QTest::qWaitFor([&] { return s->controlByName(c.field)->hasFocus(); },
                                    kvtest::kEventTimeoutMs));
        EXPECT_TRUE(status(s, c.design.label).startsWith(name + "\r\n"));
        EXPECT_TRUE(reportMade(c.design));
    }
}

// Each Solve For of the combined screen solves its own side: pressed while the cursor is on the
// other side, it says which side's field to select and solves nothing.
TEST_F(DesignResultsTest, ACombinedSolveForSaysWhichSideToSelect) {
    struct Case {
        const char* what;
        const char* field;
        const char* button;
        const char* message;
    } cases[] = {
        {"rigid Solve For in the structural number", "SN", "Command1",
         kv::design::kMsgSelectRigidField},
        {"flexible Solve For in the slab thickness", "DEPTH", "Command4",
         kv::design::kMsgSelectFlexibleField},
    };
    Form* s = show("DeS");
    ASSERT_NE(s, nullptr);
    enterAll(s, kRigidEntries);
    enterAll(s, kFlexibleEntries);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString before[] = {status(s, 1), status(s, 2)};
        dialogs_.calls.clear();
        clickInto(s, c.field);
        click(s, c.button);
        ASSERT_EQ(dialogs_.calls.size(), 1u);
        EXPECT_EQ(dialogs_.calls[0].text, c.message);
        EXPECT_EQ(dialogs_.calls[0].title, kv::design::kTitleSolveFor);
        EXPECT_EQ(status(s, 1), before[0]);
        EXPECT_EQ(status(s, 2), before[1]);
        EXPECT_EQ(Shown("DEPTH"), "");
        EXPECT_EQ(Shown("SN"), "");
    }
}

// --- one road, traffic to print ------------------------------------------------------------------

// The Guide's rigid and flexible designs solved, the traffic changed on the axle data screen,
// both designs shown waiting and their reports refused, both solved again, the project saved and
// opened again: the printed reports give the design traffic and the thickness that carries it.
TEST_F(DesignResultsTest, GuideDesignsFromTrafficToThePrintedReports) {
    Form* rigid = solve(kRigid);
    Form* flexible = solve(kFlexible);
    ASSERT_TRUE(rigid && flexible);
    EXPECT_EQ(Shown("DEPTH"), "9.72");
    EXPECT_EQ(Shown("SN"), "4.98");

    Form* axles = show("TrAx");
    auto* grid = axles->findChild<kv::screens::Grid*>();
    for (const auto& [row, type, load, count] :
         {std::tuple{1, "Single", "18", "500"}, std::tuple{2, "Tandem", "32", "400"}}) {
        enterCell(grid, row, 0, type);
        enterCell(grid, row, 1, load);
        enterCell(grid, row, 2, count);
    }
    click(axles, "cmdClose");
    ASSERT_EQ(WindowRegistry::instance().find("TrAx"), nullptr);
    for (const Design* d : {&kRigid, &kFlexible}) EXPECT_FALSE(reportMade(*d)) << d->what;
    for (auto [s, d] : {std::pair{rigid, &kRigid}, {flexible, &kFlexible}}) {
        SCOPED_TRACE(d->what);
        bringForward(s);
        EXPECT_TRUE(warned(s, 1)) << status(s, 1).toStdString();
        solveAgain(s, *d);
    }

    kvtest::TempDir dir;
    const std::string path = dir.file("guide.kvl");
    ASSERT_TRUE(kv::store::SaveProject(path));
    dialogs_.calls.clear();
    WindowRegistry::instance().closeAll();
    QApplication::processEvents();
    EXPECT_TRUE(dialogs_.calls.empty()) << dialogs_.Messages().front();
    ASSERT_TRUE(kv::store::OpenProject(path));

    for (const Design* d : {&kRigid, &kFlexible}) {
        SCOPED_TRACE(d->what);
        tick({d->report});
        press(kv::shell::kReportButtonControl);
        tick({d->report});
        ASSERT_EQ(windows().size(), 1u) << dialogs_.Messages().front();
        QTest::mouseClick(windows()[0]->button("PrintRep"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return printer_.printed > 0; }, kvtest::kEventTimeoutMs));
        printer_.printed = 0;
        const std::vector<std::string> pages = kvtest::PdfPages(pdf_.path);
        ASSERT_FALSE(pages.empty());
        const std::string w18 = kv::vb::Format(kv::vb::Variant(Stored(d->w18)), "#,##0");
        const std::string thickness = Shown(d->unknown);
        EXPECT_NE(pages[0].find(w18), std::string::npos) << w18 << "\n" << pages[0];
        EXPECT_NE(pages[0].find(thickness), std::string::npos) << thickness << "\n" << pages[0];
        EXPECT_NEAR(EquationW18(*d), Stored(d->w18), Stored(d->w18) * 0.002);
        for (auto* w : windows()) w->closeWindow();
        QApplication::processEvents();
    }
}

}  // namespace
