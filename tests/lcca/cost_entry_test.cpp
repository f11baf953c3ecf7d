// What the cost grids refuse when typed: numbers that are not numbers, years outside the
// alternative's analysis period, and costs without a year. A refused cell keeps its value.
#include <QAbstractItemModel>

#include "calc/cost_model.h"
#include "lcca/lcca_texts.h"
#include "lcca_fixture.h"
#include "screens/unit_switch.h"
#include "shell/tab_form.h"
#include "support/waits.h"

using kv::lcca::CostPage;

namespace {

constexpr const char* kNotNumeric = "Please enter valid numeric value.";
constexpr const char* kYearRange = "Warning: Input out of range. Enter value between 0 and 20";
constexpr const char* kYearFirst = kv::lcca::kMsgYearFirst;

class CostEntryTest : public kvtest::CostPagesTest {
  protected:
    void SetUp() override {
        kvtest::CostPagesTest::SetUp();
        openAlternativeOne();
    }
};

TEST_F(CostEntryTest, TheMaintenanceGridRefusesWhatItCannotCount) {
    CostPage* rehab = open(kv::lcca::kRehabPageName);
    ASSERT_EQ(rehab->alternative(), 1);
    // Row 2: 100 units at 5 in year 10; row 3 has no year yet.
    enterCell(rehab->grid(), 2, 1, "10");
    enterCell(rehab->grid(), 2, 2, "100");
    enterCell(rehab->grid(), 2, 4, "5");
    ASSERT_EQ(dialogs_.Messages(), std::vector<std::string>{});
    ASSERT_DOUBLE_EQ(number("RehabItemCost", 2, 1), 500);

    const struct {
        const char* what;
        long row;
        int column;
        const char* typed;
        const char* message;
        const char* variable;  // keeps what it showed
    } cases[] = {
        {"a year beyond the 20-year period", 3, 1, "30", kYearRange, "RehabYear"},
        {"a year that is no number", 3, 1, "abc", kNotNumeric, "RehabYear"},
        {"a quantity in a row without a year", 3, 2, "10", kYearFirst, "RehabQuantity"},
        {"a unit cost in a row without a year", 3, 4, "7", kYearFirst, "RehabUnitCost"},
        {"the year erased from a row with a cost", 2, 1, "", kYearRange, "RehabYear"},
        {"letters in Quantity", 2, 2, "lots", kNotNumeric, "RehabQuantity"},
        {"letters in Unit Cost", 2, 4, "cheap", kNotNumeric, "RehabUnitCost"},
    };
    for (const auto& c : cases) {
        dialogs_.calls.clear();
        const std::string before = shown(c.variable, static_cast<int>(c.row), 1);
        enterCell(rehab->grid(), c.row, c.column, c.typed);
        EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{c.message}) << c.what;
        EXPECT_EQ(shown(c.variable, static_cast<int>(c.row), 1), before) << c.what;
        EXPECT_DOUBLE_EQ(number("RehabItemCost", 2, 1), 500) << c.what;
        EXPECT_DOUBLE_EQ(number("RehabItemCost", 3, 1), 0) << c.what;
        EXPECT_DOUBLE_EQ(number("ItemTotal4", 1, 1), 500) << c.what;
    }

    // Within the period, a year and then a cost are taken.
    dialogs_.calls.clear();
    enterCell(rehab->grid(), 3, 1, "20");
    enterCell(rehab->grid(), 3, 2, "10");
    enterCell(rehab->grid(), 3, 4, "7");
    EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{});
    EXPECT_DOUBLE_EQ(number("ItemTotal4", 1, 1), 570);
}

