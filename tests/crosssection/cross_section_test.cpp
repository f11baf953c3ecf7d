// The cross-section windows opened as a user opens them, over a new project.
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <sstream>

#include "crosssection/chart_control.h"
#include "crosssection/cross_section_plots.h"
#include "crosssection/cross_section_windows.h"
#include "design/design_texts.h"
#include "design/design_window_fixture.h"
#include "overlay/overlay_screen.h"
#include "overlay/overlay_windows.h"
#include "screens/unit_switch.h"

namespace {

using kv::crosssection::Cell;
using kv::crosssection::ChartModel;
using kv::crosssection::CrossSectionWindow;
using kv::crosssection::kWhite;
namespace vb = kv::vb;

// A cell as the data sheet holds it: text, integer or double.
std::string Show(const Cell& c) {
    // Each alternative of Cell gets its own prefix, so the text '6.0' and the double 6 stay apart
    // in the expected strings. The quotes around text make a single blank ' ' visible.
    if (auto* s = std::get_if<std::string>(&c)) return "'" + *s + "'";
    if (auto* i = std::get_if<int>(&c)) return "int " + std::to_string(*i);
    if (auto* d = std::get_if<double>(&c)) {
        std::ostringstream o;
        o << "dbl " << *d;
        return o.str();
    }
    // Reached when the cell holds none of text, int or double.
    return "<empty>";
}

// Joins columns 1, 2 and 3 of a data-sheet row with " | ", the form every expected row string
// below uses.
std::string Row(const ChartModel& chart, int row) {
    return Show(chart.cell(row, 1)) + " | " + Show(chart.cell(row, 2)) + " | " +
           Show(chart.cell(row, 3));
}

class CrossSectionTest : public kvtest::DesignWindowTest {
  protected:
    // Runs the base fixture's SetUp first, then registers the cross-section and overlay windows so
    // that their names can be shown and found through WindowRegistry.
    void SetUp() override {
        DesignWindowTest::SetUp();
        kv::crosssection::RegisterCrossSectionWindows();
        kv::overlay::RegisterOverlayWindows();
    }

    // The layer goes into the first index and Null into the second, and Null for layer stands for
    // a scalar variable. The value is always stored as text, so numbers are passed as strings such
    // as "6.0".
    static void set(const char* name, const char* value, vb::Variant layer = vb::Null) {
        kv::store::SetProjectValue(name, layer, vb::Null, vb::Variant(std::string(value)));
    }

