// Every help window keeps the digits of the value it serves: opened on a value with more digits
// than its box shows and closed untouched (OK, Esc or its close box), it changes nothing, the
// stored number bit for bit and the caller's status included; a value typed into its box with
// more digits than the box's format shows goes back as typed. Every help of the window registry
// is in the table, in English and in metric units, opened with F1 from its caller under the
// program's main window.
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <iomanip>
#include <optional>
#include <string>
#include <vector>

#include "help_fixture.h"
#include "platform/db/database.h"
#include "platform/vb/convert.h"
#include "screens/help_state.h"
#include "store/globals.h"
#include "store/project_store.h"

namespace {

using kv::vb::Null;
using kv::vb::Variant;
using kvtest::Closing;
using Values = std::vector<std::pair<const char*, const char*>>;

// A solve the caller makes before the help opens, so that a change shows as its warning.
struct Solve {
    const char* unknown;  // the box clicked into first
    const char* button;
};

// One help: the caller's field F1 is pressed on (a cell of row 1 when `cell`; in the k-value
// calculator it opens, F1 again on `secondLevel`), the variable the help serves, the English
// values stored first, and the help's box typed into (nullptr: a calculator whose value is
// computed, not typed).
struct HelpCase {
    const char* what;
    const char* window;
    const char* caller;
    const char* field;
    bool cell;
    const char* variable;
    Values stored;
    std::optional<Solve> solve;
    const char* typedBox;
    const char* secondLevel = nullptr;
};

const Values kRigid = {{"DEPTH", "10"},   {"RIGREL", "95"}, {"RIGDEV", "0.35"},   {"MR", "650"},
                       {"EC", "4050000"}, {"J", "3.2"},     {"K", "150"},         {"C", "1.0"},
                       {"RIGPO", "4.5"},  {"RIGPT", "2.5"}, {"RIGE18", "5000000"}};
const Values kFlexible = {{"SN", "5"},           {"FLEXREL", "95"}, {"FLEXDEV", "0.45"},
                          {"RM", "5000"},        {"FLEXPO", "4.2"}, {"FLEXPT", "2.5"},
                          {"FLEXE18", "2838600"}};
// The published flexible design (SN 5 carries 2,838,600 ESAL at 95 %, S0 0.45, MR 5,000 psi,
// Po 4.2, Pt 2.5) over an existing pavement of SNeff 3.6.
const Values kAcOverlay = {{"EXISTRM", "5000"},  {"FLEXE18", "2838600"}, {"ACACREL", "95"},
                           {"ACACDEV", "0.45"},  {"ACACPO", "4.2"},      {"ACACPT", "2.5"},
                           {"ACACOLLC", "0.44"}, {"NDTEFFSN", "3.6"}};

Values With(Values values, const Values& more) {
    values.insert(values.end(), more.begin(), more.end());
    return values;
}

const Solve kSolveDepth{"DEPTH", "Command1"};
const Solve kSolveSN{"SN", "Command1"};
const Solve kSolveOverlay{"ACACFUTSN", "Command1"};

const std::vector<HelpCase>& Cases() {
    static const std::vector<HelpCase> kCases = {
        {"field help, load transfer", "HelpForm", "DeR", "J", false, "J", kRigid, kSolveDepth,
         "TextBox"},
        {"grid cell help, existing layer thickness",
         "HelpGrid",
         "ExF",
         "EXISTLT",
         true,
         "EXISTLT",
         {},
         std::nullopt,
         "TextBox"},
        {"lane distribution help",
         "H_TrDLD",
         "TrFa",
         "TRLANDIS",
         false,
         "TRLANDIS",
         {{"TRFACTYPE", "2"}, {"TRWAY", "2"}, {"TRDIRDIS", "50"}},
         std::nullopt,
         "TRLANDIS"},
        {"traffic input help",
         "H_TrIn",
         "TrTr",
         "TrInADTT",
         false,
         "TrInADTT",
         {},
         std::nullopt,
         "TrInADTT"},
        {"traffic factor help",
         "H_TrFa",
         "TrTr",
         "TrInRESAL",
         false,
         "TrInRESAL",
         {},
         std::nullopt,
         "TrInRESAL"},
        {"structural number help", "H_SN", "DeF", "SN", false, "SN", kFlexible, kSolveSN,
         "TextBox"},
        {"layer coefficient chart",
         "H_LDLayerCoef",
         "LayDet",
         "LDLayerCoef",
         true,
         "LDLayerCoef",
         {},
         std::nullopt,
         "TextBox"},
        {"AC overlay layer coefficient chart", "H_ACACOLLC", "OvAA", "ACACOLLC", false, "ACACOLLC",
         kAcOverlay, kSolveOverlay, "TextBox"},
        {"k-value depth's own help", "H_SRMII", "DeR", "K", false, "SGD",
         With(kRigid, {{"MRSG", "5000"}, {"MRSB", ""}, {"SBD", ""}, {"LS", "0"}}), kSolveDepth,
         "TextBox", "SGD"},
        {"soil modulus calculator", "H_SRM", "DeF", "RM", false, "RM",
         With(kFlexible, {{"CBR", ""}, {"RVAL", ""}}), kSolveSN, nullptr},
        {"k-value calculator", "H_K", "DeR", "K", false, "K",
         With(kRigid, {{"MRSG", "5000"}, {"MRSB", ""}, {"SBD", ""}, {"SGD", ""}, {"LS", ""}}),
         kSolveDepth, nullptr},
        {"SNeff from deflection", "SNHelp", "OvAA", "NDTEFFSN", false, "NDTEFFSN",
         With(kAcOverlay, {{"NDTEFFD", "10"}, {"NDTEFFEP2", "100000"}}), kSolveOverlay, nullptr},
        {"joint and crack factor",
         "FjcHelp",
         "OvBP",
         "BOLFJC",
         false,
         "BOLFJC",
         {{"APDETJTS", ""}, {"APDETCRKS", ""}, {"APDETEXP", ""}, {"APDETPNCH", ""}},
         std::nullopt,
         nullptr},
        {"condition survey SNeff", "SNCHELP", "OvAA", "CONDEFFSN", false, "CONDEFFSN", kAcOverlay,
         kSolveOverlay, nullptr},
    };
    return kCases;
}

// Decimals of a pattern: its digit placeholders after the point.
int DecimalsOf(const std::string& pattern) {
    const std::size_t point = pattern.find('.');
    if (point == std::string::npos) return 0;
    return static_cast<int>(std::count_if(pattern.begin() + static_cast<long>(point), pattern.end(),
                                          [](char c) { return c == '0' || c == '#'; }));
}

// A figure within the variable's range in the units in force, with one decimal more than its
// value is shown with there, that decimal a 5: the figure a rounding to the shown decimals
// changes.
std::string MoreDigitsThanShown(const std::string& variable) {
    const auto rs = kv::store::ProgramDatabase->OpenRecordset(
        "SELECT Low, High, LowMetric, HighMetric FROM Variable WHERE Name = ?",
        kv::db::RecordsetType::Snapshot, {Variant(variable)});
    const bool metric = kv::store::MetricFlag != 0;
    const Variant low = rs->Field(metric ? "LowMetric" : "Low");
    const Variant high = rs->Field(metric ? "HighMetric" : "High");
    const double lo = low.isNull() ? 0 : low.toDouble();
    const double hi = high.isNull() ? lo + 1000 : high.toDouble();
    const double middle = std::floor(lo + (hi - lo) * 0.4);
    const int decimals = DecimalsOf(kv::store::DisplayPattern(variable, Variant(middle)));
    const double step = std::pow(10.0, -decimals);
    double x = std::floor((lo + (hi - lo) * 0.4) / step) * step + step / 2;
    if (x > hi) x -= step;
    return kv::vb::Format(x, "0." + std::string(decimals + 1, '0'));
}

class HelpDigitsKeptTest : public kvtest::HelpHandBackTest {
  protected:
    void TearDown() override {
        dialogs_.answers.assign(20, kv::sys::Answer::Yes);
        HelpHandBackTest::TearDown();
    }
    void useUnits(bool metric) {
        if ((kv::store::MetricFlag != 0) == metric) return;
        ASSERT_NO_FATAL_FAILURE(
            chooseMenu("MenuUnits", metric ? "MenuUnitsMetric" : "MenuUnitsEnglish"));
        ASSERT_EQ(kv::store::MetricFlag != 0, metric);
    }
    static Variant row(const HelpCase& c) { return c.cell ? Variant(1) : Null; }
    // The served variable's stored value (row 1 of a grid column, with the caller's Dim2).
    static Variant served(const HelpCase& c, kv::screens::Form* caller) {
        return kv::store::GetProjectRawRValueAt(c.variable, row(c), c.cell ? dim2(caller) : Null);
    }
    // The case's values stored in English units, the served one with more digits than it shows
    // in English units, then the caller opened, solved when the case solves it.
    kv::screens::Form* prepare(const HelpCase& c) {
        closeAll();
        const int units = kv::store::MetricFlag;
        kv::store::MetricFlag = 0;
        for (const auto& [name, text] : c.stored) store(name, text);
        kv::screens::Form* caller = open(c.caller);
        if (!caller) return nullptr;
        if (QString(c.window) == "SNCHELP") {
            // The estimate is the total of the survey's layers, 4.15 x 1 x 0.445 + 4 x 1 x 0.17,
            // as its help shows it.
            storeTwoLayers();
            for (const char* column : {"EXISTMAT", "EXISTLT", "EXISTDC", "ACSURFLC", "EXISTEFSN"})
                kv::store::SetProjectValue(column, Variant(3), Null, Null);
            kv::store::SetProjectValue("EXISTLT", Variant(1), Null, Variant(4.15));
            kv::store::SetProjectValue("ACSURFLC", Variant(1), Null, Variant(0.445));
            kv::store::SetProjectRValueAt("EXISTEFSN", Variant(1), Null, 4.15 * 0.445);
            kv::store::SetProjectRValueAt("CONDEFFSN", Null, Null, 4.15 * 0.445 + 4 * 0.17);
        } else {
            kv::store::SetProjectValue(c.variable, row(c), c.cell ? dim2(caller) : Null,
                                       Variant(MoreDigitsThanShown(c.variable)));
        }
        kv::store::MetricFlag = units;
        closeAll();
        caller = open(c.caller);
        if (!caller || !c.solve) return caller;
        clickOn(boxOf(caller, c.solve->unknown));
        click(caller, c.solve->button);
        auto* status = qobject_cast<QLabel*>(caller->controlByName("SolveFor"));
        if (!status || !waitUntil([&] {
                return !status->text().isEmpty() && !status->text().startsWith("WARNING");
            }))
            return nullptr;
        runQueued(caller);
        return caller;
    }
    kv::screens::Form* openHelp(const HelpCase& c, kv::screens::Form* caller) {
        return openHelpOf(caller, c.field, c.cell, c.window, c.secondLevel);
    }
    // Closes the help, and the k-value calculator a second-level help was opened from by Esc.
    void closeHelp(const HelpCase& c, kv::screens::Form* help, Closing closing) {
        ASSERT_NO_FATAL_FAILURE(closeHelpBy(help, closing));
        ASSERT_TRUE(waitUntil([&] { return !isOpen(c.window); }));
        if (c.secondLevel) {
            kv::screens::Form* calculator = waitFor("H_K");
            ASSERT_NE(calculator, nullptr);
            runQueued(calculator);
            ASSERT_NO_FATAL_FAILURE(closeHelpBy(calculator, Closing::Esc));
            ASSERT_TRUE(waitUntil([] { return !isOpen("H_K"); }));
        }
    }
    // What the caller shows: the served field, every box and its status.
    static std::string callerShows(const HelpCase& c, kv::screens::Form* caller) {
        std::string shows = c.cell ? cell(caller, c.field, 1) : std::string();
        for (QWidget* control : caller->controls()) {
            auto* box = qobject_cast<QLineEdit*>(control);
            if (!box || box->property("kvHiddenState").toBool()) continue;
            shows += "\n" + control->objectName().toStdString() + ": " + box->text().toStdString();
        }
        return shows + "\n" + statusOf(caller).toStdString();
    }
};

// Every help of the window registry is in the table.
TEST_F(HelpDigitsKeptTest, EveryHelpOfTheRegistryIsInTheTable) {
    auto& registry = kv::screens::WindowRegistry::instance();
    for (const QString& name : registry.registeredNames()) {
        kv::screens::Form* form = registry.load(name);
        ASSERT_NE(form, nullptr) << name.toStdString();
        const bool inTable = std::any_of(Cases().begin(), Cases().end(),
                                         [&](const HelpCase& c) { return name == c.window; });
        if (form->isHelpWindow() && !inTable)
            ADD_FAILURE() << name.toStdString() << " is a help but in no case";
        if (!form->isHelpWindow() && inTable)
            ADD_FAILURE() << name.toStdString() << " is in a case but no help";
        ASSERT_NO_FATAL_FAILURE(closeAll());
    }
}

// Opened on a value with more digits than it shows and closed untouched by OK, Esc or its close
// box, every help leaves the value bit for bit, the caller showing what it showed, no change
// warning and no message.
TEST_F(HelpDigitsKeptTest, ClosedUntouchedEveryHelpChangesNothing) {
    const std::pair<Closing, const char*> closings[] = {
        {Closing::Ok, "OK"}, {Closing::Esc, "Esc"}, {Closing::CloseBox, "close box"}};
    for (const bool metric : {false, true}) {
        ASSERT_NO_FATAL_FAILURE(useUnits(metric));
        for (const HelpCase& c : Cases()) {
            for (const auto& [closing, how] : closings) {
                SCOPED_TRACE(std::string(c.what) + ", closed by " + how +
                             (metric ? ", metric" : ", English"));
                kv::screens::Form* caller = prepare(c);
                ASSERT_NE(caller, nullptr) << "caller not prepared";
                const Variant before = served(c, caller);
                const std::string shown = callerShows(c, caller);
                dialogs_.calls.clear();
                kv::screens::Form* help = openHelp(c, caller);
                ASSERT_NE(help, nullptr) << c.window;
                ASSERT_NO_FATAL_FAILURE(closeHelp(c, help, closing));
                ASSERT_NO_FATAL_FAILURE(runQueued(caller));
                const Variant after = served(c, caller);
                EXPECT_EQ(after.isNull(), before.isNull());
                EXPECT_EQ(after.toDoubleOr(-1), before.toDoubleOr(-1))
                    << std::setprecision(17) << after.toDoubleOr(-1) << " stored, "
                    << before.toDoubleOr(-1) << " before";
                EXPECT_EQ(callerShows(c, caller), shown);
                for (const std::string& m : dialogs_.Messages()) ADD_FAILURE() << "message: " << m;
            }
        }
    }
    ASSERT_NO_FATAL_FAILURE(useUnits(false));
}

// A value typed into a help's box with more digits than its format shows, the box left and OK
// pressed, is shown as typed and stored as typed.
TEST_F(HelpDigitsKeptTest, AValueTypedWithMoreDigitsGoesBackAsTyped) {
    for (const bool metric : {false, true}) {
        ASSERT_NO_FATAL_FAILURE(useUnits(metric));
        for (const HelpCase& c : Cases()) {
            if (!c.typedBox) continue;
            SCOPED_TRACE(std::string(c.what) + (metric ? ", metric" : ", English"));
            kv::screens::Form* caller = prepare(c);
            ASSERT_NE(caller, nullptr) << "caller not prepared";
            const std::string typed = MoreDigitsThanShown(c.variable);
            dialogs_.calls.clear();
            kv::screens::Form* help = openHelp(c, caller);
            ASSERT_NE(help, nullptr) << c.window;
            QLineEdit* box = boxOf(help, c.typedBox);
            ASSERT_NE(box, nullptr) << c.typedBox;
            ASSERT_NO_FATAL_FAILURE(typeOver(box, QString::fromStdString(typed)));
            keyAtWindow(Qt::Key_Tab);
            ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() != box; }));
            EXPECT_EQ(kv::vb::ParseNumber(box->text().toStdString()), kv::vb::ParseNumber(typed))
                << box->text().toStdString() << " shown for " << typed << " typed";
            ASSERT_NO_FATAL_FAILURE(closeHelp(c, help, Closing::Ok));
            ASSERT_NO_FATAL_FAILURE(runQueued(caller));
            const double english = served(c, caller).toDoubleOr(-1);
            const double shown = english * kv::screens::ShownFactor(c.variable);
            const double number = *kv::vb::ParseNumber(typed);
            if (metric) {
                EXPECT_NEAR(shown, number, 1e-12 * std::fabs(number))
                    << std::setprecision(17) << shown << " stored for " << typed << " typed";
            } else {
                EXPECT_EQ(english, number) << typed << " typed";
            }
            for (const std::string& m : dialogs_.Messages()) ADD_FAILURE() << "message: " << m;
        }
    }
    ASSERT_NO_FATAL_FAILURE(useUnits(false));
}

}  // namespace
