// The summary, the cost chart and the expenditure histogram show the figures of the values in
// force while they are open: a value changed on the project window reaches them without their
// being opened again, and a window brought forward again still shows them.
#include <QAbstractButton>
#include <QChart>
#include <QChartView>

#include "calc/cost_model.h"
#include "lcca/cost_lists.h"
#include "lcca/lcca_texts.h"
#include "lcca/result_windows.h"
#include "lcca_fixture.h"
#include "shell/tab_form.h"
#include "shell/window_catalog.h"
#include "support/temp_dir.h"
#include "support/waits.h"

namespace {

using kv::vb::Variant;

class ResultRefresh : public kvtest::CostPagesTest {
  protected:
    // The project window on its Life Cycle Costing tab with interest 6 % and inflation 2 %. A:
    // period 20, initial 100,000, maintenance 100 x 2.5 a year, 20,000 in year 10. B: period 25,
    // initial 80,000, 30,000 in year 5.
    kv::screens::Form* costBothAlternatives() {
        kv::shell::RegisterProjectWindow();
        auto* tab = qobject_cast<kv::shell::TabForm*>(
            kv::screens::WindowRegistry::instance().show("TabForm"));
        tab->selectTab(kv::shell::TabForm::LifeCycleCosting);
        QApplication::processEvents();
        enterAll(tab, {{"InterestRate", "6"},
                       {"InflationRate", "2"},
                       {"AnalysisPeriodA", "20"},
                       {"AnalysisPeriodB", "25"}});
        const struct {
            const char* list;
            int row, alt;
            const char* year;
            const char* quantity;
            const char* unitCost;
        } rows[] = {
            {"initial", 1, 1, nullptr, "1", "100000"}, {"initial", 1, 2, nullptr, "1", "80000"},
            {"rehab", 1, 1, nullptr, "100", "2.5"},    {"rehab", 2, 1, "10", "1", "20000"},
            {"rehab", 2, 2, "5", "1", "30000"},
        };
        for (const auto& r : rows) {
            const bool initial = std::string(r.list) == "initial";
            const auto& list = initial ? kv::lcca::kInitialList : kv::lcca::kRehabList;
            if (r.year) put("RehabYear", r.row, r.alt, r.year);
            put(initial ? "InitialQuantity" : "RehabQuantity", r.row, r.alt, r.quantity);
            put(initial ? "InitialUnitCost" : "RehabUnitCost", r.row, r.alt, r.unitCost);
            kv::lcca::RecalcCostRow(list, r.row, r.alt);
            kv::lcca::RecalcCostTotals(list, r.alt);
        }
        return tab;
    }
    static void click(kv::screens::Form* tab, const char* name) {
        auto* b = qobject_cast<QAbstractButton*>(tab->controlByName(name));
        ASSERT_NE(b, nullptr) << name;
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
        QApplication::processEvents();
    }
    template <typename Window>
    static Window* find(const char* name) {
        return qobject_cast<Window*>(kv::screens::WindowRegistry::instance().find(name));
    }
    // Brings the window forward as a click on it does.
    static void bringForward(kv::screens::Form* form) {
        kv::screens::WindowRegistry::instance().activate(form);
        QTest::mouseClick(form, Qt::LeftButton, {}, QPoint(2, 2));
        QApplication::processEvents();
    }
    static std::string chartValue(kv::lcca::CostChartWindow* chart, const char* box) {
        const QString text = qobject_cast<QLineEdit*>(chart->controlByName(box))->text();
        return kv::calc::FormatCost(kv::vb::ParseNumber(text.toStdString()).value_or(-1));
    }
};

// Interest 6 -> 8 % and A's period 20 -> 18 years typed on the project window while the
// summary, the present worth chart and the histogram are open: each shows the model's new
// figures at once, and again when it is brought forward.
TEST_F(ResultRefresh, TheOpenResultsFollowValuesChangedOnTheProjectWindow) {
    kv::screens::Form* tab = costBothAlternatives();
    click(tab, "oLcS");
    click(tab, kv::shell::kCostsOkControl);
    for (const char* option : {"PW", "ExpenditureHistogram"}) {
        click(tab, option);
        click(tab, kv::shell::kGraphsButtonControl);
    }
    auto* summary = find<kv::lcca::SummaryWindow>(kv::lcca::kSummaryName);
    auto* chart = find<kv::lcca::CostChartWindow>(kv::lcca::kChartName);
    auto* histogram = find<kv::lcca::HistogramWindow>(kv::lcca::kHistogramName);
    ASSERT_TRUE(summary && chart && histogram);
    const QString worthBefore = summary->boxText("DiscountCost1");
    const QString annualBefore = summary->boxText("EUAC1");
    ASSERT_EQ(chartValue(chart, "CostA"), worthBefore.toStdString());
    ASSERT_TRUE(histogram->sheet());
    ASSERT_GT(histogram->sheet()->bars[19][1], 0) << "A's maintenance in year 19";

    const struct {
        const char* what;
        const char* field;
        const char* text;
    } changes[] = {{"interest rate", "InterestRate", "8"},
                   {"analysis period of A", "AnalysisPeriodA", "18"}};
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        enter(tab, c.field, c.text);
        const kv::calc::CostModel model = kv::calc::ComputeCostModel();
        const QString worth = QString::fromStdString(kv::calc::FormatCost(model.a.presentWorth));
        const QString annual = QString::fromStdString(kv::calc::FormatCost(model.a.annualCost));
        ASSERT_NE(worth, worthBefore);
        ASSERT_NE(annual, annualBefore);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return summary->boxText("DiscountCost1") == worth &&
                       summary->boxText("EUAC1") == annual &&
                       chartValue(chart, "CostA") == worth.toStdString() &&
                       chart->label(7) == worth;
            },
            kvtest::kEventTimeoutMs))
            << summary->boxText("DiscountCost1").toStdString() << " / "
            << summary->boxText("EUAC1").toStdString() << " / " << chart->label(7).toStdString();
        for (kv::screens::Form* window :
             {static_cast<kv::screens::Form*>(summary), static_cast<kv::screens::Form*>(chart)}) {
            bringForward(window);
            EXPECT_EQ(summary->boxText("DiscountCost1").toStdString(), worth.toStdString());
            EXPECT_EQ(chart->label(7).toStdString(), worth.toStdString());
        }
    }
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return histogram->sheet() && histogram->sheet()->bars[19][1] == 0; },
                        kvtest::kEventTimeoutMs))
        << "A's year 19 lies beyond its 18 years";
    EXPECT_TRUE(dialogs_.calls.empty()) << dialogs_.Messages().front();
}

