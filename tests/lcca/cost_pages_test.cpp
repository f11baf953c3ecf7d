// The three pages of the cost wizard, driven field by field and cell by cell.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QStyle>
#include <functional>

#include "lcca/lcca_texts.h"
#include "lcca_fixture.h"
#include "screens/unit_switch.h"
#include "shell/main_window.h"
#include "shell/tab_form.h"

using kv::lcca::CostPage;
using kv::vb::Variant;

namespace {

class CostPagesTest : public kvtest::CostPagesTest {
  protected:
    // Opens the pavement page and switches it to the given alternative (1 for A, 2 for B, as the
    // tests below use it). Pending events are then processed, so the caller reads boxes and grid
    // after the switch has been handled.
    CostPage* pavement(int alt = 1) {
        CostPage* page = open(kv::lcca::kPavementPageName);
        page->setAlternative(alt);
        QApplication::processEvents();
        return page;
    }
};

// Typing into either length box fills the other. The store keeps feet in ProjectLength and miles
// in ProjectLength2 in both unit systems; in metric the boxes show metres and kilometres.
TEST_F(CostPagesTest, TheTwoLengthsFollowEachOther) {
    // One typing step. Metric selects the unit system before typing, otherShows is the text
    // expected in the other box, and storedFeet is the feet the store must then hold.
    struct Case {
        bool metric;
        const char* typedInto;
        const char* typed;
        const char* other;
        const char* otherShows;
        double storedFeet;
    };
    // Worked numbers: 10560 ft / 5280 = 2.00 mi, and 1.5 mi × 5280 = 7920 ft. In metric, 2500 m
    // shows as 2.50 km and is stored as 2500 / 0.3048 ≈ 8202.10 ft, or about 1.5534 mi. 2 km shows
    // as 2,000.00 m and is stored as about 6561.68 ft.
    const Case cases[] = {
        {false, "ProjectLength", "10560", "ProjectLength2", "2.00", 10560},
        {false, "ProjectLength2", "1.5", "ProjectLength", "7,920.00", 7920},
        {true, "ProjectLength", "2500", "ProjectLength2", "2.50", 2500 / 0.3048},
        {true, "ProjectLength2", "2", "ProjectLength", "2,000.00", 2000 / 0.3048},
    };
    // All four cases run on the same open page, so each unit switch happens while the page is
    // showing and each typing overwrites the previous case's values.
    CostPage* page = pavement();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        metric(c.metric);
        enter(page, c.typedInto, c.typed);
        EXPECT_EQ(box(page, c.other)->text(), c.otherShows);
        // Both checks read the store, not the boxes, so they hold whatever rounding the boxes
        // show.
        EXPECT_NEAR(number("ProjectLength", 1, 1), c.storedFeet, 1e-6);
        EXPECT_NEAR(number("ProjectLength2", 1, 1), c.storedFeet / 5280, 1e-6);
        // Only alternative A is edited, so any nonzero value in alternative B's length would mean
        // the typing leaked across alternatives.
        EXPECT_EQ(number("ProjectLength", 1, 2), 0) << "alternative B untouched";
    }
}

// Passing through a length box with Tab carries nothing over: the rounded miles never come back
// as feet.
TEST_F(CostPagesTest, PassingThroughALengthChangesNothing) {
    CostPage* page = pavement();
    // 10000 ft / 5280 = 1.8939 mi, which the box shows as "1.89". If leaving that box wrote 1.89
    // back, the feet would become 1.89 × 5280 = 9979.2, and the exact check on 10000 below would
    // fail.
    enter(page, "ProjectLength", "10000");
    ASSERT_EQ(box(page, "ProjectLength2")->text(), "1.89");
    passThrough(page, "ProjectLength2");
    passThrough(page, "ProjectLength");
    EXPECT_DOUBLE_EQ(number("ProjectLength", 1, 1), 10000);
    EXPECT_EQ(box(page, "ProjectLength2")->text(), "1.89");
}

