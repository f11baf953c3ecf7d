// The comparison of the two alternatives: cost chart layout, expenditure histogram, summary
// window and report table, all from the one cost model.
#include "lcca/cost_results.h"

#include <QAbstractButton>
#include <QBarSeries>
#include <QChart>
#include <QChartView>
#include <QFontMetricsF>
#include <QXYSeries>
#include <cmath>
#include <vector>

#include "calc/cost_model.h"
#include "lcca/cost_lists.h"
#include "lcca/lcca_report.h"
#include "lcca/lcca_texts.h"
#include "lcca/result_windows.h"
#include "lcca_fixture.h"
#include "platform/db/database.h"
#include "platform/sys/environment.h"
#include "reports/report_tables.h"
#include "shell/tab_form.h"
#include "shell/window_catalog.h"

using kv::lcca::BuildExpenditureSheet;
using kv::lcca::ExpenditureAlternative;
using kv::lcca::LayOutCostChart;
using kv::vb::Variant;

namespace {

// One expected layout of the cost chart for values a and b. The larger value's column always
// stands 3270 high with its top at 885, so every column's bottom is at 4155 (885 + 3270); a
// smaller value gets a proportional share, e.g. 250 of 1000 gives 3270 x 0.25 = 817.5 high, top
// 4155 - 817.5 = 3337.5.
struct ChartCase {
    double a, b;
    // Vertical top and height of A's and B's columns, in the layout's own units, compared as
    // floats.
    float topA, heightA, topB, heightB;
    // The eight axis labels, from the lowest step (index 0) up to the larger value (index 7).
    std::array<const char*, 8> labels;
};

// Each step of the axis is one eighth of the larger value: 1000 / 8 = 125, so the labels run 125
// to 1,000 whichever alternative is larger. For a value of 4 the steps 0.5, 1, 1.5, 2, 2.5, 3,
// 3.5, 4 round half to even into 0, 1, 2, 2, 2, 3, 4, 4, and 0 shows as an empty label. Two values
// of 0 give no column height and empty labels only.
TEST(CostChartLayout, ColumnsAndLabels) {
    const ChartCase cases[] = {
        {1000,
         250,
         885,
         3270,
         3337.5,
         817.5,
         {"125", "250", "375", "500", "625", "750", "875", "1,000"}},
        {250,
         1000,
         3337.5,
         817.5,
         885,
         3270,
         {"125", "250", "375", "500", "625", "750", "875", "1,000"}},
        {4, 0, 885, 3270, 4155, 0, {"", "1", "2", "2", "2", "3", "4", "4"}},
        {800, 800, 885, 3270, 885, 3270, {"100", "200", "300", "400", "500", "600", "700", "800"}},
        {0, 0, 4155, 0, 4155, 0, {"", "", "", "", "", "", "", ""}},
    };
    for (const ChartCase& c : cases) {
        // Names the case in any failure message, since all cases run in one test.
        SCOPED_TRACE(std::to_string(c.a) + " / " + std::to_string(c.b));
        const kv::lcca::CostChartLayout l = LayOutCostChart(c.a, c.b);
        EXPECT_FLOAT_EQ(l.topA, c.topA);
        EXPECT_FLOAT_EQ(l.heightA, c.heightA);
        EXPECT_FLOAT_EQ(l.topB, c.topB);
        EXPECT_FLOAT_EQ(l.heightB, c.heightB);
        // The label index is part of the message, so a failing label can be located.
        for (int i = 0; i < 8; ++i) EXPECT_EQ(l.labels[i], c.labels[i]) << "label " << i;
    }
}

// Each column carries its own figure, formatted as the axis labels: the axis ends at the larger
// value only.
TEST(CostChartLayout, EachColumnCarriesItsFigure) {
    // Expected figure texts for each column; 4.5 rounds half to even into "4", and a value of 0
    // shows as an empty text, as the axis labels do.
    const struct {
        double a, b;
        const char* figureA;
        const char* figureB;
    } cases[] = {{2500000, 6000000, "2,500,000", "6,000,000"},
                 {1000, 250, "1,000", "250"},
                 {4.5, 0, "4", ""},
                 {0, 0, "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " / " + std::to_string(c.b));
        const kv::lcca::CostChartLayout l = LayOutCostChart(c.a, c.b);
        EXPECT_EQ(l.figureA, c.figureA);
        EXPECT_EQ(l.figureB, c.figureB);
    }
}

// Builds one alternative for the histogram: its analysis period in years, its initial cost (drawn
// in year 0), its yearly maintenance amount and its item rows. Each row is {row number, year text,
// cost text}, and the row number is the one the skipped messages name.
ExpenditureAlternative Alternative(double period, double initial, double annual,
                                   std::vector<kv::lcca::ExpenditureRow> rows = {}) {
    ExpenditureAlternative a;
    a.period = period;
    a.initial = initial;
    a.annualAmount = annual;
    a.rows = std::move(rows);
    return a;
}

TEST(ExpenditureHistogram, YearsAndRowsShown) {
    // With both periods 0 there is no sheet at all, whatever the initial and yearly amounts.
    EXPECT_FALSE(BuildExpenditureSheet(Alternative(0, 5, 1), Alternative(0, 7, 1)));
    // The sheet runs to the longer of the two periods, here B's 25 years.
    const auto sheet = BuildExpenditureSheet(Alternative(20, 0, 0), Alternative(25, 0, 0));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->years, 25);
    EXPECT_EQ(sheet->lastRow(), 54);
    // Bars are indexed [year][alternative], with column 1 for A and column 2 for B; year 0 holds
    // the initial costs.
    const auto onlyA = BuildExpenditureSheet(Alternative(20.5, 1, 2), Alternative(0, 3, 4));
    ASSERT_TRUE(onlyA);
    EXPECT_EQ(onlyA->years, 20) << "20.5 rounds to the even 20";
    // A's yearly amount of 2 stands in its last year, 20.
    EXPECT_EQ(onlyA->bars[20][1], 2);
    EXPECT_EQ(onlyA->bars[20][2], 0) << "B has no period: its year bars are 0";
    EXPECT_EQ(onlyA->bars[0][2], 3) << "B's initial cost";
}

// Every row is drawn in its year or named as left out; nothing breaks the build.
TEST(ExpenditureHistogram, RowsOutsideTheTableAreSkippedAndNamed) {
    // A: period 30, initial 1000, 50 a year. Rows with year 0 and year 10 are drawn; rows 5 to 8
    // are each named in the skipped list; row 9 (no cost) and row 10 (year "N/A") are left out of
    // the bars without a message.
    const auto sheet =
        BuildExpenditureSheet(Alternative(30, 1000, 50,
                                          {{2, "0", "300"},
                                           {3, "10", "400"},
                                           {4, "10", "100"},
                                           {5, "150", "900"},
                                           {6, "ten", "900"},
                                           {7, "12", "lots"},
                                           {8, "", "70"},
                                           {9, "12", ""},
                                           {10, "N/A", "5"}}),
                              Alternative(120, 2000, 0, {{2, "25", "800"}, {3, "40", "600"}}));
    // B's 120-year period makes the sheet longer than A's, but the sheet stops at 100.
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->years, 100) << "the table ends at year 100";
    // 1000 initial + 300 item = 1300; year 0 gets no yearly maintenance.
    EXPECT_EQ(sheet->bars[0][1], 1300) << "a cost due in year 0 stands on the initial cost";
    // Year 10: items 400 + 100 plus 50 maintenance = 550.
    EXPECT_EQ(sheet->bars[10][1], 550) << "items of one year add up, with the yearly maintenance";
    EXPECT_EQ(sheet->bars[11][1], 50) << "the maintenance of one year, not of the whole period";
    EXPECT_EQ(sheet->bars[31][1], 0) << "beyond A's own period";
    // B has no yearly amount, so its bars in years 25 and 40 are the item costs alone.
    EXPECT_EQ(sheet->bars[25][2], 800);
    EXPECT_EQ(sheet->bars[40][2], 600);
    // The list is compared whole and in order: the clipped period first, then A's rows in row
    // order.
    const std::vector<std::string> expected = {
        "The analysis period of pavement B (120 years) is drawn to year 100 only.",
        "Pavement A, row 5: year 150 lies outside years 0 to 100.",
        "Pavement A, row 6: the year \"ten\" is no number.",
        "Pavement A, row 7: the item cost \"lots\" is no number.",
        "Pavement A, row 8: the item cost has no year.",
    };
    EXPECT_EQ(sheet->skipped, expected);
}

