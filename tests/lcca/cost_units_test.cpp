// A cost quantity is the figure typed, in the unit written beside it, whatever the order in which
// its row is typed: the quantity, unit cost and item cost stored and shown agree with what was
// typed in both unit systems, after any number of switches from the Units menu.
#include <QAbstractItemModel>
#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "lcca/lcca_texts.h"
#include "lcca_fixture.h"
#include "shell/main_window.h"
#include "store/project_files.h"
#include "support/case_names.h"
#include "support/temp_dir.h"

using kv::lcca::CostPage;

namespace {

// How the row is typed. The unit cost is always typed after the quantity.
enum class Order {
    QuantityThenUnit,
    UnitThenQuantity,
    UnitChangedAfter,    // a weight unit, the quantity, then a volume unit
    DefaultUnitRetyped,  // a default quantity picked, then a volume unit
};

// Where the row is typed.
struct Place {
    const char* what;
    bool rehabilitation;
    long row;
};

struct UnitCase {
    std::string what;
    Place place;
    Order order;
    bool metric;  // the unit system the row is typed in
};

// The grid columns of a list.
struct Columns {
    int year, quantity, unit, unitCost, itemCost;
};
constexpr Columns kInitialColumns = {-1, 1, 2, 3, 4};
constexpr Columns kRehabColumns = {1, 2, 3, 4, 5};

// Table Convert's pairs of the units typed.
struct UnitPair {
    const char* english;
    const char* metric;
    double factor;  // metric = English x factor
};
constexpr UnitPair kArea = {"sq yd", "sq m", 0.83612736};
constexpr UnitPair kWeight = {"ton (e)", "ton (m)", 0.90718474};
constexpr UnitPair kVolume = {"cu yd", "cu m", 0.764554857984};

constexpr const char* kTypedQuantity = "987.65";
constexpr double kTypedUnitCost = 5;
constexpr double kPeriodA = 20;

// A failure names the case by its words.
void PrintTo(const UnitCase& c, std::ostream* os) {
    *os << c.what;
}

std::vector<UnitCase> Cases() {
    const Place places[] = {
        {"initial row 3", false, 3},         {"initial row 26", false, 26},
        {"annual maintenance", true, 1},     {"rehabilitation row 5", true, 5},
        {"rehabilitation row 27", true, 27},
    };
    const std::pair<Order, const char*> orders[] = {
        {Order::QuantityThenUnit, "quantity then unit"},
        {Order::UnitThenQuantity, "unit then quantity"},
        {Order::UnitChangedAfter, "unit changed after"},
        {Order::DefaultUnitRetyped, "default quantity unit retyped"},
    };
    std::vector<UnitCase> cases;
    for (const Place& place : places) {
        for (const auto& [order, orderWhat] : orders) {
            for (bool metric : {true, false}) {
                cases.push_back({std::string(place.what) + ", " + orderWhat +
                                     (metric ? ", metric" : ", English"),
                                 place, order, metric});
            }
        }
    }
    return cases;
}

std::optional<double> ShownNumber(const QString& text) {
    return kv::vb::ParseNumber(text.toStdString());
}

bool Near(double a, double b, double relative) {
    return std::fabs(a - b) <= relative * std::max(1.0, std::fabs(b));
}

// The row's quantity, unit and unit cost of alternative 1 as stored, number and text.
std::vector<std::string> StoredRowInputs(const kv::lcca::CostListNames& list, int row) {
    std::vector<std::string> values;
    for (const char* name : {list.quantity, list.unit, list.unitCost}) {
        const kv::vb::Variant v = kv::store::ProjectDatabase->Scalar(
            "SELECT quote(RValue) || ' ' || quote(SValue) FROM Project WHERE Name = ? AND "
            "Dim1 = ? AND Dim2 = 1",
            {kv::vb::Variant(name), kv::vb::Variant(row)});
        values.push_back(std::string(name) + " " + (v.isNull() ? "no row" : v.toString()));
    }
    return values;
}

class CostUnitsTest : public kvtest::CostPagesTest, public ::testing::WithParamInterface<UnitCase> {
  protected:
    void SetUp() override {
        kvtest::CostPagesTest::SetUp();
        // The Units menu of the main window switches the unit system.
        mdi_ = std::make_unique<kv::shell::Mdi>();
        mdi_->resize(1400, 900);
        mdi_->show();
        // A 5,280 ft road 12 ft wide, for the default quantities.
        put("ProjectLength", 1, 1, "5280");
        put("LayerWidth", 1, 1, "12");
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

    // Scrolls the row into sight, as the scroll bar does, and types the cell.
    static void type(kv::screens::Grid* grid, long row, int column, const char* text) {
        grid->scrollTo(grid->model()->index(static_cast<int>(row) - 1, column));
        QApplication::processEvents();
        ASSERT_NO_FATAL_FAILURE(enterCell(grid, static_cast<int>(row), column, text));
    }

    std::unique_ptr<kv::shell::Mdi> mdi_;
};

TEST_P(CostUnitsTest, TheQuantityKeepsTheUnitWrittenBesideIt) {
    const UnitCase& c = GetParam();
    const kv::lcca::CostListNames& list =
        c.place.rehabilitation ? kv::lcca::kRehabList : kv::lcca::kInitialList;
    const Columns& col = c.place.rehabilitation ? kRehabColumns : kInitialColumns;
    const char* itemCostName = c.place.rehabilitation ? "RehabItemCost" : "InitialItemCost";
    const char* totalName = c.place.rehabilitation ? "ItemTotal4" : "ItemTotal2";
    const int row = static_cast<int>(c.place.row);
    const auto unitName = [&](const UnitPair& p) { return c.metric ? p.metric : p.english; };

    if (c.metric) ASSERT_NO_FATAL_FAILURE(chooseUnits(true));
    press(open(kv::lcca::kPavementPageName), "NextPage");
    CostPage* page = open(kv::lcca::kInitialPageName);
    if (c.place.rehabilitation) {
        press(page, "NextPage");
        page = open(kv::lcca::kRehabPageName);
    }
    ASSERT_NE(page, nullptr);
    kv::screens::Grid* grid = page->grid();

    // The row as the user types it, left to right.
    if (col.year >= 0 && row > 1) ASSERT_NO_FATAL_FAILURE(type(grid, row, col.year, "10"));
    const UnitPair& unit =
        c.order == Order::QuantityThenUnit || c.order == Order::UnitThenQuantity ? kArea : kVolume;
    switch (c.order) {
        case Order::QuantityThenUnit:
            ASSERT_NO_FATAL_FAILURE(type(grid, row, col.quantity, kTypedQuantity));
            ASSERT_NO_FATAL_FAILURE(type(grid, row, col.unit, unitName(kArea)));
            break;
        case Order::UnitThenQuantity:
            ASSERT_NO_FATAL_FAILURE(type(grid, row, col.unit, unitName(kArea)));
            ASSERT_NO_FATAL_FAILURE(type(grid, row, col.quantity, kTypedQuantity));
            break;
        case Order::UnitChangedAfter:
            ASSERT_NO_FATAL_FAILURE(type(grid, row, col.unit, unitName(kWeight)));
            ASSERT_NO_FATAL_FAILURE(type(grid, row, col.quantity, kTypedQuantity));
            break;
        case Order::DefaultUnitRetyped:
            ASSERT_NO_FATAL_FAILURE(type(grid, row, col.quantity, "Area - Layer 1"));
            ASSERT_EQ(grid->cellText(row, col.unit).toStdString(), unitName(kArea));
            break;
    }
    ASSERT_NO_FATAL_FAILURE(type(grid, row, col.unitCost, "5"));
    if (c.order == Order::UnitChangedAfter || c.order == Order::DefaultUnitRetyped)
        ASSERT_NO_FATAL_FAILURE(type(grid, row, col.unit, unitName(kVolume)));
    ASSERT_EQ(dialogs_.Messages(), std::vector<std::string>{});

    // The figure typed (or picked, as stored) in the unit written beside it.
    const double typed = c.order == Order::DefaultUnitRetyped
                             ? rvalue(list.quantity, row, 1).toDouble()
                             : *kv::vb::ParseNumber(kTypedQuantity);
    ASSERT_GT(typed, 0);
    const double english = c.metric ? typed / unit.factor : typed;
    const double englishUnitCost = c.metric ? kTypedUnitCost * unit.factor : kTypedUnitCost;
    const double years = c.place.rehabilitation && row == 1 ? kPeriodA : 1;
    const double itemCost = typed * kTypedUnitCost * years;
    const std::optional<double> worth =
        c.place.rehabilitation ? std::optional<double>(number("PWCostR", row, 1)) : std::nullopt;

    const auto check = [&](const char* when, bool metric) {
        SCOPED_TRACE(when);
        const double quantity = metric ? english * unit.factor : english;
        const double unitCost = metric ? englishUnitCost / unit.factor : englishUnitCost;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return grid->cellText(row, col.unit).toStdString() ==
                       (metric ? unit.metric : unit.english);
            },
            kvtest::kEventTimeoutMs))
            << grid->cellText(row, col.unit).toStdString();
        // Stored: the quantity in the system in force and in English units, the unit cost per
        // the unit shown, the item cost as typed.
        EXPECT_TRUE(Near(rvalue(list.quantity, row, 1).toDouble(), quantity, 1e-9))
            << rvalue(list.quantity, row, 1).toDouble() << " stored, " << quantity << " wanted";
        const std::optional<double> storedEnglish =
            kv::vb::ParseNumber(svalue(list.quantity, row, 1));
        ASSERT_TRUE(storedEnglish) << svalue(list.quantity, row, 1);
        EXPECT_TRUE(Near(*storedEnglish, english, 1e-9))
            << *storedEnglish << " English stored, " << english << " wanted";
        EXPECT_TRUE(Near(number(list.unitCost, row, 1), unitCost, 1e-9))
            << number(list.unitCost, row, 1) << " stored, " << unitCost << " wanted";
        EXPECT_TRUE(Near(number(itemCostName, row, 1), itemCost, 1e-9))
            << number(itemCostName, row, 1) << " stored, " << itemCost << " wanted";
        EXPECT_TRUE(Near(number(totalName, 1, 1), itemCost, 1e-9));
        if (worth) EXPECT_TRUE(Near(number("PWCostR", row, 1), *worth, 1e-9));
        // Shown: the same figures, and the item cost is the shown quantity times the shown unit
        // cost.
        const QString shownQuantity = grid->cellText(row, col.quantity);
        const QString shownUnitCost = grid->cellText(row, col.unitCost);
        const QString shownItemCost = grid->cellText(row, col.itemCost);
        const std::optional<double> q = ShownNumber(shownQuantity);
        const std::optional<double> u = ShownNumber(shownUnitCost);
        ASSERT_TRUE(q && u) << shownQuantity.toStdString() << " " << shownUnitCost.toStdString();
        EXPECT_NEAR(*q, quantity, 0.005) << shownQuantity.toStdString();
        EXPECT_NEAR(*u, unitCost, 0.005) << shownUnitCost.toStdString();
        EXPECT_EQ(shownItemCost.toStdString(), kv::vb::Format(itemCost, "#,##0"));
        EXPECT_EQ(kv::vb::Format(*q * *u * years, "#,##0"), shownItemCost.toStdString())
            << shownQuantity.toStdString() << " x " << shownUnitCost.toStdString() << " x "
            << years;
    };
    check("as typed", c.metric);
    const struct {
        const char* when;
        bool metric;
    } switches[] = {
        {"switched over", !c.metric},
        {"switched back", c.metric},
        {"switched over again", !c.metric},
        {"switched back again", c.metric},
    };
    for (const auto& s : switches) {
        ASSERT_NO_FATAL_FAILURE(chooseUnits(s.metric)) << s.when;
        check(s.when, s.metric);
    }
    EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{});
    // A save reopens the work file in the units in force: the row's inputs stay, to the bit and
    // the letter.
    const std::vector<std::string> entered = StoredRowInputs(list, row);
    kvtest::TempDir dir;
    ASSERT_TRUE(kv::store::SaveProject(dir.file("saved.kvl")));
    EXPECT_EQ(StoredRowInputs(list, row), entered);
}

INSTANTIATE_TEST_SUITE_P(EntryOrders, CostUnitsTest, ::testing::ValuesIn(Cases()),
                         kv::test::WhatName);

}  // namespace
