// A refused entry inside a help or calculator changes nothing: every input box of every help,
// opened with F1 from each of its callers under the program's main window, checks what was typed
// on every way of leaving it or closing the window (Esc, the close box, OK, Enter, F1 for a second
// help). An entry out of range or no number is told with the field's own message, the box shows
// its accepted value again with the cursor in it, and the window stays open; closed then, it
// hands nothing back, and neither the stored values nor the caller's status change.
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <filesystem>
#include <optional>

#include "calc/codes.h"
#include "calc/composite_k.h"
#include "calc/divisors.h"
#include "help_fixture.h"
#include "platform/sys/environment.h"
#include "screens/entry_range.h"
#include "screens/field_protocol.h"
#include "store/globals.h"

namespace {

using kv::vb::Null;
using kv::vb::Variant;
using kvtest::Closing;
using kvtest::HelpHandBackTest;

// One input box of a help: the field it is opened for with F1 (a cell of row 1 when `cell`), the
// values stored first, the box typed into (in the second help of `secondLevel` when that names a
// box of the calculator, which F1 on it opens), the entry out of the variable's range (nullptr
// for a variable without one) and the variable whose stored value the box shows.
struct HelpBox {
    const char* what;
    const char* caller;
    const char* field;
    bool cell;
    const char* window;
    std::vector<std::pair<const char*, const char*>> stored;
    const char* box;
    const char* outOfRange;
    const char* variable;
    const char* secondLevel = nullptr;
};

// The joint and crack counts of 20 joints and 10 cracks give the factor 0.93; the k-value
// inputs give the k stored beside them (87.6 for a depth of 3.04 ft: the calculator's own
// result); the SNeff of D 12 in over Ep 100,000 psi is 2.51 (stored 2.8: typed on the screen).
const std::vector<std::pair<const char*, const char*>> kCounts = {
    {"APDETJTS", "20"}, {"APDETCRKS", "10"}, {"APDETPNCH", ""}, {"APDETEXP", ""}};
const std::vector<std::pair<const char*, const char*>> kKInputs = {
    {"MRSG", "3000"}, {"MRSB", ""}, {"SBD", ""}, {"SGD", "3.04"}, {"LS", "0"}};

std::vector<std::pair<const char*, const char*>> With(
    std::vector<std::pair<const char*, const char*>> values,
    const std::vector<std::pair<const char*, const char*>>& more) {
    values.insert(values.end(), more.begin(), more.end());
    return values;
}

std::vector<HelpBox> Boxes() {
    std::vector<HelpBox> boxes;
    const struct {
        const char* caller;
        const char* field;
    } fjcCallers[] = {
        {"OvBP", "BOLFJC"}, {"OvAP", "ACPCFJC"}, {"OvUP", "UBOLFJCU"}, {"OvAAP", "ACACPCFJC"}};
    for (const auto& c : fjcCallers) {
        for (const char* count : {"APDETJTS", "APDETCRKS", "APDETEXP"}) {
            boxes.push_back({"joint and crack factor", c.caller, c.field, false, "FjcHelp",
                             With(kCounts, {{c.field, "0.93"}}), count, "6000", count});
        }
    }
    boxes.push_back({"joint and crack factor", "OvAP", "ACPCFJC", false, "FjcHelp",
                     With(kCounts, {{"ACPCFJC", "0.93"}}), "APDETPNCH", "9000", "APDETPNCH"});
    for (const char* input : {"NDTEFFD", "NDTEFFEP2"}) {
        boxes.push_back({"SNeff from deflection",
                         "OvAA",
                         "NDTEFFSN",
                         false,
                         "SNHelp",
                         {{"NDTEFFD", "12"}, {"NDTEFFEP2", "100000"}, {"NDTEFFSN", "2.8"}},
                         input,
                         input == std::string("NDTEFFD") ? "150" : "5000000",
                         input});
    }
    const struct {
        const char* caller;
        const char* field;
    } kCallers[] = {{"DeR", "K"},        {"DeS", "K"},       {"ExC", "EXISTK"}, {"ExR", "EXISTK"},
                    {"OvAAP", "EXISTK"}, {"OvBP", "EXISTK"}, {"OvUP", "EXISTK"}};
    const struct {
        const char* input;
        const char* outOfRange;
    } kInputs[] = {
        {"MRSG", "200000"}, {"MRSB", "5000000"}, {"SBD", "30"}, {"SGD", "20"}, {"LS", "5"}};
    for (const auto& c : kCallers) {
        for (const auto& i : kInputs) {
            boxes.push_back({"k-value", c.caller, c.field, false, "H_K",
                             With(kKInputs, {{c.field, "87.6"}}), i.input, i.outOfRange, i.input});
        }
    }
    for (const auto& i : kInputs) {
        if (i.input == std::string("MRSG")) continue;  // its help is the soil modulus calculator
        boxes.push_back({"k-value input's own help", "DeR", "K", false, "H_SRMII",
                         With(kKInputs, {{"K", "87.6"}}), "TextBox", i.outOfRange, i.input,
                         i.input});
    }
    for (const char* input : {"CBR", "RVAL"}) {
        boxes.push_back({"soil resilient modulus",
                         "DeF",
                         "RM",
                         false,
                         "H_SRM",
                         {{"RM", "4000"}, {"CBR", "10"}, {"RVAL", ""}},
                         input,
                         nullptr,
                         input});
    }
    boxes.push_back(
        {"field help", "DeR", "J", false, "HelpForm", {{"J", "3.2"}}, "TextBox", "5", "J"});
    boxes.push_back({"structural number help",
                     "DeF",
                     "SN",
                     false,
                     "H_SN",
                     {{"SN", "3"}},
                     "TextBox",
                     "20",
                     "SN"});
    boxes.push_back({"AC overlay layer coefficient chart",
                     "OvAA",
                     "ACACOLLC",
                     false,
                     "H_ACACOLLC",
                     {{"ACACOLLC", "0.30"}},
                     "TextBox",
                     "2",
                     "ACACOLLC"});
    boxes.push_back({"lane and direction help",
                     "TrFa",
                     "TRLANDIS",
                     false,
                     "H_TrDLD",
                     {{"TRFACTYPE", "2"}, {"TRWAY", "2"}, {"TRLANDIS", "90"}, {"TRDIRDIS", "50"}},
                     "TRDIRDIS",
                     "150",
                     "TRDIRDIS"});
    boxes.push_back({"traffic input help",
                     "TrTr",
                     "TrInADTT",
                     false,
                     "H_TrIn",
                     {{"TrInADTT", "2000"}},
                     "TrInADTT",
                     "2000000",
                     "TrInADTT"});
    boxes.push_back({"grid cell help",
                     "TrAx",
                     "AxleWeight",
                     true,
                     "HelpGrid",
                     {},
                     "TextBox",
                     "250",
                     "AxleWeight"});
    boxes.push_back({"layer coefficient chart",
                     "LayDet",
                     "LDLayerCoef",
                     true,
                     "H_LDLayerCoef",
                     {},
                     "TextBox",
                     "1.5",
                     "LDLayerCoef"});
    boxes.push_back({"traffic factor help",
                     "TrTr",
                     "TrInRESAL",
                     false,
                     "H_TrFa",
                     {{"TrInRESAL", "1.2"}, {"TrInFESAL", "0.8"}},
                     "TrInRESAL",
                     "30",
                     "TrInRESAL"});
    return boxes;
}

// The two entries a box refuses.
struct Entry {
    const char* what;
    bool outOfRange;
};
const Entry kEntries[] = {{"out of range", true}, {"no number", false}};

// The ways of leaving the box or closing the window; none: F1 on the box, for its own help.
struct Leaving {
    const char* how;
    std::optional<Closing> closing;
};
const Leaving kLeavings[] = {{"Esc", Closing::Esc},
                             {"close box", Closing::CloseBox},
                             {"OK", Closing::Ok},
                             {"Enter", Closing::Enter},
                             {"F1", std::nullopt}};

class RefusedHelpEntryTest : public HelpHandBackTest {
  protected:
    // Opens the help of the case from its caller (and the second help from the calculator).
    kv::screens::Form* openHelp(const HelpBox& c, kv::screens::Form* caller) {
        return openHelpOf(caller, c.field, c.cell, c.window, c.secondLevel);
    }
    // The gesture that leaves or closes the window; F1 asks for the box's own help.
    void leaveBy(kv::screens::Form* help, const Leaving& leaving) {
        const QPointer<kv::screens::Form> alive = help;
        if (leaving.closing) {
            ASSERT_NO_FATAL_FAILURE(closeHelpBy(help, *leaving.closing));
        } else {
            keyAtWindow(Qt::Key_F1);
        }
        QApplication::processEvents();
        if (alive) runQueued(alive);
    }
    // Every box of every help, from each caller, each entry refused, left each way.
    void refuseEverywhere(bool metric);
    // One box, one entry, one way of leaving it.
    void refuseOne(const HelpBox& c, const Entry& e, const Leaving& leaving, bool metric);
    // Only a window with a help button of its own has a help for its boxes.
    static bool hasOwnHelps(const HelpBox& c) { return c.window == std::string("H_K"); }
};

// In metric units every out-of-range entry is one far beyond any range.
constexpr const char* kFarOutOfRange = "99999999";

void RefusedHelpEntryTest::refuseOne(const HelpBox& c, const Entry& e, const Leaving& leaving,
                                     bool metric) {
    // The values are English ones, whatever units the screens show.
    const int units = kv::store::MetricFlag;
    kv::store::MetricFlag = 0;
    for (const auto& [name, text] : c.stored) store(name, text);
    kv::store::MetricFlag = units;
    kv::screens::Form* caller = open(c.caller);
    ASSERT_NE(caller, nullptr);
    const QString statusBefore = statusOf(caller);
    const Variant row = c.cell ? Variant(1) : Null;
    const std::string targetBefore = raw(c.field, row, c.cell ? dim2(caller) : Null);
    const std::string inputBefore = raw(c.variable);
    kv::screens::Form* help = openHelp(c, caller);
    ASSERT_NE(help, nullptr) << c.window;
    QLineEdit* box = boxOf(help, c.box);
    ASSERT_NE(box, nullptr) << c.box;
    const QString accepted = box->text();
    dialogs_.calls.clear();
    const char* outOfRange = metric ? kFarOutOfRange : c.outOfRange;
    ASSERT_NO_FATAL_FAILURE(typeOver(box, e.outOfRange ? outOfRange : "abc"));
    dialogs_.answers = {kv::sys::Answer::OK};
    ASSERT_NO_FATAL_FAILURE(leaveBy(help, leaving));

    const std::vector<std::string> told = dialogs_.Messages();
    ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
    if (e.outOfRange && kv::calc::CodesOf(c.variable)) {
        // An input of codes is told its codes, not a range that holds values no code.
        EXPECT_EQ(told[0], kv::screens::kMsgOnlyValues +
                               kv::calc::CodeListText(*kv::calc::CodesOf(c.variable)));
    } else if (e.outOfRange) {
        // A divisor's range is told above its low bound, which gives no result.
        const bool divisor =
            std::find(kv::calc::kDivisorInputs.begin(), kv::calc::kDivisorInputs.end(),
                      c.variable) != kv::calc::kDivisorInputs.end();
        const char* range =
            divisor ? kv::screens::kMsgOutOfRangeAbove : kv::screens::kMsgOutOfRange;
        EXPECT_EQ(told[0].rfind(range, 0), 0u) << told[0];
    } else {
        EXPECT_EQ(told[0], kv::screens::kMsgNotNumeric);
    }
    ASSERT_TRUE(isOpen(c.window)) << "closed on a refused entry";
    for (const char* other : {"H_SRMII", "H_SRM"}) {
        EXPECT_FALSE(isOpen(other) && other != std::string(c.window)) << "a help opened: " << other;
    }
    EXPECT_EQ(box->text(), accepted);
    EXPECT_EQ(QApplication::focusWidget(), box) << "the cursor is not in the box";
    EXPECT_EQ(raw(c.variable), inputBefore);
    dialogs_.calls.clear();
    // Closed now, it hands nothing back.
    keyAtWindow(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !isOpen(c.window); }));
    if (c.secondLevel) {
        kv::screens::Form* calculator = waitFor("H_K");
        ASSERT_NE(calculator, nullptr);
        ASSERT_NO_FATAL_FAILURE(closeHelpBy(calculator, Closing::Ok));
        ASSERT_TRUE(waitUntil([&] { return !isOpen("H_K"); }));
    }
    ASSERT_TRUE(
        waitUntil([&] { return kv::screens::WindowRegistry::instance().activeForm() == caller; }));
    for (const std::string& m : dialogs_.Messages()) ADD_FAILURE() << "told: " << m;
    EXPECT_EQ(raw(c.variable), inputBefore);
    EXPECT_EQ(raw(c.field, row, c.cell ? dim2(caller) : Null), targetBefore);
    EXPECT_EQ(statusOf(caller), statusBefore);
}

