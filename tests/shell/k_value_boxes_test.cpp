// The k-value calculator as the user types into it: every figure shows whole in its box, and a
// base thickness outside the 4 to 12 inches its correlation was drawn from is told and refused,
// in English and metric units alike.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "help_fixture.h"
#include "screens/engine_state.h"
#include "screens/output_box.h"
#include "store/globals.h"
#include "store/project_store.h"

namespace {

using kvtest::Closing;

class KValueBoxesTest : public kvtest::HelpHandBackTest {
  protected:
    // The k-value calculator opened from the rigid design's k, in the units asked for.
    kv::screens::Form* openCalculator(bool metric) {
        closeAll();
        if ((kv::store::MetricFlag != 0) != metric)
            chooseMenu("MenuUnits", metric ? "MenuUnitsMetric" : "MenuUnitsEnglish");
        kv::screens::ResetEngineState();
        const int units = kv::store::MetricFlag;
        kv::store::MetricFlag = 0;
        for (const char* name : {"MRSG", "MRSB", "SBD", "SGD", "LS"}) store(name, "");
        store("K", "200");
        kv::store::MetricFlag = units;
        kv::screens::Form* rigid = open("DeR");
        if (!rigid) return nullptr;
        return openHelpOf(rigid, "K", false, "H_K");
    }
};

// Typed and left, each figure is shown whole: the box is as wide as its text needs.
TEST_F(KValueBoxesTest, EveryFigureTypedShowsWhole) {
    const struct {
        const char* what;
        bool metric;
        std::vector<std::pair<const char*, const char*>> typed;
    } cases[] = {
        {"metric", true, {{"MRSG", "20.719"}, {"MRSB", "300.456"}, {"SBD", "203.789"}}},
        {"metric, the largest base modulus", true, {{"MRSB", "20,699.999"}}},
        {"English", false, {{"MRSG", "3,005"}, {"MRSB", "2,999,999"}, {"SBD", "6.125"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kv::screens::Form* help = openCalculator(c.metric);
        ASSERT_NE(help, nullptr);
        for (const auto& [name, text] : c.typed) {
            ASSERT_NO_FATAL_FAILURE(typeOver(boxOf(help, name), text));
            keyAtWindow(Qt::Key_Tab);
            ASSERT_NO_FATAL_FAILURE(runQueued(help));
        }
        for (const char* name : {"MRSG", "MRSB", "SBD", "SGD", "LS", "K"}) {
            QLineEdit* box = boxOf(help, name);
            EXPECT_GE(box->width(), kv::screens::BoxWidthForText(*box, box->text()))
                << name << " cuts '" << box->text().toStdString() << "'";
        }
        for (const std::string& m : dialogs_.Messages()) ADD_FAILURE() << "message: " << m;
        ASSERT_NO_FATAL_FAILURE(closeHelpBy(help, Closing::Esc));
    }
}

// A base thickness outside 4 to 12 inches (101.6 to 304.8 mm) is told with the range and not
// taken; one inside, or none, is taken without a word.
TEST_F(KValueBoxesTest, ABaseThicknessOutsideItsRangeIsTold) {
    const struct {
        const char* what;
        bool metric;
        const char* typed;
        const char* told;  // nullptr: taken
    } cases[] = {
        {"2 in", false, "2", "Warning: Input out of range. Enter value between 4 and 12"},
        {"12.5 in", false, "12.5", "Warning: Input out of range. Enter value between 4 and 12"},
        {"0 in", false, "0", "Warning: Input out of range. Enter value between 4 and 12"},
        {"90 mm", true, "90", "Warning: Input out of range. Enter value between 101.6 and 304.8"},
        {"310 mm", true, "310", "Warning: Input out of range. Enter value between 101.6 and 304.8"},
        {"4 in", false, "4", nullptr},
        {"12 in", false, "12", nullptr},
        {"101.6 mm", true, "101.6", nullptr},
        {"304.8 mm", true, "304.8", nullptr},
        {"none", false, "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kv::screens::Form* help = openCalculator(c.metric);
        ASSERT_NE(help, nullptr);
        dialogs_.calls.clear();
        ASSERT_NO_FATAL_FAILURE(typeOver(boxOf(help, "MRSG"), c.metric ? "20.719" : "3005"));
        keyAtWindow(Qt::Key_Tab);
        ASSERT_NO_FATAL_FAILURE(typeOver(boxOf(help, "SBD"), c.typed));
        keyAtWindow(Qt::Key_Tab);
        ASSERT_NO_FATAL_FAILURE(runQueued(help));
        const std::vector<std::string> told = dialogs_.Messages();
        if (c.told) {
            EXPECT_EQ(told, std::vector<std::string>{c.told});
            EXPECT_TRUE(storedNumber("SBD").isNull()) << storedNumber("SBD").toString();
        } else {
            EXPECT_EQ(told, std::vector<std::string>{});
            if (*c.typed) EXPECT_FALSE(storedNumber("SBD").isNull());
        }
        dialogs_.calls.clear();
        boxOf(help, "SBD")->clear();
        ASSERT_NO_FATAL_FAILURE(closeHelpBy(help, Closing::Esc));
        ASSERT_TRUE(waitUntil([&] { return !isOpen("H_K"); }));
    }
}

// The k the calculator hands back by OK shows in the design's box, and prints, with one format
// in each unit system, whichever system the calculator ran in: the English run switched to metric
// shows what the metric run shows, and the metric run switched to English what the English run
// shows. The inputs are stored in English units and the loss of support typed, so that both runs
// compute the same k, 99.2 pci: below 100 pci its English figure has three digits, fewer than the
// decimals a metric k may take.
TEST_F(KValueBoxesTest, AHandedBackKShowsAlikeWhicheverUnitsItWasComputedIn) {
    std::map<bool, std::map<bool, std::string>> shown;  // [computed in metric][shown in metric]
    for (const bool metric : {false, true}) {
        SCOPED_TRACE(metric ? "computed in metric" : "computed in English");
        closeAll();
        if ((kv::store::MetricFlag != 0) != metric)
            chooseMenu("MenuUnits", metric ? "MenuUnitsMetric" : "MenuUnitsEnglish");
        kv::screens::ResetEngineState();
        const int units = kv::store::MetricFlag;
        kv::store::MetricFlag = 0;
        const std::pair<const char*, const char*> inputs[] = {{"MRSG", "1500"}, {"MRSB", "15000"},
                                                              {"SBD", "6"},     {"SGD", "10"},
                                                              {"LS", "1"},      {"K", "200"}};
        for (const auto& [name, text] : inputs) store(name, text);
        kv::store::MetricFlag = units;
        kv::screens::Form* rigid = open("DeR");
        ASSERT_NE(rigid, nullptr);
        kv::screens::Form* help = openHelpOf(rigid, "K", false, "H_K");
        ASSERT_NE(help, nullptr);
        ASSERT_NO_FATAL_FAILURE(typeOver(boxOf(help, "LS"), "0"));
        keyAtWindow(Qt::Key_Tab);
        ASSERT_NO_FATAL_FAILURE(runQueued(help));
        ASSERT_NO_FATAL_FAILURE(closeHelpBy(help, Closing::Ok));
        ASSERT_TRUE(waitUntil([&] { return !isOpen("H_K"); }));
        ASSERT_NO_FATAL_FAILURE(runQueued(rigid));
        for (const bool inMetric : {metric, !metric}) {
            if ((kv::store::MetricFlag != 0) != inMetric) {
                chooseMenu("MenuUnits", inMetric ? "MenuUnitsMetric" : "MenuUnitsEnglish");
                ASSERT_NO_FATAL_FAILURE(runQueued(rigid));
            }
            const std::string box = boxOf(rigid, "K")->text().toStdString();
            // What the report prints is the stored value's text.
            EXPECT_EQ(kv::store::GetProjectValueText("K", kv::vb::Null, kv::vb::Null), box);
            shown[metric][inMetric] = box;
        }
        for (const std::string& m : dialogs_.Messages()) ADD_FAILURE() << "message: " << m;
    }
    EXPECT_FALSE(shown[false][false].empty());
    EXPECT_EQ(shown[true][true], shown[false][true]) << "in metric";
    EXPECT_EQ(shown[true][false], shown[false][false]) << "in English";
}

// The decimals of a figure's text (0 without a decimal point).
int DecimalsOf(const QString& text) {
    const int point = text.indexOf('.');
    return point < 0 ? 0 : static_cast<int>(text.size()) - point - 1;
}

// Every k the calculator shows has one format in each unit system, whatever its figure: ks below
// and above 100 pci (whose English figures have three and four digits) and a loss of support of 1
// show with the same decimals, and the design's k shows what the calculator handed back.
TEST_F(KValueBoxesTest, EveryKShowsWithOneFormat) {
    const std::vector<std::vector<std::pair<const char*, const char*>>> typed = {
        {{"MRSG", "1500"}, {"MRSB", "15000"}, {"SBD", "6"}, {"SGD", "10"}, {"LS", "0"}},
        {{"LS", "1"}},
        {{"MRSG", "5000"}, {"LS", "0"}},
        {{"LS", "1"}},
        {{"MRSB", "30000"}},
    };
    for (const bool metric : {false, true}) {
        SCOPED_TRACE(metric ? "metric" : "English");
        kv::screens::Form* help = openCalculator(metric);
        ASSERT_NE(help, nullptr);
        // The inputs typed in English units, so that both systems compute the same ks.
        const int units = kv::store::MetricFlag;
        std::set<int> decimals;
        std::string shown;
        QString last;
        for (const auto& entries : typed) {
            kv::store::MetricFlag = 0;
            for (const auto& [name, text] : entries) store(name, text);
            kv::store::MetricFlag = units;
            // Each input retyped as it shows, so that K is computed from it.
            for (const auto& [name, text] : entries) {
                QLineEdit* box = boxOf(help, name);
                kv::store::MetricFlag = units;
                const QString figure = QString::fromStdString(
                    kv::store::GetProjectValueText(name, kv::vb::Null, kv::vb::Null));
                ASSERT_NO_FATAL_FAILURE(typeOver(box, figure.toStdString().c_str())) << name;
                keyAtWindow(Qt::Key_Tab);
                ASSERT_NO_FATAL_FAILURE(runQueued(help));
            }
            last = boxOf(help, "K")->text();
            ASSERT_FALSE(last.isEmpty());
            decimals.insert(DecimalsOf(last));
            shown += " " + last.toStdString();
        }
        EXPECT_EQ(decimals.size(), 1u) << "k shown as" << shown;
        ASSERT_NO_FATAL_FAILURE(closeHelpBy(help, Closing::Ok));
        ASSERT_TRUE(waitUntil([&] { return !isOpen("H_K"); }));
        kv::screens::Form* rigid = kv::screens::WindowRegistry::instance().find("DeR");
        ASSERT_NE(rigid, nullptr);
        ASSERT_NO_FATAL_FAILURE(runQueued(rigid));
        EXPECT_EQ(boxOf(rigid, "K")->text().toStdString(), last.toStdString());
        for (const std::string& m : dialogs_.Messages()) ADD_FAILURE() << "message: " << m;
    }
}

}  // namespace
