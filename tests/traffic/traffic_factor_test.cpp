// ESAL by traffic factor (TrTr) and its two help windows, driven offscreen as a user would.
#include <QRadioButton>

#include "calc/dispatch.h"
#include "traffic/traffic_texts.h"
#include "traffic_fixture.h"

namespace {

using kvtest::TrafficWindowTest;

class TrafficFactorTest : public TrafficWindowTest {
  protected:
    static QRadioButton* opt(kv::screens::Form* f, const char* name) {
        return control<QRadioButton>(f, name);
    }
    static double rawTotal(const char* name) {
        return kv::store::GetProjectRawRValueAt(name, kv::vb::Null, kv::vb::Null).toDoubleOr(-1);
    }
};

// A truck traffic of half a truck a day is counted as typed, and shown so.
TEST_F(TrafficFactorTest, TheTruckTrafficShownIsTheOneCounted) {
    setTrafficInputs("20", "0");
    set("TRFACTYPE", "1");
    set("TRWAY", "1");
    auto* f = open("TrTr");
    ASSERT_NE(f, nullptr);
    click(f, "OpADTT");
    enterAll(f, {{"TrInADTT", "2312.5"}, {"TrInRESAL", "1.5"}, {"TrInFESAL", "1.2"}});
    EXPECT_EQ(box(f, "TrInADTT")->text(), "2,312.5");
    // 2,312.5 trucks x 1.5 ESAL x 365.25 days x 20 years
    EXPECT_NEAR(stored("RIGE18"), 2312.5 * 1.5 * 365.25 * 20, 0.05);
    close(f);
}

// Worked values: trucks per day x ESAL per truck x 365.25 x growth over the life x distribution.
TEST_F(TrafficFactorTest, TotalsFollowTheTruckTrafficTheFactorsAndTheDistribution) {
    struct Case {
        const char* what;
        const char* growth;
        const char* facType;
        const char* way;
        bool adt;  // ADT x % trucks instead of ADTT
        double rigid, flexible;
    };
    const Case cases[] = {
        {"ADTT, design lane, no growth", "0", "1", "1", false, 16436250.0, 13149000.0},
        {"ADTT, 4 % growth", "4", "1", "1", false, 24471997.2, 19577597.8},
        {"ADT 10000 at 15 % is ADTT 1500", "0", "1", "1", true, 16436250.0, 13149000.0},
        {"total traffic, 2-way, lane 90, direction 50", "0", "2", "2", true, 7396312.5, 5917050.0},
        {"total traffic, 1-way, lane 90", "0", "2", "1", true, 14792625.0, 11834100.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setTrafficInputs("20", c.growth);
        set("TRFACTYPE", c.facType);
        set("TRWAY", c.way);
        set("TRLANDIS", "90");
        set("TRDIRDIS", "50");
        auto* f = open("TrTr");
        ASSERT_NE(f, nullptr);
        click(f, c.adt ? "OpADT" : "OpADTT");
        if (c.adt) {
            enterAll(f, {{"TrInADT", "10000"}, {"TrInPerTruck", "15"}});
        } else {
            enterAll(f, {{"TrInADTT", "1500"}});
        }
        enterAll(f, {{"TrInRESAL", "1.5"}, {"TrInFESAL", "1.2"}});
        EXPECT_NEAR(stored("RIGE18"), c.rigid, 0.05);
        EXPECT_NEAR(stored("FLEXE18"), c.flexible, 0.05);
        for (const auto& call : dialogs_.calls) ADD_FAILURE() << call.text;
        dialogs_.calls.clear();
        close(f);
        for (const char* name : {"TrInADTT", "TrInADT", "TrInPerTruck", "TrInRESAL", "TrInFESAL"})
            set(name, "");
    }
}

TEST_F(TrafficFactorTest, OpensInTheAdttModeOfANewProject) {
    auto* f = open("TrTr");
    EXPECT_EQ(f->windowTitle(), "ESAL Determination by Traffic Factor");
    EXPECT_TRUE(opt(f, "OpADTT")->isChecked());
    EXPECT_TRUE(box(f, "TrInADTT")->isEnabled());
    EXPECT_FALSE(box(f, "TrInADT")->isEnabled());
    EXPECT_FALSE(box(f, "TrInPerTruck")->isEnabled());
    EXPECT_EQ(focusName(), "OpADTT");
}

// The way the truck traffic is entered comes back with the project; the totals reopened from an
// ADT entry are not recomputed from an empty ADTT.
TEST_F(TrafficFactorTest, TheAdtModeIsKeptWithTheProject) {
    setTrafficInputs();
    auto* f = open("TrTr");
    click(f, "OpADT");
    EXPECT_EQ(focusName(), "TrInADT");
    enterAll(f, {{"TrInADT", "10000"}, {"TrInPerTruck", "15"}, {"TrInRESAL", "1.5"}});
    EXPECT_NEAR(stored("RIGE18"), 16436250.0, 0.05);
    close(f);

    f = open("TrTr");
    EXPECT_TRUE(opt(f, "OpADT")->isChecked());
    EXPECT_FALSE(box(f, "TrInADTT")->isEnabled());
    EXPECT_EQ(box(f, "RIGE18")->text(), "16,436,250");
    close(f);
    // With the window closed the keys read the stored way too.
    kv::calc::CalcVariable("RIGE18", kv::vb::Variant("TrRE18tt"));
    EXPECT_NEAR(stored("RIGE18"), 16436250.0, 0.05);
}

// Looking at the screen does not change the design ESAL: an empty screen shows its zero totals
// but stores nothing, also when closed with OK.
TEST_F(TrafficFactorTest, AnEmptyScreenNeverOverwritesTheDesignEsal) {
    setTrafficInputs();
    set("RIGE18", "5,000,000");
    set("FLEXE18", "3,000,000");
    auto* f = open("TrTr");
    EXPECT_EQ(box(f, "RIGE18")->text(), "0");
    EXPECT_EQ(rawTotal("RIGE18"), 5000000);
    click(f, "cmdOK");
    EXPECT_EQ(find("TrTr"), nullptr);
    EXPECT_EQ(rawTotal("RIGE18"), 5000000);
    EXPECT_EQ(rawTotal("FLEXE18"), 3000000);
}

TEST_F(TrafficFactorTest, ActivationShowsTheTotalsButOnlyAChangeOrOkStoresThem) {
    setTrafficInputs();
    set("TrInADTT", "1500");
    set("TrInRESAL", "1.5");
    set("TrInFESAL", "1.2");
    set("RIGE18", "5,000,000");
    set("FLEXE18", "3,000,000");
    set("LIFE", "10");  // changed on the pavement inputs since the totals were stored
    auto* f = open("TrTr");
    EXPECT_EQ(box(f, "RIGE18")->text(), "8,218,125");
    EXPECT_EQ(rawTotal("RIGE18"), 5000000) << "activation stores nothing";
    click(f, "cmdOK");
    EXPECT_NEAR(stored("RIGE18"), 8218125.0, 0.05);
    EXPECT_NEAR(stored("FLEXE18"), 6574500.0, 0.05);
    EXPECT_TRUE(kv::store::ProjectChanged);
}

// Only the rigid factor is given: the flexible design ESAL stays as it was.
TEST_F(TrafficFactorTest, ATotalWithoutItsFactorKeepsItsValue) {
    setTrafficInputs();
    set("FLEXE18", "3,000,000");
    auto* f = open("TrTr");
    enterAll(f, {{"TrInADTT", "1500"}, {"TrInRESAL", "1.5"}});
    EXPECT_NEAR(stored("RIGE18"), 16436250.0, 0.05);
    EXPECT_EQ(rawTotal("FLEXE18"), 3000000);
}

TEST_F(TrafficFactorTest, EnterInTheLastFactorReturnsToTheTrafficOfTheMode) {
    auto* f = open("TrTr");
    clickInto(f, "TrInFESAL");
    key(Qt::Key_Return);
    EXPECT_EQ(focusName(), "TrInADTT");
    click(f, "OpADT");
    clickInto(f, "TrInFESAL");
    key(Qt::Key_Return);
    EXPECT_EQ(focusName(), "TrInADT");
}

TEST_F(TrafficFactorTest, HelpOpensTheTrafficInputOrTheTrafficFactorHelp) {
    auto* f = open("TrTr");
    click(f, "SSHelp");
    EXPECT_NE(find("H_TrFa"), nullptr) << "no field visited";
    close(find("H_TrFa"));
    click(f, "OpADT");
    clickInto(f, "TrInPerTruck");
    click(f, "SSHelp");
    auto* h = find("H_TrIn");
    ASSERT_NE(h, nullptr);
    EXPECT_FALSE(box(h, "TrInADTT")->isEnabled()) << "the ADT mode of the caller";
    EXPECT_TRUE(box(h, "TrInADT")->isEnabled());
    EXPECT_EQ(focusName(), "TrInADT");
    close(h);
    clickInto(f, "TrInRESAL");
    click(f, "SSHelp");
    EXPECT_NE(find("H_TrFa"), nullptr);
    EXPECT_TRUE(dialogs_.calls.empty());
}

TEST_F(TrafficFactorTest, AFactorChangedInItsHelpReachesTheTotals) {
    setTrafficInputs();
    set("TrInADTT", "1500");
    set("TrInFESAL", "1.2");
    auto* f = open("TrTr");
    clickInto(f, "TrInFESAL");
    click(f, "SSHelp");
    auto* h = find("H_TrFa");
    ASSERT_NE(h, nullptr);
    typeInto(h, "TrInFESAL", "1.0");
    click(h, kv::traffic::kOkButtonControl);
    EXPECT_EQ(stored("TrInFESAL"), 1.0);
    kv::screens::WindowRegistry::instance().activate(f);
    QApplication::processEvents();
    EXPECT_EQ(box(f, "FLEXE18")->text(), "10,957,500");
    EXPECT_NEAR(stored("FLEXE18"), 10957500.0, 0.05) << "a change made in the help is stored";
}

// Each help opened from its field hands a changed value to that field, as typed there; one typed
// over with the same number or left untouched changes nothing.
TEST_F(TrafficFactorTest, HelpsReportWhetherAValueChanged) {
    struct Case {
        const char* window;
        const char* field;
        const char* typed;  // nullptr: untouched
        double stored;
    };
    const Case cases[] = {{"H_TrFa", "TrInRESAL", "2", 2},
                          {"H_TrFa", "TrInRESAL", "1.500", 1.5},
                          {"H_TrIn", "TrInADTT", "900", 900},
                          {"H_TrIn", "TrInADTT", nullptr, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + (c.typed ? c.typed : ""));
        set("TrInRESAL", "1.5");
        set("TrInADTT", "1000");
        auto* f = open("TrTr");
        clickInto(f, c.field);
        click(f, "SSHelp");
        auto* h = find(c.window);
        ASSERT_NE(h, nullptr);
        if (c.typed) {
            typeInto(h, c.field, c.typed);
            key(Qt::Key_Tab);
        }
        click(h, kv::traffic::kOkButtonControl);
        EXPECT_EQ(stored(c.field), c.stored);
        EXPECT_EQ(stored("FieldChanged"), 0) << "nothing is carried beside the field's entry";
        kv::screens::WindowRegistry::instance().activate(f);
        QApplication::processEvents();
        EXPECT_EQ(QString(box(f, c.field)->text()).remove(QChar(',')).toDouble(), c.stored)
            << "the caller shows what is stored";
    }
}

}  // namespace
