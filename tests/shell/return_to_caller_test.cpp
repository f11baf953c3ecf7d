// Closing a window that another one opened gives the opener back, with its Activate run, however
// the window is closed.
#include <QPushButton>

#include "gestures_fixture.h"
#include "screens/engine_state.h"
#include "support/waits.h"

namespace {

using kvtest::GesturesTest;

// One case: the label SCOPED_TRACE shows, the registry name of the screen opened first, and the
// registry name of the window opened while that screen is active.
struct Opened {
    const char* what;
    const char* caller;
    const char* window;  // opened from the caller
};

// Help windows, calculators and cross-sections, each from a screen that opens it.
const Opened kOpened[] = {
    {"lane distribution help", "TrFa", "H_TrDLD"},
    {"traffic input help", "TrTr", "H_TrIn"},
    {"truck factor help", "TrTr", "H_TrFa"},
    {"deflection structural number", "OvAA", "SNHelp"},
    {"condition survey structural number", "OvAA", "SNCHELP"},
    {"joint and crack factor", "OvAP", "FjcHelp"},
    {"resilient modulus", "DeF", "H_SRM"},
    {"k-value", "DeR", "H_K"},
    {"structural number", "DeF", "H_SN"},
    {"layer thickness", "DeF", "LayDet"},
    {"layer coefficient chart", "LayDet", "H_LDLayerCoef"},
    {"AC overlay layer coefficient chart", "OvAA", "H_ACACOLLC"},
    {"field help", "DeF", "HelpForm"},
    {"grid cell help", "TrAx", "HelpGrid"},
    {"rigid cross-section", "DeR", "DeRCS"},
    {"flexible cross-section", "DeF", "DeFCS"},
    {"combined cross-section", "DeS", "DeSCS"},
    {"AC on AC cross-section", "OvAA", "OvAACS"},
    {"AC on AC/PCC cross-section", "OvAAP", "OvAAPCS"},
    {"AC on fractured PCC cross-section", "OvAFP", "OvAFPCS"},
    {"AC on PCC cross-section", "OvAP", "OvAPCS"},
    {"bonded cross-section", "OvBP", "OvBPCS"},
    {"unbonded cross-section", "OvUP", "OvUPCS"},
    {"whitetopping cross-section", "OvWT", "OvWTCS"},
};

// Every test here opens TabForm in SetUp before any caller, so each caller and window below opens
// with the project window already registered; open(), area_ and dialogs_ come from GesturesTest.
class ReturnToCallerTest : public GesturesTest {
  protected:
    void SetUp() override {
        // The base set-up runs first, because open() is used straight after it.
        GesturesTest::SetUp();
        // The project window is open first, as at start-up.
        project_ = open("TabForm");
    }
    kv::screens::Form* project_ = nullptr;
};

// For each row the caller is opened, then the window from it; after the close box and one pass of
// events the window must be gone from the registry, and the caller must be active both in the
// registry and in the MDI area, with CurrentForm set to it as its Activate does.
TEST_F(ReturnToCallerTest, TheCloseBoxGivesTheCallerBackActivated) {
    auto& registry = kv::screens::WindowRegistry::instance();
    for (const Opened& o : kOpened) {
        SCOPED_TRACE(o.what);
        kv::screens::Form* caller = open(o.caller);
        ASSERT_NE(caller, nullptr);
        kv::screens::Form* window = open(o.window);
        ASSERT_NE(window, nullptr);
        // The window has to be the active one before it is closed; otherwise the caller could
        // already be active and the checks after the close would pass without the close doing
        // anything.
        ASSERT_EQ(registry.activeForm(), window);
        ASSERT_NE(window->subWindow(), nullptr);
        window->subWindow()->close();
        // Lets the queued close and activation handling run before the checks read the registry
        // and the MDI area.
        QApplication::processEvents();
        EXPECT_EQ(registry.find(o.window), nullptr);
        EXPECT_EQ(registry.activeForm(), caller);
        EXPECT_EQ(area_->activeSubWindow(), caller->subWindow());
        EXPECT_EQ(kv::screens::CurrentForm.data(), caller) << "its Activate ran";
        // Ten Yes answers are queued so any question the caller asks while it closes is answered
        // at once; the queue is cleared after the close so no answer is left over for the next
        // row.
        for (int i = 0; i < 10; ++i) dialogs_.answers.push_back(kv::sys::Answer::Yes);
        // The caller is closed every round, so a row whose caller repeats (DeF and OvAA open
        // several windows) still starts from a freshly opened screen.
        registry.close(o.caller);
        QApplication::processEvents();
        dialogs_.answers.clear();
    }
}

// Esc closes every help, calculator and cross-section as its close box does.
TEST_F(ReturnToCallerTest, EscClosesEveryHelpCalculatorAndCrossSection) {
    auto& registry = kv::screens::WindowRegistry::instance();
    for (const Opened& o : kOpened) {
        SCOPED_TRACE(o.what);
        kv::screens::Form* caller = open(o.caller);
        ASSERT_NE(caller, nullptr);
        kv::screens::Form* window = open(o.window);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(registry.activeForm(), window);
        QWidget* focused = QApplication::focusWidget();
        // Esc is sent to the focused widget when it lies inside the window, else to the window
        // itself, so the key always lands in the window being tested and never in a widget of the
        // caller.
        QTest::keyClick(focused && window->isAncestorOf(focused) ? focused : window,
                        Qt::Key_Escape);
        // The test polls with events processed until the window has left the registry or
        // kEventTimeoutMs runs out, instead of draining events only once as the close-box test
        // does.
        EXPECT_TRUE(QTest::qWaitFor([&] { return registry.find(o.window) == nullptr; },
                                    kvtest::kEventTimeoutMs));
        EXPECT_TRUE(QTest::qWaitFor([&] { return registry.activeForm() == caller; },
                                    kvtest::kEventTimeoutMs));
        for (int i = 0; i < 10; ++i) dialogs_.answers.push_back(kv::sys::Answer::Yes);
        registry.close(o.caller);
        // The caller must be gone before the next row, so that its next open builds a new one
        // instead of reusing this one.
        ASSERT_TRUE(QTest::qWaitFor([&] { return registry.find(o.caller) == nullptr; },
                                    kvtest::kEventTimeoutMs));
        dialogs_.answers.clear();
    }
}

// The window's own buttons and keys close it the same way.
TEST_F(ReturnToCallerTest, ButtonsAndEscGiveTheCallerBackToo) {
    // One gesture: the label, the caller, the window, and the text of the button to press, with
    // its & mnemonic marker as QPushButton::text returns it.
    struct Gesture {
        const char* what;
        const char* caller;
        const char* window;
        const char* button;  // the button pressed; nullptr: the Esc key
    };
    // HelpForm appears twice, opened from DeF with OK and from DeR with Esc, so the same window
    // must return to whichever screen opened it.
    const Gesture gestures[] = {
        {"OK of the lane distribution help", "TrFa", "H_TrDLD", "&OK"},
        {"OK of the resilient modulus", "DeF", "H_SRM", "&OK"},
        {"OK of the field help", "DeF", "HelpForm", "&OK"},
        {"Esc in the field help", "DeR", "HelpForm", nullptr},
        {"Close of a cross-section", "OvBP", "OvBPCS", "&Close"},
    };
    auto& registry = kv::screens::WindowRegistry::instance();
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.what);
        kv::screens::Form* caller = open(g.caller);
        ASSERT_NE(caller, nullptr);
        kv::screens::Form* window = open(g.window);
        ASSERT_NE(window, nullptr);
        if (g.button) {
            QPushButton* button = nullptr;
            // Every push button in the window is compared by text; if two share the text, the last
            // one found is pressed.
            for (auto* b : window->findChildren<QPushButton*>()) {
                if (b->text() == g.button) button = b;
            }
            ASSERT_NE(button, nullptr);
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            // With no button in the row, Esc goes to the window's focused widget, or to the window
            // when nothing in it has focus.
            QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, Qt::Key_Escape);
        }
        QApplication::processEvents();
        EXPECT_EQ(registry.find(g.window), nullptr);
        EXPECT_EQ(registry.activeForm(), caller);
        EXPECT_EQ(area_->activeSubWindow(), caller->subWindow());
        // Only the caller's Activate sets CurrentForm, so this check shows the caller was
        // reactivated and not merely brought to the front.
        EXPECT_EQ(kv::screens::CurrentForm.data(), caller) << "its Activate ran";
        for (int i = 0; i < 10; ++i) dialogs_.answers.push_back(kv::sys::Answer::Yes);
        registry.close(g.caller);
        QApplication::processEvents();
        dialogs_.answers.clear();
    }
}

}  // namespace
