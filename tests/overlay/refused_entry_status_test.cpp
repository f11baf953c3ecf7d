// A solved screen whose input is emptied by a refused entry (not a number) is no longer solved:
// its status turns to the warning, and closing it asks as for any other changed input. Values
// typed box by box, Solve For pressed with the mouse.
#include <QLabel>

#include "overlay_window_fixture.h"
#include "screens/field_protocol.h"
#include "screens/solve_for.h"

namespace {

using kv::screens::Form;
using kvtest::OverlayWindowTest;

// A screen solved for one box, and the reliability box a non-number is typed into. Values of
// the solves: the rigid ones of the overlay tests (D 10.5, W18 12e6, R 90, S0 0.35, Sc 600,
// Ec 4.05e6, J 3.0, k 123.3, Cd 1.1, Po 4.5, Pt 2.5); the fractured slab as its own test enters
// it.
struct SolvedScreen {
    const char* what;
    const char* screen;
    std::vector<std::pair<const char*, const char*>> stored;
    kvtest::Gestures::Entries typed;
    const char* unknown;
    const char* solveButton;
    const char* reliability;
};

const SolvedScreen kSolvedScreens[] = {
    {"unbonded PCC overlay, future thickness",
     "OvUP",
     {{"EXISTDEPTH", "9"}, {"EXISTK", "123.3"}},
     {{"RIGE18", "12000000"},
      {"OLRIGREL", "90"},
      {"OLRIGDEV", "0.35"},
      {"OLMR", "600"},
      {"OLEC", "4050000"},
      {"OLJ", "3.0"},
      {"EXISTC", "1.1"},
      {"OLFUTPO", "4.5"},
      {"OLFUTPT", "2.5"},
      {"UBOLFJCU", "0.96"}},
     "UBOLFUTDEPTH",
     "CmdSolveFor",
     "OLRIGREL"},
    {"AC overlay of fractured PCC, future structural number",
     "OvAFP",
     {{"EXISTDEPTH", "8"}, {"EXISTRM2", "5000"}},
     {{"FLEXE18", "2838600"},
      {"ACCSREL", "95"},
      {"ACCSDEV", "0.45"},
      {"ACCSPO", "4.2"},
      {"ACCSPT", "2.5"},
      {"CSPCLC", "0.25"},
      {"CSPCDC", "1"},
      {"ACCSOLLC", "0.44"}},
     "ACCSFUTSN",
     "Command1",
     "ACCSREL"},
    {"rigid pavement design, slab thickness",
     "DeR",
     {},
     {{"RIGE18", "12000000"},
      {"RIGREL", "90"},
      {"RIGDEV", "0.35"},
      {"MR", "600"},
      {"EC", "4050000"},
      {"J", "3.0"},
      {"K", "123.3"},
      {"C", "1.1"},
      {"RIGPO", "4.5"},
      {"RIGPT", "2.5"}},
     "DEPTH",
     "Command1",
     "RIGREL"},
};

class RefusedEntryStatusTest : public OverlayWindowTest {
  protected:
    static QString status(Form* form) {
        auto* label = qobject_cast<QLabel*>(form->controlByName("SolveFor"));
        return label ? label->text() : QString();
    }
};

TEST_F(RefusedEntryStatusTest, ANonNumberThatEmptiesASolvedInputTurnsTheStatusToTheWarning) {
    for (const SolvedScreen& c : kSolvedScreens) {
        SCOPED_TRACE(c.what);
        for (const auto& [name, text] : c.stored) storeValue(name, text);
        Form* s = kv::screens::WindowRegistry::instance().show(c.screen);
        ASSERT_NE(s, nullptr);
        QApplication::processEvents();
        ASSERT_NO_FATAL_FAILURE(enterAll(s, c.typed));
        ASSERT_NO_FATAL_FAILURE(clickInto(s, c.unknown));
        auto* solve = qobject_cast<QPushButton*>(s->controlByName(c.solveButton));
        ASSERT_NE(solve, nullptr) << c.solveButton;
        QTest::mouseClick(solve, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(takeMessages().empty());
        ASSERT_FALSE(status(s).isEmpty());
        ASSERT_FALSE(status(s).startsWith("WARNING!")) << status(s).toStdString();
        ASSERT_TRUE(*kv::screens::FormBalancedFlag(s->screenName(), 1));

        dialogs_.answers = {kv::sys::Answer::OK};
        ASSERT_NO_FATAL_FAILURE(enter(s, c.reliability, "9x"));

        EXPECT_EQ(takeMessages(), std::vector<std::string>{kv::screens::kMsgNotNumeric});
        EXPECT_EQ(shown(c.reliability), "");
        EXPECT_TRUE(status(s).startsWith("WARNING!")) << status(s).toStdString();
        EXPECT_FALSE(*kv::screens::FormBalancedFlag(s->screenName(), 1));
        // Closing asks, as for any input changed since the solve.
        dialogs_.answers = {kv::sys::Answer::Yes};
        ASSERT_TRUE(kv::screens::WindowRegistry::instance().close(c.screen));
        EXPECT_EQ(takeMessages(), std::vector<std::string>{kv::screens::kMsgNotBalanced});
    }
}

}  // namespace
