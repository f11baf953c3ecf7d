// The AC overlay layer coefficient chart as the AC overlay of AC pavement screen opens it: the
// hand-over, the typed coefficient and the warning state it leaves.
#include "evaluation/ac_overlay_coef_chart.h"

#include <QChartView>

#include "evaluation/evaluation_fixture.h"
#include "evaluation/evaluation_texts.h"
#include "screens/help_state.h"
#include "screens/help_windows.h"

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
    EXPECT_TRUE(InputChangedWarning);
    EXPECT_TRUE(InputChangedWarning2);
    EXPECT_EQ(fieldChanged(), -1);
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

// A coefficient that cannot be stored is told, and neither reaches the overlay screen's box nor
// marks the screen as changed: it stays solved with the coefficient it holds.
TEST_F(AcOverlayCoefTest, ACoefficientThatCannotBeStoredIsToldAndNotHandedBack) {
    kv::store::SetProjectRValue("ACACOLLC", 0.4);
    auto* chart = openFromOverlay(false);
    ASSERT_NE(chart, nullptr);
    const QString before = text(caller, "ACACOLLC");
    typeInto(chart, "TextBox", "1e999");
    dialogs_.calls.clear();
    closeBox(chart);
    EXPECT_EQ(WindowRegistry::instance().find("H_ACACOLLC"), nullptr);
    ASSERT_EQ(dialogs_.Messages().size(), 1u);
    EXPECT_EQ(dialogs_.Messages()[0].rfind("The value of ACACOLLC could not be stored: ", 0), 0u)
        << dialogs_.Messages()[0];
    EXPECT_DOUBLE_EQ(kv::store::GetProjectRValue("ACACOLLC"), 0.4);
    EXPECT_EQ(text(caller, "ACACOLLC"), before);
    EXPECT_FALSE(InputChangedWarning);
    EXPECT_EQ(fieldChanged(), 0);
}

}  // namespace
