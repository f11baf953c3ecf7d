// Calculation dispatch: key vocabulary, argument conventions, failure policies, limiting.
#include "calc/dispatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "calc/key_vocabulary.h"
#include "platform/db/database.h"
#include "platform/sys/dialogs.h"
#include "platform/vb/vb_error.h"
#include "store/globals.h"
#include "store/project_store.h"
#include "store/store_messages.h"
#include "support/disk_faults.h"
#include "support/skipped_failures.h"
#include "support/template_work_file.h"

namespace kv::calc {
namespace {

using vb::Null;

// Each case runs through both ClampValue and the in-place ApplyLimits, so the two must agree. A
// value on a bound stays put (4 and 20 with limits 4..20). When the limits cross, the upper one
// wins: x 5, lo 10, hi 8 gives 8, not 10.
TEST(ClampValue, Cases) {
    struct Case {
        double x, lo, hi, out;
    };
    const Case cases[] = {
        {0, 4, 20, 0},       {2, 4, 20, 4},       {25, 4, 20, 20},  {-3, 4, 20, 4},
        {5, 10, 8, 8},       {12.5, 4, 20, 12.5}, {4, 4, 20, 4},    {20, 4, 20, 20},
        {-0.5, -1, 1, -0.5}, {-7, -5, -2, -5},    {-1, -5, -2, -2},
    };
    for (const Case& c : cases) {
        // The streamed x, lo and hi name the failing case, since the table carries no labels.
        EXPECT_DOUBLE_EQ(ClampValue(c.x, c.lo, c.hi), c.out) << c.x << " " << c.lo << " " << c.hi;
        // ApplyLimits writes through its first argument, so it works on a copy and the case table
        // stays const.
        double x = c.x;
        ApplyLimits(x, c.lo, c.hi);
        EXPECT_DOUBLE_EQ(x, c.out);
    }
}

TEST(CalcConstants, Ln10) {
    // Ln10 is read only after InitCalcConstants has run, the same order the store fixtures keep in
    // SetUp.
    InitCalcConstants();
    EXPECT_DOUBLE_EQ(Ln10, 2.302585092994046);
}

// The dispatchers act on the keys the vocabulary names, in its order and no other, so that the
// data check of the calculation rows against the vocabulary holds for what is computed.
TEST(KeyVocabulary, DispatchersActOnExactlyTheVocabularyInOrder) {
    // Whole vectors are compared, so a key that is missing, extra or out of place fails alike.
    EXPECT_EQ(DispatchedScalarKeys(), ScalarKeys());
    EXPECT_EQ(DispatchedRowKeys(), RowKeys());
}

// A screen whose current Dim2 is fixed at construction; std::nullopt stands for a screen with no
// alternative.
class FixedScreen : public ScreenContext {
  public:
    explicit FixedScreen(std::optional<std::string> dim2) : dim2_(std::move(dim2)) {}
    std::optional<std::string> CurrentDim2() const override { return dim2_; }

  private:
    std::optional<std::string> dim2_;
};

// Installs a screen context for its own lifetime, then puts back whatever SetScreenContext
// reported as installed before, so nested scopes unwind in reverse order. Passing nullptr leaves
// no screen installed.
class ScopedScreen {
  public:
    explicit ScopedScreen(ScreenContext* c) : previous_(SetScreenContext(c)) {}
    ~ScopedScreen() { SetScreenContext(previous_); }

  private:
    ScreenContext* previous_;
};

// A work database copied from the built template, open as the project.
class DispatchStore : public ::testing::Test {
  protected:
    void SetUp() override {
        // ASSERT_NO_FATAL_FAILURE ends SetUp when the template copy fails, so no test runs without
        // a database.
        ASSERT_NO_FATAL_FAILURE(kvtest::OpenTemplateWorkFile(dir_, {}));
        // MetricFlag is set to 0 before each test, so no result depends on what an earlier test
        // left there.
        store::MetricFlag = 0;
        InitCalcConstants();
    }
    void TearDown() override { store::ResetGlobals(); }