// A value written while the summary and the chart are open that puts the figures beyond a
// double's range: their figures go, the math error is told once however often they are brought
// forward, and the figures come back with a value that can be computed.
TEST_F(ResultRefresh, FiguresThatCannotBeComputedLeaveTheOpenResultsEmptyAndAreToldOnce) {
    kv::screens::Form* tab = costBothAlternatives();
    click(tab, "oLcS");
    click(tab, kv::shell::kCostsOkControl);
    click(tab, "PW");
    click(tab, kv::shell::kGraphsButtonControl);
    auto* summary = find<kv::lcca::SummaryWindow>(kv::lcca::kSummaryName);
    auto* chart = find<kv::lcca::CostChartWindow>(kv::lcca::kChartName);
    ASSERT_TRUE(summary && chart);
    const QString worth = summary->boxText("DiscountCost1");
    ASSERT_FALSE(worth.isEmpty());

    kv::store::SetProjectRValueAt("InitialItemCost", Variant(1), Variant(1), 1.5e308);
    kv::store::SetProjectRValueAt("RehabItemCost", Variant(2), Variant(1), 1.5e308);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return summary->boxText("DiscountCost1").isEmpty() && chart->label(7).isEmpty(); },
        kvtest::kEventTimeoutMs));
    for (const char* name : {"InitialCost1", "RehabCost2", "TodaysCost1", "EUAC2"})
        EXPECT_EQ(summary->boxText(name).toStdString(), "") << name;
    for (int i = 0; i < 2; ++i) {
        bringForward(summary);
        bringForward(chart);
    }
    EXPECT_EQ(dialogs_.Messages(),
              std::vector<std::string>{"Math Overflow Error: One or more values out of range."});

    kv::lcca::RecalcCostRow(kv::lcca::kInitialList, 1, 1);
    kv::lcca::RecalcCostRow(kv::lcca::kRehabList, 2, 1);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return summary->boxText("DiscountCost1") == worth && chart->label(7) == worth; },
        kvtest::kEventTimeoutMs));
}

