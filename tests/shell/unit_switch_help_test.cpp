// A unit switch while a help or calculator is open changes nothing it hands back: every help,
// opened with F1 from its caller under the program's main window, in English or metric units,
// with its box left untouched, passed through after the switch, typed and left, or typed and not
// left, then closed by OK, Esc or the close box, leaves the stored values, the caller's status and
// the messages told exactly as the same steps without Units > Metric (or Units > English) do.
#include <QPointer>
#include <cmath>
#include <cstdlib>
#include <ostream>

#include "help_fixture.h"
#include "platform/db/database.h"
#include "platform/vb/convert.h"
#include "screens/engine_state.h"
#include "store/globals.h"
#include "store/project_store.h"

namespace {

using kv::vb::Null;
using kv::vb::Variant;
using kvtest::Closing;
using kvtest::HelpHandBackTest;

using Values = std::vector<std::pair<const char*, const char*>>;

// One box of a help: the field F1 is pressed on (a cell of row 1 when `cell`), the English values
// stored first, the box of the window worked in (in the second help opened by F1 on the
// calculator's box `secondLevel`), what is typed into it in English and in metric units, and the
// variable the box shows (nullptr: the served field's).
struct SwitchCase {
    const char* what;
    const char* caller;
    const char* field;
    bool cell;
    const char* window;
    Values stored;
    const char* box;
    const char* typedEnglish;
    const char* typedMetric;
    const char* variable = nullptr;
    const char* secondLevel = nullptr;
    bool layers = false;  // two layers of an existing flexible pavement are stored first
};

// k 257.7 pci from a subgrade modulus of 5000 psi (the calculator's own result); the depth 2.5 ft
// shows 0.76 m.
const Values kKInputs = {{"MRSG", "5000"}, {"MRSB", ""}, {"SBD", ""}, {"SGD", "2.5"}, {"LS", "0"}};

Values With(Values values, const Values& more) {
    values.insert(values.end(), more.begin(), more.end());
    return values;
}

std::vector<SwitchCase> Cases() {
    std::vector<SwitchCase> cases;
    const struct {
        const char* caller;
        const char* field;
    } kCallers[] = {{"DeR", "K"},       {"DeS", "K"},        {"ExR", "EXISTK"},
                    {"ExC", "EXISTK"},  {"OvAAP", "EXISTK"}, {"OvBP", "EXISTK"},
                    {"OvUP", "EXISTK"}, {"OvWT", "EXISTK"}};
    for (const auto& c : kCallers) {
        cases.push_back({"k-value, subgrade modulus", c.caller, c.field, false, "H_K",
                         With(kKInputs, {{c.field, "309.305"}}), "MRSG", "6000", "41.37", "MRSG"});
    }
    cases.push_back({"k-value, depth to a rigid foundation", "DeR", "K", false, "H_K",
                     With(kKInputs, {{"K", "250.62"}}), "SGD", "4", "1.2", "SGD"});
    cases.push_back({"k-value depth's own help", "DeR", "K", false, "H_SRMII",
                     With(kKInputs, {{"K", "250.62"}}), "TextBox", "4", "1.2", "SGD", "SGD"});
    cases.push_back({"soil resilient modulus",
                     "DeF",
                     "RM",
                     false,
                     "H_SRM",
                     {{"RM", "4000"}, {"CBR", "10"}, {"RVAL", ""}},
                     "CBR",
                     "12",
                     "12",
                     "CBR"});
    const Values sneff = {{"NDTEFFD", "10"}, {"NDTEFFEP2", "100003.48"}, {"NDTEFFSN", "2.37"}};
    cases.push_back({"SNeff from deflection, D", "OvAA", "NDTEFFSN", false, "SNHelp", sneff,
                     "NDTEFFD", "12", "304.8", "NDTEFFD"});
    cases.push_back({"SNeff from deflection, Ep", "OvAA", "NDTEFFSN", false, "SNHelp", sneff,
                     "NDTEFFEP2", "90000", "620.5", "NDTEFFEP2"});
    const Values noCounts = {
        {"APDETJTS", ""}, {"APDETCRKS", ""}, {"APDETPNCH", ""}, {"APDETEXP", ""}};
    cases.push_back({"joint and crack factor", "OvAP", "ACPCFJC", false, "FjcHelp",
                     With(noCounts, {{"ACPCFJC", "0.94"}}), "APDETJTS", "20", "20", "APDETJTS"});
    cases.push_back({"field help, modulus of rupture",
                     "DeR",
                     "MR",
                     false,
                     "HelpForm",
                     {{"MR", "652.6696"}},
                     "TextBox",
                     "700",
                     "4.8"});
    cases.push_back({"field help, future slab thickness",
                     "OvAAP",
                     "ACACPCFUTD",
                     false,
                     "HelpForm",
                     {{"ACACPCFUTD", "9.82468312"}},
                     "TextBox",
                     "10.5",
                     "260"});
    cases.push_back({"field help, future slab thickness",
                     "OvAP",
                     "ACPCFUTD",
                     false,
                     "HelpForm",
                     {{"ACPCFUTD", "7.554595"}},
                     "TextBox",
                     "8.5",
                     "215"});
    cases.push_back({"field help, existing layer modulus",
                     "ExF",
                     "EXISTEP",
                     false,
                     "HelpForm",
                     {{"EXISTEP", "290075.36"}},
                     "TextBox",
                     "300000",
                     "2000"});
    cases.push_back({"field help, estimated rigid thickness",
                     "TrFa",
                     "TRAFFICDEPTH",
                     false,
                     "HelpForm",
                     {{"TRAFFICDEPTH", "9.082677"}},
                     "TextBox",
                     "10",
                     "250"});
    cases.push_back({"structural number help",
                     "DeF",
                     "SN",
                     false,
                     "H_SN",
                     {{"SN", "3.594925"}},
                     "TextBox",
                     "4.2",
                     "105"});
    cases.push_back({"grid cell help, layer thickness",
                     "ExF",
                     "EXISTLT",
                     true,
                     "HelpGrid",
                     {},
                     "TextBox",
                     "5",
                     "127",
                     nullptr,
                     nullptr,
                     true});
    cases.push_back({"AC overlay layer coefficient chart",
                     "OvAA",
                     "ACACOLLC",
                     false,
                     "H_ACACOLLC",
                     {{"ACACOLLC", "0.30"}},
                     "TextBox",
                     "0.40",
                     "0.40"});
    cases.push_back({"layer coefficient chart",
                     "LayDet",
                     "LDLayerCoef",
                     true,
                     "H_LDLayerCoef",
                     {},
                     "TextBox",
                     "0.42",
                     "0.42"});
    cases.push_back({"lane and direction help",
                     "TrFa",
                     "TRLANDIS",
                     false,
                     "H_TrDLD",
                     {{"TRFACTYPE", "2"}, {"TRWAY", "2"}, {"TRLANDIS", "90"}, {"TRDIRDIS", "50"}},
                     "TRDIRDIS",
                     "60",
                     "60",
                     "TRDIRDIS"});
    cases.push_back({"traffic input help",
                     "TrTr",
                     "TrInADTT",
                     false,
                     "H_TrIn",
                     {{"TrInADTT", "2000"}},
                     "TrInADTT",
                     "2500",
                     "2500",
                     "TrInADTT"});
    cases.push_back({"traffic factor help",
                     "TrTr",
                     "TrInRESAL",
                     false,
                     "H_TrFa",
                     {{"TrInRESAL", "1.2"}, {"TrInFESAL", "0.8"}},
                     "TrInRESAL",
                     "2.5",
                     "2.5",
                     "TrInRESAL"});
    return cases;
}

// A failing case names itself by its description, caller and box.
void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << c.what << " from " << c.caller << ", box " << c.box;
}