    // Makes the row (name, dim1, dim2) exist, empty.
    void Row(const std::string& name, const Variant& dim1 = Null, const Variant& dim2 = Null) {
        // Inserts the row only if it is absent, comparing the dimensions with IS, which matches
        // Null to Null where = would not; calling Row twice with one key leaves one row.
        store::ProjectDatabase->Execute(
            "INSERT INTO Project (Name, Dim1, Dim2) SELECT ?, ?, ? WHERE NOT EXISTS "
            "(SELECT 1 FROM Project WHERE Name = ? AND Dim1 IS ? AND Dim2 IS ?)",
            {Variant(name), dim1, dim2, Variant(name), dim1, dim2});
        // An existing row is emptied too, so a result left by an earlier step cannot pass for one
        // just computed.
        store::ProjectDatabase->Execute(
            "UPDATE Project SET RValue = Null, SValue = Null WHERE Name = ? AND Dim1 IS ? AND "
            "Dim2 IS ?",
            {Variant(name), dim1, dim2});
    }
    void Set(const std::string& name, double v) {
        Row(name);
        store::SetProjectRValue(name, v);
    }
    void SetAt(const std::string& name, const Variant& dim1, const Variant& dim2, double v) {
        Row(name, dim1, dim2);
        store::SetProjectRValueAt(name, dim1, dim2, v);
    }
    Variant Raw(const std::string& name, const Variant& dim1 = Null, const Variant& dim2 = Null) {
        // Reads the stored value without conversion, so a result never written shows as Null.
        return store::GetProjectRawRValueAt(name, dim1, dim2);
    }

    // Interest 8 and inflation 4: the discount rate key gives 3.846...
    void DiscountInputs() {
        Set("InterestRate", 8);
        Set("InflationRate", 4);
    }
    // Deflections of one test point whose AREA is 6 x (1 + 2 x 0.8 + 2 x 0.6 + 0.4) = 25.2.
    void DeflectionPoint(int row, const Variant& dim2) {
        SetAt("D0", row, dim2, 10);
        SetAt("D12", row, dim2, 8);
        SetAt("D24", row, dim2, 6);
        SetAt("D36", row, dim2, 4);
        // AREA is only created, empty: the row dispatcher writes into it and the tests read it
        // back.
        Row("AREA", row, dim2);
    }

    // Records every dialog request; tests check that calls is empty to show a path told the user
    // nothing.
    sys::ScriptedDialogs dialogs_;
    // Declared after dialogs_, so it is destroyed first and the recorder outlives its
    // installation.
    sys::ScopedDialogs dialogsGuard_{&dialogs_};

