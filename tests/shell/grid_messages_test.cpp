// A grid refuses a typed entry with a real message box that the user answers with Enter: the
// grid's window stays the active one, the grid keeps the focus and the refused cell stays current.
#include <QPointer>
#include <QTimer>

#include "gestures_fixture.h"
#include "platform/ui/qt_dialogs.h"

namespace {

using kvtest::GesturesTest;

// Shows every message as the program does, in a real message box, and answers it with the Enter
// key once the box is up; the texts are recorded as the scripted dialogs record them. Once the box
// is gone the main window is activated again, as a window manager does a moment later.
class EnterOnMessageBoxes : public kv::sys::ScriptedDialogs {
  public:
    explicit EnterOnMessageBoxes(QWidget* mainWindow) : main_(mainWindow) {}
    kv::sys::Answer MsgBox(const std::string& text, kv::sys::Buttons buttons, kv::sys::Icon icon,
                           const std::string& title, int defaultButton) override {
        ScriptedDialogs::MsgBox(text, buttons, icon, title, defaultButton);
        QTimer::singleShot(0, [] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box) return;
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
        });
        const kv::sys::Answer answer = shown_.MsgBox(text, buttons, icon, title, defaultButton);
        QTimer::singleShot(0, main_, [main = main_] { main->activateWindow(); });
        return answer;
    }

  private:
    QPointer<QWidget> main_;
    kv::ui::QtDialogs shown_;
};

class GridMessagesTest : public GesturesTest {
  protected:
    void SetUp() override {
        GesturesTest::SetUp();
        // The project window is open first, as at start-up.
        project_ = open("TabForm");
    }
    // Makes the cell current with a click, as the user does.
    static void clickCell(kv::screens::Grid* grid, int row, int column) {
        const QRect r = grid->visualRect(grid->model()->index(row - 1, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
        QApplication::processEvents();
    }
    kv::screens::Form* project_ = nullptr;
};

// Typed letters in a numeric cell, left with Tab or Enter: "Please enter valid numeric value.",
// answered with Enter; the stored value stays as it was.
TEST_F(GridMessagesTest, EnterOnTheNumericMessageLeavesTheGridActiveOnTheRefusedCell) {
    const std::pair<const char*, Qt::Key> leaves[] = {{"Tab", Qt::Key_Tab},
                                                      {"Enter", Qt::Key_Return}};
    for (const kvtest::GridScreen& e : kvtest::kGridScreens) {
        for (const auto& [how, leave] : leaves) {
            SCOPED_TRACE(std::string(e.what) + ", left with " + how);
            kv::screens::Form* form = open(e.window);
            ASSERT_NE(form, nullptr);
            kv::screens::Grid* grid = gridOf(form);
            ASSERT_NE(grid, nullptr);
            putCell(form, e.column, e.row, "7");
            grid->Refresh();
            const int column = columnOf(grid, e.column);
            ASSERT_GE(column, 0);
            const QString shownBefore = grid->cellText(e.row, column);
            const std::string storedBefore = cell(form, e.column, e.row);
            clickCell(grid, e.row, column);
            ASSERT_EQ(area_->activeSubWindow(), form->subWindow());

            EnterOnMessageBoxes boxes(main_.get());
            kv::sys::ScopedDialogs shown(&boxes);
            key(Qt::Key_A);
            key(Qt::Key_B);
            key(Qt::Key_C);
            key(leave);
            QApplication::processEvents();

            EXPECT_EQ(boxes.Messages(),
                      std::vector<std::string>{"Please enter valid numeric value."});
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the box was answered";
            EXPECT_EQ(area_->activeSubWindow(), form->subWindow());
            EXPECT_EQ(kv::screens::WindowRegistry::instance().activeForm(), form);
            EXPECT_EQ(QApplication::focusWidget(), grid);
            EXPECT_EQ(grid->currentIndex(), grid->model()->index(e.row - 1, column));
            EXPECT_EQ(cell(form, e.column, e.row), storedBefore);
            EXPECT_EQ(grid->cellText(e.row, column), shownBefore);
            kv::screens::WindowRegistry::instance().close(e.window);
            QApplication::processEvents();
        }
    }
}

}  // namespace
