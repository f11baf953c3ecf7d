// Windows keep their state: a cancelled exit leaves the project window as it was, with its
// choices and the overlay refresh it does for the existing pavement screens; a Cross Section
// window closed gives the cursor back to the Cross Section button that opened it.
#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

#include "main_window_fixture.h"
#include "shell/tab_form.h"
#include "store/globals.h"

namespace {

using kv::shell::TabForm;

class WindowStateTest : public kvtest::MainWindowTest {
  protected:
    static TabForm* projectWindow() {
        return qobject_cast<TabForm*>(
            kv::screens::WindowRegistry::instance().find(kv::shell::kTabFormName));
    }
    // The project window's page chosen by a click on its tab.
    void clickTab(TabForm* tab, int page) {
        ASSERT_NE(tab, nullptr);
        QTabBar* bar = tab->tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
        ASSERT_TRUE(waitUntil([&] { return tab->tabs()->currentIndex() == page; }));
    }
    static QAbstractButton* buttonOf(kv::screens::Form* form, const char* name) {
        return form ? qobject_cast<QAbstractButton*>(form->controlByName(name)) : nullptr;
    }
    static std::string cursorOn() {
        QWidget* focused = QApplication::focusWidget();
        return focused ? focused->objectName().toStdString() : std::string("nothing");
    }
};

// File > Exit or the main window's close box, with unsaved changes, answered Cancel: the project
// window is the one it was, with the existing rigid pavement still chosen, and closing Existing
// Rigid with its k cleared still takes away the five overlays that need the k.
TEST_F(WindowStateTest, ACancelledExitKeepsTheProjectWindowItsChoicesAndItsOverlayRefresh) {
    const char* const needK[] = {"oOvBP", "oOvUP", "oOvAP", "oOvAAP", "oOvAFP"};
    const struct {
        const char* what;
        bool fileExit;  // File > Exit, else the main window's close box
    } cases[] = {{"File > Exit", true}, {"the main window's close box", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [name, value] :
             std::initializer_list<std::pair<const char*, const char*>>{{"EXISTDEPTH", "9"},
                                                                        {"EXISTMR", "650"},
                                                                        {"EXISTEC", "4000000"},
                                                                        {"EXISTJ", "3.2"},
                                                                        {"EXISTK", "200"}})
            kv::store::SetProjectValue(name, kv::vb::Null, kv::vb::Null, kv::vb::Variant(value));
        QPointer<TabForm> before = projectWindow();
        ASSERT_NO_FATAL_FAILURE(clickTab(before, TabForm::Product));
        ASSERT_NO_FATAL_FAILURE(clickTab(before, TabForm::Overlays));
        for (const char* option : needK) ASSERT_TRUE(buttonOf(before, option)->isEnabled());
        auto* exr = qobject_cast<QRadioButton*>(buttonOf(before, "oExR"));
        QTest::mouseClick(exr, Qt::LeftButton, {}, QPoint(6, exr->height() / 2));
        ASSERT_TRUE(waitUntil([&] { return exr->isChecked(); }));

        kv::store::ProjectChanged = true;
        dialogs_.calls.clear();
        dialogs_.answers = {kv::sys::Answer::Cancel};
        if (c.fileExit) {
            ASSERT_NO_FATAL_FAILURE(chooseMenu("MenuFile", "MenuFileExit"));
        } else {
            mdi_->close();
        }
        ASSERT_TRUE(waitUntil([&] { return !dialogs_.calls.empty(); }));
        ASSERT_EQ(dialogs_.calls.back().buttons, kv::sys::Buttons::YesNoCancel);
        ASSERT_TRUE(mdi_->isVisible()) << "cancelled: the program stays";
        // Whatever the exit put away has gone by now.
        TabForm* tab = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            tab = projectWindow();
            return tab && tab->isVisible() && tab->tabs()->currentIndex() == TabForm::Product;
        }));
        EXPECT_EQ(tab, before.data()) << "the project window was made anew";
        ASSERT_NO_FATAL_FAILURE(clickTab(tab, TabForm::Overlays));
        auto* chosen = qobject_cast<QRadioButton*>(buttonOf(tab, "oExR"));
        EXPECT_TRUE(chosen->isChecked()) << "the existing rigid pavement is no longer chosen";

        // Existing Rigid from its launcher, the k cleared, closed by its OK.
        QTest::mouseClick(chosen, Qt::LeftButton, {}, QPoint(6, chosen->height() / 2));
        ASSERT_TRUE(waitUntil([&] { return chosen->isChecked(); }));
        QTest::mouseClick(tab->controlByName(kv::shell::kOverlaysOkControl), Qt::LeftButton);
        kv::screens::Form* screen = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            screen = kv::screens::WindowRegistry::instance().find("ExR");
            return screen != nullptr;
        }));
        ASSERT_NO_FATAL_FAILURE(typeOver(boxOf(screen, "EXISTK"), ""));
        keyAtWindow(Qt::Key_Tab);
        QTest::mouseClick(screen->controlByName("cmdClose"), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([] { return !isOpen("ExR"); }));
        ASSERT_EQ(shownValue("EXISTK"), "");
        for (const char* option : needK)
            EXPECT_FALSE(buttonOf(tab, option)->isEnabled()) << option << " stays offered";
    }
}