// Enter moves on like Tab; in the joint spacing it returns to the description.
TEST_F(CostPagesTest, EnterMovesThroughThePage) {
    CostPage* page = pavement();
    // Pairs of a starting box and the widget expected to hold focus after Return. From
    // JointSpacing focus wraps back to the description box; from the miles box it goes to the Next
    // button.
    const std::pair<const char*, QWidget*> cases[] = {
        {"JointSpacing", box(page, "PavDesc")},
        {"ProjectLength2", page->button("NextPage")},
    };
    for (const auto& [from, to] : cases) {
        SCOPED_TRACE(from);
        // Focus is given with a mouse reason, so the box is focused as a click would focus it
        // before the key arrives.
        box(page, from)->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        QTest::keyClick(box(page, from), Qt::Key_Return);
        QApplication::processEvents();
        // A second round handles any events posted while the first round ran, so the focus check
        // sees the final move.
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), to);
    }
}

// A grid entry outside its variable's range is refused after the warning.
TEST_F(CostPagesTest, AnOutOfRangeCellIsRefused) {
    CostPage* page = pavement();
    // Row 2, column 2 is the layer width. 500 is above the 0 to 200 range in the warning text, so
    // edit returns false after exactly one message. Nothing reaches the store, which is why the
    // value stays null.
    EXPECT_FALSE(edit(page, 2, 2, "500"));
    ASSERT_EQ(dialogs_.calls.size(), 1u);
    EXPECT_EQ(dialogs_.calls[0].text, "Warning: Input out of range. Enter value between 0 and 200");
    EXPECT_TRUE(rvalue("LayerWidth", 2, 1).isNull());
    EXPECT_TRUE(edit(page, 2, 2, "24"));
    EXPECT_DOUBLE_EQ(number("LayerWidth", 2, 1), 24);
    // Column 1 holds the layer type, a text variable, so any text is accepted with no range check.
    EXPECT_TRUE(edit(page, 2, 1, "Granular Subbase")) << "a text column has no range";
    EXPECT_EQ(page->grid()->cellText(2, 0), "2") << "the layer number shows the row";
}

// A description and a grid's text cell holding more than a text box takes by default (32,767
// characters) show whole, and a letter typed at their end is stored with every other one.
TEST_F(CostPagesTest, AStoredTextOfAnyLengthGoesThroughItsBoxWhole) {
    // 40003 characters, more than QLineEdit's default maximum of 32767. A box left at that limit
    // would cut the text, and the comparisons below would fail.
    const std::string stored = std::string(40002, 'a') + "z";
    put("PavDesc", 1, 1, stored);
    raw("LayerType", 1, 1, Variant(), Variant(stored));
    CostPage* page = pavement();
    QLineEdit* desc = box(page, "PavDesc");
    // Waits because the box may be filled after the page opens, not during open.
    ASSERT_TRUE(QTest::qWaitFor([&] { return desc->text().toStdString() == stored; },
                                kvtest::kEventTimeoutMs))
        << "the box shows " << desc->text().size() << " characters";
    ASSERT_NO_FATAL_FAILURE(clickInto(desc));
    QTest::keyClick(desc, Qt::Key_End);
    QTest::keyClicks(desc, "X");
    // Tab takes focus out of the box, which commits the edited text to the store.
    QTest::keyClick(desc, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(shown("PavDesc", 1, 1) == stored + "X") << shown("PavDesc", 1, 1).size();

    kv::screens::Grid* grid = page->grid();
    // cellText counts rows from 1 like the store, while the model counts from 0, so store row 1 is
    // model row 0 in the next step.
    ASSERT_EQ(grid->cellText(1, 1).toStdString(), stored);
    const QModelIndex cell = grid->model()->index(0, 1);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return grid->currentIndex() == cell; }, kvtest::kEventTimeoutMs));
    // F2 opens the cell editor, which takes focus. If focus stays on the grid, no editor was
    // opened.
    QTest::keyClick(grid, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, grid) << "no cell editor";
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, "X");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    // An empty message list means committing the long text raised no warning.
    EXPECT_TRUE(dialogs_.Messages().empty()) << dialogs_.Messages().front();
    EXPECT_TRUE(shown("LayerType", 1, 1) == stored + "X") << shown("LayerType", 1, 1).size();
}