void RefusedHelpEntryTest::refuseEverywhere(bool metric) {
    if (metric) ASSERT_NO_FATAL_FAILURE(chooseMenu("MenuUnits", "MenuUnitsMetric"));
    for (const HelpBox& c : Boxes()) {
        for (const Entry& e : kEntries) {
            if (e.outOfRange && !c.outOfRange) continue;
            for (const Leaving& leaving : kLeavings) {
                if (!leaving.closing && !hasOwnHelps(c)) continue;
                SCOPED_TRACE(std::string(c.what) + " from " + c.caller + ", box " + c.box + " (" +
                             c.variable + "), " + e.what + ", left by " + leaving.how);
                // A case that fails leaves its windows; the next one starts without them.
                refuseOne(c, e, leaving, metric);
                ASSERT_NO_FATAL_FAILURE(closeAll());
            }
        }
    }
}

TEST_F(RefusedHelpEntryTest, ARefusedEntryInAnyHelpChangesNothingHowTheWindowIsLeft) {
    refuseEverywhere(false);
}

TEST_F(RefusedHelpEntryTest, ARefusedEntryInAnyHelpChangesNothingInMetricUnits) {
    refuseEverywhere(true);
}

}  // namespace

namespace {

// In a calculator with several boxes Enter moves on to the next box as Tab does (and from the
// last of the group back to the first); on the OK button it closes and hands back what the
// entries give (the calculators' own results: k 125.1, factor 0.93, SNeff 2.51, rigid ESAL 2.5).
TEST_F(RefusedHelpEntryTest, EnterMovesThroughACalculatorsBoxesAndOnOkCloses) {
    const struct {
        const char* what;
        const char* caller;
        const char* field;
        const char* window;
        std::vector<std::pair<const char*, const char*>> stored;
        std::vector<std::pair<const char*, const char*>> typed;  // in the order Enter takes
        bool wraps;  // Enter in the last box goes back to the first
        double handedBack;
    } cases[] = {
        {"k-value",
         "DeR",
         "K",
         "H_K",
         {{"K", "200"}, {"MRSG", ""}, {"MRSB", ""}, {"SBD", ""}, {"SGD", ""}, {"LS", ""}},
         {{"MRSG", "7000"}, {"MRSB", "20000"}, {"SBD", "6"}, {"SGD", "5"}, {"LS", "1"}},
         true,
         *kv::calc::CompositeKValue(7000, 20000, 6, 5, 1)},  // shown 125.1, every digit back
        {"joint and crack factor",
         "OvAP",
         "ACPCFJC",
         "FjcHelp",
         With(kCounts, {{"ACPCFJC", "0.5"}, {"APDETJTS", ""}, {"APDETCRKS", ""}}),
         {{"APDETJTS", "20"}, {"APDETCRKS", "10"}, {"APDETPNCH", "0"}, {"APDETEXP", "0"}},
         true,
         1 - 0.00232 * 30},  // shown 0.93, handed back with every digit
        {"SNeff from deflection",
         "OvAA",
         "NDTEFFSN",
         "SNHelp",
         {{"NDTEFFD", ""}, {"NDTEFFEP2", ""}, {"NDTEFFSN", "2.8"}},
         {{"NDTEFFD", "12"}, {"NDTEFFEP2", "100000"}},
         true,
         0.0045 * 12 * std::cbrt(100000.0)},  // shown 2.51, handed back with every digit
        {"traffic factors",
         "TrTr",
         "TrInRESAL",
         "H_TrFa",
         {{"TrInRESAL", "1.2"}, {"TrInFESAL", "0.8"}},
         {{"TrInRESAL", "2.5"}, {"TrInFESAL", "0.9"}},
         false,
         2.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [name, text] : c.stored) store(name, text);
        kv::screens::Form* caller = open(c.caller);
        ASSERT_NE(caller, nullptr);
        ASSERT_NO_FATAL_FAILURE(helpOn(caller, c.field));
        kv::screens::Form* help = waitFor(c.window);
        ASSERT_NE(help, nullptr);
        ASSERT_NO_FATAL_FAILURE(runQueued(help));
        ASSERT_NO_FATAL_FAILURE(clickOn(boxOf(help, c.typed.front().first)));
        for (std::size_t i = 0; i < c.typed.size(); ++i) {
            QLineEdit* box = boxOf(help, c.typed[i].first);
            ASSERT_EQ(QApplication::focusWidget(), box) << c.typed[i].first;
            box->selectAll();
            typeAtWindow(c.typed[i].second);
            keyAtWindow(Qt::Key_Return);
            ASSERT_NO_FATAL_FAILURE(runQueued(help));
            ASSERT_TRUE(isOpen(c.window)) << "closed by Enter in " << c.typed[i].first;
            // The next box; from the last one the first again (a group of boxes) or OK.
            QWidget* next = okButtonOf(help);
            if (i + 1 < c.typed.size()) {
                next = boxOf(help, c.typed[i + 1].first);
            } else if (c.wraps) {
                next = boxOf(help, c.typed.front().first);
            }
            ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == next; }))
                << "Enter in " << c.typed[i].first << " left the cursor on "
                << (QApplication::focusWidget()
                        ? QApplication::focusWidget()->objectName().toStdString()
                        : std::string("nothing"));
        }
        QPushButton* ok = okButtonOf(help);
        ASSERT_NE(ok, nullptr);
        for (int i = 0; i < 10 && QApplication::focusWidget() != ok; ++i) keyAtWindow(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), ok);
        keyAtWindow(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return !isOpen(c.window); }));
        EXPECT_NEAR(storedNumber(c.field).toDoubleOr(-1), c.handedBack, 1e-9);
        for (const std::string& m : dialogs_.Messages()) ADD_FAILURE() << "told: " << m;
        ASSERT_NO_FATAL_FAILURE(closeAll());
    }
}

