// The project window's option rules: overlay options from the existing-pavement values, the
// has-value tests of the tabs, the report options and the cost options that follow the analysis
// periods.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "shell/project_window_rules.h"
#include "tabform_fixture.h"

namespace {

using kv::shell::ApplyReportClick;
using kv::shell::ExistingPavementTexts;
using kv::shell::OverlayOptionRule;
using kv::shell::ReportSelection;
using kv::shell::TabForm;
using tabformtest::TabFormTest;
using tabformtest::Variant;

// Enabled overlay options as a string in launcher order: BP UP WT AA AP AAP AFP.
std::string Flags(const std::array<bool, 7>& e) {
    // Each flag becomes '1' or '0' in array order, so the seven options give a seven-character
    // string such as "1000101" that compares directly with a table's expected text.
    std::string s;
    for (bool b : e) s += b ? '1' : '0';
    return s;
}

// Runs the overlay rule on plain texts with no window, so each row checks the rule alone; for
// example, the row with four "1" texts then two empty texts enables only BP, AP and AFP
// ("1000101").
TEST(OverlayRule, TableOfExistingValues) {
    struct Case {
        ExistingPavementTexts t;
        const char* enabled;  // BP UP WT AA AP AAP AFP
    };
    // Each row holds six existing-pavement texts and the seven expected flags. The all-"0" row
    // enables every option, so a zero counts as a filled value, while the empty row enables none.
    const std::vector<Case> cases = {
        {{}, "0000000"},
        {{"1", "1", "1", "1", "", ""}, "1000101"},
        {{"1", "1", "1", "1", "", "9"}, "1100111"},
        {{"", "", "", "", "5", ""}, "0011000"},
        {{"", "", "", "", "", "9"}, "0000000"},
        {{"1", "1", "1", "", "5", "9"}, "0011000"},
        {{"0", "0", "0", "0", "0", "0"}, "1111111"},
        {{"1", "1", "", "1", "", "9"}, "0000000"},
    };
    for (const Case& c : cases) {
        // Tags any failure with the expected flag string, so the failing row can be told apart in
        // the output.
        SCOPED_TRACE(c.enabled);
        EXPECT_EQ(Flags(OverlayOptionRule(c.t)), c.enabled);
    }
}

// Stores the existing-pavement values through the fixture and then checks the enabled state of the
// real option buttons after the window applies the rule.
TEST_F(TabFormTest, OverlayOptionsFollowTheStoredValues) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> values;  // stored before the rule
        const char* enabled;
    };
    // Values accumulate from case to case.
    const std::vector<Case> cases = {
        {{}, "0000000"},
        {{{"EXISTRM", "0"}}, "0011000"},  // a value of 0 counts as filled
        {{{"EXISTMR", "650"}, {"EXISTEC", "4000000"}, {"EXISTJ", "3.2"}}, "0011000"},
        {{{"EXISTK", "0"}}, "1011101"},
        {{{"EXISTDEPTH", "9"}}, "1111111"},
        {{{"EXISTRM", ""}}, "1100111"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enabled);
        // Set writes into the project store and nothing is cleared between rows. The fourth row
        // therefore sees EXISTRM, EXISTMR, EXISTEC, EXISTJ and EXISTK together, and the last row
        // removes EXISTRM from a full set, which turns "1111111" into "1100111".
        for (const auto& [name, value] : c.values) Set(name, Variant(value));
        // The rule is run directly rather than through a tab change, so only the update of the
        // buttons is under test here.
        form->UpdateOverlayOptions();
        std::array<bool, 7> e{};
        // Reads the buttons in kOverlayOptions order, so the comparison only holds if that array
        // lists the options in the same BP UP WT AA AP AAP AFP order that Flags expects.
        for (size_t i = 0; i < e.size(); ++i) e[i] = b(kv::shell::kOverlayOptions[i])->isEnabled();
        EXPECT_EQ(Flags(e), c.enabled);
    }
}

