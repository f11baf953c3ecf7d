// The deflection screens driven as a user does: the worked back-calculation values, the
// averages over the points that have results, and results that follow every input they depend
// on.
#include "evaluation/deflection_screens.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QScrollBar>
#include <cmath>

#include "evaluation/evaluation_fixture.h"
#include "evaluation/evaluation_texts.h"
#include "screens/grid.h"
#include "shell/tab_form.h"

namespace {

using kv::evaluation::FlexibleDeflectionScreen;
using kv::evaluation::SlabDeflectionScreen;
using kv::screens::Grid;
using kv::screens::WindowRegistry;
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

// Types a test point's inputs into its row, cell by cell.
void EnterRow(Grid* g, int row, const std::vector<QString>& cells) {
    for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
        if (cells[c].isEmpty()) continue;
        g->setCurrentCell(row, c);
        ASSERT_TRUE(g->editCell(row, c, cells[c])) << "row " << row << " column " << c;
        QApplication::processEvents();
    }
}

int ColumnOf(Grid* g, const char* dataField) {
    for (int c = 0; c < g->columnCount(); ++c)
        if (g->dataField(c) == dataField) return c;
    return -1;
}

class DeflectionTest : public EvaluationTest {};

TEST_F(DeflectionTest, RigidPointGivesTheWorkedValues) {
    setScalar("EXISTDEPTH", "10");
    auto* s = open<SlabDeflectionScreen>("ReDfR");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(text(s, "Poisson"), "0.15") << "default Poisson's ratio";
    EXPECT_DOUBLE_EQ(Scalar("Poisson"), 0.15);
    EXPECT_EQ(text(s, "EXISTDEPTH"), "10.00");
    enter(s, "Radius", "5.9");
    EnterRow(s->grid(), 1, {"9000", "4", "3.5", "3", "2.5"});
    EXPECT_NEAR(At("AREA", 1), 29.25, 1e-9);
    EXPECT_NEAR(At("BACKL", 1), 30.8599, 1e-3);
    EXPECT_NEAR(At("DYNK", 1), 290.14, 0.01);
    EXPECT_NEAR(At("STATK", 1), 145.07, 0.01);
    EXPECT_NEAR(At("NDTE", 1), 3087, 1);
    Grid* g = s->grid();
    EXPECT_EQ(g->cellText(1, 5), "29.25");
    EXPECT_EQ(g->cellText(1, 6), "30.86");
    EXPECT_EQ(g->cellText(1, 8), "145.1");
    EXPECT_EQ(text(s, "AvgBackl"), "30.86");
    EXPECT_EQ(text(s, "AVGSTATK"), "145.1");
    for (int row = 2; row <= 5; ++row) EXPECT_TRUE(std::isnan(At("AREA", row))) << row;
    for (const auto& call : dialogs_.calls) ADD_FAILURE() << call.text;
}

