// A cost row's unit cost shows the decimals that make the row multiply out.
#include "store/unit_cost_text.h"

#include <gtest/gtest.h>

namespace {

using kv::store::UnitCostMultiplyingOut;

TEST(UnitCostMultiplyingOut, ShowsTheFewestDecimalsThatGiveTheItemCost) {
    struct Case {
        const char* what;
        double unitCost;
        const char* shown;  // with the pattern "#,##0.00"
        const char* quantity;
        const char* itemCost;  // with the pattern "#,##0"
        const char* expected;
    };
    // The first row: 0.5 per sq m brought into English units (x 0.836127) beside the quantity
    // and item cost the page showed for it.
    const Case cases[] = {
        {"converted to English units", 0.418, "0.42", "7,040.58", "2,943", "0.418"},
        {"four decimals needed", 0.41806368, "0.42", "11,959.90", "5,000", "0.4181"},
        {"multiplies out as shown", 8.36, "8.36", "100.00", "836", "8.36"},
        {"whole figures", 10, "10.00", "7,040.00", "70,400", "10.00"},
        {"no quantity shown", 0.418, "0.42", "", "2,943", "0.42"},
        {"no item cost shown", 0.418, "0.42", "7,040.58", "", "0.42"},
        {"an item cost that no rounding gives", 0.418, "0.42", "7,040.58", "9,999", "0.42"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UnitCostMultiplyingOut(
                      c.unitCost, "#,##0.00", c.shown,
                      {.quantity = c.quantity, .itemCost = c.itemCost, .itemCostPattern = "#,##0"}),
                  c.expected)
            << c.what;
    }
}

// Quantity and unit cost together: the fewest further decimals in all that give the item cost.
TEST(CostRowMultiplyingOut, WidensTheFactorsThatGiveTheItemCost) {
    struct Case {
        const char* what;
        double quantity;
        const char* quantityShown;  // with the pattern "#,##0.00"
        double unitCost;
        const char* unitCostShown;  // with the pattern "#,##0.00"
        double years;
        const char* itemCost;  // with the pattern "#,##0"
        const char* quantityText;
        const char* unitCostText;
    };
    // 4.04 mi at 3,000 a mile for 40 years brought into km; 7,040 sq yd at 0.50 for 22 years
    // brought into sq m.
    const Case cases[] = {
        {"both factors converted", 4.04 * 1.609344, "6.50", 3000 / 1.609344, "1,864.11", 40,
         "484,800", "6.50175", "1,864.114"},
        {"the unit cost alone", 7040 * 0.83612736, "5,886.34", 0.5 / 0.83612736, "0.60", 22,
         "77,440", "5,886.34", "0.597995"},
        {"multiplies out as shown", 100, "100.00", 8.36, "8.36", 1, "836", "100.00", "8.36"},
        {"no item cost shown", 6.50175, "6.50", 1864.1136, "1,864.11", 40, "", "6.50", "1,864.11"},
        {"an item cost that no rounding gives", 100, "100.00", 8.36, "8.36", 1, "999", "100.00",
         "8.36"},
    };
    for (const Case& c : cases) {
        const kv::store::CostFactorTexts texts = kv::store::CostRowMultiplyingOut(
            {.value = c.quantity, .pattern = "#,##0.00", .shown = c.quantityShown},
            {.value = c.unitCost, .pattern = "#,##0.00", .shown = c.unitCostShown},
            {.quantity = "", .itemCost = c.itemCost, .itemCostPattern = "#,##0", .years = c.years});
        EXPECT_EQ(texts.quantity, c.quantityText) << c.what;
        EXPECT_EQ(texts.unitCost, c.unitCostText) << c.what;
    }
}

}  // namespace
