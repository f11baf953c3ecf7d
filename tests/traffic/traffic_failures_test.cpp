// The traffic windows when their results cannot be computed or a choice cannot be stored: the
// user is told, and no stale total or refused choice stays on screen as if it held.
#include <QComboBox>
#include <QRadioButton>
#include <functional>

#include "platform/db/database.h"
#include "screens/field_protocol.h"
#include "store/project_store.h"
#include "support/waits.h"
#include "traffic/traffic_texts.h"
#include "traffic_fixture.h"

namespace {

using kvtest::TrafficWindowTest;

// A program database whose table Field has lost its Equation column: no window can compute its
// outputs. The suite shares the program database, so the column is put back after each test.
class TrafficWithoutEquationsTest : public TrafficWindowTest {
  protected:
    void SetUp() override {
        TrafficWindowTest::SetUp();
        setTrafficInputs();
        set("RIGE18", "5,000,000");
        set("FLEXE18", "3,000,000");
        kv::store::ProgramDatabase->Execute("ALTER TABLE Field RENAME COLUMN Equation TO Kept");
    }
    void TearDown() override {
        TrafficWindowTest::TearDown();
        kv::store::ProgramDatabase->Execute("ALTER TABLE Field RENAME COLUMN Kept TO Equation");
    }
};

// Each ESAL window tells that its totals could not be brought up to date, shows none instead of
// the stored ones, stays open on OK and leaves the design ESAL as it was.
TEST_F(TrafficWithoutEquationsTest, AnEsalWindowTellsItsTotalsAreNotUpToDateAndShowsNone) {
    struct Case {
        const char* window;
        const char* caption;
        const char* ok;
    };
    const Case cases[] = {
        {kv::traffic::kAxleDataName, kv::traffic::kAxleDataCaption, "cmdClose"},
        {kv::traffic::kVehicleDataName, kv::traffic::kVehicleDataCaption, "cmdClose"},
        {kv::traffic::kTrafficFactorName, kv::traffic::kTrafficFactorCaption, "cmdOK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        dialogs_.calls.clear();
        auto* f = open(c.window);
        ASSERT_NE(f, nullptr);
        const std::string told =
            std::string("The results of ") + c.caption + " could not be brought up to date: ";
        ASSERT_EQ(dialogs_.Messages().size(), 1u);
        EXPECT_EQ(dialogs_.Messages()[0].rfind(told, 0), 0u) << dialogs_.Messages()[0];
        EXPECT_EQ(box(f, "RIGE18")->text(), "");
        EXPECT_EQ(box(f, "FLEXE18")->text(), "");

        click(f, c.ok);
        EXPECT_EQ(find(c.window), f) << "OK does not close a window whose totals are stale";
        ASSERT_EQ(dialogs_.Messages().size(), 2u);
        EXPECT_EQ(dialogs_.Messages()[1].rfind(told, 0), 0u) << dialogs_.Messages()[1];
        EXPECT_EQ(box(f, "RIGE18")->text(), "");
        EXPECT_EQ(stored("RIGE18"), 5000000);
        EXPECT_EQ(stored("FLEXE18"), 3000000);
        close(f);
    }
}

// A work file that refuses every write of one variable, as a constraint of its own would: the
// store tells the refused write, and the window shows the choice the project holds.
class TrafficRefusingWritesTest : public TrafficWindowTest {
  protected:
    void refuseWrites(const std::string& name) {
        dialogs_.calls.clear();
        kv::store::ProjectDatabase->Execute(
            "CREATE TRIGGER Refuse BEFORE UPDATE ON Project WHEN NEW.Name = '" + name +
            "' BEGIN SELECT RAISE(ABORT, 'refused by the work file'); END");
    }
    void acceptWrites() { kv::store::ProjectDatabase->Execute("DROP TRIGGER IF EXISTS Refuse"); }
    void expectToldNotStored(const char* name) {
        ASSERT_EQ(dialogs_.Messages().size(), 1u);
        // The trigger's own text is never shown: the message says what refused the value.
        EXPECT_EQ(dialogs_.Messages()[0], std::string("The value of ") + name +
                                              " could not be stored: " + kv::db::kTriggerRefused +
                                              ".");
    }
    static bool checked(kv::screens::Form* f, const char* name) {
        return control<QRadioButton>(f, name)->isChecked();
    }
};

TEST_F(TrafficRefusingWritesTest, ARefusedTrafficOptionGivesWayToTheStoredOne) {
    struct Case {
        const char* what;
        const char* facType;
        const char* way;
        const char* clicked;
        const char* variable;
        const char* checkedAfter;
        bool lane, direction;
    };
    const Case cases[] = {
        {"total traffic for a design lane", "1", "1", "Option2", "TRFACTYPE", "Option1", false,
         false},
        {"design lane for total traffic", "2", "2", "Option1", "TRFACTYPE", "Option2", true, true},
        {"2-way for 1-way traffic", "2", "1", "TRTWOWAY", "TRWAY", "TRONEWAY", true, false},
        {"1-way for 2-way traffic", "2", "2", "TRONEWAY", "TRWAY", "TRTWOWAY", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set("TRFACTYPE", c.facType);
        set("TRWAY", c.way);
        auto* f = open(kv::traffic::kPavementInputsName);
        kv::store::ProjectChanged = false;
        refuseWrites(c.variable);
        click(f, c.clicked);
        expectToldNotStored(c.variable);
        EXPECT_TRUE(checked(f, c.checkedAfter));
        EXPECT_FALSE(checked(f, c.clicked));
        EXPECT_EQ(box(f, "TRLANDIS")->isEnabled(), c.lane);
        EXPECT_EQ(box(f, "TRDIRDIS")->isEnabled(), c.direction);
        EXPECT_EQ(shown("TRFACTYPE"), c.facType);
        EXPECT_EQ(shown("TRWAY"), c.way);
        EXPECT_FALSE(kv::store::ProjectChanged);
        acceptWrites();
        close(f);
    }
}

TEST_F(TrafficRefusingWritesTest, ARefusedPeriodGivesWayToTheStoredOne) {
    auto* f = open(kv::traffic::kPavementInputsName);
    refuseWrites("TrPer");
    typeInto(f, "TrPer", "m");
    key(Qt::Key_Tab);
    expectToldNotStored("TrPer");
    EXPECT_EQ(control<QComboBox>(f, "TrPer")->currentText(), "Day");
    EXPECT_EQ(stored("TrPer"), 1);
    EXPECT_FALSE(kv::store::ProjectChanged);
}

TEST_F(TrafficRefusingWritesTest, ARefusedTruckTrafficModeGivesWayToTheStoredOne) {
    setTrafficInputs();
    auto* f = open(kv::traffic::kTrafficFactorName);
    ASSERT_TRUE(checked(f, "OpADTT"));
    refuseWrites("TrInMode");
    click(f, "OpADT");
    expectToldNotStored("TrInMode");
    EXPECT_TRUE(checked(f, "OpADTT"));
    EXPECT_TRUE(box(f, "TrInADTT")->isEnabled());
    EXPECT_FALSE(box(f, "TrInADT")->isEnabled());
}

TEST_F(TrafficRefusingWritesTest, ARefusedAxleTypeGivesWayToTheStoredOne) {
    setTrafficInputs();
    set("AT66", "2");
    auto* f = open(kv::traffic::kVehicleDataName);
    typeInto(f, "AT66", "s");
    ASSERT_EQ(control<QComboBox>(f, "AT66")->currentText(), "Single");
    refuseWrites("AT66");
    key(Qt::Key_Tab);
    expectToldNotStored("AT66");
    EXPECT_EQ(control<QComboBox>(f, "AT66")->currentText(), "Tandem");
    EXPECT_EQ(stored("AT66"), 2);
}

}  // namespace

namespace {

// A field whose row the program database lost while the program runs: an entry in it cannot be
// stored, which is told, and the box shows what the project holds instead of the entry.
TEST_F(TrafficRefusingWritesTest, AnEntryOfAFieldWithoutItsRowIsToldAndNotShownAsEntered) {
    setTrafficInputs("20");
    kv::store::ProgramDatabase->Execute("DELETE FROM Field WHERE Name = 'LIFE'");
    auto* f = open(kv::traffic::kPavementInputsName);
    dialogs_.calls.clear();
    typeInto(f, "LIFE", "30");
    key(Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs_.calls.empty(); }, kvtest::kEventTimeoutMs));
    EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{kv::store::FailedWriteMessage(
                                       "LIFE", kv::screens::kMsgNoFieldRow)});
    EXPECT_EQ(box(f, "LIFE")->text().toStdString(), shown("LIFE"));
    EXPECT_EQ(stored("LIFE"), 20);
}

}  // namespace
