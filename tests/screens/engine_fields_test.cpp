// Loading, checking, storing and recalculating the fields of a screen defined by its rows.
#include <QTest>

#include "engine_fixture.h"
#include "screens/field_protocol.h"
#include "support/case_names.h"

namespace kvtest {
namespace {

using namespace kv::screens;

// One parameterised entry: stored value, typed text, expected dialog, stored value, box text and
// ProjectChanged afterwards.
struct CommitCase {
    const char* what;
    const char* field;
    const char* typed;
    double before;        // stored before the entry
    // An empty message means no dialog may appear.
    const char* message;  // "" = no message
    const char* title;
    Variant rvalueAfter;   // N = empty
    const char* boxAfter;  // text of the box once the commit is over
    bool projectChanged;
};

// gtest prints a failing parameter with this, showing the case name instead of raw bytes.
void PrintTo(const CommitCase& c, std::ostream* os) {
    *os << c.what;
}

class CommitTest : public EngineFixture, public ::testing::WithParamInterface<CommitCase> {};

// The commit happens on leaving the field, so focus goes to TPlain, or to TFur when TPlain is the
// field under test.
TEST_P(CommitTest, LeavingAFieldChecksAndStores) {
    const CommitCase& c = GetParam();
    Store(c.field, c.before);
    FixtureScreen* f = open("TstA");
    kv::store::ProjectChanged = false;
    Enter(f, c.field, c.typed, std::string(c.field) == "TPlain" ? "TFur" : "TPlain");
    if (std::string(c.message).empty()) {
        // The streamed front() only runs when the expectation fails, and then the vector is not
        // empty.
        EXPECT_TRUE(dialogs.calls.empty()) << dialogs.calls.front().text;
    } else {
        ASSERT_EQ(dialogs.calls.size(), 1u);
        EXPECT_EQ(dialogs.calls[0].text, c.message);
        EXPECT_EQ(dialogs.calls[0].title, c.title);
    }
    EXPECT_EQ(Column("RValue", c.field), c.rvalueAfter);
    EXPECT_EQ(f->box(c.field)->text().toStdString(), c.boxAfter);
    EXPECT_EQ(kv::store::ProjectChanged, c.projectChanged);
}

// In a refused range check the stored value stays, the box is emptied and ProjectChanged is still
// set. In a refused number the stored value is emptied and ProjectChanged is not set. The
// thickness note is only a notice, so 3.5 is still stored and shown through "#,##0.00" as "3.50".
// WhatName names each case by its what text.
INSTANTIATE_TEST_SUITE_P(
    Entries, CommitTest,
    ::testing::Values(
        // Not a number: refused with its title, stored value emptied, nothing else.
        CommitCase{"not a number", "TThick", "abc", 5, "Please enter valid numeric value.", "Value",
                   N, "", false},
        // A decimal comma typed by habit is no number, not a ten times larger one.
        CommitCase{"decimal comma", "TThick", "7,25", 5, "Please enter valid numeric value.",
                   "Value", N, "", false},
        CommitCase{"decimal comma in free range", "TPlain", "72,5", 5,
                   "Please enter valid numeric value.", "Value", N, "", false},
        // Digit grouping is read whole: 1000 is above 500.
        CommitCase{"grouped digits above the high", "TBig", "1,000", 100,
                   "Warning: Input out of range. Enter value between 0 and 500", "Karvel", 100.0,
                   "", true},
        CommitCase{"at the high", "TBig", "500", 100, "", "", 500.0, "500", true},
        CommitCase{"at the low", "TBig", "0", 100, "", "", 0.0, "0", true},
        CommitCase{"below the low", "TBig", "-1", 100,
                   "Warning: Input out of range. Enter value between 0 and 500", "Karvel", 100.0,
                   "", true},
        // A thin slab: the note, then the value is stored.
        CommitCase{"thin slab", "TThick", "3.5", 5,
                   "The AASHTO recommended minimum thickness for concrete is 4 inches (100mm)",
                   "AASHTO recommendation", 3.5, "3.50", true},
        CommitCase{"no slab", "TThick", "0", 5,
                   "The AASHTO recommended minimum thickness for concrete is 4 inches (100mm)",
                   "AASHTO recommendation", 0.0, "0.00", true},
        CommitCase{"plain thickness", "TThick", "12", 5, "", "", 12.0, "12.00", true},
        CommitCase{"emptied", "TThick", "", 5, "", "", N, "", true},
        // Only a lower bound: no upper limit.
        CommitCase{"below a low without a high", "TFur", "0.5", 5,
                   "Warning: Input out of range. Enter value between 1 and 9", "Karvel", 5.0, "",
                   true},
        CommitCase{"grouped digits in free range", "TPlain", "1,234.5", 5, "", "", 1234.5, "1234.5",
                   true}),
    kv::test::WhatName);

// Agency is registered as free text in SetUp, so its text goes to SValue with no numeric check.
TEST_F(EngineFixture, FreeTextPassesTheNumericCheck) {
    FixtureScreen* f = open("TstA");
    Enter(f, "Agency", "Acme Roads", "TPlain");
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_EQ(Column("SValue", "Agency"), Variant("Acme Roads"));
}

// Focus in and out with no typing must not write the stale box text over the 7 stored meanwhile.
// The field left last is still recorded as the solve-for field.
TEST_F(EngineFixture, LeavingWithoutTypingStoresNothing) {
    Store("TThick", 5);
    FixtureScreen* f = open("TstA");
    kv::store::ProjectChanged = false;
    f->box("TThick")->setFocus(Qt::MouseFocusReason);
    kv::store::SetProjectRValue("TThick", 7);  // changed behind the screen's back
    f->box("TBig")->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(Column("RValue", "TThick"), Variant(7.0));
    EXPECT_FALSE(kv::store::ProjectChanged);
    EXPECT_EQ(f->solveForField(), "TBig");
}

// Formats come from the Variable rows: 2.5 with "#,##0.00" gives "2.50", 1234 with "#,##0" gives
// "1,234". Units "No Units" and "ESN" give blank captions.
TEST_F(EngineFixture, ActivationLoadsEveryBoxAndUnitCaption) {
    Store("TThick", 2.5);
    Store("TBig", 1234);
    FixtureScreen* f = open("TstA");
    EXPECT_EQ(f->box("TThick")->text(), "2.50");
    EXPECT_EQ(f->box("TBig")->text(), "1,234");
    EXPECT_EQ(f->label("uTThick")->text(), "in");
    EXPECT_EQ(f->label("uTFur")->text(), "furlong");
    // A special unit name is blank at every showing, the first included.
    EXPECT_EQ(f->label("uCONDEFFSN")->text(), "");
    EXPECT_EQ(f->label("uTPlain")->text(), "");
    RefreshScreenFields(*f);
    EXPECT_EQ(f->label("uCONDEFFSN")->text(), "");
    EXPECT_EQ(f->label("uTPlain")->text(), "");
    EXPECT_EQ(f->label("uTThick")->text(), "in");
    // Activation makes the opened screen the current form.
    EXPECT_EQ(CurrentForm.data(), f);
}

// In metric mode the captions, texts and range checks all use the metric columns: 2 in × 25.4 =
// "50.80", TBig's HighMetric 3 refuses 4, and TFur's null HighMetric sets no upper limit.
TEST_F(EngineFixture, MetricModeShowsMetricUnitsAndBounds) {
    Store("TThick", 2);
    FixtureScreen* f = open("TstA");
    kv::store::MetricFlag = -1;
    RefreshScreenFields(*f);
    EXPECT_EQ(f->label("uTThick")->text(), "mm");
    EXPECT_EQ(f->label("uTFur")->text(), "furlong");  // no metric pair
    EXPECT_EQ(f->box("TThick")->text(), "50.80");
    // Metric bounds 0..3 for TBig.
    Enter(f, "TBig", "4", "TPlain");
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].text, "Warning: Input out of range. Enter value between 0 and 3");
    // TFur has no metric upper bound.
    Enter(f, "TFur", "900", "TPlain");
    // The count is still 1, so the 900 entry raised no dialog.
    EXPECT_EQ(dialogs.calls.size(), 1u);
    EXPECT_DOUBLE_EQ(Column("RValue", "TFur").toDouble(), 900.0);
    // Metric 0..500 is not 0..20: no thickness note.
    Enter(f, "TThick", "3", "TPlain");
    EXPECT_EQ(dialogs.calls.size(), 1u);
}

