// Deleting a grid row as a user does: a click on the row's header, then the Delete key.
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include "gestures_fixture.h"
#include "screens/help_windows.h"

namespace {

using kv::sys::Answer;
using kvtest::GesturesTest;
using kvtest::GridScreen;
using kvtest::kGridScreens;

class GridRowDeleteTest : public GesturesTest {
  protected:
    // Opens the screen with three rows filled in its column; returns its grid.
    kv::screens::Grid* openFilled(const GridScreen& s) {
        kv::screens::Form* form = open(s.window);
        if (!form) return nullptr;
        form_ = form;
        for (int r = s.row; r < s.row + 3; ++r)
            putCell(form, s.column, r, std::to_string(r + 2).c_str());
        kv::screens::Grid* grid = gridOf(form);
        if (grid) grid->Refresh();
        QApplication::processEvents();
        return grid;
    }
    kv::screens::Form* form_ = nullptr;
};

// A header click selects the whole row; Delete asks, and Yes moves the rows below up.
TEST_F(GridRowDeleteTest, AHeaderClickAndDeleteAskAndDeleteTheRow) {
    for (const GridScreen& s : kGridScreens) {
        SCOPED_TRACE(s.what);
        kv::screens::Grid* grid = openFilled(s);
        ASSERT_NE(grid, nullptr);
        const std::string below = cell(form_, s.column, s.row + 1);
        ASSERT_FALSE(below.empty());
        clickRowHeader(grid, s.row);
        EXPECT_EQ(grid->selectionModel()->selectedRows().size(), 1);
        EXPECT_EQ(QApplication::focusWidget(), grid);
        dialogs_.calls.clear();
        dialogs_.answers.push_back(Answer::Yes);
        key(Qt::Key_Delete);
        ASSERT_EQ(dialogs_.calls.size(), 1u);
        EXPECT_EQ(dialogs_.calls[0].text, "Do you want to delete this row?");
        EXPECT_EQ(dialogs_.calls[0].title, "Delete");
        EXPECT_EQ(cell(form_, s.column, s.row), below);
        EXPECT_EQ(grid->cellText(s.row, columnOf(grid, s.column)).toStdString(), below);
        kv::screens::WindowRegistry::instance().closeAll();
        QApplication::processEvents();
    }
}

// No keeps the row; a click into a cell afterwards selects that cell alone, so Delete there
// deletes nothing.
TEST_F(GridRowDeleteTest, NoKeepsTheRowAndACellClickEndsTheRowSelection) {
    for (const GridScreen& s : kGridScreens) {
        SCOPED_TRACE(s.what);
        kv::screens::Grid* grid = openFilled(s);
        ASSERT_NE(grid, nullptr);
        const std::string kept = cell(form_, s.column, s.row);
        clickRowHeader(grid, s.row);
        dialogs_.calls.clear();
        dialogs_.answers.push_back(Answer::No);
        key(Qt::Key_Delete);
        ASSERT_EQ(dialogs_.calls.size(), 1u);
        EXPECT_EQ(cell(form_, s.column, s.row), kept);

        const int column = columnOf(grid, s.column);
        const QRect r = grid->visualRect(grid->model()->index(s.row - 1, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
        QApplication::processEvents();
        EXPECT_TRUE(grid->selectionModel()->selectedRows().isEmpty());
        kv::screens::WindowRegistry::instance().closeAll();
        QApplication::processEvents();
    }
}

// A right click on the header offers "Delete row", which asks the same question.
TEST_F(GridRowDeleteTest, TheHeaderMenuDeletesTheRowAfterTheQuestion) {
    for (const GridScreen& s : kGridScreens) {
        SCOPED_TRACE(s.what);
        kv::screens::Grid* grid = openFilled(s);
        ASSERT_NE(grid, nullptr);
        const std::string below = cell(form_, s.column, s.row + 1);
        clickRowHeader(grid, s.row, Qt::RightButton);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 1);
        QAction* item = menu->actions().first();
        EXPECT_EQ(item->text(), kv::screens::kDeleteRowCaption);
        dialogs_.calls.clear();
        dialogs_.answers.push_back(Answer::Yes);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        QApplication::processEvents();
        ASSERT_EQ(dialogs_.calls.size(), 1u);
        EXPECT_EQ(dialogs_.calls[0].text, "Do you want to delete this row?");
        EXPECT_EQ(cell(form_, s.column, s.row), below);
        kv::screens::WindowRegistry::instance().closeAll();
        QApplication::processEvents();
    }
}

// Axle data with a tandem in row 1 and a single in row 17, row 1 deleted by its header: F1 in the
// Number cell of the single, now row 16, helps with that cell, also when the grid help is
// already open behind the screen, which F1 then brings to the front.
TEST_F(GridRowDeleteTest, F1AfterARowDeleteHelpsWithTheCellAndBringsTheHelpForward) {
    const struct {
        const char* what;
        bool helpOpenBehind;
    } cases[] = {
        {"no help open", false},
        {"the grid help open behind the screen", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kv::screens::Form* form = open("TrAx");
        ASSERT_NE(form, nullptr);
        kv::screens::Grid* grid = gridOf(form);
        ASSERT_NE(grid, nullptr);
        ASSERT_TRUE(grid->editCell(1, 0, "Tandem"));
        ASSERT_TRUE(grid->editCell(1, 1, "32"));
        ASSERT_TRUE(grid->editCell(1, 2, "50"));
        ASSERT_TRUE(grid->editCell(17, 0, "Single"));
        ASSERT_TRUE(grid->editCell(17, 1, "18"));
        ASSERT_TRUE(grid->editCell(17, 2, "100"));
        QApplication::processEvents();
        const int number = columnOf(grid, "NumOfAxles");
        const auto pressF1In = [&](int row, int column) {
            const QRect r = grid->visualRect(grid->model()->index(row - 1, column));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
            QApplication::processEvents();
            // F1 while the cell is open for typing.
            key(Qt::Key_F2);
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    QWidget* focus = QApplication::focusWidget();
                    return focus && grid->isAncestorOf(focus) && focus != grid->viewport();
                },
                kvtest::kEventTimeoutMs))
                << "no editor opened";
            key(Qt::Key_F1);
        };
        if (c.helpOpenBehind) {
            pressF1In(1, 1);
            ASSERT_TRUE(QTest::qWaitFor(
                [] { return kv::screens::WindowRegistry::instance().find("HelpGrid"); },
                kvtest::kEventTimeoutMs));
            // The screen comes to the front again, over its help.
            kv::screens::WindowRegistry::instance().show("TrAx");
            QApplication::processEvents();
        }
        clickRowHeader(grid, 1);
        dialogs_.calls.clear();
        dialogs_.answers.push_back(Answer::Yes);
        key(Qt::Key_Delete);
        ASSERT_EQ(dialogs_.calls.size(), 1u);
        dialogs_.calls.clear();
        EXPECT_EQ(cell(form, "AxleType", 16), "Single");
        pressF1In(16, number);
        kv::screens::Form* help = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                help = kv::screens::WindowRegistry::instance().find("HelpGrid");
                return help && help->isVisible();
            },
            kvtest::kEventTimeoutMs))
            << "the grid help of the cell";
        EXPECT_EQ(help->hiddenText("SolveForField")->text(), "NumOfAxles");
        EXPECT_EQ(help->hiddenText("Dim1")->text(), "16");
        // A count has no unit: none shows beside it.
        auto* cellHelp = qobject_cast<kv::screens::HelpGrid*>(help);
        ASSERT_NE(cellHelp, nullptr);
        EXPECT_EQ(cellHelp->units->text(), "");
        ASSERT_NE(help->subWindow(), nullptr);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return help->subWindow()->mdiArea()->activeSubWindow() == help->subWindow(); },
            kvtest::kEventTimeoutMs))
            << "the help is in front";
        for (const auto& call : dialogs_.calls) ADD_FAILURE() << call.text;
        kv::screens::WindowRegistry::instance().closeAll();
        QApplication::processEvents();
        kv::store::NewProject();
    }
}

}  // namespace
