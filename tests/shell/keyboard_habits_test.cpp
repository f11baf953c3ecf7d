// Keyboard and menu habits around a value being typed: a menu opened by mouse and closed with Esc
// hands the cursor back to the box, and an Alt chord that no button takes types nothing.
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "main_window_fixture.h"
#include "screens/grid.h"

namespace {

using kvtest::MainWindowTest;

using KeyboardHabitsTest = MainWindowTest;

struct EscapedMenu {
    const char* what;
    const char* typed;
    const char* firstMessage;  // what the OK button then says first
};

const EscapedMenu kEscapedMenus[] = {
    {"a valid ESAL waits for its solve", "5000000",
     "The values for this input form were not balanced\n\tDo you want to continue?"},
    {"letters are refused", "1.00y", "Please enter valid numeric value."},
};

// Window menu opened by mouse, Esc, then OK with the mouse: the cursor was back in the box, and
// OK stores the value with its checks before the window closes.
TEST_F(KeyboardHabitsTest, AMenuOpenedByMouseAndClosedWithEscHandsTheCursorBack) {
    for (const EscapedMenu& c : kEscapedMenus) {
        SCOPED_TRACE(c.what);
        kv::screens::Form* form = open("DeR");
        ASSERT_NE(form, nullptr);
        QLineEdit* box = boxOf(form, "RIGE18");
        ASSERT_NO_FATAL_FAILURE(typeOver(box, c.typed));
        QMenuBar* bar = mdi_->menuBar();
        QMenu* menu = mdi_->menu("MenuWindow");
        ASSERT_NE(menu, nullptr);
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(menu->menuAction()).center());
        ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); }));

        keyAtWindow(Qt::Key_Escape);

        ASSERT_TRUE(waitUntil([&] { return !menu->isVisible(); }));
        backToMainWindow();
        EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == box; }))
            << "the cursor is back in the box";
        EXPECT_EQ(box->text(), c.typed);
        dialogs_.calls.clear();
        dialogs_.answers = {kv::sys::Answer::OK, kv::sys::Answer::Yes, kv::sys::Answer::Yes};
        auto* ok = qobject_cast<QPushButton*>(form->controlByName("CmdClose"));
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !dialogs_.Messages().empty(); }));
        EXPECT_EQ(dialogs_.Messages().front(), c.firstMessage);
        kv::screens::WindowRegistry::instance().close("DeR");
        dialogs_.answers.clear();
    }
}

// An Alt chord that no button of the window takes leaves the box as it was.
TEST_F(KeyboardHabitsTest, AnAltChordNoButtonTakesTypesNothing) {
    const struct {
        const char* what;
        Qt::Key key;
    } cases[] = {
        {"Alt+O, the OK button has no access key", Qt::Key_O},
        {"Alt+Y", Qt::Key_Y},
    };
    kv::screens::Form* form = open("TrFa");
    ASSERT_NE(form, nullptr);
    QLineEdit* box = boxOf(form, "LIFE");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(typeOver(box, "10"));
        keyAtWindow(c.key, Qt::AltModifier);
        typeAtWindow("5");
        ASSERT_TRUE(waitUntil([&] { return box->text() == "105"; })) << box->text().toStdString();
    }
}

// The same in the open editor of a grid cell.
TEST_F(KeyboardHabitsTest, AnAltChordTypesNothingIntoAGridCell) {
    kv::screens::Form* form = open("TrAx");
    ASSERT_NE(form, nullptr);
    kv::screens::Grid* grid = gridOf(form);
    ASSERT_NE(grid, nullptr);
    const int column = columnOf(grid, "NumOfAxles");
    ASSERT_GE(column, 0);
    kv::screens::WindowRegistry::instance().activate(form);
    ASSERT_NO_FATAL_FAILURE(runQueued(form));
    const QModelIndex cell = grid->model()->index(0, column);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    ASSERT_TRUE(waitUntil([&] { return grid->currentIndex() == cell; }));
    keyAtWindow(Qt::Key_F2);
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    editor->selectAll();
    typeAtWindow("7");
    keyAtWindow(Qt::Key_Y, Qt::AltModifier);
    typeAtWindow("5");
    ASSERT_TRUE(waitUntil([&] { return editor->text() == "75"; })) << editor->text().toStdString();
}

}  // namespace