TEST_F(CostPagesTest, InitialCostsAreCostedAndTotalledAtOnce) {
    CostPage* first = pavement();
    // Column 1 of the pavement grid is the layer type; Next copies it as the item name of the same
    // initial cost row.
    edit(first, 1, 1, "Portland Cement Concrete");
    press(first, "NextPage");
    auto* costs = qobject_cast<CostPage*>(
        kv::screens::WindowRegistry::instance().find(kv::lcca::kInitialPageName));
    ASSERT_NE(costs, nullptr);
    EXPECT_EQ(costs->windowTitle(), "Pavement (A) Initial Costs");
    EXPECT_EQ(costs->grid()->cellText(1, 0), "Portland Cement Concrete") << "copied by Next";
    ASSERT_TRUE(edit(costs, 1, 1, "12.5"));
    ASSERT_TRUE(edit(costs, 1, 3, "100"));
    // Quantity × unit cost = 12.5 × 100 = 1250, shown in column 4 and in the page total.
    EXPECT_EQ(costs->grid()->cellText(1, 4), "1,250");
    EXPECT_EQ(box(costs, "ItemTotal2")->text(), "1,250");
    ASSERT_TRUE(edit(costs, 2, 1, "4"));
    ASSERT_TRUE(edit(costs, 2, 3, "25"));
    // Row 2 adds 4 × 25 = 100, so the total becomes 1250 + 100 = 1350, recomputed on each edit.
    EXPECT_EQ(box(costs, "ItemTotal2")->text(), "1,350");
    // "<< Previous" makes the cost items the pavement items again.
    edit(costs, 2, 0, "Tack Coat");
    // Previous closes the initial cost page and copies its item names back into the layer types,
    // so the renamed row 2 shows up as a layer.
    press(costs, "PrevPage");
    EXPECT_EQ(kv::screens::WindowRegistry::instance().find(kv::lcca::kInitialPageName), nullptr);
    EXPECT_EQ(shown("LayerType", 2, 1), "Tack Coat");
}

// A cost the row computes shows every digit as soon as it is computed: its column widens then.
// The largest quantity and unit cost the ranges take are typed into the first initial cost row.
TEST_F(CostPagesTest, AComputedCostShowsWholeAtOnce) {
    CostPage* first = pavement();
    edit(first, 1, 1, "Portland Cement Concrete");
    press(first, "NextPage");
    auto* costs = qobject_cast<CostPage*>(
        kv::screens::WindowRegistry::instance().find(kv::lcca::kInitialPageName));
    ASSERT_NE(costs, nullptr);
    kv::screens::Grid* grid = costs->grid();
    // 1,000,000,000 × 100,000,000 = 10^17, the cost expected in column 4. No message may appear,
    // so both values are within range.
    ASSERT_NO_FATAL_FAILURE(enterCell(grid, 1, 1, "1000000000"));
    ASSERT_NO_FATAL_FAILURE(enterCell(grid, 1, 3, "100000000"));
    ASSERT_EQ(dialogs_.Messages(), std::vector<std::string>{});
    const QString cost = grid->cellText(1, 4);
    ASSERT_EQ(cost, "100,000,000,000,000,000");
    // The item's text margins of the style on both sides.
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
    // Polls because the column may widen in an event after the cost is set. The column must fit
    // the text's width plus the style's margin on both sides.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return grid->columnWidth(4) - 2 * margin >= grid->fontMetrics().horizontalAdvance(cost);
        },
        kvtest::kEventTimeoutMs))
        << "the cost is cut";
}

