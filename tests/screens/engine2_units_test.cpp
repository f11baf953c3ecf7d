// The unit system switch: the current window is redisplayed, stored values stay English.
#include <QTest>
#include <stdexcept>

#include "engine2_fixture.h"
#include "screens/unit_switch.h"
#include "screens/value_lists.h"

using kv::screens::ApplyUnitsToCurrentForm;
using kv::screens::WindowRegistry;
using kv::vb::Null;
using kv::vb::Variant;
using kvtest::FixtureGridScreen;
using kvtest::FixtureSingleScreen;

namespace {

// Registers four fixture windows and a units-menu hook that appends one bool per call to menu,
// true when the switch chose metric.
class UnitsTest : public kvtest::Engine2Test {
  protected:
    void SetUp() override {
        Engine2Test::SetUp();
        auto& reg = WindowRegistry::instance();
        reg.registerWindow("E2Single", [] { return new FixtureSingleScreen("E2Single"); });
        // A window that shows no values in units, registered as the project window is.
        reg.registerWindow("TabForm", [] {
            auto* f = new FixtureSingleScreen("TabForm");
            f->setScreenName("E2Single");
            return f;
        });
        kv::screens::RegisterUnitRedisplay("TabForm", [](kv::screens::Form&) {});
        // Grid column indexes follow this list, so EXISTLT is column 1 and E2LOAD column 4 in the
        // grid test.
        reg.registerWindow("E2Grid", [] {
            return new FixtureGridScreen(
                "E2Grid",
                {"EXISTMAT", "EXISTLT", "EXISTDC", "ACSURFLC", "E2LOAD", "EXISTEFSN", "AxleType"},
                6, 0);
        });
        reg.registerWindow("E2Cost", [] {
            return new FixtureGridScreen("E2Cost", {"E2QTY", "E2UNIT"}, 5, 1);
        });
        // The hook captures this, so TearDown clears it before the fixture goes away.
        kv::screens::SetUnitsMenuHook([this](bool metric) { menu.push_back(metric); });
    }
    void TearDown() override {
        // Cleared before the base TearDown so that no later switch calls into a destroyed fixture.
        kv::screens::SetUnitsMenuHook(nullptr);
        Engine2Test::TearDown();
    }
    std::vector<bool> menu;
};

// 8.33 is stored and the "8.3" text shows the display rounding; the stored 8.33 must survive every
// step, and 8.33 × 25.4 = 211.582 gives the metric "211.6".
TEST_F(UnitsTest, SwitchRedisplaysTheScreenAndKeepsEveryStoredValue) {
    Put("E2DEPTH", Null, Null, Variant(8.33));
    Put("E2MR", Null, Null, Variant(650.0));
    auto* f = static_cast<FixtureSingleScreen*>(WindowRegistry::instance().show("E2Single"));
    Pump();
    f->setFocusTo(f->box("E2DEPTH"));
    Pump();
    ASSERT_EQ(f->box("E2DEPTH")->text(), "8.3");

    struct Step {
        const char* units;
        int flag;
        const char* depth;
        const char* mr;
        const char* unit;
    };
    // Each step's expected flag, texts and unit caption; every step switches to the other system,
    // so each one adds a hook call.
    const Step steps[] = {
        {"M", -1, "211.6", "4.48", "mm"},
        {"E", 0, "8.3", "650", "in"},
        {"M", -1, "211.6", "4.48", "mm"},
        {"m", 0, "8.3", "650", "in"},  // the comparison is exact: "m" is English
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.units);
        ApplyUnitsToCurrentForm(s.units);
        Pump();
        EXPECT_EQ(kv::store::MetricFlag, s.flag);
        // The menu hook gets true exactly when the flag became -1.
        EXPECT_EQ(menu.back(), s.flag == -1);
        EXPECT_EQ(f->box("E2DEPTH")->text(), s.depth);
        EXPECT_EQ(f->box("E2MR")->text(), s.mr);
        EXPECT_EQ(f->unit->text(), s.unit);
        // The field is left and entered again, and nothing is stored by it.
        EXPECT_TRUE(f->box("E2DEPTH")->hasFocus());
        EXPECT_EQ(R("E2DEPTH").toDouble(), 8.33);
        EXPECT_EQ(R("E2MR").toDouble(), 650.0);
    }
    // One hook call per ApplyUnitsToCurrentForm, four in all.
    EXPECT_EQ(menu.size(), 4u);
}