// What happens to the box before the window is closed.
enum class Typing {
    Untouched,      // nothing
    PassedThrough,  // after the switch the cursor goes into the box and out by Tab
    TypedLeft,      // typed and left by Tab before the switch
    TypedNotLeft,   // typed before the switch, the cursor still in the box
};
const struct {
    const char* what;
    Typing typing;
} kTypings[] = {{"untouched", Typing::Untouched},
                {"passed through", Typing::PassedThrough},
                {"typed and left", Typing::TypedLeft},
                {"typed, not left", Typing::TypedNotLeft}};
const struct {
    const char* how;
    Closing closing;
} kClosings[] = {{"OK", Closing::Ok}, {"Esc", Closing::Esc}, {"close box", Closing::CloseBox}};

// What the steps leave: the served field's and the box's stored English values, the caller's
// status and the messages told.
struct Outcome {
    std::string target;
    std::string input;
    QString status;
    std::vector<std::string> told;
};

// Equal stored numbers, or both empty; a number handed back through another unit system may
// differ in its last binary digit.
bool SameNumber(const std::string& a, const std::string& b) {
    if (a == b) return true;
    char* endA = nullptr;
    char* endB = nullptr;
    const double x = std::strtod(a.c_str(), &endA);
    const double y = std::strtod(b.c_str(), &endB);
    if (*endA != '\0' || *endB != '\0' || endA == a.c_str() || endB == b.c_str()) return false;
    return std::fabs(x - y) <= 1e-12 * std::max(std::fabs(x), std::fabs(y));
}

