// Every help and calculator closes by one rule, and hands back what it shows: OK, its close box
// and Esc each hand back the value being typed in it, and a calculator whose inputs the user only
// passed through shows the field's own value and hands back nothing, recomputing nothing. The helps
// are opened from their fields with F1 under the program's main window.
#include <QPushButton>

#include "help_fixture.h"

namespace {

using kv::vb::Null;
using kv::vb::Variant;
using kvtest::HelpHandBackTest;

// How a help window is closed.
using kvtest::Closing;

// One help or calculator: the field it is opened for with F1 (a cell of row 1 when `cell`), the
// values stored first, the boxes entered in it, the box the user types into last, the cursor left
// there, and the value the caller's target holds afterwards however the window is closed.
struct ClosedHelp {
    const char* what;
    const char* caller;
    const char* field;
    bool cell;
    const char* window;
    std::vector<std::pair<const char*, const char*>> stored;
    std::vector<std::pair<const char*, const char*>> entered;
    const char* box;  // nullptr: nothing typed
    const char* typed;
    const char* target;
    double handedBack;
};

// Handed-back values: the typed value itself, or what the window computes from it (the soil
// modulus of CBR 10, the k of MRSG 3000, SNeff of 12 in over 100,000 psi and the joint factor of
// 20 joints as the windows' own tests give them); -1 for a target left empty.
const ClosedHelp kClosedHelps[] = {
    {"field help", "DeR", "J", false, "HelpForm", {{"J", "3.2"}}, {}, "TextBox", "3.8", "J", 3.8},
    {"grid cell help",
     "TrAx",
     "AxleWeight",
     true,
     "HelpGrid",
     {},
     {},
     "TextBox",
     "20",
     "AxleWeight",
     20},
    {"lane and direction help",
     "TrFa",
     "TRLANDIS",
     false,
     "H_TrDLD",
     {{"TRFACTYPE", "2"}, {"TRWAY", "2"}, {"TRLANDIS", "100"}, {"TRDIRDIS", ""}},
     {{"TRLANDIS", "90"}},
     "TRDIRDIS",
     "50",
     "TRDIRDIS",
     50},
    {"traffic input help",
     "TrTr",
     "TrInADTT",
     false,
     "H_TrIn",
     {{"TrInADTT", ""}},
     {},
     "TrInADTT",
     "1500",
     "TrInADTT",
     1500},
    {"traffic factor help",
     "TrTr",
     "TrInRESAL",
     false,
     "H_TrFa",
     {{"TrInRESAL", ""}},
     {},
     "TrInRESAL",
     "1.2",
     "TrInRESAL",
     1.2},
    {"soil resilient modulus",
     "DeF",
     "RM",
     false,
     "H_SRM",
     {{"RM", "4000"}, {"CBR", ""}},
     {},
     "CBR",
     "10",
     "RM",
     9388.7},
    {"k-value",
     "DeR",
     "K",
     false,
     "H_K",
     {{"K", "72"}, {"MRSG", ""}},
     {},
     "MRSG",
     "3000",
     "K",
     3000 / 19.4},
    {"structural number help",
     "DeF",
     "SN",
     false,
     "H_SN",
     {{"SN", "3"}},
     {},
     "TextBox",
     "4.5",
     "SN",
     4.5},
    {"layer coefficient chart",
     "LayDet",
     "LDLayerCoef",
     true,
     "H_LDLayerCoef",
     {},
     {},
     "TextBox",
     "0.40",
     "LDLayerCoef",
     0.40},
    {"AC overlay layer coefficient chart",
     "OvAA",
     "ACACOLLC",
     false,
     "H_ACACOLLC",
     {{"ACACOLLC", "0.3"}},
     {},
     "TextBox",
     "0.40",
     "ACACOLLC",
     0.40},
    {"SNeff from deflection",
     "OvAA",
     "NDTEFFSN",
     false,
     "SNHelp",
     {{"NDTEFFEP2", "100000"}, {"NDTEFFD", ""}, {"NDTEFFSN", ""}},
     {},
     "NDTEFFD",
     "12",
     "NDTEFFSN",
     2.50646},
    {"joint and crack factor",
     "OvAP",
     "ACPCFJC",
     false,
     "FjcHelp",
     {{"APDETJTS", ""}, {"APDETCRKS", ""}, {"APDETEXP", ""}, {"APDETPNCH", ""}},
     {},
     "APDETJTS",
     "20",
     "ACPCFJC",
     0.95},
    {"condition survey, a layer entered: the estimate gets the total its rows show",
     "OvAA",
     "CONDEFFSN",
     false,
     "SNCHELP",
     {{"CONDEFFSN", ""}},
     {},
     nullptr,
     nullptr,
     "CONDEFFSN",
     3.04},
};

class HelpCloseRuleTest : public HelpHandBackTest {
  protected:
    void closeBy(kv::screens::Form* help, Closing closing) {
        ASSERT_NO_FATAL_FAILURE(closeHelpBy(help, closing));
    }
    // The target's stored English number (row 1 of a grid column, with the caller's Dim2).
    static double target(const ClosedHelp& c, kv::screens::Form* caller) {
        const Variant row = c.cell ? Variant(1) : Null;
        const Variant d2 = c.cell ? dim2(caller) : Null;
        return kv::store::GetProjectRawRValueAt(c.target, row, d2).toDoubleOr(-1);
    }
};

// OK, the close box and Esc close every help and calculator by one rule: each hands back what
// the window shows, the value being typed in it included.
TEST_F(HelpCloseRuleTest, OkTheCloseBoxAndEscHandBackWhatTheHelpShows) {
    const std::pair<Closing, const char*> closings[] = {
        {Closing::Ok, "OK"}, {Closing::CloseBox, "close box"}, {Closing::Esc, "Esc"}};
    for (const ClosedHelp& c : kClosedHelps) {
        for (const auto& [closing, how] : closings) {
            SCOPED_TRACE(std::string(c.what) + ", closed by " + how);
            const bool survey = QString(c.window) == "SNCHELP";
            if (survey) {
                storeTwoLayers();
                for (const char* column :
                     {"EXISTMAT", "EXISTLT", "EXISTDC", "ACSURFLC", "EXISTEFSN"})
                    kv::store::SetProjectValue(column, Variant(3), Null, Null);
            }
            for (const auto& [name, text] : c.stored) store(name, text);
            kv::screens::Form* caller = open(c.caller);
            ASSERT_NE(caller, nullptr);
            if (c.cell) {
                ASSERT_NO_FATAL_FAILURE(helpOnCell(caller, c.field, 1));
            } else {
                ASSERT_NO_FATAL_FAILURE(helpOn(caller, c.field));
            }
            kv::screens::Form* help = waitFor(c.window);
            ASSERT_NE(help, nullptr) << c.window;
            ASSERT_NO_FATAL_FAILURE(runQueued(help));
            for (const auto& [name, text] : c.entered) {
                ASSERT_NO_FATAL_FAILURE(typeOver(boxOf(help, name), text));
                keyAtWindow(Qt::Key_Tab);
            }
            // The survey's third layer: 5 in, m 1.0, a 0.12.
            if (survey) {
                kv::screens::Grid* layers = gridOf(help);
                ASSERT_NE(layers, nullptr);
                const std::pair<const char*, const char*> cells[] = {
                    {"EXISTLT", "5"}, {"EXISTDC", "1.0"}, {"ACSURFLC", "0.12"}};
                for (const auto& [column, text] : cells)
                    ASSERT_NO_FATAL_FAILURE(enterCell(layers, 3, columnOf(layers, column), text));
            }
            if (c.box) ASSERT_NO_FATAL_FAILURE(typeOver(boxOf(help, c.box), c.typed));
            ASSERT_NO_FATAL_FAILURE(closeBy(help, closing));
            ASSERT_TRUE(waitUntil([&] { return !isOpen(c.window); }));
            EXPECT_NEAR(target(c, caller), c.handedBack, 0.005 + 1e-4 * c.handedBack);
            for (const auto& [name, text] : c.entered) {
                EXPECT_NEAR(storedNumber(name).toDoubleOr(-1), QString(text).toDouble(), 1e-9)
                    << name;
            }
            for (const std::string& m : dialogs_.Messages()) ADD_FAILURE() << "message: " << m;
            ASSERT_NO_FATAL_FAILURE(closeAll());
        }
    }
}

// A calculator with inputs it remembers, opened again over a target that holds another value:
// it shows the field's own value, and with the cursor passed through each input without typing,
// OK hands back nothing and recomputes nothing.
TEST_F(HelpCloseRuleTest, ACalculatorWhoseInputsArePassedThroughHandsBackWhatItShowed) {
    const struct {
        const char* what;
        const char* caller;
        const char* field;
        const char* window;
        std::vector<std::pair<const char*, const char*>> stored;
        std::vector<const char*> inputs;  // clicked into and left with Tab, untouched
        const char* shownBox;
        const char* shown;
        const char* target;
        double handedBack;
    } cases[] = {
        {"soil modulus for the existing flexible pavement",
         "ExF",
         "EXISTRM",
         "H_SRM",
         {{"EXISTRM", "4000"}, {"CBR", "10"}, {"RVAL", ""}, {"V", "9388.7"}},
         {"CBR", "RVAL"},
         "V",
         "4,000.0",
         "EXISTRM",
         4000},
        {"soil modulus for the AC overlay of fractured PCC",
         "OvAFP",
         "EXISTRM2",
         "H_SRM",
         {{"EXISTRM2", "4000"}, {"CBR", "10"}, {"RVAL", ""}, {"V", "9388.7"}},
         {"CBR", "RVAL"},
         "V",
         "4,000.0",
         "EXISTRM2",
         4000},
        {"soil modulus for the flexible design",
         "DeF",
         "RM",
         "H_SRM",
         {{"RM", "4000"}, {"CBR", "10"}, {"RVAL", ""}, {"V", "9388.7"}},
         {"CBR", "RVAL"},
         "V",
         "4,000.0",
         "RM",
         4000},
        {"k-value",
         "DeR",
         "K",
         "H_K",
         {{"K", "72"}, {"MRSG", "3000"}},
         {"MRSG", "MRSB", "SBD", "SGD", "LS"},
         "K",
         "72.0",
         "K",
         72},
        {"SNeff from deflection",
         "OvAA",
         "NDTEFFSN",
         "SNHelp",
         {{"NDTEFFD", "12"}, {"NDTEFFEP2", "100000"}, {"NDTEFFSN", "3"}},
         {"NDTEFFD", "NDTEFFEP2"},
         "NDTEFFSN",
         "3.00",
         "NDTEFFSN",
         3},
        {"joint and crack factor",
         "OvBP",
         "BOLFJC",
         "FjcHelp",
         {{"APDETJTS", "10"}, {"APDETCRKS", "5"}, {"APDETEXP", "2"}, {"BOLFJC", "1"}},
         {"APDETJTS", "APDETCRKS", "APDETPNCH", "APDETEXP"},
         "APBOLFJC",
         "1.00",
         "BOLFJC",
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [name, text] : c.stored) store(name, text);
        kv::screens::Form* caller = open(c.caller);
        ASSERT_NE(caller, nullptr);
        ASSERT_NO_FATAL_FAILURE(helpOn(caller, c.field));
        kv::screens::Form* calculator = waitFor(c.window);
        ASSERT_NE(calculator, nullptr) << c.window;
        ASSERT_NO_FATAL_FAILURE(runQueued(calculator));
        ASSERT_TRUE(waitUntil([&] { return boxOf(calculator, c.shownBox)->text() == c.shown; }))
            << boxOf(calculator, c.shownBox)->text().toStdString();
        for (const char* input : c.inputs) {
            ASSERT_NO_FATAL_FAILURE(clickOn(boxOf(calculator, input)));
            keyAtWindow(Qt::Key_Tab);
        }
        EXPECT_EQ(boxOf(calculator, c.shownBox)->text(), c.shown);
        ASSERT_NO_FATAL_FAILURE(closeBy(calculator, Closing::Ok));
        ASSERT_TRUE(waitUntil([&] { return !isOpen(c.window); }));
        EXPECT_NEAR(storedNumber(c.target).toDoubleOr(-1), c.handedBack, 0.005);
        for (const std::string& m : dialogs_.Messages()) ADD_FAILURE() << "message: " << m;
        ASSERT_NO_FATAL_FAILURE(closeAll());
    }
}

}  // namespace