// A help opens with the cursor in its box and the box's text selected, so that what is typed
// replaces it.
TEST_F(RefusedHelpEntryTest, AHelpsBoxOpensWithItsTextSelected) {
    const struct {
        const char* what;
        const char* caller;
        const char* field;
        const char* window;
        std::vector<std::pair<const char*, const char*>> stored;
        const char* box;
        const char* typed;
    } cases[] = {
        {"field help", "DeR", "J", "HelpForm", {{"J", "3.2"}}, "TextBox", "3.8"},
        {"traffic input help",
         "TrTr",
         "TrInADTT",
         "H_TrIn",
         {{"TrInADTT", "2000"}},
         "TrInADTT",
         "2000"},
        {"k-value", "DeR", "K", "H_K", With(kKInputs, {{"K", "87.6"}}), "MRSG", "4000"},
        {"joint and crack factor", "OvAP", "ACPCFJC", "FjcHelp",
         With(kCounts, {{"ACPCFJC", "0.93"}}), "APDETJTS", "30"},
        {"SNeff from deflection",
         "OvAA",
         "NDTEFFSN",
         "SNHelp",
         {{"NDTEFFD", "12"}, {"NDTEFFEP2", "100000"}, {"NDTEFFSN", "2.8"}},
         "NDTEFFD",
         "10"},
        {"structural number help", "DeF", "SN", "H_SN", {{"SN", "3"}}, "TextBox", "4.5"},
        {"AC overlay layer coefficient chart",
         "OvAA",
         "ACACOLLC",
         "H_ACACOLLC",
         {{"ACACOLLC", "0.30"}},
         "TextBox",
         "0.40"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [name, text] : c.stored) store(name, text);
        kv::screens::Form* caller = open(c.caller);
        ASSERT_NE(caller, nullptr);
        ASSERT_NO_FATAL_FAILURE(helpOn(caller, c.field));
        kv::screens::Form* help = waitFor(c.window);
        ASSERT_NE(help, nullptr);
        ASSERT_NO_FATAL_FAILURE(runQueued(help));
        QLineEdit* box = boxOf(help, c.box);
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == box; }));
        ASSERT_FALSE(box->text().isEmpty());
        EXPECT_EQ(box->selectedText(), box->text());
        typeAtWindow(c.typed);
        EXPECT_EQ(box->text(), c.typed);
        ASSERT_NO_FATAL_FAILURE(closeAll());
    }
}

}  // namespace