// The build says what it is doing: each row with a year, then each year of the sheet.
TEST(ExpenditureHistogram, TellsItsProgressYearByYear) {
    // A covers 2 years with one row in year 1; B has no period, so the sheet is 2 years long. The
    // lambda collects every progress text in the order given.
    std::vector<std::string> told;
    BuildExpenditureSheet(Alternative(2, 100, 10, {{2, "1", "50"}, {3, "N/A", "9"}, {4, "", ""}}),
                          Alternative(0, 0, 0),
                          [&](const std::string& text) { told.push_back(text); });
    // Only the row whose year is a number ("1") gives a "Calculating" line, and the year text is
    // used as written; the years of the sheet are reported from 1, not from year 0.
    const std::vector<std::string> expected = {"Calculating annual cost for 1 year.",
                                               "Building histogram (costs for 1 year).",
                                               "Building histogram (costs for 2 year)."};
    EXPECT_EQ(told, expected);
}

// Departure: the first version added the item costs as the page shows them, in whole units
// (1,000 + 1,000 = 2,000); the bars add the stored costs, so that a bar is the exact sum.
TEST(ExpenditureHistogram, ItemsOfOneYearAddUpExactly) {
    // Two items of 1000.4 in year 3 of A, with no initial or yearly cost, so bar 3 is their sum
    // alone.
    const auto sheet = BuildExpenditureSheet(
        Alternative(5, 0, 0, {{2, "3", "1000.4"}, {3, "3", "1000.4"}}), Alternative(0, 0, 0));
    ASSERT_TRUE(sheet);
    // 1000.4 + 1000.4 = 2000.8, not the 2,000 of the rounded page figures.
    EXPECT_DOUBLE_EQ(sheet->bars[3][1], 2000.8);
}

// True when the box shows its whole text: the text, ending at the cursor, starts inside it.
bool ShowsWhole(const QLineEdit* box) {
    const int start = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x() -
                      box->fontMetrics().horizontalAdvance(box->text());
    // This only holds with the cursor at the end of the text, which is where the width is measured
    // from.
    return box->cursorPosition() == box->text().size() && start >= 0;
}

