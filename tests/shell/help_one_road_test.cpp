// One way into a field: whatever a help or calculator hands back enters the field that opened it
// exactly as the same value typed into that field and left: the same checks and messages, the
// same store, the same computed boxes and totals, the same status. A value the field refuses is
// refused in the help already, with the field's message, and changes nothing; opened and closed
// untouched, a help changes nothing, a solved screen included. Every help and calculator is closed
// by OK, its close box, Esc and Enter, in English and in metric units; what typing gives is found
// in the same run, from the same starting project.
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>

#include "calc/composite_k.h"
#include "calc/distress.h"
#include "design/design_texts.h"
#include "design/soil_modulus.h"
#include "help_fixture.h"
#include "platform/db/database.h"
#include "screens/results_rule.h"
#include "shell/tab_form.h"
#include "store/globals.h"

namespace {

using kv::vb::Variant;
using kvtest::HelpHandBackTest;

using kvtest::Closing;
enum class Value { Valid, OutOfRange, NotANumber, Untouched };

// One help or calculator. A help whose box is the field's value (`direct`) takes the value
// typed in its box; a calculator takes an input (`input`, a box or a cell of its grid) and shows
// its result in `result`, which is then what typing into the field is compared with.
struct Help {
    const char* what;
    const char* caller;
    const char* field;  // box or grid column of the caller
    int row;            // the grid row of a cell (from 1); 0 for a box
    const char* window;
    kvtest::Gestures::Entries stored;  // English values stored before the caller opens
    const char* solveFor;              // the caller is solved for this box first; nullptr: not
    bool direct;
    const char* box;           // the help's box typed into (direct) or the calculator's input
    bool inputCell;            // the calculator's input is a cell of its grid (row 1)
    const char* result;        // the calculator's result box
    const char* values[2][3];  // [English, metric] x {valid, out of range, no number}; nullptr:
                               // none for this help
    std::vector<const char*> ownVariables;  // what the help stores of its own, not the field's
    // The result goes back with every digit computed, which no typing gives: these variables'
    // stored numbers are compared with the computation (`exact`, English units, from the inputs
    // the help stored) instead of the typed figure.
    std::vector<const char*> exactResults = {};
    double (*exact)() = nullptr;
};

double Stored(const char* name, int row = 0) {
    return kv::store::GetProjectRawRValueAt(name, row ? Variant(row) : kv::vb::Null, kv::vb::Null)
        .toDoubleOr(0);
}

// SNeff = 0.0045 x D x Ep^(1/3).
double SNeffFromDeflection() {
    return 0.0045 * Stored("NDTEFFD") * std::cbrt(Stored("NDTEFFEP2"));
}

// The sum of a x m x D of the condition survey's layers.
double SNeffFromSurvey() {
    double sum = 0;
    for (int row = 1; row <= 2; ++row)
        sum += Stored("ACSURFLC", row) * Stored("EXISTDC", row) * Stored("EXISTLT", row);
    return sum;
}

double CompositeK() {
    return kv::calc::CompositeKValue(Stored("MRSG"), Stored("MRSB"), Stored("SBD"), Stored("SGD"),
                                     Stored("LS"))
        .value_or(-1);
}

double SoilModulus() {
    const auto m = kv::design::SoilModulusFromCbrRValue(Stored("CBR"), Stored("RVAL"), false);
    return m ? m->chosen : -1;
}

double JointCrackFactorOf(bool unbonded) {
    const double total = kv::calc::DistressTotal({.joints = Stored("APDETJTS"),
                                                  .cracks = Stored("APDETCRKS"),
                                                  .punchouts = Stored("APDETPNCH"),
                                                  .expansion = Stored("APDETEXP")},
                                                 unbonded);
    return kv::calc::JointCrackFactor(total, unbonded).value_or(-1);
}

double BondedFactor() {
    return JointCrackFactorOf(false);
}

double UnbondedFactor() {
    return JointCrackFactorOf(true);
}

const kvtest::Gestures::Entries kRigid = {
    {"DEPTH", "10"},   {"RIGREL", "95"}, {"RIGDEV", "0.35"},    {"MR", "650"},
    {"EC", "4050000"}, {"J", "3.2"},     {"K", "150"},          {"C", "1.0"},
    {"RIGPO", "4.5"},  {"RIGPT", "2.5"}, {"RIGE18", "5000000"}, {"MRSG", "3000"},
};
const kvtest::Gestures::Entries kFlexible = {
    {"SN", "5"},       {"FLEXREL", "95"}, {"FLEXDEV", "0.45"},    {"RM", "5000"},
    {"FLEXPO", "4.2"}, {"FLEXPT", "2.5"}, {"FLEXE18", "2838600"}, {"CBR", ""},
    {"RVAL", ""},
};

// Ranges as the program database gives them: Reliability 50-99.99 %, Overall Deviation 0.2-0.6,
// a layer thickness 0-40 in (0-1016 mm), a coefficient 0-1, an axle weight 0-200 kips (0-890
// kN), a lane distribution 1-100 %, ADTT 0-1,000,000, ESAL per truck 0-25, SN 0-15 (0-381).
const Help kHelps[] = {
    {"field help, rigid reliability",
     "DeR",
     "RIGREL",
     0,
     "HelpForm",
     kRigid,
     "DEPTH",
     true,
     "TextBox",
     false,
     nullptr,
     {{"92", "200", "abc"}, {"92", "250", "9x"}},
     {}},
    {"field help, flexible overall deviation",
     "DeF",
     "FLEXDEV",
     0,
     "HelpForm",
     kFlexible,
     "SN",
     true,
     "TextBox",
     false,
     nullptr,
     {{"0.4", "0.9", "1.00y"}, {"0.4", "0.9", "1.00y"}},
     {}},
    {"field help, interest rate on the project window",
     "TabForm",
     "InterestRate",
     0,
     "HelpForm",
     {{"InterestRate", "8"}, {"InflationRate", "4"}},
     nullptr,
     true,
     "TextBox",
     false,
     nullptr,
     {{"10", "30", "abc"}, {"10", "30", "abc"}},
     {}},
    {"grid cell help, existing layer thickness",
     "ExF",
     "EXISTLT",
     3,
     "HelpGrid",
     {},
     nullptr,
     true,
     "TextBox",
     false,
     nullptr,
     {{"3", "50", "abc"}, {"75", "1200", "abc"}},
     {}},
    {"grid cell help, existing layer coefficient",
     "ExF",
     "ACSURFLC",
     1,
     "HelpGrid",
     {},
     nullptr,
     true,
     "TextBox",
     false,
     nullptr,
     {{"0.4", "1.5", "0.9x"}, {"0.4", "1.5", "0.9x"}},
     {}},
    {"grid cell help, axle weight",
     "TrAx",
     "AxleWeight",
     1,
     "HelpGrid",
     {},
     nullptr,
     true,
     "TextBox",
     false,
     nullptr,
     {{"20", "250", "abc"}, {"90", "1000", "abc"}},
     {}},
    {"lane and direction help",
     "TrFa",
     "TRLANDIS",
     0,
     "H_TrDLD",
     {{"TRFACTYPE", "2"}, {"TRWAY", "2"}, {"TRLANDIS", "100"}},
     nullptr,
     true,
     "TRLANDIS",
     false,
     nullptr,
     {{"90", "150", "abc"}, {"90", "150", "abc"}},
     {}},
    {"lane and direction help, direction distribution",
     "TrFa",
     "TRDIRDIS",
     0,
     "H_TrDLD",
     {{"TRFACTYPE", "2"}, {"TRWAY", "2"}, {"TRDIRDIS", "50"}},
     nullptr,
     true,
     "TRDIRDIS",
     false,
     nullptr,
     {{"60", "150", "abc"}, {"60", "150", "abc"}},
     {}},
    {"traffic input help",
     "TrTr",
     "TrInADTT",
     0,
     "H_TrIn",
     {{"TrInADTT", "1000"}},
     nullptr,
     true,
     "TrInADTT",
     false,
     nullptr,
     {{"1500", "2000000", "abc"}, {"1500", "2000000", "abc"}},
     {}},
    {"traffic factor help",
     "TrTr",
     "TrInRESAL",
     0,
     "H_TrFa",
     {{"TrInRESAL", "1"}},
     nullptr,
     true,
     "TrInRESAL",
     false,
     nullptr,
     {{"1.2", "30", "abc"}, {"1.2", "30", "abc"}},
     {}},
    {"structural number help",
     "DeF",
     "SN",
     0,
     "H_SN",
     kFlexible,
     "SN",
     true,
     "TextBox",
     false,
     nullptr,
     {{"4.5", "30", "abc"}, {"110", "500", "abc"}},
     {}},
    {"layer coefficient chart",
     "LayDet",
     "LDLayerCoef",
     1,
     "H_LDLayerCoef",
     {},
     nullptr,
     true,
     "TextBox",
     false,
     nullptr,
     {{"0.40", "1.5", "0.4x"}, {"0.40", "1.5", "0.4x"}},
     {}},
    {"AC overlay layer coefficient chart",
     "OvAA",
     "ACACOLLC",
     0,
     "H_ACACOLLC",
     {{"ACACOLLC", "0.3"}},
     nullptr,
     true,
     "TextBox",
     false,
     nullptr,
     {{"0.40", "1.5", "abc"}, {"0.40", "1.5", "abc"}},
     {}},
    {"soil modulus calculator",
     "DeF",
     "RM",
     0,
     "H_SRM",
     kFlexible,
     "SN",
     false,
     "CBR",
     false,
     "V",
     {{"10", "0.5", nullptr}, {"10", "0.5", nullptr}},
     {"CBR", "RVAL", "OCBR", "ORVAL", "V"},
     {"RM"},
     SoilModulus},
    // A CBR below 1 gives a modulus of 0.0, which the field refuses as typed.
    {"soil modulus calculator, existing flexible pavement",
     "ExF",
     "EXISTRM",
     0,
     "H_SRM",
     {{"EXISTRM", "5000"}, {"CBR", ""}, {"RVAL", ""}},
     nullptr,
     false,
     "CBR",
     false,
     "V",
     {{"10", "0.5", nullptr}, {"10", "0.5", nullptr}},
     {"CBR", "RVAL", "OCBR", "ORVAL", "V"},
     {"EXISTRM"},
     SoilModulus},
    {"k-value calculator",
     "DeR",
     "K",
     0,
     "H_K",
     kRigid,
     "DEPTH",
     false,
     "MRSG",
     false,
     "K",
     {{"5000", nullptr, nullptr}, {"40", nullptr, nullptr}},
     {"MRSG"},
     {"K"},
     CompositeK},
    {"SNeff from deflection",
     "OvAA",
     "NDTEFFSN",
     0,
     "SNHelp",
     {{"NDTEFFEP2", "100000"}, {"NDTEFFD", "10"}},
     nullptr,
     false,
     "NDTEFFEP2",
     false,
     "NDTEFFSN",
     {{"150000", nullptr, nullptr}, {"1000", nullptr, nullptr}},
     {"NDTEFFD", "NDTEFFEP2"},
     {"NDTEFFSN", "ACACEFFSN"},
     SNeffFromDeflection},
    {"joint and crack factor",
     "OvBP",
     "BOLFJC",
     0,
     "FjcHelp",
     {{"BOLFJC", "1"}},
     nullptr,
     false,
     "APDETJTS",
     false,
     "APBOLFJC",
     {{"20", nullptr, nullptr}, {"20", nullptr, nullptr}},
     {"APDETJTS", "APDETCRKS", "APDETPNCH", "APDETEXP", "APDETTOT", "APBOLFJC"},
     {"BOLFJC"},
     BondedFactor},
    {"joint and crack factor, unbonded overlay",
     "OvUP",
     "UBOLFJCU",
     0,
     "FjcHelp",
     {{"UBOLFJCU", "0.91"}},
     nullptr,
     false,
     "APDETJTS",
     false,
     "APBOLFJC",
     {{"20", nullptr, nullptr}, {"20", nullptr, nullptr}},
     {"APDETJTS", "APDETCRKS", "APDETPNCH", "APDETEXP", "APDETTOT", "APBOLFJC"},
     {"UBOLFJCU"},
     UnbondedFactor},
    {"k-value calculator, existing rigid pavement",
     "ExR",
     "EXISTK",
     0,
     "H_K",
     {{"EXISTK", "120"}},
     nullptr,
     false,
     "MRSG",
     false,
     "K",
     {{"5000", nullptr, nullptr}, {"40", nullptr, nullptr}},
     {"MRSG"},
     {"EXISTK"},
     CompositeK},
    {"k-value calculator, existing composite pavement",
     "ExC",
     "EXISTK",
     0,
     "H_K",
     {{"EXISTK", "120"}},
     nullptr,
     false,
     "MRSG",
     false,
     "K",
     {{"5000", nullptr, nullptr}, {"40", nullptr, nullptr}},
     {"MRSG"},
     {"EXISTK"},
     CompositeK},
    // The estimate is the total of the two layers stored, as after an earlier hand-back.
    {"condition survey SNeff",
     "OvAA",
     "CONDEFFSN",
     0,
     "SNCHELP",
     {{"CONDEFFSN", "2.44"}},
     nullptr,
     false,
     "EXISTLT",
     true,
     "SNEFFTOT",
     {{"6", nullptr, nullptr}, {"150", nullptr, nullptr}},
     {"EXISTMAT", "EXISTLT", "EXISTDC", "ACSURFLC", "EXISTEFSN", "SNEFFTOT"},
     {"CONDEFFSN"},
     SNeffFromSurvey},
};

// What a screen shows and the project holds after an entry.
struct Outcome {
    std::vector<std::string> project;  // every stored row but the helps' own and bookkeeping
    std::vector<std::string> boxes;    // the caller's boxes, status displays and grid cells
    std::vector<std::string> messages;
    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* os) {
    for (const std::string& m : o.messages) *os << "\n  message: " << m;
    for (const std::string& p : o.project) *os << "\n  stored " << p;
    for (const std::string& b : o.boxes) *os << "\n  " << b;
}

// The stored number of a variable without dimensions in the outcome; NaN when it has none.
double StoredNumber(const Outcome& o, const std::string& name) {
    const std::string head = name + "((null),(null)) ";
    for (const std::string& p : o.project) {
        if (!p.starts_with(head)) continue;
        const std::string rest = p.substr(head.size());
        return std::strtod(rest.substr(0, rest.find(" '")).c_str(), nullptr);
    }
    return std::nan("");
}

// The outcome with the stored numbers of these variables left out, their texts kept.
Outcome WithoutNumbersOf(Outcome o, const std::vector<const char*>& names) {
    for (std::string& p : o.project)
        for (const char* name : names)
            if (p.starts_with(std::string(name) + "((null),(null)) "))
                p = p.substr(0, p.find(") ") + 2) + p.substr(p.find(" '"));
    return o;
}

std::string Text(const Variant& v) {
    return v.isNull() ? std::string("(null)") : v.toString();
}

class HelpOneRoadTest : public HelpHandBackTest {
  protected:
    void TearDown() override {
        dialogs_.answers.assign(20, kv::sys::Answer::Yes);
        HelpHandBackTest::TearDown();
    }

