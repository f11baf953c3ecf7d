// A value typed into a grid cell, its editor still open, is stored first, with the cell's checks,
// by every command that follows: the window's close box, a menu command (Save, a unit switch,
// Exit) and a button pressed by its Alt key or by the mouse, on every grid of the program.
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "main_window_fixture.h"

namespace {

using kv::sys::Answer;
using kvtest::GridScreen;
using kvtest::kGridScreens;
using kvtest::MainWindowTest;

// Scripted answers that also note, at each message, whether the typed cell was stored by then:
// a window's own question on closing must see the value typed.
class NotingDialogs : public kv::sys::ScriptedDialogs {
  public:
    kv::sys::Answer MsgBox(const std::string& text, kv::sys::Buttons buttons, kv::sys::Icon icon,
                           const std::string& title, int defaultButton) override {
        if (storedNow) storedWhenAsked.push_back(storedNow());
        return ScriptedDialogs::MsgBox(text, buttons, icon, title, defaultButton);
    }
    std::function<bool()> storedNow;
    std::vector<bool> storedWhenAsked;
};

class GridCellCommandsTest : public MainWindowTest {
  protected:
    // Opens the grid screen with its column's cell empty (and, on the maintenance and
    // rehabilitation page, a year in the row, without which no cost is taken).
    kv::screens::Grid* openGrid(const GridScreen& s) {
        form_ = open(s.window);
        if (!form_) return nullptr;
        rowDim2_ = dim2(form_);
        putCell(form_, s.column, s.row, "");
        if (QString(s.window) == "LcA1_4") putCell(form_, "RehabYear", s.row, "10");
        kv::screens::Grid* grid = gridOf(form_);
        if (grid) grid->Refresh();
        return grid;
    }

    // Clicks the cell and types the text into it at the main window, as the keyboard does: the
    // first key opens the cell's editor, which keeps the cursor.
    void typeIntoCell(kv::screens::Grid* grid, const GridScreen& s, const QString& text) {
        backToMainWindow();
        kv::screens::WindowRegistry::instance().activate(form_);
        const int column = columnOf(grid, s.column);
        ASSERT_GE(column, 0) << s.column;
        const QRect r = grid->visualRect(grid->model()->index(s.row - 1, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == grid; }));
        // What the click queued (a grid taking its focus back) runs before the next key.
        bool ran = false;
        form_->queue([&ran] { ran = true; });
        ASSERT_TRUE(waitUntil([&] { return ran; }));
        typeAtWindow(text);
        ASSERT_TRUE(waitUntil([&] { return grid->isEditing(); }));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr) << "the cell's editor has the cursor";
        ASSERT_EQ(editor->text(), text);
    }

    // The stored English number of the cell (also once its window is closed).
    double stored(const GridScreen& s) const {
        return kv::store::GetProjectRValueAt(s.column, kv::vb::Variant(s.row), rowDim2_);
    }

    // True when a message refused an entry (a window's own questions on closing are no refusal).
    bool refused() const {
        for (const std::string& m : dialogs_.Messages()) {
            if (m.rfind("Please enter valid numeric value.", 0) == 0 ||
                m.rfind("Warning: Input out of range.", 0) == 0)
                return true;
        }
        return false;
    }

    void closeAll() {
        dialogs_.answers.assign(10, Answer::Yes);
        kv::screens::WindowRegistry::instance().closeAll();
        QApplication::processEvents();
        dialogs_.answers.clear();
        dialogs_.calls.clear();
    }

    kv::screens::Form* form_ = nullptr;
    kv::vb::Variant rowDim2_;  // the second index of the grid's rows
};

// The window closed by its close box, or by Ctrl+F4 with the cursor still in the cell.
TEST_F(GridCellCommandsTest, ClosingTheWindowStoresTheCellBeingTypedFirst) {
    for (const bool byKey : {false, true}) {
        for (const GridScreen& s : kGridScreens) {
            SCOPED_TRACE(std::string(byKey ? "Ctrl+F4" : "the close box") + " on " + s.what);
            kv::screens::Grid* grid = openGrid(s);
            ASSERT_NE(grid, nullptr);
            ASSERT_NO_FATAL_FAILURE(typeIntoCell(grid, s, "7"));
            NotingDialogs noting;
            noting.answers.assign(4, Answer::Yes);
            noting.storedNow = [&] { return stored(s) == 7; };
            {
                const kv::sys::ScopedDialogs installed(&noting);

                if (byKey) {
                    keyAtWindow(Qt::Key_F4, Qt::ControlModifier);
                } else {
                    ASSERT_NO_FATAL_FAILURE(clickCloseBox(form_));
                }

                ASSERT_TRUE(waitUntil([&] { return !isOpen(s.window); }))
                    << "closed by its close box";
            }
            EXPECT_DOUBLE_EQ(stored(s), 7);
            for (const bool storedFirst : noting.storedWhenAsked)
                EXPECT_TRUE(storedFirst) << "stored before the window's question";
            for (const std::string& m : noting.Messages())
                EXPECT_EQ(m.rfind("Warning: Input out of range.", 0), std::string::npos) << m;
            closeAll();
        }
    }
}