// Fixture for the result windows: fills both alternatives through the same store and recalculation
// calls the cost pages use, and reaches the chart and histogram through the project window's
// Graphs button.
class ResultsTest : public kvtest::CostPagesTest {
  protected:
    // A: period 20, initial 100,000, maintenance 100 x 2.5 a year, 20,000 in year 10.
    // B: period 25, initial 80,000, 30,000 in year 5. Discount 4 %, inflation 3 %.
    void costBothAlternatives() {
        // Rates and periods go into the project store before the cost rows are recalculated.
        kv::store::SetProjectRValue("DiscountRate", 4);
        kv::store::SetProjectRValue("InflationRate", 3);
        kv::store::SetProjectRValue("AnalysisPeriodA", 20);
        kv::store::SetProjectRValue("AnalysisPeriodB", 25);
        // One initial item per alternative: quantity 1 times the unit cost.
        initial(1, 100000);
        initial(2, 80000);
        // A row with no year is A's yearly maintenance, 100 x 2.5 = 250 a year.
        rehab(1, 1, "", 100, 2.5);
        // A and B each have a second rehabilitation row with a year; B has no first row and so no
        // maintenance.
        rehab(2, 1, "10", 1, 20000);
        rehab(2, 2, "5", 1, 30000);
    }
    // Writes quantity and unit cost of the first initial row, then recalculates that row and the
    // alternative's initial totals.
    void initial(int alt, double cost) {
        put("InitialQuantity", 1, alt, "1");
        put("InitialUnitCost", 1, alt, kv::vb::CStr(cost));
        kv::lcca::RecalcCostRow(kv::lcca::kInitialList, 1, alt);
        kv::lcca::RecalcCostTotals(kv::lcca::kInitialList, alt);
    }
    void rehab(int row, int alt, const char* year, double qty, double unitCost) {
        // An empty year text leaves RehabYear unwritten instead of storing an empty value.
        if (*year) put("RehabYear", row, alt, year);
        put("RehabQuantity", row, alt, kv::vb::CStr(qty));
        put("RehabUnitCost", row, alt, kv::vb::CStr(unitCost));
        // Recalculates the row before the alternative's rehabilitation totals, as initial() does.
        kv::lcca::RecalcCostRow(kv::lcca::kRehabList, row, alt);
        kv::lcca::RecalcCostTotals(kv::lcca::kRehabList, alt);
    }
    // Opens the report database in the program folder; each caller gets its own handle.
    std::shared_ptr<kv::db::Database> reportDb() {
        return kv::db::Database::Open(kv::sys::ProgramFolder() + "/DataBase/Karvel.mdb");
    }
    // Reads the fields of the first record of LCCAnalysis as numbers, with -1 for any field that
    // cannot be read as one.
    static std::vector<double> reportRow(kv::db::Database& db) {
        std::vector<double> v;
        auto rs = db.OpenRecordset("SELECT * FROM LCCAnalysis", kv::db::RecordsetType::Snapshot);
        for (int i = 0; i < rs->FieldCount(); ++i) v.push_back(rs->Field(i).toDoubleOr(-1));
        return v;
    }
    // The project window has to be registered before the registry can show it by name.
    kv::screens::Form* projectWindow() {
        kv::shell::RegisterProjectWindow();
        return kv::screens::WindowRegistry::instance().show("TabForm");
    }
    // Checks the option button, if one is given, and presses Graphs; with nullptr no option is
    // chosen by this call. Processing events lets the windows the press opens appear before the
    // caller looks for them.
    void graph(kv::screens::Form* tab, const char* option) {
        if (option) qobject_cast<QAbstractButton*>(tab->controlByName(option))->setChecked(true);
        qobject_cast<QAbstractButton*>(tab->controlByName(kv::shell::kGraphsButtonControl))
            ->click();
        QApplication::processEvents();
    }
};

