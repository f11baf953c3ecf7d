// List maintenance on a fixture custom database: choosing, editing, adding, deleting, restoring
// and sorting lists, with list names and values that hold an apostrophe and a '*'.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <filesystem>
#include <functional>

#include "platform/db/database.h"
#include "platform/sys/dialogs.h"
#include "screens/field_protocol.h"
#include "shell/list_maintenance.h"
#include "store/globals.h"
#include "support/gestures.h"
#include "support/temp_dir.h"
#include "support/waits.h"

namespace {

using kv::db::Database;
using kv::shell::ListMaintenancePage;
using kv::shell::ListRow;
using kv::sys::Answer;
using kv::sys::ScopedDialogs;
using kv::sys::ScriptedDialogs;
using kv::vb::Null;
using kv::vb::Variant;

namespace fs = std::filesystem;

// Fixture lists; each goes into ValueDefault and Value.
struct FixtureRow {
    // One list entry: Name is the list's key, Sort its order, Value the entry, and Description the
    // name shown in the chooser.
    const char* name;
    int sort;
    const char* value;
    const char* description;
};
// Shoulder's Sorts leave a gap (1, 2, 7), so the highest is 7 and Add Item's next value is 8, not
// the row count plus one. The apostrophes and the '*' test quoting and pattern handling.
// SizeXGrade sits beside Size * Grade so that work on the '*' list can be checked to leave another
// Size list alone.
const FixtureRow kRows[] = {
    {"Shoulder", 1, "Paved", "Shoulder Types"}, {"Shoulder", 2, "Gravel", "Shoulder Types"},
    {"Shoulder", 7, "Turf", "Shoulder Types"},  {"Owner", 1, "State's own", "Owner's Lists"},
    {"Owner", 2, "County", "Owner's Lists"},    {"Star", 1, "A*B", "Size * Grade"},
    {"Star", 2, "C", "Size * Grade"},           {"SizeX", 1, "Big", "SizeXGrade"},
};

class ListsTest : public ::testing::Test {
  protected:
    // Each test gets its own copy of the built lists database. Value and ValueDefault are both
    // emptied and then given the same rows, so the stored lists start equal to their defaults. The
    // page is given a getter returning db_, and fillChooser loads the list names before any test
    // chooses one.
    void SetUp() override {
        path_ = dir_.file("custom.tpl");
        fs::copy_file(fs::path(kvtest::builtProgramDir()) / "DataBase" / "custom.tpl", path_);
        db_ = Database::Open(path_);
        // The table and its column are both named Value, so both are written in brackets.
        db_->Execute("DELETE FROM [Value]");
        db_->Execute("DELETE FROM ValueDefault");
        for (const char* table : {"ValueDefault", "[Value]"}) {
            for (const FixtureRow& r : kRows) {
                db_->Execute(
                    std::string("INSERT INTO ") + table +
                        " (Name, Sort, [Value], Description) VALUES (?, ?, ?, ?)",
                    {Variant(r.name), Variant(r.sort), Variant(r.value), Variant(r.description)});
            }
        }
        page_ = std::make_unique<ListMaintenancePage>(nullptr, [this] { return db_; });
        page_->fillChooser();
    }

    // Reads the list straight from the database in Sort order, with rowid breaking ties between
    // equal Sorts. A Null value comes back as "<null>", so a Null is not confused with an empty
    // string.
    std::vector<std::string> Values(const std::string& description) {
        std::vector<std::string> out;
        auto rs = db_->OpenRecordset(
            "SELECT [Value] FROM [Value] WHERE Description = ? ORDER BY Sort, rowid",
            kv::db::RecordsetType::Snapshot, {Variant(description)});
        for (; !rs->Eof(); rs->MoveNext()) {
            const Variant v = rs->Field("Value");
            out.push_back(v.isNull() ? "<null>" : v.toString());
        }
        return out;
    }

    // Column 2 is the value; column 0 holds the list's key and column 1 the Sort Order.
    std::vector<std::string> GridValues() {
        std::vector<std::string> out;
        for (int r = 0; r < page_->model()->rowCount(); ++r) {
            out.push_back(page_->model()->index(r, 2).data().toString().toStdString());
        }
        return out;
    }