    void closeAll() {
        dialogs_.answers.assign(20, kv::sys::Answer::Yes);
        kv::screens::WindowRegistry::instance().closeAll();
        ASSERT_TRUE(waitUntil(
            [] { return kv::screens::WindowRegistry::instance().openForms().isEmpty(); }));
        dialogs_.answers.clear();
        dialogs_.calls.clear();
    }
    // The project's values and notes (the results records and what each screen has seen).
    static void snapshot() {
        auto& db = *kv::store::ProjectDatabase;
        db.Execute(
            "CREATE TABLE IF NOT EXISTS ProjectNote (Name TEXT COLLATE NOCASE PRIMARY KEY, "
            "Note TEXT)");
        for (const char* table : {"Project", "ProjectNote"}) {
            db.Execute(std::string("DROP TABLE IF EXISTS temp.Start") + table);
            db.Execute(std::string("CREATE TEMP TABLE Start") + table + " AS SELECT * FROM " +
                       table);
        }
    }
    static void restore() {
        auto& db = *kv::store::ProjectDatabase;
        for (const char* table : {"Project", "ProjectNote"}) {
            db.Execute(std::string("DELETE FROM ") + table);
            db.Execute(std::string("INSERT INTO ") + table + " SELECT * FROM temp.Start" + table);
        }
        kv::screens::BalanceAllButWaiting();
    }