// The summary, the chart, the histogram and the report table show the same figures.
TEST_F(ResultsTest, TheFourResultsAgree) {
    // The summary figures checked below follow from the fixture's costs: RehabCost1 = 250 x 20 +
    // 20,000 = 25,000 and TodaysCost1 = 125,000; B's 80,000 + 30,000 = 110,000.
    costBothAlternatives();
    auto* summary = open<kv::lcca::SummaryWindow>(kv::lcca::kSummaryName);
    ASSERT_NE(summary, nullptr);
    // Worked values: PW(A) = 100,000 + 250 x 13.5903 + 20,000 / 1.04^10.
    const std::pair<const char*, const char*> boxes[] = {
        {"InitialCost1", "100,000"},   {"InitialCost2", "80,000"},   {"RehabCost1", "25,000"},
        {"RehabCost2", "30,000"},      {"TodaysCost1", "125,000"},   {"TodaysCost2", "110,000"},
        {"DiscountCost1", "116,909"},  {"DiscountCost2", "104,658"}, {"CostDifference1", "20,000"},
        {"CostDifference3", "-5,000"}, {"CostDifference6", "12,251"}};
    for (const auto& [name, text] : boxes) EXPECT_EQ(summary->boxText(name), text) << name;

    kv::screens::Form* tab = projectWindow();
    // The PW option puts both present worths into the chart window.
    graph(tab, "PW");
    auto* chart = qobject_cast<kv::lcca::CostChartWindow*>(
        kv::screens::WindowRegistry::instance().find(kv::lcca::kChartName));
    ASSERT_NE(chart, nullptr);
    // The chart's CostA box holds the value unformatted; stod and FormatCost bring it to the
    // summary's text for comparison.
    EXPECT_EQ(kv::calc::FormatCost(std::stod(
                  qobject_cast<QLineEdit*>(chart->controlByName("CostA"))->text().toStdString())),
              summary->boxText("DiscountCost1").toStdString());
    // A's 116,909 is the larger value, so it is the top axis label.
    EXPECT_EQ(chart->label(7), summary->boxText("DiscountCost1")) << "the top label is A's value";
    // Switching to EUAC refills the same chart window and its title.
    graph(tab, "EUAC");
    EXPECT_EQ(qobject_cast<QLineEdit*>(chart->controlByName("Title"))->text(), "EUAC");
    EXPECT_EQ(kv::calc::FormatCost(std::stod(
                  qobject_cast<QLineEdit*>(chart->controlByName("CostB"))->text().toStdString())),
              summary->boxText("EUAC2").toStdString());

    // Registers the shell's windows so that the progress window can be opened during the histogram
    // build.
    kv::shell::RegisterShellWindows();  // the progress window
    QStringList opened;
    // Records the name of every window opened while the histogram is built; the connection is
    // dropped straight after, so later windows are not recorded.
    const auto watch = QObject::connect(&kv::screens::WindowRegistry::instance(),
                                        &kv::screens::WindowRegistry::formOpened,
                                        [&](kv::screens::Form* f) { opened << f->windowName(); });
    graph(tab, "ExpenditureHistogram");
    QObject::disconnect(watch);
    EXPECT_TRUE(opened.contains("PleaseWait"));
    EXPECT_EQ(kv::screens::WindowRegistry::instance().find("PleaseWait"), nullptr)
        << "the progress window closes once the histogram is built";
    auto* histogram = qobject_cast<kv::lcca::HistogramWindow*>(
        kv::screens::WindowRegistry::instance().find(kv::lcca::kHistogramName));
    ASSERT_NE(histogram, nullptr);
    ASSERT_TRUE(histogram->sheet());
    const kv::lcca::ExpenditureSheet& sheet = *histogram->sheet();
    double spentA = 0, spentB = 0;
    // Years 1 to the end are summed without year 0, which holds the initial cost: 20 x 250 +
    // 20,000 = 25,000 for A, 30,000 for B.
    for (int y = 1; y <= sheet.years; ++y) {
        spentA += sheet.bars[y][1];
        spentB += sheet.bars[y][2];
    }
    EXPECT_EQ(kv::calc::FormatCost(sheet.bars[0][1]),
              summary->boxText("InitialCost1").toStdString());
    EXPECT_EQ(kv::calc::FormatCost(spentA), summary->boxText("RehabCost1").toStdString());
    EXPECT_EQ(kv::calc::FormatCost(spentB), summary->boxText("RehabCost2").toStdString());

    auto db = reportDb();
    // Writes the totals into the single LCCAnalysis row of the report database.
    ASSERT_TRUE(kv::lcca::WriteLCCAnalysisReport(*db));
    const std::vector<double> row = reportRow(*db);
    // The twelve fields are compared in the order listed below, against the summary's formatted
    // boxes.
    ASSERT_EQ(row.size(), 12u);
    const char* const order[] = {"InitialCost1",  "InitialCost2",  "RehabCost1",    "RehabCost2",
                                 "TodaysCost1",   "TodaysCost2",   "InflatedCost1", "InflatedCost2",
                                 "DiscountCost1", "DiscountCost2", "EUAC1",         "EUAC2"};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(kv::calc::FormatCost(row[i]), summary->boxText(order[i]).toStdString())
            << order[i];
    // No message was shown anywhere in the run.
    EXPECT_TRUE(dialogs_.calls.empty());
}

TEST_F(ResultsTest, AnEmptyProjectSummarisesToZero) {
    // Without any costs or periods, every summary box shows "0", not an empty text.
    auto* summary = open<kv::lcca::SummaryWindow>(kv::lcca::kSummaryName);
    for (const char* name :
         {"InitialCost1", "RehabCost2", "TodaysCost1", "DiscountCost2", "EUAC1", "CostDifference7"})
        EXPECT_EQ(summary->boxText(name), "0") << name;
}

// A figure beyond a double's range: the window shows the math error once and fills no box.
TEST_F(ResultsTest, ASummaryThatCannotBeComputedSaysSoAndFillsNothing) {
    costBothAlternatives();
    // Item costs written straight into the store without recalculation: A's initial item and A's
    // year-10 item at 1.5e308 each add up beyond the largest double.
    kv::store::SetProjectRValueAt("InitialItemCost", Variant(1), Variant(1), 1.5e308);
    kv::store::SetProjectRValueAt("RehabItemCost", Variant(2), Variant(1), 1.5e308);
    auto* summary = open<kv::lcca::SummaryWindow>(kv::lcca::kSummaryName);
    // The error appears once, not once per box.
    ASSERT_EQ(dialogs_.calls.size(), 1u);
    EXPECT_EQ(dialogs_.calls[0].text, "Math Overflow Error: One or more values out of range.");
    EXPECT_EQ(dialogs_.calls[0].title, "Karvel");
    // Boxes are left empty, where an empty project shows "0".
    for (const char* name :
         {"InitialCost1", "RehabCost2", "TodaysCost1", "EUAC2", "CostDifference7"})
        EXPECT_EQ(summary->boxText(name), "") << name;
}