    // Choose acts like picking an entry from the chooser's list, and Type like typing into its
    // edit field. The page handles the two through different slots.
    void Choose(const QString& text) {
        page_->chooser()->setEditText(text);
        page_->chooseList();
    }
    void Type(const QString& text) {
        page_->chooser()->setEditText(text);
        page_->chooserTyped();
    }
    // The four buttons must always share one state; each call checks that, and returns it.
    bool ButtonsEnabled() {
        const bool a = page_->addButton()->isEnabled();
        EXPECT_EQ(a, page_->deleteButton()->isEnabled());
        EXPECT_EQ(a, page_->restoreButton()->isEnabled());
        EXPECT_EQ(a, page_->sortButton()->isEnabled());
        return a;
    }
    // Selects on the value column, since deleteItem acts on the current row.
    void SelectRow(int row) { page_->grid()->setCurrentIndex(page_->model()->index(row, 2)); }

    kvtest::TempDir dir_;
    std::string path_;
    std::shared_ptr<Database> db_;
    std::unique_ptr<ListMaintenancePage> page_;
    ScriptedDialogs dialogs_;
    ScopedDialogs scope_{&dialogs_};
};

// The chooser lists each distinct Description once. The entries are sorted here because the test
// does not fix the chooser's own order. Until something is chosen, the grid is empty and the
// buttons are off.
TEST_F(ListsTest, ChooserListsEveryDescription) {
    QStringList entries;
    for (int i = 0; i < page_->chooser()->count(); ++i) entries << page_->chooser()->itemText(i);
    entries.sort();
    EXPECT_EQ(entries,
              (QStringList{"Owner's Lists", "Shoulder Types", "Size * Grade", "SizeXGrade"}));
    EXPECT_TRUE(page_->chooser()->currentText().isEmpty());
    EXPECT_EQ(page_->model()->rowCount(), 0);
    EXPECT_FALSE(ButtonsEnabled());
}

// A chosen or typed name that equals a list's name, in any case, shows that list and turns the
// buttons on. Any other typed text acts as a pattern and leaves the buttons off.
TEST_F(ListsTest, ChoosingShowsTheListAndSetsTheButtons) {
    struct Case {
        QString text;
        bool typed;
        std::vector<std::string> grid;
        bool buttons;
    };
    const std::vector<Case> cases = {
        {"Shoulder Types", false, {"Paved", "Gravel", "Turf"}, true},
        {"shoulder types", true, {"Paved", "Gravel", "Turf"}, true},
        {"Owner's Lists", false, {"State's own", "County"}, true},
        {"Owner's Lists", true, {"State's own", "County"}, true},
        // A list whose name holds '*' shows exactly that list, not the pattern's matches.
        {"Size * Grade", false, {"A*B", "C"}, true},
        // Any other text is a pattern: matching rows are shown, the buttons stay off.
        {"Size*", true, {"A*B", "C", "Big"}, false},
        {"Shoulder", true, {}, false},
        {"O'Brien's", true, {}, false},
        {"[", true, {}, false},
        {"", false, {}, false},
        {"", true, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        if (c.typed) {
            Type(c.text);
        } else {
            Choose(c.text);
        }
        std::vector<std::string> grid = GridValues();
        std::vector<std::string> expected = c.grid;
        // The pattern's matches come from two lists, and the test does not fix their order, so
        // both sides are sorted before comparing.
        if (c.text == "Size*") {
            std::sort(grid.begin(), grid.end());
            std::sort(expected.begin(), expected.end());
        }
        EXPECT_EQ(grid, expected);
        EXPECT_EQ(ButtonsEnabled(), c.buttons);
    }
}

// Each setData writes at once. The apostrophe and the '*' arrive in the database unchanged because
// the values are bound as parameters, not spliced into SQL.
TEST_F(ListsTest, GridEditsAreWrittenAtOnceWithBoundValues) {
    Choose("Owner's Lists");
    ASSERT_EQ(page_->model()->rowCount(), 2);
    auto* model = page_->model();
    EXPECT_TRUE(model->setData(model->index(1, 2), "O'Hara's * yard", Qt::EditRole));
    EXPECT_EQ(Values("Owner's Lists"),
              (std::vector<std::string>{"State's own", "O'Hara's * yard"}));
    // Sort Order takes whole numbers only; a refused edit leaves the row as it was.
    EXPECT_FALSE(model->setData(model->index(1, 1), "x", Qt::EditRole));
    EXPECT_FALSE(model->setData(model->index(1, 1), "1.5", Qt::EditRole));
    // Column 0 is the list's key and takes no edit, even an empty one.
    EXPECT_FALSE(model->setData(model->index(0, 0), "", Qt::EditRole));
    // Sort 0 puts this entry before "State's own" (Sort 1), but the grid keeps its order until
    // Sort is pressed.
    EXPECT_TRUE(model->setData(model->index(1, 1), "0", Qt::EditRole));
    // Sort shows the new order.
    page_->sortList();
    EXPECT_EQ(GridValues(), (std::vector<std::string>{"O'Hara's * yard", "State's own"}));
    EXPECT_EQ(Values("Owner's Lists"),
              (std::vector<std::string>{"O'Hara's * yard", "State's own"}));
    // The other lists are untouched.
    EXPECT_EQ(Values("Shoulder Types"), (std::vector<std::string>{"Paved", "Gravel", "Turf"}));
}

// Shoulder's highest Sort is 7, so the new row gets 8. It has a Null value and takes the list's
// Name and Description. The grid selects it as the new last row, row 3.
TEST_F(ListsTest, AddItemAppendsAfterTheHighestSort) {
    Choose("Shoulder Types");
    page_->addItem();
    auto rs =
        db_->OpenRecordset("SELECT Name, Sort, [Value], Description FROM [Value] WHERE Sort = 8",
                           kv::db::RecordsetType::Snapshot);
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Field("Name").toString(), "Shoulder");
    EXPECT_EQ(rs->Field("Description").toString(), "Shoulder Types");
    EXPECT_TRUE(rs->Field("Value").isNull());
    EXPECT_EQ(page_->model()->rowCount(), 4);
    EXPECT_EQ(page_->grid()->currentIndex().row(), 3);

    // A list name with an apostrophe and one with '*' work the same.
    for (const char* list : {"Owner's Lists", "Size * Grade"}) {
        SCOPED_TRACE(list);
        Choose(list);
        const int before = page_->model()->rowCount();
        page_->addItem();
        EXPECT_EQ(page_->model()->rowCount(), before + 1);
        EXPECT_EQ(Values(list).back(), "<null>");
    }
    // Adding to Size * Grade left SizeXGrade as it was.
    EXPECT_EQ(Values("SizeXGrade"), (std::vector<std::string>{"Big"}));
}

// Add Item on a list whose highest Sort Order is already 32767, the largest a Sort Order holds,
// adds nothing and says why; before, the click did nothing without a word. One below, it adds.
TEST_F(ListsTest, AddItemPastTheLargestSortOrderIsTold) {
    // Turf's Sort is raised to the given highest before Shoulder Types is chosen. At 32767 there
    // is no next Sort, so Add Item must refuse with a message; at 32766 the new row takes 32767.
    struct Case {
        const char* what;
        int highest;
        bool added;
    };
    const Case cases[] = {{"the largest Sort Order taken", 32767, false},
                          {"one below it", 32766, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db_->Execute("UPDATE [Value] SET Sort = ? WHERE Description = ? AND [Value] = ?",
                     {Variant(c.highest), Variant("Shoulder Types"), Variant("Turf")});
        Choose("Shoulder Types");
        const int before = page_->model()->rowCount();
        dialogs_.calls.clear();
        // Clicked through the button so that the click's own slot runs, including the message it
        // shows.
        QTest::mouseClick(page_->addButton(), Qt::LeftButton);
        QApplication::processEvents();
        if (c.added) {
            EXPECT_EQ(page_->model()->rowCount(), before + 1);
            // gtest evaluates the streamed front() only when the check fails, that is, when the
            // list is not empty.
            EXPECT_TRUE(dialogs_.Messages().empty()) << dialogs_.Messages().front();
            continue;
        }
        EXPECT_EQ(page_->model()->rowCount(), before);
        EXPECT_EQ(Values("Shoulder Types").size(), 3u);
        ASSERT_EQ(dialogs_.Messages().size(), 1u) << "nothing said";
        const std::string told = dialogs_.Messages().front();
        // The message starts with the page's refused-add text and names the limit.
        EXPECT_EQ(told.rfind(ListMaintenancePage::kFailedAdd, 0), 0u) << told;
        EXPECT_NE(told.find("32767"), std::string::npos) << told;
    }
}

// With no default rows left and both stored rows deleted, the list's Name can come from nowhere
// but the chooser's entry. The test checks that the entry still enables the buttons and that Add
// Item uses it, starting Sort at 1.
TEST_F(ListsTest, AddItemOnAnEmptiedListKeepsTheListsName) {
    // Neither Value nor ValueDefault has rows left: the name comes from the chooser's entry.
    db_->Execute("DELETE FROM ValueDefault WHERE Description = ?", {Variant("Owner's Lists")});
    Choose("Owner's Lists");
    for (int i = 0; i < 2; ++i) {
        SelectRow(0);
        // Each deleteItem asks once and takes the next queued answer, so a Yes is queued before
        // every delete.
        dialogs_.answers.push_back(Answer::Yes);
        page_->deleteItem();
    }
    EXPECT_TRUE(Values("Owner's Lists").empty());
    Choose("Owner's Lists");  // still in the chooser
    EXPECT_TRUE(ButtonsEnabled());
    page_->addItem();
    auto rs = db_->OpenRecordset("SELECT Name, Sort FROM [Value] WHERE Description = ?",
                                 kv::db::RecordsetType::Snapshot, {Variant("Owner's Lists")});
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Field("Name").toString(), "Owner");
    EXPECT_EQ(rs->Field("Sort").toDouble(), 1);
    // Typed, an emptied list does not enable the buttons.
    db_->Execute("DELETE FROM [Value] WHERE Description = ?", {Variant("Owner's Lists")});
    Type("Owner's Lists");
    EXPECT_FALSE(ButtonsEnabled());
}

// The added rows give Gravel three times: two share Sort 2 and one has Sort 9. In grid order this
// is Paved, Gravel, Gravel, Turf, Gravel. Deleting row 1 must remove that single row, not every
// row with its Sort and Value.
TEST_F(ListsTest, DeleteItemRemovesExactlyTheSelectedRow) {
    // Two rows sharing the selected row's Sort and Value with it.
    db_->Execute("INSERT INTO [Value] (Name, Sort, [Value], Description) VALUES (?, ?, ?, ?)",
                 {Variant("Shoulder"), Variant(2), Variant("Gravel"), Variant("Shoulder Types")});
    db_->Execute("INSERT INTO [Value] (Name, Sort, [Value], Description) VALUES (?, ?, ?, ?)",
                 {Variant("Shoulder"), Variant(9), Variant("Gravel"), Variant("Shoulder Types")});
    Choose("Shoulder Types");
    ASSERT_EQ(GridValues(),
              (std::vector<std::string>{"Paved", "Gravel", "Gravel", "Turf", "Gravel"}));

    SelectRow(1);
    // Answering No deletes nothing; the question's text, title, buttons, icon and default button
    // are checked here.
    dialogs_.answers.push_back(Answer::No);
    page_->deleteItem();
    EXPECT_EQ(Values("Shoulder Types").size(), 5u);
    ASSERT_EQ(dialogs_.calls.size(), 1u);
    EXPECT_EQ(dialogs_.calls[0].text, "Are you sure you want to delete this item?");
    EXPECT_EQ(dialogs_.calls[0].title, "Confirmation");
    EXPECT_EQ(dialogs_.calls[0].buttons, kv::sys::Buttons::YesNo);
    EXPECT_EQ(dialogs_.calls[0].icon, kv::sys::Icon::Question);
    EXPECT_EQ(dialogs_.calls[0].defaultButton, 1);  // No is the default

    SelectRow(1);
    dialogs_.answers.push_back(Answer::Yes);
    page_->deleteItem();
    EXPECT_EQ(Values("Shoulder Types"),
              (std::vector<std::string>{"Paved", "Gravel", "Turf", "Gravel"}));
    // After a delete, the grid is reloaded from what is stored.
    EXPECT_EQ(GridValues(), Values("Shoulder Types"));

    // A value with an apostrophe and '*' is deleted like any other.
    Choose("Size * Grade");
    SelectRow(0);
    dialogs_.answers.push_back(Answer::Yes);
    page_->deleteItem();
    EXPECT_EQ(Values("Size * Grade"), (std::vector<std::string>{"C"}));
    EXPECT_EQ(Values("SizeXGrade"), (std::vector<std::string>{"Big"}));
}

// The chosen list is changed twice before the restore: an added Null row and an edited first
// value. SizeXGrade is edited directly in SQL, so the test can check that the restore never
// touches it.
TEST_F(ListsTest, RestoreDefaultsReplacesOnlyTheChosenList) {
    Choose("Size * Grade");
    page_->addItem();
    auto* model = page_->model();
    EXPECT_TRUE(model->setData(model->index(0, 2), "changed", Qt::EditRole));
    db_->Execute("UPDATE [Value] SET [Value] = 'edited' WHERE Description = 'SizeXGrade'");

    // No keeps every change, including the added Null row.
    dialogs_.answers.push_back(Answer::No);
    page_->restoreDefaults();
    EXPECT_EQ(Values("Size * Grade"), (std::vector<std::string>{"changed", "C", "<null>"}));

    dialogs_.answers.push_back(Answer::Yes);
    page_->restoreDefaults();
    EXPECT_EQ(dialogs_.calls.back().text,
              "Are you sure you want to restore defaults for this item?");
    EXPECT_EQ(Values("Size * Grade"), (std::vector<std::string>{"A*B", "C"}));
    EXPECT_EQ(GridValues(), (std::vector<std::string>{"A*B", "C"}));
    // The '*' in the name did not reach the list it would match as a pattern.
    EXPECT_EQ(Values("SizeXGrade"), (std::vector<std::string>{"edited"}));

    // An apostrophe in the name.
    Choose("Owner's Lists");
    // model is the same object after another list is chosen, so this edit goes to Owner's Lists'
    // first row.
    model->setData(model->index(0, 2), "x", Qt::EditRole);
    dialogs_.answers.push_back(Answer::Yes);
    page_->restoreDefaults();
    EXPECT_EQ(Values("Owner's Lists"), (std::vector<std::string>{"State's own", "County"}));

    // A list without default rows ends up empty.
    db_->Execute("DELETE FROM ValueDefault WHERE Description = 'Shoulder Types'");
    Choose("Shoulder Types");
    dialogs_.answers.push_back(Answer::Yes);
    page_->restoreDefaults();
    EXPECT_TRUE(Values("Shoulder Types").empty());
}

// Reset clears only the chosen text and the grid; the chooser keeps all four list names.
TEST_F(ListsTest, ResetEmptiesTheChooserAndTheGrid) {
    Choose("Shoulder Types");
    ASSERT_EQ(page_->model()->rowCount(), 3);
    page_->resetPage();
    EXPECT_TRUE(page_->chooser()->currentText().isEmpty());
    EXPECT_EQ(page_->model()->rowCount(), 0);
    EXPECT_FALSE(ButtonsEnabled());
    EXPECT_EQ(page_->chooser()->count(), 4);
}

// A custom database that refuses a write (a full disk, a file made read-only meanwhile) loses
// nothing silently: the user is told the list was not changed, and the grid shows what is stored.
TEST_F(ListsTest, AFailedWriteIsToldAndTheGridShowsWhatIsStored) {
    // Each case puts a BEFORE trigger on Value that aborts one kind of statement, then performs
    // one gesture. The page must show an exclamation message with the given text. Afterwards, both
    // the database and the grid must still hold the three original entries.
    struct Case {
        const char* what;
        const char* refused;  // the statement the database refuses
        std::function<void()> gesture;
        const char* message;
    };
    const Case cases[] = {
        {"edit", "UPDATE",
         [this] {
             page_->grid()->setFocus();
             SelectRow(1);
             QTest::keyClick(page_->grid(), Qt::Key_F2);
             QWidget* editor = QApplication::focusWidget();
             ASSERT_NE(editor, nullptr);
             ASSERT_NE(editor, page_->grid());
             QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(editor, "Cobbles");
             QTest::keyClick(editor, Qt::Key_Return);
         },
         "The change could not be saved in the list: a trigger of the database refused the "
         "change."},
        {"add", "INSERT", [this] { QTest::mouseClick(page_->addButton(), Qt::LeftButton); },
         "The item could not be added to the list: a trigger of the database refused the change."},
        {"delete", "DELETE",
         [this] {
             SelectRow(1);
             dialogs_.answers.push_back(Answer::Yes);
             QTest::mouseClick(page_->deleteButton(), Qt::LeftButton);
         },
         "The item could not be deleted from the list: a trigger of the database refused the "
         "change."},
        {"restore", "DELETE",
         [this] {
             dialogs_.answers.push_back(Answer::Yes);
             QTest::mouseClick(page_->restoreButton(), Qt::LeftButton);
         },
         "The defaults of the list could not be restored: a trigger of the database refused the "
         "change."},
        {"restore, the copy of the defaults refused after the list was emptied", "INSERT",
         [this] {
             dialogs_.answers.push_back(Answer::Yes);
             QTest::mouseClick(page_->restoreButton(), Qt::LeftButton);
         },
         "The defaults of the list could not be restored: a trigger of the database refused the "
         "change."},
    };
    // Key clicks reach the grid's editors only while the page is the active window.
    page_->show();
    page_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page_.get(), kvtest::kEventTimeoutMs));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The trigger is created before the list is chosen, so loading the list is not affected:
        // only SELECTs run then.
        db_->Execute(std::string("CREATE TRIGGER Refuse BEFORE ") + c.refused +
                     " ON [Value] BEGIN SELECT RAISE(ABORT, 'refused by the test'); END");
        page_->chooser()->setFocus();
        Choose("Shoulder Types");
        dialogs_.calls.clear();
        c.gesture();
        // The editor commits, and tells, through the event loop: wait for the message itself.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return !dialogs_.calls.empty() &&
                       dialogs_.calls.back().icon == kv::sys::Icon::Exclamation;
            },
            kvtest::kEventTimeoutMs));
        // Dropped at once so that the next case can create a trigger of the same name.
        db_->Execute("DROP TRIGGER Refuse");
        ASSERT_FALSE(dialogs_.calls.empty());
        const auto& told = dialogs_.calls.back();
        EXPECT_EQ(told.text, c.message);
        EXPECT_EQ(told.icon, kv::sys::Icon::Exclamation);
        // In the last case the restore's DELETE ran before the refused INSERT. All three entries
        // still being stored shows that the delete did not stay.
        EXPECT_EQ(Values("Shoulder Types"), (std::vector<std::string>{"Paved", "Gravel", "Turf"}));
        EXPECT_EQ(GridValues(), Values("Shoulder Types"));
    }
}