// Row 1 of the grid is Dim1 1; 4 × 25.4 = 101.6 for EXISTLT, and switching back must restore the
// English texts while the stored numbers never change.
TEST_F(UnitsTest, SwitchRedisplaysTheGridOfTheCurrentScreen) {
    Put("EXISTLT", 1, Null, Variant(4.0));
    Put("E2LOAD", 1, Null, Variant(18000.0));
    auto* f = static_cast<FixtureGridScreen*>(WindowRegistry::instance().show("E2Grid"));
    Pump();
    EXPECT_EQ(f->grid->cellText(1, 1), "4.0");
    ApplyUnitsToCurrentForm("M");
    Pump();
    EXPECT_EQ(f->grid->cellText(1, 1), "101.6");
    EXPECT_EQ(f->grid->cellText(1, 4), "80,068");
    ApplyUnitsToCurrentForm("E");
    Pump();
    EXPECT_EQ(f->grid->cellText(1, 1), "4.0");
    EXPECT_EQ(f->grid->cellText(1, 4), "18,000");
    EXPECT_EQ(R("EXISTLT", 1).toDouble(), 4.0);
    EXPECT_EQ(R("E2LOAD", 1).toDouble(), 18000.0);
}

// The screen loaded 5.0; writing 6.0 behind it and switching to English, the system already in
// force, must still reload the box.
TEST_F(UnitsTest, TheSameSystemStillRedisplaysAndTheProjectWindowIsLeftAlone) {
    Put("E2DEPTH", Null, Null, Variant(5.0));
    auto* f = static_cast<FixtureSingleScreen*>(WindowRegistry::instance().show("E2Single"));
    Pump();
    Put("E2DEPTH", Null, Null, Variant(6.0));  // written behind the screen
    ApplyUnitsToCurrentForm("E");
    Pump();
    EXPECT_EQ(f->box("E2DEPTH")->text(), "6.0");

    // Showing TabForm makes it the current form, which the switch targets.
    auto* tab = static_cast<FixtureSingleScreen*>(WindowRegistry::instance().show("TabForm"));
    Pump();
    ASSERT_EQ(kv::screens::CurrentForm.data(), tab);
    Put("E2DEPTH", Null, Null, Variant(7.0));
    ApplyUnitsToCurrentForm("M");
    Pump();
    EXPECT_EQ(kv::store::MetricFlag, -1);
    EXPECT_EQ(menu.back(), true);
    // TabForm was loaded when 6.0 was stored; the later 7.0 would show only if it were
    // redisplayed.
    EXPECT_EQ(tab->box("E2DEPTH")->text(), "6.0") << "the project window is not redisplayed";
    EXPECT_EQ(R("E2DEPTH").toDouble(), 7.0);
}

// A registered redisplay gets the current form itself and runs after MetricFlag has been set;
// registering nullptr removes it, so the English switch adds no call.
TEST_F(UnitsTest, WindowsRegisterTheirOwnRedisplay) {
    auto* f = static_cast<FixtureSingleScreen*>(WindowRegistry::instance().show("E2Single"));
    Pump();
    int calls = 0;
    kv::screens::RegisterUnitRedisplay("E2Single", [&](kv::screens::Form& form) {
        EXPECT_EQ(&form, f);
        EXPECT_EQ(kv::store::MetricFlag, -1) << "the flag is set before the redisplay";
        ++calls;
    });
    ApplyUnitsToCurrentForm("M");
    Pump();
    EXPECT_EQ(calls, 1);
    kv::screens::RegisterUnitRedisplay("E2Single", nullptr);
    ApplyUnitsToCurrentForm("E");
    EXPECT_EQ(calls, 1);
    // Neither switch may raise a dialog.
    EXPECT_TRUE(dialogs().calls.empty());
}

// A switch step or a redisplay that fails would leave numbers in units their window does not
// name: the user is told, once, and the rest of the switch still runs.
struct FailingSwitchCase {
    const char* what;
    bool failingStep;       // a switch step fails
    bool failingRedisplay;  // the current window's redisplay fails
};