// The report row is written whole or not at all, and a failure says so to the caller.
TEST_F(ResultsTest, TheReportTableIsWrittenWholeOrNotAtAll) {
    costBothAlternatives();
    auto db = reportDb();
    // Known non-zero values, so that an untouched row can be told apart from a rewritten one.
    db->Execute("UPDATE LCCAnalysis SET InitialCostA = 1, EUACB = 2");
    const std::vector<double> before = reportRow(*db);
    // A cost beyond a double's range is a math error of the model.
    kv::store::SetProjectRValueAt("InitialItemCost", Variant(1), Variant(1), 1.5e308);
    kv::store::SetProjectRValueAt("RehabItemCost", Variant(2), Variant(1), 1.5e308);
    EXPECT_FALSE(kv::lcca::WriteLCCAnalysisReport(*db));
    // Every field is as before: the failed write changed none of them.
    EXPECT_EQ(reportRow(*db), before);
    ASSERT_EQ(dialogs_.calls.size(), 1u);
    EXPECT_EQ(dialogs_.calls[0].text, "Math Overflow Error: One or more values out of range.");
    // A table without its row: nothing is written and the run is told.
    kv::lcca::RecalcCostRow(kv::lcca::kInitialList, 1, 1);
    kv::lcca::RecalcCostRow(kv::lcca::kRehabList, 2, 1);
    // With no LCCAnalysis row the write fails and shows one more message.
    db->Execute("DELETE FROM LCCAnalysis");
    EXPECT_FALSE(kv::lcca::WriteLCCAnalysisReport(*db));
    EXPECT_EQ(dialogs_.calls.size(), 2u);
    // A default row is enough for the write to succeed; its first field is A's initial cost,
    // 100,000.
    db->Execute("INSERT INTO LCCAnalysis DEFAULT VALUES");
    EXPECT_TRUE(kv::lcca::WriteLCCAnalysisReport(*db));
    EXPECT_DOUBLE_EQ(reportRow(*db)[0], 100000);
}

// The chart shows what was last written into it, and both values 0 leave no stale labels.
TEST_F(ResultsTest, TheChartFollowsItsValues) {
    kv::screens::Form* tab = projectWindow();
    // All four graph options must be visible on the tab.
    for (const char* option : {"InitialCost", "PW", "EUAC", "ExpenditureHistogram"})
        EXPECT_FALSE(qobject_cast<QWidget*>(tab->controlByName(option))->isHidden()) << option;
    // Graphs with no option chosen shows a message instead of a chart.
    graph(tab, nullptr);
    ASSERT_EQ(dialogs_.calls.size(), 1u);
    EXPECT_EQ(dialogs_.calls[0].text, "Please select the graph.");
    EXPECT_EQ(dialogs_.calls[0].title, "Graphs");

    // The summary is opened after the chart, so the chart is no longer the active window when its
    // values change.
    auto* chart = open<kv::lcca::CostChartWindow>(kv::lcca::kChartName);
    auto* other = open<kv::lcca::SummaryWindow>(kv::lcca::kSummaryName);
    ASSERT_NE(other, nullptr);
    // 4 and 0 give the layout of the {4, 0} case above: top label "4" and no column for B.
    qobject_cast<QLineEdit*>(chart->controlByName("CostA"))->setText("4");
    qobject_cast<QLineEdit*>(chart->controlByName("CostB"))->setText("0");
    EXPECT_EQ(chart->label(7), "4") << "drawn without being activated";
    EXPECT_FLOAT_EQ(chart->layoutShown().heightB, 0);
    // With A also at 0 the earlier labels must all be cleared.
    qobject_cast<QLineEdit*>(chart->controlByName("CostA"))->setText("0");
    for (int i = 0; i < 8; ++i) EXPECT_EQ(chart->label(i), "") << i;
}

// A figure of twenty digits widens its box: never only its last digits.
TEST_F(ResultsTest, TheSummaryShowsEveryDigit) {
    costBothAlternatives();
    // A's initial item alone is set to a 17-digit value; the totals built on it grow as long.
    kv::store::SetProjectRValueAt("InitialItemCost", Variant(1), Variant(1), 99999998900426500.0);
    auto* summary = open<kv::lcca::SummaryWindow>(kv::lcca::kSummaryName);
    // Lets the boxes take their new widths before they are measured.
    QApplication::processEvents();
    ASSERT_EQ(summary->boxText("InitialCost1"), "99,999,998,900,426,500");
    // Each box that carries A's large figure must show its whole text from the first digit.
    for (const char* name : {"InitialCost1", "TodaysCost1", "DiscountCost1", "CostDifference1",
                             "CostDifference4", "EUAC1"}) {
        auto* box = qobject_cast<QLineEdit*>(summary->controlByName(name));
        EXPECT_TRUE(ShowsWhole(box)) << name << " shows " << box->text().toStdString();
    }
}

// Values of ten million and more keep every digit of their axis labels, left of the columns.
TEST_F(ResultsTest, TheChartsLabelsShowEveryDigit) {
    // The chart is opened directly and filled through its two value boxes.
    auto* chart = open<kv::lcca::CostChartWindow>(kv::lcca::kChartName);
    qobject_cast<QLineEdit*>(chart->controlByName("CostA"))->setText("98922380");
    qobject_cast<QLineEdit*>(chart->controlByName("CostB"))->setText("25517200");
    QApplication::processEvents();
    ASSERT_EQ(chart->label(7), "98,922,380");
    // Rightmost pixel of the eight axis labels HValues0 to HValues7.
    int right = 0;
    for (int i = 0; i < 8; ++i) {
        auto* label = qobject_cast<QLineEdit*>(chart->controlByName(QString("HValues%1").arg(i)));
        EXPECT_TRUE(ShowsWhole(label)) << label->text().toStdString();
        right = std::max(right, label->geometry().right());
    }
    // SSCostA must start to the right of every label.
    EXPECT_GT(chart->controlByName("SSCostA")->x(), right);
}

