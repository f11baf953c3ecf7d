// What the cost pages tell when a step fails: a cost or total they cannot bring up to date, a
// quantity they cannot store in its unit, a row they cannot delete. Nothing wrong is stored
// then. And the boxes that only show a value stay grey and out of the Tab order.
#include <QHeaderView>
#include <QPalette>
#include <algorithm>
#include <functional>

#include "lcca/lcca_texts.h"
#include "lcca_fixture.h"
#include "screens/grid_binding.h"
#include "screens/output_box.h"
#include "screens/unit_switch.h"
#include "support/disk_faults.h"
#include "support/skipped_failures.h"

using kv::lcca::CostPage;
using kv::vb::Variant;

namespace {

class CostFailuresTest : public kvtest::CostPagesTest {
  protected:
    void SetUp() override {
        kvtest::CostPagesTest::SetUp();
        kv::store::SetProjectRValue("AnalysisPeriodA", 20);
        CostPage* first = open(kv::lcca::kPavementPageName);
        first->setAlternative(1);
        QApplication::processEvents();
    }
    void TearDown() override {
        restoreUnitPairs();
        kvtest::CostPagesTest::TearDown();
    }
    // The program database loses its table of unit pairs: no unit's factor can be read.
    void loseUnitPairs() {
        kv::store::ProgramDatabase->Execute("ALTER TABLE Convert RENAME TO Gone");
        kv::store::ForgetProgramLookups();
        convertGone_ = true;
    }
    // The table comes back: the program database is the suite's.
    void restoreUnitPairs() {
        if (!convertGone_) return;
        kv::store::ProgramDatabase->Execute("ALTER TABLE Gone RENAME TO Convert");
        kv::store::ForgetProgramLookups();
        convertGone_ = false;
    }
    // The one message shown, which begins with `start`.
    void expectToldOnce(const std::string& start) {
        const std::vector<std::string> told = dialogs_.Messages();
        ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
        EXPECT_EQ(told[0].rfind(start, 0), 0u) << told[0];
    }

  private:
    bool convertGone_ = false;
};

// A stored quantity too large to be costed (a project file written elsewhere): the cost typed
// beside it is stored, the item cost and the totals cannot follow, and the user is told so by
// the page's caption instead of being left with an item cost of the old figures.
TEST_F(CostFailuresTest, ACostThatOverflowsIsToldAndTheTotalsKeepTheirFigures) {
    const struct {
        const char* page;
        const char* quantity;
        long row;
        int unitCostColumn;
        const char* itemCost;
        const char* total;
        const char* caption;
    } cases[] = {
        {kv::lcca::kInitialPageName, "InitialQuantity", 1, 3, "InitialItemCost", "ItemTotal2",
         "Pavement (A) Initial Costs"},
        {kv::lcca::kRehabPageName, "RehabQuantity", 2, 4, "RehabItemCost", "ItemTotal4",
         "Pavement (A) Maintenance & Rehabilitation Costs"},
    };
    put("RehabYear", 2, 1, "5");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        raw(c.quantity, static_cast<int>(c.row), 1, Variant(1e306), Variant("1E+306"));
        CostPage* page = open(c.page);
        ASSERT_NE(page, nullptr);
        dialogs_.calls.clear();
        enterCell(page->grid(), c.row, c.unitCostColumn, "1000");
        expectToldOnce(std::string("The results of ") + c.caption +
                       " could not be brought up to date: Overflow");
        EXPECT_DOUBLE_EQ(number(page->grid()->dataField(c.unitCostColumn).toUtf8().constData(),
                                static_cast<int>(c.row), 1),
                         1000);
        EXPECT_DOUBLE_EQ(number(c.itemCost, static_cast<int>(c.row), 1), 0);
        EXPECT_DOUBLE_EQ(number(c.total, 1, 1), 0);
    }
}

// Without the table of unit pairs no metric quantity can be turned into its English figure:
// a quantity typed or picked in metric units is not stored, nor the unit that would come with
// it, and a switch of the unit system names each cost list it could not convert.
TEST_F(CostFailuresTest, AQuantityWhoseUnitCannotBeReadIsToldAndNotStored) {
    const struct {
        const char* what;
        bool metric;       // the unit system before the gesture
        const char* unit;  // of row 1
        bool pageOpen;     // the initial cost page is open before the table goes
        std::function<void()> gesture;
        const char* told;
    } cases[] = {
        {"a quantity typed in square metres", true, "sq m", true,
         [this] {
             enterCell(qobject_cast<CostPage*>(
                           kv::screens::WindowRegistry::instance().find(kv::lcca::kInitialPageName))
                           ->grid(),
                       1, 1, "100");
         },
         "The value of InitialQuantity could not be stored: "},
        {"a default quantity picked in metric units", true, "sq m", true,
         [this] {
             enterCell(qobject_cast<CostPage*>(
                           kv::screens::WindowRegistry::instance().find(kv::lcca::kInitialPageName))
                           ->grid(),
                       1, 1, "Weight - Layer 10");
         },
         "The value of InitialQuantity could not be stored: "},
        {"a switch to metric units", false, "sq yd", false,
         [] { kv::screens::ApplyUnitsToCurrentForm("M"); },
         "The results of Pavement (A) Initial Costs could not be brought up to date: "},
    };
    // Showing the units of a list's row reads the same table, and so does the store.
    kv::test::ExpectSkippedFailure unitCaptions("show a unit caption");
    kv::test::ExpectSkippedFailure storeFactors("store: metric unit factor");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kv::screens::WindowRegistry::instance().close(kv::lcca::kInitialPageName);
        QApplication::processEvents();
        metric(c.metric);
        raw("InitialUnit", 1, 1, Variant(), Variant(c.unit));
        raw("InitialQuantity", 1, 1, Variant(50.0), Variant("50"));
        if (c.pageOpen) ASSERT_NE(open(kv::lcca::kInitialPageName), nullptr);
        loseUnitPairs();
        dialogs_.calls.clear();
        c.gesture();
        QApplication::processEvents();
        expectToldOnce(c.told);
        EXPECT_DOUBLE_EQ(rvalue("InitialQuantity", 1, 1).toDoubleOr(-1), 50);
        EXPECT_EQ(svalue("InitialQuantity", 1, 1), "50");
        EXPECT_EQ(svalue("InitialUnit", 1, 1), c.unit) << "the quantity keeps its unit";
        restoreUnitPairs();
    }
}

