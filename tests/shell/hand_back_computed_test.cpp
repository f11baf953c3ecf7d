// Every calculator that computes the value it hands back gives its field the number it computed:
// the field shows what the calculator showed, and stores every digit of the computation, whether
// the calculator was used in English or metric units, or the units were switched before OK.
#include <QPushButton>
#include <cmath>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "calc/composite_k.h"
#include "calc/distress.h"
#include "design/soil_modulus.h"
#include "help_fixture.h"
#include "screens/engine_state.h"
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

// Equal numbers within the last binary digits a conversion may change.
bool SameNumber(double a, double b) {
    return std::fabs(a - b) <= 1e-12 * std::max(std::fabs(a), std::fabs(b));
}

// One entry the user makes in the calculator: a box, or a cell of its grid (row from 1).
struct Typed {
    const char* name;
    int row;  // 0: a box
    const char* english;
    const char* metric;
};

// A window that computes the value it hands back.
struct Calculator {
    const char* what;
    const char* window;
    const char* caller;
    const char* field;
    const char* opener;  // the caller's button that opens it; nullptr: F1 on the field
    const char* result;  // the calculator's box showing what it hands back
    std::vector<std::pair<const char*, const char*>> stored;  // English, before it opens
    std::vector<Typed> typed;
    std::function<double()> computed;  // from the inputs as stored at OK, English units
};

// The sum of a x m x D over the first rows of a layer grid.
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

const std::vector<Calculator>& Calculators() {
    static const std::vector<Calculator> kCalculators = {
        {"SNeff from deflection, SNeff = 0.0045 D Ep^(1/3)",
         "SNHelp",
         "OvAA",
         "NDTEFFSN",
         nullptr,
         "NDTEFFSN",
         {{"NDTEFFD", "17.75"}, {"NDTEFFEP2", ""}, {"NDTEFFSN", "2"}},
         {{"NDTEFFEP2", 0, "68726", "473.85"}},
         [] { return 0.0045 * Stored("NDTEFFD") * std::cbrt(Stored("NDTEFFEP2")); }},
        {"condition survey SNeff, the sum of a x m x D of its layers",
         "SNCHELP",
         "OvAA",
         "CONDEFFSN",
         nullptr,
         "SNEFFTOT",
         {{"CONDEFFSN", "2"}},
         {{"EXISTLT", 1, "4.567", "116.0018"}, {"ACSURFLC", 2, "0.13", "0.13"}},
         [] { return LayerSum("ACSURFLC", "EXISTDC", "EXISTLT", 2); }},
        {"layer thickness determination, the sum of a x m x D of its layers",
         "LayDet",
         "DeF",
         "SN",
         "Command4",
         "SSN",
         {{"SN", "2"}},
         {{"LDLayerCoef", 1, "0.44", "0.44"},
          {"LDDrainCoef", 1, "1", "1"},
          {"LDLayerThick", 1, "3.456", "87.78"},
          {"LDLayerCoef", 2, "0.13", "0.13"},
          {"LDDrainCoef", 2, "1", "1"},
          {"LDLayerThick", 2, "5.9366", "150.789"}},
         [] { return LayerSum("LDLayerCoef", "LDDrainCoef", "LDLayerThick", 2); }},
        {"composite k-value",
         "H_K",
         "DeR",
         "K",
         nullptr,
         "K",
         {{"K", "200"}, {"MRSB", ""}, {"SBD", ""}, {"SGD", ""}, {"LS", ""}},
         {{"MRSG", 0, "3005", "20.719"},
          {"MRSB", 0, "30000", "206.84"},
          {"SBD", 0, "6", "152.4"},
          {"SGD", 0, "5", "1.524"},
          {"LS", 0, "1", "1"}},
         [] {
             return kv::calc::CompositeKValue(Stored("MRSG"), Stored("MRSB"), Stored("SBD"),
                                              Stored("SGD"), Stored("LS"))
                 .value_or(-1);
         }},
        {"soil resilient modulus from the CBR",
         "H_SRM",
         "DeF",
         "RM",
         nullptr,
         "V",
         {{"RM", "5000"}, {"CBR", ""}, {"RVAL", ""}},
         {{"CBR", 0, "7.3", "7.3"}},
         [] {
             const auto m = kv::design::SoilModulusFromCbrRValue(Stored("CBR"), 0, false);
             return m ? m->chosen : -1;
         }},
        {"joint and crack adjustment factor",
         "FjcHelp",
         "OvBP",
         "BOLFJC",
         nullptr,
         "APBOLFJC",
         {{"BOLFJC", "1"}},
         {{"APDETJTS", 0, "23", "23"}},
         DistressFactor},
    };
    return kCalculators;
}

// The windows that hand back a value the user types into them, as typed: what they hand back is
// what they were given, so the field stores the number typed (the typed-entry tests hold that).
const std::set<QString> kHandBackTyped = {
    "H_SN",     "H_SRMII", "H_LDLayerCoef", "H_ACACOLLC", "HelpForm",
    "HelpGrid", "H_TrDLD", "H_TrFa",        "H_TrIn",
};

