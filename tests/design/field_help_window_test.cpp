// The field help window over the real design screens: it comes to the front whenever it is
// aimed at a field, OK, Enter and Esc hand the value back, an unchanged value changes nothing,
// and closing it gives the screen that opened it back.
#include <QKeyEvent>
#include <QMdiSubWindow>

#include "design/design_equations.h"
#include "design/design_texts.h"
#include "design_window_fixture.h"
#include "screens/help_windows.h"
#include "screens/solve_for.h"

namespace {

using kv::design::InputScreen;
using kv::screens::HelpForm;
using kv::screens::WindowRegistry;

// Stands in for the project window: the window that was active before the design screen.
class StandInProjectWindow : public kv::screens::Form {
  public:
    StandInProjectWindow() : Form("TabForm") {}
};

class FieldHelpWindowTest : public kvtest::DesignWindowTest {
  protected:
    void SetUp() override {
        kvtest::DesignWindowTest::SetUp();
        kv::screens::RegisterHelpWindows();
        auto& registry = WindowRegistry::instance();
        registry.registerWindow("TabForm", [] { return new StandInProjectWindow(); });
        registry.show("TabForm");
        QApplication::processEvents();
    }

    // The rigid screen with every value entered and solved for the thickness.
    InputScreen* solvedRigid() {
        InputScreen* s = open("DeR");
        const std::pair<const char*, const char*> values[] = {
            {"RIGE18", "5,100,000"}, {"RIGREL", "95"}, {"RIGDEV", "0.29"}, {"MR", "650"},
            {"EC", "5,000,000"},     {"J", "3.2"},     {"K", "72"},        {"C", "1.0"},
            {"RIGPO", "4.2"},        {"RIGPT", "2.5"}};
        for (const auto& [name, text] : values) {
            enter(s, name, text);
        }
        clickInto(s, "DEPTH");
        press(s, kv::design::kSolveButtonControl);
        EXPECT_FALSE(s->statusShowsWarning("SolveFor"));
        EXPECT_TRUE(kv::design::FormBalancedDeR);
        dialogs_.calls.clear();
        return s;
    }
    HelpForm* f1On(InputScreen* s, const char* variable) {
        clickInto(s, variable);
        key(Qt::Key_F1);
        return dynamic_cast<HelpForm*>(WindowRegistry::instance().find("HelpForm"));
    }
    static kv::screens::Form* active() { return WindowRegistry::instance().activeForm(); }
};

TEST_F(FieldHelpWindowTest, ClosingHandsBackAsAskedAndReturnsToTheScreen) {
    struct Case {
        const char* what;
        const char* typed;  // nullptr: the value is left as it is
        int close;          // 0 OK clicked, 1 Enter in the value box, 2 Esc
        double stored;
        bool warning;
    };
    const Case cases[] = {
        {"OK, unchanged", nullptr, 0, 3.2, false},  {"Enter, unchanged", nullptr, 1, 3.2, false},
        {"Esc, unchanged", nullptr, 2, 3.2, false}, {"OK, changed", "3.4", 0, 3.4, true},
        {"Enter, changed", "3.6", 1, 3.6, true},    {"Esc, changed", "3.8", 2, 3.8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InputScreen* s = solvedRigid();
        const QString solved = s->statusCaption("SolveFor");
        HelpForm* h = f1On(s, "J");
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(active(), h);
        if (c.typed) typeInto(h->textBox, c.typed);
        if (c.close == 0) {
            QTest::mouseClick(h->command1, Qt::LeftButton);
        } else {
            h->textBox->setFocus();
            QTest::keyClick(h->textBox, c.close == 1 ? Qt::Key_Return : Qt::Key_Escape);
        }
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(WindowRegistry::instance().find("HelpForm"), nullptr);
        EXPECT_EQ(active(), s);
        EXPECT_DOUBLE_EQ(stored("J"), c.stored);
        EXPECT_EQ(s->statusShowsWarning("SolveFor"), c.warning);
        if (!c.warning) EXPECT_EQ(s->statusCaption("SolveFor"), solved);
        EXPECT_EQ(kv::design::FormBalancedDeR, !c.warning);
        dialogs_.answers.push_back(kv::sys::Answer::Yes);
        ASSERT_TRUE(WindowRegistry::instance().close("DeR"));
        QApplication::processEvents();
    }
}

TEST_F(FieldHelpWindowTest, HelpComesToTheFrontWheneverItIsAimedAtAField) {
    InputScreen* s = solvedRigid();
    HelpForm* h = f1On(s, "J");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(active(), h);
    // The screen is clicked: the help window falls behind it, still open.
    WindowRegistry::instance().activate(s);
    QApplication::processEvents();
    ASSERT_EQ(active(), s);
    HelpForm* again = f1On(s, "RIGDEV");
    ASSERT_EQ(again, h);
    EXPECT_EQ(active(), h);
    EXPECT_EQ(h->label->text(), "Rigid Overall Standard Deviation");
    EXPECT_EQ(area_->activeSubWindow(), h->subWindow());
}

// A zero elastic modulus is replaced in the help by the one the modulus of rupture gives
// (6750 x 650 psi); any other value is shown as stored.
TEST_F(FieldHelpWindowTest, ElasticModulusHelpProposesOneForAZero) {
    struct Case {
        const char* what;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {{"zero", "0", "4,387,500"}, {"entered", "5,000,000", "5,000,000"}};
    InputScreen* s = open("DeR");
    enter(s, "MR", "650");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enter(s, "EC", c.typed);
        HelpForm* h = f1On(s, "EC");
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->textBox->text(), c.shown);
        QTest::keyClick(h->textBox, Qt::Key_Escape);
        QApplication::processEvents();
        WindowRegistry::instance().activate(s);
        QApplication::processEvents();
    }
}

}  // namespace
