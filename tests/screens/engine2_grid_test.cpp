// Grid binding: bookmarks, cell reads and writes with their checks, row deletion, output
// columns, keys.
#include <QTest>

#include "engine2_fixture.h"
#include "platform/vb/convert.h"
#include "screens/value_lists.h"

using kv::screens::Grid;
using kv::screens::WindowRegistry;
using kv::vb::Null;
using kv::vb::Variant;
using kvtest::FixtureGridScreen;
using kvtest::kLayerColumns;

namespace {

// Registers factories for both fixture grids: the layer grid has 6 rows with column 0 taking text,
// and the cost grid has 5 rows with column 1 taking text.
class GridTest : public kvtest::Engine2Test {
  protected:
    void SetUp() override {
        Engine2Test::SetUp();
        auto& reg = WindowRegistry::instance();
        reg.registerWindow("E2Grid",
                           [] { return new FixtureGridScreen("E2Grid", kLayerColumns, 6, 0); });
        reg.registerWindow("E2Cost", [] {
            return new FixtureGridScreen("E2Cost", {"E2QTY", "E2UNIT"}, 5, 1);
        });
    }
    // Loads the form, sets its hidden Dim2 and only then shows it. The cost tests pass "1" to work
    // on the Dim2-1 rows, and an empty text selects rows without a second index.
    FixtureGridScreen* Show(const char* name, const char* dim2 = "") {
        auto* f = static_cast<FixtureGridScreen*>(WindowRegistry::instance().load(name));
        f->hiddenText("Dim2")->setText(dim2);
        WindowRegistry::instance().show(name);
        Pump();
        return f;
    }
    std::string Text(const Variant& v) { return v.isNull() ? "<null>" : v.toString(); }
};

// Null as start with offset 0 or 1 gives the first row, and with -1 the last. Going past either
// end gives Null, e.g. 2 + 4 = 6 is the last row, but 2 + 5 = 7 is past a 6-row grid. With 0 rows
// every answer is Null, and a text start such as "4" counts as a number.
TEST(BookmarkTest, RelativeBookmarks) {
    struct Case {
        Variant start;
        long offset;
        long rows;
        Variant expected;
    };
    const Case cases[] = {
        {Variant(3), -1, 6, Variant(2)},
        {Variant(1), -1, 6, Null},
        {Null, 0, 6, Variant(1)},
        {Null, 1, 6, Variant(1)},
        {Null, -1, 6, Variant(6)},
        {Variant(6), 1, 6, Null},
        {Variant(2), 3, 6, Variant(5)},
        {Variant(2), 4, 6, Variant(6)},
        {Variant(2), 5, 6, Null},
        {Null, -1, 0, Null},
        {Null, 0, 0, Null},
        {Variant("4"), -2, 6, Variant(2)},
    };
    for (const Case& c : cases) {
        const Variant got = kv::screens::RelativeBookmark(c.start, c.offset, c.rows);
        // Whether the result is Null is checked first; values are compared only when both are set.
        EXPECT_EQ(got.isNull(), c.expected.isNull())
            << "start " << (c.start.isNull() ? "Null" : c.start.toString()) << " offset "
            << c.offset;
        if (!c.expected.isNull() && !got.isNull()) {
            EXPECT_EQ(got.toDouble(), c.expected.toDouble());
        }
    }
}

TEST_F(GridTest, OnGridEventAnswersPositionFromTheGridRowCount) {
    FixtureGridScreen* f = Show("E2Grid");
    Variant bm;
    long pos = -1;
    // Bookmark 6 plus 1 runs past the 6 rows, so the bookmark comes back Null with position 0; a
    // Null bookmark with offset -1 answers position 6, the last row.
    kv::screens::OnGridEvent(*f, Variant(6), 1, bm, pos);
    EXPECT_TRUE(bm.isNull());
    EXPECT_EQ(pos, 0);
    kv::screens::OnGridEvent(*f, Null, -1, bm, pos);
    EXPECT_EQ(pos, 6);
    // The grid navigates through the same answer: Enter on the last column of row 1 moves to
    // the first column of row 2; on the last row it stays.
    f->grid->setCurrentCell(1, kLayerColumns.size() - 1);
    f->grid->moveToNextCell();
    EXPECT_EQ(f->grid->bookmark().toDouble(), 2);
    EXPECT_EQ(f->grid->col(), 0);
    f->grid->setCurrentCell(6, kLayerColumns.size() - 1);
    f->grid->moveToNextCell();
    EXPECT_EQ(f->grid->bookmark().toDouble(), 6);
}

// Formats shown: "#,##0.0" gives 4.0 as "4.0", and "#,##0" gives 18000 as "18,000". In metric, 4
// in shows as 4 × 25.4 = 101.6, and an entry of 203.2 is stored as 203.2 / 25.4 = 8.0.
TEST_F(GridTest, CellsShowTheStoreInTheUnitSystemInForce) {
    Put("EXISTLT", 2, Null, Variant(4.0));
    Put("E2LOAD", 2, Null, Variant(18000.0));
    Put("EXISTMAT", 2, Null, Null, Variant("Granular Subbase"));
    FixtureGridScreen* f = Show("E2Grid");
    EXPECT_EQ(f->grid->cellText(2, 1), "4.0");
    EXPECT_EQ(f->grid->cellText(2, 4), "18,000");
    EXPECT_EQ(f->grid->cellText(2, 0), "Granular Subbase");
    // Row 1 has no value, so its cell is blank rather than "0.0".
    EXPECT_EQ(f->grid->cellText(1, 1), "");
    kv::store::MetricFlag = -1;
    f->grid->Refresh();
    EXPECT_EQ(f->grid->cellText(2, 1), "101.6");
    // A metric entry is stored in English units.
    ASSERT_TRUE(f->grid->editCell(3, 1, "203.2"));
    EXPECT_NEAR(R("EXISTLT", 3).toDouble(), 8.0, 1e-9);
}

TEST_F(GridTest, EditedCellsAreCheckedBeforeTheyAreWritten) {
    FixtureGridScreen* f = Show("E2Grid");
    struct Case {
        int column;
        const char* text;
        bool written;
        const char* message;  // "" = none
        const char* title;
    };
    // A rejected edit raises exactly one message: "Value" for text that is not a number, and
    // "Karvel" for a number out of range. EXISTLT's range is 0 to 20 and E2LOAD's is 1000 to
    // 50000, so 25, 60,000 and 999 fail, while the bounds 0 and 20 pass.
    const Case cases[] = {
        {1, "abc", false, "Please enter valid numeric value.", "Value"},
        {4, "1,5000", false, "Please enter valid numeric value.", "Value"},  // a decimal comma
        {0, "Crushed Stone Base", true, "", ""},  // the exempt column takes text
        {1, "25", false, "Warning: Input out of range. Enter value between 0 and 20", "Karvel"},
        {1, "20", true, "", ""},     // a bound is accepted
        {1, "0", true, "", ""},      // 0 is a real bound
        {4, "1,500", true, "", ""},  // digit grouping read whole (1,500 >= 1,000)
        {4, "60,000", false, "Warning: Input out of range. Enter value between 1000 and 50000",
         "Karvel"},
        {4, "999", false, "Warning: Input out of range. Enter value between 1000 and 50000",
         "Karvel"},
        {1, "", true, "", ""},  // an empty text passes both checks
    };
    // The cases run in order on the same row 1, so each store check below sees the last accepted
    // write of its column.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dialogs().calls.clear();
        const QString before = f->grid->cellText(1, c.column);
        const bool written = f->grid->editCell(1, c.column, c.text);
        EXPECT_EQ(written, c.written);
        if (*c.message) {
            ASSERT_EQ(dialogs().calls.size(), 1u);
            EXPECT_EQ(dialogs().calls[0].text, c.message);
            EXPECT_EQ(dialogs().calls[0].title, c.title);
            EXPECT_EQ(f->grid->cellText(1, c.column), before) << "the old value is shown again";
        } else {
            EXPECT_TRUE(dialogs().calls.empty());
        }
    }
    // EXISTLT row 1 ends Null because its last accepted edit was the empty text, after 20 was
    // written. E2LOAD keeps 1,500 read as 1500.
    EXPECT_EQ(S("EXISTMAT", 1).toString(), "Crushed Stone Base");
    EXPECT_EQ(R("E2LOAD", 1).toDouble(), 1500);
    EXPECT_TRUE(R("EXISTLT", 1).isNull());
    EXPECT_TRUE(kv::store::ProjectChanged);
}

