// Every help and calculator that hands a value back stores it whether its caller is still open
// or was closed by its close box before OK: the field stores what the help showed (the number it
// computed, every digit; or the number typed into it, as typed), through the field's own entry,
// and the caller opened again shows it as it shows it when it stays open. The help stays in front
// with the keyboard in it while it stores into its caller, open or closed, and when its caller
// closes.
#include <QPushButton>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "calc/composite_k.h"
#include "calc/distress.h"
#include "design/calculator_texts.h"
#include "design/soil_modulus.h"
#include "help_fixture.h"
#include "platform/db/database.h"
#include "screens/engine_state.h"
#include "screens/results_rule.h"
#include "screens/solve_bindings.h"
#include "screens/window_registry.h"
#include "store/globals.h"
#include "store/project_store.h"

namespace {

using kv::vb::Null;
using kv::vb::Variant;
using kvtest::Closing;

// The stored English number of a variable (of a row from 1); 0 for none.
double Stored(const char* name, int row = 0) {
    return kv::store::GetProjectRawRValueAt(name, row ? Variant(row) : Null, Null).toDoubleOr(0);
}

// The text stored with a variable (of a row from 1, under the second index), as typed for a number
// the user entered; "(none)" for no row.
std::string StoredText(const char* name, const Variant& row = Null, const Variant& dim2 = Null) {
    auto rs = kv::store::ProjectDatabase->OpenRecordset(
        "SELECT SValue FROM Project WHERE Name = ? AND " +
            std::string(row.isNull() ? "Dim1 IS NULL" : "Dim1 = ?") + " AND " +
            std::string(dim2.isNull() ? "Dim2 IS NULL" : "Dim2 = ?"),
        kv::db::RecordsetType::Snapshot, [&] {
            std::vector<Variant> keys = {Variant(name)};
            if (!row.isNull()) keys.push_back(row);
            if (!dim2.isNull()) keys.push_back(dim2);
            return keys;
        }());
    if (rs->Eof()) return "(none)";
    const Variant v = rs->Field("SValue");
    return v.isNull() ? "(empty)" : v.toString();
}

// Empty when the window is the active one, in front in the main window, with the keyboard in
// one of its controls; otherwise what is in front instead.
std::string NotInFront(kv::screens::Form* form) {
    auto& registry = kv::screens::WindowRegistry::instance();
    std::string wrong;
    kv::screens::Form* active = registry.activeForm();
    if (active != form)
        wrong += "active window " + (active ? active->windowName().toStdString() : "none") + "; ";
    QMdiArea* area = registry.mdiArea();
    QMdiSubWindow* front = area ? area->activeSubWindow() : nullptr;
    if (area && (!front || front != form->subWindow())) {
        auto* shown = front ? qobject_cast<kv::screens::Form*>(front->widget()) : nullptr;
        wrong += "in front " + (shown ? shown->windowName().toStdString() : "nothing") + "; ";
    }
    QWidget* focused = QApplication::focusWidget();
    if (!focused || kv::screens::formOf(focused) != form) {
        kv::screens::Form* owner = focused ? kv::screens::formOf(focused) : nullptr;
        wrong += "keyboard in " +
                 (focused ? focused->objectName().toStdString() + " of " +
                                (owner ? owner->windowName().toStdString() : "no window")
                          : "nothing");
    }
    return wrong;
}

bool SameNumber(double a, double b) {
    return std::fabs(a - b) <= 1e-12 * std::max(std::fabs(a), std::fabs(b));
}

// One entry the user makes in the help: a box, or a cell of its grid (row from 1).
struct Typed {
    const char* name;
    int row;  // 0: a box
    const char* text;
};

// How the help is opened from its caller.
enum class Opening { F1OnField, F1OnCell, Button, SecondLevel };

// A window that hands a value back.
struct HandBack {
    const char* what;
    const char* window;
    const char* caller;  // the window that serves the field
    Opening opening;
    const char* field;   // the field (cell column) F1 is pressed on, or the opener button
    const char* target;  // the variable that receives the value (row 1 of a cell)
    const char* result;  // the help's box showing what it hands back
    std::vector<std::pair<const char*, const char*>> stored;  // English, before it opens
    std::vector<Typed> typed;
    // The number handed back, from the inputs stored at OK; none: the number typed in result.
    std::function<double()> computed;
};

double LayerSum(const char* a, const char* m, const char* d, int rows) {
    double sum = 0;
    for (int row = 1; row <= rows; ++row) sum += Stored(a, row) * Stored(m, row) * Stored(d, row);
    return sum;
}

double DistressFactor() {
    const double total = kv::calc::DistressTotal({.joints = Stored("APDETJTS"),
                                                  .cracks = Stored("APDETCRKS"),
                                                  .punchouts = Stored("APDETPNCH"),
                                                  .expansion = Stored("APDETEXP")},
                                                 false);
    return kv::calc::JointCrackFactor(total, false).value_or(-1);
}

double CompositeK() {
    return kv::calc::CompositeKValue(Stored("MRSG"), Stored("MRSB"), Stored("SBD"), Stored("SGD"),
                                     Stored("LS"))
        .value_or(-1);
}

const std::vector<HandBack>& HandBacks() {
    static const std::vector<HandBack> kHandBacks = {
        {"SNeff from deflection",
         "SNHelp",
         "OvAA",
         Opening::F1OnField,
         "NDTEFFSN",
         "NDTEFFSN",
         "NDTEFFSN",
         {{"NDTEFFD", "17.75"}, {"NDTEFFEP2", ""}, {"NDTEFFSN", "2"}},
         {{"NDTEFFEP2", 0, "68726"}},
         [] { return 0.0045 * Stored("NDTEFFD") * std::cbrt(Stored("NDTEFFEP2")); }},
        {"condition survey SNeff",
         "SNCHELP",
         "OvAA",
         Opening::F1OnField,
         "CONDEFFSN",
         "CONDEFFSN",
         "SNEFFTOT",
         {{"CONDEFFSN", "2"}},
         {{"EXISTLT", 1, "4.567"}, {"ACSURFLC", 2, "0.13"}},
         [] { return LayerSum("ACSURFLC", "EXISTDC", "EXISTLT", 2); }},
        {"layer thickness determination",
         "LayDet",
         "DeF",
         Opening::Button,
         "Command4",
         "SN",
         "SSN",
         {{"SN", "2"}},
         {{"LDLayerCoef", 1, "0.44"},
          {"LDDrainCoef", 1, "1"},
          {"LDLayerThick", 1, "3.456"},
          {"LDLayerCoef", 2, "0.13"},
          {"LDDrainCoef", 2, "1"},
          {"LDLayerThick", 2, "5.9366"}},
         [] { return LayerSum("LDLayerCoef", "LDDrainCoef", "LDLayerThick", 2); }},
        {"composite k-value",
         "H_K",
         "DeR",
         Opening::F1OnField,
         "K",
         "K",
         "K",
         {{"K", "200"}, {"MRSB", ""}, {"SBD", ""}, {"SGD", ""}, {"LS", ""}},
         {{"MRSG", 0, "3005"},
          {"MRSB", 0, "30000"},
          {"SBD", 0, "6"},
          {"SGD", 0, "5"},
          {"LS", 0, "1"}},
         CompositeK},
        {"soil resilient modulus",
         "H_SRM",
         "DeF",
         Opening::F1OnField,
         "RM",
         "RM",
         "V",
         {{"RM", "5000"}, {"CBR", ""}, {"RVAL", ""}},
         {{"CBR", 0, "7.3"}},
         [] {
             const auto m = kv::design::SoilModulusFromCbrRValue(Stored("CBR"), 0, false);
             return m ? m->chosen : -1;
         }},
        {"joint and crack factor",
         "FjcHelp",
         "OvBP",
         Opening::F1OnField,
         "BOLFJC",
         "BOLFJC",
         "APBOLFJC",
         {{"BOLFJC", "1"}},
         {{"APDETJTS", 0, "23"}},
         DistressFactor},
        {"field help",
         "HelpForm",
         "DeR",
         Opening::F1OnField,
         "J",
         "J",
         "TextBox",
         {{"J", "3.2"}},
         {{"TextBox", 0, "3.8"}},
         nullptr},
        {"grid cell help",
         "HelpGrid",
         "TrAx",
         Opening::F1OnCell,
         "AxleWeight",
         "AxleWeight",
         "TextBox",
         {},
         {{"TextBox", 0, "20"}},
         nullptr},
        {"lane and direction help",
         "H_TrDLD",
         "TrFa",
         Opening::F1OnField,
         "TRLANDIS",
         "TRDIRDIS",
         "TRDIRDIS",
         {{"TRFACTYPE", "2"}, {"TRWAY", "2"}, {"TRLANDIS", "100"}, {"TRDIRDIS", ""}},
         {{"TRDIRDIS", 0, "50"}},
         nullptr},
        {"traffic input help",
         "H_TrIn",
         "TrTr",
         Opening::F1OnField,
         "TrInADTT",
         "TrInADTT",
         "TrInADTT",
         {{"TrInADTT", ""}},
         {{"TrInADTT", 0, "1500"}},
         nullptr},
        {"traffic factor help",
         "H_TrFa",
         "TrTr",
         Opening::F1OnField,
         "TrInRESAL",
         "TrInRESAL",
         "TrInRESAL",
         {{"TrInRESAL", ""}},
         {{"TrInRESAL", 0, "1.2"}},
         nullptr},
        {"structural number help",
         "H_SN",
         "DeF",
         Opening::F1OnField,
         "SN",
         "SN",
         "TextBox",
         {{"SN", "3"}},
         {{"TextBox", 0, "4.5"}},
         nullptr},
        {"layer coefficient chart",
         "H_LDLayerCoef",
         "LayDet",
         Opening::F1OnCell,
         "LDLayerCoef",
         "LDLayerCoef",
         "TextBox",
         {},
         {{"TextBox", 0, "0.40"}},
         nullptr},
        {"AC overlay layer coefficient chart",
         "H_ACACOLLC",
         "OvAA",
         Opening::F1OnField,
         "ACACOLLC",
         "ACACOLLC",
         "TextBox",
         {{"ACACOLLC", "0.3"}},
         {{"TextBox", 0, "0.40"}},
         nullptr},
        {"k-value input's own help",
         "H_SRMII",
         "H_K",
         Opening::SecondLevel,
         "SBD",
         "SBD",
         "TextBox",
         {{"K", "200"}, {"SBD", "6"}},
         {{"TextBox", 0, "8"}},
         nullptr},
    };
    return kHandBacks;
}

// What the caller shows of the target: its box, or the cell of row 1 of its grid.
QString ShownBy(kv::screens::Form* caller, const HandBack& h) {
    if (h.opening == Opening::F1OnCell) {
        kv::screens::Grid* grid = caller->findChild<kv::screens::Grid*>();
        if (!grid) return "(no grid)";
        for (int c = 0; c < grid->columnCount(); ++c) {
            if (grid->dataField(c).compare(h.target, Qt::CaseInsensitive) == 0)
                return grid->model()->index(0, c).data().toString();
        }
        return "(no column)";
    }
    auto* box = qobject_cast<QLineEdit*>(caller->controlByTag(h.target));
    return box ? box->text() : "(no box)";
}

class HandBackClosedCallerTest : public kvtest::HelpHandBackTest {
  protected:
    // Opens the help from its caller as the user does.
    kv::screens::Form* openFrom(kv::screens::Form* caller, const HandBack& h) {
        switch (h.opening) {
            case Opening::F1OnField:
                return openHelpOf(caller, h.field, false, h.window);
            case Opening::F1OnCell:
                return openHelpOf(caller, h.field, true, h.window);
            case Opening::SecondLevel: {
                // The caller is the k-value calculator, opened from the rigid design's k.
                kv::screens::Form* k = waitFor("H_K");
                if (!k) return nullptr;
                clickOn(boxOf(k, h.field));
                keyAtWindow(Qt::Key_F1);
                kv::screens::Form* second = waitFor(h.window);
                if (second) runQueued(second);
                return second;
            }
            case Opening::Button:
                break;
        }
        click(caller, h.field);
        kv::screens::Form* help = waitFor(h.window);
        if (help) runQueued(help);
        return help;
    }
    // Opens the caller; the second-level help's caller is opened from the rigid design.
    kv::screens::Form* openCaller(const HandBack& h) {
        if (h.opening != Opening::SecondLevel) return open(h.caller);
        kv::screens::Form* design = open("DeR");
        if (!design) return nullptr;
        return openHelpOf(design, "K", false, h.caller);
    }
    void enterAll(kv::screens::Form* help, const HandBack& h) {
        for (const Typed& t : h.typed) {
            if (t.row == 0) {
                ASSERT_NO_FATAL_FAILURE(typeOver(boxOf(help, t.name), t.text)) << t.name;
                keyAtWindow(Qt::Key_Tab);
            } else {
                kv::screens::Grid* grid = gridOf(help);
                ASSERT_NE(grid, nullptr);
                ASSERT_NO_FATAL_FAILURE(enterCell(grid, t.row, columnOf(grid, t.name), t.text))
                    << t.name;
            }
            ASSERT_NO_FATAL_FAILURE(runQueued(help));
            // The entry went to the caller, open or closed: the help stays in front.
            EXPECT_EQ(NotInFront(help), "") << "after " << t.name << " " << t.text;
        }
    }
    // The target's stored English number (row 1 of a cell, under the caller's Dim2).
    static double target(const HandBack& h, const Variant& cellDim2) {
        const Variant row = h.opening == Opening::F1OnCell ? Variant(1) : Null;
        return kv::store::GetProjectRawRValueAt(h.target, row, cellDim2).toDoubleOr(0);
    }
    void prepare(const HandBack& h) {
        ASSERT_NO_FATAL_FAILURE(closeAll());
        kv::screens::ResetEngineState();
        // The project window is open, as it always is in the program: a caller opened from it
        // returns to it.
        open(kv::shell::kTabFormName);
        for (const auto& [name, text] : h.stored) store(name, text);
        if (QString(h.window) == "SNCHELP") storeTwoLayers();
    }
};

// Every window that hands a value back is in the table, so that none is left out.
TEST_F(HandBackClosedCallerTest, EveryWindowThatHandsAValueBackIsInTheTable) {
    std::set<QString> listed;
    for (const HandBack& h : HandBacks()) listed.insert(h.window);
    auto& registry = kv::screens::WindowRegistry::instance();
    for (const QString& name : registry.registeredNames()) {
        kv::screens::Form* form = registry.load(name);
        ASSERT_NE(form, nullptr) << name.toStdString();
        const bool handsBack = form->isHelpWindow() || name == "LayDet";
        if (handsBack != listed.contains(name))
            ADD_FAILURE() << name.toStdString()
                          << (handsBack ? " hands a value back but is not in the table"
                                        : " is in the table but hands nothing back");
        ASSERT_NO_FATAL_FAILURE(closeAll());
    }
}

TEST_F(HandBackClosedCallerTest, OkStoresWhatTheHelpShowedWhetherOrNotItsCallerIsOpen) {
    for (const HandBack& h : HandBacks()) {
        QString shownWhileOpen;
        double storedWhileOpen = 0;
        for (const bool closeCaller : {false, true}) {
            SCOPED_TRACE(std::string(h.what) + (closeCaller
                                                    ? ", caller closed by its close box before OK"
                                                    : ", caller open at OK"));
            ASSERT_NO_FATAL_FAILURE(prepare(h));
            kv::screens::Form* caller = openCaller(h);
            ASSERT_NE(caller, nullptr) << h.caller;
            kv::screens::Form* help = openFrom(caller, h);
            ASSERT_NE(help, nullptr) << h.window;
            const Variant cellDim2 = h.opening == Opening::F1OnCell ? dim2(caller) : Null;
            if (closeCaller) {
                // Whatever the caller asks as it closes (an unsolved design) is answered Yes. A
                // click on its close box brings it to the front first.
                kv::screens::WindowRegistry::instance().activate(caller);
                ASSERT_NO_FATAL_FAILURE(runQueued(caller));
                ASSERT_NO_FATAL_FAILURE(clickCloseBox(caller));
                ASSERT_TRUE(waitUntil([&] { return !isOpen(h.caller); }));
                ASSERT_TRUE(isOpen(h.window)) << "the help closed with its caller";
                caller = nullptr;
                dialogs_.calls.clear();
                ASSERT_NO_FATAL_FAILURE(runQueued(help));
                // The help the closed window opened comes to the front in its place.
                EXPECT_EQ(NotInFront(help), "") << "after its caller closed";
            }
            ASSERT_NO_FATAL_FAILURE(enterAll(help, h));
            const QString shown = boxOf(help, h.result)->text();
            ASSERT_FALSE(shown.isEmpty()) << "no result shown";
            for (const std::string& m : dialogs_.Messages()) ADD_FAILURE() << "message: " << m;
            dialogs_.calls.clear();
            dialogs_.answers = {kv::sys::Answer::Yes};  // use the structural number
            const double expected =
                h.computed ? h.computed() : QString(h.typed.back().text).toDouble();
            ASSERT_NO_FATAL_FAILURE(closeHelpBy(help, Closing::Ok));
            ASSERT_TRUE(waitUntil([&] { return !isOpen(h.window); }));
            // Only the layer thickness determination asks, whether to use its number.
            const bool asks = QString(h.window) == "LayDet";
            std::vector<std::string> asked;
            if (asks) asked = {kv::design::kMsgUseStructuralNumber};
            EXPECT_EQ(dialogs_.Messages(), asked);
            const double stored = target(h, cellDim2);
            EXPECT_TRUE(SameNumber(stored, expected))
                << stored << " stored, " << expected << " expected, " << shown.toStdString()
                << " shown";
            // A number typed is kept as typed, not in the caller box's format.
            if (!h.computed) {
                const Variant row = h.opening == Opening::F1OnCell ? Variant(1) : Null;
                EXPECT_EQ(StoredText(h.target, row, cellDim2), h.typed.back().text);
            }
            // The caller shows it, opened again when it was closed.
            if (!caller) caller = openCaller(h);
            ASSERT_NE(caller, nullptr) << h.caller;
            ASSERT_NO_FATAL_FAILURE(runQueued(caller));
            if (!closeCaller) {
                shownWhileOpen = ShownBy(caller, h);
                storedWhileOpen = stored;
                continue;
            }
            EXPECT_EQ(stored, storedWhileOpen);
            EXPECT_EQ(ShownBy(caller, h).toStdString(), shownWhileOpen.toStdString());
        }
    }
}

// A value for a window that cannot be opened any more (a hand-over naming no window) is not lost
// in silence: the help's OK tells that it could not be stored, and the field keeps its value.
TEST_F(HandBackClosedCallerTest, AValueWhoseWindowCannotBeOpenedIsTold) {
    store("J", "3.2");
    kv::screens::Form* caller = open("DeR");
    ASSERT_NE(caller, nullptr);
    kv::screens::Form* help = openHelpOf(caller, "J", false, "HelpForm");
    ASSERT_NE(help, nullptr);
    QLineEdit* formName = help->hiddenText("FormName");
    ASSERT_NE(formName, nullptr);
    formName->setText("NoSuchWindow");
    ASSERT_NO_FATAL_FAILURE(closeByBox(caller));
    dialogs_.calls.clear();
    ASSERT_NO_FATAL_FAILURE(typeOver(boxOf(help, "TextBox"), "3.8"));
    ASSERT_NO_FATAL_FAILURE(closeHelpBy(help, Closing::Ok));
    ASSERT_TRUE(waitUntil([&] { return !isOpen("HelpForm"); }));
    const std::vector<std::string> told = {
        kv::store::FailedWriteMessage("J", "the window it goes to is closed and cannot be opened")};
    EXPECT_EQ(dialogs_.Messages(), told);
    EXPECT_TRUE(SameNumber(Stored("J"), 3.2)) << Stored("J");
}

// The lane distribution help from Pavement & Traffic Inputs, the inputs window closed by its
// close box: 90 typed and Tab stores the lane distribution, and the keyboard stays in the help,
// so that 55 typed next goes into the direction distribution and OK stores it.
TEST_F(HandBackClosedCallerTest, TheHelpOfAClosedCallerKeepsTheKeyboardForTheNextBox) {
    for (const auto& [name, text] : std::vector<std::pair<const char*, const char*>>{
             {"TRFACTYPE", "2"}, {"TRWAY", "2"}, {"TRLANDIS", "100"}, {"TRDIRDIS", "50"}})
        store(name, text);
    kv::screens::Form* caller = open("TrFa");
    ASSERT_NE(caller, nullptr);
    kv::screens::Form* help = openHelpOf(caller, "TRLANDIS", false, "H_TrDLD");
    ASSERT_NE(help, nullptr);
    kv::screens::WindowRegistry::instance().activate(caller);
    ASSERT_NO_FATAL_FAILURE(runQueued(caller));
    ASSERT_NO_FATAL_FAILURE(clickCloseBox(caller));
    ASSERT_TRUE(waitUntil([&] { return !isOpen("TrFa"); }));
    ASSERT_NO_FATAL_FAILURE(runQueued(help));
    EXPECT_EQ(NotInFront(help), "") << "after its caller closed";
    // Brought forward by the Window menu, as a user who lost it would.
    ASSERT_NO_FATAL_FAILURE(chooseWindow(help->windowTitle()));
    ASSERT_NO_FATAL_FAILURE(typeOver(boxOf(help, "TRLANDIS"), "90"));
    keyAtWindow(Qt::Key_Tab);
    ASSERT_NO_FATAL_FAILURE(runQueued(help));
    EXPECT_EQ(shownValue("TRLANDIS"), "90");
    EXPECT_EQ(NotInFront(help), "") << "after 90 and Tab";
    typeAtWindow("55");
    ASSERT_NO_FATAL_FAILURE(closeHelpBy(help, Closing::Ok));
    ASSERT_TRUE(waitUntil([&] { return !isOpen("H_TrDLD"); })) << "the help stays open";
    EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{});
    EXPECT_EQ(StoredText("TRLANDIS"), "90");
    EXPECT_EQ(StoredText("TRDIRDIS"), "55");
}

