// The 1993 Guide's worked design examples and values of ordinary practice, typed into the real
// design screens and calculators field by field: the ranges accept every one of them, and the
// examples solve to the Guide's results.
#include <cmath>
#include <tuple>

#include "design/design_texts.h"
#include "design/design_window_fixture.h"
#include "design/help_calculators.h"
#include "platform/vb/convert.h"
#include "screens/grid.h"

namespace {

using kv::design::InputScreen;

class GuideExamplesTest : public kvtest::DesignWindowTest {
  protected:
    void SetUp() override {
        kvtest::DesignWindowTest::SetUp();
        kv::design::RegisterHelpCalculators();
    }
    // Types the value and leaves the field: no message may appear, and the value is stored.
    void accept(InputScreen* s, const char* variable, const char* text) {
        SCOPED_TRACE(std::string(variable) + " = " + text);
        dialogs_.calls.clear();
        enter(s, variable, text);
        EXPECT_TRUE(dialogs_.calls.empty()) << dialogs_.calls.front().text;
        // Stored, and shown back as the number typed.
        const auto typed = kv::vb::ParseNumber(text);
        const auto back = kv::vb::ParseNumber(shown(variable));
        ASSERT_TRUE(typed && back) << shown(variable);
        EXPECT_NEAR(*back, *typed, 0.005 * std::fabs(*typed));
    }
};

struct Entry {
    const char* variable;
    const char* english;
    const char* metric;
};

// Rigid example: k 72 pci, Ec 5,000,000 psi, S'c 650 psi, J 3.2, Cd 1.0, S0 0.29, R 95 %,
// Po 4.2 and Pt 2.5 (a loss of 1.7), W18 5.1 million: D = 9.72 in.
const Entry kRigidExample[] = {
    {"RIGE18", "5,100,000", "5,100,000"},
    {"RIGREL", "95", "95"},
    {"RIGDEV", "0.29", "0.29"},
    {"MR", "650", "4.48"},
    {"EC", "5,000,000", "34,474"},
    {"J", "3.2", "3.2"},
    {"K", "72", "19.54"},
    {"C", "1.0", "1.0"},
    {"RIGPO", "4.2", "4.2"},
    {"RIGPT", "2.5", "2.5"},
};

// Flexible example: W18 5 million, R 95 %, S0 0.35, MR 5,000 psi, a loss of serviceability of
// 1.9: SN = 4.98.
const Entry kFlexibleExample[] = {
    {"FLEXE18", "5,000,000", "5,000,000"},
    {"FLEXREL", "95", "95"},
    {"FLEXDEV", "0.35", "0.35"},
    {"RM", "5,000", "34.47"},
    {"FLEXPO", "4.4", "4.4"},
    {"FLEXPT", "2.5", "2.5"},
};

// Values of ordinary practice at the edges of what the Guide recommends.
const Entry kRigidPractice[] = {
    {"RIGREL", "99.9", "99.9"},    {"RIGREL", "50", "50"},  {"RIGDEV", "0.25", "0.25"},
    {"RIGDEV", "0.49", "0.49"},    {"J", "2.3", "2.3"},     {"J", "4.4", "4.4"},
    {"C", "0.70", "0.70"},         {"C", "1.25", "1.25"},   {"K", "10", "2.7"},
    {"K", "1,500", "407"},         {"RIGPO", "4.5", "4.5"}, {"RIGPT", "2.0", "2.0"},
    {"RIGPT", "3.0", "3.0"},       {"MR", "900", "6.2"},    {"EC", "3,000,000", "20,684"},
    {"EC", "6,000,000", "41,369"},
};
const Entry kFlexiblePractice[] = {
    {"FLEXREL", "99.9", "99.9"}, {"FLEXDEV", "0.40", "0.40"}, {"FLEXDEV", "0.50", "0.50"},
    {"FLEXDEV", "0.30", "0.30"}, {"RM", "1,500", "10.3"},     {"RM", "30,000", "206.8"},
    {"FLEXPO", "4.2", "4.2"},    {"FLEXPT", "2.0", "2.0"},    {"FLEXPT", "3.0", "3.0"},
};

TEST_F(GuideExamplesTest, RigidExampleIsAcceptedAndSolves) {
    for (bool metric : {false, true}) {
        SCOPED_TRACE(metric ? "metric" : "English");
        kv::store::MetricFlag = metric ? -1 : 0;
        InputScreen* s = open("DeR");
        ASSERT_NE(s, nullptr);
        for (const Entry& e : kRigidExample) accept(s, e.variable, metric ? e.metric : e.english);
        clickInto(s, "DEPTH");
        press(s, kv::design::kSolveButtonControl);
        EXPECT_TRUE(dialogs_.calls.empty()) << dialogs_.calls.front().text;
        EXPECT_NEAR(stored("DEPTH"), 9.72, metric ? 0.02 : 0.01);
        for (const Entry& e : kRigidPractice) accept(s, e.variable, metric ? e.metric : e.english);
        dialogs_.answers.push_back(kv::sys::Answer::Yes);
        ASSERT_TRUE(kv::screens::WindowRegistry::instance().close("DeR"));
        QApplication::processEvents();
    }
}

TEST_F(GuideExamplesTest, FlexibleExampleIsAcceptedAndSolves) {
    for (bool metric : {false, true}) {
        SCOPED_TRACE(metric ? "metric" : "English");
        kv::store::MetricFlag = metric ? -1 : 0;
        InputScreen* s = open("DeF");
        ASSERT_NE(s, nullptr);
        for (const Entry& e : kFlexibleExample)
            accept(s, e.variable, metric ? e.metric : e.english);
        clickInto(s, "SN");
        press(s, kv::design::kSolveButtonControl);
        EXPECT_TRUE(dialogs_.calls.empty()) << dialogs_.calls.front().text;
        EXPECT_NEAR(stored("SN"), 4.98, 0.01);
        for (const Entry& e : kFlexiblePractice)
            accept(s, e.variable, metric ? e.metric : e.english);
        dialogs_.answers.push_back(kv::sys::Answer::Yes);
        ASSERT_TRUE(kv::screens::WindowRegistry::instance().close("DeF"));
        QApplication::processEvents();
    }
}

TEST_F(GuideExamplesTest, CalculatorInputsOfTheExamplesAreAccepted) {
    // Composite k: a 6 in subbase of 20,000 psi on 7,000 psi soil, bedrock 5 ft down, a loss of
    // support of 1.
    InputScreen* der = open("DeR");
    ASSERT_NE(der, nullptr);
    clickInto(der, "K");
    press(der, "SSHelp");
    auto* hk = kv::screens::WindowRegistry::instance().find("H_K");
    ASSERT_NE(hk, nullptr);
    const std::pair<const char*, const char*> k[] = {
        {"MRSG", "7,000"}, {"MRSB", "20,000"}, {"SBD", "6"}, {"SGD", "5"}, {"LS", "1"}};
    for (const auto& [name, text] : k) {
        SCOPED_TRACE(name);
        auto* box = qobject_cast<QLineEdit*>(hk->controlByName(name));
        ASSERT_NE(box, nullptr);
        hk->controlGotFocus(box);
        box->setText(text);
        hk->controlLostFocus(box);
        QApplication::processEvents();
        EXPECT_TRUE(dialogs_.calls.empty()) << dialogs_.calls.front().text;
    }
    EXPECT_EQ(qobject_cast<QLineEdit*>(hk->controlByName("K"))->text(), "125.1");
    ASSERT_TRUE(kv::screens::WindowRegistry::instance().close("H_K"));
    QApplication::processEvents();
    dialogs_.calls.clear();

    // Layers: asphalt concrete 0.44, granular base 0.14 and subbase 0.08 with m 1.20.
    InputScreen* def = open("DeF");
    ASSERT_NE(def, nullptr);
    press(def, kv::design::kLayerButtonControl);
    auto* lay = qobject_cast<kv::design::LayerThicknessScreen*>(
        kv::screens::WindowRegistry::instance().find("LayDet"));
    ASSERT_NE(lay, nullptr);
    const std::tuple<long, const char*, const char*, const char*> layers[] = {
        {1, "0.44", "1.00", "5.0"}, {2, "0.14", "1.20", "10.0"}, {3, "0.08", "1.20", "14.0"}};
    for (const auto& [row, a, m, d] : layers) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(lay->grid()->editCell(row, 1, a));
        EXPECT_TRUE(lay->grid()->editCell(row, 2, m));
        EXPECT_TRUE(lay->grid()->editCell(row, 3, d));
        EXPECT_TRUE(dialogs_.calls.empty()) << dialogs_.calls.front().text;
    }
}

}  // namespace