// The range check runs only while the field-changed flag is set, and it clears that flag when it
// does. 25 passes with the flag off and is cancelled with it on.
TEST_F(GridTest, RangeCheckRunsOnlyForAChangedCell) {
    FixtureGridScreen* f = Show("E2Grid");
    QString text = "25";
    bool cancel = false;
    f->setFieldChanged(false);
    kv::screens::ValidateGridCell(*f, 1, text, cancel, -1);
    EXPECT_FALSE(cancel);
    f->setFieldChanged(true);
    kv::screens::ValidateGridCell(*f, 1, text, cancel, -1);
    EXPECT_TRUE(cancel);
    EXPECT_FALSE(f->fieldChanged()) << "the range check clears the flag";
    // The cost pages' range check has no numeric test.
    cancel = false;
    text = "abc";
    f->setFieldChanged(true);
    kv::screens::ValidateGridCellRange(*f, 1, text, cancel);
    EXPECT_FALSE(cancel);
}

// With thickness 4, drainage 1 and coefficient 0.44 in row 1, the output is 4 × 1 × 0.44 = 1.76.
// It is stored, shown with "0.00", and only row 1 changes.
TEST_F(GridTest, WrittenCellRecalculatesItsRowOutputs) {
    FixtureGridScreen* f = Show("E2Grid");
    ASSERT_TRUE(f->grid->editCell(1, 1, "4"));
    ASSERT_TRUE(f->grid->editCell(1, 2, "1"));
    ASSERT_TRUE(f->grid->editCell(1, 3, "0.44"));
    EXPECT_NEAR(R("EXISTEFSN", 1).toDouble(), 1.76, 1e-9);
    EXPECT_EQ(f->grid->cellText(1, 5), "1.76");
    EXPECT_TRUE(R("EXISTEFSN", 2).isNull()) << "other rows are left alone";
    // The output column is not editable.
    EXPECT_FALSE(f->grid->editCell(1, 5, "9"));
}