// The chart's launcher says when its values cannot be computed, and draws no chart of 0 and 0.
TEST_F(ResultsTest, AChartThatCannotBeComputedSaysSo) {
    costBothAlternatives();
    // The same overflowing item costs as in the summary test, here reached through the Graphs
    // launcher.
    kv::store::SetProjectRValueAt("InitialItemCost", Variant(1), Variant(1), 1.5e308);
    kv::store::SetProjectRValueAt("RehabItemCost", Variant(2), Variant(1), 1.5e308);
    kv::screens::Form* tab = projectWindow();
    graph(tab, "PW");
    ASSERT_EQ(dialogs_.calls.size(), 1u);
    EXPECT_EQ(dialogs_.calls[0].text, "Math Overflow Error: One or more values out of range.");
    // After the error no chart window is opened.
    EXPECT_EQ(kv::screens::WindowRegistry::instance().find(kv::lcca::kChartName), nullptr);
}

// A report database without its totals row is no math error: the message says what failed.
TEST_F(ResultsTest, AReportDatabaseFailureSaysWhatFailed) {
    costBothAlternatives();
    auto db = reportDb();
    // The costs compute; only the report database lacks its row.
    db->Execute("DELETE FROM LCCAnalysis");
    EXPECT_FALSE(kv::lcca::WriteLCCAnalysisReport(*db));
    ASSERT_EQ(dialogs_.calls.size(), 1u);
    // The message names the database failure, not the math overflow one.
    EXPECT_EQ(dialogs_.calls[0].text,
              "Writing the life-cycle cost totals to the report database failed: table "
              "LCCAnalysis has no row");
}

TEST_F(ResultsTest, AHistogramWithoutPeriodsSaysSoAndCloses) {
    // An empty project has no analysis periods, so the histogram cannot be built.
    kv::screens::Form* tab = projectWindow();
    graph(tab, "ExpenditureHistogram");
    // Lets the queued events run before the message and the windows are checked.
    QApplication::processEvents();
    ASSERT_EQ(dialogs_.calls.size(), 1u);
    EXPECT_EQ(dialogs_.calls[0].text, "No Analysis periods entered.");
    // No histogram window remains after the message.
    EXPECT_EQ(kv::screens::WindowRegistry::instance().find(kv::lcca::kHistogramName), nullptr);
}

}  // namespace

namespace {

// What the user does on the project window's Life Cycle Costing tab.
class CostTabTest : public ResultsTest {
  protected:
    // Shows the project window on its Life Cycle Costing tab and lets the tab's controls be laid
    // out.
    kv::screens::Form* costTab() {
        auto* tab = qobject_cast<kv::shell::TabForm*>(projectWindow());
        tab->selectTab(kv::shell::TabForm::LifeCycleCosting);
        QApplication::processEvents();
        return tab;
    }
    static QLineEdit* field(kv::screens::Form* tab, const char* name) {
        return qobject_cast<QLineEdit*>(tab->controlByName(name));
    }
    // Chooses a launcher option and presses the costs' OK, as the mouse does.
    static void launch(kv::screens::Form* tab, const char* option) {
        // Clicks 6 pixels from the option's left edge, at half its height, and then the costs' OK
        // button.
        auto* o = qobject_cast<QAbstractButton*>(tab->controlByName(option));
        ASSERT_NE(o, nullptr) << option;
        QTest::mouseClick(o, Qt::LeftButton, {}, QPoint(6, o->height() / 2));
        auto* ok = qobject_cast<QAbstractButton*>(tab->controlByName(kv::shell::kCostsOkControl));
        QTest::mouseClick(ok, Qt::LeftButton);
        QApplication::processEvents();
    }
};

// Interest 6 and inflation 2 give a discount rate of 3.92; letters typed over the interest are
// refused and empty it, and with it the discount rate.
TEST_F(CostTabTest, ADiscountRateWhoseInterestIsEmptiedIsEmpty) {
    // Discount rate from interest 6 and inflation 2: (1.06 / 1.02 - 1) x 100 = 3.92.
    kv::screens::Form* tab = costTab();
    enterAll(tab, {{"InterestRate", "6"}, {"InflationRate", "2"}});
    ASSERT_EQ(field(tab, "DiscountRate")->text(), "3.92");

    // Letters are refused with a single message, and the interest box ends up empty.
    enter(tab, "InterestRate", "abc");
    ASSERT_EQ(dialogs_.Messages(), std::vector<std::string>{"Please enter valid numeric value."});
    EXPECT_EQ(field(tab, "InterestRate")->text(), "");
    EXPECT_EQ(field(tab, "DiscountRate")->text(), "");
    // The stored discount rate is Null, not 0, and its text is empty.
    EXPECT_TRUE(
        kv::store::GetProjectRawRValueAt("DiscountRate", kv::vb::Null, kv::vb::Null).isNull());
    EXPECT_EQ(kv::store::GetProjectValueText("DiscountRate", kv::vb::Null, kv::vb::Null), "");

    // An emptied interest rate empties the discount rate too.
    enterAll(tab, {{"InterestRate", "6"}});
    ASSERT_EQ(field(tab, "DiscountRate")->text(), "3.92");
    enterAll(tab, {{"InterestRate", ""}});
    EXPECT_EQ(field(tab, "DiscountRate")->text(), "");
}

// Alternative A costs 250 a year for maintenance and 20,000 in year 10. Its analysis period
// shortened from 20 to 18 years on the project window: the maintenance over the period is
// 250 x 18 = 4,500, and every result shows it without the maintenance page being opened again.
TEST_F(CostTabTest, AShorterAnalysisPeriodReachesEveryFigureAtOnce) {
    costBothAlternatives();
    kv::screens::Form* tab = costTab();
    // The period is changed on the project window only; the maintenance page is not reopened.
    enterAll(tab, {{"AnalysisPeriodA", "18"}});
    ASSERT_EQ(kv::store::GetProjectRValue("AnalysisPeriodA"), 18);

    // oLcS on the tab, followed by OK, opens the summary window.
    launch(tab, "oLcS");
    auto* summary = qobject_cast<kv::lcca::SummaryWindow*>(
        kv::screens::WindowRegistry::instance().find(kv::lcca::kSummaryName));
    ASSERT_NE(summary, nullptr);
    // 250 x 18 = 4,500 maintenance + 20,000 = 24,500; with the 100,000 initial cost, 124,500.
    EXPECT_EQ(summary->boxText("RehabCost1"), "24,500");
    EXPECT_EQ(summary->boxText("TodaysCost1"), "124,500");

    // The MaintenanceCosts chart shows only the maintenance; B has none, so A's 4,500 is the top
    // label.
    graph(tab, "MaintenanceCosts");
    auto* chart = qobject_cast<kv::lcca::CostChartWindow*>(
        kv::screens::WindowRegistry::instance().find(kv::lcca::kChartName));
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->label(7), "4,500") << "the top label is A's maintenance";