namespace {

// A command run while a value is typed in a help or calculator and not yet left: File > Save
// (over a new project, through its file dialog), File > Save As, File > Print, and a window
// switch (a click on the caller's frame, then Window > the help again).
enum class Command { Save, SaveAs, Print, WindowSwitch };
const std::pair<Command, const char*> kCommands[] = {{Command::Save, "File > Save"},
                                                     {Command::SaveAs, "File > Save As"},
                                                     {Command::Print, "File > Print"},
                                                     {Command::WindowSwitch, "a window switch"}};

// A help with a value typed into one of its boxes; `variable` is what the help changes (its
// target, or the input the box stores).
struct TypedHelp {
    const char* what;
    const char* caller;
    const char* field;
    bool cell;
    const char* window;
    std::vector<std::pair<const char*, const char*>> stored;  // English values
    const char* box;
    const char* typed;  // in the units shown
    const char* variable;
    bool metric = false;
};

std::vector<TypedHelp> TypedHelps() {
    return {
        {"k-value, metric", "DeR", "K", false, "H_K", With(kKInputs, {{"K", "87.6"}}), "MRSG",
         "41.37", "K", true},
        {"k-value from the existing rigid pavement", "ExR", "EXISTK", false, "H_K",
         With(kKInputs, {{"EXISTK", "87.6"}}), "MRSG", "5000", "EXISTK"},
        {"structural number help",
         "DeF",
         "SN",
         false,
         "H_SN",
         {{"SN", "3"}},
         "TextBox",
         "4.5",
         "SN"},
        {"AC overlay layer coefficient chart",
         "OvAA",
         "ACACOLLC",
         false,
         "H_ACACOLLC",
         {{"ACACOLLC", "0.30"}},
         "TextBox",
         "0.42",
         "ACACOLLC"},
        {"layer coefficient chart",
         "LayDet",
         "LDLayerCoef",
         true,
         "H_LDLayerCoef",
         {},
         "TextBox",
         "0.42",
         "LDLayerCoef"},
        {"field help", "DeR", "J", false, "HelpForm", {{"J", "3.2"}}, "TextBox", "3.8", "J"},
        {"grid cell help",
         "TrAx",
         "AxleWeight",
         true,
         "HelpGrid",
         {},
         "TextBox",
         "20",
         "AxleWeight"},
        {"SNeff from deflection",
         "OvAA",
         "NDTEFFSN",
         false,
         "SNHelp",
         {{"NDTEFFD", "12"}, {"NDTEFFEP2", "100000"}, {"NDTEFFSN", "2.8"}},
         "NDTEFFD",
         "10",
         "NDTEFFD"},
        {"joint and crack factor", "OvAP", "ACPCFJC", false, "FjcHelp",
         With(kCounts, {{"ACPCFJC", "0.93"}}), "APDETJTS", "30", "APDETJTS"},
        {"soil resilient modulus",
         "DeF",
         "RM",
         false,
         "H_SRM",
         {{"RM", "4000"}, {"CBR", ""}, {"RVAL", ""}},
         "CBR",
         "10",
         "CBR"},
        {"lane and direction help",
         "TrFa",
         "TRLANDIS",
         false,
         "H_TrDLD",
         {{"TRFACTYPE", "2"}, {"TRWAY", "2"}, {"TRLANDIS", "90"}, {"TRDIRDIS", "50"}},
         "TRDIRDIS",
         "60",
         "TRDIRDIS"},
        {"traffic input help",
         "TrTr",
         "TrInADTT",
         false,
         "H_TrIn",
         {{"TrInADTT", "2000"}},
         "TrInADTT",
         "2500",
         "TrInADTT"},
        {"traffic factor help",
         "TrTr",
         "TrInRESAL",
         false,
         "H_TrFa",
         {{"TrInRESAL", "1.2"}, {"TrInFESAL", "0.8"}},
         "TrInRESAL",
         "2.5",
         "TrInRESAL"},
    };
}

class HelpCommandTest : public RefusedHelpEntryTest {
  protected:
    // What the steps leave: the variable's stored number and the caller's status.
    struct Outcome {
        std::string before;  // the variable's stored number before the help opened
        std::string value;
        QString status;
        bool operator==(const Outcome& o) const { return value == o.value && status == o.status; }
    };
    static HelpBox asBox(const TypedHelp& c) {
        return {c.what, c.caller, c.field, c.cell, c.window, c.stored, c.box, nullptr, c.variable};
    }
    std::string projectFile(const char* name) {
        ++files_;
        return kv::sys::ProgramFolder() + "/Projects/" + name + std::to_string(files_) + ".kvl";
    }
    // Runs the command and lets what it queued run.
    void run(Command command, kv::screens::Form* caller, kv::screens::Form* help) {
        switch (command) {
            case Command::Save:
            case Command::SaveAs:
                // A new project has no file yet: Save asks for one as Save As does.
                dialogs_.inputs.push_back(projectFile("typed"));
                ASSERT_NO_FATAL_FAILURE(chooseMenu(
                    "MenuFile", command == Command::Save ? "MenuFileSave" : "MenuFileSaveAs"));
                break;
            case Command::Print:
                dialogs_.answers.assign(4, kv::sys::Answer::OK);
                ASSERT_NO_FATAL_FAILURE(chooseMenu("MenuFile", "MenuFilePrint"));
                break;
            case Command::WindowSwitch: {
                QMdiSubWindow* frame = caller->subWindow();
                ASSERT_NE(frame, nullptr);
                QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(frame->width() / 2, 8));
                ASSERT_TRUE(waitUntil([&] {
                    return kv::screens::WindowRegistry::instance().activeForm() == caller;
                }));
                ASSERT_NO_FATAL_FAILURE(runQueued(caller));
                ASSERT_NO_FATAL_FAILURE(chooseWindow(help->windowTitle()));
                ASSERT_TRUE(waitUntil(
                    [&] { return kv::screens::WindowRegistry::instance().activeForm() == help; }));
                break;
            }
        }
        QApplication::processEvents();
        ASSERT_NO_FATAL_FAILURE(runQueued(help));
    }
    // Stores the case's values, opens the help from its caller, types into its box, runs the
    // command (none: nullopt), closes the help by OK and gives what that leaves.
    Outcome typeThenOk(const TypedHelp& c, std::optional<Command> command) {
        Outcome outcome;
        if (c.metric) chooseMenu("MenuUnits", "MenuUnitsMetric");
        const int units = kv::store::MetricFlag;
        kv::store::MetricFlag = 0;
        for (const auto& [name, text] : c.stored) store(name, text);
        kv::store::MetricFlag = units;
        kv::screens::Form* caller = open(c.caller);
        EXPECT_NE(caller, nullptr);
        if (!caller) return outcome;
        const Variant row = c.cell ? Variant(1) : Null;
        outcome.before = raw(c.variable, row, c.cell ? dim2(caller) : Null);
        const QPointer<kv::screens::Form> help = openHelp(asBox(c), caller);
        EXPECT_NE(help, nullptr) << c.window;
        if (!help) return outcome;
        QLineEdit* box = boxOf(help, c.box);
        EXPECT_NE(box, nullptr) << c.box;
        if (!box) return outcome;
        typeOver(box, c.typed);
        dialogs_.calls.clear();
        if (command) {
            run(*command, caller, help);
            EXPECT_TRUE(isOpen(c.window)) << "the command closed the help";
            if (!help) return outcome;
            EXPECT_EQ(kv::screens::WindowRegistry::instance().activeForm(), help.data())
                << "the help stays in front";
            // The command's own answer aside, nothing is told.
            for (const std::string& m : dialogs_.Messages()) {
                if (*command != Command::Print) ADD_FAILURE() << "told: " << m;
            }
            dialogs_.calls.clear();
        }
        kv::screens::WindowRegistry::instance().activate(help);
        closeHelpBy(help, Closing::Ok);
        EXPECT_TRUE(waitUntil([&] { return !isOpen(c.window); })) << "OK closes the help";
        runQueued(caller);
        for (const std::string& m : dialogs_.Messages()) ADD_FAILURE() << "told at OK: " << m;
        outcome.value = raw(c.variable, row, c.cell ? dim2(caller) : Null);
        outcome.status = statusOf(caller);
        return outcome;
    }
    void backToEnglish() {
        if (kv::store::MetricFlag != 0) chooseMenu("MenuUnits", "MenuUnitsEnglish");
    }
    int files_ = 0;
};

