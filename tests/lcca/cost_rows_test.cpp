// The figures of a cost row typed cell by cell on the real pages and switched from the Units menu:
// a typed quantity shows with its digits, a converted row multiplies out as shown on both pages
// in both unit systems, a switch changes no stored number and no typed text, and a unit is read
// without its outer spaces and refused, when of the other unit system, with a word saying so.
#include <QAbstractItemModel>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "lcca/lcca_texts.h"
#include "lcca_fixture.h"
#include "shell/main_window.h"
#include "store/project_store.h"

using kv::lcca::CostPage;

namespace {

// The grid columns of a list.
struct Columns {
    int year, quantity, unit, unitCost, itemCost;
};
constexpr Columns kInitialColumns = {-1, 1, 2, 3, 4};
constexpr Columns kRehabColumns = {1, 2, 3, 4, 5};

constexpr double kPeriodA = 20;

// One row typed left to right: year (rehabilitation rows after the first), quantity, unit, unit
// cost.
struct TypedRow {
    long row;
    const char* year;
    const char* quantity;
    const char* unit;
    const char* unitCost;
};

// Every stored figure of alternative A's cost lists: (name, row) -> (RValue, SValue).
using Stored = std::map<std::pair<std::string, int>, std::pair<std::string, std::string>>;

// The rows whose figures differ, each as "name row: before -> after"; "" when none.
std::string Differences(const Stored& before, const Stored& after) {
    std::string out;
    for (const auto& [key, value] : before) {
        const auto it = after.find(key);
        const std::pair<std::string, std::string> now =
            it == after.end() ? std::pair<std::string, std::string>{"<none>", "<none>"}
                              : it->second;
        if (now == value) continue;
        out += key.first + " " + std::to_string(key.second) + ": " + value.first + " '" +
               value.second + "' -> " + now.first + " '" + now.second + "'\n";
    }
    return out;
}

class CostRowsTest : public kvtest::CostPagesTest {
  protected:
    void SetUp() override {
        kvtest::CostPagesTest::SetUp();
        // The Units menu of the main window switches the unit system.
        mdi_ = std::make_unique<kv::shell::Mdi>();
        mdi_->resize(1400, 900);
        mdi_->show();
        openAlternativeOne();
    }
    void TearDown() override {
        for (int i = 0; i < 10; ++i) dialogs_.answers.push_back(kv::sys::Answer::Yes);
        kv::screens::WindowRegistry::instance().closeAll();
        QApplication::processEvents();
        mdi_.reset();
        kv::screens::WindowRegistry::instance().setMdiArea(area_);
        kvtest::CostPagesTest::TearDown();
    }

    void chooseUnits(bool metric) {
        mdi_->action(metric ? "MenuUnitsMetric" : "MenuUnitsEnglish")->trigger();
        QApplication::processEvents();
        ASSERT_EQ(kv::store::MetricFlag != 0, metric);
    }

    // The page of the list, reached through the wizard's Next buttons.
    CostPage* openList(bool rehabilitation) {
        press(open(kv::lcca::kPavementPageName), "NextPage");
        CostPage* page = open(kv::lcca::kInitialPageName);
        if (!rehabilitation) return page;
        press(page, "NextPage");
        return open(kv::lcca::kRehabPageName);
    }

    // Scrolls the row into sight and types the cell.
    static void type(kv::screens::Grid* grid, long row, int column, const char* text) {
        grid->scrollTo(grid->model()->index(static_cast<int>(row) - 1, column));
        QApplication::processEvents();
        ASSERT_NO_FATAL_FAILURE(enterCell(grid, static_cast<int>(row), column, text));
    }

    static void typeRow(CostPage* page, bool rehabilitation, const TypedRow& r) {
        const Columns& col = rehabilitation ? kRehabColumns : kInitialColumns;
        kv::screens::Grid* grid = page->grid();
        if (rehabilitation && r.row > 1)
            ASSERT_NO_FATAL_FAILURE(type(grid, r.row, col.year, r.year));
        ASSERT_NO_FATAL_FAILURE(type(grid, r.row, col.quantity, r.quantity));
        ASSERT_NO_FATAL_FAILURE(type(grid, r.row, col.unit, r.unit));
        ASSERT_NO_FATAL_FAILURE(type(grid, r.row, col.unitCost, r.unitCost));
    }

    // The text a report prints for the cell: the page's own reading of the store.
    static std::string printed(bool rehabilitation, const char* name, long row) {
        const kv::vb::Variant r(static_cast<int>(row)), d(1);
        return rehabilitation ? kv::store::GetRehabCostValueText(name, r, d)
                              : kv::store::GetInitialCostValueText(name, r, d);
    }