// The histogram open while the user types on the project window, and values written meanwhile
// (by another window's entry) leave no analysis period: the refresh, which the user did not
// start, neither closes the histogram nor shows a message box; the histogram says in its title
// that it cannot be drawn, and the box being typed in keeps the keyboard and its text.
TEST_F(ResultRefresh, ExpendituresThatCannotBeDrawnInARefreshLeaveTheHistogramOpenAndTheKeyboard) {
    kv::screens::Form* tab = costBothAlternatives();
    click(tab, "ExpenditureHistogram");
    click(tab, kv::shell::kGraphsButtonControl);
    auto* histogram = find<kv::lcca::HistogramWindow>(kv::lcca::kHistogramName);
    ASSERT_NE(histogram, nullptr);
    ASSERT_TRUE(histogram->sheet());
    bringForward(tab);
    QLineEdit* box = textBoxOf(tab, "InterestRate");
    ASSERT_NE(box, nullptr);
    ASSERT_NO_FATAL_FAILURE(typeInto(box, "7"));
    ASSERT_EQ(QApplication::focusWidget(), box);
    dialogs_.calls.clear();

    kv::store::SetProjectRValue("AnalysisPeriodA", 0);
    kv::store::SetProjectRValue("AnalysisPeriodB", 0);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            auto* shown = find<kv::lcca::HistogramWindow>(kv::lcca::kHistogramName);
            return !shown || !shown->sheet();
        },
        kvtest::kEventTimeoutMs));
    histogram = find<kv::lcca::HistogramWindow>(kv::lcca::kHistogramName);
    ASSERT_NE(histogram, nullptr) << "the histogram closed";
    ASSERT_NE(histogram->chartView()->chart(), nullptr);
    EXPECT_EQ(histogram->chartView()->chart()->title().toStdString(),
              "Expenditure Histogram cannot be drawn: No Analysis periods entered.");
    EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{});
    EXPECT_EQ(kv::screens::WindowRegistry::instance().activeForm(), tab);
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(box->text().toStdString(), "7");

    // With a period again it draws again, still without a message.
    kv::store::SetProjectRValue("AnalysisPeriodA", 20);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return histogram->sheet().has_value(); }, kvtest::kEventTimeoutMs));
    EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{});
}

// The maintenance and rehabilitation page of A left in sight while the interest rate changes on
// the project window's Life Cycle Costing tab: its present worths and their total follow at once,
// as the model computes them at the new rate, without a click on the page.
TEST_F(ResultRefresh, TheCostPageInSightFollowsTheInterestRate) {
    kv::screens::Form* tab = costBothAlternatives();
    click(tab, "oLcA1");
    click(tab, kv::shell::kCostsOkControl);
    auto* pavement = find<kv::lcca::CostPage>(kv::lcca::kPavementPageName);
    ASSERT_NE(pavement, nullptr);
    press(pavement, "NextPage");
    auto* initial = find<kv::lcca::CostPage>(kv::lcca::kInitialPageName);
    ASSERT_NE(initial, nullptr);
    press(initial, "NextPage");
    auto* page = find<kv::lcca::CostPage>(kv::lcca::kRehabPageName);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->alternative(), 1);
    constexpr int kPresentWorth = 6;
    const auto shows = [&](const kv::calc::AlternativeCosts& a) {
        return page->grid()->cellText(1, kPresentWorth).toStdString() ==
                   kv::calc::FormatCost(a.rowPresentWorth[0]) &&
               page->grid()->cellText(2, kPresentWorth).toStdString() ==
                   kv::calc::FormatCost(a.rowPresentWorth[1]) &&
               box(page, "PrWorthTotal4")->text().toStdString() ==
                   kv::calc::FormatCost(a.presentWorth - a.initial);
    };
    ASSERT_TRUE(shows(kv::calc::ComputeCostModel().a))
        << page->grid()->cellText(2, kPresentWorth).toStdString();
    const QString before = page->grid()->cellText(2, kPresentWorth);

    const struct {
        const char* what;
        const char* field;
        const char* text;
    } changes[] = {{"interest rate", "InterestRate", "8"},
                   {"inflation rate", "InflationRate", "3"},
                   {"analysis period of A", "AnalysisPeriodA", "18"}};
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        enter(tab, c.field, c.text);
        ASSERT_EQ(kv::screens::WindowRegistry::instance().activeForm(), tab);
        ASSERT_TRUE(page->isVisible());
        const kv::calc::AlternativeCosts a = kv::calc::ComputeCostModel().a;
        EXPECT_TRUE(QTest::qWaitFor([&] { return shows(a); }, kvtest::kEventTimeoutMs))
            << page->grid()->cellText(1, kPresentWorth).toStdString() << " and "
            << page->grid()->cellText(2, kPresentWorth).toStdString() << ", the model "
            << kv::calc::FormatCost(a.rowPresentWorth[0]) << " and "
            << kv::calc::FormatCost(a.rowPresentWorth[1]);
    }
    EXPECT_NE(page->grid()->cellText(2, kPresentWorth), before);
    EXPECT_TRUE(dialogs_.calls.empty()) << dialogs_.Messages().front();
}