    // The case's starting project: its values stored, the caller solved when it solves, every
    // window closed again.
    void prepare(const Help& h) {
        ASSERT_NO_FATAL_FAILURE(closeAll());
        if (QString(h.window) == "SNCHELP") storeTwoLayers();
        for (const auto& [name, text] : h.stored) store(name, text.toStdString().c_str());
        if (h.solveFor) {
            kv::screens::Form* caller = open(h.caller);
            ASSERT_NE(caller, nullptr);
            auto* solve =
                qobject_cast<QPushButton*>(caller->controlByName(kv::design::kSolveButtonControl));
            ASSERT_NE(solve, nullptr);
            ASSERT_NO_FATAL_FAILURE(clickOn(boxOf(caller, h.solveFor)));
            QTest::mouseClick(solve, Qt::LeftButton);
            auto* status = qobject_cast<QLabel*>(caller->controlByName("SolveFor"));
            ASSERT_NE(status, nullptr);
            ASSERT_TRUE(waitUntil([&] {
                return !status->text().isEmpty() && !status->text().startsWith("WARNING");
            })) << status->text().toStdString();
            ASSERT_NO_FATAL_FAILURE(closeAll());
        }
        snapshot();
    }
    // The starting project again, the caller opened on it.
    kv::screens::Form* start(const Help& h) {
        closeAll();
        restore();
        kv::screens::Form* caller = open(h.caller);
        // The project window's cost fields are on its Life Cycle Costing tab.
        if (auto* tab = qobject_cast<kv::shell::TabForm*>(caller))
            tab->selectTab(kv::shell::TabForm::LifeCycleCosting);
        if (caller) runQueued(caller);
        dialogs_.calls.clear();
        return caller;
    }