  private:
    kvtest::TempDir dir_;
};

TEST_F(DispatchStore, ScalarKeyWritesUnderTheNameGiven) {
    DiscountInputs();
    Row("MyRate");
    // The first argument names the row that receives the result and the second picks the
    // calculation, so DISCOUNTRATE lands on MyRate.
    CalcVariable("MyRate", "DISCOUNTRATE");
    EXPECT_NEAR(Raw("MyRate").toDoubleOr(0), 3.846153846, 1e-9);
}

TEST_F(DispatchStore, KeysMatchExactlyOrNotAtAll) {
    DiscountInputs();
    Row("DiscountRate");
    // Null, an empty Variant, a lower-case spelling, blanks on either side, a prefix, a number and
    // a row key must each leave the row untouched.
    const Variant misses[] = {Null,
                              Variant(),
                              Variant("discountrate"),
                              Variant("DISCOUNTRATE "),
                              Variant(" DISCOUNTRATE"),
                              Variant("DISCOUNT"),
                              Variant(17),
                              Variant("AREA")};
    for (const Variant& key : misses) {
        CalcVariable("DiscountRate", key);
        EXPECT_TRUE(Raw("DiscountRate").isNull()) << key.toDoubleOr(-1);
    }
    // The exact key then writes, which shows the row was writable and that the misses were refused
    // on the key alone.
    CalcVariable("DiscountRate", "DISCOUNTRATE");
    EXPECT_FALSE(Raw("DiscountRate").isNull());
    EXPECT_TRUE(dialogs_.calls.empty());
}

TEST_F(DispatchStore, RowKeyComputesTheRowGiven) {
    DeflectionPoint(3, Null);
    CalcRowVariable("AREA", 3, Null, "AREA");
    EXPECT_NEAR(Raw("AREA", 3).toDoubleOr(0), 25.2, 1e-9);
    // Numeric text converts like a number.
    DeflectionPoint(4, Null);
    // Dim1 given as the text "4" reaches row 4 just as the number 3 reached row 3.
    CalcRowVariable("AREA", "4", Null, "AREA");
    EXPECT_NEAR(Raw("AREA", 4).toDoubleOr(0), 25.2, 1e-9);
}

TEST_F(DispatchStore, RowDispatchSwallowsFailuresAndUnknownKeys) {
    // Counts the failures the row calculation step hands to the sink; the count is checked after
    // both loops.
    const kv::test::ExpectSkippedFailure rowFailures(kRowCalculationStep);
    DeflectionPoint(3, Null);
    const Variant badRows[] = {Null, Variant(), Variant("three"), Variant(40000)};
    for (const Variant& row : badRows) {
        EXPECT_NO_THROW(CalcRowVariable("AREA", row, Null, "AREA"));
    }
    // A scalar key, a wrong case and a trailing blank mean nothing to the row dispatcher.
    for (const char* key : {"DISCOUNTRATE", "area", "AREA ", "AVGBACKL"}) {
        CalcRowVariable("AREA", 3, Null, key);
    }
    // Row 3 has full deflections yet no AREA, so neither the bad rows nor the foreign keys
    // computed it.
    EXPECT_TRUE(Raw("AREA", 3).isNull());
    EXPECT_TRUE(dialogs_.calls.empty());
    // Four bad rows are tried but three failures are expected, so the empty Variant does not reach
    // the sink.
    EXPECT_EQ(rowFailures.seen(), 3) << "a Null, a text and an overflowing row reach the sink";
}

TEST_F(DispatchStore, RowKeyIsNothingToTheScalarDispatcher) {
    DeflectionPoint(1, Null);
    Row("AREA");
    // Given the row key, the scalar dispatcher writes neither the scalar AREA row nor row 1.
    CalcVariable("AREA", "AREA");
    EXPECT_TRUE(Raw("AREA").isNull());
    EXPECT_TRUE(Raw("AREA", 1).isNull());
}

TEST_F(DispatchStore, CostRowConvertsTheAlternative) {
    const kv::test::ExpectSkippedFailure rowFailures(kRowCalculationStep);
    // The integer, the text "2" and the double 2.0 must all reach Dim2 2, and each gives 10 × 3.5
    // = 35. SetAt and Row empty the result first, so each pass must write it anew.
    for (const Variant& alt : {Variant(2), Variant("2"), Variant(2.0)}) {
        SetAt("InitialQuantity", 5, 2, 10);
        SetAt("InitialUnitCost", 5, 2, 3.5);
        Row("InitialItemCost", 5, 2);
        CalcRowVariable("InitialItemCost", 5, alt, "InitialItem");
        EXPECT_NEAR(Raw("InitialItemCost", 5, 2).toDoubleOr(0), 35.0, 1e-9);
    }
    // An alternative that is no number skips the routine.
    Row("InitialItemCost", 5, 2);
    CalcRowVariable("InitialItemCost", 5, Null, "InitialItemCost");
    CalcRowVariable("InitialItemCost", 5, "B", "InitialItemCost");
    EXPECT_TRUE(Raw("InitialItemCost", 5, 2).isNull());
}

// The total keeps only the current screen's alternative. With Dim2 "2" it sums 100 + 50 = 150,
// skipping the 999 at Dim2 1, and stores it on row (1, 2) only.
TEST_F(DispatchStore, CostTotalsFollowTheCurrentScreensAlternative) {
    SetAt("InitialItemCost", 1, 2, 100);
    SetAt("InitialItemCost", 2, 2, 50);
    SetAt("InitialItemCost", 1, 1, 999);
    Row("ItemTotal2", 1, 1);
    Row("ItemTotal2", 1, 2);

    FixedScreen pageB("2");
    {
        ScopedScreen current(&pageB);
        CalcVariable("ItemTotal2", "ItemTotal2");
    }
    EXPECT_NEAR(Raw("ItemTotal2", 1, 2).toDoubleOr(0), 150.0, 1e-9);
    EXPECT_TRUE(Raw("ItemTotal2", 1, 1).isNull());
}

// With no Dim2 on the screen, or no screen at all, every alternative key throws VbError to the
// caller and shows no dialog.
TEST_F(DispatchStore, AlternativeKeysFailToTheCallerWithoutDim2) {
    const char* keys[] = {"ItemTotal2",    "ItemTotal3", "ItemTotal4",   "PrWorthTotal3",
                          "PrWorthTotal4", "PWCostM",    "MaintItemCost"};
    FixedScreen noDim2(std::nullopt);
    ScopedScreen current(&noDim2);
    for (const char* key : keys) {
        EXPECT_THROW(CalcVariable(key, key), vb::VbError) << key;
    }
    // The same without any screen installed.
    ScopedScreen none(nullptr);
    // This nullptr screen sits inside the noDim2 scope; the two unwind in reverse order when the
    // test ends.
    EXPECT_THROW(CalcVariable("ItemTotal2", "ItemTotal2"), vb::VbError);
    EXPECT_TRUE(dialogs_.calls.empty());
}

// Only alternative 1 is computed. 400 equals 2 × 10 × 20, consistent with AnalysisPeriodA (20)
// rather than AnalysisPeriodB (30); the row at alternative 2 stays Null.
TEST_F(DispatchStore, MaintenanceCostOfTheCurrentAlternative) {
    Set("AnalysisPeriodA", 20);
    Set("AnalysisPeriodB", 30);
    for (int alt : {1, 2}) {
        SetAt("MaintQuantity", 1, alt, 2);
        SetAt("MaintUnitCost", 1, alt, 10);
        Row("MaintItemCost", 1, alt);
    }
    FixedScreen pageA("1");
    {
        ScopedScreen current(&pageA);
        CalcVariable("MaintItemCost", "MaintItemCost");
    }
    EXPECT_NEAR(Raw("MaintItemCost", 1, 1).toDoubleOr(0), 400.0, 1e-9);
    EXPECT_TRUE(Raw("MaintItemCost", 1, 2).isNull());
}

// A Dim2 of "A" is no number, so converting it fails with VbError for both maintenance keys.
TEST_F(DispatchStore, MaintenanceKeysConvertDim2To16Bits) {
    FixedScreen notANumber("A");
    ScopedScreen current(&notANumber);
    EXPECT_THROW(CalcVariable("PWCostM", "PWCostM"), vb::VbError);
    EXPECT_THROW(CalcVariable("MaintItemCost", "MaintItemCost"), vb::VbError);
}

// The work file opened as the program opens it (its journal kept in memory), on a disk that
// can fill up.
class DispatchOnAFullDisk : public DispatchStore {
  protected:
    // Reopens the work file with the scratch and exclusive options in place of the fixture's
    // connection, and rebuilds ProjectLookup on the Lookup index for the new connection.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(DispatchStore::SetUp());
        // The path is taken before ResetGlobals, while ProjectDatabase still holds the connection.
        const std::string work = store::ProjectDatabase->Path();
        store::ResetGlobals();
        db::Database::Options options;
        options.scratch = true;
        options.exclusive = true;
        store::ProjectDatabase = db::Database::Open(work, options);
        store::ProjectLookup = store::ProjectDatabase->OpenTable("Project");
        store::ProjectLookup->SetIndex("Lookup");
        // Clears the memory of writes already told, so the first refused write in a test is told.
        store::ForgetToldWrites();
        // The rows are made before the disk fills, so later failures concern values, not inserts.
        DiscountInputs();
        Row("DiscountRate");
        Row("MyRate");
        // Dialog calls and messages from setup are dropped, so each test sees only what it causes.
        dialogs_.calls.clear();
        store::TakeUntoldMessages();
    }
    // The texts the store has told since the last call (no windows take them here).
    static std::vector<std::string> Told() {
        // Draining the queue means each call returns only the messages since the previous one.
        std::vector<std::string> texts;
        for (const store::StoreMessage& m : store::TakeUntoldMessages()) texts.push_back(m.text);
        return texts;
    }
    kvtest::DiskFaults faults;
};

TEST_F(DispatchOnAFullDisk, AResultTheDiskRefusesIsToldOnceAndLaterWritesReachTheFile) {
    // The expected text comes from the store's own formatter, so the test follows its wording.
    const std::string full = store::FailedWriteMessage("DiscountRate", "database or disk is full");
    faults.FillDisk("kvlwork.tmp");
    CalcVariable("DiscountRate", "DISCOUNTRATE");
    // At least one write was refused, so the fault really hit the calculation.
    EXPECT_GT(faults.refusedWrites, 0);
    EXPECT_EQ(Told(), std::vector<std::string>{full});
    EXPECT_TRUE(Raw("DiscountRate").isNull());
    // The refused write leaves no transaction open behind it.
    EXPECT_FALSE(store::ProjectDatabase->InTransaction());
    // The same trouble is not told for every further result.
    CalcVariable("MyRate", "DISCOUNTRATE");
    store::SetProjectRValue("InterestRate", 12);
    // A second result and a typed value fail on the same full disk, yet nothing more is told.
    EXPECT_TRUE(Told().empty());

    // With room again, the refused values are not there, and results and typed values reach the
    // file.
    faults.FreeDisk();
    // With room again, the refused MyRate and the typed 12 are both absent; InterestRate still
    // reads 8.
    EXPECT_TRUE(Raw("MyRate").isNull());
    EXPECT_EQ(store::GetProjectRValue("InterestRate"), 8.0);
    CalcVariable("MyRate", "DISCOUNTRATE");
    store::SetProjectRValue("InflationRate", 5);
    EXPECT_NEAR(Raw("MyRate").toDoubleOr(0), 3.846153846, 1e-9);
    // The connection is dropped and the file is read through a fresh one, so the values checked
    // are the ones on disk.
    const std::string work = store::ProjectDatabase->Path();
    store::ResetGlobals();
    {
        auto reread = db::Database::Open(work);
        EXPECT_NEAR(
            reread->Scalar("SELECT RValue FROM Project WHERE Name = 'MyRate'").toDoubleOr(0),
            3.846153846, 1e-9);
        EXPECT_EQ(reread
                      ->Scalar("SELECT RValue FROM Project WHERE Name = 'InflationRate' AND "
                               "Dim1 IS NULL AND Dim2 IS NULL")
                      .toDoubleOr(0),
                  5.0);
        reread->Close();
    }
    EXPECT_TRUE(Told().empty());
}

}  // namespace
}  // namespace kv::calc
