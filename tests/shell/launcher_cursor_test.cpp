// A window opened from the project window hands the cursor back to the launcher that opened it
// (the launch button that Enter on an option pressed) when it closes, whichever other windows are
// open, so that the next Enter opens it again.
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <functional>

#include "main_window_fixture.h"
#include "shell/tab_form.h"

namespace {

using kv::shell::TabForm;
using kvtest::MainWindowTest;

using LauncherCursorTest = MainWindowTest;

// How the window opened by the launcher is closed.
enum class CloseBy { OkButton, AltO, CloseBox, Escape };

struct LauncherCase {
    const char* what;
    int page;
    const char* option;
    const char* launchButton;  // the button Enter on the option presses
    const char* window;
    CloseBy close;
};

const LauncherCase kLauncherCases[] = {
    {"traffic factor, OK", TabForm::Traffic, "TrafficFactor", kv::shell::kTrafficOkControl, "TrTr",
     CloseBy::OkButton},
    {"traffic factor, Alt+O", TabForm::Traffic, "TrafficFactor", kv::shell::kTrafficOkControl,
     "TrTr", CloseBy::AltO},
    {"traffic factor, close box", TabForm::Traffic, "TrafficFactor", kv::shell::kTrafficOkControl,
     "TrTr", CloseBy::CloseBox},
    {"axle data, Alt+O", TabForm::Traffic, "AxleData", kv::shell::kTrafficOkControl, "TrAx",
     CloseBy::AltO},
    {"axle data, close box", TabForm::Traffic, "AxleData", kv::shell::kTrafficOkControl, "TrAx",
     CloseBy::CloseBox},
    {"EUAC graph, Esc", TabForm::LifeCycleCosting, "EUAC", kv::shell::kGraphsButtonControl,
     "CostChart", CloseBy::Escape},
};

// Rigid design open behind the project window, as a user leaves it: Design / Evaluation, Rigid,
// OK, then a click on the project window; the launcher's page chosen by a click on its tab, the
// option clicked, Enter, the window closed, and Enter again.
TEST_F(LauncherCursorTest, AClosedWindowGivesTheCursorBackToItsLauncherWithAnotherWindowOpen) {
    // Pavement inputs that offer the ESAL screens, and periods and a rate for the graphs.
    for (const auto& [name, value] :
         std::initializer_list<std::pair<const char*, const char*>>{{"TRAFFICDEPTH", "10"},
                                                                    {"PT", "2.5"},
                                                                    {"LIFE", "20"},
                                                                    {"GROWTHRATE", "2"},
                                                                    {"TrInRESAL", "2.5"},
                                                                    {"AnalysisPeriodA", "20"},
                                                                    {"AnalysisPeriodB", "20"},
                                                                    {"DiscountRate", "4"}})
        kv::store::SetProjectValue(name, kv::vb::Null, kv::vb::Null, kv::vb::Variant(value));
    auto& registry = kv::screens::WindowRegistry::instance();
    auto* tab = qobject_cast<TabForm*>(registry.find(kv::shell::kTabFormName));
    ASSERT_NE(tab, nullptr);
    const auto clickTab = [&](int page) {
        QTabBar* bar = tab->tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
        ASSERT_TRUE(waitUntil([&] { return tab->tabs()->currentIndex() == page; }));
    };
    const auto clickOption = [&](QRadioButton* option) {
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
        ASSERT_TRUE(waitUntil([&] { return option->isChecked() && option->hasFocus(); }));
    };
    const auto cursorOn = [] {
        QWidget* focused = QApplication::focusWidget();
        return focused ? focused->objectName().toStdString() : std::string("nothing");
    };
    const auto focusIn = [](kv::screens::Form* window) {
        QWidget* focused = QApplication::focusWidget();
        return window && focused && window->isAncestorOf(focused);
    };
    const auto enterOpens = [&](const char* window) {
        keyAtWindow(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return focusIn(registry.find(window)); }))
            << "Enter opened nothing; the cursor is on " << cursorOn();
    };
    const auto close = [&](kv::screens::Form* window, CloseBy by) {
        switch (by) {
            case CloseBy::OkButton: {
                QWidget* ok = window->controlByName("cmdOK");
                if (!ok) ok = window->controlByName("cmdClose");
                ASSERT_NE(ok, nullptr);
                QTest::mouseClick(ok, Qt::LeftButton);
                break;
            }
            case CloseBy::AltO:
                keyAtWindow(Qt::Key_O, Qt::AltModifier);
                break;
            case CloseBy::CloseBox:
                ASSERT_NO_FATAL_FAILURE(clickCloseBox(window));
                break;
            case CloseBy::Escape:
                keyAtWindow(Qt::Key_Escape);
                break;
        }
    };

    // Rigid design opened from its launcher, then the project window clicked.
    ASSERT_NO_FATAL_FAILURE(clickTab(TabForm::Design));
    ASSERT_NO_FATAL_FAILURE(clickOption(qobject_cast<QRadioButton*>(tab->controlByName("oDeR"))));
    QTest::mouseClick(tab->controlByName(kv::shell::kDesignOkControl), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return focusIn(registry.find("DeR")); }));
    QTest::mouseClick(tab->tabs()->currentWidget(), Qt::LeftButton, {}, QPoint(300, 200));
    ASSERT_TRUE(waitUntil([&] { return registry.activeForm() == tab; }));

    for (const LauncherCase& c : kLauncherCases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(clickTab(c.page));
        auto* option = qobject_cast<QRadioButton*>(tab->controlByName(c.option));
        ASSERT_NE(option, nullptr);
        ASSERT_TRUE(waitUntil([&] { return option->isEnabled(); }));
        ASSERT_NO_FATAL_FAILURE(clickOption(option));
        ASSERT_NO_FATAL_FAILURE(enterOpens(c.window));
        ASSERT_NO_FATAL_FAILURE(close(registry.find(c.window), c.close));
        ASSERT_TRUE(waitUntil([&] { return registry.find(c.window) == nullptr; }));
        QWidget* launcher = tab->controlByName(c.launchButton);
        EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == launcher; }))
            << "the cursor is on " << cursorOn();
        ASSERT_NO_FATAL_FAILURE(enterOpens(c.window));
        registry.close(c.window);
        ASSERT_TRUE(waitUntil([&] { return registry.find(c.window) == nullptr; }));
    }
    EXPECT_NE(registry.find("DeR"), nullptr) << "rigid design stayed open throughout";
}

}  // namespace
