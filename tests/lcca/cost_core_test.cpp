// Default quantities of the cost items, the Quantity-cell loaders and the unit conversion of
// the cost lists.
#include <cmath>

#include "lcca/cost_lists.h"
#include "lcca/item_quantities.h"
#include "lcca_fixture.h"
#include "screens/grid_binding.h"

using kv::lcca::ItemQuantities;
using kv::lcca::ItemUnits;
using kv::vb::Null;
using kv::vb::Variant;
using kvtest::AlternativeForm;

namespace {

// Both factors also serve as worked checks below: 100 sq yd becomes 83.612736 sq m, and 20 short
// tons become 20 × kTon metric tons.
constexpr double kSqYd = 0.83612736;  // sq m per sq yd
constexpr double kTon = 0.90718474;   // metric tons per short ton

// Fixture for the cost-item tests. The grids are filled through put/raw, and the results are read
// back from the global ItemQuantities and ItemUnits tables.
class CostCoreTest : public kvtest::LccaTest {
  protected:
    // Recomputes every alternative's default quantities in place. Tests must call it after each
    // put for the tables to reflect the new grid values.
    void recompute() { kv::lcca::CalcItemQuantity(ItemQuantities, ItemUnits); }
};

// One expected entry: alternative index, item index, quantity and the unit text the item must
// carry.
struct Item {
    int alt, item;
    double quantity;
    const char* unit;
};

// The tolerance is relative for large quantities and 1e-9 absolute below 1. For example, 7040
// allows an error of about 7e-6.
void ExpectItems(const std::vector<Item>& items) {
    for (const Item& i : items) {
        SCOPED_TRACE("alternative " + std::to_string(i.alt) + " item " + std::to_string(i.item));
        EXPECT_NEAR(ItemQuantities[i.alt][i.item], i.quantity, 1e-9 * std::max(1.0, i.quantity));
        EXPECT_EQ(ItemUnits[i.alt][i.item], i.unit);
    }
}

// Worked values of the cost-item rules, English units.
TEST_F(CostCoreTest, EnglishQuantitiesFollowTheLayerRows) {
    // The displayed figure later reads "5,280", so these inputs also test that the thousands
    // separator does not stop the value from being read.
    put("ProjectLength", 1, 1, "5280");
    put("JointSpacing", 1, 1, "15");
    // Layer rows 1 and 12 get full data. Rows 7 and 8 get only widths, so their items are areas
    // without weights.
    for (int row : {1, 12}) {
        put("LayerWidth", row, 1, "12");
        put("LayerThickness", row, 1, "2");
        put("UnitWeight", row, 1, "145");
    }
    put("LayerWidth", 7, 1, "3");
    put("LayerWidth", 8, 1, "2");
    EXPECT_EQ(shown("ProjectLength", 1, 1), "5,280");
    // Worked values: 5280 × 12 / 9 = 7040 sq yd, and width 3 gives 1760. Width 2 gives 1173.33,
    // and item 9 adds all three. The tons follow 5280 × 12 × (2/12) × 145 / 2000 = 765.6, and
    // items 22–24 stand in the ratio 1:2:3. Item 21 is 5280 × 12 / 15 = 4224 ft.
    recompute();
    ExpectItems({
        {1, 1, 7040, "sq yd"},
        {1, 7, 1760, "sq yd"},
        {1, 9, 7040 + 1760 + 1173.3333333333333, "sq yd"},
        {1, 2, 0, "sq yd"},
        {1, 12, 765.6, "ton (e)"},
        {1, 10, 0, "ton (e)"},
        {1, 18, 0, "ton (e)"},
        {1, 19, 5280, "In feet"},
        {1, 20, 10560, "In feet"},
        {1, 21, 4224, "In feet"},
        {1, 22, 382.8, "ton (e)"},
        {1, 23, 765.6, "ton (e)"},
        {1, 24, 1148.4, "ton (e)"},
        // Alternative B has no values of its own.
        {2, 1, 0, "sq yd"},
        {2, 19, 0, "In feet"},
    });
}

TEST_F(CostCoreTest, MetricQuantitiesFollowTheLayerRowsAsShown) {
    // Both alternatives get the same geometry, so alternative 2's items must come out equal to
    // alternative 1's, not zero.
    metric(true);
    for (int alt : {1, 2}) {
        put("ProjectLength", 1, alt, "1000");
        put("JointSpacing", 1, alt, "4.5");
        put("LayerWidth", 1, alt, "3.6");
    }
    put("LayerWidth", 10, 1, "3.6");
    put("LayerThickness", 10, 1, "50");
    put("UnitWeight", 10, 1, "2300");
    // Metric values: 1000 × 3.6 = 3600 sq m, and 1000 × 3.6 × 0.05 × 2300 / 1000 = 414 t. Lengths
    // are in cm: 1000 m becomes 100000, and 3.6 × 1000 / 4.5 × 100 = 80000.
    recompute();
    ExpectItems({
        {1, 1, 3600, "sq m"},
        {1, 10, 414, "ton (m)"},
        {1, 19, 100000, "In cm"},
        {1, 20, 200000, "In cm"},
        {1, 21, 80000, "In cm"},
        {2, 1, 3600, "sq m"},
        {2, 21, 80000, "In cm"},
    });
    // The lifts weigh the same layers in both systems.
    put("UnitWeight", 1, 1, "2300");
    recompute();
    const double metricLift = ItemQuantities[1][23];
    metric(false);
    recompute();
    // The English lift converted by kTon must match the metric one within 0.1%.
    EXPECT_NEAR(metricLift, ItemQuantities[1][23] * kTon, 1e-3 * metricLift);
}

// Item 21 shows how the choice is made. With an empty or zero spacing it falls back to an area
// from layer row 21: 900 × 10 / 9 = 1000 sq yd. With spacing 20 it is a joint length, 900 × 12 /
// 20 = 540 ft. Alternative 1, with no data, stays at 0 sq yd.
TEST_F(CostCoreTest, JointLengthNeedsAPositiveSpacing) {
    put("ProjectLength", 1, 2, "900");
    put("LayerWidth", 21, 2, "10");
    put("LayerWidth", 1, 2, "12");
    for (const char* spacing : {"", "0"}) {
        SCOPED_TRACE(spacing);
        put("JointSpacing", 1, 2, spacing);
        recompute();
        ExpectItems({{2, 21, 1000, "sq yd"}});
    }
    put("JointSpacing", 1, 2, "20");
    recompute();
    ExpectItems({{2, 21, 540, "In feet"}, {1, 21, 0, "sq yd"}});
}

// Entries use the values as displayed: a width typed with more digits than the format's shows
// with them and enters as shown.
TEST_F(CostCoreTest, QuantitiesUseTheDisplayedPrecision) {
    put("ProjectLength", 1, 1, "900");
    put("LayerWidth", 1, 1, "12.004");
    EXPECT_EQ(shown("LayerWidth", 1, 1), "12.004");
    // 900 × 12.004 / 9 = 1200.4, so the third decimal of the width is kept.
    recompute();
    ExpectItems({{1, 1, 1200.4, "sq yd"}});
}

// Calls the pure computation on a local geometry, with no grids involved. The length is given
// already formatted as "5,280".
TEST(ItemQuantityRules, AnInputThatIsNoNumberKeepsItsEntries) {
    kv::lcca::ItemQuantityTable q{};
    kv::lcca::ItemUnitTable u;  // not u{}: clang 14 crashes on it
    std::array<kv::lcca::AlternativeGeometry, 3> g;
    g[1].length = "5,280";
    g[1].width[1] = "12";
    kv::lcca::ComputeItemQuantities(g, false, q, u);
    ASSERT_DOUBLE_EQ(q[1][1], 7040);
    g[1].width[1] = "twelve";
    g[1].width[2] = "10";
    // An unreadable width leaves item 1 at its previous 7040 and does not zero it. Width 10 on row
    // 2 gives 5280 × 10 / 9 = 5866.67.
    kv::lcca::ComputeItemQuantities(g, false, q, u);
    EXPECT_DOUBLE_EQ(q[1][1], 7040) << "kept from the last computation";
    EXPECT_NEAR(q[1][2], 5866.6666666, 1e-6);
    EXPECT_EQ(u[1][1], "sq yd");
    EXPECT_DOUBLE_EQ(q[1][19], 5280);
}

// --- the Quantity-cell loaders ---

class LoaderTest : public CostCoreTest {
  protected:
    // Alternative 2 gets half the length, so its default area is 2640 × 12 / 9 = 3520 sq yd.
    void SetUp() override {
        CostCoreTest::SetUp();
        for (int alt : {1, 2}) {
            put("ProjectLength", 1, alt, alt == 1 ? "5280" : "2640");
            put("LayerWidth", 1, alt, "12");
        }
    }
    // Loads one Quantity cell of the initial-cost grid by the names of its quantity and unit
    // columns.
    void load(AlternativeForm& form, int row, const Variant& value) {
        kv::lcca::LoadInitialCostGrid(form, static_cast<int16_t>(row), "InitialQuantity",
                                      "InitialUnit", value);
    }
};

TEST_F(LoaderTest, APickedNameBringsTheDefaultQuantityAndItsUnit) {
    AlternativeForm a("1"), b("2");
    // Picking a name stores the default quantity and sets the unit. The lowercase pick on B shows
    // that names match regardless of case.
    load(a, 3, Variant("Area - Layer 1"));
    EXPECT_EQ(svalue("InitialUnit", 3, 1), "sq yd");
    EXPECT_DOUBLE_EQ(rvalue("InitialQuantity", 3, 1).toDouble(), 7040);
    EXPECT_EQ(svalue("InitialQuantity", 3, 1), "7040");
    load(b, 3, Variant("area - layer 1"));
    EXPECT_DOUBLE_EQ(rvalue("InitialQuantity", 3, 2).toDouble(), 3520) << "B's own layers";
    kv::lcca::LoadRehabCostGrid(b, 2, "RehabQuantity", "RehabUnit", Variant("Project Length"));
    EXPECT_EQ(svalue("RehabUnit", 2, 2), "In feet");
    EXPECT_DOUBLE_EQ(rvalue("RehabQuantity", 2, 2).toDouble(), 2640);
}

// A typed quantity is data: wildcard characters match no list name, and a name of the other
// unit system is no default quantity either.
TEST_F(LoaderTest, TypedTextIsNeverAPattern) {
    // Each typed text is stored as given and the row's "each" unit is never replaced. An empty
    // entry stores null, which svalue shows as "<null>".
    AlternativeForm a("1");
    put("InitialUnit", 4, 1, "each");
    struct Case {
        const char* typed;
        const char* svalue;
    };
    const Case cases[] = {
        {"*", "*"},
        {"Area - Layer ?", "Area - Layer ?"},
        {"Area - Layer [1]", "Area - Layer [1]"},
        {"O'Brien's Item", "O'Brien's Item"},
        {"Weight - 25.4 mm Lift over Layer 1", "Weight - 25.4 mm Lift over Layer 1"},
        {"12.5", "12.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        load(a, 4, Variant(c.typed));
        EXPECT_EQ(svalue("InitialQuantity", 4, 1), c.svalue);
        EXPECT_EQ(svalue("InitialUnit", 4, 1), "each") << "the unit is not touched";
    }
    EXPECT_DOUBLE_EQ(rvalue("InitialQuantity", 4, 1).toDouble(), 12.5);
    load(a, 4, Variant(""));
    EXPECT_TRUE(rvalue("InitialQuantity", 4, 1).isNull());
    EXPECT_EQ(svalue("InitialQuantity", 4, 1), "<null>");
}

// In metric units the stored English figure takes the factor of the row's own unit; a picked
// default quantity takes the factor of the unit it brings, not of the unit the row had.
TEST_F(LoaderTest, MetricQuantitiesStoreTheirEnglishFigureInTheirOwnUnit) {
    // In metric units a typed 100 keeps 100 as its raw value. The string value holds the English
    // figure, 100 / kSqYd.
    metric(true);
    AlternativeForm a("1");
    put("InitialUnit", 5, 1, "sq m");
    load(a, 5, Variant("100"));
    EXPECT_DOUBLE_EQ(rvalue("InitialQuantity", 5, 1).toDouble(), 100);
    EXPECT_NEAR(std::stod(svalue("InitialQuantity", 5, 1)), 100 / kSqYd, 1e-9);

    // Whether the row held "ton (m)" or no unit before, the pick brings sq m and converts with sq
    // m's factor.
    for (const char* before : {"ton (m)", ""}) {
        SCOPED_TRACE(before);
        put("InitialUnit", 6, 1, before);
        load(a, 6, Variant("Area - Layer 1"));
        EXPECT_EQ(svalue("InitialUnit", 6, 1), "sq m");
        const double sqm = rvalue("InitialQuantity", 6, 1).toDouble();
        EXPECT_NEAR(sqm, 1609 * 3.658, 1e-6) << "5,280 ft and 12 ft as shown in metres";
        EXPECT_NEAR(std::stod(svalue("InitialQuantity", 6, 1)), sqm / kSqYd, 1e-6);
    }
    // Back in English units the row shows its English area.
    kv::lcca::ConvertCostList(kv::lcca::kInitialList, 1);
    metric(false);
    kv::lcca::ConvertCostList(kv::lcca::kInitialList, 1);
    EXPECT_EQ(svalue("InitialUnit", 6, 1), "sq yd");
    EXPECT_NEAR(rvalue("InitialQuantity", 6, 1).toDouble(), 1609 * 3.658 / kSqYd, 1e-6);
}

// The grid readers show a quantity in its row's unit; the converted writer stores it with the
// given factor.
TEST_F(LoaderTest, QuantityCellsReadAndWriteInTheRowsUnit) {
    AlternativeForm b("2");
    metric(true);
    put("RehabUnit", 7, 2, "sq yd");
    // The raw value keeps the typed 50. Reading back in metric shows 50 × 0.83612736 = 41.806,
    // rounded to 41.81.
    kv::screens::WriteGridCellConverted(b, 7, "RehabQuantity", "50", kSqYd);
    EXPECT_DOUBLE_EQ(rvalue("RehabQuantity", 7, 2).toDouble(), 50);
    Variant cell;
    kv::screens::ReadRehabQuantityCell(b, 7, "RehabQuantity", cell);
    EXPECT_EQ(cell.toString(), "41.81") << "50 x the factor of the row's English unit";
    put("InitialUnit", 7, 2, "sq m");
    // Sets the raw and string values separately. The reader shows the raw 50 in the row's sq m
    // unit, not the string "59.8". An empty row 8 reads as "".
    raw("InitialQuantity", 7, 2, Variant(50.0), Variant("59.8"));
    kv::screens::ReadInitialQuantityCell(b, 7, "InitialQuantity", cell);
    EXPECT_EQ(cell.toString(), "50.00") << "sq m: no zeros past the decimals of sq yd";
    metric(false);
    kv::screens::ReadInitialQuantityCell(b, 7, "InitialQuantity", cell);
    EXPECT_EQ(cell.toString(), "50.00");
    kv::screens::ReadInitialQuantityCell(b, 8, "InitialQuantity", cell);
    EXPECT_EQ(cell.toString(), "");
}

// --- unit conversion of the lists ---

class ConversionTest : public CostCoreTest {
  protected:
    // Row of alternative `alt`: quantity in English units, unit, unit cost, costed.
    void row(const kv::lcca::CostListNames& list, int r, int alt, double qty, const char* unit,
             double unitCost) {
        // Raw and string values start equal, in English units. The row and then the alternative
        // totals are recomputed, as the grid would do.
        raw(list.quantity, r, alt, Variant(qty), Variant(kv::vb::CStr(qty)));
        put(list.unit, r, alt, unit);
        put(list.unitCost, r, alt, kv::vb::CStr(unitCost));
        kv::lcca::RecalcCostRow(list, r, alt);
        kv::lcca::RecalcCostTotals(list, alt);
    }
    void convert(bool toMetric, const kv::lcca::CostListNames& list, int alt) {
        metric(toMetric);
        kv::lcca::ConvertCostList(list, alt);
    }
};

TEST_F(ConversionTest, SwitchingUnitsConvertsEveryRowAndKeepsTheMoney) {
    using kv::lcca::kInitialList;
    row(kInitialList, 2, 1, 100, "sq yd", 10);
    row(kInitialList, 30, 1, 100, "sq yd", 10);
    row(kInitialList, 3, 1, 20, "ton (e)", 50);
    row(kInitialList, 4, 1, 7, "each", 3);
    row(kInitialList, 2, 2, 100, "sq yd", 10);
    // 1000 + 1000 + 1000 + 21 = 3021. Alternative 2's row does not count in alternative 1's total.
    ASSERT_DOUBLE_EQ(number("ItemTotal2", 1, 1), 3021);

    convert(true, kInitialList, 1);
    struct Expect {
        int row;
        const char* unit;
        double quantity;
        double itemCost;
    };
    const Expect metricRows[] = {
        {2, "sq m", 100 * kSqYd, 1000},
        {30, "sq m", 100 * kSqYd, 1000},
        {3, "ton (m)", 20 * kTon, 1000},
        {4, "each", 7, 21},
    };
    // The second pass converts again while already metric and must leave every row as it was.
    for (int pass = 0; pass < 2; ++pass) {  // a second switch in the same system changes nothing
        for (const Expect& e : metricRows) {
            SCOPED_TRACE("row " + std::to_string(e.row) + " pass " + std::to_string(pass));
            EXPECT_EQ(svalue("InitialUnit", e.row, 1), e.unit);
            EXPECT_NEAR(rvalue("InitialQuantity", e.row, 1).toDouble(), e.quantity, 1e-9);
            EXPECT_NEAR(number("InitialItemCost", e.row, 1), e.itemCost, 1e-9);
        }
        EXPECT_NEAR(number("ItemTotal2", 1, 1), 3021, 1e-9);
        kv::lcca::ConvertCostList(kInitialList, 1);
    }
    EXPECT_NEAR(rvalue("InitialQuantity", 2, 1).toDouble(), 83.612736, 1e-9);
    EXPECT_EQ(svalue("InitialQuantity", 2, 1), "100") << "the English quantity stays";
    EXPECT_EQ(svalue("InitialUnit", 2, 2), "sq yd") << "the other alternative is untouched";
    EXPECT_DOUBLE_EQ(rvalue("InitialQuantity", 2, 2).toDouble(), 100);

    convert(false, kInitialList, 1);
    EXPECT_EQ(svalue("InitialUnit", 2, 1), "sq yd");
    EXPECT_DOUBLE_EQ(rvalue("InitialQuantity", 2, 1).toDouble(), 100);
    EXPECT_NEAR(number("InitialUnitCost", 2, 1), 10, 1e-9);
    EXPECT_NEAR(number("ItemTotal2", 1, 1), 3021, 1e-9);
}

TEST_F(ConversionTest, RehabilitationRowsKeepTheirPresentWorth) {
    using kv::lcca::kRehabList;
    // Worked present worths: 3397.58 matches 250 a year for 20 years at 4%, and 675.564 is 1000 /
    // 1.04^10.
    kv::store::SetProjectRValue("DiscountRate", 4);
    kv::store::SetProjectRValue("AnalysisPeriodA", 20);
    row(kRehabList, 1, 1, 100, "sq yd", 2.5);
    put("RehabYear", 3, 1, "10");
    row(kRehabList, 3, 1, 10, "In feet", 100);
    EXPECT_NEAR(number("RehabItemCost", 1, 1), 5000, 1e-9);
    EXPECT_NEAR(number("PWCostR", 1, 1), 3397.58, 0.005);
    EXPECT_NEAR(number("PWCostR", 3, 1), 675.564, 0.0005);
    const double pwTotal = number("PrWorthTotal4", 1, 1);
    convert(true, kRehabList, 1);
    EXPECT_EQ(svalue("RehabUnit", 3, 1), "In cm");
    // 10 ft × 30.48 = 304.8 cm. The money totals stay unchanged.
    EXPECT_NEAR(rvalue("RehabQuantity", 3, 1).toDouble(), 304.8, 1e-9);
    EXPECT_NEAR(number("ItemTotal4", 1, 1), 6000, 1e-6);
    EXPECT_NEAR(number("PrWorthTotal4", 1, 1), pwTotal, 1e-6);
    // A row left without a quantity keeps its costs; its unit is still renamed.
    raw("RehabQuantity", 3, 1, Variant(5.0), Variant(""));
    convert(false, kRehabList, 1);
    EXPECT_TRUE(rvalue("RehabQuantity", 3, 1).isNull());
    EXPECT_EQ(svalue("RehabUnit", 3, 1), "In feet");
    EXPECT_NEAR(number("RehabItemCost", 3, 1), 1000, 1e-6);
}

}  // namespace