    auto db = reportDb();
    // The cost analysis report stores A's maintenance in the PavementA row numbered 1.
    kv::reports::WriteCostAnalysisReport(*db);
    EXPECT_DOUBLE_EQ(
        db->Scalar("SELECT MAintItemCost FROM PavementA WHERE Number = 1").toDoubleOr(-1), 4500);
    ASSERT_TRUE(kv::lcca::WriteLCCAnalysisReport(*db));
    // Field 2 of the LCCAnalysis row is RehabCost1 in the order of the earlier test.
    EXPECT_DOUBLE_EQ(reportRow(*db)[2], 24500) << "RehabCost A";
    EXPECT_TRUE(dialogs_.calls.empty());
}

// A's period of 10.5 years with an item of 1,000 in year 10.5: the page shows the year as typed,
// and the histogram places the item by the stored year, halves to the even year: in year 10,
// within A's period (250 maintenance + 20,000 + 1,000), not in year 11 after it.
TEST_F(CostTabTest, TheHistogramPlacesAnItemByItsStoredYear) {
    costBothAlternatives();
    kv::screens::Form* tab = costTab();
    // 10.5 is stored as typed, not rounded.
    enterAll(tab, {{"AnalysisPeriodA", "10.5"}});
    ASSERT_EQ(kv::store::GetProjectRValue("AnalysisPeriodA"), 10.5);
    // A third rehabilitation row of A: 1 x 1,000 in year 10.5.
    rehab(3, 1, "10.5", 1, 1000);
    EXPECT_EQ(kv::store::GetRehabCostValueText("RehabYear", kv::vb::Variant(3), kv::vb::Variant(1)),
              "10.5");
    graph(tab, "ExpenditureHistogram");
    kv::lcca::HistogramWindow* histogram = nullptr;
    // Waits until the histogram window exists and its sheet has been built.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            histogram = qobject_cast<kv::lcca::HistogramWindow*>(
                kv::screens::WindowRegistry::instance().find(kv::lcca::kHistogramName));
            return histogram && histogram->sheet();
        },
        kvtest::kEventTimeoutMs));
    const kv::lcca::ExpenditureSheet& sheet = *histogram->sheet();
    // The sheet runs to B's 25 years, so year 11 exists in it.
    ASSERT_GE(sheet.years, 11);
    // 10.5 rounds to the even 10: 250 maintenance + 20,000 + 1,000 = 21,250; year 11 lies past A's
    // period, which itself rounds to 10.
    EXPECT_DOUBLE_EQ(sheet.bars[10][1], 21250);
    EXPECT_DOUBLE_EQ(sheet.bars[11][1], 0);
    // Rounding the year brings the item inside the table, so no row is skipped.
    EXPECT_EQ(sheet.skipped, std::vector<std::string>{});
}