// The units at OK.
const struct {
    const char* what;
    bool metric;     // the units the calculator is used in
    bool switching;  // Units > the other system before OK
} kUnits[] = {{"English", false, false},
              {"metric", true, false},
              {"English, switched to metric before OK", false, true},
              {"metric, switched to English before OK", true, true}};

class HandBackComputedTest : public kvtest::HelpHandBackTest {
  protected:
    void useUnits(bool metric) {
        if ((kv::store::MetricFlag != 0) == metric) return;
        ASSERT_NO_FATAL_FAILURE(
            chooseMenu("MenuUnits", metric ? "MenuUnitsMetric" : "MenuUnitsEnglish"));
        ASSERT_EQ(kv::store::MetricFlag != 0, metric);
    }
    // Opens the calculator from its caller as the user does.
    kv::screens::Form* openFrom(kv::screens::Form* caller, const Calculator& c) {
        if (!c.opener) return openHelpOf(caller, c.field, false, c.window);
        click(caller, c.opener);
        kv::screens::Form* help = waitFor(c.window);
        if (help) runQueued(help);
        return help;
    }
    void enterAll(kv::screens::Form* help, const Calculator& c, bool metric) {
        for (const Typed& t : c.typed) {
            const QString text = QString::fromUtf8(metric ? t.metric : t.english);
            if (t.row == 0) {
                ASSERT_NO_FATAL_FAILURE(typeOver(boxOf(help, t.name), text)) << t.name;
                keyAtWindow(Qt::Key_Tab);
            } else {
                kv::screens::Grid* grid = gridOf(help);
                ASSERT_NE(grid, nullptr);
                ASSERT_NO_FATAL_FAILURE(enterCell(grid, t.row, columnOf(grid, t.name), text))
                    << t.name;
            }
            ASSERT_NO_FATAL_FAILURE(runQueued(help));
        }
    }
};

// Every window that hands a value back is either a calculator of the table below or a help that
// hands back what is typed into it.
TEST_F(HandBackComputedTest, EveryWindowThatHandsAValueBackIsInTheTable) {
    std::set<QString> computed;
    for (const Calculator& c : Calculators()) computed.insert(c.window);
    auto& registry = kv::screens::WindowRegistry::instance();
    for (const QString& name : registry.registeredNames()) {
        kv::screens::Form* form = registry.load(name);
        ASSERT_NE(form, nullptr) << name.toStdString();
        const bool handsBack = form->isHelpWindow() || name == "LayDet";
        if (handsBack && !computed.contains(name) && !kHandBackTyped.contains(name))
            ADD_FAILURE() << name.toStdString() << " hands a value back but is in no table";
        if (!handsBack && (computed.contains(name) || kHandBackTyped.contains(name)))
            ADD_FAILURE() << name.toStdString() << " is in a table but hands nothing back";
        ASSERT_NO_FATAL_FAILURE(closeAll());
    }
}

TEST_F(HandBackComputedTest, EveryCalculatorHandsBackTheNumberItComputed) {
    for (const Calculator& c : Calculators()) {
        for (const auto& u : kUnits) {
            SCOPED_TRACE(std::string(c.what) + ", " + u.what);
            ASSERT_NO_FATAL_FAILURE(closeAll());
            ASSERT_NO_FATAL_FAILURE(useUnits(u.metric));
            kv::screens::ResetEngineState();
            const int units = kv::store::MetricFlag;
            kv::store::MetricFlag = 0;
            for (const auto& [name, text] : c.stored) store(name, text);
            if (QString(c.window) == "SNCHELP") storeTwoLayers();
            kv::store::MetricFlag = units;
            kv::screens::Form* caller = open(c.caller);
            ASSERT_NE(caller, nullptr);
            kv::screens::Form* help = openFrom(caller, c);
            ASSERT_NE(help, nullptr) << c.window;
            ASSERT_NO_FATAL_FAILURE(enterAll(help, c, u.metric));
            if (u.switching) ASSERT_NO_FATAL_FAILURE(useUnits(!u.metric));
            ASSERT_NO_FATAL_FAILURE(runQueued(help));
            const QString shown = boxOf(help, c.result)->text();
            ASSERT_FALSE(shown.isEmpty()) << "no result shown";
            for (const std::string& m : dialogs_.Messages()) ADD_FAILURE() << "message: " << m;
            dialogs_.calls.clear();
            dialogs_.answers = {kv::sys::Answer::Yes};  // use the structural number
            const double computed = c.computed();
            ASSERT_NO_FATAL_FAILURE(closeHelpBy(help, Closing::Ok));
            ASSERT_TRUE(waitUntil([&] { return !isOpen(c.window); }));
            ASSERT_NO_FATAL_FAILURE(runQueued(caller));
            const double stored = Stored(c.field);
            EXPECT_TRUE(SameNumber(stored, computed))
                << stored << " stored, " << computed << " computed, " << shown.toStdString()
                << " shown";
            EXPECT_EQ(boxOf(caller, c.field)->text().toStdString(), shown.toStdString());
        }
    }
}

}  // namespace