// Row 1 holds an output of 0, so it is recomputed to 2 × 1 × 0.4 = 0.8. Row 2 has inputs but a
// Null output, so it stays Null.
TEST_F(GridTest, RecalcGridScreenOutputsComputesRowsThatHoldAnOutput) {
    FixtureGridScreen* f = Show("E2Grid");
    for (int r : {1, 2}) {
        Put("EXISTLT", r, Null, Variant(2.0 * r));
        Put("EXISTDC", r, Null, Variant(1.0));
        Put("ACSURFLC", r, Null, Variant(0.4));
    }
    Put("EXISTEFSN", 1, Null, Variant(0.0));  // holds an (out-of-date) output
    kv::screens::RecalcGridScreenOutputs(*f);
    EXPECT_NEAR(R("EXISTEFSN", 1).toDouble(), 0.8, 1e-9);
    EXPECT_TRUE(R("EXISTEFSN", 2).isNull()) << "a row without an output is filled by its own write";
}

struct DeleteCase {
    const char* label;
    long row;
    // EXISTLT values of rows 1..6 before and after (nullopt = empty).
    std::vector<std::optional<double>> before, after;
};

// Deleting row n gives each row r ≥ n the old row r + 1 and empties row 6. For example, deleting
// row 2 of {1,2,3,_,5,_} gives {1,3,_,5,_,_}. An empty cell moves as an empty cell, and a 0 moves
// as a value.
TEST_F(GridTest, DeletingARowMovesTheRowsBelowUpTogether) {
    using O = std::optional<double>;
    const O e;
    const DeleteCase cases[] = {
        {"middle row", 2, {1, 2, 3, e, 5, e}, {1, 3, e, 5, e, e}},
        {"first row", 1, {1, 2, 3, 4, 5, 6}, {2, 3, 4, 5, 6, e}},
        {"last row", 6, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, e}},
        {"row with an empty cell above a zero", 1, {e, 0, 7, e, e, e}, {0, 7, e, e, e, e}},
        {"empty row", 3, {1, 2, e, 4, e, e}, {1, 2, 4, e, e, e}},
    };
    FixtureGridScreen* f = Show("E2Grid");
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.label);
        for (int r = 1; r <= 6; ++r) {
            const O v = c.before[r - 1];
            Put("EXISTLT", r, Null, v ? Variant(*v) : Null);
            // A second column moves with the first: its value names the old row; an output of 0
            // and a text column too.
            Put("E2LOAD", r, Null, Variant(1000.0 * r));
            // Row 2's output is 0, to check that a zero output moves with its row rather than
            // being dropped.
            Put("EXISTEFSN", r, Null, Variant(r == 2 ? 0.0 : 0.1 * r));
            Put("EXISTMAT", r, Null, Null, Variant("M" + std::to_string(r)));
        }
        // One Yes answer is scripted for the single confirmation each deletion asks.
        dialogs().answers = {kv::sys::Answer::Yes};
        ASSERT_TRUE(f->grid->deleteRow(c.row));
        ASSERT_EQ(dialogs().calls.size(), 1u);
        EXPECT_EQ(dialogs().calls.back().text, "Do you want to delete this row?");
        EXPECT_EQ(dialogs().calls.back().title, "Delete");
        dialogs().calls.clear();
        for (int r = 1; r <= 6; ++r) {
            const O want = c.after[r - 1];
            const Variant got = R("EXISTLT", r);
            EXPECT_EQ(got.isNull(), !want.has_value()) << "row " << r;
            if (want && !got.isNull()) {
                EXPECT_EQ(got.toDouble(), *want) << "row " << r;
            }
            // The other columns of the same row come from the same old row.
            const int old = r < c.row ? r : r + 1;
            if (old <= 6) {
                EXPECT_EQ(R("E2LOAD", r).toDouble(), 1000.0 * old) << "row " << r;
                EXPECT_EQ(S("EXISTMAT", r).toString(), "M" + std::to_string(old));
                EXPECT_NEAR(R("EXISTEFSN", r).toDouble(), old == 2 ? 0.0 : 0.1 * old, 1e-12);
            } else {
                EXPECT_TRUE(R("E2LOAD", r).isNull());
                EXPECT_TRUE(S("EXISTMAT", r).isNull());
                EXPECT_TRUE(R("EXISTEFSN", r).isNull());
            }
        }
    }
}

