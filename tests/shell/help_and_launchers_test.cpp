// The project window over every program window: its launchers, and the help button of the
// screens when no field has had the cursor.
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "shell/gestures_fixture.h"
#include "shell/tab_form.h"
#include "support/waits.h"

namespace kvtest {
namespace {

// Each screen's help button asks for a field while the screen names none (or a solve field
// that is no box of it), and opens no help.
TEST_F(GesturesTest, HelpWithoutASelectedFieldAsksForOne) {
    struct Case {
        const char* what;
        const char* window;
        const char* solveField;
    };
    const Case cases[] = {
        {"rigid design", "DeR", ""},       {"flexible design", "DeF", ""},
        {"subbase design", "DeS", ""},     {"whitetopping overlay", "OvWT", ""},
        {"layer thickness", "LayDet", ""}, {"a solve field that is no box", "DeR", "12"},
    };
    kv::store::SetProjectValue("SNCarry", kv::vb::Null, kv::vb::Null, kv::vb::Variant("SN"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kv::screens::Form* form = open(c.window);
        ASSERT_NE(form, nullptr);
        form->setSolveForField(c.solveField);
        auto* help = qobject_cast<QPushButton*>(form->controlByName("SSHelp"));
        ASSERT_NE(help, nullptr);
        dialogs_.calls.clear();
        help->click();
        QApplication::processEvents();
        ASSERT_EQ(dialogs_.calls.size(), 1u);
        EXPECT_EQ(dialogs_.calls[0].text, "Please select field first.");
        EXPECT_EQ(dialogs_.calls[0].title, "Help");
        EXPECT_EQ(kv::screens::WindowRegistry::instance().find("HelpForm"), nullptr);
        kv::screens::WindowRegistry::instance().closeAll();
        QApplication::processEvents();
    }
}

// With every program window registered, the project window offers the launcher of each
// evaluation screen.
TEST_F(GesturesTest, TheProjectWindowOffersTheEvaluationScreens) {
    struct Case {
        const char* what;
        const char* option;
    };
    const Case cases[] = {
        {"existing rigid pavement", "oExR"},
        {"existing flexible pavement", "oExF"},
        {"existing composite pavement", "oExC"},
        {"rigid NDT backcalculation", "RPNDTCalc"},
        {"flexible NDT backcalculation", "FPNDTCalc"},
        {"composite NDT backcalculation", "CPNDTCalc"},
    };
    kv::screens::Form* tab = open("TabForm");
    ASSERT_NE(tab, nullptr);
    for (const Case& c : cases) {
        QWidget* option = tab->controlByName(c.option);
        ASSERT_NE(option, nullptr) << c.what;
        EXPECT_FALSE(option->isHidden()) << c.what;
    }
}

// Enter on a launcher option opens its window in front of the project window, with the focus.
TEST_F(GesturesTest, EnterOnALauncherBringsItsWindowToTheFront) {
    struct Case {
        const char* what;
        int tab;
        const char* option;
        const char* window;
    };
    using kv::shell::TabForm;
    const Case cases[] = {
        {"asphalt design", TabForm::Design, "oDeF", "DeF"},
        {"rigid design", TabForm::Design, "oDeR", "DeR"},
        {"pavement and traffic inputs", TabForm::Traffic, "PavementTrafficFactors", "TrFa"},
        {"existing rigid pavement", TabForm::Overlays, "oExR", "ExR"},
        {"flexible NDT backcalculation", TabForm::Overlays, "FPNDTCalc", "ReDfF"},
        {"EUAC graph", TabForm::LifeCycleCosting, "EUAC", "CostChart"},
        {"present worth graph", TabForm::LifeCycleCosting, "PW", "CostChart"},
    };
    // Periods and rates, so that the graphs have figures to show.
    for (const char* name : {"AnalysisPeriodA", "AnalysisPeriodB"})
        kv::store::SetProjectValue(name, kv::vb::Null, kv::vb::Null, kv::vb::Variant("20"));
    kv::store::SetProjectValue("DiscountRate", kv::vb::Null, kv::vb::Null, kv::vb::Variant("4"));
    auto& registry = kv::screens::WindowRegistry::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* tab = qobject_cast<TabForm*>(open("TabForm"));
        ASSERT_NE(tab, nullptr);
        tab->tabs()->setCurrentIndex(c.tab);
        auto* option = qobject_cast<QRadioButton*>(tab->controlByName(c.option));
        ASSERT_NE(option, nullptr);
        // A click on its round indicator, at the left.
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
        ASSERT_TRUE(QTest::qWaitFor([&] { return option->isChecked() && option->hasFocus(); },
                                    kvtest::kEventTimeoutMs));
        QTest::keyClick(option, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return registry.find(c.window) != nullptr; },
                                    kvtest::kEventTimeoutMs));
        kv::screens::Form* window = registry.find(c.window);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                QWidget* focused = QApplication::focusWidget();
                return area_->currentSubWindow() == window->subWindow() &&
                       registry.activeForm() == window && focused && window->isAncestorOf(focused);
            },
            kvtest::kEventTimeoutMs));
        registry.closeAll();
        ASSERT_TRUE(QTest::qWaitFor([&] { return registry.openForms().isEmpty(); },
                                    kvtest::kEventTimeoutMs));
    }
}

