// A value the user typed reaches the project however the next step comes: a switch of the unit
// system from the menu while the cursor is still in the box, or a message box on a display where
// no window manager gives the window its activation back.
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>
#include <cmath>
#include <memory>

#include "gestures_fixture.h"
#include "screens/engine_state.h"
#include "shell/main_window.h"
#include "shell/shell_services.h"

namespace {

using kvtest::GesturesTest;

// A message box as a display without a window manager shows it: a window of its own takes the
// activation while it is open, and nobody gives the activation back when it closes.
class BoxWindowDialogs : public kv::sys::ScriptedDialogs {
  public:
    kv::sys::Answer MsgBox(const std::string& text, kv::sys::Buttons buttons, kv::sys::Icon icon,
                           const std::string& title, int defaultButton) override {
        {
            auto box = std::make_unique<QWidget>(nullptr, Qt::Dialog);
            box->resize(300, 120);
            box->show();
            box->activateWindow();
            QApplication::processEvents();
        }
        QApplication::processEvents();
        return ScriptedDialogs::MsgBox(text, buttons, icon, title, defaultButton);
    }
};

class TypedEntryTest : public GesturesTest {
  protected:
    void SetUp() override {
        GesturesTest::SetUp();
        // The program's own main window, with its Units menu, over the project.
        mdi_ = std::make_unique<kv::shell::Mdi>();
        mdi_->resize(1200, 800);
        mdi_->show();
        QApplication::setActiveWindow(mdi_.get());
        QApplication::processEvents();
        open("TabForm");
    }
    void TearDown() override {
        GesturesTest::TearDown();
        mdi_.reset();
        kv::shell::ResetScreenServices();
    }

    // Clicks into the box and types the text over what it holds, staying in it.
    static void typeInto(QLineEdit* box, const QString& text) {
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        QApplication::processEvents();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
        QApplication::processEvents();
    }

    // Picks a command of the Units menu with the mouse: the menu bar, then the command.
    void chooseUnits(const char* command) {
        QMenuBar* bar = mdi_->menuBar();
        QMenu* units = mdi_->menu("MenuUnits");
        ASSERT_NE(units, nullptr);
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(units->menuAction()).center());
        QApplication::processEvents();
        ASSERT_TRUE(units->isVisible());
        QAction* action = mdi_->action(command);
        ASSERT_NE(action, nullptr);
        QTest::mouseClick(units, Qt::LeftButton, {}, units->actionGeometry(action).center());
        QApplication::processEvents();
    }

    // Keys as the display hands them over: to the main window, which gives them to its focus.
    void typeAtWindow(const QString& text) {
        for (const QChar ch : text) QTest::keyClick(mdi_->windowHandle(), ch.toLatin1());
        QApplication::processEvents();
    }
    void tabAtWindow() {
        QTest::keyClick(mdi_->windowHandle(), Qt::Key_Tab);
        QApplication::processEvents();
    }

    // The stored English number of a field: its row on the screen (Dim2 on cost pages).
    static double storedOf(kv::screens::Form* form, const char* name) {
        const kv::vb::Variant dim2 = kv::screens::FormDim2Key(*form);
        const kv::vb::Variant dim1 = dim2.isNull() ? kv::vb::Null : kv::vb::Variant(1);
        return kv::store::GetProjectRValueAt(name, dim1, dim2);
    }
    static std::string shownOf(kv::screens::Form* form, const char* name) {
        const kv::vb::Variant dim2 = kv::screens::FormDim2Key(*form);
        const kv::vb::Variant dim1 = dim2.isNull() ? kv::vb::Null : kv::vb::Variant(1);
        return kv::store::GetProjectValueText(name, dim1, dim2);
    }
    static QLineEdit* boxOf(kv::screens::Form* form, const char* name) {
        return qobject_cast<QLineEdit*>(form->controlByName(name));
    }

    std::unique_ptr<kv::shell::Mdi> mdi_;
};

struct Switch {
    const char* what;
    const char* screen;
    const char* field;
    bool fromMetric;  // the units the value is typed in
    const char* typed;
    double english;  // what is stored, in English units
};