TEST_F(CostPagesTest, MaintenanceRowsCarryTheirPresentWorth) {
    kv::store::SetProjectRValue("DiscountRate", 4);
    kv::store::SetProjectRValue("AnalysisPeriodA", 20);
    // Opening the pavement page first selects alternative A, which the maintenance page then opens
    // on.
    pavement();
    CostPage* rehab = open(kv::lcca::kRehabPageName);
    ASSERT_EQ(rehab->alternative(), 1);
    EXPECT_EQ(rehab->grid()->cellText(1, 0), "Annual Maintenance");
    EXPECT_EQ(rehab->grid()->cellText(1, 1), "N/A");
    EXPECT_EQ(shown("RehabItem", 1, 2), "") << "B gets its row 1 when its page opens";
    // Row 1 is annual maintenance: quantity 100 × unit cost 2.5 = 250 a year, times the 20-year
    // period = 5000. At 4 % its present worth is 250 × (1 − 1.04^−20) / 0.04 ≈ 250 × 13.5903 ≈
    // 3397.58.
    ASSERT_TRUE(edit(rehab, 1, 2, "100"));
    ASSERT_TRUE(edit(rehab, 1, 4, "2.5"));
    EXPECT_DOUBLE_EQ(number("RehabItemCost", 1, 1), 5000);
    EXPECT_NEAR(number("PWCostR", 1, 1), 3397.58, 0.005);
    // A one-off item in year 10: 10 × 100 = 1000, discounted to 1000 / 1.04^10 ≈ 675.564.
    ASSERT_TRUE(edit(rehab, 3, 1, "10"));
    ASSERT_TRUE(edit(rehab, 3, 2, "10"));
    ASSERT_TRUE(edit(rehab, 3, 4, "100"));
    EXPECT_NEAR(number("PWCostR", 3, 1), 675.564, 0.0005);
    // Totals: 5000 + 1000 = 6000, and 3397.58 + 675.56 ≈ 4073.14, shown rounded as 4,073.
    EXPECT_EQ(box(rehab, "ItemTotal4")->text(), "6,000");
    EXPECT_EQ(box(rehab, "PrWorthTotal4")->text(), "4,073");
    // Row 1's item and year cannot be typed over.
    EXPECT_FALSE(edit(rehab, 1, 0, "Patching"));
    EXPECT_FALSE(edit(rehab, 1, 1, "5"));
    EXPECT_EQ(shown("RehabItem", 1, 1), "Annual Maintenance");
}

// Deleting a row moves the rows below it up whole; the annual maintenance row stays.
TEST_F(CostPagesTest, DeletingRowsKeepsRowsWholeAndTheMaintenanceRow) {
    kv::store::SetProjectRValue("AnalysisPeriodA", 20);
    pavement();
    CostPage* rehab = open(kv::lcca::kRehabPageName);
    // Maintenance is 100 × 2 × 20 years = 4000. Rows 2 to 4 get years 10, 15 and 20, quantity 10
    // and unit cost equal to the row number, so they cost 20, 30 and 40.
    edit(rehab, 1, 2, "100");
    edit(rehab, 1, 4, "2");
    for (int row : {2, 3, 4}) {
        edit(rehab, row, 0, row == 3 ? "Patching" : "Crack Sealing");
        edit(rehab, row, 1, QString::number(row * 5));
        edit(rehab, row, 2, "10");
        edit(rehab, row, 4, QString::number(row));
    }
    dialogs_.calls.clear();
    // Row 1 cannot be deleted and is refused without a question. Row 1's item, year and cost are
    // unchanged afterwards.
    EXPECT_FALSE(rehab->grid()->deleteRow(1));
    EXPECT_TRUE(dialogs_.calls.empty()) << "no question for the maintenance row";
    EXPECT_EQ(shown("RehabItem", 1, 1), "Annual Maintenance");
    EXPECT_EQ(shown("RehabYear", 1, 1), "N/A");
    EXPECT_DOUBLE_EQ(number("RehabItemCost", 1, 1), 4000);

    // The queued Yes answers the delete question for row 2. The rows below move up with all their
    // columns, and row 4 becomes empty.
    dialogs_.answers.push_back(kv::sys::Answer::Yes);
    EXPECT_TRUE(rehab->grid()->deleteRow(2));
    const std::vector<std::vector<std::string>> rows = {{"Annual Maintenance", "N/A", "4,000"},
                                                        {"Patching", "15", "30"},
                                                        {"Crack Sealing", "20", "40"},
                                                        {"", "", ""}};
    for (size_t i = 0; i < rows.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        SCOPED_TRACE(r);
        EXPECT_EQ(rehab->grid()->cellText(r, 0).toStdString(), rows[i][0]);
        EXPECT_EQ(rehab->grid()->cellText(r, 1).toStdString(), rows[i][1]);
        EXPECT_EQ(rehab->grid()->cellText(r, 5).toStdString(), rows[i][2]);
    }
    // 4000 + 30 + 40 = 4070 once row 2's 20 is gone.
    EXPECT_EQ(box(rehab, "ItemTotal4")->text(), "4,070");
}