class UnitSwitchHelpTest : public HelpHandBackTest,
                           public ::testing::WithParamInterface<SwitchCase> {
  protected:
    void useUnits(bool metric) {
        if ((kv::store::MetricFlag != 0) == metric) return;
        ASSERT_NO_FATAL_FAILURE(
            chooseMenu("MenuUnits", metric ? "MenuUnitsMetric" : "MenuUnitsEnglish"));
        ASSERT_EQ(kv::store::MetricFlag != 0, metric);
    }
    // The case's steps from the units `metric`, with a switch to the others while the help is in
    // front when `switching`.
    void run(const SwitchCase& c, bool metric, Typing typing, Closing closing, bool switching,
             Outcome& out);
};

void UnitSwitchHelpTest::run(const SwitchCase& c, bool metric, Typing typing, Closing closing,
                             bool switching, Outcome& out) {
    ASSERT_NO_FATAL_FAILURE(useUnits(metric));
    // Both runs start alike: no screen waits for a solve and no warning is carried.
    kv::screens::ResetEngineState();
    const int units = kv::store::MetricFlag;
    kv::store::MetricFlag = 0;
    for (const auto& [name, text] : c.stored) store(name, text);
    if (c.layers) storeTwoLayers();
    kv::store::MetricFlag = units;
    kv::screens::Form* caller = open(c.caller);
    ASSERT_NE(caller, nullptr);
    kv::screens::Form* help = openHelpOf(caller, c.field, c.cell, c.window, c.secondLevel);
    ASSERT_NE(help, nullptr) << c.window;
    QLineEdit* box = boxOf(help, c.box);
    ASSERT_NE(box, nullptr) << c.box;
    dialogs_.calls.clear();
    if (typing == Typing::TypedLeft || typing == Typing::TypedNotLeft) {
        ASSERT_NO_FATAL_FAILURE(typeOver(box, metric ? c.typedMetric : c.typedEnglish));
        if (typing == Typing::TypedLeft) keyAtWindow(Qt::Key_Tab);
        ASSERT_NO_FATAL_FAILURE(runQueued(help));
    }
    if (switching) {
        ASSERT_NO_FATAL_FAILURE(
            chooseMenu("MenuUnits", metric ? "MenuUnitsEnglish" : "MenuUnitsMetric"));
        ASSERT_NO_FATAL_FAILURE(runQueued(help));
    }
    if (typing == Typing::PassedThrough) {
        ASSERT_NO_FATAL_FAILURE(clickOn(box));
        keyAtWindow(Qt::Key_Tab);
        ASSERT_NO_FATAL_FAILURE(runQueued(help));
    }
    ASSERT_NO_FATAL_FAILURE(closeHelpBy(help, closing));
    ASSERT_TRUE(waitUntil([&] { return !isOpen(c.window); })) << "the help stayed open";
    if (c.secondLevel) {
        kv::screens::Form* calculator = waitFor("H_K");
        ASSERT_NE(calculator, nullptr);
        ASSERT_NO_FATAL_FAILURE(runQueued(calculator));
        ASSERT_NO_FATAL_FAILURE(closeHelpBy(calculator, closing));
        ASSERT_TRUE(waitUntil([&] { return !isOpen("H_K"); }));
    }
    ASSERT_TRUE(
        waitUntil([&] { return kv::screens::WindowRegistry::instance().activeForm() == caller; }));
    ASSERT_NO_FATAL_FAILURE(runQueued(caller));
    const Variant row = c.cell ? Variant(1) : Null;
    out.target = raw(c.field, row, c.cell ? dim2(caller) : Null);
    out.input = c.variable ? raw(c.variable) : out.target;
    out.told = dialogs_.Messages();
    // The status in the units it is compared in: a solved value names its units.
    ASSERT_NO_FATAL_FAILURE(useUnits(metric));
    ASSERT_NO_FATAL_FAILURE(runQueued(caller));
    out.status = statusOf(caller);
}

TEST_P(UnitSwitchHelpTest, ASwitchWhileTheHelpIsOpenChangesNothingItHandsBack) {
    const SwitchCase& c = GetParam();
    for (const bool metric : {false, true}) {
        for (const auto& t : kTypings) {
            for (const auto& k : kClosings) {
                SCOPED_TRACE(std::string(c.what) + " from " + c.caller + ", box " + c.box + ", " +
                             (metric ? "metric to English" : "English to metric") + ", " + t.what +
                             ", closed by " + k.how);
                Outcome without, with;
                ASSERT_NO_FATAL_FAILURE(run(c, metric, t.typing, k.closing, false, without));
                ASSERT_NO_FATAL_FAILURE(closeAll());
                ASSERT_NO_FATAL_FAILURE(run(c, metric, t.typing, k.closing, true, with));
                ASSERT_NO_FATAL_FAILURE(closeAll());
                EXPECT_TRUE(SameNumber(with.target, without.target))
                    << c.field << ": " << with.target << " after the switch, " << without.target
                    << " without";
                EXPECT_TRUE(SameNumber(with.input, without.input))
                    << c.box << ": " << with.input << " after the switch, " << without.input
                    << " without";
                EXPECT_EQ(with.status.toStdString(), without.status.toStdString());
                EXPECT_EQ(with.told, without.told);
            }
        }
    }
}

