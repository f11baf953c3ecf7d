// Solve For, the status display, the balanced flags and the close question on fixture screens.
#include "calc/equations.h"
#include "engine_fixture.h"
#include "platform/vb/convert.h"
#include "screens/field_protocol.h"
#include "screens/solve_for.h"
#include "screens/unit_switch.h"
#include "support/case_names.h"

namespace kvtest {
namespace {

using namespace kv::screens;

// Rigid design inputs that solve to a slab of about 9 to 10 inches.
// The fixture's slab thickness runs from 1 to 8 in: 5,000,000 ESAL need about 9.4 in, 1,500,000
// about 7.6 in.
constexpr double kTrafficBeyondTheRange = 5e6;
constexpr double kTrafficInsideTheRange = 1.5e6;

// Writes the ten rigid inputs to the project store. The default traffic solves to about 7.6 in,
// inside the fixture's 1 to 8 in slab range.
void StoreRigidInputs(double w18 = kTrafficInsideTheRange) {
    const std::pair<const char*, double> values[] = {
        {"RIGE18", w18}, {"RIGREL", 95}, {"RIGDEV", 0.35}, {"MR", 650},    {"EC", 4e6},
        {"J", 3.2},      {"K", 200},     {"C", 1.0},       {"RIGPO", 4.5}, {"RIGPT", 2.5}};
    for (const auto& [name, v] : values) kv::store::SetProjectRValue(name, v);
}

// openDeR keeps the DeR screen's "SolveFor" label as status for later checks. focus uses a mouse
// focus reason and drains events, so the screen records the field as current before Solve For
// runs.
class SolveTest : public EngineFixture {
  protected:
    FixtureScreen* openDeR() {
        FixtureScreen* f = open("DeR");
        status = f->label("SolveFor");
        return f;
    }
    void focus(FixtureScreen* f, const char* field) {
        f->box(field)->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    }
    QLabel* status = nullptr;
};

// One call of ShowSolveForStatus: state is the display state, units the unit name passed in.
// caption, back, fore and bold are the expected text, background, text colour and weight.
struct StatusCase {
    const char* what;
    int state;
    const char* units;
    const char* caption;
    QColor back, fore;
    bool bold;
};

void PrintTo(const StatusCase& c, std::ostream* os) {
    *os << c.what;
}

class StatusTest : public SolveTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusTest, CaptionColoursAndWeight) {
    const StatusCase& c = GetParam();
    FixtureScreen* f = openDeR();
    // The value 9.456 with the format "#,##0.00  " shows as "9.46" in the cases below.
    ShowSolveForStatus(*f, c.state, "Slab thickness", Variant(9.456), "#,##0.00  ", c.units,
                       Variant(1));
    EXPECT_EQ(status->text().toStdString(), c.caption);
    EXPECT_EQ(status->palette().color(QPalette::Window), c.back);
    EXPECT_EQ(status->palette().color(QPalette::WindowText), c.fore);
    EXPECT_EQ(status->font().bold(), c.bold);
    // Every state shows at 8 points.
    EXPECT_EQ(status->font().pointSize(), 8);
}

const QColor kGrey(192, 192, 192), kBlack(0, 0, 0), kRed(255, 0, 0), kWhite(255, 255, 255);

// State 0 is the grey waiting prompt and state 1 the red warning with white text. State 2 shows
// the name and value in bold; the unit name is shown only for "in", and the ESAL, "No Units" and
// "MSN" cases end in a bare space.
INSTANTIATE_TEST_SUITE_P(
    States, StatusTest,
    ::testing::Values(
        StatusCase{"waiting", 0, "in", "\r\nPress Solve For\r\n", kGrey, kBlack, false},
        StatusCase{"changed", 1, "in",
                   "WARNING!\r\nInput Value Changed\r\nPress Solve For to Recalculate", kRed,
                   kWhite, false},
        StatusCase{"solved", 2, "in", "Slab thickness\r\n9.46 in", kGrey, kBlack, true},
        StatusCase{"solved in 18 kip ESALs", 2, "18 kip ESAL's", "Slab thickness\r\n9.46 ", kGrey,
                   kBlack, true},
        StatusCase{"solved in 80kN ESALs", 2, "80kN ESAL's", "Slab thickness\r\n9.46 ", kGrey,
                   kBlack, true},
        StatusCase{"solved without units", 2, "No Units", "Slab thickness\r\n9.46 ", kGrey, kBlack,
                   true},
        StatusCase{"solved in MSN", 2, "MSN", "Slab thickness\r\n9.46 ", kGrey, kBlack, true}),
    kv::test::WhatName);

// Load shows the waiting caption. State 3 leaves the warning set by state 1 in place.
TEST_F(SolveTest, UnknownStateChangesNothingAndLoadShowsWaiting) {
    FixtureScreen* f = openDeR();
    EXPECT_EQ(status->text(), kCaptionWaiting);
    ShowSolveForStatus(*f, 1, "", Variant(""), "", "", Variant(1));
    ShowSolveForStatus(*f, 3, "x", Variant(1.0), "", "", Variant(1));
    EXPECT_EQ(status->text(), kCaptionWarning);
    // A screen without a second display ignores it.
    ShowSolveForStatus(*f, 0, "", Variant(""), "", "", Variant(2));
    EXPECT_EQ(status->text(), kCaptionWarning);
}

// ShowFormSolveStatus shows the warning while the flag is false and the waiting prompt once it is
// true. FormBalancedFlag finds DeS display 2's flag, but returns nullptr for lower-case "der", so
// the screen name must match in case.
TEST_F(SolveTest, FormStatusFollowsTheBalancedFlag) {
    FixtureScreen* f = openDeR();
    FormBalancedDeR = false;
    ShowFormSolveStatus(*f);
    EXPECT_EQ(status->text(), kCaptionWarning);
    FormBalancedDeR = true;
    ShowFormSolveStatus(*f);
    EXPECT_EQ(status->text(), kCaptionWaiting);
    EXPECT_EQ(FormBalancedFlag("DeS", 2), &FormBalancedDeS2);
    EXPECT_EQ(FormBalancedFlag("der", 1), nullptr);
}

// TPlain cannot be solved for. The test expects one message naming the field, the flag left false,
// the busy state cleared again and the field not marked as changed.
TEST_F(SolveTest, FieldThatCannotBeSolvedFor) {
    FixtureScreen* f = openDeR();
    focus(f, "TPlain");
    FormBalancedDeR = false;
    SolveForSideClick(*f, FormBalancedDeR);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].text, "Cannot solve for: Plain number");
    EXPECT_FALSE(FormBalancedDeR);
    EXPECT_FALSE(busy.busy);
    EXPECT_FALSE(f->fieldChanged());
}