    // What the caller shows once the user looks at it again (another window clicked, then the
    // caller), and what the project holds.
    Outcome outcome(const Help& h, kv::screens::Form* caller) {
        runQueued(caller);
        open(kv::shell::kTabFormName);
        kv::screens::WindowRegistry::instance().activate(caller);
        runQueued(caller);
        Outcome o;
        std::set<std::string> skip = {"FIELDNAME", "FORMNAME", "FIELDNAME2",
                                      "FORMNAME2", "DIM1",     "FIELDCHANGED"};
        for (const char* name : h.ownVariables) skip.insert(QString(name).toUpper().toStdString());
        auto rs = kv::store::ProjectDatabase->OpenRecordset(
            "SELECT Name, Dim1, Dim2, RValue, SValue FROM Project ORDER BY Name, Dim1, Dim2",
            kv::db::RecordsetType::Snapshot, {});
        for (; !rs->Eof(); rs->MoveNext()) {
            const std::string name = Text(rs->Field("Name"));
            if (skip.contains(QString::fromStdString(name).toUpper().toStdString())) continue;
            o.project.push_back(name + "(" + Text(rs->Field("Dim1")) + "," +
                                Text(rs->Field("Dim2")) + ") " + Text(rs->Field("RValue")) + " '" +
                                Text(rs->Field("SValue")) + "'");
        }
        for (QWidget* control : caller->controls()) {
            if (control->property("kvHiddenState").toBool()) continue;
            const std::string name = control->objectName().toStdString();
            if (auto* box = qobject_cast<QLineEdit*>(control)) {
                // The served box itself shows the entry in progress (typed text not yet shown
                // formatted, a refused one emptied): its stored value is compared instead.
                if (QString::fromStdString(name).compare(h.field, Qt::CaseInsensitive) == 0)
                    continue;
                o.boxes.push_back(name + ": " + box->text().toStdString());
            } else if (auto* label = qobject_cast<QLabel*>(control);
                       label && name.starts_with("SolveFor")) {
                o.boxes.push_back(name + ": " + label->text().toStdString());
            }
        }
        if (kv::screens::Grid* grid = gridOf(caller)) {
            for (int r = 1; r <= grid->approxCount(); ++r) {
                std::string row = "row " + std::to_string(r) + ":";
                for (int c = 0; c < grid->columnCount(); ++c)
                    row += " " + grid->cellText(r, c).toStdString();
                o.boxes.push_back(row);
            }
        }
        o.messages = dialogs_.Messages();
        return o;
    }