// The Cross Section window of a design or overlay screen, opened by a click on its button and
// closed by its close box, by Esc or by its Close button: the cursor is back on the button, so
// that Enter opens it again.
TEST_F(WindowStateTest, AClosedCrossSectionGivesTheCursorBackToItsButton) {
    enum class CloseBy { CloseBox, Escape, CloseButton };
    const struct {
        const char* screen;
        const char* button;
        const char* window;
    } screens[] = {
        {"DeR", "Command2", "DeRCS"},
        {"DeS", "Command2", "DeSCS"},
        {"OvBP", "Command3", "OvBPCS"},
        {"OvAA", "Command2", "OvAACS"},
    };
    const std::pair<CloseBy, const char*> closings[] = {{CloseBy::CloseBox, "close box"},
                                                        {CloseBy::Escape, "Esc"},
                                                        {CloseBy::CloseButton, "Close"}};
    auto& registry = kv::screens::WindowRegistry::instance();
    for (const auto& s : screens) {
        kv::screens::Form* screen = open(s.screen);
        ASSERT_NE(screen, nullptr) << s.screen;
        QWidget* button = screen->controlByName(s.button);
        ASSERT_NE(button, nullptr) << s.screen;
        for (const auto& [by, words] : closings) {
            SCOPED_TRACE(std::string(s.window) + " closed by " + words);
            ASSERT_NO_FATAL_FAILURE(runQueued(screen));
            QTest::mouseClick(button, Qt::LeftButton);
            kv::screens::Form* cross = nullptr;
            ASSERT_TRUE(waitUntil([&] {
                cross = registry.find(s.window);
                return cross && registry.activeForm() == cross;
            }));
            ASSERT_NO_FATAL_FAILURE(runQueued(cross));
            switch (by) {
                case CloseBy::CloseBox:
                    ASSERT_NO_FATAL_FAILURE(clickCloseBox(cross));
                    break;
                case CloseBy::Escape:
                    keyAtWindow(Qt::Key_Escape);
                    break;
                case CloseBy::CloseButton:
                    QTest::mouseClick(cross->controlByName("cmdbClose"), Qt::LeftButton);
                    break;
            }
            ASSERT_TRUE(waitUntil([&] { return !isOpen(s.window); }));
            EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == button; }))
                << "the cursor is on " << cursorOn();
            ASSERT_NO_FATAL_FAILURE(runQueued(screen));
            EXPECT_EQ(QApplication::focusWidget(), button) << "the cursor is on " << cursorOn();
            // Enter on the button opens the window again.
            keyAtWindow(Qt::Key_Return);
            EXPECT_TRUE(waitUntil([&] { return isOpen(s.window); })) << "Enter opened nothing";
            registry.close(s.window);
            ASSERT_TRUE(waitUntil([&] { return !isOpen(s.window); }));
            registry.activate(screen);
        }
        registry.close(s.screen);
        ASSERT_TRUE(waitUntil([&] { return !isOpen(s.screen); }));
    }
}

}  // namespace