// 5,000,000 ESAL need about 9.4 in, above the 8 in high bound. The test expects 8.0 stored and
// shown, the capped caption, the flag false and EquationSolveCompleted false. busy.changes of
// {true,false} means busy was set once and cleared once.
TEST_F(SolveTest, SolvedThicknessAboveItsHighBoundIsStoredAtTheBoundButNotSolved) {
    StoreRigidInputs(kTrafficBeyondTheRange);
    FixtureScreen* f = openDeR();
    focus(f, "DEPTH");
    FormBalancedDeR = false;
    SolveForSideClick(*f, FormBalancedDeR);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_TRUE(
        QString::fromStdString(dialogs.calls[0].text).startsWith("The Slab thickness needed, 9."));
    EXPECT_TRUE(QString::fromStdString(dialogs.calls[0].text)
                    .endsWith(" in, is outside 1.00 to 8.00 in; 8.00 in was stored."))
        << dialogs.calls[0].text;
    EXPECT_EQ(Column("RValue", "DEPTH"), Variant(8.0));
    EXPECT_EQ(f->box("DEPTH")->text(), "8.00");
    EXPECT_EQ(status->text(), kCaptionCapped);
    EXPECT_FALSE(FormBalancedDeR);
    EXPECT_FALSE(kv::calc::EquationSolveCompleted);
    // A refresh (the unit switch) shows no solved state for the limited value.
    RefreshScreenFields(*f);
    EXPECT_EQ(status->text(), kCaptionCapped);
    EXPECT_EQ(busy.changes, (std::vector<bool>{true, false}));
}

// At 1,500,000 ESAL the slab fits the range. The test expects no message, the caption built from
// the box's text plus " in" in bold, and the screen balanced.
TEST_F(SolveTest, SolvedThicknessInsideItsRangeIsSolved) {
    StoreRigidInputs();
    FixtureScreen* f = openDeR();
    focus(f, "DEPTH");
    FormBalancedDeR = false;
    SolveForSideClick(*f, FormBalancedDeR);
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_EQ(status->text(), "Slab thickness\r\n" + f->box("DEPTH")->text() + " in");
    EXPECT_TRUE(status->font().bold());
    EXPECT_TRUE(FormBalancedDeR);
}