// In every case exactly one dialog appears; with both failing it names the step, so the step runs
// and reports before the redisplay.
TEST_F(UnitsTest, AFailingStepOfTheSwitchIsToldAndTheOthersStillRun) {
    const FailingSwitchCase cases[] = {
        {"a failing switch step", true, false},
        {"a failing redisplay", false, true},
        {"both: the first failure is told", true, true},
    };
    for (const FailingSwitchCase& c : cases) {
        SCOPED_TRACE(c.what);
        // 1.0 is stored so the window behind shows 1.0 × 25.4 = "25.4" once the switch reaches it.
        Put("E2DEPTH", Null, Null, Variant(1.0));
        auto* single =
            static_cast<FixtureSingleScreen*>(WindowRegistry::instance().show("E2Single"));
        Pump();
        auto* grid = static_cast<FixtureGridScreen*>(WindowRegistry::instance().show("E2Grid"));
        Pump();
        // The grid was shown last, so it is the current form whose redisplay the fixture replaces.
        ASSERT_EQ(kv::screens::CurrentForm.data(), grid);
        int steps = 0;
        kv::screens::RegisterUnitSwitchStep("fixture step", [&] {
            ++steps;
            if (c.failingStep) throw std::runtime_error("the step broke");
        });
        kv::screens::RegisterUnitRedisplay("E2Grid", [&](kv::screens::Form&) {
            if (c.failingRedisplay) throw std::runtime_error("the grid broke");
        });
        // Dialogs raised while the windows opened are cleared so that only the switch's dialogs
        // are counted.
        dialogs().calls.clear();
        ApplyUnitsToCurrentForm("M");
        Pump();
        ASSERT_EQ(dialogs().calls.size(), 1u);
        EXPECT_EQ(dialogs().calls[0].text, c.failingStep
                                               ? "Switching the units failed: the step broke."
                                               : "Switching the units failed: the grid broke.");
        // The step runs once per switch, whether or not it throws.
        EXPECT_EQ(steps, 1);
        EXPECT_EQ(kv::store::MetricFlag, -1);
        EXPECT_EQ(menu.back(), true);
        EXPECT_EQ(single->box("E2DEPTH")->text(), "25.4") << "the window behind still follows";

        // Unregistering both and switching back to English leaves state that the next case can
        // start from; closeAll reopens both windows fresh.
        kv::screens::RegisterUnitSwitchStep("fixture step", nullptr);
        kv::screens::RegisterUnitRedisplay("E2Grid", nullptr);
        ApplyUnitsToCurrentForm("E");
        WindowRegistry::instance().closeAll();
        Pump();
    }
}

// Rows with Dim2 1 convert only when the screen's hidden Dim2 box reads "1". The row-3 text must
// come back unchanged, because it is not treated as a unit name and is not run as SQL.
TEST_F(UnitsTest, GridUnitNamesConvertAtTheScreensSecondIndexWithoutSqlFromTheirText) {
    const char* tricky = "sq yd' OR '1'='1";
    for (int r = 1; r <= 3; ++r) {
        Put("E2UNIT", r, 1, Null, Variant(r == 3 ? tricky : "sq yd"));
        Put("E2UNIT", r, 2, Null, Variant("sq yd"));
    }
    // A row with Dim1 1 and no Dim2, which only the empty-Dim2 pass touches.
    work().Execute(
        "INSERT INTO Project (Name, Dim1, Dim2, SValue) VALUES ('E2UNIT', 1, NULL, 'cu yd')");
    auto* f = static_cast<FixtureGridScreen*>(WindowRegistry::instance().show("E2Cost"));
    f->hiddenText("Dim2")->setText("1");
    Pump();
    // ConvertGridUnits reads the target system from MetricFlag, so it is set directly here.
    kv::store::MetricFlag = -1;
    kv::screens::ConvertGridUnits("E2UNIT", *f);
    EXPECT_EQ(S("E2UNIT", 1, 1).toString(), "sq m");
    EXPECT_EQ(S("E2UNIT", 3, 1).toString(), tricky);
    EXPECT_EQ(S("E2UNIT", 1, 2).toString(), "sq yd") << "another second index";
    EXPECT_EQ(S("E2UNIT", 1, Null).toString(), "cu yd");
    // An empty Dim2 converts the rows without a second index.
    f->hiddenText("Dim2")->setText("");
    kv::screens::ConvertGridUnits("E2UNIT", *f);
    // With Dim2 empty only the rows without a second index change; the already metric "sq m" stays
    // as it is.
    EXPECT_EQ(S("E2UNIT", 1, Null).toString(), "cu m");
    EXPECT_EQ(S("E2UNIT", 1, 1).toString(), "sq m");
    // Flag 0 converts back to English names.
    kv::store::MetricFlag = 0;
    f->hiddenText("Dim2")->setText("1");
    kv::screens::ConvertGridUnits("E2UNIT", *f);
    EXPECT_EQ(S("E2UNIT", 1, 1).toString(), "sq yd");
}

}  // namespace