// The modulus of rupture help from the rigid design, the units switched to metric while it is
// open: 4.5 MPa typed goes back as typed, with the design open or closed by its close box, and the
// help keeps the keyboard.
TEST_F(HandBackClosedCallerTest, AMetricNumberTypedGoesBackAsTypedWhetherOrNotItsCallerIsOpen) {
    for (const bool closeCaller : {false, true}) {
        SCOPED_TRACE(closeCaller ? "caller closed" : "caller open");
        ASSERT_NO_FATAL_FAILURE(closeAll());
        open(kv::shell::kTabFormName);
        if (kv::store::MetricFlag != 0)
            ASSERT_NO_FATAL_FAILURE(chooseMenu("MenuUnits", "MenuUnitsEnglish"));
        store("MR", "650");
        kv::screens::Form* caller = open("DeR");
        ASSERT_NE(caller, nullptr);
        kv::screens::Form* help = openHelpOf(caller, "MR", false, "HelpForm");
        ASSERT_NE(help, nullptr);
        ASSERT_NO_FATAL_FAILURE(chooseMenu("MenuUnits", "MenuUnitsMetric"));
        ASSERT_NE(kv::store::MetricFlag, 0);
        if (closeCaller) {
            kv::screens::WindowRegistry::instance().activate(caller);
            ASSERT_NO_FATAL_FAILURE(runQueued(caller));
            ASSERT_NO_FATAL_FAILURE(clickCloseBox(caller));
            ASSERT_TRUE(waitUntil([&] { return !isOpen("DeR"); }));
            ASSERT_NO_FATAL_FAILURE(runQueued(help));
        }
        dialogs_.calls.clear();
        dialogs_.answers.assign(4, kv::sys::Answer::Yes);
        ASSERT_NO_FATAL_FAILURE(typeOver(boxOf(help, "TextBox"), closeCaller ? "4.5" : "4.6"));
        ASSERT_NO_FATAL_FAILURE(closeHelpBy(help, Closing::Ok));
        ASSERT_TRUE(waitUntil([&] { return !isOpen("HelpForm"); }));
        EXPECT_EQ(StoredText("MR"), closeCaller ? "4.5" : "4.6");
        EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{});
        ASSERT_NO_FATAL_FAILURE(chooseMenu("MenuUnits", "MenuUnitsEnglish"));
    }
}