// "Next >>" names the cost items of the layer rows only: the user's other cost items keep their
// names.
TEST_F(CostPagesTest, NextKeepsTheCostItemsThatAreNoLayers) {
    // Row 2 holds a name that Next must replace because it is a layer row. Row 5 has no layer, so
    // its name must survive.
    put("InitialItem", 2, 1, "Old name");
    put("InitialItem", 5, 1, "Mobilization");
    put("InitialQuantity", 5, 1, "1");
    CostPage* first = pavement();
    ASSERT_TRUE(edit(first, 1, 1, "Portland Cement Concrete"));
    ASSERT_TRUE(edit(first, 2, 1, "Granular Subbase"));
    press(first, "NextPage");
    const std::pair<int, const char*> items[] = {
        {1, "Portland Cement Concrete"}, {2, "Granular Subbase"}, {3, ""}, {5, "Mobilization"}};
    for (const auto& [row, item] : items) EXPECT_EQ(shown("InitialItem", row, 1), item) << row;
    EXPECT_EQ(shown("InitialItem", 5, 2), "") << "alternative B untouched";
}

// A click into a cell makes its row the current row, drawn red and white on every page.
TEST_F(CostPagesTest, TheCurrentRowIsRedAndWhite) {
    pavement();
    for (const char* name :
         {kv::lcca::kPavementPageName, kv::lcca::kInitialPageName, kv::lcca::kRehabPageName}) {
        SCOPED_TRACE(name);
        CostPage* page = open(name);
        kv::screens::Grid* grid = page->grid();
        // Model row 2, the third row, is clicked on each page in turn.
        const QModelIndex cell = grid->model()->index(2, 1);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid->visualRect(cell).center());
        QApplication::processEvents();
        ASSERT_EQ(grid->currentIndex().row(), 2);
        for (int column = 0; column < grid->columnCount(); ++column) {
            const QModelIndex i = grid->model()->index(2, column);
            EXPECT_EQ(i.data(Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0)) << column;
            EXPECT_EQ(i.data(Qt::ForegroundRole).value<QColor>(), QColor(255, 255, 255)) << column;
        }
        // The selection colour is checked as well, because the current cell is drawn with the
        // highlight rather than its own background.
        EXPECT_EQ(grid->palette().color(QPalette::Highlight), QColor(255, 0, 0))
            << "the current cell itself";
        // The next row keeps its normal background, so only the current row is red.
        EXPECT_NE(grid->model()->index(3, 1).data(Qt::BackgroundRole).value<QColor>(),
                  QColor(255, 0, 0));
    }
}

// The Quantity list opens as wide as its longest entry, however narrow its column.
TEST_F(CostPagesTest, TheQuantityListShowsItsEntriesWhole) {
    pavement();
    CostPage* costs = open(kv::lcca::kInitialPageName);
    kv::screens::Grid* grid = costs->grid();
    // Row 1, column 1 is the quantity cell. F2 opens its editor, a combo box found as a child of
    // the grid.
    grid->setCurrentCell(1, 1);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_F2);
    QApplication::processEvents();
    auto* combo = grid->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    combo->showPopup();
    QApplication::processEvents();
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i) {
        widest =
            std::max(widest, combo->view()->fontMetrics().horizontalAdvance(combo->itemText(i)));
    }
    // If no entry were wider than the column, the width check below would pass regardless of how
    // the popup is sized.
    ASSERT_GT(widest, grid->columnWidth(1)) << "the fixture needs entries wider than the column";
    EXPECT_GE(combo->view()->viewport()->width(), widest);
    combo->hidePopup();
}