// Entering the Overlays tab unticks a chosen option whose screen value is empty or "0". A non-zero
// value, even a negative one such as "-1", keeps the choice.
TEST_F(TabFormTest, OverlaysTabClearsAChoiceWhoseScreenHoldsOnlyZeros) {
    struct Case {
        const char* option;
        const char* field;
        const char* value;
        bool staysChosen;
    };
    const std::vector<Case> cases = {
        {"oOvBP", "FxOvBP", "", false},
        {"oOvAA", "FxOvAA", "0", false},
        {"oOvAFP", "FxOvAFP", "2.5", true},
        {"oOvUP", "FxOvUP", "-1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        Set(c.field, Variant(c.value));
        b(c.option)->setChecked(true);
        // Leaving for Design and coming back is what triggers the Overlays page logic.
        // QTabWidget::setCurrentIndex on the tab that is already current emits no change.
        form->tabs()->setCurrentIndex(TabForm::Design);
        form->tabs()->setCurrentIndex(TabForm::Overlays);
        EXPECT_EQ(b(c.option)->isChecked(), c.staysChosen);
    }
    // The rule decides the enabled state, whatever was chosen: nothing is filled here.
    for (const char* o : kv::shell::kOverlayOptions) EXPECT_FALSE(b(o)->isEnabled()) << o;
}

// Checks the pure click rule: given the ticks and group radio after a click, ApplyReportClick
// returns the state the window should show.
TEST(ReportRules, TableOfClicks) {
    // Boxes: F R BP UP WT AFP AA AP AAP Ax Ve Tr. Groups: 0 ND, 1 OV, 2 Tr, 3 Cost.
    auto state = [](const char* ticks, int group) {
        ReportSelection s;
        // Reads exactly twelve characters, one per box in the order listed above, so every pattern
        // string must be twelve characters long.
        for (size_t i = 0; i < 12; ++i) s.ticked[i] = ticks[i] == '1';
        s.group = group;
        return s;
    };
    struct Case {
        const char* what;
        ReportSelection before;  // box clicks: with the click's new tick already applied
        const char* control;
        ReportSelection after;
    };
    const std::vector<Case> cases = {
        {"ticking Rigid clears overlay and traffic boxes", state("010110000011", 1), "rbNDopR",
         state("010000000000", 0)},
        {"clicking Traffic keeps traffic boxes", state("100000000101", 0), "rbTr",
         state("000000000101", 2)},
        {"clicking New Design clears an overlay box", state("000000100000", 1), "rbND",
         state("000000000000", 0)},
        {"Cost unticks all twelve", state("110000000000", 0), "rbCost", state("000000000000", 3)},
        {"unticking a box still selects its group", state("000000000000", 3), "rbOVopAA",
         state("000000000000", 1)},
        {"ticking a traffic box after Cost", state("000000000010", 3), "rbTRopTrVe",
         state("000000000010", 2)},
        {"second box of the same group stays with the first", state("001000001000", 1), "rbOVopAAP",
         state("001000001000", 1)},
        {"unticking keeps other groups' boxes", state("100000000001", 2), "rbTRopTrAx",
         state("100000000001", 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The input already carries the click's own tick, so the rule only has to clear other
        // groups' boxes and pick the group radio.
        const ReportSelection got = ApplyReportClick(c.before, c.control);
        EXPECT_EQ(got.ticked, c.after.ticked);
        EXPECT_EQ(got.group, c.after.group);
    }
}

// Drives the same rule through real clicks on the window. Each click must update the group radio
// and untick boxes of other groups at once, without any tab change.
TEST_F(TabFormTest, ReportClicksOnTheWindow) {
    // qobject_cast yields null unless these controls are QCheckBox instances, so the test requires
    // the report boxes to be check boxes.
    auto* rigid = qobject_cast<QCheckBox*>(b("rbNDopR"));
    auto* bonded = qobject_cast<QCheckBox*>(b("rbOVopBP"));
    auto* axle = qobject_cast<QCheckBox*>(b("rbTRopTrAx"));
    form->tabs()->setCurrentIndex(TabForm::Reports);
    bonded->click();
    EXPECT_TRUE(b("rbOV")->isChecked());
    axle->click();
    // A traffic box clears the bonded overlay box, as in the table, because they belong to
    // different groups.
    EXPECT_FALSE(bonded->isChecked());
    EXPECT_TRUE(axle->isChecked());
    EXPECT_TRUE(b("rbTr")->isChecked());
    rigid->click();
    EXPECT_FALSE(axle->isChecked());
    EXPECT_TRUE(b("rbND")->isChecked());
    // Cost owns no boxes, so choosing it unticks every box and leaves all three other group radios
    // unchecked.
    b("rbCost")->click();
    EXPECT_FALSE(rigid->isChecked());
    for (const char* g : {"rbND", "rbOV", "rbTr"}) EXPECT_FALSE(b(g)->isChecked()) << g;
    EXPECT_TRUE(b("rbCost")->isChecked());
}

// Maps the texts of the two analysis periods to the three cost options. Any non-empty text counts,
// as the "x" row shows, and the summary option is offered when either period is filled.
TEST(CostOptions, AnalysisPeriodsTable) {
    struct Case {
        const char* a;
        const char* b;
        kv::shell::CostOptionsEnabled e;
    };
    const std::vector<Case> cases = {
        {"", "", {false, false, false}}, {"2", "", {true, false, true}},
        {"", "3", {false, true, true}},  {"20", "25", {true, true, true}},
        {"x", "", {true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + "|" + c.b);
        // Compares whole CostOptionsEnabled values, so every one of its three flags must match.
        EXPECT_EQ(kv::shell::CostOptionsFromPeriods(c.a, c.b), c.e);
    }
}

// Setting the text alone must update the options, with no focus change or tab switch. The rows run
// in sequence, and the last one shows that clearing both periods disables all three options again.
TEST_F(TabFormTest, TypingAnalysisPeriodsEnablesTheCostOptions) {
    form->tabs()->setCurrentIndex(TabForm::LifeCycleCosting);
    struct Case {
        const char* a;
        const char* b;
        bool a1, a2, s;
    };
    const std::vector<Case> cases = {
        {"2", "", true, false, true},
        {"2", "3", true, true, true},
        {"", "3", false, true, true},
        {"", "", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + "|" + c.b);
        edit("AnalysisPeriodA")->setText(c.a);
        edit("AnalysisPeriodB")->setText(c.b);
        EXPECT_EQ(b("oLcA1")->isEnabled(), c.a1);
        EXPECT_EQ(b("oLcA2")->isEnabled(), c.a2);
        EXPECT_EQ(b("oLcS")->isEnabled(), c.s);
    }
}

// Only period B is stored before the page is entered. Loading the page both shows the "30" and
// applies the period rule, which enables A2 and the summary but not A1.
TEST_F(TabFormTest, StoredAnalysisPeriodsSetTheOptionsWhenThePageLoads) {
    Set("AnalysisPeriodB", Variant("30"));
    form->tabs()->setCurrentIndex(TabForm::LifeCycleCosting);
    EXPECT_EQ(edit("AnalysisPeriodB")->text(), "30");
    EXPECT_FALSE(b("oLcA1")->isEnabled());
    EXPECT_TRUE(b("oLcA2")->isEnabled());
    EXPECT_TRUE(b("oLcS")->isEnabled());
}

// A filled cost page enables its option when the Life Cycle Costing tab is entered. Per the table,
// FxCostA at row 1 enables A1, FxCostB at row 2 enables A2, and only FxCostB4 also enables the
// summary.
TEST_F(TabFormTest, CostPagesWithValuesEnableTheirOptions) {
    struct Case {
        const char* field;
        int dim2;
        bool a1, a2, s;
    };
    // Each case on a fresh window state: options start disabled.
    const std::vector<Case> cases = {
        {"FxCostA2", 1, true, false, false},  // alternative A alone does not offer the summary
        {"FxCostA", 2, false, false, false},  // the other alternative's row of an A page
        {"FxCostB", 2, false, true, false},
        {"FxCostB4", 2, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Page entry is only checked for enabling, so every option is disabled first, so that a
        // value left by an earlier row cannot hide a failure.
        for (const char* o : {"oLcA1", "oLcA2", "oLcS"}) b(o)->setEnabled(false);
        Set(c.field, Variant("12"), 1, c.dim2);
        // Passing through Reports makes the Life Cycle Costing tab a real change, so its page
        // logic runs.
        form->tabs()->setCurrentIndex(TabForm::Reports);
        form->tabs()->setCurrentIndex(TabForm::LifeCycleCosting);
        EXPECT_EQ(b("oLcA1")->isEnabled(), c.a1);
        EXPECT_EQ(b("oLcA2")->isEnabled(), c.a2);
        EXPECT_EQ(b("oLcS")->isEnabled(), c.s);
        // Empties the value again so the next row starts with no cost page filled.
        Set(c.field, Variant(""), 1, c.dim2);
    }
}

// A project whose pavement and traffic inputs were filled in offers the three ESAL launchers on
// the Traffic tab at once, when it is opened again, as the inputs screen offers them on closing.
TEST_F(TabFormTest, StoredTrafficInputsOfferTheEsalLaunchers) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> inputs;
        bool offered;
    };
    const std::vector<Case> cases = {
        {"a rigid thickness",
         {{"TRAFFICDEPTH", "10"}, {"PT", "2.5"}, {"LIFE", "20"}, {"GROWTHRATE", "2"}},
         true},
        {"a structural number",
         {{"TRAFFICSN", "5"}, {"PT", "2.5"}, {"LIFE", "20"}, {"GROWTHRATE", "2"}},
         true},
        {"no growth rate", {{"TRAFFICDEPTH", "10"}, {"PT", "2.5"}, {"LIFE", "20"}}, false},
        {"no thickness nor structural number",
         {{"PT", "2.5"}, {"LIFE", "20"}, {"GROWTHRATE", "2"}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The launchers start disabled in each row, so only the Traffic page logic can enable
        // them.
        for (const char* option : {"AxleData", "VehicleType", "TrafficFactor"})
            b(option)->setEnabled(false);
        for (const auto& [name, value] : c.inputs) Set(name, Variant(value));
        // The user clicks the Design tab, then the Traffic tab.
        QTabBar* bar = form->tabs()->tabBar();
        for (int tab : {int(TabForm::Design), int(TabForm::Traffic)})
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        // Stops the row if the clicks did not land on the tabs, since the enabled checks would
        // then test the wrong page.
        ASSERT_EQ(form->tabs()->currentIndex(), TabForm::Traffic);
        for (const char* option : {"AxleData", "VehicleType", "TrafficFactor"})
            EXPECT_EQ(b(option)->isEnabled(), c.offered) << option;
        // Clears every input of the row so the next row's missing value really is missing.
        for (const auto& [name, value] : c.inputs) Set(name, Variant(""));
    }
}

// Entering the Traffic tab only turns options on. Only the first grid row and input fields count,
// and a "0" does not count as filled, as the AT55 rows show.
TEST_F(TabFormTest, TrafficTabEnablesButNeverDisables) {
    struct Case {
        const char* field;
        // Row index for grid fields; Null for single-value fields.
        Variant dim1;
        const char* value;
        const char* option;
        bool enabled;
    };
    const std::vector<Case> cases = {
        {"FxAxLoad", 2, "5", "AxleData", false},  // only the first grid row counts
        {"FxAxEsal", 1, "5", "AxleData", false},  // outputs do not count
        {"FxAxLoad", 1, "5", "AxleData", true},
        {"FxVeOther", tabformtest::Null, "7", "VehicleType", false},
        {"AT55", tabformtest::Null, "0", "VehicleType", false},
        {"AT55", tabformtest::Null, "12", "VehicleType", true},
        {"FxTrFactor", tabformtest::Null, "1.2", "TrafficFactor", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + "=" + c.value);
        // Disables the option before each row so the check sees only what this row's value does.
        b(c.option)->setEnabled(false);
        Set(c.field, Variant(c.value), c.dim1);
        form->tabs()->setCurrentIndex(TabForm::Design);
        form->tabs()->setCurrentIndex(TabForm::Traffic);
        EXPECT_EQ(b(c.option)->isEnabled(), c.enabled);
        Set(c.field, Variant(""), c.dim1);
    }
    // An enabled option stays enabled when its screen is emptied.
    b("AxleData")->setEnabled(true);
    form->tabs()->setCurrentIndex(TabForm::Design);
    form->tabs()->setCurrentIndex(TabForm::Traffic);
    EXPECT_TRUE(b("AxleData")->isEnabled());
}

}  // namespace