// No keeps every value. Yes on row 2 of the Dim2-1 cost grid turns {11,21,31,41,51} into
// {11,31,41,51,_}, clears E2UNIT there too, and leaves the Dim2-2 rows as they were.
TEST_F(GridTest, DeletingARowLeavesOtherSecondIndexesAndAnsweringNoKeepsAll) {
    for (int r = 1; r <= 5; ++r) {
        for (int d : {1, 2}) {
            Put("E2QTY", r, d, Variant(10.0 * r + d));
            Put("E2UNIT", r, d, Null, Variant("sq yd"));
        }
    }
    // AddProjectRows makes no EXISTLT row with a second index, so this one is inserted directly,
    // since Put only updates existing rows.
    work().Execute("INSERT INTO Project (Name, Dim1, Dim2, RValue) VALUES ('EXISTLT', 3, 1, 99)");
    Put("EXISTLT", 3, Null, Variant(3.0));
    Put("EXISTLT", 4, Null, Variant(4.0));

    FixtureGridScreen* cost = Show("E2Cost", "1");
    dialogs().answers = {kv::sys::Answer::No};
    EXPECT_FALSE(cost->grid->deleteRow(2));
    EXPECT_EQ(R("E2QTY", 2, 1).toDouble(), 21);

    dialogs().answers = {kv::sys::Answer::Yes};
    EXPECT_TRUE(cost->grid->deleteRow(2));
    const double expect1[] = {11, 31, 41, 51};
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(R("E2QTY", r, 1).toDouble(), expect1[r - 1]);
    EXPECT_TRUE(R("E2QTY", 5, 1).isNull());
    EXPECT_TRUE(S("E2UNIT", 5, 1).isNull());
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(R("E2QTY", r, 2).toDouble(), 10.0 * r + 2);

    // A screen with an empty Dim2 never touches rows that carry a second index.
    FixtureGridScreen* layers = Show("E2Grid");
    dialogs().answers = {kv::sys::Answer::Yes};
    // Row 3 takes old row 4's 4.0, while the row at Dim1 3, Dim2 1 keeps 99.
    EXPECT_TRUE(layers->grid->deleteRow(3));
    EXPECT_EQ(R("EXISTLT", 3).toDouble(), 4.0);
    EXPECT_EQ(R("EXISTLT", 3, 1).toDouble(), 99.0);
}

