// Overlay screens whose results cannot be brought up to date, or whose values cannot be stored:
// the user is told why, and no stale overlay thickness stays on screen or in a report as solved.
#include <functional>

#include "overlay/overlay_equations.h"
#include "overlay_window_fixture.h"
#include "screens/engine_state.h"

namespace {

using kv::overlay::OverlayScreen;
using kvtest::OverlayWindowTest;

// A future structural number no design gives, written to the project by something else: the
// overlay thickness it asks for is beyond any number.
constexpr const char* kOverflowingSN = "1e308";

constexpr const char* kNotRecalculated =
    "The results of AC Overlay of AC Pavement could not be brought up to date: Overflow.";

class OverlayFailureTest : public OverlayWindowTest {
  protected:
    // The AC on AC screen solved for its future structural number (published flexible design:
    // SN 5 carries 2,838,600 ESAL at 95 %, S0 0.45, MR 5,000 psi, Po 4.2, Pt 2.5), its
    // thickness shown.
    OverlayScreen* openSolvedAcOnAc() {
        storeValue("EXISTRM", "5000");
        OverlayScreen* s = open("OvAA");
        if (!s) return nullptr;
        enterAll(s, {{"FLEXE18", "2838600"},
                     {"ACACREL", "95"},
                     {"ACACDEV", "0.45"},
                     {"ACACPO", "4.2"},
                     {"ACACPT", "2.5"},
                     {"NDTEFFSN", "3.1"},
                     {"ACACOLLC", "0.44"}});
        clickInto(s, "ACACFUTSN");
        press(s, s->descriptor().solveButton);
        return s;
    }
};

struct RecalculationCase {
    const char* what;
    std::function<void(OverlayFailureTest&, OverlayScreen*)> gesture;
};

TEST_F(OverlayFailureTest, AThicknessThatCannotBeRecalculatedIsToldAndNotShownAsSolved) {
    const std::vector<RecalculationCase> cases = {
        {"an entry left with Tab",
         [](OverlayFailureTest& t, OverlayScreen* s) { t.enter(s, "ACACOLLC", "0.40"); }},
        {"the screen brought back after a value changed elsewhere",
         [](OverlayFailureTest& t, OverlayScreen* s) {
             ASSERT_NE(t.open("OvWT"), nullptr);
             t.activate(s);
         }},
        {"Solve For on the design traffic",
         [](OverlayFailureTest& t, OverlayScreen* s) {
             t.clickInto(s, "FLEXE18");
             t.press(s, s->descriptor().solveButton);
         }},
    };
    for (const RecalculationCase& c : cases) {
        SCOPED_TRACE(c.what);
        OverlayScreen* s = openSolvedAcOnAc();
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(kv::overlay::FormBalancedOvAA);
        ASSERT_FALSE(s->box("ACACTHICK")->text().isEmpty());
        takeMessages();

        storeValue("ACACFUTSN", kOverflowingSN);
        c.gesture(*this, s);
        const std::vector<std::string> told = takeMessages();
        EXPECT_EQ(std::count(told.begin(), told.end(), kNotRecalculated), 1);
        EXPECT_EQ(s->box("ACACTHICK")->text(), QString());
        EXPECT_TRUE(s->statusShowsWarning()) << s->statusCaption().toStdString();
        EXPECT_FALSE(kv::overlay::FormBalancedOvAA);
        EXPECT_FALSE(kv::screens::ScreenResultsCurrent("OvAA"));

        for (int i = 0; i < 4; ++i) dialogs_.answers.push_back(kv::sys::Answer::Yes);
        kv::screens::WindowRegistry::instance().closeAll();
        QApplication::processEvents();
        takeMessages();
        storeValue("ACACFUTSN", "");
    }
}

}  // namespace

namespace {

// A program database whose table Variable has lost its upper bounds: no range can be read.
class OverlayWithoutRangesTest : public OverlayWindowTest {
  protected:
    void SetUp() override {
        OverlayWindowTest::SetUp();
        kv::store::ProgramDatabase->Execute("ALTER TABLE Variable RENAME COLUMN High TO Top");
        kv::store::VariableTable = kv::store::ProgramDatabase->OpenTable("Variable");
        kv::store::VariableTable->SetIndex("Name");
    }
};

// Help on an empty overlay modulus stores its default only within the modulus's range: without
// the range the default is not stored, the user is told why, and no help shows the modulus as if
// it had been.
TEST_F(OverlayWithoutRangesTest, AModulusDefaultWhoseRangeCannotBeReadIsToldAndNotStored) {
    storeValue("OLMR", "650");
    storeValue("OLEC", "");
    OverlayScreen* s = open("OvWT");
    ASSERT_NE(s, nullptr);
    takeMessages();
    const qsizetype windows = area_->subWindowList().size();
    clickInto(s, "OLEC");
    pressHelp(s);
    EXPECT_EQ(takeMessages(),
              std::vector<std::string>{"The value of OLEC could not be stored: Item not found in "
                                       "this collection: field 'High'."});
    EXPECT_TRUE(isEmptyInStore("OLEC"));
    EXPECT_EQ(s->box("OLEC")->text(), QString());
    EXPECT_EQ(area_->subWindowList().size(), windows);
}

}  // namespace