// Mended: a solved value shown with digit grouping is read whole before the clamp.
TEST_F(SolveTest, GroupedSolvedValueIsNotClampedToLow) {
    StoreRigidInputs();
    kv::store::SetProjectRValue("DEPTH", 7);
    FixtureScreen* f = openDeR();
    focus(f, "RIGE18");
    SolveForSideClick(*f, FormBalancedDeR);
    const double w18 = Column("RValue", "RIGE18").toDouble();
    EXPECT_GT(w18, 100000.0);
    EXPECT_TRUE(status->text().contains(QString::fromStdString(kv::vb::Format(w18, "#,##0"))))
        << status->text().toStdString();
    EXPECT_TRUE(status->text().endsWith(" ")) << "no unit name for ESALs";
}

// With RIGREL null the solver refuses. The test expects a message, DEPTH stored at its low bound
// of 1.0, the flag false and the caption unchanged.
TEST_F(SolveTest, RefusedSolveWithEmptyUnknownStoresLow) {
    StoreRigidInputs();
    kv::store::SetProjectRawValue("RIGREL", kv::vb::Null);  // missing input: the solver refuses
    FixtureScreen* f = openDeR();
    focus(f, "DEPTH");
    FormBalancedDeR = false;
    const QString before = status->text();
    SolveForSideClick(*f, FormBalancedDeR);
    EXPECT_FALSE(dialogs.calls.empty());
    EXPECT_EQ(Column("RValue", "DEPTH"), Variant(1.0));
    EXPECT_FALSE(FormBalancedDeR);
    EXPECT_EQ(status->text(), before);
}

// Faults of the program database that stop a solve part way.
void SeqIsNoNumber() {
    kv::store::ProgramDatabase->Execute(
        "UPDATE Field SET Seq = 'first' WHERE Screen = 'DeR' AND Name = 'DEPTH'");
}

// Renames High so the range read fails. The table is reopened and indexed by Name again so
// VariableTable sees the renamed column.
void RangesAreLost() {
    kv::store::ProgramDatabase->Execute("ALTER TABLE Variable RENAME COLUMN High TO Top");
    kv::store::VariableTable = kv::store::ProgramDatabase->OpenTable("Variable");
    kv::store::VariableTable->SetIndex("Name");
}

struct BrokenSolveCase {
    const char* what;
    void (*breakIt)();
    const char* message;
};

void PrintTo(const BrokenSolveCase& c, std::ostream* os) {
    *os << c.what;
}

class BrokenSolveTest : public SolveTest, public ::testing::WithParamInterface<BrokenSolveCase> {};

// A Solve For that stops part way is told, and the screen waits for another solve instead of
// showing itself balanced.
TEST_P(BrokenSolveTest, IsToldAndLeavesTheScreenUnbalanced) {
    const BrokenSolveCase& c = GetParam();
    StoreRigidInputs();
    c.breakIt();
    FixtureScreen* f = openDeR();
    focus(f, "DEPTH");
    FormBalancedDeR = true;
    dialogs.calls.clear();
    busy.changes.clear();
    SolveForSideClick(*f, FormBalancedDeR);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].text, c.message);
    EXPECT_FALSE(FormBalancedDeR);
    EXPECT_EQ(status->text(), kCaptionWarning);
    EXPECT_FALSE(kv::calc::EquationSolveCompleted);
    EXPECT_EQ(busy.changes, (std::vector<bool>{true, false}));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenSolveTest,
    ::testing::Values(BrokenSolveCase{"the field's equation index is no number", &SeqIsNoNumber,
                                      "Solving for Slab thickness failed: Type mismatch."},
                      BrokenSolveCase{
                          "the range of the solved value cannot be read", &RangesAreLost,
                          "Solving for Slab thickness failed: Item not found in this collection: "
                          "field 'High'."}),
    kv::test::WhatName);

// TstA has no solve and "der" differs in case from "DeR", so both return 0 and DEPTH stays
// unwritten.
TEST_F(SolveTest, UnknownScreenNameSolvesNothing) {
    StoreRigidInputs();
    EXPECT_EQ(SolveForScreen("TstA", 1), 0);
    EXPECT_EQ(SolveForScreen("der", 1), 0);
    EXPECT_EQ(Column("RValue", "DEPTH"), N);
}

// One close of DeR: warning picks the display state beforehand, answer is queued for the question,
// and closed, flagAfter and asked are the expected outcomes.
struct CloseCase {
    const char* what;
    bool warning;
    kv::sys::Answer answer;
    bool closed;
    bool flagAfter;
    bool asked;
};