    // Presses the screen's Cross Section button and returns the window it opened.
    CrossSectionWindow* crossSectionFrom(const char* screen, const char* button,
                                         const char* window) {
        auto* s = open(screen);
        // A missing screen fails the test, and nullptr is returned so the caller's ASSERT_NE stops
        // the test before press uses a null screen.
        EXPECT_NE(s, nullptr) << screen;
        if (!s) return nullptr;
        press(s, button);
        // The window is looked up by name after the press, so a button that opened nothing gives
        // nullptr.
        auto* w =
            qobject_cast<CrossSectionWindow*>(kv::screens::WindowRegistry::instance().find(window));
        EXPECT_NE(w, nullptr) << window;
        return w;
    }
    CrossSectionWindow* show(const char* window) {
        auto* w =
            qobject_cast<CrossSectionWindow*>(kv::screens::WindowRegistry::instance().show(window));
        // Queued events run before the test reads the window.
        QApplication::processEvents();
        return w;
    }
    // Chart1 is the default. The combined window DeSCS also holds Chart2, which callers name
    // explicitly.
    static ChartModel& chart(CrossSectionWindow* w, const char* name = "Chart1") {
        return w->chartControl(name)->chart();
    }
    static QString label(CrossSectionWindow* w, const char* name = "TotalThickness") {
        return w->label(name)->text();
    }
};

// SBD 6 and DEPTH 10 give a total of 16 in. The subgrade row holds a fixed 3, so the drawn column
// spans 3 + 6 + 10 = 19.
TEST_F(CrossSectionTest, RigidDesignInEnglishUnitsFromTheScreensButton) {
    set("SBD", "6.0");
    set("DEPTH", "10.0");
    auto* w = crossSectionFrom("DeR", kv::design::kCrossSectionButtonControl, "DeRCS");
    ASSERT_NE(w, nullptr);
    const ChartModel& c = chart(w);
    EXPECT_EQ(w->windowTitle(), "Cross Section");
    EXPECT_EQ(c.title(), "Rigid Pavement Design Cross Section");
    EXPECT_TRUE(c.hasTitle());
    EXPECT_EQ(Row(c, 2), "'Subgrade' | dbl 3 | dbl 3");
    // The label and the value are joined by '\r', and the base caption keeps a space before it.
    EXPECT_EQ(Row(c, 3), "'Base Thickness \r6.0 in' | '6.0' | '6.0'");
    EXPECT_EQ(Row(c, 4), "'PCC Thickness\r10.0 in' | '10.0' | '10.0'");
    // Row 5 belongs to the combined window only: it keeps the template's blank.
    EXPECT_EQ(Row(c, 5), "' ' | int 0 | int 0");
    EXPECT_EQ(label(w), "Total Thickness is 16.0 in");
    EXPECT_EQ(kv::screens::CurrentForm.data(), w);
    // Drawn bands: subgrade 3, base 6 and slab 10 of 19.
    const auto bands = w->chartControl("Chart1")->bands();
    ASSERT_GE(bands.size(), 3);
    EXPECT_NEAR(bands[0].upper[1], 100.0 * 3 / 19, 1e-9);
    EXPECT_NEAR(bands[2].upper[0], 100.0, 1e-9);
}

TEST_F(CrossSectionTest, RigidDesignInMetricUnitsShowsWholeMillimetres) {
    set("SBD", "6.0");
    set("DEPTH", "10.0");
    // MetricFlag is set before the window opens, so its first drawing is already metric.
    kv::store::MetricFlag = -1;
    auto* w = show("DeRCS");
    ASSERT_NE(w, nullptr);
    const ChartModel& c = chart(w);
    // 6 in × 25.4 = 152.4 is shown as 152 and 10 in as 254, and the total 406.4 is shown as 406.
    // The subgrade's 3 is stored as the unrounded double 76.2.
    EXPECT_EQ(Row(c, 2), "'Subgrade' | dbl 76.2 | dbl 76.2");
    EXPECT_EQ(Row(c, 3), "'Base Thickness \r152 mm' | '152' | '152'");
    EXPECT_EQ(Row(c, 4), "'PCC Thickness\r254 mm' | '254' | '254'");
    EXPECT_EQ(label(w), "Total Thickness is 406 mm");
}

// Without SBD, the base row keeps the template's blank ' ' and zeros, and the total is DEPTH
// alone.
TEST_F(CrossSectionTest, NoBaseLeavesItsRowBlankAndTheTotalIsTheSlab) {
    set("DEPTH", "9.5");
    auto* w = show("DeRCS");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Row(chart(w), 3), "' ' | int 0 | int 0");
    EXPECT_EQ(label(w), "Total Thickness is 9.5 in");
}

// A row without thickness draws nothing and has no key in the legend: only subgrade and slab.
TEST_F(CrossSectionTest, ARowWithoutThicknessHasNoLegendKey) {
    set("DEPTH", "9.5");
    auto* w = show("DeRCS");
    ASSERT_NE(w, nullptr);
    QStringList keyed;
    // Only a QLabel carrying a pixmap counts as a legend key. Caption labels have no pixmap and
    // are skipped here.
    for (QLabel* l : w->chartControl("Chart1")->findChildren<QLabel*>()) {
        if (l->pixmap().isNull()) continue;
        // The key's caption stands beside it in the same legend entry.
        for (QLabel* text : l->parentWidget()->findChildren<QLabel*>()) {
            if (text != l) keyed << text->text();
        }
    }
    // The legend shows a '\n' where the data sheet holds '\r'.
    EXPECT_EQ(keyed, (QStringList{"PCC Thickness\n9.5 in", "Subgrade"}));
}