// Each of A's bars is labelled with its year, the initial cost's with 0; B's bars carry none.
TEST_F(CostTabTest, TheHistogramLabelsEachOfAsBarsWithItsYear) {
    costBothAlternatives();
    kv::screens::Form* tab = costTab();
    auto* option = qobject_cast<QAbstractButton*>(tab->controlByName("ExpenditureHistogram"));
    // The option and the Graphs button are clicked with the mouse, as a user does.
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
    QTest::mouseClick(
        qobject_cast<QAbstractButton*>(tab->controlByName(kv::shell::kGraphsButtonControl)),
        Qt::LeftButton);
    kv::lcca::HistogramWindow* histogram = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            histogram = qobject_cast<kv::lcca::HistogramWindow*>(
                kv::screens::WindowRegistry::instance().find(kv::lcca::kHistogramName));
            // Waits for the sheet and for the chart drawn from it.
            return histogram && histogram->sheet() && histogram->chartView()->chart();
        },
        kvtest::kEventTimeoutMs));
    QChart* chart = histogram->chartView()->chart();
    QBarSeries* bars = nullptr;
    QXYSeries* years = nullptr;
    // Picks out the bar series and the series of year labels, which is found by its name.
    for (QAbstractSeries* s : chart->series()) {
        if (auto* b = qobject_cast<QBarSeries*>(s)) bars = b;
        if (auto* xy = qobject_cast<QXYSeries*>(s); xy && xy->name() == kv::lcca::kYearLabelsName)
            years = xy;
    }
    ASSERT_NE(bars, nullptr);
    ASSERT_NE(years, nullptr) << "A's bars carry no labels";
    EXPECT_FALSE(bars->isLabelsVisible()) << "B's bars carry no label";
    EXPECT_TRUE(years->pointLabelsVisible());
    const kv::lcca::ExpenditureSheet& sheet = *histogram->sheet();
    // One label point for each year from 0 to the end of the sheet.
    ASSERT_EQ(years->count(), sheet.years + 1) << "one label a year";
    const struct {
        const char* what;
        int year;
        const char* label;
    } cases[] = {{"the initial cost", 0, "0"},
                 {"a year of maintenance only", 1, "1"},
                 {"the year of a rehabilitation", 10, "10"},
                 {"A's last year", 20, "20"},
                 {"a year beyond A's period", 25, "25"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QPointF point = years->at(c.year);
        QString text = years->pointLabelsFormat();
        // The label shows its x value only: @yPoint is replaced by nothing.
        text.replace("@xPoint", QString::number(point.x())).replace("@yPoint", "");
        EXPECT_EQ(text, c.label);
        // Each label point's height is A's bar in that year, so the label sits on top of that bar.
        EXPECT_EQ(point.y(), sheet.bars[c.year][1]) << "the label stands on A's bar";
        const double labelAt = chart->mapToPosition(point, years).x();
        const double pairAt = chart->mapToPosition(QPointF(c.year, 0), bars).x();
        // yearWidth is the distance between the centres of two neighbouring year pairs.
        const double yearWidth = chart->mapToPosition(QPointF(c.year + 1, 0), bars).x() - pairAt;
        // The label lies left of the pair's centre, over A's bar, but less than half a year to the
        // left, so still within its own year.
        EXPECT_LT(labelAt, pairAt) << "over A's half of the pair";
        EXPECT_GT(labelAt, pairAt - yearWidth / 2) << "within its own year";
    }
    EXPECT_TRUE(dialogs_.calls.empty());
}

// Over a century or more only as many of A's bars carry their year as there is room for: the
// labels shown stand apart, year 0 first among them; a short period labels every bar. Before,
// every bar of a century was labelled and the labels ran together ("1234567891011...").
TEST_F(CostTabTest, TheHistogramLabelsOnlyAsManyYearsAsFit) {
    // The 25-year case labels every year; the century and 150-year cases label only some.
    const struct {
        const char* what;
        double periodA, periodB;
        bool everyYear;
    } cases[] = {
        {"25 years", 20, 25, true}, {"a century", 100, 100, false}, {"150 years", 100, 150, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds the same costs again and then overrides the two periods.
        costBothAlternatives();
        kv::store::SetProjectRValue("AnalysisPeriodA", c.periodA);
        kv::store::SetProjectRValue("AnalysisPeriodB", c.periodB);
        kv::screens::Form* tab = costTab();
        auto* option = qobject_cast<QAbstractButton*>(tab->controlByName("ExpenditureHistogram"));
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
        QTest::mouseClick(
            qobject_cast<QAbstractButton*>(tab->controlByName(kv::shell::kGraphsButtonControl)),
            Qt::LeftButton);
        kv::lcca::HistogramWindow* histogram = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                histogram = qobject_cast<kv::lcca::HistogramWindow*>(
                    kv::screens::WindowRegistry::instance().find(kv::lcca::kHistogramName));
                // Also waits for the plot area to have a width, so that mapped label positions
                // mean something.
                return histogram && histogram->sheet() && histogram->chartView()->chart() &&
                       histogram->chartView()->chart()->plotArea().width() > 0;
            },
            kvtest::kEventTimeoutMs));
        // Lets any pending relayout finish before positions are read.
        QApplication::processEvents();
        QChart* chart = histogram->chartView()->chart();
        QXYSeries* years = nullptr;
        for (QAbstractSeries* s : chart->series()) {
            if (auto* xy = qobject_cast<QXYSeries*>(s);
                xy && xy->name() == kv::lcca::kYearLabelsName)
                years = xy;
        }
        ASSERT_NE(years, nullptr);
        const int lastYear = histogram->sheet()->years;
        ASSERT_EQ(years->count(), lastYear + 1);
        const QFontMetricsF metrics(years->pointLabelsFont());
        std::vector<int> labelled;
        double rightOfLast = -1e9;
        // A label counts as shown unless its point sets LabelVisibility to false; a point without
        // that setting is shown.
        for (int y = 0; y <= lastYear; ++y) {
            const QVariant visible =
                years->pointConfiguration(y).value(QXYSeries::PointConfiguration::LabelVisibility);
            if (visible.isValid() && !visible.toBool()) continue;
            labelled.push_back(y);
            const double at = chart->mapToPosition(years->at(y), years).x();
            // Each label is centred on its point, so it spans half its text width on either side.
            const double half = metrics.horizontalAdvance(QString::number(y)) / 2;
            // Each shown label must start at or after the right end of the previous shown one.
            EXPECT_GE(at - half, rightOfLast) << "the label of year " << y << " overlaps";
            rightOfLast = at + half;
        }
        ASSERT_FALSE(labelled.empty());
        EXPECT_EQ(labelled.front(), 0);
        if (c.everyYear) {
            EXPECT_EQ(static_cast<int>(labelled.size()), lastYear + 1);
        } else {
            EXPECT_GE(labelled.size(), 5u) << "a few years labelled";
        }
        // Closes the histogram and clears the messages so the next case starts without them.
        kv::screens::WindowRegistry::instance().close(kv::lcca::kHistogramName);
        QApplication::processEvents();
        dialogs_.calls.clear();
    }
}

}  // namespace