// A layer deleted on the first page takes its initial cost row with it; No deletes nothing.
TEST_F(CostPagesTest, ALayerRowGoesWithItsCostRow) {
    // Alternative B is used throughout, so alternative A must stay empty.
    CostPage* first = pavement(2);
    for (int row : {1, 2, 3}) edit(first, row, 1, QString("Layer %1").arg(row));
    press(first, "NextPage");
    CostPage* costs = open(kv::lcca::kInitialPageName);
    for (int row : {1, 2, 3}) {
        edit(costs, row, 1, "1");
        edit(costs, row, 3, QString::number(row * 100));
    }
    // Quantities of 1 at unit costs 100, 200 and 300 total 600.
    ASSERT_EQ(box(costs, "ItemTotal2")->text(), "600");
    // Brings the pavement page forward again before its rows are deleted.
    open(kv::lcca::kPavementPageName);
    dialogs_.answers.push_back(kv::sys::Answer::No);
    // With No, nothing is deleted on either page.
    EXPECT_FALSE(first->grid()->deleteRow(2));
    EXPECT_EQ(shown("InitialItem", 2, 2), "Layer 2");
    dialogs_.answers.push_back(kv::sys::Answer::Yes);
    // With Yes, layer 2 and its cost row go together. Layer 3 and its 300 move to row 2, and the
    // total falls to 100 + 300 = 400.
    EXPECT_TRUE(first->grid()->deleteRow(2));
    EXPECT_EQ(shown("LayerType", 2, 2), "Layer 3");
    EXPECT_EQ(shown("InitialItem", 2, 2), "Layer 3");
    EXPECT_EQ(shown("InitialUnitCost", 2, 2), "300.00");
    EXPECT_EQ(shown("InitialItem", 3, 2), "");
    EXPECT_DOUBLE_EQ(number("ItemTotal2", 1, 2), 400);
    EXPECT_EQ(shown("InitialItem", 2, 1), "") << "alternative A untouched";
}

// The pages always show the alternative chosen on the project window, caption and data alike,
// also when the wizard is already open.
TEST_F(CostPagesTest, ThePagesFollowTheProjectWindowsChoice) {
    kv::shell::RegisterProjectWindow();
    kv::screens::Form* tab = kv::screens::WindowRegistry::instance().show("TabForm");
    ASSERT_NE(tab, nullptr);
    put("PavDesc", 1, 1, "Asphalt");
    put("PavDesc", 1, 2, "Concrete");
    // Checks an alternative option on the project window and presses its OK button, which opens or
    // updates the wizard.
    auto launch = [&](const char* option) {
        qobject_cast<QAbstractButton*>(tab->controlByName(option))->setChecked(true);
        qobject_cast<QAbstractButton*>(tab->controlByName(kv::shell::kCostsOkControl))->click();
        QApplication::processEvents();
    };
    launch("oLcA1");
    auto* first = qobject_cast<CostPage*>(
        kv::screens::WindowRegistry::instance().find(kv::lcca::kPavementPageName));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle(), "Pavement (A) Information");
    EXPECT_EQ(box(first, "PavDesc")->text(), "Asphalt");
    press(first, "NextPage");
    CostPage* costs = open(kv::lcca::kInitialPageName);
    EXPECT_EQ(costs->windowTitle(), "Pavement (A) Initial Costs");

    // The second launch reuses the open pages, so their captions and data must switch to B in
    // place.
    launch("oLcA2");
    EXPECT_EQ(first->windowTitle(), "Pavement (B) Information");
    EXPECT_EQ(box(first, "PavDesc")->text(), "Concrete");
    open(kv::lcca::kInitialPageName);
    EXPECT_EQ(costs->windowTitle(), "Pavement (B) Initial Costs");
    EXPECT_EQ(box(costs, "PavDesc")->text(), "Concrete");
    // Row 4, column 3 is a unit cost. It must be stored under B only, the alternative now shown.
    edit(costs, 4, 3, "7");
    EXPECT_DOUBLE_EQ(number("InitialUnitCost", 4, 2), 7);
    EXPECT_DOUBLE_EQ(number("InitialUnitCost", 4, 1), 0);
}

// A switch of the unit system while a cost page is the current screen converts its list and
// offers the names of the new system.
TEST_F(CostPagesTest, TheUnitSwitchConvertsThePageInForce) {
    put("ProjectLength", 1, 1, "5280");
    put("LayerWidth", 1, 1, "12");
    pavement();
    CostPage* costs = open(kv::lcca::kInitialPageName);
    // Area of layer 1 = 5280 ft × 12 ft / 9 = 7040 sq yd.
    ASSERT_TRUE(edit(costs, 1, 1, "Area - Layer 1"));
    EXPECT_EQ(costs->grid()->cellText(1, 1), "7,040.00");
    EXPECT_EQ(costs->grid()->cellText(1, 2), "sq yd");
    ASSERT_TRUE(edit(costs, 1, 3, "10"));
    kv::screens::ApplyUnitsToCurrentForm("M");
    QApplication::processEvents();
    // 7040 sq yd × 0.83612736 ≈ 5886.34 sq m. The total stays 70,400, so the unit cost is
    // converted per square metre alongside the quantity.
    EXPECT_EQ(costs->grid()->cellText(1, 1), "5,886.34");
    EXPECT_EQ(costs->grid()->cellText(1, 2), "sq m");
    EXPECT_EQ(box(costs, "ItemTotal2")->text(), "70,400");
    // After the switch, the item and unit lists offer the metric names.
    EXPECT_TRUE(costs->grid()->valueItems(1).contains("Weight - 25.4 mm Lift over Layer 1"));
    EXPECT_TRUE(costs->grid()->valueItems(2).contains("sq m"));
    // A name picked from the metric list is resolved in metric units.
    ASSERT_TRUE(edit(costs, 2, 1, "Area - Layer 1"));
    EXPECT_EQ(costs->grid()->cellText(2, 2), "sq m");
    kv::screens::ApplyUnitsToCurrentForm("E");
    QApplication::processEvents();
    // Switching back restores the English quantity and the typed unit cost of 10.00.
    EXPECT_EQ(costs->grid()->cellText(1, 1), "7,040.00");
    EXPECT_EQ(costs->grid()->cellText(1, 3), "10.00");
}