// A changed analysis period or rate saved with no cost page or result open: the file holds the
// item costs, present worths and totals the new values give. B's annual maintenance of 100 x 5 a
// year costs 500 x 25 = 12,500 over 25 years and 500 x 35 = 17,500 over 35; its list's total
// adds the 30,000 of year 5.
TEST_F(ResultRefresh, TheSavedFileHoldsTheCostFiguresOfTheValuesInForce) {
    kv::screens::Form* tab = costBothAlternatives();
    put("RehabQuantity", 1, 2, "100");
    put("RehabUnitCost", 1, 2, "5");
    kv::lcca::RecalcCostRow(kv::lcca::kRehabList, 1, 2);
    kv::lcca::RecalcCostTotals(kv::lcca::kRehabList, 2);
    ASSERT_DOUBLE_EQ(number("RehabItemCost", 1, 2), 12500);
    ASSERT_DOUBLE_EQ(number("ItemTotal4", 1, 2), 42500);

    enter(tab, "AnalysisPeriodB", "35");
    enter(tab, "InterestRate", "9");
    kvtest::TempDir dir;
    const std::string path = dir.file("period.kvl");
    ASSERT_TRUE(kv::store::SaveProject(path));
    ASSERT_TRUE(kv::store::OpenProject(path));
    const kv::calc::CostModel model = kv::calc::ComputeCostModel();
    EXPECT_DOUBLE_EQ(number("RehabItemCost", 1, 2), 17500);
    EXPECT_DOUBLE_EQ(number("ItemTotal4", 1, 2), 47500);
    for (const auto& [alt, costs] : {std::pair{1, model.a}, std::pair{2, model.b}}) {
        SCOPED_TRACE(alt);
        for (int row : {1, 2}) {
            EXPECT_NEAR(number("PWCostR", row, alt), costs.rowPresentWorth[row - 1], 1e-6)
                << "row " << row;
        }
        EXPECT_NEAR(number("PrWorthTotal4", 1, alt), costs.presentWorth - costs.initial, 1e-6);
    }
    EXPECT_TRUE(dialogs_.calls.empty()) << dialogs_.Messages().front();
}

// An analysis period out of its range is refused and the box shows the stored period again,
// so that the cost options of its alternative stay available; the figure typed and left by Tab
// (B 150, A 101) is told with the range of the program database (1 to 100 years).
TEST_F(ResultRefresh, RefusedAnalysisPeriodShowsTheStoredOneAndKeepsItsOptions) {
    struct Case {
        const char* what;
        const char* period;
        const char* typed;
        const char* stored;
        const char* option;
    };
    const Case cases[] = {
        {"B above its range", "AnalysisPeriodB", "150", "25", "oLcA2"},
        {"A above its range", "AnalysisPeriodA", "101", "20", "oLcA1"},
    };
    kv::screens::Form* tab = costBothAlternatives();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs_.calls.clear();
        enter(tab, c.period, c.typed);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !dialogs_.calls.empty(); }, kvtest::kEventTimeoutMs));
        EXPECT_EQ(dialogs_.calls[0].text,
                  "Warning: Input out of range. Enter value between 1 and 100");
        QApplication::processEvents();
        EXPECT_EQ(textBoxOf(tab, c.period)->text().toStdString(), c.stored);
        EXPECT_EQ(kv::store::GetProjectRValue(c.period), std::stod(c.stored));
        auto* option = qobject_cast<QAbstractButton*>(tab->controlByName(c.option));
        ASSERT_NE(option, nullptr);
        EXPECT_TRUE(option->isEnabled()) << c.option;
    }
}

}  // namespace
