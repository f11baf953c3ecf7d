// The deflection screens' inputs and messages in the units and ranges in force: a message that
// quotes a figure gives it in the units its column shows, and an input a calculation divides by
// takes no 0.
#include <cmath>

#include "evaluation/deflection_screens.h"
#include "evaluation/evaluation_fixture.h"
#include "screens/grid.h"

namespace {

using kv::evaluation::FlexibleDeflectionScreen;
using kv::evaluation::SlabDeflectionScreen;
using kv::screens::Grid;
using kv::vb::Null;
using kv::vb::Variant;
using kvtest::EvaluationTest;

// The stored number of a point's value (NaN when it is empty).
double At(const char* name, int row) {
    const Variant v = kv::store::GetProjectRawRValueAt(name, Variant(row), Null);
    return v.isNull() ? std::nan("") : v.toDoubleOr(std::nan(""));
}
double Scalar(const char* name) {
    const Variant v = kv::store::GetProjectRawRValueAt(name, Null, Null);
    return v.isNull() ? std::nan("") : v.toDoubleOr(std::nan(""));
}

int ColumnOf(Grid* g, const char* dataField) {
    for (int c = 0; c < g->columnCount(); ++c)
        if (g->dataField(c) == dataField) return c;
    return -1;
}

class DeflectionEntryTest : public EvaluationTest {};

// A point's message that quotes a figure quotes it in the units its column shows in force, in
// English and metric units alike. The points are stored in English units and shown by the
// screen opened under the unit system of the case.
TEST_F(DeflectionEntryTest, AMessageQuotesItsFigureInTheUnitsInForce) {
    const struct {
        const char* what;
        const char* screen;
        bool metric;
        std::vector<const char*> basin;  // load, d0, d12, d24, d36 (English)
        const char* bond;
        const char* message;
    } cases[] = {
        // 6 (1 + 2 + 2 + 1) = 36 in: 914.4 mm.
        {"rigid AREA, English",
         "ReDfR",
         false,
         {"9000", "4", "4", "4", "4"},
         "0",
         "AREA 36 in or more: l, k and Ec cannot be back-calculated"},
        {"rigid AREA, metric",
         "ReDfR",
         true,
         {"9000", "4", "4", "4", "4"},
         "0",
         "AREA 914.4 mm or more: l, k and Ec cannot be back-calculated"},
        {"composite AREA, metric",
         "ReDfC",
         true,
         {"9000", "4", "4", "4", "4"},
         "0",
         "AREA 914.4 mm or more: l, k and Ec cannot be back-calculated"},
        // Bonded, 4 in of AC at 500,000 psi: a correction of 0.3482 mils, 8.84 microns.
        {"composite AC correction, metric",
         "ReDfC",
         true,
         {"9000", "0.3", "0.25", "0.2", "0.15"},
         "1",
         "d0 does not exceed the AC correction of 8.84 microns: AREA, l, k and Ec cannot be "
         "back-calculated"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kv::store::NewProject();
        for (const auto& [name, value] :
             std::vector<std::pair<const char*, const char*>>{{"EXISTDEPTH", "10"},
                                                              {"RADIUS", "5.9"},
                                                              {"NDTEAC", "500000"},
                                                              {"ACACPCACT", "4"},
                                                              {"BOND", c.bond}})
            setScalar(name, value);
        const bool composite = std::string(c.screen) == "ReDfC";
        const char* const rigidNames[] = {"NDTLOAD", "D0", "D12", "D24", "D36"};
        const char* const compositeNames[] = {"NDTLOADC", "D0C", "D12C", "D24C", "D36C"};
        for (int i = 0; i < 5; ++i)
            kv::store::SetProjectValue(composite ? compositeNames[i] : rigidNames[i], Variant(1),
                                       Null, Variant(std::string(c.basin[i])));
        // Stored as English values, shown under the case's unit system.
        kv::store::MetricFlag = c.metric ? -1 : 0;
        auto* s = open<SlabDeflectionScreen>(c.screen);
        ASSERT_NE(s, nullptr);
        Grid* g = s->grid();
        const int message = ColumnOf(g, kv::evaluation::kPointMessageColumn);
        ASSERT_GE(message, 0);
        EXPECT_EQ(g->cellText(1, message).toStdString(), c.message);
        close(c.screen);
        kv::store::MetricFlag = 0;
        dialogs_.calls.clear();
    }
}

// The correction factor C divides the subgrade modulus of the Ep search: a 0 typed into it is
// refused with the range above 0, the factor before it stays, and so do the point's figures.
TEST_F(DeflectionEntryTest, ACorrectionFactorOf0IsRefused) {
    for (int row = 1; row <= 2; ++row)
        kv::store::SetProjectValue("EXISTLT", Variant(row), Null, Variant(6));
    auto* s = open<FlexibleDeflectionScreen>("ReDfF");
    ASSERT_NE(s, nullptr);
    enter(s, "Radius", "5.9");
    enter(s, "NDTRMC", "0.33");
    enter(s, "NDTR", "36");
    for (int column = 0; column < 3; ++column)
        ASSERT_NO_FATAL_FAILURE(
            enterCell(s->grid(), 1, column, QStringList{"9000", "15", "2"}[column]));
    const double modulus = At("NDTRM", 1);
    ASSERT_NEAR(modulus, 9900, 1e-6);
    dialogs_.calls.clear();
    enter(s, "NDTRMC", "0");
    EXPECT_EQ(dialogs_.Messages(),
              std::vector<std::string>{
                  "Warning: Input out of range. Enter a value above 0 and at most 1"});
    EXPECT_DOUBLE_EQ(Scalar("NDTRMC"), 0.33);
    EXPECT_DOUBLE_EQ(At("NDTRM", 1), modulus);
    EXPECT_EQ(s->grid()->cellText(1, 4), "9,900");
}

}  // namespace