// A Sort Order typed that no list entry can take is refused and told, as a grid tells an entry it
// refuses, and the cell keeps its value; a whole number is taken without a word.
TEST_F(ListsTest, ARefusedSortOrderIsToldAndTheCellKeepsItsValue) {
    // Each typed text goes into Gravel's Sort Order, which starts at 2. A refused text leaves 2 in
    // both the database and the cell, and a whole number is stored as typed.
    const struct {
        const char* what;
        const char* typed;
        const char* message;  // nullptr: taken
        const char* sort;     // the Sort of row 1 ("Gravel") afterwards
    } cases[] = {
        {"letters", "abc", kv::screens::kMsgNotNumeric, "2"},
        {"a fraction", "1.5", ListMaintenancePage::kSortOrderRange, "2"},
        {"past the largest", "40000", ListMaintenancePage::kSortOrderRange, "2"},
        {"a whole number", "5", nullptr, "5"},
    };
    // A fixed size keeps the cells on screen for the mouse and key gestures.
    page_->resize(700, 500);
    page_->show();
    page_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page_.get(), kvtest::kEventTimeoutMs));
    QTableView* grid = page_->grid();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Choose("Shoulder Types");
        dialogs_.calls.clear();
        ASSERT_NO_FATAL_FAILURE(
            kvtest::Gestures::openCellEditor(grid, page_->model()->index(1, 1)));
        QWidget* editor = QApplication::focusWidget();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, c.typed);
        QTest::keyClick(editor, Qt::Key_Return);
        // Focus returning to the grid means the editor has closed, whether its text was taken or
        // refused.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == grid; },
                                    kvtest::kEventTimeoutMs));
        if (c.message) {
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return !dialogs_.calls.empty(); }, kvtest::kEventTimeoutMs))
                << "the refusal is told";
            EXPECT_EQ(dialogs_.calls.back().text, c.message);
            EXPECT_EQ(dialogs_.calls.back().title, kv::screens::kTitleNotNumeric);
        } else {
            QApplication::processEvents();
            EXPECT_TRUE(dialogs_.calls.empty());
        }
        // Exactly one message for a refusal and none for a whole number, so a refusal shown twice
        // fails.
        EXPECT_EQ(dialogs_.calls.size(), c.message ? 1u : 0u) << "told once";
        // Gravel appears only once in the fixture, so it identifies row 1's stored Sort.
        const Variant stored = db_->Scalar("SELECT Sort FROM [Value] WHERE [Value] = 'Gravel'", {});
        EXPECT_EQ(stored.toString(), c.sort);
        for (int r = 0; r < page_->model()->rowCount(); ++r) {
            if (page_->model()->index(r, 2).data().toString() != "Gravel") continue;
            EXPECT_EQ(page_->model()->index(r, 1).data().toString().toStdString(), c.sort)
                << "the cell shows what is stored";
        }
    }
}

