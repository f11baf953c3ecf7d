// The project window put away by its close box comes back, as it was, from the Window menu and
// whenever a project is opened, reopened or started.
#include <QAbstractButton>
#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <memory>

#include "main_window_fixture.h"
#include "platform/sys/environment.h"
#include "shell/main_window.h"
#include "shell/shell_services.h"
#include "shell/tab_form.h"
#include "store/globals.h"
#include "support/waits.h"

namespace {

class ProjectWindowReturnTest : public kvtest::MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_NE(projectWindow(), nullptr);
        // A saved project, so that Open and the recent files have one to open.
        path_ = kv::sys::ProgramFolder() + "/Projects/comes_back.kvl";
        dialogs_.inputs.push_back(path_);
        mdi_->action("MenuFileSaveAs")->trigger();
        ASSERT_EQ(kv::store::ProjectFileName, path_);
    }
    static kv::shell::TabForm* projectWindow() {
        return qobject_cast<kv::shell::TabForm*>(
            kv::screens::WindowRegistry::instance().find("TabForm"));
    }
    // The Window menu's entries as the user sees them when opening the menu.
    QList<QAction*> windowMenu() const {
        QMenu* menu = mdi_->menu("MenuWindow");
        emit menu->aboutToShow();
        return menu->actions();
    }

    std::string path_;
};

TEST_F(ProjectWindowReturnTest, TheProjectWindowComesBackAsItWasAfterItsCloseBox) {
    struct Case {
        const char* what;
        std::function<void()> bringBack;
    };
    const Case cases[] = {
        {"the Window menu",
         [this] {
             const QList<QAction*> entries = windowMenu();
             ASSERT_EQ(entries.size(), 1);
             EXPECT_TRUE(entries[0]->text().endsWith(" Karvel"))
                 << entries[0]->text().toStdString();
             entries[0]->trigger();
         }},
        {"File > Open Project",
         [this] {
             dialogs_.inputs.push_back(path_);
             mdi_->action("MenuFileOpen")->trigger();
         }},
        {"a recent file", [this] { mdi_->action("mnuRecentFile0")->trigger(); }},
        {"File > New Project", [this] { mdi_->action("NewProj")->trigger(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kv::shell::TabForm* tab = projectWindow();
        ASSERT_NE(tab, nullptr);
        // A choice the project window keeps for the project's life, as the traffic inputs give.
        tab->button("AxleData")->setEnabled(true);
        tab->subWindow()->close();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !projectWindow() || !projectWindow()->isVisible(); },
                            kvtest::kEventTimeoutMs));
        // Put away, the window still has its entry in the Window menu.
        EXPECT_EQ(windowMenu().size(), 1);
        ASSERT_NO_FATAL_FAILURE(c.bringBack());
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                kv::shell::TabForm* back = projectWindow();
                return back && back->isVisible() &&
                       mdi_->mdiArea()->currentSubWindow() == back->subWindow();
            },
            kvtest::kEventTimeoutMs));
        ASSERT_NE(projectWindow(), nullptr);
        EXPECT_TRUE(projectWindow()->button("AxleData")->isEnabled());
        EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{});
    }
}

}  // namespace
