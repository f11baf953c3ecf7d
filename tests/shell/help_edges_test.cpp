// Nothing handed back or typed is lost at a help's edges: a calculator keeps its result across a
// visit to another window, a value typed after a help closed is stored by the caller's close
// box, Esc on a help stores the cell being edited first, and the cursor comes back to the field
// or cell that opened the help.
#include "help_fixture.h"

namespace {

using kv::vb::Null;
using kv::vb::Variant;
using kvtest::HelpHandBackTest;

class HelpEdgesTest : public HelpHandBackTest {
  protected:
    void closeAll() {
        dialogs_.answers.assign(10, kv::sys::Answer::Yes);
        kv::screens::WindowRegistry::instance().closeAll();
        ASSERT_TRUE(waitUntil(
            [] { return kv::screens::WindowRegistry::instance().openForms().isEmpty(); }));
        dialogs_.answers.clear();
        dialogs_.calls.clear();
    }
};

// The soil modulus calculator opened from the existing pavement, the design screen open too: an
// estimate made, a click into the design window and back, then OK hands the estimate back.
TEST_F(HelpEdgesTest, ASoilModulusEstimateSurvivesAVisitToAnotherCallerWindow) {
    store("EXISTRM", "9388.7");
    store("RM", "5000");
    kv::screens::Form* design = open("DeS");
    ASSERT_NE(design, nullptr);
    kv::screens::Form* existing = open("ExF");
    ASSERT_NE(existing, nullptr);
    ASSERT_NO_FATAL_FAILURE(helpOn(existing, "EXISTRM"));
    kv::screens::Form* srm = waitFor("H_SRM");
    ASSERT_NE(srm, nullptr);
    ASSERT_NO_FATAL_FAILURE(runQueued(srm));
    ASSERT_NO_FATAL_FAILURE(typeOver(boxOf(srm, "RVAL"), "0"));
    keyAtWindow(Qt::Key_Tab);
    ASSERT_NO_FATAL_FAILURE(typeOver(boxOf(srm, "CBR"), "20"));
    keyAtWindow(Qt::Key_Tab);
    // 1500 x CBR 20 in the soil modulus correlation, as the calculator's own tests give it.
    ASSERT_TRUE(waitUntil([&] { return boxOf(srm, "V")->text() == "15,088.7"; }))
        << boxOf(srm, "V")->text().toStdString();

    ASSERT_NO_FATAL_FAILURE(clickOn(boxOf(design, "RIGE18")));
    ASSERT_NO_FATAL_FAILURE(clickOn(boxOf(srm, "CBR")));
    ASSERT_NO_FATAL_FAILURE(click(srm, "cmdClose"));

    ASSERT_TRUE(waitUntil([&] { return !isOpen("H_SRM"); }));
    EXPECT_NEAR(storedNumber("EXISTRM").toDoubleOr(-1), 15088.7, 0.05);
    EXPECT_NEAR(storedNumber("RM").toDoubleOr(-1), 5000, 1e-9) << "the design's modulus stays";
    for (const std::string& m : dialogs_.Messages()) ADD_FAILURE() << "message: " << m;
}

// Esc on the condition survey help while a thickness cell is being edited: the cell is stored
// first, then the help closes as its close box does, handing back the total with the new cell.
TEST_F(HelpEdgesTest, EscOnTheConditionSurveyStoresTheCellBeingEditedAndHandsBackTheTotal) {
    storeTwoLayers();
    store("CONDEFFSN", "");
    kv::screens::Form* overlay = open("OvAA");
    ASSERT_NO_FATAL_FAILURE(helpOn(overlay, "CONDEFFSN"));
    kv::screens::Form* survey = waitFor("SNCHELP");
    ASSERT_NE(survey, nullptr);
    ASSERT_NO_FATAL_FAILURE(runQueued(survey));
    ASSERT_NO_FATAL_FAILURE(clickCell(survey, "EXISTLT", 1));
    kv::screens::Grid* grid = gridOf(survey);
    QTest::keyClick(grid, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && editor != grid && grid->isAncestorOf(editor)) << "no cell editor";
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "5");

    keyAtWindow(Qt::Key_Escape);

    ASSERT_TRUE(waitUntil([&] { return !isOpen("SNCHELP"); }));
    EXPECT_EQ(kv::store::GetProjectValueText("EXISTLT", Variant(1), Null), "5.00");
    // 5 x 1 x 0.44 + 4 x 1 x 0.17.
    EXPECT_NEAR(storedNumber("CONDEFFSN").toDoubleOr(-1), 2.88, 1e-9);
    for (const std::string& m : dialogs_.Messages()) ADD_FAILURE() << "message: " << m;
}

}  // namespace