// Rows made with Add Item, opened for an edit and left by Tab or Shift+Tab: the cursor goes
// on to the next cell a user may edit, never into the list's key, so that what is typed next
// cannot take an entry out of its list.
TEST_F(ListsTest, TabFromACellPassesOverTheListsKey) {
    // Column 0 is the list's key, column 1 the Sort Order and column 2 the value. Tab from a value
    // goes to the next row's Sort Order, skipping that row's key. Shift+Tab from a Sort Order goes
    // to the previous row's value, skipping this row's key.
    struct Case {
        const char* what;
        int row, column;  // the cell edited
        Qt::KeyboardModifiers modifiers;
        int nextRow, nextColumn;  // the cell whose editor Tab opens
    };
    // Shoulder Types has rows 0 to 2; Add Item makes rows 3 to 5.
    const Case cases[] = {
        {"Tab from a Value", 3, 2, Qt::NoModifier, 4, 1},
        {"Tab from a Sort Order", 4, 1, Qt::NoModifier, 4, 2},
        {"Shift+Tab from a Sort Order", 5, 1, Qt::ShiftModifier, 4, 2},
        {"Tab from the first row's Value", 0, 2, Qt::NoModifier, 1, 1},
    };
    page_->resize(700, 500);
    page_->show();
    page_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page_.get(), kvtest::kEventTimeoutMs));
    Choose("Shoulder Types");
    // Three clicks add rows 3 to 5, with Sorts 8, 9 and 10 after Turf's 7.
    for (int i = 0; i < 3; ++i) QTest::mouseClick(page_->addButton(), Qt::LeftButton);
    ASSERT_EQ(page_->model()->rowCount(), 6);
    QTableView* grid = page_->grid();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs_.calls.clear();
        const QModelIndex cell = page_->model()->index(c.row, c.column);
        grid->scrollTo(cell);
        ASSERT_NO_FATAL_FAILURE(kvtest::Gestures::openCellEditor(grid, cell));
        QWidget* editor = QApplication::focusWidget();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        // The Sort Order is given a number and the value a word, so that neither edit is refused.
        QTest::keyClicks(editor, c.column == 1 ? "9" : "Cobbles");
        // Shift+Tab reaches a widget as Backtab.
        QTest::keyClick(editor, c.modifiers == Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab,
                        c.modifiers);
        // Done only when a line edit inside the grid has focus and the current cell has moved;
        // otherwise the message shows where focus went.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                auto* focus = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                return focus && grid->isAncestorOf(focus) && grid->currentIndex() != cell;
            },
            kvtest::kEventTimeoutMs))
            << "Tab opened no editor; focus on "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                            : "nothing")
            << ", line edits " << grid->findChildren<QLineEdit*>().size();
        EXPECT_EQ(grid->currentIndex().row(), c.nextRow);
        EXPECT_EQ(grid->currentIndex().column(), c.nextColumn);
        // The newly opened editor starts with the cell's stored text, not with what was typed
        // before.
        EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget())->text(),
                  grid->currentIndex().data(Qt::EditRole).toString())
            << "the editor holds the cell's text";
        // What is typed there goes to that cell, and Enter ends the edit: an entry the cell takes,
        // so that nothing is refused.
        QWidget* next = QApplication::focusWidget();
        QTest::keyClick(next, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(next, c.nextColumn == 1 ? "7" : "ZZ");
        QTest::keyClick(next, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == grid; },
                                    kvtest::kEventTimeoutMs));
        // Every Shoulder Types row still has the key Shoulder, so no typing reached a key cell.
        auto rs = db_->OpenRecordset("SELECT Name, Description FROM [Value] ORDER BY rowid",
                                     kv::db::RecordsetType::Snapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            if (rs->Field("Description").toString() != "Shoulder Types") continue;
            EXPECT_EQ(rs->Field("Name").toString(), "Shoulder") << "a list key was edited";
        }
        EXPECT_EQ(page_->model()->rowCount(), 6) << "every entry stays in its list";
        EXPECT_TRUE(dialogs_.calls.empty());
    }
    // Nothing opens an editor over a key, and the model takes no edit of one.
    EXPECT_FALSE(page_->model()->flags(page_->model()->index(3, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(page_->model()->setData(page_->model()->index(3, 0), "ZZ", Qt::EditRole));
}

// The page reads the custom database that start-up opened under the name brax.ini gives.
TEST(ListsCustomDatabase, UsesTheOpenedCustomDatabase) {
    kvtest::TempDir dir;
    fs::create_directories(dir.path() / "DataBase");
    const fs::path built = fs::path(kvtest::builtProgramDir()) / "DataBase";
    fs::copy_file(built / "brax.tpl", dir.path() / "DataBase" / "brax.tpl");
    fs::copy_file(built / "custom.tpl", dir.path() / "DataBase" / "mylists.tpl");
    {
        auto db = Database::Open((dir.path() / "DataBase" / "mylists.tpl").string());
        db->Execute("INSERT INTO [Value] (Name, Sort, [Value], Description) VALUES (?, ?, ?, ?)",
                    {Variant("Mine"), Variant(1), Variant("only here"), Variant("My List")});
    }
    kv::store::OpenProgramDatabases(dir.str(), "brax.tpl", "mylists.tpl");
    {
        // The page lives in its own scope so that it is gone before the globals holding the open
        // databases are reset.
        ListMaintenancePage page;
        page.fillChooser();
        page.chooser()->setEditText("My List");
        page.chooseList();
        ASSERT_EQ(page.model()->rowCount(), 1);
        EXPECT_EQ(page.model()->index(0, 2).data().toString(), "only here");
    }
    kv::store::ResetGlobals();
}

}  // namespace
