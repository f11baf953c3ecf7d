// The figures of the deflection screens show with one format per column in each unit system:
// every point of a column, typed or computed, with the same decimals in English and in metric
// units, as the column's figures of an engineer's table do.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "evaluation/deflection_screens.h"
#include "evaluation/evaluation_fixture.h"
#include "evaluation/evaluation_texts.h"
#include "screens/grid.h"
#include "screens/grid_binding.h"

namespace {

using kv::screens::Grid;
using kv::vb::Null;
using kv::vb::Variant;

// A deflection screen with the test points that fill its grid (in English units, each a row of
// its input columns) and the single inputs they need.
struct Screen {
    const char* name;
    std::vector<const char*> inputs;  // the grid's input columns, left to right
    std::vector<std::vector<const char*>> points;
    std::vector<std::pair<const char*, const char*>> singles;
};

const std::vector<Screen>& Screens() {
    static const std::vector<Screen> kScreens = {
        {"ReDfR",
         {"NDTLOAD", "D0", "D12", "D24", "D36"},
         {{"9000", "4", "3.5", "3", "2.5"},
          {"9000", "5", "4", "3", "2"},
          {"12000", "3.1", "2.6", "2.2", "1.8"}},
         {{"EXISTDEPTH", "10"}, {"Radius", "5.9"}, {"Poisson", "0.15"}}},
        {"ReDfC",
         {"NDTLOADC", "D0C", "D12C", "D24C", "D36C"},
         {{"9000", "4", "3.5", "3", "2.5"},
          {"9000", "5", "4", "3", "2"},
          {"12000", "3.1", "2.6", "2.2", "1.8"}},
         {{"EXISTDEPTH", "10"},
          {"RADIUS", "5.9"},
          {"POISSON", "0.15"},
          {"ACACPCACT", "3"},
          {"NDTEAC", "500000"},
          {"BOND", "1"}}},
        {"ReDfF",
         {"NDTLOADF", "D0F", "DR"},
         {{"9000", "15", "6.06"}, {"9000", "14", "6"}, {"9000", "16", "6.2"}},
         {{"NDTEFFD", "31"}, {"RADIUS", "5.9"}, {"NDTRMC", "0.33"}, {"NDTR", "36"}}},
    };
    return kScreens;
}

// The decimals of a figure's text (0 without a decimal point).
int DecimalsOf(const QString& text) {
    const int point = text.indexOf('.');
    return point < 0 ? 0 : static_cast<int>(text.size()) - point - 1;
}

class DeflectionFormatsTest : public kvtest::EvaluationTest {
  protected:
    // Stores the screen's points and single inputs as English values.
    static void storePoints(const Screen& s) {
        for (const auto& [name, text] : s.singles) setScalar(name, text);
        for (std::size_t row = 0; row < s.points.size(); ++row) {
            for (std::size_t c = 0; c < s.inputs.size(); ++c)
                kv::store::SetProjectValue(s.inputs[c], Variant(static_cast<int>(row) + 1), Null,
                                           Variant(std::string(s.points[row][c])));
        }
    }
};

// Every column of every deflection screen, in English and metric units: the points that show a
// figure show it with the same decimals.
TEST_F(DeflectionFormatsTest, EveryColumnShowsItsFiguresWithOneFormat) {
    for (const Screen& s : Screens()) {
        kv::store::MetricFlag = 0;
        storePoints(s);
        // Opened once in English units, so that the points get their results.
        kv::screens::Form* form = open(s.name);
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(close(s.name));
        for (const bool metric : {false, true}) {
            SCOPED_TRACE(std::string(s.name) + (metric ? " in metric" : " in English"));
            kv::store::MetricFlag = metric ? -1 : 0;
            form = open(s.name);
            ASSERT_NE(form, nullptr);
            Grid* grid = kv::screens::GridOfForm(*form);
            ASSERT_NE(grid, nullptr);
            int checked = 0;
            for (int c = 0; c < grid->columnCount(); ++c) {
                if (grid->dataField(c) == kv::evaluation::kPointMessageColumn) continue;
                std::set<int> decimals;
                std::string shown;
                for (long row = 1; row <= static_cast<long>(s.points.size()); ++row) {
                    const QString text = grid->cellText(row, c);
                    if (text.isEmpty()) continue;
                    decimals.insert(DecimalsOf(text));
                    shown += " " + text.toStdString();
                }
                if (decimals.empty()) continue;
                ++checked;
                EXPECT_EQ(decimals.size(), 1u)
                    << grid->dataField(c).toStdString() << " shows" << shown;
            }
            EXPECT_GE(checked, static_cast<int>(s.inputs.size()) + 2) << "columns with figures";
            ASSERT_TRUE(close(s.name));
        }
        kv::store::MetricFlag = 0;
        dialogs_.calls.clear();
    }
}

}  // namespace
