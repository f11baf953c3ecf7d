// The report preview windows under the program's own main window: closing any of them gives the
// File, Units and Window menus back, however many previews of a run stay hidden, and Close All
// brings the project window back in the normal state.
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComplex>
#include <QTabBar>
#include <QTabWidget>
#include <filesystem>
#include <functional>

#include "lcca/lcca_texts.h"
#include "main_window_fixture.h"
#include "platform/sys/environment.h"
#include "reports/report_preview.h"
#include "screens/engine_state.h"
#include "shell/tab_form.h"
#include "shell/window_catalog.h"
#include "store/globals.h"

namespace {

namespace rp = kv::reports;
using kv::shell::TabForm;

class PreviewMenusTest : public kvtest::MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        namespace fs = std::filesystem;
        const fs::path folder = kv::sys::ProgramFolder();
        fs::remove_all(folder / "Reports");
        fs::copy(kvtest::builtProgramDir() + "/Reports", folder / "Reports");
        rp::ReportWindowCount = 0;
        rp::ReportWindowIndex = 0;
        // Cost periods and a rate, so that the cost pages and their reports have figures.
        for (const auto& [name, value] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"AnalysisPeriodA", "20"}, {"AnalysisPeriodB", "20"}, {"InterestRate", "4"}})
            kv::store::SetProjectValue(name, kv::vb::Null, kv::vb::Null, kv::vb::Variant(value));
        // A pavement layer of alternative A, so that its cost report has a row to print.
        kv::store::SetProjectValue("PavDesc", kv::vb::Variant(1), kv::vb::Variant(1),
                                   kv::vb::Variant("Asphalt"));
    }
    void TearDown() override {
        for (auto& w : rp::ReportWindows) {
            if (w && !w->closed()) w->closeWindow();
        }
        QApplication::processEvents();
        for (int i = 0; i < 10; ++i) dialogs_.answers.push_back(kv::sys::Answer::Yes);
        MainWindowTest::TearDown();
    }

    TabForm* tab() const {
        return qobject_cast<TabForm*>(
            kv::screens::WindowRegistry::instance().find(kv::shell::kTabFormName));
    }
    // The project window's page chosen by a click on its tab.
    void clickTab(int page) {
        QTabBar* bar = tab()->tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
        ASSERT_TRUE(waitUntil([&] { return tab()->tabs()->currentIndex() == page; }));
    }
    void clickControl(const char* name) {
        auto* b = qobject_cast<QAbstractButton*>(tab()->controlByName(name));
        ASSERT_NE(b, nullptr) << name;
        const bool option = b->inherits("QRadioButton");
        QTest::mouseClick(b, Qt::LeftButton, {},
                          option ? QPoint(6, b->height() / 2) : b->rect().center());
    }
    // The Reports tab's Cost reports, made by its Report button: A shown, B made but hidden.
    void runCostReports() {
        ASSERT_NO_FATAL_FAILURE(clickTab(TabForm::Reports));
        ASSERT_NO_FATAL_FAILURE(clickControl("rbCost"));
        ASSERT_NO_FATAL_FAILURE(clickControl(kv::shell::kReportButtonControl));
        ASSERT_TRUE(waitUntil([] { return shownPreviews() == 1 && rp::ReportWindowCount == 2; }))
            << shownPreviews() << " previews shown of " << rp::ReportWindowCount << "; "
            << (dialogs_.Messages().empty() ? std::string() : dialogs_.Messages().back());
    }
    // File > Print on the first cost page of alternative A, opened from its launcher.
    void printCostPage() {
        ASSERT_NO_FATAL_FAILURE(clickTab(TabForm::LifeCycleCosting));
        ASSERT_NO_FATAL_FAILURE(clickControl("oLcA1"));
        ASSERT_NO_FATAL_FAILURE(clickControl(kv::shell::kCostsOkControl));
        ASSERT_TRUE(waitUntil([] { return isOpen(kv::lcca::kPavementPageName); }));
        ASSERT_NO_FATAL_FAILURE(chooseMenu("MenuFile", "MenuFilePrint"));
        ASSERT_TRUE(waitUntil([] { return shownPreviews() == 1 && rp::ReportWindowCount >= 1; }))
            << shownPreviews() << " previews shown of " << rp::ReportWindowCount;
    }

    // The preview windows on screen.
    static int shownPreviews() {
        int n = 0;
        for (const auto& w : rp::ReportWindows) {
            if (w && !w->closed() && w->subWindow() && w->subWindow()->isVisible()) ++n;
        }
        return n;
    }
    static rp::ReportsPreview* shownPreview() {
        for (const auto& w : rp::ReportWindows) {
            if (w && !w->closed() && w->subWindow() && w->subWindow()->isVisible()) return w;
        }
        return nullptr;
    }
    // Clicks the window's close box: on its title bar, or beside the menu bar while it is
    // maximised, where the main window shows the close box of its maximised window.
    void clickPreviewCloseBox(kv::screens::Form* preview) {
        ASSERT_NE(preview, nullptr);
        QWidget* controls = mdi_->menuBar()->cornerWidget(Qt::TopRightCorner);
        if (!preview->subWindow()->isMaximized() || !controls || !controls->isVisible()) {
            ASSERT_NO_FATAL_FAILURE(clickCloseBox(preview));
            return;
        }
        QStyleOptionComplex opt;
        opt.initFrom(controls);
        opt.subControls =
            QStyle::SC_MdiMinButton | QStyle::SC_MdiNormalButton | QStyle::SC_MdiCloseButton;
        const QRect box = controls->style()->subControlRect(QStyle::CC_MdiControls, &opt,
                                                            QStyle::SC_MdiCloseButton, controls);
        ASSERT_TRUE(box.isValid()) << "the menu bar shows a close box";
        QTest::mouseClick(controls, Qt::LeftButton, {}, box.center());
    }
    // Clicks the restore button beside the menu bar of the maximised preview, as a user gives
    // it back its normal size.
    void restorePreview(rp::ReportsPreview* preview) {
        ASSERT_NE(preview, nullptr);
        ASSERT_TRUE(preview->subWindow()->isMaximized());
        QWidget* controls = mdi_->menuBar()->cornerWidget(Qt::TopRightCorner);
        ASSERT_TRUE(controls && controls->isVisible()) << "the menu bar shows no window buttons";
        QStyleOptionComplex opt;
        opt.initFrom(controls);
        opt.subControls =
            QStyle::SC_MdiMinButton | QStyle::SC_MdiNormalButton | QStyle::SC_MdiCloseButton;
        const QRect box = controls->style()->subControlRect(QStyle::CC_MdiControls, &opt,
                                                            QStyle::SC_MdiNormalButton, controls);
        ASSERT_TRUE(box.isValid()) << "the menu bar shows a restore button";
        QTest::mouseClick(controls, Qt::LeftButton, {}, box.center());
        ASSERT_TRUE(waitUntil([&] { return !preview->subWindow()->isMaximized(); }));
    }
    void clickPreviewButton(rp::ReportsPreview* preview, const char* name) {
        ASSERT_NE(preview, nullptr);
        QTest::mouseClick(preview->button(name), Qt::LeftButton);
    }
    bool menusEnabled() const {
        for (const char* name : {"MenuFile", "MenuUnits", "MenuWindow"}) {
            if (!mdi_->menu(name)->isEnabled()) return false;
        }
        return true;
    }
    // Alt+F, then S: Save Project of the File menu writes the project's file, named by the
    // dialog when the project has no name yet.
    void saveByKeys(const std::string& name) {
        namespace fs = std::filesystem;
        if (kv::store::ProjectFileName.empty()) dialogs_.inputs.push_back(name);
        const std::string path =
            kv::store::ProjectFileName.empty() ? name : kv::store::ProjectFileName;
        fs::remove(path);
        keyAtWindow(Qt::Key_F, Qt::AltModifier);
        ASSERT_TRUE(waitUntil([&] { return mdi_->menu("MenuFile")->isVisible(); }))
            << "Alt+F opened no File menu";
        keyAtWindow(Qt::Key_S);
        ASSERT_TRUE(waitUntil([&] { return fs::exists(path); })) << "the project was not saved";
    }
};