// A new project: the averages stay empty until a point has results.
TEST_F(DeflectionTest, AveragesStayEmptyUntilAPointHasResults) {
    const struct {
        const char* screen;
        std::vector<const char*> averages;
    } cases[] = {
        {"ReDfR", {"AvgBackl", "AVGSTATK", "AVGNDTE"}},
        {"ReDfC", {"AvgBacklC", "AVGSTATKC", "AVGNDTEC"}},
        {"ReDfF", {"AVGNDTRM", "AVGNDTEFFEP"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        auto* s = open<kv::screens::ScreenForm>(c.screen);
        ASSERT_NE(s, nullptr);
        for (const char* average : c.averages) EXPECT_EQ(text(s, average), "") << average;
    }
    auto* s = open<SlabDeflectionScreen>("ReDfR");
    setScalar("EXISTDEPTH", "10");
    enter(s, "Radius", "5.9");
    EnterRow(s->grid(), 1, {"9000", "4", "3.5", "3", "2.5"});
    EXPECT_EQ(text(s, "AVGSTATK"), "145.1");
}

TEST_F(DeflectionTest, AveragesCountOnlyThePointsWithResults) {
    setScalar("EXISTDEPTH", "10");
    auto* s = open<SlabDeflectionScreen>("ReDfR");
    enter(s, "Radius", "5.9");
    EnterRow(s->grid(), 1, {"9000", "4", "3.5", "3", "2.5"});
    EnterRow(s->grid(), 2, {"9000", "5", "4", "3", "2"});
    EnterRow(s->grid(), 3, {"9000", "6"});  // no basin: no results
    EXPECT_TRUE(std::isnan(At("STATK", 3)));
    EXPECT_NEAR(Scalar("AVGSTATK"), (At("STATK", 1) + At("STATK", 2)) / 2, 1e-9);
    EXPECT_NEAR(Scalar("AVGBACKL"), (At("BACKL", 1) + At("BACKL", 2)) / 2, 1e-9);
    EXPECT_NEAR(Scalar("AVGNDTE"), (At("NDTE", 1) + At("NDTE", 2)) / 2, 1e-9);

    const double row2 = At("STATK", 2);
    dialogs_.answers.push_back(kv::sys::Answer::No);
    EXPECT_FALSE(s->grid()->deleteRow(1));
    EXPECT_NEAR(Scalar("AVGSTATK"), (At("STATK", 1) + row2) / 2, 1e-9);
    dialogs_.answers.push_back(kv::sys::Answer::Yes);
    EXPECT_TRUE(s->grid()->deleteRow(1));
    QApplication::processEvents();
    EXPECT_NEAR(At("STATK", 1), row2, 1e-9) << "the later rows move up";
    EXPECT_NEAR(Scalar("AVGSTATK"), row2, 1e-9);
    EXPECT_EQ(text(s, "AVGSTATK"), QString::fromStdString(shown("AVGSTATK")));
}

// Each average stands under the column it averages, on the rigid and the composite screen, once
// the screen is shown and after points with results are entered: its middle lies within that
// column's heading, as seen on the screen.
TEST_F(DeflectionTest, EachAverageStandsUnderItsOwnColumn) {
    const struct {
        const char* screen;
        const char* average;
        const char* column;
    } cases[] = {
        {"ReDfR", "AvgBackl", "BACKL"},   {"ReDfR", "AVGSTATK", "STATK"},
        {"ReDfR", "AVGNDTE", "NDTE"},     {"ReDfC", "AvgBacklC", "BACKLC"},
        {"ReDfC", "AVGSTATKC", "STATKC"}, {"ReDfC", "AVGNDTEC", "NDTEC"},
    };
    setScalar("EXISTDEPTH", "10");
    setScalar("ACACPCACT", "3");
    setScalar("NDTEAC", "500000");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " " + c.average);
        auto* s = open<SlabDeflectionScreen>(c.screen);
        ASSERT_NE(s, nullptr);
        QLineEdit* average = textBoxOf(s, c.average);
        ASSERT_NE(average, nullptr);
        Grid* g = s->grid();
        const int column = ColumnOf(g, c.column);
        ASSERT_GE(column, 0);
        const auto underItsColumn = [&] {
            QHeaderView* header = g->horizontalHeader();
            const int left = header->viewport()
                                 ->mapToGlobal(QPoint(header->sectionViewportPosition(column), 0))
                                 .x();
            const int right = left + header->sectionSize(column);
            const int middle = average->mapToGlobal(QPoint(average->width() / 2, 0)).x();
            return average->isVisible() && left < middle && middle < right;
        };
        ASSERT_TRUE(QTest::qWaitFor(underItsColumn, kvtest::kEventTimeoutMs)) << "shown";
        enter(s, s->windowName() == "ReDfR" ? "Radius" : "RADIUS", "5.9");
        EnterRow(g, 1, {"9000", "4", "3.5", "3", "2.5"});
        EnterRow(g, 2, {"9000", "5", "4", "3", "2"});
        ASSERT_FALSE(average->text().isEmpty());
        ASSERT_TRUE(QTest::qWaitFor(underItsColumn, kvtest::kEventTimeoutMs)) << "with results";
        // A message column wider than the grid makes it scroll: each average follows its column
        // one step to the right and back, as the scroll bar is dragged.
        const int last = g->model()->columnCount() - 1;
        g->horizontalHeader()->resizeSection(last, 2 * g->viewport()->width());
        QScrollBar* bar = g->horizontalScrollBar();
        ASSERT_TRUE(QTest::qWaitFor([&] { return bar->maximum() > 0; }, kvtest::kEventTimeoutMs));
        bar->setValue(1);
        ASSERT_TRUE(QTest::qWaitFor(underItsColumn, kvtest::kEventTimeoutMs)) << "scrolled";
        bar->setValue(0);
        ASSERT_TRUE(QTest::qWaitFor(underItsColumn, kvtest::kEventTimeoutMs)) << "back";
        WindowRegistry::instance().closeAll();
        QApplication::processEvents();
    }
}