// Letters typed into any number cell of the three pages are refused with the number message, and
// the cell keeps the value it had.
TEST_F(CostEntryTest, EveryNumberCellOfTheThreePagesRefusesLetters) {
    const struct {
        const char* page;
        long row;
        int column;
        const char* variable;
        const char* value;  // typed first, and kept
    } cells[] = {
        {kv::lcca::kPavementPageName, 1, 2, "LayerWidth", "12"},
        {kv::lcca::kPavementPageName, 1, 3, "LayerThickness", "4"},
        {kv::lcca::kPavementPageName, 1, 4, "UnitWeight", "145"},
        {kv::lcca::kInitialPageName, 1, 1, "InitialQuantity", "100"},
        {kv::lcca::kInitialPageName, 1, 3, "InitialUnitCost", "12.5"},
        {kv::lcca::kRehabPageName, 1, 2, "RehabQuantity", "50"},
        {kv::lcca::kRehabPageName, 1, 4, "RehabUnitCost", "0.35"},
        {kv::lcca::kRehabPageName, 2, 1, "RehabYear", "10"},
        {kv::lcca::kRehabPageName, 2, 2, "RehabQuantity", "100"},
        {kv::lcca::kRehabPageName, 2, 4, "RehabUnitCost", "5"},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(std::string(c.page) + " " + c.variable + " row " + std::to_string(c.row));
        CostPage* page = open(c.page);
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->grid()->dataField(c.column), c.variable);
        dialogs_.calls.clear();
        enterCell(page->grid(), c.row, c.column, c.value);
        ASSERT_EQ(dialogs_.Messages(), std::vector<std::string>{});
        const std::string before = shown(c.variable, static_cast<int>(c.row), 1);
        ASSERT_EQ(kv::vb::ParseNumber(before), kv::vb::ParseNumber(c.value));
        enterCell(page->grid(), c.row, c.column, "abc");
        EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{kNotNumeric});
        EXPECT_EQ(shown(c.variable, static_cast<int>(c.row), 1), before);
        EXPECT_NE(svalue(c.variable, static_cast<int>(c.row), 1), "abc");
        EXPECT_EQ(page->grid()->cellText(c.row, c.column).toStdString(), before);
    }
}

// The analysis period cannot be made shorter than the latest year of a work entered for its
// alternative: the range message gives that year as the least period, the stored period and
// every row stay, and so do the present worth and the annual cost.
TEST_F(CostEntryTest, APeriodShorterThanAnEnteredYearIsRefused) {
    CostPage* rehab = open(kv::lcca::kRehabPageName);
    ASSERT_EQ(rehab->alternative(), 1);
    enterCell(rehab->grid(), 2, 1, "18");
    enterCell(rehab->grid(), 2, 2, "100");
    enterCell(rehab->grid(), 2, 4, "5");
    enterCell(rehab->grid(), 3, 1, "12");
    ASSERT_EQ(dialogs_.Messages(), std::vector<std::string>{});
    kv::shell::RegisterProjectWindow();
    auto* tab =
        qobject_cast<kv::shell::TabForm*>(kv::screens::WindowRegistry::instance().show("TabForm"));
    ASSERT_NE(tab, nullptr);
    tab->selectTab(kv::shell::TabForm::LifeCycleCosting);
    QApplication::processEvents();
    const struct {
        const char* what;
        const char* box;
        const char* typed;
        const char* message;  // nullptr: taken
        double periodA;
    } cases[] = {
        {"A below its year 18", "AnalysisPeriodA", "15",
         "Warning: Input out of range. Enter value between 18 and 100", 20},
        {"A at its year 18", "AnalysisPeriodA", "18", nullptr, 18},
        {"B, whose list is empty", "AnalysisPeriodB", "5", nullptr, 18},
        {"A back to 20", "AnalysisPeriodA", "20", nullptr, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs_.calls.clear();
        const kv::calc::AlternativeCosts before = kv::calc::ComputeCostModel().a;
        auto* b = qobject_cast<QLineEdit*>(tab->controlByName(c.box));
        ASSERT_NE(b, nullptr);
        b->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        b->selectAll();
        QTest::keyClick(b, Qt::Key_Delete);
        QTest::keyClicks(b, c.typed);
        QTest::keyClick(b, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(dialogs_.Messages(),
                  c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        EXPECT_DOUBLE_EQ(kv::store::GetProjectRValue("AnalysisPeriodA"), c.periodA);
        auto* a = qobject_cast<QLineEdit*>(tab->controlByName("AnalysisPeriodA"));
        EXPECT_EQ(a->text().toStdString(), kv::vb::Format(c.periodA, "#0"));
        EXPECT_EQ(shown("RehabYear", 2, 1), "18");
        EXPECT_DOUBLE_EQ(number("RehabItemCost", 2, 1), 500);
        if (c.message) {
            const kv::calc::AlternativeCosts after = kv::calc::ComputeCostModel().a;
            EXPECT_DOUBLE_EQ(after.presentWorth, before.presentWorth);
            EXPECT_DOUBLE_EQ(after.annualCost, before.annualCost);
        }
    }
}

TEST_F(CostEntryTest, TheInitialCostGridRefusesLettersInItsNumbers) {
    CostPage* first = open(kv::lcca::kPavementPageName);
    press(first, "NextPage");
    CostPage* costs = open(kv::lcca::kInitialPageName);
    ASSERT_NE(costs, nullptr);
    enterCell(costs->grid(), 1, 1, "12.5");
    enterCell(costs->grid(), 1, 3, "100");
    ASSERT_EQ(dialogs_.Messages(), std::vector<std::string>{});
    const struct {
        const char* what;
        int column;
        const char* typed;
        const char* variable;
    } cases[] = {
        {"letters in Quantity", 1, "lots", "InitialQuantity"},
        {"letters in Unit Cost", 3, "cheap", "InitialUnitCost"},
    };
    for (const auto& c : cases) {
        dialogs_.calls.clear();
        const std::string before = shown(c.variable, 1, 1);
        enterCell(costs->grid(), 1, c.column, c.typed);
        EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{kNotNumeric}) << c.what;
        EXPECT_EQ(shown(c.variable, 1, 1), before) << c.what;
        EXPECT_DOUBLE_EQ(number("ItemTotal2", 1, 1), 1250) << c.what;
    }
    // A name of the Quantity list is no number, and is taken.
    dialogs_.calls.clear();
    enterCell(costs->grid(), 2, 1, "Project Length");
    EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{});
}

// Keys pressed where the cursor is, one by one, as the keyboard sends them.
void TypeKeys(const QString& text) {
    for (const QChar ch : text) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, ch.toLatin1());
    }
}
void PressKey(Qt::Key key) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, key);
}

