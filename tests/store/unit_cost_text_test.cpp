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

}  // namespace