    // The value typed into the caller's field and left, as a user does.
    void typeIntoField(const Help& h, kv::screens::Form* caller, const QString& text) {
        if (h.row > 0) {
            kv::screens::Grid* grid = gridOf(caller);
            ASSERT_NE(grid, nullptr);
            ASSERT_NO_FATAL_FAILURE(clickCell(caller, h.field, h.row));
            ASSERT_NO_FATAL_FAILURE(enterCell(grid, h.row, columnOf(grid, h.field), text));
        } else {
            ASSERT_NO_FATAL_FAILURE(typeOver(boxOf(caller, h.field), text));
            keyAtWindow(Qt::Key_Tab);
        }
    }

    // Opens the help from its field, changes it as the value says (nothing when untouched) and
    // closes it; the result a calculator showed comes back in `shown`. A value the help refuses
    // keeps it open, and Esc closes it then.
    void throughHelp(const Help& h, kv::screens::Form* caller, const char* value, Closing closing,
                     QString& shown, bool refused = false) {
        if (h.row > 0) {
            ASSERT_NO_FATAL_FAILURE(helpOnCell(caller, h.field, h.row));
        } else {
            ASSERT_NO_FATAL_FAILURE(helpOn(caller, h.field));
        }
        kv::screens::Form* help = waitFor(h.window);
        ASSERT_NE(help, nullptr) << h.window;
        ASSERT_NO_FATAL_FAILURE(runQueued(help));
        if (value) {
            if (h.direct) {
                ASSERT_NO_FATAL_FAILURE(typeOver(boxOf(help, h.box), value));
            } else if (h.inputCell) {
                kv::screens::Grid* grid = gridOf(help);
                ASSERT_NE(grid, nullptr);
                ASSERT_NO_FATAL_FAILURE(enterCell(grid, 1, columnOf(grid, h.box), value));
            } else {
                ASSERT_NO_FATAL_FAILURE(typeOver(boxOf(help, h.box), value));
                keyAtWindow(Qt::Key_Tab);
            }
            if (!h.direct) {
                ASSERT_NO_FATAL_FAILURE(runQueued(help));
                shown = boxOf(help, h.result)->text();
            }
        }
        if (refused) {
            ASSERT_NO_FATAL_FAILURE(closeHelpBy(help, closing));
            ASSERT_NO_FATAL_FAILURE(runQueued(help));
            ASSERT_TRUE(isOpen(h.window)) << "closed on a refused entry";
            closing = Closing::Esc;
        }
        ASSERT_NO_FATAL_FAILURE(closeWindow(help, closing));
    }

    // Closes the window (a help, or a screen) by OK, its close box or Esc and waits until it is
    // gone.
    void closeWindow(kv::screens::Form* help, Closing closing) {
        const QString window = help->windowName();
        // Enter in a box of a window with several boxes moves on: it closes on OK.
        if (closing == Closing::Enter && hasSeveralBoxes(help)) closing = Closing::EnterOnOk;
        ASSERT_NO_FATAL_FAILURE(closeHelpBy(help, closing));
        ASSERT_TRUE(waitUntil([&] { return !isOpen(window.toStdString().c_str()); }));
    }