std::string CaseName(const ::testing::TestParamInfo<SwitchCase>& info) {
    std::string name = std::to_string(info.index) + "_" + info.param.caller + "_" +
                       (info.param.secondLevel ? std::string(info.param.window) + "_" : "") +
                       info.param.box;
    for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryHelp, UnitSwitchHelpTest, ::testing::ValuesIn(Cases()), CaseName);

}  // namespace

namespace {

// The factor that shows the variable's English value in the units in force.
double UnitFactor(const char* variable) {
    const Variant units = kv::store::ProgramDatabase->Scalar(
        "SELECT Units FROM Variable WHERE Name = ?", {Variant(variable)});
    return kv::store::GetConversionFactor(units);
}

// After a switch a calculator's result box shows what it showed before in the new units: its own
// result once an input was typed, the served field's value while none was (never a result
// computed again from inputs that were not given, nor an empty box).
TEST_F(UnitSwitchHelpTest, AResultBoxShowsWhatItShowedBeforeInTheNewUnits) {
    const struct {
        const char* what;
        const char* caller;
        const char* field;
        const char* window;
        Values stored;
        const char* result;    // the result box
        const char* variable;  // the variable whose units it shows
        const char* input;     // typed and left first; nullptr: nothing typed
        const char* typed;
    } cases[] = {
        {"k-value, computed", "DeR", "K", "H_K", With(kKInputs, {{"K", "200"}}), "K", "K", "MRSG",
         "5000"},
        {"k-value, the field's", "DeR", "K", "H_K", With(kKInputs, {{"K", "200"}}), "K", "K",
         nullptr, nullptr},
        {"soil resilient modulus, the field's",
         "DeF",
         "RM",
         "H_SRM",
         {{"RM", "4000"}, {"CBR", ""}, {"RVAL", ""}},
         "V",
         "V",
         nullptr,
         nullptr},
        {"joint and crack factor, the field's",
         "OvAP",
         "ACPCFJC",
         "FjcHelp",
         {{"APDETJTS", ""},
          {"APDETCRKS", ""},
          {"APDETPNCH", ""},
          {"APDETEXP", ""},
          {"ACPCFJC", "0.94"}},
         "APBOLFJC",
         "ACPCFJC",
         nullptr,
         nullptr},
        {"SNeff, the field's",
         "OvAA",
         "NDTEFFSN",
         "SNHelp",
         {{"NDTEFFD", "10"}, {"NDTEFFEP2", "100003.48"}, {"NDTEFFSN", "2.37"}},
         "NDTEFFSN",
         "NDTEFFSN",
         nullptr,
         nullptr},
    };
    for (const bool metric : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) +
                         (metric ? ", metric to English" : ", English to metric"));
            ASSERT_NO_FATAL_FAILURE(useUnits(metric));
            kv::screens::ResetEngineState();
            kv::store::MetricFlag = 0;
            for (const auto& [name, text] : c.stored) store(name, text);
            kv::store::MetricFlag = metric ? -1 : 0;
            kv::screens::Form* caller = open(c.caller);
            ASSERT_NE(caller, nullptr);
            kv::screens::Form* help = openHelpOf(caller, c.field, false, c.window);
            ASSERT_NE(help, nullptr) << c.window;
            if (c.input) {
                ASSERT_NO_FATAL_FAILURE(typeOver(boxOf(help, c.input), c.typed));
                keyAtWindow(Qt::Key_Tab);
                ASSERT_NO_FATAL_FAILURE(runQueued(help));
            }
            const QString before = boxOf(help, c.result)->text();
            const double factorBefore = UnitFactor(c.variable);
            ASSERT_FALSE(before.isEmpty());
            ASSERT_NO_FATAL_FAILURE(
                chooseMenu("MenuUnits", metric ? "MenuUnitsEnglish" : "MenuUnitsMetric"));
            ASSERT_NO_FATAL_FAILURE(runQueued(help));
            const QString after = boxOf(help, c.result)->text();
            const auto was = kv::vb::ParseNumber(before.toStdString());
            const auto is = kv::vb::ParseNumber(after.toStdString());
            ASSERT_TRUE(was.has_value()) << before.toStdString();
            ASSERT_TRUE(is.has_value()) << "shown after the switch: " << after.toStdString();
            const double english = *was / factorBefore;
            EXPECT_NEAR(*is / UnitFactor(c.variable), english, 0.01 * english)
                << before.toStdString() << " shown as " << after.toStdString();
            ASSERT_NO_FATAL_FAILURE(closeAll());
        }
    }
}

}  // namespace