// A row typed across with Tab or Enter, as in a spreadsheet: the key passes the computed Item
// Cost by, so that each figure lands in the cell it was typed for and none is lost.
TEST_F(CostEntryTest, TabAndEnterPassTheItemCostByAsTheRowIsTyped) {
    CostPage* first = open(kv::lcca::kPavementPageName);
    press(first, "NextPage");
    CostPage* costs = open(kv::lcca::kInitialPageName);
    ASSERT_NE(costs, nullptr);
    kv::screens::Grid* grid = costs->grid();
    const struct {
        const char* what;
        Qt::Key key;
        int row;  // the unit cost is typed here, the next row across
    } cases[] = {{"Tab", Qt::Key_Tab, 1}, {"Enter", Qt::Key_Return, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QModelIndex unitCost = grid->model()->index(c.row - 1, 3);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(unitCost).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return grid->currentIndex() == unitCost; },
                                    kvtest::kEventTimeoutMs));
        // A unit cost, key, "Mobilization", key, "1", key, key, "20000", key.
        ASSERT_NO_FATAL_FAILURE(TypeKeys("5"));
        PressKey(c.key);
        ASSERT_NO_FATAL_FAILURE(TypeKeys("Mobilization"));
        PressKey(c.key);
        ASSERT_NO_FATAL_FAILURE(TypeKeys("1"));
        PressKey(c.key);
        PressKey(c.key);
        ASSERT_NO_FATAL_FAILURE(TypeKeys("20000"));
        PressKey(c.key);
        const int next = c.row + 1;
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return shown("InitialUnitCost", next, 1) == "20,000.00"; },
                            kvtest::kEventTimeoutMs))
            << shown("InitialUnitCost", next, 1);
        EXPECT_EQ(shown("InitialUnitCost", c.row, 1), "5.00");
        EXPECT_EQ(shown("InitialItem", next, 1), "Mobilization");
        EXPECT_EQ(shown("InitialQuantity", next, 1), "1.00");
        EXPECT_EQ(shown("InitialUnit", next, 1), "");
        EXPECT_EQ(shown("InitialItem", next + 1, 1), "");
        EXPECT_DOUBLE_EQ(number("InitialItemCost", next, 1), 20000);
        EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{});
    }
}

// A unit name that is a number, or a unit of the other unit system, is refused with the list
// message and the cell keeps its unit; names of the system in force and names of no system are
// taken.
TEST_F(CostEntryTest, AUnitNameIsRefusedWhenItIsANumberOrOfTheOtherSystem) {
    CostPage* first = open(kv::lcca::kPavementPageName);
    press(first, "NextPage");
    CostPage* costs = open(kv::lcca::kInitialPageName);
    ASSERT_NE(costs, nullptr);
    enterCell(costs->grid(), 1, 2, "sq yd");
    ASSERT_EQ(shown("InitialUnit", 1, 1), "sq yd");
    const struct {
        const char* what;
        bool metric;
        const char* typed;
        bool refused;
        const char* message;
    } cases[] = {
        {"a number", false, "20000", true, "Please select item from the list"},
        {"a metric unit in English units", false, "sq m", true,
         "\"sq m\" is a metric unit. Please select an English unit from the list."},
        {"an English unit in metric units", true, "sq yd", true,
         "\"sq yd\" is an English unit. Please select a metric unit from the list."},
        {"a unit of the English list", false, "ton (e)", false, ""},
        {"a unit of no system", false, "lump sum", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        metric(c.metric);
        dialogs_.calls.clear();
        const std::string before = shown("InitialUnit", 1, 1);
        enterCell(costs->grid(), 1, 2, c.typed);
        if (c.refused) {
            ASSERT_EQ(dialogs_.Messages(), std::vector<std::string>{c.message});
            EXPECT_EQ(dialogs_.LastMessage()->title, "List");
            EXPECT_EQ(shown("InitialUnit", 1, 1), before);
        } else {
            EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{});
            EXPECT_EQ(shown("InitialUnit", 1, 1), c.typed);
        }
    }
    metric(false);
}