void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << c.what;
}

class CloseTest : public SolveTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseTest, CloseQuestionAndFlag) {
    const CloseCase& c = GetParam();
    FixtureScreen* f = openDeR();
    // The display gets state 1 or 2, and the flag starts opposite to the expected value, so the
    // close itself must set it.
    ShowSolveForStatus(*f, c.warning ? 1 : 2, "d", Variant(1.0), "0", "", Variant(1));
    FormBalancedDeR = !c.flagAfter;
    dialogs.answers.push_back(c.answer);
    const bool closed = WindowRegistry::instance().close("DeR");
    EXPECT_EQ(closed, c.closed);
    EXPECT_EQ(FormBalancedDeR, c.flagAfter);
    if (c.asked) {
        ASSERT_EQ(dialogs.calls.size(), 1u);
        EXPECT_EQ(dialogs.calls[0].text,
                  "The values for this input form were not balanced\n\tDo you want to continue?");
        EXPECT_EQ(dialogs.calls[0].title, "Not Solved");
        EXPECT_EQ(dialogs.calls[0].buttons, kv::sys::Buttons::YesNo);
        EXPECT_EQ(dialogs.calls[0].icon, kv::sys::Icon::Question);
    } else {
        EXPECT_TRUE(dialogs.calls.empty());
    }
    dialogs.answers.clear();
}

// With the warning showing, closing asks; No keeps the window open and Yes closes it, with the
// flag false either way. A solved display closes without asking and sets the flag true.
INSTANTIATE_TEST_SUITE_P(
    Answers, CloseTest,
    ::testing::Values(CloseCase{"unsolved, stays", true, kv::sys::Answer::No, false, false, true},
                      CloseCase{"unsolved, closes", true, kv::sys::Answer::Yes, true, false, true},
                      CloseCase{"solved", false, kv::sys::Answer::No, true, true, false}),
    kv::test::WhatName);

// Mended: a change waits for its solve across window switches, and closing leaves it unbalanced.
TEST_F(SolveTest, UnsolvedChangeSurvivesWindowSwitches) {
    StoreRigidInputs();
    FixtureScreen* f = openDeR();
    // Entering 250 in K and moving on to J shows the warning. Switching to TstA and TstB and back
    // keeps it, and closing with Yes still leaves the flag false.
    Enter(f, "K", "250", "J");
    EXPECT_EQ(status->text(), kCaptionWarning);
    EXPECT_FALSE(FormBalancedDeR);
    open("TstA");
    open("DeR");
    EXPECT_EQ(status->text(), kCaptionWarning);
    open("TstB");
    open("DeR");
    EXPECT_EQ(status->text(), kCaptionWarning);
    dialogs.answers.push_back(kv::sys::Answer::Yes);
    EXPECT_TRUE(WindowRegistry::instance().close("DeR"));
    EXPECT_FALSE(FormBalancedDeR);
}

// A change waiting for its solve keeps its warning when the screen is shown again in other units:
// the solved state of the field in use is not put back over it, and closing still asks.
TEST_F(SolveTest, UnsolvedChangeSurvivesAUnitSwitch) {
    StoreRigidInputs();
    FixtureScreen* f = openDeR();
    focus(f, "DEPTH");
    SolveForSideClick(*f, FormBalancedDeR);
    ASSERT_TRUE(FormBalancedDeR);
    Enter(f, "K", "250", "J");
    ASSERT_EQ(status->text(), kCaptionWarning);
    // Switches the current form to metric units and drains events. The test expects the warning
    // kept, not replaced by the earlier solved state.
    ApplyUnitsToCurrentForm("M");
    QApplication::processEvents();
    EXPECT_EQ(status->text(), kCaptionWarning);
    EXPECT_FALSE(FormBalancedDeR);
    dialogs.calls.clear();
    dialogs.answers.push_back(kv::sys::Answer::Yes);
    EXPECT_TRUE(WindowRegistry::instance().close("DeR"));
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].title, "Not Solved");
    EXPECT_FALSE(FormBalancedDeR);
}

// A change after loading clears the flag and a solve sets it again. Showing DeR again then shows
// the solved caption, not a warning.
TEST_F(SolveTest, SolveAfterAChangeBalancesAgain) {
    StoreRigidInputs();
    FixtureScreen* f = openDeR();
    Enter(f, "K", "250", "DEPTH");
    ASSERT_FALSE(FormBalancedDeR);
    SolveForSideClick(*f, FormBalancedDeR);
    EXPECT_TRUE(FormBalancedDeR);
    // Shown again, the screen shows the value solved for, no warning.
    open("TstA");
    open("DeR");
    EXPECT_EQ(status->text(), "Slab thickness\r\n" + f->box("DEPTH")->text() + " in");
}