// Units > Metric chosen while the maintenance page is in front converts the pages behind it at
// once: each shows what it shows when brought forward, not the English figures it showed before.
TEST_F(CostPagesTest, TheUnitMenuConvertsThePagesBehindTheCurrentOne) {
    // A real main window is needed because the switch is made through its Units menu.
    kv::shell::Mdi mdi;
    mdi.resize(1000, 700);
    mdi.show();
    put("ProjectLength", 1, 1, "5280");
    put("ProjectLength2", 1, 1, "1");
    put("LayerWidth", 1, 1, "12");
    CostPage* first = pavement();
    CostPage* costs = open(kv::lcca::kInitialPageName);
    ASSERT_TRUE(edit(costs, 1, 1, "Area - Layer 1"));
    CostPage* rehab = open(kv::lcca::kRehabPageName);
    // The maintenance page must be in front, so the other two pages are converted while they are
    // behind it.
    ASSERT_EQ(kv::screens::CurrentForm.data(), rehab);
    // What each page behind shows, read from its boxes, grid cells and unit captions.
    const struct {
        const char* what;
        CostPage* page;
        std::function<QString()> read;
    } shows[] = {
        {"project length", first, [&] { return box(first, "ProjectLength")->text(); }},
        {"length in miles", first, [&] { return box(first, "ProjectLength2")->text(); }},
        {"miles caption", first,
         [&] { return qobject_cast<QLabel*>(first->controlByName("uProjectLength2"))->text(); }},
        {"layer width", first, [&] { return first->grid()->cellText(1, 2); }},
        {"initial quantity", costs, [&] { return costs->grid()->cellText(1, 1); }},
        {"initial unit", costs, [&] { return costs->grid()->cellText(1, 2); }},
    };
    std::vector<QString> english;
    for (const auto& s : shows) english.push_back(s.read());
    // The miles box shows the stored 1 mile before the switch.
    EXPECT_EQ(english[1], "1.00");

    mdi.action("MenuUnitsMetric")->trigger();
    QApplication::processEvents();
    // Confirms the menu action changed the store's unit flag before the pages are read.
    ASSERT_EQ(kv::store::MetricFlag, -1);
    std::vector<QString> behind;
    for (const auto& s : shows) behind.push_back(s.read());
    for (size_t i = 0; i < std::size(shows); ++i) {
        // Each page is brought forward in turn. What it shows then must differ from the English
        // figure and equal what it showed while behind.
        kv::screens::WindowRegistry::instance().activate(shows[i].page);
        QApplication::processEvents();
        const QString forward = shows[i].read();
        EXPECT_NE(forward, english[i]) << shows[i].what << " is not converted at all";
        EXPECT_EQ(behind[i].toStdString(), forward.toStdString()) << shows[i].what;
    }
    // Queues Yes answers for whatever questions closing all the windows raises.
    for (int i = 0; i < 10; ++i) dialogs_.answers.push_back(kv::sys::Answer::Yes);
    kv::screens::WindowRegistry::instance().closeAll();
    QApplication::processEvents();
    // Points the registry back to the fixture's area before the local main window goes out of
    // scope.
    kv::screens::WindowRegistry::instance().setMdiArea(area_);
}

}  // namespace