// After a switch of the unit system a converted unit cost shows the decimals that make its row
// multiply out: quantity times unit cost as shown gives the item cost as shown.
TEST_F(CostEntryTest, AConvertedUnitCostShowsTheDecimalsItsRowNeeds) {
    CostPage* first = open(kv::lcca::kPavementPageName);
    press(first, "NextPage");
    CostPage* costs = open(kv::lcca::kInitialPageName);
    ASSERT_NE(costs, nullptr);
    kv::screens::ApplyUnitsToCurrentForm("M");
    // 10,000 sq m at 0.50: 5,000.
    enterCell(costs->grid(), 1, 2, "sq m");
    enterCell(costs->grid(), 1, 1, "10000");
    enterCell(costs->grid(), 1, 3, "0.5");
    ASSERT_EQ(dialogs_.Messages(), std::vector<std::string>{});
    ASSERT_EQ(costs->grid()->cellText(1, 4), "5,000");
    kv::screens::ApplyUnitsToCurrentForm("E");
    ASSERT_TRUE(QTest::qWaitFor([&] { return costs->grid()->cellText(1, 2) == "sq yd"; },
                                kvtest::kEventTimeoutMs));
    const QString quantity = costs->grid()->cellText(1, 1);
    const QString unitCost = costs->grid()->cellText(1, 3);
    const QString itemCost = costs->grid()->cellText(1, 4);
    EXPECT_EQ(itemCost, "5,000");
    const auto q = kv::vb::ParseNumber(quantity.toStdString());
    const auto u = kv::vb::ParseNumber(unitCost.toStdString());
    ASSERT_TRUE(q && u) << quantity.toStdString() << " " << unitCost.toStdString();
    EXPECT_EQ(kv::vb::Format(*q * *u, "#,##0"), itemCost.toStdString())
        << quantity.toStdString() << " x " << unitCost.toStdString();
    // The report prints what the page shows.
    EXPECT_EQ(kv::store::GetInitialCostValueText("InitialUnitCost", kv::vb::Variant(1),
                                                 kv::vb::Variant(1)),
              unitCost.toStdString());
}

// The annual maintenance row multiplies out over the analysis period: quantity times unit cost
// times the period, as shown, gives the item cost as shown, on the page and in the report.
TEST_F(CostEntryTest, AConvertedAnnualMaintenanceUnitCostMultipliesOutOverThePeriod) {
    kv::store::SetProjectRValue("AnalysisPeriodA", 22);
    CostPage* first = open(kv::lcca::kPavementPageName);
    press(first, "NextPage");
    press(open(kv::lcca::kInitialPageName), "NextPage");
    CostPage* rehab = open(kv::lcca::kRehabPageName);
    ASSERT_NE(rehab, nullptr);
    // 7,040 sq yd at 0.50 a year over 22 years: 77,440.
    enterCell(rehab->grid(), 1, 3, "sq yd");
    enterCell(rehab->grid(), 1, 2, "7040");
    enterCell(rehab->grid(), 1, 4, "0.5");
    ASSERT_EQ(dialogs_.Messages(), std::vector<std::string>{});
    ASSERT_EQ(rehab->grid()->cellText(1, 5), "77,440");
    kv::screens::ApplyUnitsToCurrentForm("M");
    ASSERT_TRUE(QTest::qWaitFor([&] { return rehab->grid()->cellText(1, 3) == "sq m"; },
                                kvtest::kEventTimeoutMs));
    const QString quantity = rehab->grid()->cellText(1, 2);
    const QString unitCost = rehab->grid()->cellText(1, 4);
    const QString itemCost = rehab->grid()->cellText(1, 5);
    EXPECT_EQ(itemCost, "77,440");
    const auto q = kv::vb::ParseNumber(quantity.toStdString());
    const auto u = kv::vb::ParseNumber(unitCost.toStdString());
    ASSERT_TRUE(q && u) << quantity.toStdString() << " " << unitCost.toStdString();
    EXPECT_EQ(kv::vb::Format(*q * *u * 22, "#,##0"), itemCost.toStdString())
        << quantity.toStdString() << " x " << unitCost.toStdString() << " x 22";
    // The report prints what the page shows.
    EXPECT_EQ(
        kv::store::GetRehabCostValueText("RehabUnitCost", kv::vb::Variant(1), kv::vb::Variant(1)),
        unitCost.toStdString());
    kv::screens::ApplyUnitsToCurrentForm("E");
}