// Results and averages follow each single input they depend on as soon as it is left; a point
// whose result was missing for want of that input gets it.
TEST_F(DeflectionTest, ResultsFollowEveryInputTheyDependOn) {
    struct Case {
        const char* screen;
        const char* field;
        const char* before;
        const char* after;
        const char* result;   // a point's result that depends on the field
        const char* average;  // its average
    };
    const Case cases[] = {
        {"ReDfR", "Radius", "", "5.9", "DYNK", "AVGSTATK"},
        {"ReDfR", "Poisson", "0.15", "0.3", "NDTE", "AVGNDTE"},
        {"ReDfC", "RADIUS", "5", "5.9", "DYNKC", "AVGSTATKC"},
        {"ReDfC", "POISSON", "0.15", "0.3", "NDTEC", "AVGNDTEC"},
        {"ReDfC", "NDTEAC", "", "500000", "AREAC", "AVGBACKLC"},
        {"ReDfC", "BOND", "0", "1", "BACKLC", "AVGBACKLC"},
        {"ReDfC", "ACACPCACT", "4", "6", "DYNKC", "AVGSTATKC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " " + c.field);
        kv::store::NewProject();
        const bool composite = std::string(c.screen) == "ReDfC";
        // A thicker slab under the AC keeps its modulus below the upper limit.
        setScalar("EXISTDEPTH", composite ? "14" : "10");
        setScalar("RADIUS", "5.9");
        setScalar("NDTEAC", "500000");
        setScalar("ACACPCACT", "4");
        setScalar(c.field, c.before);
        auto* s = open<SlabDeflectionScreen>(c.screen);
        ASSERT_NE(s, nullptr);
        EnterRow(s->grid(), 1, {"9000", "4", "3.5", "3", "2.5"});
        EnterRow(s->grid(), 2, {"9000", "5", "4", "3", "2"});
        const double before = At(c.result, 1);
        enter(s, c.field, c.after);
        const double after = At(c.result, 1);
        EXPECT_FALSE(std::isnan(after));
        EXPECT_FALSE(before == after) << "the result stayed " << before;
        // The same as entering the points again with the new value in place.
        const char* r2 = c.result;
        EXPECT_NEAR(
            Scalar(c.average),
            std::string(c.average).find("BACKL") != std::string::npos
                ? (At(composite ? "BACKLC" : "BACKL", 1) + At(composite ? "BACKLC" : "BACKL", 2)) /
                      2
            : std::string(c.average).find("STATK") != std::string::npos
                ? (At(composite ? "STATKC" : "STATK", 1) + At(composite ? "STATKC" : "STATK", 2)) /
                      2
                : (At(r2, 1) + At(r2, 2)) / 2,
            1e-9);
        close(c.screen);
    }
}

TEST_F(DeflectionTest, DefaultPoissonRatioEntersThePointsAtOnce) {
    setScalar("EXISTDEPTH", "10");
    auto* s = open<SlabDeflectionScreen>("ReDfR");
    enter(s, "Radius", "5.9");
    EnterRow(s->grid(), 1, {"9000", "4", "3.5", "3", "2.5"});
    enter(s, "Poisson", "");
    EXPECT_TRUE(std::isnan(At("NDTE", 1))) << "no modulus without Poisson's ratio";
    close("ReDfR");
    s = open<SlabDeflectionScreen>("ReDfR");
    EXPECT_EQ(text(s, "Poisson"), "0.15");
    EXPECT_NEAR(At("NDTE", 1), 3087, 1);
    EXPECT_EQ(text(s, "AVGNDTE"), "3,087");
}

TEST_F(DeflectionTest, CompositeCentreDeflectionLosesTheAcCompression) {
    const struct {
        const char* bond;
        double corrected;  // d0 less the compression of 4 in of AC of 500,000 psi
    } cases[] = {{"1", 3.6518}, {"0", 3.4347}};
    for (const auto& c : cases) {
        kv::store::NewProject();
        setScalar("EXISTDEPTH", "10");
        setScalar("RADIUS", "5.9");
        auto* s = open<SlabDeflectionScreen>("ReDfC");
        EXPECT_EQ(text(s, "BOND"), "0") << "default bond";
        enter(s, "ACACPCACT", "4");
        enter(s, "NDTEAC", "500000");
        enter(s, "BOND", c.bond);
        EnterRow(s->grid(), 1, {"9000", "4", "3.5", "3", "2.5"});
        const double area =
            6 * (1 + 2 * 3.5 / c.corrected + 2 * 3 / c.corrected + 2.5 / c.corrected);
        EXPECT_NEAR(At("AREAC", 1), area, 0.01) << "bond " << c.bond;
        close("ReDfC");
    }
}

// A basin whose AREA is 36 or more has no l, k and Ec: the point's message column says why, and
// the message goes when the deflections are corrected.
TEST_F(DeflectionTest, BasinAreaOf36OrMoreSaysWhyThePointHasNoResults) {
    const struct {
        const char* what;
        const char* screen;
        std::vector<QString> basin;  // load, d0, d12, d24, d36
        const char* area;            // the AREA shown
    } cases[] = {
        // 6 (1 + 2 + 2 + 1) = 36: a basin as flat as under a rigid plate.
        {"equal deflections", "ReDfR", {"9000", "4", "4", "4", "4"}, "36.00"},
        // 6 (1 + 2.25 + 2 + 0.875) = 36.75.
        {"d12 above d0", "ReDfR", {"9000", "4", "4.5", "4", "3.5"}, "36.75"},
        // d0 less the AC compression (unbonded, 4 in of 500,000 psi) is 3.4347:
        // 6 (1 + 5 x 4 / 3.4347) = 40.94.
        {"composite", "ReDfC", {"9000", "4", "4", "4", "4"}, "40.94"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kv::store::NewProject();
        setScalar("EXISTDEPTH", "10");
        setScalar("RADIUS", "5.9");
        setScalar("NDTEAC", "500000");
        setScalar("ACACPCACT", "4");
        auto* s = open<SlabDeflectionScreen>(c.screen);
        ASSERT_NE(s, nullptr);
        Grid* g = s->grid();
        const int message = ColumnOf(g, kv::evaluation::kPointMessageColumn);
        ASSERT_GE(message, 0) << "no message column";
        for (int column = 0; column < 5; ++column) enterCell(g, 1, column, c.basin[column]);
        EXPECT_EQ(g->cellText(1, 5), c.area);
        for (int column = 6; column <= 9; ++column)
            EXPECT_EQ(g->cellText(1, column), "") << "column " << column;
        EXPECT_EQ(g->cellText(1, message),
                  "AREA 36 in or more: l, k and Ec cannot be back-calculated");
        EXPECT_EQ(g->cellText(2, message), "") << "a row without a basin";

        enterCell(g, 1, 2, "3");
        enterCell(g, 1, 3, "2.5");
        enterCell(g, 1, 4, "2");
        EXPECT_NE(g->cellText(1, 6), "") << "l once the AREA is below 36";
        EXPECT_EQ(g->cellText(1, message), "");
        for (const auto& call : dialogs_.calls) ADD_FAILURE() << call.text;
        dialogs_.calls.clear();
        close(c.screen);
    }
}

// A result its equation puts beyond its limits is stored at the limit, as the screen has always
// kept it, and the point's message column says which results are held there and why, naming the
// dynamic and the static k as their columns do; so it says why a point has no Ec (no slab
// thickness) or no back-calculated results at all (a composite d0 the AC correction takes to
// nothing). A point inside every limit has no message.
TEST_F(DeflectionTest, SlabResultsHeldAtALimitAreTold) {
    // A main window with room for the longest message: a narrower one scrolls the grid instead.
    main_->resize(1800, 900);
    QApplication::processEvents();
    const std::string reason = kv::evaluation::kSlabLimitsReason;
    const std::string noThickness = kv::evaluation::kNoSlabThicknessMessage;
    const struct {
        const char* what;
        const char* screen;
        std::vector<QString> basin;  // load, d0, d12, d24, d36
        const char* ec;              // the slab Ec shown
        std::string message;
        const char* depth = "10";  // the existing slab thickness
        const char* bond = "0";
    } cases[] = {
        // AREA 29.25, l 30.86, k 290.1: Ec 3,087 (the worked point).
        {"inside every limit", "ReDfR", {"9000", "4", "3.5", "3", "2.5"}, "3,087", ""},
        // The same basin a tenth as deep: k 2,901, Ec 30,870.
        {"Ec above",
         "ReDfR",
         {"9000", "0.4", "0.35", "0.3", "0.25"},
         "10,000",
         "Ec at its upper limit" + reason},
        // AREA 10.875, l 9.53, k 275.0: Ec 26.6.
        {"Ec below",
         "ReDfR",
         {"9000", "40", "10", "5", "2.5"},
         "100",
         "Ec at its lower limit" + reason},
        // k 11,605 held at 4,000, which puts Ec at 42,558; the static k is 2,000, its limit.
        {"k and Ec above",
         "ReDfR",
         {"9000", "0.1", "0.0875", "0.075", "0.0625"},
         "10,000",
         "dynamic k and Ec at their upper limits" + reason},
        // k 1.29 held at 10, the static k 5 at 10: Ec 106.
        {"k below",
         "ReDfR",
         {"1000", "100", "87.5", "75", "62.5"},
         "106",
         "dynamic k and static k at their lower limits" + reason},
        // The worked basin 20 times as deep: k 14.5 inside its limits, the static k 7.25 held at
        // 10; Ec 154.
        {"static k below alone",
         "ReDfR",
         {"9000", "80", "70", "60", "50"},
         "154",
         "static k at its lower limit" + reason},
        // AREA 35.73: l 226.7 held at 200, then k 2.81 held at 10 and Ec 187,680.
        {"l above",
         "ReDfR",
         {"9000", "10", "9.95", "9.9", "9.85"},
         "10,000",
         "l and Ec at their upper limits, dynamic k and static k at their lower limits" + reason},
        // d0 less the AC compression 3.4347: AREA 33.08, l 56.9, k 100.5, Ec 12,357.
        {"composite Ec above",
         "ReDfC",
         {"9000", "4", "3.5", "3", "2.5"},
         "10,000",
         "Ec at its upper limit" + reason},
        {"rigid without a slab thickness",
         "ReDfR",
         {"9000", "4", "3.5", "3", "2.5"},
         "",
         noThickness,
         ""},
        {"rigid without a slab thickness, k below",
         "ReDfR",
         {"1000", "100", "87.5", "75", "62.5"},
         "",
         noThickness + "; dynamic k and static k at their lower limits" + reason,
         ""},
        {"composite without a slab thickness",
         "ReDfC",
         {"9000", "4", "3.5", "3", "2.5"},
         "",
         noThickness,
         ""},
        // Bonded, 4 in of AC at 500,000 psi: a correction of 0.3482 mils takes d0 0.3 below
        // nothing, and the AREA equation no basin (stored at its least, 0.01).
        {"composite d0 below the AC correction",
         "ReDfC",
         {"9000", "0.3", "0.25", "0.2", "0.15"},
         nullptr,
         "d0 does not exceed the AC correction of 0.35 mils: AREA, l, k and Ec cannot be "
         "back-calculated",
         "10",
         "1"},
        // Unbonded the correction is 0.5653 mils: d0 0.5 is still short of it.
        {"composite d0 below the unbonded AC correction",
         "ReDfC",
         {"9000", "0.5", "0.25", "0.2", "0.15"},
         nullptr,
         "d0 does not exceed the AC correction of 0.57 mils: AREA, l, k and Ec cannot be "
         "back-calculated"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kv::store::NewProject();
        setScalar("EXISTDEPTH", c.depth);
        setScalar("RADIUS", "5.9");
        setScalar("NDTEAC", "500000");
        setScalar("ACACPCACT", "4");
        setScalar("BOND", c.bond);
        auto* s = open<SlabDeflectionScreen>(c.screen);
        ASSERT_NE(s, nullptr);
        Grid* g = s->grid();
        const int message = ColumnOf(g, kv::evaluation::kPointMessageColumn);
        ASSERT_GE(message, 0);
        for (int column = 0; column < 5; ++column) enterCell(g, 1, column, c.basin[column]);
        if (c.ec) EXPECT_EQ(g->cellText(1, 9), c.ec);
        EXPECT_EQ(g->cellText(1, message).toStdString(), c.message);
        // The message shows whole, and so does every column, without a scroll bar.
        EXPECT_GE(g->columnWidth(message),
                  g->fontMetrics().horizontalAdvance(g->cellText(1, message)));
        QApplication::processEvents();
        EXPECT_FALSE(g->horizontalScrollBar()->isVisible());
        for (const auto& call : dialogs_.calls) ADD_FAILURE() << call.text;
        dialogs_.calls.clear();
        close(c.screen);
    }
}

// An Ep at a bound of its search is no back-calculated modulus: the point's message column says
// that d0 cannot be matched within the bounds, or that there is no pavement thickness to give one.
TEST_F(DeflectionTest, FlexibleEpAtTheSearchBoundsIsTold) {
    // A main window with room for the longest message: a narrower one scrolls the grid instead.
    main_->resize(1800, 900);
    QApplication::processEvents();
    const struct {
        const char* what;
        bool layers;                 // 3.5, 6 and 8.25 in; none: a total thickness of 0
        std::vector<QString> point;  // load, d0, dr
        const char* ep;              // shown
        const char* message;
    } cases[] = {
        // Radius 6, C 0.33, r 36: the two-layer d0 runs from 109.9 mils (Ep 5,000) down to 2.23
        // mils (Ep 2,000,000).
        {"matched", true, {"9000", "15", "2"}, nullptr, ""},
        {"d0 above the softest pavement's",
         true,
         {"9000", "200", "3"},
         "5,000.0",
         kv::evaluation::kEpAtLowerLimitMessage},
        {"d0 below the stiffest pavement's",
         true,
         {"9000", "1.2", "1.0"},
         "2,000,000.0",
         kv::evaluation::kEpAtUpperLimitMessage},
        {"no layers",
         false,
         {"9000", "15", "2"},
         nullptr,
         kv::evaluation::kNoPavementThicknessMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kv::store::NewProject();
        const double thickness[] = {3.5, 6, 8.25};
        for (int row = 1; row <= 3 && c.layers; ++row)
            kv::store::SetProjectValue("EXISTLT", Variant(row), Null, Variant(thickness[row - 1]));
        auto* s = open<FlexibleDeflectionScreen>("ReDfF");
        ASSERT_NE(s, nullptr);
        enter(s, "Radius", "6");
        enter(s, "NDTRMC", "0.33");
        enter(s, "NDTR", "36");
        Grid* g = s->grid();
        const int message = ColumnOf(g, kv::evaluation::kFlexibleMessageColumn);
        ASSERT_GE(message, 0);
        for (int column = 0; column < 3; ++column) enterCell(g, 1, column, c.point[column]);
        // Without a pavement thickness every Ep gives the same deflection: the point has none.
        EXPECT_EQ(std::isnan(At("NDTEFFEP", 1)), !c.layers);
        if (c.ep) EXPECT_EQ(g->cellText(1, 5), c.ep);
        EXPECT_EQ(g->cellText(1, message), c.message);
        EXPECT_GE(g->columnWidth(message),
                  g->fontMetrics().horizontalAdvance(g->cellText(1, message)));
        // The window widens with its grid: every column shows whole, without a scroll bar.
        QApplication::processEvents();
        EXPECT_FALSE(g->horizontalScrollBar()->isVisible());
        EXPECT_EQ(g->cellText(2, message), "") << "a row without a point";
        for (const auto& call : dialogs_.calls) ADD_FAILURE() << call.text;
        dialogs_.calls.clear();
        close("ReDfF");
    }
}

TEST_F(DeflectionTest, FlexiblePointsAndTheStoredTotalThickness) {
    // Layers of 3.5, 6 and 8.25 in: the thickness is kept and shown as it is.
    for (int row = 1; row <= 3; ++row) {
        const double t[] = {3.5, 6, 8.25};
        kv::store::SetProjectValue("EXISTLT", Variant(row), Null, Variant(t[row - 1]));
    }
    auto* s = open<FlexibleDeflectionScreen>("ReDfF");
    ASSERT_NE(s, nullptr);
    EXPECT_DOUBLE_EQ(Scalar("NDTEFFD"), 17.75);
    EXPECT_EQ(text(s, "NDTEFFD"), "17.75");
    close("ReDfF");

    kv::store::SetProjectValue("EXISTLT", Variant(1), Null, Variant(4));
    kv::store::SetProjectValue("EXISTLT", Variant(2), Null, Variant(8));
    kv::store::SetProjectValue("EXISTLT", Variant(3), Null, Null);
    s = open<FlexibleDeflectionScreen>("ReDfF");
    EXPECT_DOUBLE_EQ(Scalar("NDTEFFD"), 12);
    enter(s, "Radius", "5.9");
    enter(s, "NDTRMC", "0.33");
    enter(s, "NDTR", "36");
    EnterRow(s->grid(), 1, {"9000", "15", "2"});
    EXPECT_NEAR(At("NDTRM", 1), 9900, 1e-6);
    EXPECT_NEAR(At("NDTEFFEP", 1), 64151.0, 0.05);
    EXPECT_EQ(s->grid()->cellText(1, 5), "64,151.0");
    EXPECT_EQ(s->grid()->cellText(1, 3), "") << "the separator column";
    EXPECT_EQ(text(s, "AVGNDTRM"), "9,900");
    // A changed correction factor reaches the point and both averages at once.
    enter(s, "NDTRMC", "0.25");
    EXPECT_NEAR(At("NDTRM", 1), 7500, 1e-6);
    EXPECT_EQ(text(s, "AVGNDTRM"), "7,500");
    EXPECT_NEAR(Scalar("AVGNDTEFFEP"), At("NDTEFFEP", 1), 1e-9);
}

// An input or a computed column gets the help of its cell (a computed one read-only); the message
// and separator columns have no cell to serve: their help asks for a field, and no help window
// opens.
TEST_F(DeflectionTest, HelpGoesToTheCellOfAnInputOrAComputedColumn) {
    const struct {
        const char* screen;
        int column;
        const char* window;  // nullptr: no help window opens
    } cases[] = {{"ReDfR", 1, "HelpGrid"}, {"ReDfR", 5, "HelpGrid"}, {"ReDfR", 10, nullptr},
                 {"ReDfC", 4, "HelpGrid"}, {"ReDfC", 7, "HelpGrid"}, {"ReDfC", 10, nullptr},
                 {"ReDfF", 2, "HelpGrid"}, {"ReDfF", 4, "HelpGrid"}, {"ReDfF", 3, nullptr}};
    for (const auto& c : cases) {
        auto* s = open(c.screen);
        auto* g = qobject_cast<Grid*>(s->controlByName("Grid"));
        s->setFocusTo(g);
        QApplication::processEvents();
        g->setCurrentCell(1, c.column);
        QApplication::processEvents();
        dialogs_.calls.clear();
        press(s, "SSHelp");
        if (c.window) {
            EXPECT_NE(WindowRegistry::instance().find(c.window), nullptr)
                << c.screen << " column " << c.column;
        } else {
            EXPECT_EQ(WindowRegistry::instance().find("HelpForm"), nullptr)
                << c.screen << " column " << c.column;
            EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{"Please select field first."})
                << c.screen << " column " << c.column;
        }
        close("HelpGrid");
        close("HelpForm");
        close(c.screen);
    }
}

// Point results that cannot be brought up to date are told with the screen's caption: as the
// screen comes to the front, and again when an input every point depends on is left.
TEST_F(DeflectionTest, ResultsThatCannotBeComputedAreTold) {
    const struct {
        const char* window;
        const char* caption;
        const char* input;
    } cases[] = {
        {"ReDfR", "Rigid Pavement Deflection Information", "Radius"},
        {"ReDfC", "Composite Pavement Deflection Information", "RADIUS"},
        {"ReDfF", "Flexible Pavement Deflection Information and Backcalculation", "Radius"},
    };
    kvtest::LostProgramColumn lost("Field", "Equation");
    for (const auto& c : cases) {
        const std::string told =
            std::string("The results of ") + c.caption + " could not be brought up to date: ";
        dialogs_.calls.clear();
        auto* s = open(c.window);
        ASSERT_NE(s, nullptr) << c.window;
        ASSERT_FALSE(dialogs_.Messages().empty()) << c.window;
        EXPECT_EQ(dialogs_.Messages().back().rfind(told, 0), 0u) << dialogs_.Messages().back();
        enter(s, c.input, "6");
        dialogs_.calls.clear();
        enter(s, c.input, "7");
        ASSERT_FALSE(dialogs_.Messages().empty()) << c.window;
        EXPECT_EQ(dialogs_.Messages().back().rfind(told, 0), 0u) << dialogs_.Messages().back();
        close(c.window);
    }
}

}  // namespace
