// The AC overlay layer coefficient chart as the AC overlay of AC pavement screen opens it: the
// hand-over, the typed coefficient and the warning state it leaves.
#include "evaluation/ac_overlay_coef_chart.h"

#include <QChartView>

#include "evaluation/evaluation_fixture.h"
#include "evaluation/evaluation_texts.h"
#include "screens/help_state.h"
#include "screens/help_windows.h"
#include "screens/unit_switch.h"

namespace {

using kv::evaluation::AcOverlayCoefChart;
using kv::screens::InputChangedWarning;
using kv::screens::InputChangedWarning2;
using kv::screens::WindowRegistry;
using kvtest::EvaluationTest;

class AcOverlayCoefTest : public EvaluationTest {
  protected:
    AcOverlayCoefChart* openFromOverlay(bool callerWarning) {
        caller = open("OvAA");
        caller->setSolveForField("ACACOLLC");
        InputChangedWarning = callerWarning;
        InputChangedWarning2 = false;
        auto* chart = open<AcOverlayCoefChart>("H_ACACOLLC");
        if (chart) kv::screens::ShowFieldHelpCalculator(*caller, *chart);
        QApplication::processEvents();
        return chart;
    }
    kv::screens::Form* caller = nullptr;
};

TEST_F(AcOverlayCoefTest, HandOverFillsTheWindowFromTheVariable) {
    kv::store::SetProjectRValue("ACACOLLC", 0.4);
    auto* chart = openFromOverlay(false);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->screenName(), "Help_ACACOLLC");
    EXPECT_NE(chart->chartView(), nullptr);
    EXPECT_EQ(chart->textBox()->text(), "0.40");
    EXPECT_EQ(kv::screens::Form::tagOf(chart->textBox()), "ACACOLLC");
    EXPECT_EQ(chart->hiddenText("FormName")->text(), "OvAA");
    EXPECT_TRUE(text(chart, "HelpHead").startsWith("Help Screen for the "));
    EXPECT_FALSE(text(chart, "HelpText").isEmpty());
}

TEST_F(AcOverlayCoefTest, TypedCoefficientReachesTheOverlayScreen) {
    auto* chart = openFromOverlay(false);
    ASSERT_NE(chart, nullptr);
    enter(chart, "TextBox", ".42");
    EXPECT_EQ(chart->textBox()->text(), "0.42") << "two decimals after leaving the box";
    press(chart, kv::evaluation::kCoefChartOkControl);
    EXPECT_EQ(WindowRegistry::instance().find("H_ACACOLLC"), nullptr);
    EXPECT_DOUBLE_EQ(kv::store::GetProjectRValue("ACACOLLC"), 0.42);
    EXPECT_EQ(text(caller, "ACACOLLC"), "0.42");
    EXPECT_EQ(QApplication::focusWidget(), caller->controlByName("ACACOLLC"));
    // The field's own entry follows the change; nothing is carried beside it.
    EXPECT_EQ(fieldChanged(), 0);
}

TEST_F(AcOverlayCoefTest, UnchangedCloseKeepsOnlyAPendingWarning) {
    for (const bool pending : {true, false}) {
        kv::store::SetProjectRValue("ACACOLLC", 0.4);
        auto* chart = openFromOverlay(pending);
        ASSERT_NE(chart, nullptr);
        press(chart, kv::evaluation::kCoefChartOkControl);
        EXPECT_EQ(InputChangedWarning, pending);
        EXPECT_EQ(fieldChanged(), pending ? -1 : 0);
        EXPECT_DOUBLE_EQ(kv::store::GetProjectRValue("ACACOLLC"), 0.4);
    }
}

// A coefficient the field cannot take is refused in the chart with the field's own message: the
// chart stays open showing the coefficient, and closed then it hands nothing back.
TEST_F(AcOverlayCoefTest, ACoefficientThatCannotBeStoredIsToldAndNotHandedBack) {
    kv::store::SetProjectRValue("ACACOLLC", 0.4);
    auto* chart = openFromOverlay(false);
    ASSERT_NE(chart, nullptr);
    typeInto(chart, "TextBox", "1e999");
    dialogs_.calls.clear();
    closeBox(chart);
    ASSERT_EQ(WindowRegistry::instance().find("H_ACACOLLC"), chart);
    const std::vector<std::string> handed = dialogs_.Messages();
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0], "Please enter valid numeric value.");
    EXPECT_EQ(text(chart, "TextBox"), "0.40");
    dialogs_.calls.clear();
    closeBox(chart);
    EXPECT_EQ(WindowRegistry::instance().find("H_ACACOLLC"), nullptr);
    EXPECT_TRUE(dialogs_.calls.empty());
    EXPECT_DOUBLE_EQ(kv::store::GetProjectRValue("ACACOLLC"), 0.4);
    EXPECT_EQ(text(caller, "ACACOLLC"), "0.40");
}

// A coefficient has no unit: no unit caption shows beside its box, whether the box is filled
// anew, filled again with the value it shows, or the units change while the chart is open.
TEST_F(AcOverlayCoefTest, NoUnitShowsBesideTheCoefficient) {
    const struct {
        const char* what;
        const char* stored;  // "" for none
        bool fillAgain;
        const char* switchTo;  // Units menu while open, or none
    } cases[] = {
        {"a stored coefficient", "0.4", false, nullptr},
        {"none stored", "", false, nullptr},
        {"filled again with the same value", "0.4", true, nullptr},
        {"Units > Metric while open", "0.4", false, "M"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kv::store::NewProject();
        kv::store::MetricFlag = 0;
        setScalar("ACACOLLC", c.stored);
        auto* chart = openFromOverlay(false);
        ASSERT_NE(chart, nullptr);
        if (c.fillAgain) {
            kv::screens::ShowFieldHelpCalculator(*caller, *chart);
            QApplication::processEvents();
        }
        if (c.switchTo) {
            kv::screens::ApplyUnitsToCurrentForm(c.switchTo);
            QApplication::processEvents();
        }
        EXPECT_EQ(text(chart, "Units"), "");
        WindowRegistry::instance().closeAll();
        QApplication::processEvents();
        kv::store::MetricFlag = 0;
    }
}

}  // namespace