// A quantity converted by a unit switch shows the decimals with which quantity times unit cost
// times the period gives the item cost shown: 4.04 mi of annual maintenance at 3,000 a mile over
// 40 years is 484,800, in metric 6.50175 km x 1,864.114 x 40 (6.50 km x 1,864.11 x 40 would
// give 484,669), on the page and in the report.
TEST_F(CostEntryTest, AConvertedQuantityMultipliesOutWithItsRow) {
    kv::store::SetProjectRValue("AnalysisPeriodA", 40);
    CostPage* first = open(kv::lcca::kPavementPageName);
    press(first, "NextPage");
    press(open(kv::lcca::kInitialPageName), "NextPage");
    CostPage* rehab = open(kv::lcca::kRehabPageName);
    ASSERT_NE(rehab, nullptr);
    enterCell(rehab->grid(), 1, 3, "mi");
    enterCell(rehab->grid(), 1, 2, "4.04");
    enterCell(rehab->grid(), 1, 4, "3000");
    ASSERT_EQ(dialogs_.Messages(), std::vector<std::string>{});
    ASSERT_EQ(rehab->grid()->cellText(1, 5), "484,800");
    kv::screens::ApplyUnitsToCurrentForm("M");
    ASSERT_TRUE(QTest::qWaitFor([&] { return rehab->grid()->cellText(1, 3) == "km"; },
                                kvtest::kEventTimeoutMs));
    const QString quantity = rehab->grid()->cellText(1, 2);
    const QString unitCost = rehab->grid()->cellText(1, 4);
    const QString itemCost = rehab->grid()->cellText(1, 5);
    EXPECT_EQ(itemCost, "484,800");
    EXPECT_EQ(quantity, "6.50175");
    EXPECT_EQ(unitCost, "1,864.114");
    const auto q = kv::vb::ParseNumber(quantity.toStdString());
    const auto u = kv::vb::ParseNumber(unitCost.toStdString());
    ASSERT_TRUE(q && u) << quantity.toStdString() << " " << unitCost.toStdString();
    EXPECT_EQ(kv::vb::Format(*q * *u * 40, "#,##0"), itemCost.toStdString())
        << quantity.toStdString() << " x " << unitCost.toStdString() << " x 40";
    // The report prints what the page shows.
    EXPECT_EQ(
        kv::store::GetRehabCostValueText("RehabQuantity", kv::vb::Variant(1), kv::vb::Variant(1)),
        quantity.toStdString());
    kv::screens::ApplyUnitsToCurrentForm("E");
}

// A committed entry of the pavement page shows its variable's format, in both unit systems, as
// every reload of the page shows it.
TEST_F(CostEntryTest, ACommittedEntryShowsItsFormat) {
    CostPage* page = open(kv::lcca::kPavementPageName);
    const struct {
        const char* what;
        bool metric;
        const char* box;  // empty: grid cell (row 1, column `column`)
        int column;
        const char* typed;
        const char* shows;
    } cases[] = {
        {"project length in metres", true, "ProjectLength", 0, "2500", "2,500"},
        {"project length in feet", false, "ProjectLength", 0, "5280", "5,280"},
        {"project length in miles", false, "ProjectLength2", 0, "2", "2.00"},
        {"joint spacing", false, "JointSpacing", 0, "15", "15.00"},
        {"layer width", false, "", 2, "12", "12.00"},
        {"unit weight in kg/m^3", true, "", 4, "2320", "2,320.00"},
    };
    for (const auto& c : cases) {
        metric(c.metric);
        if (*c.box) {
            enter(page, c.box, c.typed);
            EXPECT_EQ(box(page, c.box)->text().toStdString(), c.shows) << c.what;
        } else {
            enterCell(page->grid(), 1, c.column, c.typed);
            EXPECT_EQ(page->grid()->cellText(1, c.column).toStdString(), c.shows) << c.what;
        }
    }
    EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{});
}

}  // namespace
