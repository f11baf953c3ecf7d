// The pavement and traffic inputs (TrFa) and the lane and direction distribution help (H_TrDLD),
// driven offscreen as a user would.
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include "screens/unit_switch.h"
#include "shell/tab_form.h"
#include "traffic/traffic_texts.h"
#include "traffic_fixture.h"

namespace {

using kv::sys::Answer;
using kvtest::TrafficWindowTest;

class PavementInputsTest : public TrafficWindowTest {
  protected:
    static QRadioButton* opt(kv::screens::Form* f, const char* name) {
        return control<QRadioButton>(f, name);
    }
    static QComboBox* period(kv::screens::Form* f) { return control<QComboBox>(f, "TrPer"); }
};

TEST_F(PavementInputsTest, NewProjectOpensForTheDesignLaneCountedPerDay) {
    auto* f = open("TrFa");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Pavement & Traffic Inputs");
    EXPECT_TRUE(opt(f, "Option1")->isChecked());
    for (const char* name : {"TRONEWAY", "TRTWOWAY", "TRLANDIS", "TRDIRDIS"})
        EXPECT_FALSE(f->controlByName(name)->isEnabled()) << name;
    EXPECT_EQ(period(f)->currentText(), "Day");
    EXPECT_EQ(stored("TrPer"), 1);
    EXPECT_EQ(focusName(), "TRAFFICDEPTH");
    EXPECT_FALSE(kv::store::ProjectChanged) << "opening the screen changes nothing to save";
}

TEST_F(PavementInputsTest, StoredTotalTrafficRestoresTheDistributionGroup) {
    struct Case {
        const char* way;
        bool twoWay;
        const char* wayAfter;
    };
    const Case cases[] = {{"", false, "1"}, {"1", false, "1"}, {"2", true, "2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("TRWAY=") + c.way);
        set("TRFACTYPE", "2");
        set("TRWAY", c.way);
        auto* f = open("TrFa");
        EXPECT_TRUE(opt(f, "Option2")->isChecked());
        EXPECT_EQ(opt(f, "TRTWOWAY")->isChecked(), c.twoWay);
        EXPECT_EQ(opt(f, "TRONEWAY")->isChecked(), !c.twoWay);
        EXPECT_TRUE(box(f, "TRLANDIS")->isEnabled());
        EXPECT_EQ(box(f, "TRDIRDIS")->isEnabled(), c.twoWay);
        EXPECT_EQ(shown("TRWAY"), c.wayAfter);
        close(f);
    }
}

// A project stored with a direction and reopened for the design lane: Total Traffic clicked
// shows the stored direction, and the traffic is distributed by what the screen shows.
TEST_F(PavementInputsTest, TotalTrafficClickedShowsTheDirectionItsTrafficIsDividedBy) {
    struct Case {
        const char* what;
        const char* way;  // stored before the screen opens
        bool twoWay;      // shown after the click
        double factor;    // lane 80 % times the direction's share
    };
    const Case cases[] = {
        {"two ways stored", "2", true, 0.80 * 0.50},
        {"one way stored", "1", false, 0.80},
        {"no direction stored", "", false, 0.80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setTrafficInputs("20", "0");
        set("TRFACTYPE", "1");
        set("TRWAY", c.way);
        set("TRLANDIS", "80");
        set("TRDIRDIS", "50");
        set("TrInMode", "1");
        auto* f = open("TrFa");
        ASSERT_TRUE(opt(f, "Option1")->isChecked());
        click(f, "Option2");
        EXPECT_EQ(opt(f, "TRTWOWAY")->isChecked(), c.twoWay);
        EXPECT_EQ(opt(f, "TRONEWAY")->isChecked(), !c.twoWay);
        EXPECT_EQ(box(f, "TRDIRDIS")->isEnabled(), c.twoWay);
        EXPECT_EQ(shown("TRWAY"), c.twoWay ? "2" : "1");
        click(f, "Command1");

        auto* factors = open("TrTr");
        enterAll(factors, {{"TrInADTT", "1000"}, {"TrInRESAL", "1"}, {"TrInFESAL", "1"}});
        // 1,000 trucks x 1 ESAL x 365.25 days x 20 years, distributed as shown.
        EXPECT_NEAR(stored("RIGE18"), 7305000.0 * c.factor, 0.05);
        close(factors);
    }
}

TEST_F(PavementInputsTest, OptionClicksStoreTheTrafficTypeAndMarkTheProjectChanged) {
    auto* f = open("TrFa");
    kv::store::ProjectChanged = false;
    click(f, "Option2");
    EXPECT_EQ(shown("TRFACTYPE"), "2");
    EXPECT_TRUE(kv::store::ProjectChanged);
    EXPECT_TRUE(box(f, "TRLANDIS")->isEnabled());
    EXPECT_FALSE(box(f, "TRDIRDIS")->isEnabled()) << "one-way until 2-way is chosen";
    click(f, "TRTWOWAY");
    EXPECT_EQ(shown("TRWAY"), "2");
    EXPECT_TRUE(box(f, "TRDIRDIS")->isEnabled());
    click(f, "TRONEWAY");
    EXPECT_EQ(shown("TRWAY"), "1");
    EXPECT_FALSE(box(f, "TRDIRDIS")->isEnabled());
    kv::store::ProjectChanged = false;
    click(f, "Option1");
    EXPECT_EQ(shown("TRFACTYPE"), "1");
    EXPECT_TRUE(kv::store::ProjectChanged);
    EXPECT_FALSE(box(f, "TRLANDIS")->isEnabled());
}

// The cursor moved by Tab onto the option that is not chosen changes nothing: the chosen
// option's distribution boxes keep their state, so the next Tab still reaches them, and the
// stored traffic type stays.
TEST_F(PavementInputsTest, TabOntoTheOptionNotChosenChangesNothing) {
    const struct {
        const char* what;
        const char* type;      // TRFACTYPE stored before the screen opens
        const char* start;     // the control clicked first
        Qt::Key move;          // Tab or Shift+Tab from there
        const char* landed;    // the option the cursor lands on
        bool boxesEnabled;     // TRLANDIS and TRDIRDIS (2-way stored)
        const char* nextStop;  // where the next Tab goes
    } cases[] = {
        {"total traffic, Tab onto Design Lane", "2", "TrPer", Qt::Key_Tab, "Option1", true,
         "TRLANDIS"},
        {"design lane, Shift+Tab onto Total Traffic", "1", "Command1", Qt::Key_Backtab, "Option2",
         false, "Command1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        set("TRFACTYPE", c.type);
        set("TRWAY", "2");
        auto* f = open("TrFa");
        ASSERT_NE(f, nullptr);
        clickInto(f, c.start);
        key(c.move);
        ASSERT_EQ(focusName(), c.landed);
        EXPECT_EQ(shown("TRFACTYPE"), c.type);
        EXPECT_EQ(opt(f, "Option2")->isChecked(), c.type == std::string("2"));
        for (const char* name : {"TRLANDIS", "TRDIRDIS", "TRONEWAY", "TRTWOWAY"})
            EXPECT_EQ(f->controlByName(name)->isEnabled(), c.boxesEnabled) << name;
        key(Qt::Key_Tab);
        EXPECT_EQ(focusName(), c.nextStop);
        close(f);
    }
}

// A period typed as a letter, a beginning or the whole word is stored as its code when the box is
// left, so the ESAL screens count per month and not per day; the word typed whole reads as
// typed, never "Dayay".
TEST_F(PavementInputsTest, TypedPeriodStoresItsCode) {
    struct Case {
        const char* typed;
        int backspaces;  // pressed after the typing
        const char* shownAfter;
        double code;
        bool changed;
    };
    const Case cases[] = {{"m", 0, "Month", 2, true},     {"Y", 0, "Year", 3, true},
                          {"y", 0, "Year", 3, false},     {"d", 0, "Day", 1, true},
                          {"Month", 0, "Month", 2, true}, {"DAY", 0, "Day", 1, true},
                          {"Year", 0, "Year", 3, true},   {"mon", 1, "Mon", 2, true}};
    auto* f = open("TrFa");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " and " + std::to_string(c.backspaces) + " Backspace");
        kv::store::ProjectChanged = false;
        typeInto(f, "TrPer", c.typed);
        for (int i = 0; i < c.backspaces; ++i) key(Qt::Key_Backspace);
        EXPECT_EQ(period(f)->currentText(), c.shownAfter);
        key(Qt::Key_Tab);
        EXPECT_EQ(stored("TrPer"), c.code);
        EXPECT_EQ(kv::store::ProjectChanged, c.changed) << "only a new period marks the project";
        EXPECT_TRUE(dialogs_.calls.empty());
    }
    kv::store::SetProjectRValue("TrPer", 2);
    close(f);
    f = open("TrFa");
    EXPECT_EQ(period(f)->currentText(), "Month");
}

// A text that is no period is told with the words the box takes, as a number is, and gives way
// to the stored period; before, it went back without a word.
TEST_F(PavementInputsTest, TypedTextThatIsNoPeriodIsToldAndGivesWayToTheStoredPeriod) {
    kv::store::SetProjectRValue("TrPer", 2);
    auto* f = open("TrFa");
    typeInto(f, "TrPer", "x");
    EXPECT_EQ(period(f)->currentText(), "x");
    key(Qt::Key_Tab);
    EXPECT_EQ(stored("TrPer"), 2);
    EXPECT_EQ(period(f)->currentText(), "Month");
    EXPECT_EQ(dialogs_.Messages(),
              std::vector<std::string>{
                  "Warning: Input not taken. Enter one of the values Day, Month or Year"});
}

TEST_F(PavementInputsTest, ChoosingFromTheListStoresTheCode) {
    auto* f = open("TrFa");
    QComboBox* p = period(f);
    p->setCurrentIndex(p->findText("Year"));
    emit p->activated(p->currentIndex());
    QApplication::processEvents();
    EXPECT_EQ(stored("TrPer"), 3);
    EXPECT_TRUE(kv::store::ProjectChanged);
}

TEST_F(PavementInputsTest, EnteredValuesAreStoredInEnglishUnits) {
    kv::store::MetricFlag = -1;
    auto* f = open("TrFa");
    enterAll(f, {{"TRAFFICDEPTH", "254"},
                 {"TRAFFICSN", "127"},
                 {"PT", "2.5"},
                 {"LIFE", "20"},
                 {"GROWTHRATE", "4"}});
    EXPECT_NEAR(stored("TRAFFICDEPTH"), 10, 1e-9);
    EXPECT_NEAR(stored("TRAFFICSN"), 5, 1e-9);
    EXPECT_EQ(stored("GROWTHRATE"), 4);
    EXPECT_EQ(control<QLabel>(f, "uTRAFFICDEPTH")->text(), "mm");
    EXPECT_TRUE(dialogs_.calls.empty()) << dialogs_.calls.size();
}

TEST_F(PavementInputsTest, ClosingOffersTheEsalLaunchersOnlyWhenTheInputsAreComplete) {
    kv::shell::RegisterProjectWindow();
    auto* tab = open("TabForm");
    ASSERT_NE(tab, nullptr);
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, QString>> values;
        bool enabled;
    };
    const std::vector<Case> cases = {
        {"no rigid thickness",
         {{"TRAFFICDEPTH", ""},
          {"TRAFFICSN", "5"},
          {"PT", "2.5"},
          {"LIFE", "20"},
          {"GROWTHRATE", "0"}},
         true},
        {"no growth rate",
         {{"TRAFFICDEPTH", "9"},
          {"TRAFFICSN", "5"},
          {"PT", "2.5"},
          {"LIFE", "20"},
          {"GROWTHRATE", ""}},
         false},
        {"everything", {{"GROWTHRATE", "2"}}, true},
        {"no pavement", {{"TRAFFICDEPTH", ""}, {"TRAFFICSN", ""}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* f = open("TrFa");
        enterAll(f, c.values);
        close(f);
        for (const char* name : {"AxleData", "VehicleType", "TrafficFactor"})
            EXPECT_EQ(tab->controlByName(name)->isEnabled(), c.enabled) << name;
    }
}

TEST_F(PavementInputsTest, HelpFollowsTheFieldLastSelected) {
    auto* f = open("TrFa");
    click(f, "Option2");
    clickInto(f, "TRONEWAY");
    click(f, "SSHelp");
    EXPECT_NE(find("H_TrDLD"), nullptr);
    close(find("H_TrDLD"));

    clickInto(f, "TrPer");
    click(f, "SSHelp");
    ASSERT_EQ(dialogs_.calls.size(), 1u);
    EXPECT_EQ(dialogs_.calls[0].text, "No Help Available for 'Traffic Input by'.");
    EXPECT_EQ(dialogs_.calls[0].title, "Help");

    clickInto(f, "PT");
    click(f, "SSHelp");
    EXPECT_NE(find("HelpForm"), nullptr);
}

TEST_F(PavementInputsTest, EnterWrapsToTheFirstFieldByTheDirection) {
    set("TRFACTYPE", "2");
    set("TRWAY", "2");
    auto* f = open("TrFa");
    clickInto(f, "TRLANDIS");
    key(Qt::Key_Return);
    EXPECT_EQ(focusName(), "TRDIRDIS");
    key(Qt::Key_Return);
    EXPECT_EQ(focusName(), "TRAFFICDEPTH");
    click(f, "TRONEWAY");
    clickInto(f, "TRLANDIS");
    key(Qt::Key_Return);
    EXPECT_EQ(focusName(), "TRAFFICDEPTH");
}

TEST_F(PavementInputsTest, DistributionHelpFollowsTheStoredTrafficType) {
    struct Case {
        const char* facType;
        const char* way;
        bool lane, direction;
    };
    const Case cases[] = {
        {"1", "2", false, false}, {"2", "2", true, true}, {"2", "1", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.facType) + "/" + c.way);
        set("TRFACTYPE", c.facType);
        set("TRWAY", c.way);
        auto* h = open("H_TrDLD");
        EXPECT_EQ(box(h, "TRLANDIS")->isEnabled(), c.lane);
        EXPECT_EQ(box(h, "TRDIRDIS")->isEnabled(), c.direction);
        click(h, kv::traffic::kOkButtonControl);
        EXPECT_EQ(find("H_TrDLD"), nullptr);
        EXPECT_EQ(stored("FieldChanged"), 0) << "nothing changed";
    }
}

TEST_F(PavementInputsTest, DistributionHelpStoresItsValuesAndReportsTheChange) {
    set("TRFACTYPE", "2");
    set("TRWAY", "2");
    set("TRLANDIS", "90");
    auto* f = open("TrFa");
    click(f, "TRTWOWAY");
    clickInto(f, "TRLANDIS");
    click(f, "SSHelp");
    auto* h = find("H_TrDLD");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(box(h, "TRLANDIS")->text(), "90");
    typeInto(h, "TRLANDIS", "80");
    click(h, kv::traffic::kOkButtonControl);
    EXPECT_EQ(stored("TRLANDIS"), 80);
    EXPECT_EQ(kv::screens::CurrentForm.data(), f);
    EXPECT_EQ(box(f, "TRLANDIS")->text(), "80") << "the caller shows what is stored";

    // Typed over with the same text: no change.
    h = open("H_TrDLD");
    typeInto(h, "TRLANDIS", "80");
    click(h, kv::traffic::kOkButtonControl);
    EXPECT_EQ(stored("FieldChanged"), 0);
}

}  // namespace

namespace {

// The estimated SN is taken in the units shown, as the design screens take the SN: in metric
// units 141.04 (5.5528 x 25.4) is an SN of 5.5528, shown with its unit beside it, and the
// axle-data screen shows it in the same units.
TEST_F(PavementInputsTest, EstimatedSnIsTakenInTheUnitsShownWithItsUnit) {
    struct Case {
        const char* what;
        const char* units;
        const char* typed;
        double stored;
        const char* caption;
        const char* onAxleData;
    };
    const Case cases[] = {
        {"English units", "E", "5.5", 5.5, "", "5.5"},
        {"metric units", "M", "141.04", 141.04 / 25.4, "mm", "141.04"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* f = open("TrFa");
        ASSERT_NE(f, nullptr);
        kv::screens::ApplyUnitsToCurrentForm(c.units);
        QApplication::processEvents();
        dialogs_.calls.clear();
        enter(f, "TRAFFICSN", c.typed);
        EXPECT_TRUE(dialogs_.calls.empty()) << dialogs_.calls[0].text;
        EXPECT_NEAR(stored("TRAFFICSN"), c.stored, 1e-12);
        auto* caption = qobject_cast<QLabel*>(f->controlByName(kv::traffic::kSnUnitsControl));
        EXPECT_EQ(caption ? caption->text().toStdString() : "(no caption)", c.caption);
        close(f);
        auto* axles = open("TrAx");
        ASSERT_NE(axles, nullptr);
        EXPECT_EQ(box(axles, "TRAFFICSN")->text(), c.onAxleData);
        close(axles);
        kv::screens::ApplyUnitsToCurrentForm("E");
        QApplication::processEvents();
    }
}

}  // namespace

namespace {

// Total traffic whose lane or directional distribution is empty: each ESAL window tells the
// missing input when it opens and at OK, shows no total, stays open and keeps the design ESAL;
// before, it showed 0 without a word, and its OK told a total outside the design range and stored
// 0 over the design ESAL. With both held, the same windows show their totals untold.
TEST_F(PavementInputsTest, TotalTrafficWithoutADistributionGivesNoEsal) {
    struct Window {
        const char* name;
        const char* ok;
    };
    const Window windows[] = {{"TrAx", "cmdClose"}, {"TrVe", "cmdClose"}, {"TrTr", "cmdOK"}};
    struct Distributions {
        const char* what;
        const char* lane;  // "" for none
        const char* direction;
        const char* told;  // "" for nothing told
    };
    const Distributions cases[] = {
        {"no lane distribution", "", "50", "Design Lane Distribution."},
        {"no directional distribution", "90", "", "Directional Distribution."},
        {"neither", "", "", "Design Lane Distribution and Directional Distribution."},
        {"both held", "90", "50", ""},
    };
    const auto setOrClear = [](const char* name, const char* value) {
        if (*value) {
            set(name, value);
        } else {
            kv::store::ClearProjectRValueAt(name, kv::vb::Null, kv::vb::Null);
        }
    };
    setTrafficInputs();
    for (const Window& w : windows) {
        for (const Distributions& c : cases) {
            SCOPED_TRACE(std::string(w.name) + ", " + c.what);
            set("TRFACTYPE", "2");
            set("TRWAY", "2");
            setOrClear("TRLANDIS", c.lane);
            setOrClear("TRDIRDIS", c.direction);
            setRow("AxleType", 1, "Single");
            setRow("AxleWeight", 1, "18");
            setRow("NumOfAxles", 1, "100");
            // The row's figures of an earlier activation, which the next one recomputes.
            setRow("RE18", 1, "1");
            setRow("FE18", 1, "1");
            for (const auto& [name, value] : {std::pair{"AT51", "1"},
                                              {"AW51", "18"},
                                              {"NA53", "100"},
                                              {"TrInADTT", "1000"},
                                              {"TrInADT", "10000"},
                                              {"TrInPerTruck", "10"},
                                              {"TrInRESAL", "1.5"},
                                              {"TrInFESAL", "1.2"}})
                set(name, value);
            kv::store::SetProjectRValue("RIGE18", 5000000);
            kv::store::SetProjectRValue("FLEXE18", 4000000);
            dialogs_.calls.clear();
            auto* f = open(w.name);
            ASSERT_NE(f, nullptr);
            const std::vector<std::string> opened = dialogs_.Messages();
            for (const char* total : {"RIGE18", "FLEXE18"}) {
                if (*c.told) {
                    EXPECT_EQ(box(f, total)->text(), "") << total;
                } else {
                    EXPECT_NE(box(f, total)->text(), "") << total;
                    EXPECT_NE(box(f, total)->text(), "0") << total;
                }
            }
            if (!*c.told) {
                EXPECT_TRUE(opened.empty()) << opened.front();
                kv::screens::WindowRegistry::instance().close(w.name);
                continue;
            }
            const std::vector<std::string> told = {kv::traffic::kMsgMissingDistribution +
                                                   std::string(c.told) +
                                                   kv::traffic::kMsgMissingDistributionWhere};
            EXPECT_EQ(opened, told) << "opened without a word";
            dialogs_.calls.clear();
            click(f, w.ok);
            EXPECT_EQ(dialogs_.Messages(), told);
            EXPECT_EQ(stored("RIGE18"), 5000000);
            EXPECT_EQ(stored("FLEXE18"), 4000000);
            ASSERT_NE(find(w.name), nullptr);
            EXPECT_TRUE(find(w.name)->isVisible()) << "closed as if its totals were stored";
            kv::screens::WindowRegistry::instance().close(w.name);
        }
    }
}

}  // namespace