// The one preview shown of a run closed by its close box: no preview is on screen, the menus are
// back, and the project is saved from the File menu by its keys.
TEST_F(PreviewMenusTest, ClosingTheOnePreviewShownGivesTheMenusBack) {
    struct Case {
        const char* what;
        std::function<void()> makePreviews;
    };
    const Case cases[] = {
        {"the Reports tab's cost reports", [this] { runCostReports(); }},
        {"File > Print of a cost page", [this] { printCostPage(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(c.makePreviews());
        ASSERT_FALSE(menusEnabled()) << "a preview shown takes the menus";
        ASSERT_NO_FATAL_FAILURE(clickPreviewCloseBox(shownPreview()));
        ASSERT_TRUE(waitUntil([] { return shownPreviews() == 0; }));
        EXPECT_TRUE(waitUntil([&] { return menusEnabled(); })) << "the menus stay greyed";
        ASSERT_NO_FATAL_FAILURE(saveByKeys(kv::sys::ProgramFolder() + "/Projects/menus_back.kvl"));
    }
}

// Help > Help Topics or About, chosen by mouse over the preview shown and closed again: the menus
// are back unless a preview is the active window again, as after a preview is closed, and the
// project is saved from the File menu by its keys.
TEST_F(PreviewMenusTest, AHelpClosedOverAPreviewGivesTheMenusBack) {
    namespace fs = std::filesystem;
    const fs::path page = fs::path(kv::sys::ProgramFolder()) / "Help" / "Karvel.html";
    fs::create_directories(page.parent_path());
    fs::copy_file(kvtest::builtProgramDir() + "/Help/Karvel.html", page,
                  fs::copy_options::overwrite_existing);
    struct Case {
        const char* what;
        const char* command;
        const char* window;
        std::function<void(kv::screens::Form*)> close;
    };
    const Case cases[] = {
        {"Help Topics closed by its close box", "MenuTopics", kv::shell::kHelpViewerName,
         [this](kv::screens::Form* help) { clickPreviewCloseBox(help); }},
        {"Help Topics closed by Esc", "MenuTopics", kv::shell::kHelpViewerName,
         [this](kv::screens::Form*) { keyAtWindow(Qt::Key_Escape); }},
        {"About closed by OK", "MenuAbout", kv::shell::kAboutName,
         [](kv::screens::Form* about) {
             QTest::mouseClick(about->controlByName("cmdOK"), Qt::LeftButton);
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(runCostReports());
        ASSERT_FALSE(menusEnabled()) << "a preview shown takes the menus";
        ASSERT_NO_FATAL_FAILURE(chooseMenu("MenuHelp", c.command));
        QPointer<kv::screens::Form> help = kv::screens::WindowRegistry::instance().find(c.window);
        ASSERT_TRUE(waitUntil([&] { return help && help->isVisible(); }));
        ASSERT_NO_FATAL_FAILURE(c.close(help));
        ASSERT_TRUE(waitUntil([&] { return !help || !help->isVisible(); })) << "it stays open";
        const auto previewActive = [&] {
            QMdiSubWindow* active = mdi_->mdiArea()->activeSubWindow();
            return active && qobject_cast<rp::ReportsPreview*>(active->widget());
        };
        EXPECT_TRUE(waitUntil([&] { return menusEnabled() || previewActive(); }));
        if (previewActive()) {
            // The preview in front again holds the menus; closing it gives them back.
            EXPECT_FALSE(menusEnabled());
            ASSERT_NO_FATAL_FAILURE(clickPreviewCloseBox(shownPreview()));
            ASSERT_TRUE(waitUntil([] { return shownPreviews() == 0; }));
        }
        EXPECT_TRUE(waitUntil([&] { return menusEnabled(); })) << "the menus stay greyed";
        ASSERT_NO_FATAL_FAILURE(
            saveByKeys(kv::sys::ProgramFolder() + "/Projects/help" + std::to_string(++n) + ".kvl"));
        for (auto& w : rp::ReportWindows) {
            if (w && !w->closed()) w->closeWindow();
        }
        ASSERT_TRUE(waitUntil([] { return shownPreviews() == 0; }));
    }
}

// A second run's Close All, with the first run's hidden preview still made: the menus are back
// and the project window is in the normal state, neither maximised nor minimised.
TEST_F(PreviewMenusTest, CloseAllGivesTheMenusBackAndTheProjectWindowInTheNormalState) {
    ASSERT_NO_FATAL_FAILURE(runCostReports());
    ASSERT_NO_FATAL_FAILURE(clickPreviewCloseBox(shownPreview()));
    ASSERT_TRUE(waitUntil([] { return shownPreviews() == 0; }));
    ASSERT_NO_FATAL_FAILURE(runCostReports());
    ASSERT_FALSE(menusEnabled());
    QTest::mouseClick(shownPreview()->button("Close"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return shownPreviews() == 0; }));
    EXPECT_TRUE(waitUntil([&] { return menusEnabled(); })) << "the menus stay greyed";
    EXPECT_TRUE(waitUntil([&] {
        const Qt::WindowStates state = tab()->subWindow()->windowState();
        return !(state & (Qt::WindowMaximized | Qt::WindowMinimized));
    })) << "the project window is in state "
        << int(tab()->subWindow()->windowState());
    EXPECT_EQ(kv::screens::CurrentForm.data(), tab());
}

// A maximised preview closed by its close box closes in the normal state, as Close All closes
// them, so that the window the area activates after it does not take its maximised state on and
// swallow the next click on the project window.
TEST_F(PreviewMenusTest, AMaximisedPreviewClosedByItsCloseBoxLeavesTheProjectWindowNormal) {
    ASSERT_NO_FATAL_FAILURE(runCostReports());
    rp::ReportsPreview* preview = shownPreview();
    ASSERT_TRUE(preview->subWindow()->isMaximized());
    Qt::WindowStates closedIn = preview->subWindow()->windowState();
    QObject::connect(preview->subWindow(), &QMdiSubWindow::windowStateChanged,
                     [&](Qt::WindowStates, Qt::WindowStates now) { closedIn = now; });
    ASSERT_NO_FATAL_FAILURE(clickPreviewCloseBox(preview));
    ASSERT_TRUE(waitUntil([] { return shownPreviews() == 0; }));
    EXPECT_FALSE(closedIn & Qt::WindowMaximized) << "the preview closed maximised";
    // The main window activated again, as a window manager does on the next click.
    QEvent deactivate(QEvent::WindowDeactivate), activate(QEvent::WindowActivate);
    QApplication::sendEvent(mdi_->mdiArea(), &deactivate);
    QApplication::sendEvent(mdi_->mdiArea(), &activate);
    QApplication::processEvents();
    EXPECT_FALSE(tab()->subWindow()->isMaximized()) << "the project window was maximised";
    ASSERT_NO_FATAL_FAILURE(runCostReports());
}

// Next, then B closed by its close box while A stays on screen: the menus are back at once, with
// A still shown.
TEST_F(PreviewMenusTest, ClosingTheNextPreviewGivesTheMenusBackWhileTheFirstIsShown) {
    ASSERT_NO_FATAL_FAILURE(runCostReports());
    rp::ReportsPreview* a = rp::ReportWindows[1];
    ASSERT_NO_FATAL_FAILURE(clickPreviewButton(a, "NextRep"));
    ASSERT_TRUE(waitUntil([] { return shownPreviews() == 2; }));
    ASSERT_FALSE(menusEnabled());
    ASSERT_NO_FATAL_FAILURE(clickPreviewCloseBox(rp::ReportWindows[2]));
    ASSERT_TRUE(waitUntil([] { return shownPreviews() == 1; }));
    EXPECT_TRUE(waitUntil([&] { return menusEnabled(); })) << "the menus stay greyed";
    EXPECT_EQ(shownPreview(), a);
    ASSERT_NO_FATAL_FAILURE(saveByKeys(kv::sys::ProgramFolder() + "/Projects/next_closed.kvl"));
}

// The Reports tab's previews open maximised: Next and Previous show the window they bring
// maximised, also after the user gave the one they leave its normal size.
TEST_F(PreviewMenusTest, NextAndPreviousShowMaximisedAfterTheUserRestoredAPreview) {
    ASSERT_NO_FATAL_FAILURE(runCostReports());
    rp::ReportsPreview* a = rp::ReportWindows[1];
    rp::ReportsPreview* b = rp::ReportWindows[2];
    ASSERT_NO_FATAL_FAILURE(restorePreview(a));
    ASSERT_NO_FATAL_FAILURE(clickPreviewButton(a, "NextRep"));
    ASSERT_TRUE(waitUntil([&] { return kv::screens::CurrentForm.data() == b; }));
    EXPECT_TRUE(waitUntil([&] { return b->subWindow()->isMaximized(); }))
        << "Next showed its window in the normal size";
    if (b->subWindow()->isMaximized()) ASSERT_NO_FATAL_FAILURE(restorePreview(b));
    ASSERT_NO_FATAL_FAILURE(clickPreviewButton(b, "PreviousRep"));
    ASSERT_TRUE(waitUntil([&] { return kv::screens::CurrentForm.data() == a; }));
    EXPECT_TRUE(waitUntil([&] { return a->subWindow()->isMaximized(); }))
        << "Previous showed its window in the normal size";
}

// Close All, or the close box of the one preview shown: the project window is the active one
// again with the cursor on the Report button, where Enter makes the reports again.
TEST_F(PreviewMenusTest, TheLastPreviewClosedGivesTheCursorBackToTheReportButton) {
    const struct {
        const char* what;
        std::function<void()> close;
    } cases[] = {
        {"Close All", [this] { clickPreviewButton(shownPreview(), "Close"); }},
        {"the close box", [this] { clickPreviewCloseBox(shownPreview()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(runCostReports());
        ASSERT_NO_FATAL_FAILURE(c.close());
        ASSERT_TRUE(waitUntil([] { return shownPreviews() == 0; }));
        QWidget* report = tab()->controlByName(kv::shell::kReportButtonControl);
        EXPECT_TRUE(waitUntil([&] {
            return QApplication::focusWidget() == report &&
                   mdi_->mdiArea()->activeSubWindow() == tab()->subWindow();
        })) << "the cursor is on "
            << (QApplication::focusWidget()
                    ? QApplication::focusWidget()->objectName().toStdString()
                    : std::string("nothing"));
        keyAtWindow(Qt::Key_Return);
        EXPECT_TRUE(waitUntil([] { return shownPreviews() == 1; })) << "Enter made no reports";
        for (auto& w : rp::ReportWindows) {
            if (w && !w->closed()) w->closeWindow();
        }
        ASSERT_TRUE(waitUntil([] { return shownPreviews() == 0; }));
    }
}

}  // namespace