// The balanced flags of the caller's equations (true for a display it does not have).
std::pair<bool, bool> BalancedOf(kv::screens::Form* caller) {
    const auto flag = [&](int label) {
        const bool* f = kv::screens::FormBalancedFlag(caller->screenName(), label);
        return !f || *f;
    };
    return {flag(1), flag(2)};
}

// A help that hands back the very number the field holds (bit for bit) changed nothing: the
// caller neither warns of a changed input nor asks to solve at OK, whether it was open at the
// help's OK or closed before it.
TEST_F(HandBackClosedCallerTest, AValueHandedBackUnchangedLeavesTheCallerBalanced) {
    for (const HandBack& h : HandBacks()) {
        for (const bool closeCaller : {false, true}) {
            SCOPED_TRACE(std::string(h.what) +
                         (closeCaller ? ", caller closed before OK" : ", caller open at OK"));
            // The value handed back once, then the caller as a new session finds it.
            ASSERT_NO_FATAL_FAILURE(prepare(h));
            kv::screens::Form* caller = openCaller(h);
            ASSERT_NE(caller, nullptr) << h.caller;
            kv::screens::Form* help = openFrom(caller, h);
            ASSERT_NE(help, nullptr) << h.window;
            const Variant cellDim2 = h.opening == Opening::F1OnCell ? dim2(caller) : Null;
            ASSERT_NO_FATAL_FAILURE(enterAll(help, h));
            dialogs_.answers = {kv::sys::Answer::Yes};
            ASSERT_NO_FATAL_FAILURE(closeHelpBy(help, Closing::Ok));
            ASSERT_TRUE(waitUntil([&] { return !isOpen(h.window); }));
            const double first = target(h, cellDim2);
            ASSERT_NO_FATAL_FAILURE(closeAll());
            kv::screens::ResetEngineState();
            // The caller's equations as just solved with the value handed back.
            for (kv::screens::EquationBinding* b : kv::screens::EquationBindings()) {
                if (QString(b->screen) == h.caller) kv::screens::RememberSolve(*b, "");
            }

            // The same hand-back again.
            caller = openCaller(h);
            ASSERT_NE(caller, nullptr) << h.caller;
            ASSERT_NO_FATAL_FAILURE(runQueued(caller));
            const QString before = statusOf(caller);
            ASSERT_FALSE(before.contains("WARNING!")) << before.toStdString();
            const std::pair<bool, bool> balanced = BalancedOf(caller);
            help = openFrom(caller, h);
            ASSERT_NE(help, nullptr) << h.window;
            if (closeCaller) {
                ASSERT_NO_FATAL_FAILURE(closeByBox(caller));
                caller = nullptr;
            }
            ASSERT_NO_FATAL_FAILURE(enterAll(help, h));
            dialogs_.calls.clear();
            dialogs_.answers = {kv::sys::Answer::Yes};
            ASSERT_NO_FATAL_FAILURE(closeHelpBy(help, Closing::Ok));
            ASSERT_TRUE(waitUntil([&] { return !isOpen(h.window); }));
            ASSERT_EQ(target(h, cellDim2), first) << "not the same number handed back";
            if (!caller) caller = openCaller(h);
            ASSERT_NE(caller, nullptr) << h.caller;
            ASSERT_NO_FATAL_FAILURE(runQueued(caller));
            EXPECT_EQ(statusOf(caller).toStdString(), before.toStdString());
            EXPECT_EQ(BalancedOf(caller), balanced);
            dialogs_.answers.clear();
        }
    }
}

}  // namespace