TEST_F(CrossSectionTest, EmptyFlexibleDesignIsBlankAndWhite) {
    auto* w = show("DeFCS");
    ASSERT_NE(w, nullptr);
    const ChartModel& c = chart(w);
    EXPECT_EQ(c.title(), "Flexible Design Cross Section");
    EXPECT_EQ(Row(c, 2), "' ' | int 0 | int 0");
    // Rows 3 to 8 are the six layer rows. seriesFill takes a zero-based series index, so row r is
    // series r - 1.
    for (int row = 3; row <= 8; ++row) {
        EXPECT_EQ(Row(c, row), "'      ' | int 0 | int 0") << row;
        EXPECT_EQ(c.seriesFill(row - 1)->fore, kWhite) << row;
    }
    EXPECT_EQ(label(w), " ");
}

// Layers fill from row 8 downwards: layer 1 (asphalt, 4) lands in row 8 and layer 3 (subbase, 8)
// in row 6. The unused rows 3 to 5 stay blank and white, and the total is 4 + 6 + 8 = 18.
TEST_F(CrossSectionTest, FlexibleLayersAreDrawnDeepestFirst) {
    const char* materials[] = {"Asphalt Concrete", "Granular Base", "Granular Subbase"};
    const char* thicknesses[] = {"4", "6", "8"};
    for (int layer = 1; layer <= 3; ++layer) {
        set("LDLayerMat", materials[layer - 1], vb::Variant(layer));
        set("LDLayerThick", thicknesses[layer - 1], vb::Variant(layer));
    }
    auto* w = crossSectionFrom("DeF", kv::design::kCrossSectionButtonControl, "DeFCS");
    ASSERT_NE(w, nullptr);
    const ChartModel& c = chart(w);
    EXPECT_EQ(Row(c, 2), "'Subgrade' | dbl 3 | dbl 3");
    for (int row = 3; row <= 5; ++row) {
        EXPECT_EQ(Row(c, row), "'      ' | int 0 | int 0") << row;
        EXPECT_EQ(c.seriesFill(row - 1)->fore, kWhite);
    }
    EXPECT_EQ(Row(c, 6), "'Granular Subbase\r8.0 in' | '8.0' | '8.0'");
    EXPECT_EQ(Row(c, 7), "'Granular Base\r6.0 in' | '6.0' | '6.0'");
    EXPECT_EQ(Row(c, 8), "'Asphalt Concrete\r4.0 in' | '4.0' | '4.0'");
    // Series 7 is row 8, the asphalt layer, which is drawn in a colour other than white.
    EXPECT_NE(c.seriesFill(7)->fore, kWhite);
    EXPECT_EQ(label(w), "Total Thickness is 18.0 in");
}

TEST_F(CrossSectionTest, AWhitenedLayerGetsItsFillBackWhenItHasAThicknessAfterAUnitSwitch) {
    // The window is first drawn empty, so row 8's fill starts out white.
    auto* w = show("DeFCS");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(chart(w).seriesFill(7)->fore, kWhite);
    set("LDLayerMat", "Asphalt Concrete", vb::Variant(1));
    set("LDLayerThick", "4", vb::Variant(1));
    // The values were set after the first drawing, so this unit switch is what redraws the window.
    kv::screens::ApplyUnitsToCurrentForm("M");
    const ChartModel& c = chart(w);
    // 4 in × 25.4 = 101.6, shown as 102 mm.
    EXPECT_EQ(Row(c, 8), "'Asphalt Concrete\r102 mm' | '102' | '102'");
    // The layer that gained a thickness gets a solid black fill back, while layer 2 (series 6) has
    // none and stays white.
    EXPECT_EQ(c.seriesFill(7), kv::crosssection::Solid({0, 0, 0}));
    EXPECT_EQ(c.seriesFill(6)->fore, kWhite);
    EXPECT_EQ(label(w), "Total Thickness is 102 mm");
}

struct ScaleCase {
    const char* flexible;
    const char* rigid;
    const char* rigidFiller;
    const char* flexibleFiller;
};