// A value typed in a help or calculator and not yet left is taken by every command first, with
// its checks, as leaving its box takes it: the command finds it, and OK afterwards leaves the
// same value and status as OK alone.
TEST_F(HelpCommandTest, EveryCommandTakesAValueTypedInAHelpFirst) {
    for (const TypedHelp& c : TypedHelps()) {
        SCOPED_TRACE(std::string(c.what) + " from " + c.caller + ", " + c.typed + " typed in " +
                     c.box);
        const Outcome alone = typeThenOk(c, std::nullopt);
        EXPECT_NE(alone.value, alone.before) << "the value typed changes the variable";
        ASSERT_NO_FATAL_FAILURE(closeAll());
        ASSERT_NO_FATAL_FAILURE(backToEnglish());
        for (const auto& [command, how] : kCommands) {
            SCOPED_TRACE(how);
            ASSERT_TRUE(kv::store::NewProject());
            kv::store::MetricFlag = 0;
            const Outcome after = typeThenOk(c, command);
            EXPECT_EQ(after.value, alone.value) << "the value typed";
            EXPECT_EQ(after.status, alone.status);
            ASSERT_NO_FATAL_FAILURE(closeAll());
            ASSERT_NO_FATAL_FAILURE(backToEnglish());
        }
        ASSERT_TRUE(kv::store::NewProject());
        kv::store::MetricFlag = 0;
    }
}