// Numeric gaps close up, and a numeric 0 counts as empty here: {1,_,3,0,5,_} becomes
// {1,3,5,_,_,_}. For the text column, "" is dropped while the text "0" is kept and moves up to row
// 1.
TEST_F(GridTest, OpenProjectArrayRecordsClosesGapsOfOneVariable) {
    const Variant v[] = {Variant(1.0), Null, Variant(3.0), Variant(0.0), Variant(5.0), Null};
    for (int r = 1; r <= 6; ++r) Put("EXISTLT", r, Null, v[r - 1]);
    Put("EXISTMAT", 1, Null, Null, Variant(""));
    Put("EXISTMAT", 2, Null, Null, Variant("0"));  // the text "0" is a value
    kv::screens::OpenProjectArrayRecords("EXISTLT", Null);
    kv::screens::OpenProjectArrayRecords("EXISTMAT", Null);
    const double want[] = {1, 3, 5};
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(R("EXISTLT", r).toDouble(), want[r - 1]);
    for (int r = 4; r <= 6; ++r) EXPECT_TRUE(R("EXISTLT", r).isNull());
    EXPECT_EQ(S("EXISTMAT", 1).toString(), "0");
    EXPECT_TRUE(S("EXISTMAT", 2).isNull());
}

// Moving the current cell sets solveForField to that column's variable. Return moves from column 4
// to 5, and F4 leaves the column alone.
TEST_F(GridTest, EventsKeepTheScreenStateAsTheHelpButtonNeedsIt) {
    FixtureGridScreen* f = Show("E2Grid");
    f->grid->setFocus();
    f->grid->setCurrentCell(2, 1);
    EXPECT_EQ(f->solveForField(), "EXISTLT");
    f->grid->setCurrentCell(2, 4);
    EXPECT_EQ(f->solveForField(), "E2LOAD");
    // Enter moves to the next cell; F4 does nothing.
    QTest::keyClick(f->grid, Qt::Key_Return);
    EXPECT_EQ(f->grid->col(), 5);
    QTest::keyClick(f->grid, Qt::Key_F4);
    EXPECT_EQ(f->grid->col(), 5);
    // The grid becomes the screen's last field when it gets the focus.
    f->grid->clearFocus();
    f->setFocusTo(f->grid);
    Pump();
    // Giving the grid focus makes the form's current field index that of the control named "Grid".
    EXPECT_EQ(kv::screens::FormFieldIndex(*f), f->controlIndex("Grid"));
    // F1 presses the help button, from the grid and from an open cell editor.
    QTest::keyClick(f->grid, Qt::Key_F1);
    Pump();
    EXPECT_EQ(f->helpPresses, 1);
    f->setFocusTo(f->grid);
    f->grid->setCurrentCell(1, 1);
    f->grid->edit(f->grid->currentIndex());
    auto* editor = f->grid->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_F1);
    Pump();
    EXPECT_EQ(f->helpPresses, 2);
}

// Items are kept in the order appended, and ClearValueItems empties a column's list.
// FillGridValueListCustom fills column 0 from the LDLayerMat list in the order checked below.
TEST_F(GridTest, ValueListsFeedTheDropDownOfAColumn) {
    FixtureGridScreen* f = Show("E2Grid");
    f->grid->AppendValueItem(0, "Granular Subbase");
    f->grid->AppendValueItem(0, "Cement Fly Ash");
    EXPECT_EQ(f->grid->valueItems(0), (QStringList{"Granular Subbase", "Cement Fly Ash"}));
    f->grid->ClearValueItems(0);
    EXPECT_TRUE(f->grid->valueItems(0).isEmpty());
    // The engine's list fillers reach the grid's columns.
    kv::screens::FillGridValueListCustom(*f, 0, "LDLayerMat");
    EXPECT_EQ(f->grid->valueItems(0), (QStringList{"Cement Fly Ash", "Graded Stone Base",
                                                   "Crushed Stone Base", "Granular Subbase"}));
    f->grid->ClearValueItems(0);
    // An editor opened on a listed column is a drop-down with the items.
    f->grid->AppendValueItem(0, "Granular Subbase");
    f->grid->setCurrentCell(1, 0);
    f->grid->edit(f->grid->currentIndex());
    auto* combo = f->grid->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 1);
    combo->setCurrentText("Granular Subbase");
    QTest::keyClick(combo, Qt::Key_Return);
    Pump();
    EXPECT_EQ(S("EXISTMAT", 1).toString(), "Granular Subbase");
}

}  // namespace
