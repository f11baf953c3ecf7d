#pragma once
// Every program window under the program's own main window, with its menus, over a new project;
// keys go in as the display hands them over (to the main window, which passes them to its
// focus), so that Alt keys reach the menu bar and the buttons' access keys.
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QWindow>
#include <memory>

#include "gestures_fixture.h"
#include "shell/main_window.h"
#include "shell/shell_services.h"
#include "shell/window_catalog.h"
#include "support/waits.h"

namespace kvtest {

class MainWindowTest : public GesturesTest {
  protected:
    void SetUp() override {
        GesturesTest::SetUp();
        mdi_ = std::make_unique<kv::shell::Mdi>();
        mdi_->resize(1200, 800);
        mdi_->show();
        QApplication::setActiveWindow(mdi_.get());
        ASSERT_TRUE(waitUntil([&] { return mdi_->isActiveWindow(); }));
        open(kv::shell::kTabFormName);
    }
    void TearDown() override {
        GesturesTest::TearDown();
        mdi_.reset();
        kv::shell::ResetScreenServices();
    }

    // Lets events run until the condition holds; false when it still fails after the test wait
    // limit.
    template <typename Condition>
    static bool waitUntil(Condition condition) {
        return QTest::qWaitFor(condition, kvtest::kEventTimeoutMs);
    }

    // A key with its modifiers, pressed and released at the main window.
    void keyAtWindow(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(mdi_->windowHandle(), key, modifiers);
    }
    // Characters typed at the main window.
    void typeAtWindow(const QString& text) {
        for (const QChar ch : text) QTest::keyClick(mdi_->windowHandle(), ch.toLatin1());
    }

    // Clicks into the box: its window comes to the front first, as a click on it brings it.
    void clickOn(QLineEdit* box) {
        ASSERT_NE(box, nullptr);
        backToMainWindow();
        kv::screens::Form* form = kv::screens::formOf(box);
        if (form) {
            kv::screens::WindowRegistry::instance().activate(form);
            // What the window queued as it opened or came to the front (its first focus) runs
            // before a user's click can arrive.
            ASSERT_NO_FATAL_FAILURE(runQueued(form));
        }
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        if (QApplication::focusWidget() != box) box->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == box; }))
            << "focus on "
            << (QApplication::focusWidget()
                    ? QApplication::focusWidget()->objectName().toStdString()
                    : std::string("nothing"))
            << ", active window "
            << (QApplication::activeWindow()
                    ? QApplication::activeWindow()->objectName().toStdString() +
                          (QApplication::activeWindow()->isVisible() ? " shown" : " hidden")
                    : std::string("none"));
    }

    // Lets every step the window has queued run, in order.
    void runQueued(kv::screens::Form* form) {
        auto ran = std::make_shared<bool>(false);
        form->queue([ran] { *ran = true; });
        ASSERT_TRUE(waitUntil([&] { return *ran; })) << "the window's queue never ran";
    }

    // Clicks into the box and types over what it held; the cursor stays in the box.
    void typeOver(QLineEdit* box, const QString& text) {
        ASSERT_NO_FATAL_FAILURE(clickOn(box));
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
        ASSERT_EQ(box->text(), text);
    }

    // Picks a command of a menu with the mouse: the menu's title on the bar, then the command.
    void chooseMenu(const char* menuName, const char* command) {
        QMenuBar* bar = mdi_->menuBar();
        QMenu* menu = mdi_->menu(menuName);
        ASSERT_NE(menu, nullptr) << menuName;
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(menu->menuAction()).center());
        ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); }));
        QAction* action = mdi_->action(command);
        ASSERT_NE(action, nullptr) << command;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        ASSERT_TRUE(waitUntil([&] { return !menu->isVisible(); }));
        backToMainWindow();
    }
    // The activation back to the main window once a menu has closed, as the window system
    // gives it back (the offscreen platform leaves it with the menu).
    void backToMainWindow() {
        // A closed menu hands its activation on through queued window-system events: the
        // activation goes back once they have all arrived, so that none takes it away again.
        EXPECT_TRUE(waitUntil([&] {
            QApplication::processEvents();
            if (QApplication::activeWindow() == mdi_.get()) return true;
            QApplication::setActiveWindow(mdi_.get());
            return false;
        })) << "the main window never became active";
    }

    // Clicks the close box on the title bar of the window's frame.
    static void clickCloseBox(kv::screens::Form* form) {
        QMdiSubWindow* frame = form->subWindow();
        ASSERT_NE(frame, nullptr);
        QStyleOptionTitleBar opt;
        opt.initFrom(frame);
        opt.subControls = QStyle::SC_All;
        opt.titleBarFlags = frame->windowFlags();
        opt.titleBarState = frame->windowState();
        opt.text = frame->windowTitle();
        QStyle* style = frame->style();
        const int border = style->styleHint(QStyle::SH_TitleBar_NoBorder, &opt, frame) ? 0 : 4;
        const int height = style->pixelMetric(QStyle::PM_TitleBarHeight, &opt, frame) - border;
        opt.rect = QRect(border, border, frame->width() - 2 * border, height);
        const QRect box =
            style->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarCloseButton, frame);
        ASSERT_TRUE(box.isValid()) << "the frame shows a close box";
        // The frame takes the button under the pointer as the pointer moves there, as the window
        // system reports it, then the click.
        const QPoint at = box.center();
        QMouseEvent hover(QEvent::MouseMove, at, frame->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(frame, &hover);
        QTest::mouseClick(frame, Qt::LeftButton, {}, at);
    }

    static QLineEdit* boxOf(kv::screens::Form* form, const char* name) {
        return form ? qobject_cast<QLineEdit*>(form->controlByName(name)) : nullptr;
    }
    static kv::vb::Variant storedNumber(const char* name) {
        return kv::store::GetProjectRawRValueAt(name, kv::vb::Null, kv::vb::Null);
    }
    static std::string shownValue(const char* name) {
        return kv::store::GetProjectValueText(name, kv::vb::Null, kv::vb::Null);
    }
    static bool isOpen(const char* window) {
        return kv::screens::WindowRegistry::instance().find(window) != nullptr;
    }

    std::unique_ptr<kv::shell::Mdi> mdi_;
};

}  // namespace kvtest
