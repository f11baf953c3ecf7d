#pragma once
// The help windows under the program's main window: a help opened from its field with F1 or from
// a grid cell, waited for, its buttons clicked, closed by its frame; values stored beforehand.
#include <QLabel>
#include <QPushButton>

#include "main_window_fixture.h"
#include "screens/grid.h"

namespace kvtest {

// How a test closes a help or calculator, as the user would: Enter where the cursor is, or
// EnterOnOk: Tab on to the OK button, then Enter (a window with several boxes, where Enter in a
// box moves on).
enum class Closing { Ok, CloseBox, Esc, Enter, EnterOnOk };

class HelpHandBackTest : public MainWindowTest {
  protected:
    // Closes every window, answering Yes to whatever they ask, and forgets the dialogs.
    void closeAll() {
        dialogs_.answers.assign(10, kv::sys::Answer::Yes);
        kv::screens::WindowRegistry::instance().closeAll();
        ASSERT_TRUE(waitUntil(
            [] { return kv::screens::WindowRegistry::instance().openForms().isEmpty(); }));
        dialogs_.answers.clear();
        dialogs_.calls.clear();
    }
    // The window's OK button: the one captioned "&OK"; nullptr without one.
    static QPushButton* okButtonOf(kv::screens::Form* form) {
        for (auto* b : form->findChildren<QPushButton*>()) {
            if (b->text() == "&OK") return b;
        }
        return nullptr;
    }
    // Closes the help by its OK button (ok, else the one captioned "&OK"), its close box, Esc or
    // Enter; it may still be open on return.
    void closeHelpBy(kv::screens::Form* help, Closing closing, QPushButton* ok = nullptr) {
        switch (closing) {
            case Closing::Ok:
                if (!ok) ok = okButtonOf(help);
                ASSERT_NE(ok, nullptr) << "no OK button";
                QTest::mouseClick(ok, Qt::LeftButton);
                break;
            case Closing::CloseBox:
                ASSERT_NO_FATAL_FAILURE(clickCloseBox(help));
                break;
            case Closing::Esc:
                keyAtWindow(Qt::Key_Escape);
                break;
            case Closing::Enter:
                keyAtWindow(Qt::Key_Return);
                break;
            case Closing::EnterOnOk:
                if (!ok) ok = okButtonOf(help);
                ASSERT_NE(ok, nullptr) << "no OK button";
                for (int i = 0; i < 12 && QApplication::focusWidget() != ok; ++i)
                    keyAtWindow(Qt::Key_Tab);
                ASSERT_EQ(QApplication::focusWidget(), ok) << "Tab never reaches OK";
                keyAtWindow(Qt::Key_Return);
                break;
        }
    }
    // True for a window with several boxes the user can type into now.
    static bool hasSeveralBoxes(kv::screens::Form* form) {
        int boxes = 0;
        for (QWidget* w : form->controls()) {
            auto* edit = qobject_cast<QLineEdit*>(w);
            if (edit && !edit->property("kvHiddenState").toBool() && !edit->isReadOnly() &&
                edit->isVisible() && edit->isEnabled() && edit->focusPolicy() != Qt::NoFocus)
                ++boxes;
        }
        return boxes > 1;
    }
    // Clicks into the field and presses F1: the help of the field opens.
    void helpOn(kv::screens::Form* form, const char* field) {
        ASSERT_NE(form, nullptr);
        QLineEdit* box = boxOf(form, field);
        ASSERT_NE(box, nullptr) << field;
        ASSERT_NO_FATAL_FAILURE(clickOn(box));
        keyAtWindow(Qt::Key_F1);
    }
    // Clicks a cell of the form's grid (row from 1).
    void clickCell(kv::screens::Form* form, const char* column, int row) {
        kv::screens::Grid* grid = gridOf(form);
        ASSERT_NE(grid, nullptr);
        backToMainWindow();
        kv::screens::WindowRegistry::instance().activate(form);
        const int c = columnOf(grid, column);
        ASSERT_GE(c, 0) << column;
        const QModelIndex index = grid->model()->index(row - 1, c);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
        ASSERT_TRUE(waitUntil([&] { return grid->currentIndex() == index; }));
    }
    // Clicks a cell of the form's grid and presses F1.
    void helpOnCell(kv::screens::Form* form, const char* column, int row) {
        ASSERT_NO_FATAL_FAILURE(clickCell(form, column, row));
        keyAtWindow(Qt::Key_F1);
    }
    // The window of that name once it is open; nullptr when it does not open.
    static kv::screens::Form* waitFor(const char* window) {
        auto& registry = kv::screens::WindowRegistry::instance();
        waitUntil([&] { return registry.find(window) != nullptr; });
        return registry.find(window);
    }
    static void click(kv::screens::Form* form, const char* button) {
        ASSERT_NE(form, nullptr);
        auto* b = qobject_cast<QPushButton*>(form->controlByName(button));
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Brings the window to the front through the Window menu.
    void chooseWindow(const QString& caption) {
        QMenuBar* bar = mdi_->menuBar();
        QMenu* windows = mdi_->menu("MenuWindow");
        ASSERT_NE(windows, nullptr);
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(windows->menuAction()).center());
        ASSERT_TRUE(waitUntil([&] { return windows->isVisible(); }));
        QAction* entry = nullptr;
        for (QAction* a : windows->actions()) {
            if (a->text().endsWith(caption)) entry = a;
        }
        ASSERT_NE(entry, nullptr) << caption.toStdString();
        QTest::mouseClick(windows, Qt::LeftButton, {}, windows->actionGeometry(entry).center());
        ASSERT_TRUE(waitUntil([&] { return !windows->isVisible(); }));
        backToMainWindow();
    }
    static void closeByBox(kv::screens::Form* form) {
        ASSERT_NE(form, nullptr);
        ASSERT_NE(form->subWindow(), nullptr);
        const QString name = form->windowName();
        form->subWindow()->close();
        ASSERT_TRUE(waitUntil(
            [&] { return kv::screens::WindowRegistry::instance().find(name) == nullptr; }));
    }
    // What the caller's status displays show.
    static QString statusOf(kv::screens::Form* caller) {
        QString status;
        for (const char* name : {"SolveFor", "SolveFor2"}) {
            if (auto* l = qobject_cast<QLabel*>(caller->controlByName(name)))
                status += l->text() + "|";
        }
        return status;
    }
    // The stored English number, "(empty)" for none.
    static std::string raw(const char* name, const kv::vb::Variant& row = kv::vb::Null,
                           const kv::vb::Variant& d2 = kv::vb::Null) {
        const kv::vb::Variant v = kv::store::GetProjectRawRValueAt(name, row, d2);
        return v.isNull() ? "(empty)" : v.toString();
    }
    // Opens the help of the field (a cell of row 1 when cell) from its caller with F1 and waits
    // for the window; with secondLevel, F1 on that box of the k-value calculator it opened
    // then opens the window. nullptr when it does not open.
    kv::screens::Form* openHelpOf(kv::screens::Form* caller, const char* field, bool cell,
                                  const char* window, const char* secondLevel = nullptr) {
        if (cell) {
            helpOnCell(caller, field, 1);
        } else {
            helpOn(caller, field);
        }
        kv::screens::Form* help = waitFor(secondLevel ? "H_K" : window);
        if (!help) return nullptr;
        runQueued(help);
        if (!secondLevel) return help;
        clickOn(boxOf(help, secondLevel));
        keyAtWindow(Qt::Key_F1);
        kv::screens::Form* second = waitFor(window);
        if (second) runQueued(second);
        return second;
    }
    static void store(const char* name, const char* text) {
        kv::store::SetProjectValue(name, kv::vb::Null, kv::vb::Null, kv::vb::Variant(text));
    }
    // Two layers whose structural numbers add up to 2.44: 4 x 1 x 0.44 + 4 x 1 x 0.17.
    static void storeTwoLayers() {
        const double coefficients[] = {0.44, 0.17};
        for (int row = 1; row <= 2; ++row) {
            kv::store::SetProjectValue("EXISTLT", kv::vb::Variant(row), kv::vb::Null,
                                       kv::vb::Variant(4));
            kv::store::SetProjectValue("EXISTDC", kv::vb::Variant(row), kv::vb::Null,
                                       kv::vb::Variant(1));
            kv::store::SetProjectValue("ACSURFLC", kv::vb::Variant(row), kv::vb::Null,
                                       kv::vb::Variant(coefficients[row - 1]));
            kv::store::SetProjectRValueAt("EXISTEFSN", kv::vb::Variant(row), kv::vb::Null,
                                          4 * coefficients[row - 1]);
        }
    }
};

}  // namespace kvtest