// The combined window scales both columns to the larger total by topping up the shorter chart with
// a 'Legend' filler row. Flexible 20 against rigid 16 gives the rigid chart a filler of 4, and
// flexible 10 against rigid 16 gives the flexible chart a filler of 6.
TEST_F(CrossSectionTest, CombinedWindowDrawsBothPavementsToOneScale) {
    const ScaleCase cases[] = {
        // Thicker flexible pavement: the rigid chart is topped up to the flexible total.
        {"20", "16", "'Legend' | dbl 4 | dbl 4", "'Legend' | int 0 | int 0"},
        // Equal totals: the flexible chart gets the rigid total as its scale (a number 0).
        {"16", "16", "'Legend' | int 0 | int 0", "'Legend' | dbl 0 | dbl 0"},
        {"10", "16", "'Legend' | int 0 | int 0", "'Legend' | dbl 6 | dbl 6"},
    };
    for (const ScaleCase& k : cases) {
        set("LDLayerThick", k.flexible, vb::Variant(1));
        set("DEPTH", k.rigid);
        auto* w = crossSectionFrom("DeS", kv::design::kCrossSectionButtonControl, "DeSCS");
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(Row(chart(w, "Chart2"), 5), k.rigidFiller) << k.flexible << " " << k.rigid;
        EXPECT_EQ(Row(chart(w, "Chart1"), 9), k.flexibleFiller) << k.flexible << " " << k.rigid;
        EXPECT_EQ(label(w, "TotalThickness1"), QString("Total Thickness is %1.0 in").arg(k.rigid));
        EXPECT_EQ(label(w, "TotalThickness2"),
                  QString("Total Thickness is %1.0 in").arg(k.flexible));
        // Both columns reach the same height, so the subgrade slices are equally high.
        const auto rigid = w->chartControl("Chart2")->bands();
        const auto flexible = w->chartControl("Chart1")->bands();
        // Index 0 is the subgrade band in each chart, so equal upper edges show that both columns
        // use one scale.
        EXPECT_NEAR(rigid[0].upper[0], flexible[0].upper[0], 1e-9) << k.flexible;
        // The window is unloaded before the next case, so crossSectionFrom opens and draws a new
        // one rather than returning the window still open.
        ASSERT_TRUE(w->unloadForm());
        QApplication::processEvents();
    }
}

// A second press brings back the window that is already open, with its old drawing (10.0 although
// DEPTH is now 12). Only after Close and a new press does it read 12.
TEST_F(CrossSectionTest, AnOpenWindowKeepsItsDrawingUntilClosed) {
    set("DEPTH", "10");
    auto* w = crossSectionFrom("DeR", kv::design::kCrossSectionButtonControl, "DeRCS");
    ASSERT_NE(w, nullptr);
    set("DEPTH", "12");
    auto* again = crossSectionFrom("DeR", kv::design::kCrossSectionButtonControl, "DeRCS");
    EXPECT_EQ(again, w);
    EXPECT_EQ(label(w), "Total Thickness is 10.0 in");
    QTest::mouseClick(qobject_cast<QPushButton*>(w->controlByName("cmdbClose")), Qt::LeftButton);
    QApplication::processEvents();
    // Close removes the window from the registry, so the next press builds a new one.
    EXPECT_EQ(kv::screens::WindowRegistry::instance().find("DeRCS"), nullptr);
    auto* reopened = crossSectionFrom("DeR", kv::design::kCrossSectionButtonControl, "DeRCS");
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(label(reopened), "Total Thickness is 12.0 in");
}

// The switch to metric reaches the window while it is current. Reopening DeR then makes the design
// screen current, and the switch back to English must still relabel the window behind it.
TEST_F(CrossSectionTest, UnitSwitchRedrawsTheWindowAlsoBehindTheCurrentScreen) {
    set("DEPTH", "10");
    auto* w = crossSectionFrom("DeR", kv::design::kCrossSectionButtonControl, "DeRCS");
    ASSERT_NE(w, nullptr);
    kv::screens::ApplyUnitsToCurrentForm("M");
    EXPECT_EQ(label(w), "Total Thickness is 254 mm");
    // The design screen made itself current again: the window behind it follows the switch.
    open("DeR");
    ASSERT_NE(kv::screens::CurrentForm.data(), w);
    kv::screens::ApplyUnitsToCurrentForm("E");
    EXPECT_EQ(label(w), "Total Thickness is 10.0 in");
}

