// A computed cell of a cost grid takes no typing and says so: a figure typed on it after a
// click, F2 or a double click opens no editor, moves nowhere and changes nothing, and each
// attempt is told with the column's name, as a spreadsheet tells a protected cell.
#include <QAbstractItemModel>

#include "lcca/lcca_texts.h"
#include "lcca_fixture.h"
#include "screens/grid.h"
#include "support/waits.h"

using kv::lcca::CostPage;

namespace {

class ComputedCellsTest : public kvtest::CostPagesTest {
  protected:
    void SetUp() override {
        kvtest::CostPagesTest::SetUp();
        openAlternativeOne();
    }
    // Keys pressed where the cursor is, one by one, as the keyboard sends them.
    static void typeKeys(const QString& text) {
        for (const QChar ch : text) {
            QWidget* target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr);
            QTest::keyClick(target, ch.toLatin1());
        }
    }
};

struct Computed {
    const char* what;
    const char* page;
    int row;
    int column;
    const char* caption;
};

const Computed kComputed[] = {
    {"initial costs: Item Cost", kv::lcca::kInitialPageName, 1, 4, "Item Cost"},
    {"maintenance: Item Cost", kv::lcca::kRehabPageName, 2, 5, "Item Cost"},
    {"maintenance: Present Worth", kv::lcca::kRehabPageName, 2, 6, "Present Worth"},
    {"pavement layers: Layer Number", kv::lcca::kPavementPageName, 1, 0, "Layer Number"},
};

TEST_F(ComputedCellsTest, AComputedCellTakesNoTypingAndSaysSo) {
    // 100 at 5 on the first initial cost row; 100 at 5 in year 10 on the second maintenance row.
    CostPage* initial = open(kv::lcca::kInitialPageName);
    ASSERT_NE(initial, nullptr);
    ASSERT_TRUE(edit(initial, 1, 1, "100"));
    ASSERT_TRUE(edit(initial, 1, 3, "5"));
    CostPage* rehab = open(kv::lcca::kRehabPageName);
    ASSERT_NE(rehab, nullptr);
    ASSERT_TRUE(edit(rehab, 2, 1, "10"));
    ASSERT_TRUE(edit(rehab, 2, 2, "100"));
    ASSERT_TRUE(edit(rehab, 2, 4, "5"));
    ASSERT_EQ(dialogs_.Messages(), std::vector<std::string>{});
    ASSERT_DOUBLE_EQ(number("InitialItemCost", 1, 1), 500);
    ASSERT_DOUBLE_EQ(number("RehabItemCost", 2, 1), 500);

    for (const Computed& c : kComputed) {
        SCOPED_TRACE(c.what);
        CostPage* page = open(c.page);
        ASSERT_NE(page, nullptr);
        kv::screens::Grid* grid = page->grid();
        ASSERT_EQ(grid->column(c.column).caption, c.caption);
        ASSERT_TRUE(grid->column(c.column).locked);
        const QModelIndex cell = grid->model()->index(c.row - 1, c.column);
        const QString before = grid->cellText(c.row, c.column);
        const std::string told =
            std::string(c.caption) + " is computed by the program and cannot be typed in.";
        const auto toldEach = [&](size_t times) {
            return dialogs_.Messages() == std::vector<std::string>(times, told);
        };
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return grid->currentIndex() == cell; }, kvtest::kEventTimeoutMs));
        ASSERT_EQ(QApplication::focusWidget(), grid);
        dialogs_.calls.clear();

        ASSERT_NO_FATAL_FAILURE(typeKeys("20000"));
        EXPECT_TRUE(toldEach(5)) << (dialogs_.calls.empty() ? "nothing told" : "");
        if (!dialogs_.calls.empty()) EXPECT_EQ(dialogs_.calls.front().title, "Value");

        QTest::keyClick(grid, Qt::Key_F2);
        EXPECT_TRUE(toldEach(6)) << "F2";
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        EXPECT_TRUE(toldEach(7)) << "a double click";

        EXPECT_FALSE(grid->isEditing());
        EXPECT_EQ(QApplication::focusWidget(), grid) << "no editor";
        EXPECT_EQ(grid->currentIndex(), cell) << "the cell stays current";
        EXPECT_EQ(grid->cellText(c.row, c.column), before);
        EXPECT_EQ(grid->model()->data(cell, Qt::ToolTipRole).toString().toStdString(), told);
        dialogs_.calls.clear();
    }
    EXPECT_DOUBLE_EQ(number("InitialItemCost", 1, 1), 500);
    EXPECT_DOUBLE_EQ(number("ItemTotal2", 1, 1), 500);
    EXPECT_DOUBLE_EQ(number("RehabItemCost", 2, 1), 500);
    EXPECT_DOUBLE_EQ(number("ItemTotal4", 1, 1), 500);
}

}  // namespace