// FieldOrder puts ACACEFFSN (10) before ACACTHICK (11), although ACACTHICK has Seq 1. 2.0 / 0.44 ≈
// 4.545 is shown as "4.55".
TEST_F(EngineFixture, OutputsAreRecomputedInTheirStoredOrder) {
    Store("ACACFUTSN", 5);
    Store("ACACOLLC", 0.44);
    FixtureScreen* f = open("TstA");
    Enter(f, "CONDEFFSN", "3", "TPlain");
    EXPECT_DOUBLE_EQ(Column("RValue", "ACACEFFSN").toDouble(), 3.0);
    // The thickness reads the effective SN computed just before it.
    EXPECT_NEAR(Column("RValue", "ACACTHICK").toDouble(), 2.0 / 0.44, 1e-9);
    EXPECT_EQ(f->box("ACACTHICK")->text(), "4.55");
    EXPECT_EQ(f->box("ACACEFFSN")->text(), "3.00");
}

// Fields whose Type is "O" or "o" must be read-only, out of the tab chain and painted grey.
TEST_F(EngineFixture, OutputFieldsAreGreyReadOnlyAndOutOfTabOrder) {
    FixtureScreen* f = open("TstA");
    for (const char* name : {"ACACTHICK", "ACACEFFSN"}) {
        QLineEdit* out = f->box(name);
        EXPECT_TRUE(out->isReadOnly()) << name;
        EXPECT_EQ(out->focusPolicy() & Qt::TabFocus, 0) << name;
        EXPECT_EQ(out->palette().color(QPalette::Base), QColor(192, 192, 192)) << name;
    }
    EXPECT_FALSE(f->box("TThick")->isReadOnly());
}