// Save (its file dialog cancelled), Units > Metric and Exit (its save question cancelled): the
// typed value reaches the store before the command acts, in the units it was typed in.
TEST_F(GridCellCommandsTest, AMenuCommandStoresTheCellBeingTypedFirst) {
    const struct {
        const char* what;
        const char* menu;
        const char* command;
    } commands[] = {
        {"File > Save Project", "MenuFile", "MenuFileSave"},
        {"Units > Metric", "MenuUnits", "MenuUnitsMetric"},
        {"File > Exit", "MenuFile", "MenuFileExit"},
    };
    for (const auto& c : commands) {
        for (const GridScreen& s : kGridScreens) {
            SCOPED_TRACE(std::string(c.what) + " on " + s.what);
            kv::screens::Grid* grid = openGrid(s);
            ASSERT_NE(grid, nullptr);
            ASSERT_NO_FATAL_FAILURE(typeIntoCell(grid, s, "7"));
            dialogs_.answers = {Answer::Cancel};

            ASSERT_NO_FATAL_FAILURE(chooseMenu(c.menu, c.command));

            ASSERT_TRUE(waitUntil([&] { return stored(s) == 7; })) << "stored " << stored(s);
            EXPECT_TRUE(mdi_->isVisible()) << "the program stays";
            if (kv::store::MetricFlag != 0) {
                ASSERT_NO_FATAL_FAILURE(chooseMenu("MenuUnits", "MenuUnitsEnglish"));
                ASSERT_EQ(kv::store::MetricFlag, 0);
            }
            closeAll();
        }
    }
}

// The OK button by its Alt key, and by the mouse.
TEST_F(GridCellCommandsTest, AButtonStoresTheCellBeingTypedFirst) {
    for (const bool byAltKey : {true, false}) {
        for (const GridScreen& s : kGridScreens) {
            SCOPED_TRACE(std::string(byAltKey ? "Alt+O" : "a click on OK") + " on " + s.what);
            kv::screens::Grid* grid = openGrid(s);
            ASSERT_NE(grid, nullptr);
            QPushButton* ok = nullptr;
            for (auto* b : form_->findChildren<QPushButton*>())
                if (b->text() == "&OK") ok = b;
            ASSERT_NE(ok, nullptr) << "an &OK button";
            ASSERT_NO_FATAL_FAILURE(typeIntoCell(grid, s, "7"));
            dialogs_.answers.assign(4, Answer::Yes);

            if (byAltKey) {
                keyAtWindow(Qt::Key_O, Qt::AltModifier);
            } else {
                QTest::mouseClick(ok, Qt::LeftButton);
            }

            ASSERT_TRUE(waitUntil([&] { return stored(s) == 7; })) << "stored " << stored(s);
            EXPECT_FALSE(refused()) << dialogs_.Messages().front();
            closeAll();
        }
    }
}

// The cell's checks run as when it is left: a value above the column's range is refused with
// the range message, and the store keeps what it held.
TEST_F(GridCellCommandsTest, ACommandChecksTheCellBeingTypedFirst) {
    for (const GridScreen& s : kGridScreens) {
        SCOPED_TRACE(s.what);
        kv::screens::Grid* grid = openGrid(s);
        ASSERT_NE(grid, nullptr);
        putCell(form_, s.column, s.row, "5");
        grid->Refresh();
        ASSERT_NO_FATAL_FAILURE(typeIntoCell(grid, s, "999999999"));
        dialogs_.answers.assign(4, Answer::Yes);

        ASSERT_NO_FATAL_FAILURE(chooseMenu("MenuFile", "MenuFileSave"));

        ASSERT_TRUE(waitUntil([&] { return !dialogs_.Messages().empty(); }));
        EXPECT_EQ(dialogs_.Messages().front().rfind("Warning: Input out of range.", 0), 0u)
            << dialogs_.Messages().front();
        EXPECT_DOUBLE_EQ(stored(s), 5) << "the store keeps its value";
        closeAll();
    }
}

}  // namespace