// The disk fills up as a row is deleted: the user is told, and every row of the page (and of the
// page that keeps row for row with it) stays where it was.
class CostRowsOnAFullDiskTest : public CostFailuresTest {
  protected:
    kvtest::DiskFaults faults;  // before the fixture opens the work file
};

TEST_F(CostRowsOnAFullDiskTest, ARowTheDiskCannotDeleteIsToldAndKept) {
    const struct {
        const char* page;
        int itemColumn;
        const char* item;     // the variable of that column
        const char* partner;  // the list that keeps row for row with it; nullptr: none
    } cases[] = {
        {kv::lcca::kPavementPageName, 1, "LayerType", "InitialItem"},
        {kv::lcca::kInitialPageName, 0, "InitialItem", "LayerType"},
        {kv::lcca::kRehabPageName, 0, "RehabItem", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        for (int row : {2, 3}) {
            put(c.item, row, 1, "Item " + std::to_string(row));
            if (c.partner) put(c.partner, row, 1, "Partner " + std::to_string(row));
        }
        CostPage* page = open(c.page);
        ASSERT_NE(page, nullptr);
        page->grid()->Refresh();
        QApplication::processEvents();
        // The header of row 2 selects the row; Delete asks, and the disk is full.
        QHeaderView* rows = page->grid()->verticalHeader();
        QTest::mouseClick(
            rows->viewport(), Qt::LeftButton, {},
            QPoint(rows->width() / 2, rows->sectionViewportPosition(1) + rows->sectionSize(1) / 2));
        QApplication::processEvents();
        dialogs_.calls.clear();
        dialogs_.answers.push_back(kv::sys::Answer::Yes);
        faults.FillDisk(kv::store::WorkFilePath());
        QTest::keyClick(page->grid(), Qt::Key_Delete);
        QApplication::processEvents();
        faults.FreeDisk();
        const std::vector<std::string> told = dialogs_.Messages();
        ASSERT_EQ(told.size(), 2u) << ::testing::PrintToString(told);
        EXPECT_EQ(told[0], kv::screens::kMsgDeleteRow);
        EXPECT_EQ(told[1].rfind("Deleting the row failed: database or disk is full", 0), 0u)
            << told[1];
        for (int row : {2, 3}) {
            EXPECT_EQ(shown(c.item, row, 1), "Item " + std::to_string(row));
            if (c.partner) EXPECT_EQ(shown(c.partner, row, 1), "Partner " + std::to_string(row));
        }
        EXPECT_EQ(page->grid()->cellText(2, c.itemColumn).toStdString(), "Item 2");
    }
}

// The description and the totals of the two cost pages only show values: grey and read-only,
// and Tab passes them by on its way from the buttons into the grid and back.
TEST_F(CostFailuresTest, TheShownBoxesAreGreyReadOnlyAndPassedByTab) {
    const struct {
        const char* page;
        std::vector<const char*> shownBoxes;
    } cases[] = {
        {kv::lcca::kInitialPageName, {"PavDesc", "ItemTotal2"}},
        {kv::lcca::kRehabPageName, {"PavDesc", "ItemTotal4", "PrWorthTotal4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        CostPage* page = open(c.page);
        ASSERT_NE(page, nullptr);
        for (const char* name : c.shownBoxes) {
            QLineEdit* shownBox = box(page, name);
            ASSERT_NE(shownBox, nullptr) << name;
            EXPECT_TRUE(shownBox->isReadOnly()) << name;
            EXPECT_EQ(shownBox->palette().color(QPalette::Base), kv::screens::WindowGrey()) << name;
        }
        for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            clickInto(page->button("PrevPage"));
            std::vector<std::string> passed;
            for (int press = 0; press < 6 && QApplication::focusWidget() != page->grid(); ++press) {
                QTest::keyClick(QApplication::focusWidget(), key);
                QApplication::processEvents();
                passed.push_back(QApplication::focusWidget()->objectName().toStdString());
            }
            EXPECT_EQ(QApplication::focusWidget(), page->grid())
                << ::testing::PrintToString(passed);
            for (const char* name : c.shownBoxes) {
                EXPECT_EQ(std::count(passed.begin(), passed.end(), std::string(name)), 0)
                    << name << " takes the cursor: " << ::testing::PrintToString(passed);
            }
        }
    }
}

}  // namespace