// Enter on the traffic factor launcher, Alt+O on the window it opened, Enter again: the second
// Enter opens the window again at once. Enter on the launcher also opens it when the main window
// is not the active one for a moment between the key and its press of the launch button, as
// under a window manager that hands the activation back after a window goes.
TEST_F(GesturesTest, EnterOnALauncherAfterAltOOpensItsWindowAtOnce) {
    using kv::shell::TabForm;
    // A traffic factor entered, so that the project window offers the screen.
    kv::store::SetProjectValue("TrInRESAL", kv::vb::Null, kv::vb::Null, kv::vb::Variant("2.5"));
    auto& registry = kv::screens::WindowRegistry::instance();
    auto* tab = qobject_cast<TabForm*>(open("TabForm"));
    ASSERT_NE(tab, nullptr);
    tab->tabs()->setCurrentIndex(TabForm::Traffic);
    auto* option = qobject_cast<QRadioButton*>(tab->controlByName("TrafficFactor"));
    ASSERT_NE(option, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return option->isEnabled(); }, kvtest::kEventTimeoutMs));
    const auto focusIn = [](QWidget* window) {
        return QTest::qWaitFor(
            [&] {
                QWidget* w = QApplication::focusWidget();
                return w && window->isAncestorOf(w);
            },
            kvtest::kEventTimeoutMs);
    };
    const auto enterOpens = [&](bool activationAway) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_TRUE(focused && tab->isAncestorOf(focused));
        QTest::keyClick(focused, Qt::Key_Return);
        // The window manager takes the activation before the press runs, and gives it back.
        if (activationAway) QApplication::setActiveWindow(nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return registry.find("TrTr") != nullptr; },
                                    kvtest::kEventTimeoutMs))
            << "the first Enter opened nothing";
        QApplication::setActiveWindow(main_.get());
        ASSERT_TRUE(focusIn(registry.find("TrTr")));
    };
    const auto altO = [&] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return registry.find("TrTr") == nullptr; },
                                    kvtest::kEventTimeoutMs));
        ASSERT_TRUE(focusIn(tab));
    };
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return option->isChecked() && option->hasFocus(); },
                                kvtest::kEventTimeoutMs));
    {
        SCOPED_TRACE("Enter, Alt+O, Enter");
        ASSERT_NO_FATAL_FAILURE(enterOpens(false));
        ASSERT_NO_FATAL_FAILURE(altO());
        ASSERT_NO_FATAL_FAILURE(enterOpens(false));
        ASSERT_NO_FATAL_FAILURE(altO());
    }
    {
        SCOPED_TRACE("Enter on the launcher with the activation away for a moment");
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
        ASSERT_TRUE(QTest::qWaitFor([&] { return option->hasFocus(); }, kvtest::kEventTimeoutMs));
        ASSERT_NO_FATAL_FAILURE(enterOpens(true));
    }
}

// Esc closes the graphs as it closes every other window: the project window comes back in front.
// Each graph is opened as a user does: its option clicked, then the Graphs button.
TEST_F(GesturesTest, EscClosesTheGraphs) {
    const struct {
        const char* what;
        const char* option;
        const char* window;
    } cases[] = {
        {"cost comparison chart", "EUAC", "CostChart"},
        {"expenditure histogram", "ExpenditureHistogram", "Histogr"},
    };
    for (const char* name : {"AnalysisPeriodA", "AnalysisPeriodB"})
        kv::store::SetProjectValue(name, kv::vb::Null, kv::vb::Null, kv::vb::Variant("20"));
    kv::store::SetProjectValue("DiscountRate", kv::vb::Null, kv::vb::Null, kv::vb::Variant("4"));
    auto& registry = kv::screens::WindowRegistry::instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* tab = qobject_cast<kv::shell::TabForm*>(open("TabForm"));
        ASSERT_NE(tab, nullptr);
        tab->tabs()->setCurrentIndex(kv::shell::TabForm::LifeCycleCosting);
        auto* option = qobject_cast<QRadioButton*>(tab->controlByName(c.option));
        ASSERT_NE(option, nullptr);
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
        ASSERT_TRUE(QTest::qWaitFor([&] { return option->isChecked(); }, kvtest::kEventTimeoutMs));
        auto* graphs =
            qobject_cast<QPushButton*>(tab->controlByName(kv::shell::kGraphsButtonControl));
        ASSERT_NE(graphs, nullptr);
        QTest::mouseClick(graphs, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                kv::screens::Form* window = registry.find(c.window);
                QWidget* focused = QApplication::focusWidget();
                return window && registry.activeForm() == window && focused &&
                       window->isAncestorOf(focused);
            },
            kvtest::kEventTimeoutMs));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return registry.find(c.window) == nullptr; },
                                    kvtest::kEventTimeoutMs));
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return registry.activeForm() == tab; }, kvtest::kEventTimeoutMs));
        registry.closeAll();
        ASSERT_TRUE(QTest::qWaitFor([&] { return registry.openForms().isEmpty(); },
                                    kvtest::kEventTimeoutMs));
    }
}

}  // namespace
}  // namespace kvtest
