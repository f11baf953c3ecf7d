// The project window over every program window: its launchers, and the help button of the
// screens when no field has had the cursor.
#include <QPushButton>

#include "shell/gestures_fixture.h"

namespace kvtest {
namespace {

// Each screen's help button asks for a field while the screen names none (or a solve field
// that is no box of it), and opens no help.
TEST_F(GesturesTest, HelpWithoutASelectedFieldAsksForOne) {
    struct Case {
        const char* what;
        const char* window;
        const char* solveField;
    };
    const Case cases[] = {
        {"rigid design", "DeR", ""},       {"flexible design", "DeF", ""},
        {"subbase design", "DeS", ""},     {"whitetopping overlay", "OvWT", ""},
        {"layer thickness", "LayDet", ""}, {"a solve field that is no box", "DeR", "12"},
    };
    kv::store::SetProjectValue("SNCarry", kv::vb::Null, kv::vb::Null, kv::vb::Variant("SN"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kv::screens::Form* form = open(c.window);
        ASSERT_NE(form, nullptr);
        form->setSolveForField(c.solveField);
        auto* help = qobject_cast<QPushButton*>(form->controlByName("SSHelp"));
        ASSERT_NE(help, nullptr);
        dialogs_.calls.clear();
        help->click();
        QApplication::processEvents();
        ASSERT_EQ(dialogs_.calls.size(), 1u);
        EXPECT_EQ(dialogs_.calls[0].text, "Please select field first.");
        EXPECT_EQ(dialogs_.calls[0].title, "Help");
        EXPECT_EQ(kv::screens::WindowRegistry::instance().find("HelpForm"), nullptr);
        kv::screens::WindowRegistry::instance().closeAll();
        QApplication::processEvents();
    }
}

// With every program window registered, the project window offers the launcher of each
// evaluation screen.
TEST_F(GesturesTest, TheProjectWindowOffersTheEvaluationScreens) {
    struct Case {
        const char* what;
        const char* option;
    };
    const Case cases[] = {
        {"existing rigid pavement", "oExR"},
        {"existing flexible pavement", "oExF"},
        {"existing composite pavement", "oExC"},
        {"rigid NDT backcalculation", "RPNDTCalc"},
        {"flexible NDT backcalculation", "FPNDTCalc"},
        {"composite NDT backcalculation", "CPNDTCalc"},
    };
    kv::screens::Form* tab = open("TabForm");
    ASSERT_NE(tab, nullptr);
    for (const Case& c : cases) {
        QWidget* option = tab->controlByName(c.option);
        ASSERT_NE(option, nullptr) << c.what;
        EXPECT_FALSE(option->isHidden()) << c.what;
    }
}

}  // namespace
}  // namespace kvtest