// An entry the help refuses is told with the field's message before the command runs, and the
// command does not go on: nothing is saved, printed or switched to, and the help holds its box.
TEST_F(HelpCommandTest, ACommandStopsAtAnEntryTheHelpRefuses) {
    const struct {
        const char* what;
        const char* caller;
        const char* field;
        const char* window;
        std::vector<std::pair<const char*, const char*>> stored;
        const char* box;
        const char* typed;
    } cases[] = {
        {"k-value", "DeR", "K", "H_K", With(kKInputs, {{"K", "87.6"}}), "MRSG", "200000"},
        {"structural number help", "DeF", "SN", "H_SN", {{"SN", "3"}}, "TextBox", "20"},
        {"field help", "DeR", "J", "HelpForm", {{"J", "3.2"}}, "TextBox", "abc"},
    };
    for (const auto& c : cases) {
        for (const auto& [command, how] : kCommands) {
            SCOPED_TRACE(std::string(c.what) + ", " + how);
            for (const auto& [name, text] : c.stored) store(name, text);
            kv::screens::Form* caller = open(c.caller);
            ASSERT_NE(caller, nullptr);
            const QString statusBefore = statusOf(caller);
            const HelpBox box{c.what,   c.caller, c.field, false,  c.window,
                              c.stored, c.box,    nullptr, c.field};
            kv::screens::Form* help = openHelp(box, caller);
            ASSERT_NE(help, nullptr);
            QLineEdit* edit = boxOf(help, c.box);
            ASSERT_NE(edit, nullptr);
            const QString accepted = edit->text();
            ASSERT_NO_FATAL_FAILURE(typeOver(edit, c.typed));
            dialogs_.calls.clear();
            const std::string file = projectFile("refused");
            dialogs_.inputs.push_back(file);
            dialogs_.answers = {kv::sys::Answer::OK};

            switch (command) {
                case Command::Save:
                    ASSERT_NO_FATAL_FAILURE(chooseMenu("MenuFile", "MenuFileSave"));
                    break;
                case Command::SaveAs:
                    ASSERT_NO_FATAL_FAILURE(chooseMenu("MenuFile", "MenuFileSaveAs"));
                    break;
                case Command::Print:
                    ASSERT_NO_FATAL_FAILURE(chooseMenu("MenuFile", "MenuFilePrint"));
                    break;
                case Command::WindowSwitch: {
                    QMdiSubWindow* frame = caller->subWindow();
                    QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(frame->width() / 2, 8));
                    break;
                }
            }
            ASSERT_NO_FATAL_FAILURE(runQueued(help));

            ASSERT_EQ(dialogs_.calls.size(), 1u) << "only the field's message";
            EXPECT_EQ(dialogs_.calls[0].kind, kv::sys::ScriptedDialogs::Call::Kind::MsgBox);
            EXPECT_TRUE(dialogs_.calls[0].text == kv::screens::kMsgNotNumeric ||
                        dialogs_.calls[0].text.rfind(kv::screens::kMsgOutOfRange, 0) == 0)
                << dialogs_.calls[0].text;
            EXPECT_FALSE(std::filesystem::exists(file)) << "saved";
            EXPECT_EQ(kv::screens::WindowRegistry::instance().activeForm(), help);
            EXPECT_EQ(edit->text(), accepted);
            EXPECT_EQ(QApplication::focusWidget(), edit) << "the cursor is not in the box";
            EXPECT_EQ(statusOf(caller), statusBefore);
            dialogs_.inputs.clear();
            ASSERT_NO_FATAL_FAILURE(closeAll());
        }
    }
}

}  // namespace