// Each window opens centred in the area, large enough to show its labels and its Close button
// whole (a chart may run a few pixels past the edge: the charts are placed as laid out).
TEST_F(CrossSectionTest, WindowsAreCentredAndHoldEverythingTheyShow) {
    // Each window's frame must be centred on this MDI viewport to within one pixel.
    const QRect viewport = area_->viewport()->rect();
    for (const QString& name : kv::crosssection::CrossSectionWindowNames()) {
        SCOPED_TRACE(name.toStdString());
        auto* w = show(name.toUtf8().constData());
        ASSERT_NE(w, nullptr);
        const QRect frame = w->subWindow()->geometry();
        EXPECT_NEAR(frame.center().x(), viewport.center().x(), 1);
        EXPECT_NEAR(frame.center().y(), viewport.center().y(), 1);
        for (QWidget* shown : w->findChildren<QWidget*>()) {
            // Only direct children are checked, because only their geometry is in the window's own
            // coordinates, the ones w->rect() uses.
            if (!shown->isVisibleTo(w) || shown->parentWidget() != w) continue;
            if (!qobject_cast<QLabel*>(shown) && !qobject_cast<QPushButton*>(shown)) continue;
            EXPECT_TRUE(w->rect().contains(shown->geometry())) << shown->objectName().toStdString();
        }
        ASSERT_TRUE(kv::screens::WindowRegistry::instance().close(name));
        QApplication::processEvents();
    }
}

// A chart with a value that cannot be read (a row missing from a damaged project, a stored
// number that is no number) is left empty with a blank total and told, instead of showing a
// section without that layer; the other chart of the combined window is drawn.
TEST_F(CrossSectionTest, AChartWithAValueThatCannotBeReadIsLeftEmptyAndTold) {
    // screen, window, chart and label name what is opened and checked; told is the one message the
    // window must show.
    struct Case {
        const char* what;
        const char* screen;  // its Cross Section button opens the window; "" to open it directly
        const char* window;
        const char* chart;
        const char* label;
        const char* damage;  // on table Project of the open project
        std::string told;
    };
    const Case cases[] = {
        {"rigid design without its slab row", "DeR", "DeRCS", "Chart1", "TotalThickness",
         "DELETE FROM Project WHERE Name = 'DEPTH'",
         "Rigid Pavement Design Cross Section could not be made: the project has no row for "
         "DEPTH."},
        {"flexible design without a layer row", "DeF", "DeFCS", "Chart1", "TotalThickness",
         "DELETE FROM Project WHERE Name = 'LDLayerThick' AND Dim1 = 2",
         "Flexible Design Cross Section could not be made: the project has no row for "
         "LDLayerThick 2."},
        {"combined window without the slab row: the rigid chart", "DeS", "DeSCS", "Chart2",
         "TotalThickness1", "DELETE FROM Project WHERE Name = 'DEPTH'",
         "Rigid Pavement Design Cross Section could not be made: the project has no row for "
         "DEPTH."},
        {"unbonded overlay with a damaged number", "", "OvUPCS", "Chart1", "TotalThickness",
         "UPDATE Project SET RValue = 'x' WHERE Name = 'UBOLDEPTH'",
         "Unbonded PCC Overlay Cross Section could not be made: the stored value of UBOLDEPTH "
         "is no number."},
        {"bonded overlay without its overlay row", "", "OvBPCS", "Chart1", "TotalThickness",
         "DELETE FROM Project WHERE Name = 'BOLDEPTH'",
         "Bonded Overlay Design Cross Section could not be made: the project has no row for "
         "BOLDEPTH."},
        {"AC on AC without an existing material row", "", "OvAACS", "Chart1", "TotalThickness",
         "DELETE FROM Project WHERE Name = 'EXISTMAT' AND Dim1 = 1",
         "AC Overlay of AC Pavement Cross Section could not be made: the project has no row for "
         "EXISTMAT 1."},
    };
    // Each case starts from a new project, so damage from an earlier case is gone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kv::store::ProjectChanged = false;
        ASSERT_TRUE(kv::store::NewProject());
        // Every variable that the six windows read gets a value, so the only fault a window meets
        // is the damage below.
        for (const char* name : {"SBD", "DEPTH", "EXISTDEPTH", "UBOLDEPTH", "BOLDEPTH"})
            set(name, "6");
        set("LDLayerMat", "Granular Base", vb::Variant(1));
        set("LDLayerThick", "6", vb::Variant(1));
        set("EXISTMAT", "Asphalt Concrete", vb::Variant(1));
        set("EXISTLT", "5", vb::Variant(1));
        // The damage runs straight on the project database, bypassing SetProjectValue, so it can
        // delete rows or put text into RValue.
        kv::store::ProjectDatabase->Execute(c.damage);
        // Earlier messages are cleared, so the only one left is what the window told.
        dialogs_.calls.clear();
        // An empty screen name opens the window directly with show.
        auto* w = *c.screen
                      ? crossSectionFrom(c.screen, kv::design::kCrossSectionButtonControl, c.window)
                      : show(c.window);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{c.told});
        const ChartModel& drawn = chart(w, c.chart);
        EXPECT_TRUE(drawn.hasTitle());
        // Every row from 2 on must be back to the template's blank ' ' with zeros.
        for (int row = 2; row <= drawn.lastRow(); ++row)
            EXPECT_EQ(Row(drawn, row), "' ' | int 0 | int 0") << row;
        EXPECT_EQ(label(w, c.label), " ");
        ASSERT_TRUE(kv::screens::WindowRegistry::instance().close(c.window));
        QApplication::processEvents();
    }
}