// Load clears InputChangedWarning, so the first open shows the waiting prompt. Setting it again
// before DeR is shown again shows the warning at activation.
TEST_F(SolveTest, CarriedWarningIsShownAtActivationAndClearedByLoad) {
    InputChangedWarning = true;
    FixtureScreen* f = openDeR();  // Load clears the carried flags
    EXPECT_EQ(status->text(), kCaptionWaiting);
    open("TstA");
    InputChangedWarning = true;
    open("DeR");
    EXPECT_EQ(status->text(), kCaptionWarning);
    (void)f;
}

// Mended: a change handed back by a help window waits for its solve like a typed one, even once
// the carried flags were cleared by another screen's Load.
TEST_F(SolveTest, CarriedWarningStaysUntilSolved) {
    StoreRigidInputs();
    FixtureScreen* f = openDeR();
    open("TstA");
    InputChangedWarning = true;
    kv::store::SetProjectRValue("FieldChanged", -1);
    open("DeR");
    ASSERT_EQ(status->text(), kCaptionWarning);
    EXPECT_FALSE(FormBalancedDeR);
    // What loading another solvable screen does to the hand-over state.
    InputChangedWarning = false;
    kv::store::SetProjectRValue("FieldChanged", 0);
    open("TstA");
    open("DeR");
    EXPECT_EQ(status->text(), kCaptionWarning);
    f->box("DEPTH")->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    SolveForSideClick(*f, FormBalancedDeR);
    EXPECT_TRUE(FormBalancedDeR);
    open("TstA");
    open("DeR");
    EXPECT_EQ(status->text(), "Slab thickness\r\n" + f->box("DEPTH")->text() + " in");
}

// Mended: focus, Solve For and the solved display use the field last used on the same window.
TEST_F(SolveTest, LastFieldIsKeptPerWindow) {
    // TstA's ACACOLLC sits at a different control index from DeR's DEPTH. Showing DeR again must
    // give focus back to DEPTH and set CurrentFieldIndex to it.
    StoreRigidInputs();
    FixtureScreen* der = openDeR();
    focus(der, "DEPTH");
    FixtureScreen* a = open("TstA");
    focus(a, "ACACOLLC");  // a position DeR has too, for another field
    ASSERT_NE(a->controlIndex("ACACOLLC"), der->controlIndex("DEPTH"));
    open("DeR");
    EXPECT_TRUE(der->box("DEPTH")->hasFocus());
    EXPECT_EQ(CurrentFieldIndex, der->controlIndex("DEPTH"));
    // Another window leaves its own position in the shared index; the solve still takes DEPTH.
    FindControlIndex("TBig", *a);
    ASSERT_NE(CurrentFieldIndex, der->controlIndex("DEPTH"));
    SolveForSideClick(*der, FormBalancedDeR);
    EXPECT_NEAR(Column("RValue", "DEPTH").toDoubleOr(0), 7.6, 0.1);
    EXPECT_TRUE(status->text().startsWith("Slab thickness"));
    // A window opened after a deep position on another gets its own first field.
    focus(a, "ACACOLLC");
    // TstB opens after a deep position on TstA, yet focus must go to its own first field, TPlain.
    FixtureScreen* b = open("TstB");
    EXPECT_TRUE(b->box("TPlain")->hasFocus());
    EXPECT_EQ(CurrentFieldIndex, b->controlIndex("TPlain"));
}

// After a solve, a metric refresh must show the solved caption in mm. 7.6 in times 25.4 is about
// 193 mm; the test allows 2.5 mm either way.
TEST_F(SolveTest, SolvedStateIsShownAgainAfterARefresh) {
    StoreRigidInputs();
    FixtureScreen* f = openDeR();
    focus(f, "DEPTH");
    SolveForSideClick(*f, FormBalancedDeR);
    ASSERT_TRUE(kv::calc::EquationSolveCompleted);
    kv::store::MetricFlag = -1;
    RefreshScreenFields(*f);
    EXPECT_EQ(status->text(), "Slab thickness\r\n" + f->box("DEPTH")->text() + " mm");
    EXPECT_NEAR(f->box("DEPTH")->text().toDouble(), 7.6 * 25.4, 2.5);
}

}  // namespace
}  // namespace kvtest