// TThick and TBig form a group on TstA: Return on its last field returns to the first. Outside the
// group, Return moves to the next box in Seq order.
TEST_F(EngineFixture, EnterMovesOnAndWrapsAtTheGroupsLastField) {
    FixtureScreen* f = open("TstA");
    f->box("TThick")->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(f->box("TThick"), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(f->box("TBig")->hasFocus());
    QTest::keyClick(f->box("TBig"), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(f->box("TThick")->hasFocus());
    // Outside the group Enter just moves on.
    f->box("TPlain")->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(f->box("TPlain"), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(f->box("TFur")->hasFocus());
}

// Return commits a changed field without focus leaving it.
TEST_F(EngineFixture, EnterInAChangedFieldCommitsIt) {
    FixtureScreen* f = open("TstA");
    f->box("TThick")->setFocus(Qt::MouseFocusReason);
    f->box("TThick")->setText("9");
    QTest::keyClick(f->box("TThick"), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Column("RValue", "TThick"), Variant(9.0));
}

// F1 commits first, so the help handler already sees the stored and formatted "7.00". The field is
// also recorded as both the solve-for field and the current index.
TEST_F(EngineFixture, F1StoresTheFieldThenPressesHelp) {
    FixtureScreen* f = open("TstA");
    f->box("TThick")->setFocus(Qt::MouseFocusReason);
    f->box("TThick")->setText("7");
    QTest::keyClick(f->box("TThick"), Qt::Key_F1);
    QApplication::processEvents();
    ASSERT_EQ(f->helpPresses, 1);
    EXPECT_EQ(f->storedAtHelp[0], "7.00");
    EXPECT_EQ(f->solveForField(), "TThick");
    EXPECT_EQ(CurrentFieldIndex, f->controlIndex("TThick"));
    // Other keys do nothing.
    HandleHelpKey(113, *f);
    QApplication::processEvents();
    EXPECT_EQ(f->helpPresses, 1);
}

// Nope has no Screen row: one dialog reports it, yet the window opens and becomes current.
TEST_F(EngineFixture, UnknownScreenIsReportedOnceAndWorks) {
    FixtureScreen* f = open("Nope");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].text, "Screen Nope not found");
    EXPECT_EQ(dialogs.calls[0].title, "Karvel");
    EXPECT_EQ(CurrentForm.data(), f);
}

// Opening a screen must reset FieldChanged to 0.
TEST_F(EngineFixture, InitResetsTheHelpChangeFlag) {
    kv::store::SetProjectRValue("FieldChanged", -1);
    open("TstA");
    EXPECT_EQ(kv::store::GetProjectRValue("FieldChanged"), 0.0);
}

// An unknown name leaves CurrentFieldIndex as it was; FindControlIndex2 sets only the help index.
TEST_F(EngineFixture, FindControlIndexKeepsTheIndexForAnUnknownName) {
    FixtureScreen* f = open("TstA");
    FindControlIndex("TBig", *f);
    EXPECT_EQ(CurrentFieldIndex, f->controlIndex("TBig"));
    FindControlIndex("Missing", *f);
    EXPECT_EQ(CurrentFieldIndex, f->controlIndex("TBig"));
    FindControlIndex2("TPlain", *f);
    EXPECT_EQ(CurrentHelpFieldIndex, f->controlIndex("TPlain"));
    EXPECT_EQ(CurrentFieldIndex, f->controlIndex("TBig"));
}

// TstD's Dim2 box holds "2", so TArr loads and stores row Dim1 1, Dim2 2, and the scalar 9 is
// never touched.
TEST_F(EngineFixture, Dim2ScreenLoadsAndStoresItsArrayRow) {
    kv::store::SetProjectRValueAt("TArr", 1, 2, 4);
    Store("TArr", 9);
    FixtureScreen* f = open("TstD");
    EXPECT_EQ(f->box("TArr")->text(), "4.0");
    Enter(f, "TArr", "6", "TThick");
    EXPECT_EQ(Column("RValue", "TArr", 1, 2), Variant(6.0));
    EXPECT_EQ(Column("RValue", "TArr"), Variant(9.0));
}

// Mended: a refused or emptied entry on a Dim2 screen empties the array row, not the scalar.
TEST_F(EngineFixture, Dim2ScreenRefusedEntryEmptiesTheArrayRow) {
    // Both an invalid and an empty entry are checked, each from a freshly stored 4 and 9.
    for (const char* typed : {"abc", ""}) {
        kv::store::SetProjectRValueAt("TArr", 1, 2, 4);
        Store("TArr", 9);
        FixtureScreen* f = open("TstD");
        RefreshScreenFields(*f);
        ASSERT_EQ(f->box("TArr")->text(), "4.0");
        Enter(f, "TArr", typed, "TThick");
        EXPECT_EQ(Column("RValue", "TArr", 1, 2), N) << typed;
        EXPECT_EQ(Column("RValue", "TArr"), Variant(9.0)) << typed;
    }
}

// A program database whose table Variable has lost its upper bounds: no range can be read.
class EngineWithoutRanges : public EngineFixture {
  protected:
    // Renaming High to Top makes every range lookup fail; VariableTable is then reopened and
    // indexed by Name again after the rename.
    void SetUp() override {
        EngineFixture::SetUp();
        kv::store::ProgramDatabase->Execute("ALTER TABLE Variable RENAME COLUMN High TO Top");
        kv::store::VariableTable = kv::store::ProgramDatabase->OpenTable("Variable");
        kv::store::VariableTable->SetIndex("Name");
    }
};

// Without its range an entry cannot be checked: it is not stored, the user is told why, and the
// box shows what is stored.
TEST_F(EngineWithoutRanges, AnEntryWhoseRangeCannotBeReadIsToldAndNotStored) {
    // 1000 is typed key by key over the selected 100 and committed with Return.
    Store("TBig", 100);
    FixtureScreen* f = open("TstA");
    f->box("TBig")->setFocus(Qt::MouseFocusReason);
    f->box("TBig")->selectAll();
    QTest::keyClicks(f->box("TBig"), "1000");
    QTest::keyClick(f->box("TBig"), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].text,
              "The value of TBig could not be stored: Item not found in this collection: field "
              "'High'.");
    // The stored 100 stays and the box is reloaded from it.
    EXPECT_EQ(Column("RValue", "TBig"), Variant(100.0));
    EXPECT_EQ(f->box("TBig")->text().toStdString(), "100");
}

}  // namespace
}  // namespace kvtest