    // Every row of alternative A's two lists as stored, RValue written with every digit.
    static Stored stored() {
        Stored rows;
        auto rs = kv::store::ProjectDatabase->OpenRecordset(
            "SELECT Name, Dim1, RValue, SValue FROM Project WHERE Dim2 = 1 AND Name IN "
            "('InitialQuantity', 'InitialUnit', 'InitialUnitCost', 'InitialItemCost', "
            "'ItemTotal2', 'RehabYear', 'RehabQuantity', 'RehabUnit', 'RehabUnitCost', "
            "'RehabItemCost', 'PWCostR', 'ItemTotal4', 'PrWorthTotal4')",
            kv::db::RecordsetType::Snapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            const kv::vb::Variant r = rs->Field("RValue"), s = rs->Field("SValue");
            char digits[40] = "<null>";
            if (!r.isNull() && !r.isText())
                std::snprintf(digits, sizeof digits, "%.17g", r.toDouble());
            rows[{rs->Field("Name").toString(),
                  static_cast<int>(rs->Field("Dim1").toDoubleOr(0))}] = {
                digits, s.isNull() ? "<null>" : s.toString()};
        }
        return rows;
    }

    std::unique_ptr<kv::shell::Mdi> mdi_;
};

// A quantity typed with more digits than its format shows with them on the page and in the
// report, as every other input does; the figure stored is the figure typed.
TEST_F(CostRowsTest, ATypedQuantityShowsWithItsDigits) {
    const struct {
        const char* what;
        bool rehabilitation;
        bool metric;
        TypedRow row;
        const char* quantityShown;
        const char* unitCostShown;
    } cases[] = {
        {"initial row, English",
         false,
         false,
         {1, "", "1234.5678", "sq yd", "2.5"},
         "1,234.5678",
         "2.50"},
        {"initial row, English, unit cost 12.345",
         false,
         false,
         {2, "", "200.125", "sq yd", "12.345"},
         "200.125",
         "12.345"},
        {"initial row, metric",
         false,
         true,
         {1, "", "1234.5678", "sq m", "2.5"},
         "1,234.5678",
         "2.50"},
        {"initial row without a unit pair, metric",
         false,
         true,
         {2, "", "200.125", "each", "4"},
         "200.125",
         "4.00"},
        {"annual maintenance, English",
         true,
         false,
         {1, "", "200.125", "sq yd", "2.5"},
         "200.125",
         "2.50"},
        {"maintenance row, metric",
         true,
         true,
         {2, "10", "1234.5678", "sq m", "2.5"},
         "1,234.5678",
         "2.50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        if (c.metric) ASSERT_NO_FATAL_FAILURE(chooseUnits(true));
        CostPage* page = openList(c.rehabilitation);
        ASSERT_NE(page, nullptr);
        ASSERT_NO_FATAL_FAILURE(typeRow(page, c.rehabilitation, c.row));
        ASSERT_EQ(dialogs_.Messages(), std::vector<std::string>{});
        const Columns& col = c.rehabilitation ? kRehabColumns : kInitialColumns;
        const kv::lcca::CostListNames& list =
            c.rehabilitation ? kv::lcca::kRehabList : kv::lcca::kInitialList;
        const int row = static_cast<int>(c.row.row);
        EXPECT_EQ(page->grid()->cellText(row, col.quantity).toStdString(), c.quantityShown);
        EXPECT_EQ(page->grid()->cellText(row, col.unitCost).toStdString(), c.unitCostShown);
        EXPECT_EQ(printed(c.rehabilitation, list.quantity, row), c.quantityShown);
        EXPECT_EQ(printed(c.rehabilitation, list.unitCost, row), c.unitCostShown);
        EXPECT_EQ(rvalue(list.quantity, row, 1).toDouble(), *kv::vb::ParseNumber(c.row.quantity));
    }
}

// Rows typed in one unit system and shown in the other multiply out as shown: quantity times
// unit cost (times the period on the annual maintenance row) gives the item cost shown, on the
// page and in the report, on both pages and in both directions. 1 sq yd at 50,000 is, in metric
// units, 0.836127 sq m at 59,799.50 (0.836 x 59,799.50 would give 49,992).
TEST_F(CostRowsTest, AConvertedRowMultipliesOutOnBothPagesInBothUnits) {
    const TypedRow initialRows[] = {
        {1, "", "1", "sq yd", "50000"},
        {2, "", "10000", "sq yd", "11.9599"},
        {3, "", "1", "ton (e)", "2000"},
    };
    const TypedRow rehabRows[] = {
        {1, "", "1", "sq yd", "2000"},
        {2, "10", "1", "sq yd", "50000"},
        {3, "15", "3", "cu yd", "7.25"},
    };
    for (const bool rehabilitation : {false, true}) {
        for (const bool metric : {false, true}) {
            const std::string what = std::string(rehabilitation ? "maintenance" : "initial") +
                                     " page typed in " + (metric ? "metric" : "English") +
                                     " units, shown in the other";
            SCOPED_TRACE(what);
            TearDown();
            SetUp();
            if (metric) ASSERT_NO_FATAL_FAILURE(chooseUnits(true));
            CostPage* page = openList(rehabilitation);
            ASSERT_NE(page, nullptr);
            for (TypedRow r :
                 rehabilitation
                     ? std::vector<TypedRow>(std::begin(rehabRows), std::end(rehabRows))
                     : std::vector<TypedRow>(std::begin(initialRows), std::end(initialRows))) {
                // The unit named in the system the row is typed in.
                if (metric) {
                    const std::string u = r.unit;
                    r.unit = u == "sq yd" ? "sq m" : u == "ton (e)" ? "ton (m)" : "cu m";
                }
                ASSERT_NO_FATAL_FAILURE(typeRow(page, rehabilitation, r));
            }
            ASSERT_EQ(dialogs_.Messages(), std::vector<std::string>{});
            ASSERT_NO_FATAL_FAILURE(chooseUnits(!metric));
            const Columns& col = rehabilitation ? kRehabColumns : kInitialColumns;
            const kv::lcca::CostListNames& list =
                rehabilitation ? kv::lcca::kRehabList : kv::lcca::kInitialList;
            for (int row = 1; row <= 3; ++row) {
                const std::string q = page->grid()->cellText(row, col.quantity).toStdString();
                const std::string u = page->grid()->cellText(row, col.unitCost).toStdString();
                const std::string item = page->grid()->cellText(row, col.itemCost).toStdString();
                SCOPED_TRACE("row " + std::to_string(row) + ": " + q + " x " + u + " beside " +
                             item);
                const double years = rehabilitation && row == 1 ? kPeriodA : 1;
                const auto qn = kv::vb::ParseNumber(q), un = kv::vb::ParseNumber(u);
                ASSERT_TRUE(qn && un);
                EXPECT_EQ(kv::vb::Format(*qn * *un * years, "#,##0"), item);
                EXPECT_EQ(printed(rehabilitation, list.quantity, row), q);
                EXPECT_EQ(printed(rehabilitation, list.unitCost, row), u);
            }
        }
    }
}

// A unit switch and the switch back leave every stored number and every typed text of both
// lists as they were; the switch over changes no cost, no English quantity and no typed unit
// cost. Rows typed in either unit system on either page, switched over and back twice.
TEST_F(CostRowsTest, AUnitSwitchChangesNoStoredNumberAndNoTypedText) {
    const TypedRow rows[] = {
        {1, "", "949", "sq yd", "12.50"},      {2, "10", "1234.5678", "sq yd", "4.00"},
        {3, "12", "3.75", "ton (e)", "14.00"}, {4, "15", "100", "cu yd", "12.345"},
        {5, "18", "7", "each", "1.10"},
    };
    // What a switch cannot change: the costs, the English quantities and the typed unit costs.
    const auto unitFree = [](const Stored& all) {
        Stored kept;
        for (const auto& [key, value] : all) {
            const std::string& name = key.first;
            if (name.find("Quantity") != std::string::npos)
                kept[key] = {"", value.second};
            else if (name.find("UnitCost") != std::string::npos)
                kept[key] = {"", value.second};
            else if (name.find("Unit") == std::string::npos)
                kept[key] = value;
        }
        return kept;
    };
    for (const bool rehabilitation : {false, true}) {
        for (const bool metric : {false, true}) {
            const std::string what = std::string(rehabilitation ? "maintenance" : "initial") +
                                     " page typed in " + (metric ? "metric" : "English");
            SCOPED_TRACE(what);
            TearDown();
            SetUp();
            if (metric) ASSERT_NO_FATAL_FAILURE(chooseUnits(true));
            // Both pages seen first: a list's totals are computed once its page has been shown.
            CostPage* page = openList(true);
            if (!rehabilitation) page = open(kv::lcca::kInitialPageName);
            ASSERT_NE(page, nullptr);
            for (TypedRow r : rows) {
                if (!rehabilitation && r.row > 3) continue;
                if (metric) {
                    const std::string u = r.unit;
                    r.unit = u == "sq yd"     ? "sq m"
                             : u == "ton (e)" ? "ton (m)"
                             : u == "cu yd"   ? "cu m"
                                              : r.unit;
                }
                ASSERT_NO_FATAL_FAILURE(typeRow(page, rehabilitation, r));
            }
            ASSERT_EQ(dialogs_.Messages(), std::vector<std::string>{});
            const Stored typed = stored();
            for (int round = 1; round <= 2; ++round) {
                SCOPED_TRACE("round " + std::to_string(round));
                ASSERT_NO_FATAL_FAILURE(chooseUnits(!metric));
                EXPECT_EQ(Differences(unitFree(typed), unitFree(stored())), "") << "switched over";
                ASSERT_NO_FATAL_FAILURE(chooseUnits(metric));
                EXPECT_EQ(Differences(typed, stored()), "") << "switched back";
            }
            EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{});
        }
    }
}

// A unit typed with outer spaces is the unit without them, converted at the switch as a unit
// picked from the list; a unit of the other unit system is refused with a message naming its
// system, and the row keeps its unit.
TEST_F(CostRowsTest, AUnitIsReadWithoutItsSpacesAndTheOtherSystemsUnitIsNamed) {
    const struct {
        const char* what;
        bool rehabilitation;
        bool metric;
        const char* unit;
        const char* message;  // nullptr: taken
        const char* storedUnit;
        const char* otherUnit;  // the unit shown after a switch
    } cases[] = {
        {"sq m with a trailing space, metric", false, true, "sq m ", nullptr, "sq m", "sq yd"},
        {"sq yd with a trailing space, English", true, false, "sq yd ", nullptr, "sq yd", "sq m"},
        {"sq m with spaces around, metric", true, true, "  sq m  ", nullptr, "sq m", "sq yd"},
        {"SQ M in English", false, false, "SQ M",
         "\"SQ M\" is a metric unit. Please select an English unit from the list.", "each", "each"},
        {"sq yd in metric", true, true, "sq yd",
         "\"sq yd\" is an English unit. Please select a metric unit from the list.", "each",
         "each"},
        {"a number", false, false, "12", "Please select item from the list", "each", "each"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        if (c.metric) ASSERT_NO_FATAL_FAILURE(chooseUnits(true));
        CostPage* page = openList(c.rehabilitation);
        ASSERT_NE(page, nullptr);
        const Columns& col = c.rehabilitation ? kRehabColumns : kInitialColumns;
        const kv::lcca::CostListNames& list =
            c.rehabilitation ? kv::lcca::kRehabList : kv::lcca::kInitialList;
        kv::screens::Grid* grid = page->grid();
        const long row = 2;
        if (c.rehabilitation) ASSERT_NO_FATAL_FAILURE(type(grid, row, col.year, "10"));
        ASSERT_NO_FATAL_FAILURE(type(grid, row, col.quantity, "100"));
        ASSERT_NO_FATAL_FAILURE(type(grid, row, col.unit, "each"));
        ASSERT_NO_FATAL_FAILURE(type(grid, row, col.unitCost, "10"));
        ASSERT_EQ(dialogs_.Messages(), std::vector<std::string>{});
        ASSERT_NO_FATAL_FAILURE(type(grid, row, col.unit, c.unit));
        EXPECT_EQ(dialogs_.Messages(),
                  c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        EXPECT_EQ(svalue(list.unit, row, 1), c.storedUnit);
        EXPECT_EQ(grid->cellText(row, col.unit).toStdString(), c.storedUnit);
        EXPECT_EQ(grid->cellText(row, col.quantity).toStdString(), "100.00");
        EXPECT_EQ(grid->cellText(row, col.itemCost).toStdString(), "1,000");
        dialogs_.calls.clear();
        ASSERT_NO_FATAL_FAILURE(chooseUnits(!c.metric));
        EXPECT_EQ(grid->cellText(row, col.unit).toStdString(), c.otherUnit);
        EXPECT_EQ(grid->cellText(row, col.itemCost).toStdString(), "1,000");
        if (std::string(c.storedUnit) != c.otherUnit) {
            // 100 sq m is 119.599 sq yd; 100 sq yd is 83.612736 sq m.
            EXPECT_NE(grid->cellText(row, col.quantity).toStdString(), "100.00");
        }
        EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{});
    }
}

}  // namespace