// With DEPTH deleted, only the rigid chart fails: one message is shown, and the flexible chart
// still draws its single layer in row 8 with its total.
TEST_F(CrossSectionTest, TheCombinedWindowDrawsTheChartWhoseValuesCanBeRead) {
    set("LDLayerMat", "Granular Base", vb::Variant(1));
    set("LDLayerThick", "6", vb::Variant(1));
    kv::store::ProjectDatabase->Execute("DELETE FROM Project WHERE Name = 'DEPTH'");
    auto* w = crossSectionFrom("DeS", kv::design::kCrossSectionButtonControl, "DeSCS");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(dialogs_.Messages().size(), 1u);
    EXPECT_EQ(Row(chart(w, "Chart1"), 8), "'Granular Base\r6.0 in' | '6.0' | '6.0'");
    EXPECT_EQ(label(w, "TotalThickness2"), "Total Thickness is 6.0 in");
}

TEST(CrossSectionCentring, HalvesTheDifferenceDroppingTheRemainder) {
    using kv::crosssection::CentreOffsetTwips;
    // (12000 - 7035) / 2 = 2482.5, dropped to 2482, and 12001 gives 4966 / 2 = 2483. A smaller
    // area gives a negative offset truncated toward zero: -35 / 2 = -17.5 becomes -17, and -1035 /
    // 2 = -517.5 becomes -517.
    EXPECT_EQ(CentreOffsetTwips(12000, 7035), 2482);
    EXPECT_EQ(CentreOffsetTwips(12001, 7035), 2483);
    EXPECT_EQ(CentreOffsetTwips(7000, 7035), -17);
    EXPECT_EQ(CentreOffsetTwips(6000, 7035), -517);
}

// The interlayer row holds a fixed 2 that is drawn but not counted, so the total is 10 + 8 = 18.
TEST_F(CrossSectionTest, UnbondedOverlayDrawsTheInterlayerOutsideTheTotal) {
    set("EXISTDEPTH", "10.0");
    set("UBOLDEPTH", "8.0");
    auto* w = show("OvUPCS");
    ASSERT_NE(w, nullptr);
    const ChartModel& c = chart(w);
    EXPECT_EQ(c.title(), "Unbonded PCC Overlay Cross Section");
    EXPECT_EQ(Row(c, 2), "'Existing Subbase and Subgrade' | dbl 3 | dbl 3");
    EXPECT_EQ(Row(c, 3), "'Existing PCC Thickness\r10.0 in' | '10.0' | '10.0'");
    EXPECT_EQ(Row(c, 4), "'Interlayer' | dbl 2 | dbl 2");
    EXPECT_EQ(Row(c, 5), "'Unbonded PCC Thickness  \r8.0 in' | '8.0' | '8.0'");
    EXPECT_EQ(label(w), "Total Thickness  18.0 in");
}

// Without UBOLDEPTH, both the interlayer row and the overlay row keep the template's blank.
TEST_F(CrossSectionTest, UnbondedOverlayWithoutOverlayBlanksBothOverlayRows) {
    set("EXISTDEPTH", "10.0");
    auto* w = show("OvUPCS");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Row(chart(w), 4), "' ' | int 0 | int 0");
    EXPECT_EQ(Row(chart(w), 5), "' ' | int 0 | int 0");
    EXPECT_EQ(Row(chart(w), 2), "'Existing Subbase and Subgrade' | dbl 3 | dbl 3");
}

