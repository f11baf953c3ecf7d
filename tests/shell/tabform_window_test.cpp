// The project window against a real project: its screen name per tab, the two field pages
// through the field protocol, the launch buttons, the graphs button and Enter on an option.
#include <QAbstractButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "screens/screen_form.h"
#include "shell/list_maintenance.h"
#include "support/waits.h"
#include "tabform_fixture.h"

namespace {

using kv::screens::Form;
using kv::screens::WindowRegistry;
using kv::shell::TabForm;
using tabformtest::TabFormTest;
using tabformtest::Variant;

// A launched window that records what it saw when it was shown.
class FakeLaunched : public Form {
  public:
    // Gives the fake the hidden Dim2 text and the Title, CostA and CostB boxes that the launch
    // code writes into, so the tests can read what was passed to the launched window.
    explicit FakeLaunched(const QString& name) : Form(name) {
        addHiddenText("Dim2");
        for (const char* box : {"Title", "CostA", "CostB"}) {
            auto* e = new QLineEdit(this);
            addControl(e, box);
        }
    }
    // Records Dim2 at the moment the window is activated, which lets a test tell a value set
    // before showing from one set after it.
    void formActivate() override {
        ++activations;
        dim2AtActivate = hiddenText("Dim2")->text();
    }
    QString text(const char* name) const {
        // Assumes the named control is one of the three line edits added in the constructor.
        return qobject_cast<QLineEdit*>(controlByName(name))->text();
    }
    int activations = 0;
    QString dim2AtActivate;
};

class TabFormWindowTest : public TabFormTest {
  protected:
    // The registry is a single instance shared by all tests, so each fake is registered only if
    // its name is still free. This runs before the base SetUp so the fakes are registered when the
    // fixture's window is set up; launchers whose screen is not registered are hidden.
    void SetUp() override {
        auto& registry = WindowRegistry::instance();
        for (const char* name : {"TrFa", "TrTr", "DeR", "DeF", "DeS", "OvBP", "OvAA", "ExR",
                                 "ReDfR", "LcA1", "LcS", "CostChart", "Histogr"}) {
            if (!registry.isRegistered(name)) {
                registry.registerWindow(name, [n = QString(name)] { return new FakeLaunched(n); });
            }
        }
        TabFormTest::SetUp();
    }
    static FakeLaunched* open(const char* name) {
        // Returns null when no window of that name is open, or when the open window is not a fake.
        return dynamic_cast<FakeLaunched*>(WindowRegistry::instance().find(name));
    }
    QPushButton* pushButton(const char* name) const {
        return qobject_cast<QPushButton*>(form->controlByName(name));
    }
};

// Only the Project ID and Life Cycle Costing pages change the screen name. The other tabs keep
// whatever name was set last: Reports and Lists stay "InfForm" after Project ID, Overlays stays
// "EcFa", and Product and Traffic keep "TabForm" because no field page has been shown yet.
TEST_F(TabFormWindowTest, ScreenNameFollowsTheFieldPages) {
    struct Step {
        int tab;
        const char* screen;
    };
    EXPECT_EQ(form->screenName(), "TabForm");
    const std::vector<Step> steps = {
        {TabForm::Product, "TabForm"},   {TabForm::Traffic, "TabForm"},
        {TabForm::ProjectId, "InfForm"}, {TabForm::Reports, "InfForm"},
        {TabForm::Lists, "InfForm"},     {TabForm::LifeCycleCosting, "EcFa"},
        {TabForm::Overlays, "EcFa"},     {TabForm::ProjectId, "InfForm"},
    };
    for (const Step& s : steps) {
        form->selectTab(s.tab);
        EXPECT_EQ(form->screenName(), s.screen) << s.tab;
    }
}

TEST_F(TabFormWindowTest, BuildingTheWindowRunsNoPageLogic) {
    // Made without a project: nothing reads the store, the screen name stays the window's own.
    kv::store::CloseProjectDatabase();
    TabForm fresh;
    EXPECT_EQ(fresh.screenName(), "TabForm");
    // A freshly built window opens on Project ID with only the default launch options ticked and
    // the rule-driven options disabled.
    EXPECT_EQ(fresh.tabs()->currentIndex(), TabForm::ProjectId);
    EXPECT_TRUE(fresh.button("PavementTrafficFactors")->isChecked());
    EXPECT_TRUE(fresh.button("oDeR")->isChecked());
    for (const char* o : {"oOvBP", "oExR", "RPNDTCalc", "oLcA1", "InitialCost", "rbND"}) {
        EXPECT_FALSE(fresh.button(o)->isChecked()) << o;
    }
    for (const char* o : {"AxleData", "oOvBP", "oLcA1", "oLcS"}) {
        EXPECT_FALSE(fresh.button(o)->isEnabled()) << o;
    }
}

TEST_F(TabFormWindowTest, ProjectIdPageLoadsAndStoresTheFields) {
    // The text holds an apostrophe, an ampersand and an asterisk, to show that the stored text
    // comes back into the box unchanged.
    Set("Agency", Variant("O'Neill & Sons *"));
    Set("State", Variant("Ohio"));
    form->selectTab(TabForm::Product);
    // Leaving and re-entering Project ID loads every field of the page, including ones the user
    // has not looked at.
    form->selectTab(TabForm::ProjectId);
    EXPECT_EQ(edit("Agency")->text(), "O'Neill & Sons *");
    EXPECT_EQ(edit("State")->text(), "Ohio");  // loaded though never shown
    EXPECT_EQ(kv::screens::CurrentForm, form);
    edit("Company")->setFocus();
    edit("Company")->setText("Route 7, km 12.5");
    // Moving focus away from Company commits its text to the store. The empty dialog list shows
    // that no message was raised.
    edit("Engineer")->setFocus();
    EXPECT_EQ(kv::store::GetProjectValueText("Company", tabformtest::Null, tabformtest::Null),
              "Route 7, km 12.5");
    EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(TabFormWindowTest, CommittingARateRecomputesTheDiscountRate) {
    form->selectTab(TabForm::LifeCycleCosting);
    edit("InterestRate")->setFocus();
    edit("InterestRate")->setText("8");
    edit("InflationRate")->setFocus();
    edit("InflationRate")->setText("4");
    edit("AnalysisPeriodA")->setFocus();
    // Leaving the inflation box recomputes the discount rate from the two rates: 1.08 / 1.04 − 1 =
    // 0.03846…, stored as 3.846153846 percent and shown rounded to "3.85".
    EXPECT_NEAR(kv::store::GetProjectRValue("DiscountRate"), 3.846153846, 1e-8);
    EXPECT_EQ(edit("DiscountRate")->text(), "3.85");
    EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(TabFormWindowTest, ATypedDiscountRateStandsUntilARateIsCommitted) {
    form->selectTab(TabForm::LifeCycleCosting);
    EXPECT_FALSE(edit("DiscountRate")->isReadOnly());
    edit("DiscountRate")->setFocus();
    edit("DiscountRate")->setText("5");
    edit("AnalysisPeriodA")->setFocus();
    // A discount rate typed directly is stored when focus leaves it, and the box is not read-only.
    EXPECT_NEAR(kv::store::GetProjectRValue("DiscountRate"), 5.0, 1e-12);
    edit("InterestRate")->setFocus();
    edit("InterestRate")->setText("8");
    edit("InflationRate")->setFocus();
    // Committing the interest rate replaces the typed 5 with a recomputed rate. With no inflation
    // rate stored, 8.0 equals 1.08 / 1.00 − 1, so an empty inflation rate counts as zero.
    EXPECT_NEAR(kv::store::GetProjectRValue("DiscountRate"), 8.0, 1e-12);
}

// A period need not be whole: the Life Cycle Costing tab shows the period every cost figure
// uses, also after another tab and back.
TEST_F(TabFormWindowTest, AnAnalysisPeriodShowsAsStored) {
    const struct {
        const char* box;
        const char* typed;
        double stored;
    } cases[] = {{"AnalysisPeriodA", "10.5", 10.5},
                 {"AnalysisPeriodB", "20", 20},
                 {"AnalysisPeriodA", "7.25", 7.25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        form->selectTab(TabForm::LifeCycleCosting);
        QLineEdit* box = edit(c.box);
        box->setFocus();
        box->selectAll();
        // Types with real key events and leaves with Tab, so the text is committed through the
        // same focus path a user takes.
        QTest::keyClicks(box, c.typed);
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_DOUBLE_EQ(kv::store::GetProjectRValue(c.box), c.stored);
        form->selectTab(TabForm::Product);
        form->selectTab(TabForm::LifeCycleCosting);
        // The text comes back exactly as typed after a round trip through another tab, so "10.5"
        // and "7.25" are neither rounded nor shown with padding.
        EXPECT_EQ(box->text(), c.typed);
        EXPECT_EQ(kv::store::GetProjectValueText(c.box, tabformtest::Null, tabformtest::Null),
                  c.typed);
    }
    EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(TabFormWindowTest, LaunchButtonsOpenTheFirstChosenOption) {
    struct Case {
        const char* option;
        const char* button;
        const char* window;
    };
    const std::vector<Case> cases = {
        {"PavementTrafficFactors", kv::shell::kTrafficOkControl, "TrFa"},
        {"oDeF", kv::shell::kDesignOkControl, "DeF"},
        {"oExR", kv::shell::kOverlaysOkControl, "ExR"},
        {"RPNDTCalc", kv::shell::kOverlaysOkControl, "ReDfR"},
        {"oLcS", kv::shell::kCostsOkControl, "LcS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        // Each launch button opens the window of the option chosen on its page and makes it the
        // registry's active form.
        form->button(c.option)->setChecked(true);
        pushButton(c.button)->click();
        ASSERT_NE(open(c.window), nullptr);
        EXPECT_EQ(WindowRegistry::instance().activeForm(), open(c.window));
    }
    // A disabled option that is chosen still opens its screen.
    form->button("oOvBP")->setEnabled(false);
    form->button("oOvBP")->setChecked(true);
    pushButton(kv::shell::kOverlaysOkControl)->click();
    EXPECT_NE(open("OvBP"), nullptr);
}

TEST_F(TabFormWindowTest, CostWizardGetsItsAlternativeAfterItIsShown) {
    for (const auto& [option, dim2] : {std::pair{"oLcA1", "1"}, std::pair{"oLcA2", "2"}}) {
        SCOPED_TRACE(option);
        // Closing LcA1 first makes each pass open a new window, so its activation record belongs
        // to this launch.
        WindowRegistry::instance().close("LcA1");
        form->button(option)->setEnabled(true);
        form->button(option)->setChecked(true);
        pushButton(kv::shell::kCostsOkControl)->click();
        FakeLaunched* page = open("LcA1");
        ASSERT_NE(page, nullptr);
        // Both cost options open the LcA1 window. Dim2 is still empty when the window is activated
        // and holds "1" or "2" afterwards, so the alternative is passed only after the window is
        // shown.
        EXPECT_EQ(page->dim2AtActivate, "");
        EXPECT_EQ(page->hiddenText("Dim2")->text(), dim2);
    }
}

TEST_F(TabFormWindowTest, GraphsButton) {
    pushButton(kv::shell::kGraphsButtonControl)->click();
    // With no graph chosen, the button shows one OK message and opens nothing.
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].text, "Please select the graph.");
    EXPECT_EQ(dialogs.calls[0].title, "Graphs");
    EXPECT_EQ(dialogs.calls[0].buttons, kv::sys::Buttons::OK);
    EXPECT_EQ(open("CostChart"), nullptr);

    form->button("PW")->setChecked(true);
    pushButton(kv::shell::kGraphsButtonControl)->click();
    FakeLaunched* chart = open("CostChart");
    ASSERT_NE(chart, nullptr);
    // Choosing PW opens the chart titled "Present Worth", and both cost boxes receive "0".
    EXPECT_EQ(chart->text("Title"), "Present Worth");
    EXPECT_EQ(chart->text("CostA"), "0");
    EXPECT_EQ(chart->text("CostB"), "0");

    // Closes the chart so the check below can show that the histogram choice does not reopen it.
    WindowRegistry::instance().close("CostChart");
    form->button("ExpenditureHistogram")->setChecked(true);
    pushButton(kv::shell::kGraphsButtonControl)->click();
    EXPECT_NE(open("Histogr"), nullptr);
    EXPECT_EQ(open("CostChart"), nullptr);
    // Still one call, so the histogram launch raised no further message.
    EXPECT_EQ(dialogs.calls.size(), 1u);
}

TEST_F(TabFormWindowTest, LaunchersWithoutARegisteredScreenAreNotOffered) {
    form->selectTab(TabForm::Overlays);
    // Launchers stay visible only when their screen name is registered: OvBP and ReDfR are
    // registered in SetUp, while the screens behind CPNDTCalc and oOvAFP are not.
    EXPECT_TRUE(form->button("oOvBP")->isVisibleTo(form));
    EXPECT_TRUE(form->button("RPNDTCalc")->isVisibleTo(form));
    EXPECT_FALSE(form->button("CPNDTCalc")->isVisibleTo(form));
    EXPECT_FALSE(form->button("oOvAFP")->isVisibleTo(form));
}

TEST_F(TabFormWindowTest, EnterOnALauncherOptionPressesItsButton) {
    form->activateWindow();
    // The window must be active before focus and key events reach the option.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form, kvtest::kEventTimeoutMs));
    form->selectTab(TabForm::Design);
    auto* option = form->button("oDeS");
    option->setChecked(true);
    option->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    // Return on the focused, chosen oDeS opens DeS. DeR, the default choice, stays closed, so the
    // key acts on the focused option's launcher.
    QApplication::sendEvent(option, &enter);
    QApplication::processEvents();
    EXPECT_NE(open("DeS"), nullptr);
    EXPECT_EQ(open("DeR"), nullptr);
}

TEST_F(TabFormWindowTest, ListsTabResetsTheChooser) {
    form->selectTab(TabForm::Lists);
    auto* page = form->listsPage();
    ASSERT_GT(page->chooser()->count(), 0);
    // Loads the first list so the model has rows before the tab is left.
    page->chooser()->setEditText(page->chooser()->itemText(0));
    page->chooseList();
    EXPECT_GT(page->model()->rowCount(), 0);
    form->selectTab(TabForm::Reports);
    form->selectTab(TabForm::Lists);
    // Returning to Lists empties the chooser text and the model.
    EXPECT_TRUE(page->chooser()->currentText().isEmpty());
    EXPECT_EQ(page->model()->rowCount(), 0);
}

TEST_F(TabFormWindowTest, EveryPageShowsItsCaptionsWholeInsideTheMainWindow) {
    auto& registry = WindowRegistry::instance();
    registry.closeAll();
    QMainWindow main;
    // Shows the window inside an MDI area of a main window of fixed size, so the layout is
    // measured at a known size.
    main.resize(853, 600);
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.show();
    registry.setMdiArea(area);
    auto* tab = qobject_cast<TabForm*>(registry.show("TabForm"));
    ASSERT_NE(tab, nullptr);
    QApplication::processEvents();
    for (int page = 0; page < tab->tabs()->count(); ++page) {
        tab->selectTab(page);
        QApplication::processEvents();
        SCOPED_TRACE(tab->tabs()->tabText(page).toStdString());
        QWidget* shown = tab->tabs()->currentWidget();
        for (QWidget* w : shown->findChildren<QWidget*>()) {
            if (!w->isVisible()) continue;
            auto* label = qobject_cast<QLabel*>(w);
            auto* button = qobject_cast<QAbstractButton*>(w);
            // Checks only visible unwrapped labels with text, and every visible button; wrapped
            // labels may legitimately be narrower than their size hint.
            if (!(label && !label->wordWrap() && !label->text().isEmpty()) && !button) continue;
            SCOPED_TRACE(w->objectName().toStdString() +
                         (label ? label->text() : button->text()).toStdString());
            EXPECT_GE(w->width(), w->sizeHint().width());
            // Each checked control must be at least as wide as its size hint and lie wholly inside
            // the shown page.
            EXPECT_TRUE(shown->rect().contains(QRect(w->mapTo(shown, QPoint(0, 0)), w->size())));
        }
    }
    // The main window lives on the stack and takes its MDI area with it, so the registry's windows
    // are closed and its area pointer is cleared before the function returns.
    registry.closeAll();
    registry.setMdiArea(nullptr);
}

}  // namespace
