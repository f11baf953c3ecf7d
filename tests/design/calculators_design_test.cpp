// The calculators opened from the design screens' own buttons: each computes, hands its value
// back and leaves the design screen showing the warning of its changed input.
#include "design/design_texts.h"
#include "design/design_window_fixture.h"
#include "design/help_calculators.h"
#include "screens/grid.h"

namespace {

using kv::design::InputScreen;

// The design screens with the calculators registered as start-up registers them.
class DesignWindowTest : public kvtest::DesignWindowTest {
  protected:
    // Runs the base set-up first, then registers the calculators, so that the help buttons pressed
    // in these tests have calculators to open.
    void SetUp() override {
        kvtest::DesignWindowTest::SetUp();
        kv::design::RegisterHelpCalculators();
    }
};

// qobject_cast gives null when the control is missing or is not a QLineEdit; Enter asserts on
// that.
QLineEdit* Box(kv::screens::Form* f, const char* name) {
    return qobject_cast<QLineEdit*>(f->controlByName(name));
}

// Acts like a user edit: focus, then the text, then lost focus, so the form's lost-focus handling
// sees the new text. processEvents lets queued work run before the next check. A failed ASSERT
// here ends only this helper, not the calling test.
void Enter(kv::screens::Form* form, const char* name, const QString& text) {
    QLineEdit* box = Box(form, name);
    ASSERT_NE(box, nullptr) << name;
    form->controlGotFocus(box);
    box->setText(text);
    form->controlLostFocus(box);
    QApplication::processEvents();
}

kv::screens::Form* Find(const char* name) {
    return kv::screens::WindowRegistry::instance().find(name);
}

// Closing is what hands the calculator's value back to its design screen, as the checks after each
// call show.
void CloseWindow(const char* name) {
    ASSERT_TRUE(kv::screens::WindowRegistry::instance().close(name)) << name;
    QApplication::processEvents();
}

// The box clicked into before SSHelp decides which calculator opens: RM here opens H_SRM. A CBR of
// 10 and 0 in RVAL give 9,388.7.
TEST_F(DesignWindowTest, ResilientModulusFromTheFlexibleScreen) {
    InputScreen* def = open("DeF");
    ASSERT_NE(def, nullptr);
    clickInto(def, "RM");
    press(def, "SSHelp");
    kv::screens::Form* srm = Find("H_SRM");
    ASSERT_NE(srm, nullptr);
    Enter(srm, "CBR", "10");
    Enter(srm, "RVAL", "0");
    CloseWindow("H_SRM");
    EXPECT_EQ(shown("RM"), "9,388.7");
    EXPECT_EQ(kv::screens::WindowRegistry::instance().activeForm(), def);
    EXPECT_EQ(def->box("RM")->text(), "9,388.7");
    EXPECT_TRUE(def->statusCaption("SolveFor").startsWith("WARNING!"));
}

// Unlike H_SRM, H_K shows its own result before closing. Afterwards focus is expected back on the
// K box, not just on the screen.
TEST_F(DesignWindowTest, CompositeKFromTheRigidScreen) {
    InputScreen* der = open("DeR");
    ASSERT_NE(der, nullptr);
    clickInto(der, "K");
    press(der, "SSHelp");
    kv::screens::Form* hk = Find("H_K");
    ASSERT_NE(hk, nullptr);
    Enter(hk, "MRSG", "3000");
    EXPECT_EQ(Box(hk, "K")->text(), "154.6");
    CloseWindow("H_K");
    EXPECT_EQ(shown("K"), "154.6");
    EXPECT_EQ(kv::screens::WindowRegistry::instance().activeForm(), der);
    EXPECT_EQ(QApplication::focusWidget(), der->box("K"));
    EXPECT_TRUE(der->statusCaption("SolveFor").startsWith("WARNING!"));
}

TEST_F(DesignWindowTest, LayerThicknessHandsItsStructuralNumberBack) {
    InputScreen* def = open("DeF");
    ASSERT_NE(def, nullptr);
    // SN is stored before LayDet opens, so the screen opens showing 3.50.
    kv::store::SetProjectValue("SN", kv::vb::Null, kv::vb::Null, kv::vb::Variant("3.5"));
    press(def, kv::design::kLayerButtonControl);
    auto* lay = qobject_cast<kv::design::LayerThicknessScreen*>(Find("LayDet"));
    ASSERT_NE(lay, nullptr);
    EXPECT_EQ(lay->box("SN")->text(), "3.50");
    for (const auto& [row, a, m, d] :
         {std::tuple{1L, "0.44", "1", "4"}, std::tuple{2L, "0.14", "1", "6"}}) {
        lay->grid()->editCell(row, 1, a);
        lay->grid()->editCell(row, 2, m);
        lay->grid()->editCell(row, 3, d);
    }
    // The entered rows match 0.44×1×4 + 0.14×1×6 = 1.76 + 0.84 = 2.60.
    EXPECT_EQ(lay->box("SSN")->text(), "2.60");
    // Queues Yes for the question LayDet asks on closing; with that answer SN takes 2.60.
    dialogs_.answers.push_back(kv::sys::Answer::Yes);
    CloseWindow("LayDet");
    EXPECT_EQ(shown("SN"), "2.60");
    EXPECT_EQ(kv::screens::WindowRegistry::instance().activeForm(), def);
    EXPECT_EQ(def->box("SN")->text(), "2.60");
    EXPECT_TRUE(def->statusCaption("SolveFor").startsWith("WARNING!"));
}

}  // namespace