TEST_F(CrossSectionTest, OverlayChartsOnExistingLayers) {
    set("EXISTMAT", "Asphalt Concrete", vb::Variant(1));
    set("EXISTLT", "5", vb::Variant(1));
    set("ACACTHICK", "-1");
    set("WTDEPTH", "-1");
    auto* aa = show("OvAACS");
    ASSERT_NE(aa, nullptr);
    // A negative AC overlay is drawn (its test is "not 0"); a negative whitetopping is not.
    EXPECT_EQ(Row(chart(aa), 9), "'AC Overlay \r-1.0 in' | '-1.0' | '-1.0'");
    EXPECT_EQ(Row(chart(aa), 8), "'Asphalt Concrete\r5.0 in' | '5.0' | '5.0'");
    // The total counts the negative overlay: 5 + (-1) = 4.
    EXPECT_EQ(label(aa), "Total Thickness  4.0 in");
    auto* wt = show("OvWTCS");
    ASSERT_NE(wt, nullptr);
    EXPECT_EQ(Row(chart(wt), 9), "' ' | int 0 | int 0");
    // Series 8 (row 9) keeps a fill that is not white, even though its row is blank.
    EXPECT_NE(chart(wt).seriesFill(8)->fore, kWhite);
    // The total still counts the negative whitetopping.
    EXPECT_EQ(label(wt), "Total Thickness  4.0 in");
}

// The bonded total is 9 + 3 = 12. The AC on PCC total is 9 + 6 + 4 = 19, counting the subbase
// SUBLT as well as EXISTDEPTH and ACPCOLT.
TEST_F(CrossSectionTest, ScalarOverlayChartsOnPcc) {
    set("EXISTDEPTH", "9");
    set("BOLDEPTH", "3");
    set("SUBLT", "6");
    set("ACPCOLT", "4");
    auto* bonded = show("OvBPCS");
    ASSERT_NE(bonded, nullptr);
    EXPECT_EQ(Row(chart(bonded), 4), "'Bonded PCC Thickness  \r3.0 in' | '3.0' | '3.0'");
    EXPECT_EQ(label(bonded), "Total Thickness  12.0 in");
    auto* pcc = show("OvAPCS");
    ASSERT_NE(pcc, nullptr);
    EXPECT_EQ(Row(chart(pcc), 3), "'Subbase  \r6.0 in' | '6.0' | '6.0'");
    EXPECT_EQ(Row(chart(pcc), 5), "'AC Overlay Thickness  \r4.0 in' | '4.0' | '4.0'");
    EXPECT_EQ(label(pcc), "Total Thickness  19.0 in");
    // AC on AC/PCC draws its subgrade only for a positive total.
    set("EXISTDEPTH", "-2");
    auto* aapc = show("OvAAPCS");
    ASSERT_NE(aapc, nullptr);
    EXPECT_EQ(Row(chart(aapc), 2), "' ' | int 0 | int 0");
    EXPECT_EQ(label(aapc), " ");
}

// Each overlay screen's descriptor names its cross-section button and window. A click must open
// that window, make it the current form and draw a titled chart.
TEST_F(CrossSectionTest, EveryOverlayScreenOpensItsWindowFromItsButton) {
    set("EXISTDEPTH", "10");
    const char* screens[] = {"OvAA", "OvAAP", "OvAFP", "OvAP", "OvBP", "OvUP", "OvWT"};
    for (const char* name : screens) {
        auto* screen = qobject_cast<kv::overlay::OverlayScreen*>(
            kv::screens::WindowRegistry::instance().show(name));
        ASSERT_NE(screen, nullptr) << name;
        QApplication::processEvents();
        const auto& d = screen->descriptor();
        QTest::mouseClick(screen->button(d.crossButton), Qt::LeftButton);
        QApplication::processEvents();
        auto* w = qobject_cast<CrossSectionWindow*>(
            kv::screens::WindowRegistry::instance().find(d.crossSection));
        ASSERT_NE(w, nullptr) << name;
        EXPECT_EQ(kv::screens::CurrentForm.data(), w) << name;
        EXPECT_TRUE(chart(w).hasTitle()) << name;
    }
}

}  // namespace
