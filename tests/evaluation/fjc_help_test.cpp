// The joint and crack adjustment factor: its curves, the calculator window as the overlay screens
// open it, what it hands back and the warning state it leaves.
#include "evaluation/fjc_help.h"

#include <cmath>

#include "calc/distress.h"
#include "evaluation/evaluation_fixture.h"
#include "screens/field_protocol.h"
#include "screens/help_state.h"
#include "screens/unit_switch.h"

namespace {

using kv::screens::InputChangedWarning;
using kv::screens::InputChangedWarning2;
using kvtest::EvaluationTest;

TEST(JointCrackFactor, FollowsItsTwoPiecesAndFloor) {
    const struct {
        double n;
        bool unbonded;
        double factor;
    } cases[] = {
        {0, false, 1.0},     {17, false, 0.96056}, {135, false, 0.6868}, {136, false, 0.6848},
        {300, false, 0.55},  {0, true, 1.0},       {30, true, 0.9682},   {35, true, 0.9629},
        {36, true, 0.96314}, {100, true, 0.9385},  {300, true, 0.90},
    };
    for (const auto& c : cases) {
        const auto f = kv::calc::JointCrackFactor(c.n, c.unbonded);
        ASSERT_TRUE(f) << c.n;
        EXPECT_NEAR(*f, c.factor, 1e-9) << "N " << c.n << (c.unbonded ? " unbonded" : "");
    }
    EXPECT_FALSE(kv::calc::JointCrackFactor(-1, false));
    EXPECT_FALSE(kv::calc::JointCrackFactor(-1, true));
}

TEST(JointCrackFactor, UnbondedTotalLeavesOutPunchouts) {
    const kv::calc::DistressCounts c{.joints = 20, .cracks = 10, .punchouts = 15, .expansion = 2};
    EXPECT_EQ(kv::calc::DistressTotal(c, false), 47);
    EXPECT_EQ(kv::calc::DistressTotal(c, true), 32);
}

class FjcHelpTest : public EvaluationTest {
  protected:
    // The caller's side: its warning state is recorded, the calculator shown and handed the field.
    kv::evaluation::FjcHelp* openFrom(const char* caller, const char* field,
                                      bool callerWarning = false) {
        auto* screen = open(caller);
        EXPECT_NE(screen, nullptr);
        InputChangedWarning = callerWarning;
        InputChangedWarning2 = false;
        auto* fjc = open<kv::evaluation::FjcHelp>("FjcHelp");
        EXPECT_NE(fjc, nullptr);
        if (!fjc) return nullptr;
        qobject_cast<QLabel*>(fjc->controlByName("msg1"))->setText("Fjc explained");
        fjc->hiddenText("FormName")->setText(caller);
        fjc->hiddenText("FieldName")->setText(field);
        setScalar("FieldName", field);
        QApplication::processEvents();
        return fjc;
    }
    static void setCounts(const char* joints, const char* cracks, const char* punchouts,
                          const char* expansion) {
        setScalar("APDETJTS", joints);
        setScalar("APDETCRKS", cracks);
        setScalar("APDETPNCH", punchouts);
        setScalar("APDETEXP", expansion);
    }
};

TEST_F(FjcHelpTest, ShowsTotalAndFactorOfTheStoredCountsForTheCallersField) {
    const struct {
        const char* field;
        const char *joints, *cracks, *punchouts, *expansion;
        const char *total, *factor;
    } cases[] = {
        {"ACPCFJC", "10", "5", "0", "2", "17", "0.96"},
        {"ACPCFJC", "135", "", "", "", "135", "0.69"},
        {"BOLFJC", "136", "", "", "", "136", "0.68"},
        {"ACACPCFJC", "300", "", "", "", "300", "0.55"},
        {"ACPCFJC", "", "", "", "", "", "1.00"},
        {"UBOLFJCU", "20", "10", "15", "", "30", "0.97"},
        {"UBOLFJCU", "35", "", "", "", "35", "0.96"},
        {"UBOLFJCU", "300", "", "", "", "300", "0.90"},
        {"ACPCFJC", "1000", "500", "", "", "1,500", "0.55"},
    };
    for (const auto& c : cases) {
        setCounts(c.joints, c.cracks, c.punchouts, c.expansion);
        setScalar(c.field, "0.85");
        auto* fjc = openFrom(c.field == std::string("UBOLFJCU") ? "OvUP" : "OvAP", c.field);
        ASSERT_NE(fjc, nullptr);
        EXPECT_EQ(text(fjc, "APDETTOT"), c.total) << c.field << " " << c.joints;
        // Until a count is changed the factor shown is the field's own.
        EXPECT_EQ(text(fjc, "APBOLFJC"), "0.85") << c.field << " " << c.joints;
        kv::evaluation::CalcFjcFromDistress(*fjc);
        EXPECT_EQ(text(fjc, "APBOLFJC"), c.factor) << c.field << " " << c.joints;
        EXPECT_EQ(shown("APDETTOT"), c.total) << "the total is stored";
        close("FjcHelp");
    }
}

TEST_F(FjcHelpTest, PunchoutRowIsHiddenOnlyForTheUnbondedFactor) {
    auto* fjc = openFrom("OvUP", "UBOLFJCU");
    ASSERT_NE(fjc, nullptr);
    EXPECT_FALSE(fjc->controlByName("APDETPNCH")->isVisible());
    fjc->hiddenText("FieldName")->setText("BOLFJC");
    EXPECT_TRUE(fjc->controlByName("APDETPNCH")->isVisible());
}

TEST_F(FjcHelpTest, TypedCountsUpdateTotalAndFactorAndTheChangeReachesTheCaller) {
    auto* fjc = openFrom("OvAP", "ACPCFJC");
    ASSERT_NE(fjc, nullptr);
    EXPECT_EQ(text(fjc, "APBOLFJC"), "") << "the field's own value";
    enter(fjc, "APDETJTS", "20");
    enter(fjc, "APDETCRKS", "10");
    EXPECT_EQ(text(fjc, "APDETTOT"), "30");
    EXPECT_EQ(text(fjc, "APBOLFJC"), "0.93");
    press(fjc, "CmdClose");
    EXPECT_EQ(kv::screens::WindowRegistry::instance().find("FjcHelp"), nullptr);
    // The factor computed, 1 - 0.00232 x 30, shown 0.93.
    EXPECT_DOUBLE_EQ(kv::store::GetProjectRValue("ACPCFJC"), 0.9304);
    EXPECT_DOUBLE_EQ(kv::store::GetProjectRValue("APBOLFJC"), 0.9304);
    EXPECT_DOUBLE_EQ(kv::store::GetProjectRValue("APDETJTS"), 20);
    auto* caller = kv::screens::WindowRegistry::instance().find("OvAP");
    ASSERT_NE(caller, nullptr);
    EXPECT_EQ(text(caller, "ACPCFJC"), "0.93") << "the caller shows the factor stored";
    for (const auto& call : dialogs_.calls) ADD_FAILURE() << "message: " << call.text;
}

// A count that is no number, or a negative total, has no factor: the factor of an earlier
// computation must not stand in for it.
TEST_F(FjcHelpTest, ACountWithoutAValueGivesNoFactorNotTheEarlierOne) {
    const struct {
        const char* what;
        const char* joints;
    } cases[] = {{"a text that is no number", "many"}, {"a negative total", "-200"}};
    for (const auto& c : cases) {
        setCounts("10", "5", "0", "2");
        auto* fjc = openFrom("OvAP", "ACPCFJC");
        ASSERT_NE(fjc, nullptr);
        kv::evaluation::CalcFjcFromDistress(*fjc);
        ASSERT_EQ(text(fjc, "APBOLFJC"), "0.96");
        setScalar("APDETJTS", c.joints);
        kv::evaluation::CalcFjcFromDistress(*fjc);
        EXPECT_EQ(text(fjc, "APBOLFJC"), "") << c.what;
        close("FjcHelp");
        EXPECT_EQ(storedNumber("ACPCFJC").isNull(), true) << c.what << ": nothing handed back";
    }
}

// Closed untouched, the window shows the caller's own factor and hands nothing back, whatever the
// stored counts give: only a pending warning of the caller is carried back.
TEST_F(FjcHelpTest, UnchangedCloseHandsBackTheFactorShown) {
    const struct {
        const char* what;
        double held;  // the caller's factor before
        const char* shownHeld;
        bool pending;
    } cases[] = {
        {"another factor typed on the overlay screen", 0.8, "0.80", false},
        {"another factor, pending warning", 0.8, "0.80", true},
        {"the factor of the counts", 0.93, "0.93", false},
        {"the factor of the counts, pending warning", 0.93, "0.93", true},
    };
    for (const auto& c : cases) {
        setCounts("20", "10", "", "");
        kv::store::SetProjectRValue("ACPCFJC", c.held);
        auto* fjc = openFrom("OvAP", "ACPCFJC", c.pending);
        ASSERT_NE(fjc, nullptr);
        ASSERT_EQ(text(fjc, "APBOLFJC"), c.shownHeld);
        press(fjc, "CmdClose");
        EXPECT_DOUBLE_EQ(kv::store::GetProjectRValue("ACPCFJC"), c.held) << c.what;
        EXPECT_EQ(InputChangedWarning, c.pending) << c.what;
        EXPECT_EQ(fieldChanged(), c.pending ? -1 : 0) << c.what;
    }
}

// Once the counts are erased in the window it shows the factor 1.00 of no distress, and that is
// what OK hands back; opened on cleared counts and closed untouched, the field keeps its factor.
TEST_F(FjcHelpTest, WithNoCountsTheFactorOfNoDistressIsHandedBack) {
    const struct {
        const char* what;
        const char* storedJoints;  // counts stored when the window opens
        const char* storedCracks;
        const char* typedJoints;  // typed, then erased (nullptr: the box is not touched)
        const char* shown;
        double after;
    } cases[] = {
        {"opened after the counts were cleared, untouched", "", "", nullptr, "0.62", 0.62},
        {"the stored counts erased in the window", "20", "10", "", "1.00", 1},
        {"a count typed and erased again", "", "", "20", "1.00", 1},
    };
    for (const auto& c : cases) {
        kv::calc::ClearDistressValues();
        setCounts(c.storedJoints, c.storedCracks, "", "");
        kv::store::SetProjectRValue("ACPCFJC", 0.62);  // handed back by an earlier session
        auto* fjc = openFrom("OvAP", "ACPCFJC");
        ASSERT_NE(fjc, nullptr);
        if (c.typedJoints) {
            enter(fjc, "APDETJTS", c.typedJoints);
            enter(fjc, "APDETJTS", "");
            enter(fjc, "APDETCRKS", "");
        }
        ASSERT_EQ(text(fjc, "APBOLFJC"), c.shown) << c.what;
        press(fjc, "CmdClose");
        EXPECT_EQ(kv::screens::WindowRegistry::instance().find("FjcHelp"), nullptr) << c.what;
        EXPECT_DOUBLE_EQ(kv::store::GetProjectRValue("ACPCFJC"), c.after) << c.what;
    }
}

TEST_F(FjcHelpTest, AfterClearingTheCountsTheWindowShowsNoneAndFactorOne) {
    setCounts("20", "10", "3", "4");
    setScalar("APDETTOT", "37");
    setScalar("APBOLFJC", "0.91");
    kv::calc::ClearDistressValues();
    for (const char* name :
         {"APDETTOT", "APDETJTS", "APDETCRKS", "APDETPNCH", "APDETEXP", "APBOLFJC"}) {
        EXPECT_TRUE(storedNumber(name).isNull()) << name;
        EXPECT_EQ(shown(name), "") << name;
    }
    auto* fjc = openFrom("OvBP", "BOLFJC");
    ASSERT_NE(fjc, nullptr);
    for (const char* name : {"APDETJTS", "APDETCRKS", "APDETPNCH", "APDETEXP", "APDETTOT"})
        EXPECT_EQ(text(fjc, name), "") << name;
    // The factor shown is the field's own until a count is typed; then that of no distress.
    EXPECT_EQ(text(fjc, "APBOLFJC"), QString::fromStdString(shown("BOLFJC")));
    kv::evaluation::CalcFjcFromDistress(*fjc);
    EXPECT_EQ(text(fjc, "APBOLFJC"), "1.00");
}

TEST_F(FjcHelpTest, UnitSwitchShowsTheTotalInBothSystems) {
    setCounts("10", "5", "0", "2");
    auto* fjc = openFrom("OvAP", "ACPCFJC");
    ASSERT_NE(fjc, nullptr);
    // Typed here, the factor shown is the calculator's own.
    enter(fjc, "APDETJTS", "10");
    clickInto(fjc, "APDETJTS");
    ASSERT_EQ(kv::screens::CurrentForm.data(), fjc);
    kv::screens::ApplyUnitsToCurrentForm("M");
    EXPECT_EQ(text(fjc, "APDETTOT"), "17");
    EXPECT_EQ(text(fjc, "APBOLFJC"), "0.96");
    EXPECT_EQ(text(fjc, "APDETJTS"), "10");
    kv::screens::ApplyUnitsToCurrentForm("E");
    EXPECT_EQ(text(fjc, "APDETTOT"), "17");
}

// A count typed and not yet left when the window is closed is checked then: one that cannot be
// a number is told, the box shows the stored count again and the window stays open; closed then,
// it hands no factor back.
TEST_F(FjcHelpTest, ACountThatCannotBeStoredAtCloseIsTold) {
    setCounts("20", "", "", "");
    kv::store::SetProjectRValue("ACPCFJC", 0.62);
    auto* fjc = openFrom("OvAP", "ACPCFJC");
    ASSERT_NE(fjc, nullptr);
    typeInto(fjc, "APDETJTS", "1e999");
    dialogs_.calls.clear();
    closeBox(fjc);
    EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{kv::screens::kMsgNotNumeric});
    ASSERT_EQ(kv::screens::WindowRegistry::instance().find("FjcHelp"), fjc);
    EXPECT_EQ(text(fjc, "APDETJTS"), "20");
    closeBox(fjc);
    EXPECT_EQ(kv::screens::WindowRegistry::instance().find("FjcHelp"), nullptr);
    EXPECT_DOUBLE_EQ(kv::store::GetProjectRValue("APDETJTS"), 20);
    EXPECT_DOUBLE_EQ(kv::store::GetProjectRValue("ACPCFJC"), 0.62);
    EXPECT_EQ(fieldChanged(), 0);
}

}  // namespace
