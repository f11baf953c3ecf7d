// Variable ranges and units, grid value lists, stored unit names, axle-type boxes and the layer
// coefficient of a material.
#include <QComboBox>
#include <map>

#include "engine_fixture.h"
#include "screens/field_protocol.h"
#include "screens/screen_grid.h"
#include "screens/value_lists.h"
#include "support/case_names.h"

namespace kvtest {
namespace {

using namespace kv::screens;

// A grid that keeps its value lists.
class FakeGrid : public QWidget, public ScreenGrid {
  public:
    // ClearValueItems empties only its own column, while AppendValueItem adds to it, so items pile
    // up until a clear. That is how the tests tell a fill that appends from one that replaces.
    // Refresh only counts its calls.
    void Refresh() override { ++refreshes; }
    void ClearValueItems(int column) override { items[column].clear(); }
    void AppendValueItem(int column, const std::string& value) override {
        items[column].push_back(value);
    }
    // Keyed by column index. operator[] creates an empty list for a column nothing was appended
    // to, so checking a column that was never filled sees an empty vector.
    std::map<int, std::vector<std::string>> items;
    int refreshes = 0;
};

class ListsTest : public EngineFixture {
  protected:
    // Opens the named fixture screen and registers a new FakeGrid on it as the control "Grid". The
    // grid is parented to the screen, so it goes away with it. When dim2 is set, the screen also
    // gets its second-dimension control.
    FixtureScreen* withGrid(const char* name, bool dim2 = false) {
        FixtureScreen* f = open(name);
        grid = new FakeGrid;
        grid->setParent(f);
        f->addControl(grid, "Grid");
        if (dim2) f->addDim2();
        return f;
    }
    // Points at the grid of the most recent withGrid call; each call replaces it.
    FakeGrid* grid = nullptr;
};

// One variable lookup: name is looked up with the unit system given by metric. high, low and units
// are the expected results, and what names the case in test output through PrintTo.
struct RangeCase {
    const char* what;
    const char* name;
    bool metric;
    Variant high, low;
    const char* units;
};

void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.what;
}

class RangeTest : public EngineFixture, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(RangeTest, RangeAndUnitsInTheUnitSystemInForce) {
    const RangeCase& c = GetParam();
    // These tests use -1 for metric units and 0 for English units.
    kv::store::MetricFlag = c.metric ? -1 : 0;
    // Both outputs start as "x", so the checks show GetVariableRange overwrites them even for an
    // unknown name.
    Variant high = Variant("x"), low = Variant("x");
    GetVariableRange(c.name, high, low);
    EXPECT_EQ(high, c.high);
    EXPECT_EQ(low, c.low);
    EXPECT_EQ(GetVariableUnits(c.name), c.units);
}

// TThick gives 0 to 20 in, or 0 to 500 mm in metric. The lower-case "tthick" finds the same
// variable. TFur in metric expects only a low bound of 2 and keeps its own unit. Free text and
// unknown names give empty units.
INSTANTIATE_TEST_SUITE_P(
    Variables, RangeTest,
    ::testing::Values(RangeCase{"english", "TThick", false, 20.0, 0.0, "in"},
                      RangeCase{"metric", "TThick", true, 500.0, 0.0, "mm"},
                      RangeCase{"name in another case", "tthick", false, 20.0, 0.0, "in"},
                      RangeCase{"no metric high, no pair", "TFur", true, N, 2.0, "furlong"},
                      RangeCase{"metric ESAL", "RIGE18", true, 1e9, 1000.0, "80kN ESAL's"},
                      RangeCase{"free text", "Agency", true, N, N, ""},
                      RangeCase{"unknown variable", "NoSuchVariable", false, N, N, ""}),
    kv::test::WhatName);

// The program list is filled twice without a clear, so {"a","b"} appears twice. The fill by units
// clears first, so a second call still leaves two items. With MetricFlag at -1 the same column is
// replaced by the metric list.
TEST_F(ListsTest, ProgramAndCustomListsAppendByUnitsReplaces) {
    FixtureScreen* f = withGrid("TstA");
    FillGridValueListProgram(*f, 1, "TList");
    FillGridValueListProgram(*f, 1, "TList");
    EXPECT_EQ(grid->items[1], (std::vector<std::string>{"a", "b", "a", "b"}));
    FillGridValueListByUnits(*f, 2, "TUnits");
    FillGridValueListByUnits(*f, 2, "TUnits");
    EXPECT_EQ(grid->items[2], (std::vector<std::string>{"sq yd", "ton (e)"}));
    kv::store::MetricFlag = -1;
    FillGridValueListByUnits(*f, 2, "TUnits");
    EXPECT_EQ(grid->items[2], (std::vector<std::string>{"sq m"}));
    // The custom database has its own lists.
    const auto custom = ValueListItems(*kv::store::CustomDatabase, "LayerMat");
    FillGridValueListCustom(*f, 3, "LayerMat");
    EXPECT_EQ(grid->items[3], custom);
    // A list name is a value, not SQL.
    FillGridValueListProgram(*f, 4, "x' OR '1'='1");
    EXPECT_TRUE(grid->items[4].empty());
}

TEST_F(ListsTest, RefreshReachesTheGrid) {
    FixtureScreen* f = withGrid("TstA");
    // One RefreshScreenFields call must reach the grid's Refresh exactly once.
    RefreshScreenFields(*f);
    EXPECT_EQ(grid->refreshes, 1);
}

// One TUnit project row, picked by Dim1 and Dim2. stored is the English unit name written before
// the switch; metric is the name expected after switching to metric.
struct UnitRow {
    Variant dim1, dim2;
    const char* stored;
    const char* metric;
};

TEST_F(ListsTest, StoredUnitNamesFollowTheUnitSystem) {
    // Runs once on TstD with Dim2 set to 1 and once on TstA with no Dim2. Each time, other is the
    // Dim2 of the row the conversion must not touch.
    for (const bool withDim2 : {true, false}) {
        const Variant d2 = withDim2 ? Variant(1) : N;
        const Variant other = withDim2 ? N : Variant(1);
        FixtureScreen* f = withGrid(withDim2 ? "TstD" : "TstA");
        // Setting the hidden Dim2 text to "1" makes the conversion address the rows whose Dim2 is
        // 1.
        if (withDim2) f->hiddenText("Dim2")->setText("1");
        const std::vector<UnitRow> rows = {{1, d2, "sq yd", "sq m"}, {2, d2, "furlong", "furlong"}};
        for (const UnitRow& r : rows) {
            // The query uses IS rather than =, so a row whose Dim2 is null can be matched; with =,
            // a null never compares equal.
            kv::store::ProjectDatabase->Execute(
                "UPDATE Project SET SValue = ? WHERE Name = 'TUnit' AND Dim1 = ? AND Dim2 IS ?",
                {Variant(r.stored), r.dim1, r.dim2});
        }
        kv::store::ProjectDatabase->Execute(
            "UPDATE Project SET SValue = 'sq yd' WHERE Name = 'TUnit' AND Dim1 = 1 AND Dim2 IS ?",
            {other});
        // In metric, "sq yd" becomes "sq m" and "furlong" stays. Switching back to English
        // restores each stored name, so the conversion goes both ways.
        kv::store::MetricFlag = -1;
        ConvertGridUnits("TUnit", *f);
        for (const UnitRow& r : rows) {
            EXPECT_EQ(Column("SValue", "TUnit", r.dim1, r.dim2), Variant(r.metric)) << withDim2;
        }
        EXPECT_EQ(Column("SValue", "TUnit", 1, other), Variant("sq yd")) << "other rows untouched";
        kv::store::MetricFlag = 0;
        ConvertGridUnits("TUnit", *f);
        for (const UnitRow& r : rows) {
            EXPECT_EQ(Column("SValue", "TUnit", r.dim1, r.dim2), Variant(r.stored)) << withDim2;
        }
        // Closes the screen and drains events, so the next pass opens a new screen rather than
        // reusing this one.
        WindowRegistry::instance().close(f->windowName());
        QApplication::processEvents();
    }
}

TEST_F(EngineFixture, AxleTypeCompletionAndCheck) {
    FixtureScreen* f = open("TstA");
    auto* combo = new QComboBox(f);
    combo->setEditable(true);
    f->layout()->addWidget(combo);
    combo->show();
    // The combo is filled with three axle types, with "Tridem" at index 2.
    FillAxleTypeCombo(combo);
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(2), "Tridem");
    // "r" completes to "Tridem" even though it is not Tridem's first letter. "x" matches no item
    // and is left as typed. "Si" and lower-case "s" both reach "Single".
    const std::pair<const char*, const char*> completions[] = {
        {"s", "Single"}, {"T", "Tandem"}, {"r", "Tridem"}, {"x", "x"}, {"Si", "Single"}};
    for (const auto& [typed, shown] : completions) {
        combo->setEditText(typed);
        CompleteAxleType(combo);
        EXPECT_EQ(combo->currentText(), shown) << typed;
    }
    struct Check {
        const char* text;
        bool rejected;
    };
    // cancel starts as the opposite of the expected result, so each case shows ValidateAxleType
    // setting it. Empty text and lower-case "single" pass. "x" is rejected with one message, the
    // text is cleared, and focus returns once events are processed.
    for (const Check& c :
         {Check{"Single", false}, Check{"", false}, Check{"x", true}, Check{"single", false}}) {
        dialogs.calls.clear();
        combo->setEditText(c.text);
        bool cancel = !c.rejected;
        ValidateAxleType(combo, cancel);
        EXPECT_EQ(cancel, c.rejected) << c.text;
        if (c.rejected) {
            ASSERT_EQ(dialogs.calls.size(), 1u);
            EXPECT_EQ(dialogs.calls[0].text, "Please select item from the list");
            EXPECT_EQ(dialogs.calls[0].title, "List");
            EXPECT_EQ(combo->currentText(), "");
            QApplication::processEvents();
            EXPECT_TRUE(combo->hasFocus());
        } else {
            EXPECT_TRUE(dialogs.calls.empty()) << c.text;
        }
    }
}

// Exact names give their coefficients. "cement fly ash" differs from a listed name only in case
// and still gives 0.0, as does the unlisted "Asphalt", so the lookup is case-sensitive.
TEST(ValueLists, LayerCoefficientOfMaterial) {
    const std::pair<const char*, double> cases[] = {
        {"Cement Fly Ash", 0.20},   {"Graded Stone Base", 0.14}, {"Crushed Stone Base", 0.12},
        {"Granular Subbase", 0.10}, {"cement fly ash", 0.0},     {"Asphalt", 0.0}};
    for (const auto& [material, coef] : cases) {
        EXPECT_DOUBLE_EQ(LayerCoefficientOfMaterial(material), coef) << material;
    }
}

}  // namespace
}  // namespace kvtest