    void runAll(bool metric) {
        if (metric) ASSERT_NO_FATAL_FAILURE(chooseMenu("MenuUnits", "MenuUnitsMetric"));
        const std::pair<Closing, const char*> closings[] = {{Closing::Ok, "OK"},
                                                            {Closing::CloseBox, "close box"},
                                                            {Closing::Esc, "Esc"},
                                                            {Closing::Enter, "Enter"}};
        const std::pair<Value, const char*> values[] = {{Value::Valid, "a valid value"},
                                                        {Value::OutOfRange, "out of range"},
                                                        {Value::NotANumber, "no number"},
                                                        {Value::Untouched, "untouched"}};
        for (const Help& h : kHelps) {
            SCOPED_TRACE(h.what);
            ASSERT_NO_FATAL_FAILURE(prepare(h));
            for (const auto& [value, valueWords] : values) {
                const char* text =
                    value == Value::Untouched ? nullptr : h.values[metric][static_cast<int>(value)];
                if (value != Value::Untouched && !text) continue;
                // A help refuses what its field refuses, with the field's message, and then
                // changes nothing: the outcome of the help closed untouched.
                const bool refused =
                    h.direct && (value == Value::OutOfRange || value == Value::NotANumber);
                std::optional<Outcome> typed;
                for (const auto& [closing, closingWords] : closings) {
                    // Enter in a help's own grid moves on to the next cell.
                    if (closing == Closing::Enter && h.inputCell) continue;
                    SCOPED_TRACE(std::string(valueWords) + " '" + (text ? text : "") +
                                 "', closed by " + closingWords);
                    kv::screens::Form* caller = start(h);
                    ASSERT_NE(caller, nullptr);
                    QString shown = text ? QString(text) : QString();
                    ASSERT_NO_FATAL_FAILURE(throughHelp(h, caller, text, closing, shown, refused));
                    const Outcome handed = outcome(h, caller);
                    const double exact = h.exact ? h.exact() : 0;
                    if (!typed) {
                        caller = start(h);
                        ASSERT_NE(caller, nullptr);
                        if (text) ASSERT_NO_FATAL_FAILURE(typeIntoField(h, caller, shown));
                        typed = outcome(h, caller);
                        if (refused) {
                            const std::vector<std::string> told = typed->messages;
                            caller = start(h);
                            ASSERT_NE(caller, nullptr);
                            QString none;
                            ASSERT_NO_FATAL_FAILURE(throughHelp(h, caller, nullptr, closing, none));
                            typed = outcome(h, caller);
                            typed->messages = told;
                        }
                    }
                    if (value == Value::Valid && !refused && h.exact) {
                        for (const char* name : h.exactResults)
                            EXPECT_NEAR(StoredNumber(handed, name), exact, 1e-9) << name;
                        EXPECT_EQ(WithoutNumbersOf(handed, h.exactResults),
                                  WithoutNumbersOf(*typed, h.exactResults));
                    } else {
                        EXPECT_EQ(handed, *typed);
                    }
                }
            }
        }
    }
};

TEST_F(HelpOneRoadTest, EveryHelpHandsBackAsTypingInEnglishUnits) {
    runAll(false);
}

TEST_F(HelpOneRoadTest, EveryHelpHandsBackAsTypingInMetricUnits) {
    runAll(true);
}

// An overlay that only shows the existing pavement's k (its grey box) opens the k-value
// calculator from it; the k goes to the screen that owns it as typed there, and the overlay
// follows as after that typing: the k stored, the overlay recalculated and no longer solved, the
// owner showing the k when it is open. Rigid values of the overlay tests (W18 12e6, R 90,
// S0 0.35, Sc 600, Ec 4.05e6, J 3.0, k 123.3, Cd 1.1, Po 4.5, Pt 2.5) on a 7 in slab; a
// subgrade modulus of 3,000 psi gives k 154.6 (3000 / 19.4).
struct GreyK {
    const char* what;
    const char* overlay;
    const char* owner;
    const char* solveButton;
    const char* unknown;
    std::vector<std::pair<const char*, const char*>> stored;
};

const std::vector<std::pair<const char*, const char*>> kExistingSlab = {{"RIGE18", "12000000"},
                                                                        {"EXISTMR", "600"},
                                                                        {"EXISTEC", "4050000"},
                                                                        {"EXISTJ", "3.0"},
                                                                        {"EXISTK", "123.3"},
                                                                        {"EXISTC", "1.1"},
                                                                        {"EXISTDEPTH", "7"},
                                                                        {"MRSG", "2000"},
                                                                        {"MRSB", ""},
                                                                        {"SBD", ""},
                                                                        {"SGD", ""},
                                                                        {"LS", ""}};

std::vector<std::pair<const char*, const char*>> With(
    std::vector<std::pair<const char*, const char*>> more) {
    std::vector<std::pair<const char*, const char*>> all = kExistingSlab;
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

const GreyK kGreyKs[] = {
    {"AC overlay of AC/PCC", "OvAAP", "ExC", "Command1", "ACACPCFUTD",
     With({{"ACACPCREL", "90"},
           {"ACACPCDEV", "0.35"},
           {"ACACPCPO", "4.5"},
           {"ACACPCPT", "2.5"},
           {"ACACPCFJC", "1"},
           {"ACACPCFDUR", "1"},
           {"ACACPCACT", "2"},
           {"ACACPCFAC", "1"}})},
    {"bonded PCC overlay", "OvBP", "ExR", "Command1", "BOLFUTDEPTH",
     With({{"OLRIGREL", "90"},
           {"OLRIGDEV", "0.35"},
           {"OLFUTPO", "4.5"},
           {"OLFUTPT", "2.5"},
           {"BOLFJC", "1"},
           {"BOLFDUR", "1"},
           {"BOLFFAT", "1"}})},
    {"unbonded PCC overlay", "OvUP", "ExR", "CmdSolveFor", "UBOLFUTDEPTH",
     With({{"OLRIGREL", "90"},
           {"OLRIGDEV", "0.35"},
           {"OLMR", "600"},
           {"OLEC", "4050000"},
           {"OLJ", "3.0"},
           {"OLFUTPO", "4.5"},
           {"OLFUTPT", "2.5"},
           {"UBOLFJCU", "0.96"}})},
};

TEST_F(HelpOneRoadTest, KValueFromAnOverlaysGreyBoxGoesToTheScreenThatOwnsIt) {
    for (const GreyK& g : kGreyKs) {
        SCOPED_TRACE(g.what);
        // The overlay solved, the owner open or not, the overlay in front.
        auto solve = [&](bool ownerOpen, kv::screens::Form*& overlay) {
            closeAll();
            for (const auto& [name, text] : g.stored) store(name, text);
            kv::screens::BalanceAllButWaiting();
            if (ownerOpen) ASSERT_NE(open(g.owner), nullptr);
            overlay = open(g.overlay);
            ASSERT_NE(overlay, nullptr);
            ASSERT_NO_FATAL_FAILURE(clickOn(boxOf(overlay, g.unknown)));
            auto* button = qobject_cast<QPushButton*>(overlay->controlByName(g.solveButton));
            ASSERT_NE(button, nullptr);
            QTest::mouseClick(button, Qt::LeftButton);
            auto* status = qobject_cast<QLabel*>(overlay->controlByName("SolveFor"));
            ASSERT_NE(status, nullptr);
            ASSERT_TRUE(waitUntil([&] {
                return !status->text().isEmpty() && !status->text().startsWith("WARNING");
            })) << status->text().toStdString();
            ASSERT_NO_FATAL_FAILURE(runQueued(overlay));
            ASSERT_TRUE(dialogs_.calls.empty()) << dialogs_.Messages().front();
        };
        // What the overlay shows once the user looks at it again.
        auto shown = [&](kv::screens::Form* overlay) {
            runQueued(overlay);
            open(kv::shell::kTabFormName);
            kv::screens::WindowRegistry::instance().activate(overlay);
            runQueued(overlay);
            std::vector<std::string> boxes;
            for (QWidget* control : overlay->controls()) {
                if (control->property("kvHiddenState").toBool()) continue;
                const std::string name = control->objectName().toStdString();
                if (auto* box = qobject_cast<QLineEdit*>(control)) {
                    boxes.push_back(name + ": " + box->text().toStdString());
                } else if (auto* label = qobject_cast<QLabel*>(control);
                           label && name.starts_with("SolveFor")) {
                    boxes.push_back(name + ": " + label->text().toStdString());
                }
            }
            return boxes;
        };

        // The k typed on the screen that owns it, which is then closed by OK.
        kv::screens::Form* overlay = nullptr;
        ASSERT_NO_FATAL_FAILURE(solve(false, overlay));
        const std::vector<std::string> before = shown(overlay);
        kv::screens::Form* owner = open(g.owner);
        ASSERT_NE(owner, nullptr);
        ASSERT_NO_FATAL_FAILURE(typeOver(boxOf(owner, "EXISTK"), "154.6"));
        keyAtWindow(Qt::Key_Tab);
        ASSERT_NO_FATAL_FAILURE(closeWindow(owner, Closing::Ok));
        const std::vector<std::string> typed = shown(overlay);
        ASSERT_EQ(shownValue("EXISTK"), "154.6");
        ASSERT_NE(typed, before);
        ASSERT_TRUE(std::find_if(typed.begin(), typed.end(), [](const std::string& b) {
                        return b.starts_with("SolveFor: WARNING!");
                    }) != typed.end());
        ASSERT_TRUE(dialogs_.calls.empty()) << dialogs_.Messages().front();

        const std::pair<Closing, const char*> closings[] = {
            {Closing::Ok, "OK"}, {Closing::CloseBox, "close box"}, {Closing::Esc, "Esc"}};
        for (const bool ownerOpen : {false, true}) {
            for (const auto& [closing, closingWords] : closings) {
                SCOPED_TRACE(std::string("closed by ") + closingWords +
                             (ownerOpen ? ", the owner open" : ", the owner closed"));
                ASSERT_NO_FATAL_FAILURE(solve(ownerOpen, overlay));
                ASSERT_NO_FATAL_FAILURE(helpOn(overlay, "EXISTK"));
                kv::screens::Form* help = waitFor("H_K");
                ASSERT_NE(help, nullptr);
                ASSERT_NO_FATAL_FAILURE(runQueued(help));
                QLineEdit* k = boxOf(help, "K");
                ASSERT_NE(k, nullptr);
                EXPECT_EQ(k->text(), "123.3");
                ASSERT_NO_FATAL_FAILURE(typeOver(boxOf(help, "MRSG"), "3000"));
                keyAtWindow(Qt::Key_Tab);
                ASSERT_TRUE(waitUntil([&] { return k->text() == "154.6"; }))
                    << k->text().toStdString();
                ASSERT_NO_FATAL_FAILURE(closeWindow(help, closing));
                EXPECT_EQ(shownValue("EXISTK"), "154.6");
                if (ownerOpen) {
                    kv::screens::Form* open = kv::screens::WindowRegistry::instance().find(g.owner);
                    ASSERT_NE(open, nullptr);
                    EXPECT_EQ(boxOf(open, "EXISTK")->text(), "154.6");
                } else {
                    EXPECT_FALSE(isOpen(g.owner));
                }
                EXPECT_EQ(shown(overlay), typed);
                EXPECT_TRUE(dialogs_.calls.empty()) << dialogs_.Messages().front();
            }
        }
    }
}

// The k-value calculator computes from the stored values of the inputs the user leaves alone,
// as they were typed: a depth to the rigid foundation of 3.04 ft shows as "3.04" (1.524 m as
// "1.524"), and retyping the loss of support as it was gives the k shown before. The
// k of the first entry is the program's own earlier result.
TEST_F(HelpOneRoadTest, KValueRetypedComputesFromTheStoredInputs) {
    const struct {
        const char* what;
        bool metric;
        const char* mrsg;
        const char* depth;
        const char* depthShown;
        const char* k;
    } cases[] = {
        {"English units", false, "10000", "3.04", "3.04", "187.6"},
        {"metric units", true, "68.948", "1.524", "1.524", "45.87"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        closeAll();
        for (const auto& [name, text] : kRigid) store(name, text.toStdString().c_str());
        for (const char* name : {"MRSB", "SBD", "SGD", "LS"}) store(name, "");
        if (c.metric) ASSERT_NO_FATAL_FAILURE(chooseMenu("MenuUnits", "MenuUnitsMetric"));
        kv::screens::Form* design = open("DeR");
        ASSERT_NE(design, nullptr);
        // Typed into the calculator and handed back by OK, then the calculator opened again.
        for (const bool again : {false, true}) {
            ASSERT_NO_FATAL_FAILURE(helpOn(design, "K"));
            kv::screens::Form* help = waitFor("H_K");
            ASSERT_NE(help, nullptr);
            ASSERT_NO_FATAL_FAILURE(runQueued(help));
            const kvtest::Gestures::Entries entries =
                again ? kvtest::Gestures::Entries{{"LS", "1"}}
                      : kvtest::Gestures::Entries{{"MRSG", c.mrsg}, {"SGD", c.depth}, {"LS", "1"}};
            if (again) EXPECT_EQ(boxOf(help, "SGD")->text(), c.depthShown);
            for (const auto& [name, text] : entries) {
                ASSERT_NO_FATAL_FAILURE(typeOver(boxOf(help, name), text));
                keyAtWindow(Qt::Key_Tab);
            }
            ASSERT_NO_FATAL_FAILURE(runQueued(help));
            EXPECT_EQ(boxOf(help, "K")->text(), c.k);
            ASSERT_NO_FATAL_FAILURE(closeWindow(help, Closing::Ok));
            EXPECT_EQ(shownValue("K"), c.k);
        }
        EXPECT_TRUE(dialogs_.calls.empty()) << dialogs_.Messages().front();
        if (c.metric) ASSERT_NO_FATAL_FAILURE(chooseMenu("MenuUnits", "MenuUnitsEnglish"));
    }
}

}  // namespace