// Each kind of screen with typed boxes: design, overlay, traffic and a cost page.
const Switch kSwitches[] = {
    {"rigid design slab, mm", "DeR", "DEPTH", true, "250", 250 / 25.4},
    {"unbonded overlay rupture modulus, MPa", "OvUP", "OLMR", true, "4.5", 4.5 / 0.00689476},
    {"traffic pavement thickness, mm", "TrFa", "TRAFFICDEPTH", true, "250", 250 / 25.4},
    {"cost page joint spacing, m", "LcA1", "JointSpacing", true, "4.5", 4.5 / 0.3048},
    {"rigid design slab, in", "DeR", "DEPTH", false, "9.5", 9.5},
    {"cost page joint spacing, ft", "LcA1", "JointSpacing", false, "15", 15},
};

TEST_F(TypedEntryTest, AUnitSwitchStoresTheValueTypedInTheOldUnitsFirst) {
    for (const Switch& s : kSwitches) {
        SCOPED_TRACE(s.what);
        if (s.fromMetric) chooseUnits("MenuUnitsMetric");
        ASSERT_EQ(kv::store::MetricFlag, s.fromMetric ? -1 : 0);
        kv::screens::Form* form = open(s.screen);
        ASSERT_NE(form, nullptr);
        QLineEdit* box = boxOf(form, s.field);
        ASSERT_NE(box, nullptr);
        typeInto(box, s.typed);
        ASSERT_EQ(QApplication::focusWidget(), box) << "the cursor stays in the box";

        chooseUnits(s.fromMetric ? "MenuUnitsEnglish" : "MenuUnitsMetric");

        EXPECT_EQ(kv::store::MetricFlag, s.fromMetric ? 0 : -1);
        EXPECT_NEAR(storedOf(form, s.field), s.english, s.english * 1e-6);
        EXPECT_FALSE(box->text().isEmpty());
        EXPECT_EQ(box->text().toStdString(), shownOf(form, s.field)) << "shown in the new units";

        if (!s.fromMetric) chooseUnits("MenuUnitsEnglish");
        for (int i = 0; i < 10; ++i) dialogs_.answers.push_back(kv::sys::Answer::Yes);
        kv::screens::WindowRegistry::instance().close(s.screen);
        QApplication::processEvents();
        dialogs_.answers.clear();
        dialogs_.calls.clear();
    }
}

struct Refused {
    const char* what;
    const char* screen;
    const char* field;
    const char* wrong;  // refused with a message box
    const char* right;
    double stored;
};

const Refused kRefused[] = {
    {"rigid design slab", "DeR", "DEPTH", "99", "10", 10},
    {"unbonded overlay rupture modulus", "OvUP", "OLMR", "2000", "650", 650},
    {"traffic pavement thickness", "TrFa", "TRAFFICDEPTH", "99", "9", 9},
    {"cost page joint spacing", "LcA1", "JointSpacing", "500", "15", 15},
};

TEST_F(TypedEntryTest, AValueTypedAfterAMessageBoxIsStoredWithoutAWindowManager) {
    BoxWindowDialogs boxes;
    const kv::sys::ScopedDialogs installed(&boxes);
    for (const Refused& r : kRefused) {
        SCOPED_TRACE(r.what);
        kv::screens::Form* form = open(r.screen);
        ASSERT_NE(form, nullptr);
        QLineEdit* box = boxOf(form, r.field);
        ASSERT_NE(box, nullptr);
        typeInto(box, r.wrong);
        boxes.calls.clear();
        tabAtWindow();
        ASSERT_EQ(boxes.Messages().size(), 1u) << "the wrong value is refused with a message";
        EXPECT_TRUE(box->text().isEmpty());

        // The box has the cursor again: the user types the right value and leaves with Tab.
        typeAtWindow(r.right);
        EXPECT_EQ(box->text().toStdString(), r.right);
        tabAtWindow();
        EXPECT_DOUBLE_EQ(storedOf(form, r.field), r.stored);
        EXPECT_EQ(QApplication::activeWindow(), mdi_.get());
        EXPECT_EQ(boxes.Messages().size(), 1u);

        for (int i = 0; i < 10; ++i) boxes.answers.push_back(kv::sys::Answer::Yes);
        kv::screens::WindowRegistry::instance().close(r.screen);
        QApplication::processEvents();
        boxes.answers.clear();
    }
}

}  // namespace
