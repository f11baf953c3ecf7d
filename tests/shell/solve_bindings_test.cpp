// The solvable screens the subsystems register: which equation and which part of it a screen's
// solve index reaches, and the named balanced flags as the rows' own state.
#include "screens/solve_bindings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "design/design_equations.h"
#include "overlay/overlay_equations.h"
#include "platform/db/database.h"
#include "screens/engine_state.h"
#include "shell/window_catalog.h"

namespace kv::screens {
namespace {

using namespace kv::design;
using namespace kv::overlay;

class SolveBindings : public ::testing::Test {
  protected:
    void SetUp() override { kv::shell::RegisterProgramWindows(); }
};

// The name of the variable the binding solves for at the screen's index.
std::string SolvedName(const QString& screen, int index) {
    const EquationBinding* b = EquationBindingForIndex(screen, index);
    if (!b) return "-";
    const int own = index - (b->firstIndex - 1);
    const std::vector<std::string> names = EquationVariables(*b);
    return own >= 1 && own <= static_cast<int>(names.size()) ? names[own - 1] : "none";
}

TEST_F(SolveBindings, AScreensSolveIndexReachesItsEquationsVariable) {
    struct Case {
        const char* screen;
        int index;
        const char* solved;
    };
    const Case cases[] = {
        {"DeF", 1, "SN"},       {"DeF", 7, "FLEXPT"},       {"DeR", 1, "DEPTH"},
        {"DeR", 8, "K"},        {"DeS", 11, "RIGPT"},       {"DeS", 12, "SN"},
        {"DeS", 18, "FLEXPT"},  {"DeS", 0, "none"},         {"DeS", 19, "none"},
        {"OvAA", 5, "EXISTRM"}, {"OvAFP", 5, "EXISTRM2"},   {"OvAAP", 1, "ACACPCFUTD"},
        {"OvAP", 10, "ACPCPO"}, {"OvBP", 1, "BOLFUTDEPTH"}, {"OvUP", 5, "OLMR"},
        {"OvWT", 1, "WTDEPTH"}, {"TabForm", 1, "-"},        {"def", 1, "-"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SolvedName(c.screen, c.index), c.solved) << c.screen << " " << c.index;
    }
}

TEST_F(SolveBindings, EachNamedBalancedFlagIsItsRowsState) {
    struct Case {
        const char* screen;
        int label;
        bool* flag;
    };
    const Case cases[] = {
        {"DeF", 1, &FormBalancedDeF},     {"DeR", 1, &FormBalancedDeR},
        {"DeS", 1, &FormBalancedDeS},     {"DeS", 2, &FormBalancedDeS2},
        {"OvAA", 1, &FormBalancedOvAA},   {"OvAAP", 1, &FormBalancedOvAAP},
        {"OvAFP", 1, &FormBalancedOvAFP}, {"OvAP", 1, &FormBalancedOvAP},
        {"OvBP", 1, &FormBalancedOvBP},   {"OvUP", 1, &FormBalancedOvUP},
        {"OvWT", 1, &FormBalancedOvWT},
    };
    for (const Case& c : cases) {
        EquationBinding* b = FindEquationBinding(c.screen, c.label);
        ASSERT_NE(b, nullptr) << c.screen << " " << c.label;
        EXPECT_EQ(&b->balanced, c.flag) << c.screen << " " << c.label;
        EXPECT_EQ(FormBalancedFlag(c.screen, c.label), c.flag) << c.screen;
    }
    EXPECT_EQ(FindEquationBinding("DeF", 2), nullptr);
    *cases[3].flag = false;
    ResetEngineState();
    for (const EquationBinding* b : EquationBindings()) EXPECT_TRUE(b->balanced) << b->screen;
}

// The table and the program database's Field rows agree: every field a screen solves for
// (SolveFor set) is the binding's variable at that solve index (Seq) on that status label, and
// every variable of a binding is such a field. A new row with a misspelt name fails here.
TEST_F(SolveBindings, EveryRowAgreesWithTheScreensSolvableFields) {
    auto program = db::Database::Open(std::string(KV_TEST_PROGRAM_DIR) + "/DataBase/brax.tpl",
                                      {.readOnly = true});
    using Key = std::pair<std::string, int>;            // screen, solve index
    std::map<Key, std::pair<std::string, int>> fields;  // -> variable, label
    auto rs = program->OpenRecordset(
        "SELECT Screen, Name, Seq, SolveFor FROM Field WHERE SolveFor IS NOT NULL",
        db::RecordsetType::Snapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        fields[{rs->Field("Screen").toString(), static_cast<int>(rs->Field("Seq").toDouble())}] = {
            rs->Field("Name").toString(), static_cast<int>(rs->Field("SolveFor").toDouble())};
    }
    ASSERT_FALSE(fields.empty());
    std::map<Key, std::pair<std::string, int>> bound;
    for (const EquationBinding* b : EquationBindings()) {
        const std::vector<std::string> names = EquationVariables(*b);
        for (int own = 1; own <= static_cast<int>(names.size()); ++own)
            bound[{b->screen, b->firstIndex + own - 1}] = {names[own - 1], b->label};
    }
    for (const auto& [key, field] : fields) {
        SCOPED_TRACE(key.first + " " + std::to_string(key.second));
        const auto it = bound.find(key);
        ASSERT_NE(it, bound.end()) << field.first << " has no binding";
        EXPECT_EQ(it->second, field);
    }
    for (const auto& [key, variable] : bound)
        EXPECT_TRUE(fields.contains(key))
            << key.first << " " << key.second << " " << variable.first;
}

}  // namespace
}  // namespace kv::screens
