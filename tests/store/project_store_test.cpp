// The project value store: units, empty/number/text values, Null keys, case, cost units.
#include "store/project_store.h"

#include <sqlite3.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include "platform/vb/convert.h"
#include "store_fixture.h"
#include "support/disk_faults.h"

namespace {

using kv::vb::Null;
using kv::vb::Variant;
using namespace kv::store;

// Adds nothing to the base fixture. The tests below write and read project rows only through the
// store's free functions, and they set MetricFlag themselves: -1 for metric and 0 for English.
class ProjectStoreTest : public kvtest::StoreFixture {};

// Expected column contents: nullopt = Null.
struct StoreCase {
    // Printed by SCOPED_TRACE, so a failing expectation names its case.
    const char* label;
    // Chooses the unit system that is in force during the write and the first read.
    bool metric;
    const char* name;
    // Passed unchanged to SetProjectValue. It may be text, a Variant number or Null, and each kind
    // is stored differently.
    Variant typed;
    // Expected RValue column, always held in English units. For example, metric "254" for
    // TestThick is stored as 254 / 25.4 = 10.
    std::optional<double> rvalue;
    // Expected SValue column, which keeps the text exactly as given. "1,270" keeps its grouping
    // comma, and a Variant number such as 7.25 is kept as the text "7.25".
    std::optional<std::string> svalue;
    std::string shown;     // GetProjectValueText in the same unit system
    std::string shownEng;  // after switching to English
};

// For each case the store first holds TestThick = "999". The case then writes its value and checks
// both columns. It also checks the displayed text in the unit system of the write and again after
// switching to English, where "254" typed in metric shows "254.00" and then "10.00".
TEST_F(ProjectStoreTest, SetProjectValueStoresEnglishAndShowsCurrentUnits) {
    // "tESTtHICK" finds TestThick: 25.4 typed in metric is stored as RValue 1.0, shows "25.40" in
    // metric and "1.00" in English. Orphan keeps its SValue "5" but gets no RValue and shows
    // empty.
    const std::vector<StoreCase> cases = {
        {"english number text", false, "TestThick", "12.5", 12.5, "12.5", "12.50", "12.50"},
        {"metric converts", true, "TestThick", "254", 10.0, "254", "254.00", "10.00"},
        {"metric grouping", true, "TestThick", "1,270", 50.0, "1,270", "1,270.00", "50.00"},
        {"english grouping", false, "TestThick", "1,234.5", 1234.5, "1,234.5", "1,234.50",
         "1,234.50"},
        {"empty text", false, "TestThick", "", std::nullopt, std::nullopt, "", ""},
        {"null", true, "TestThick", Null, std::nullopt, std::nullopt, "", ""},
        {"number zero", false, "TestThick", Variant(0), 0.0, "0", "0.00", "0.00"},
        {"number zero metric", true, "TestThick", Variant(0.0), 0.0, "0", "0.00", "0.00"},
        {"number value", false, "TestThick", Variant(7.25), 7.25, "7.25", "7.25", "7.25"},
        {"text kept", false, "TestThick", "abc", std::nullopt, "abc", "abc", "abc"},
        {"blank is text", false, "TestThick", " ", std::nullopt, " ", " ", " "},
        {"unit without Convert row", true, "TestNoUnit", "3", 3.0, "3", "3.0", "3.0"},
        {"variable without units", true, "TestPlain", "7", 7.0, "7", "7.0", "7.0"},
        {"name in other case", true, "tESTtHICK", "25.4", 1.0, "25.4", "25.40", "1.00"},
        {"no Variable row", false, "Orphan", "5", std::nullopt, "5", "", ""},
    };
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Every case overwrites this "999". In the empty and Null cases this shows that both
        // columns are cleared rather than left holding the old value.
        SetProjectValue("TestThick", Null, Null, "999");  // a previous value to replace
        MetricFlag = c.metric ? -1 : 0;
        SetProjectValue(c.name, Null, Null, c.typed);
        // RValue reads the raw column, so a Null stays distinguishable from zero here.
        const Variant r = RValue(c.name);
        if (c.rvalue) {
            ASSERT_FALSE(r.isNull());
            EXPECT_NEAR(r.toDouble(), *c.rvalue, 1e-9);
            EXPECT_NEAR(GetProjectRValue(c.name), *c.rvalue, 1e-9);
        } else {
            EXPECT_TRUE(r.isNull());
            // A Null column reads as 0.0 through GetProjectRValue. Only the raw RValue read above
            // tells Null and zero apart.
            EXPECT_EQ(GetProjectRValue(c.name), 0.0);
        }
        const Variant s = SValue(c.name);
        if (c.svalue) {
            ASSERT_TRUE(s.isText());
            EXPECT_EQ(s.text(), *c.svalue);
        } else {
            EXPECT_TRUE(s.isNull());
        }
        EXPECT_EQ(GetProjectValueText(c.name, Null, Null), c.shown);
        // The display is recomputed from the stored English RValue. A metric entry therefore reads
        // back converted once the flag is English.
        MetricFlag = 0;
        EXPECT_EQ(GetProjectValueText(c.name, Null, Null), c.shownEng);
    }
}

// A text variable of the program database (a free-text field, a name a user types) keeps what
// was typed, in either unit system, even a text that reads as a number; a value an earlier
// version stored with the number it reads as shows its text too.
TEST_F(ProjectStoreTest, ATextVariableKeepsTheTextAsTyped) {
    // Builds 150 digits cycling through 1 to 9, a run far longer than a double can represent
    // exactly.
    std::string digits;
    for (int i = 0; i < 150; ++i) digits += static_cast<char>('1' + i % 9);
    // Each case carries its own Dim1 and Dim2. Scalar text variables use Null keys, and the array
    // ones use the keys they are stored under.
    const struct {
        const char* name;
        Variant dim1, dim2;
        std::string typed;
    } cases[] = {
        {"Agency", Null, Null, "00042"},
        {"Location", Null, Null, "1E3"},
        {"JobNumber", Null, Null, "02134"},
        {"Company", Null, Null, std::string(80, '0')},
        {"Contractor", Null, Null, digits},
        {"State", Null, Null, "1,000"},
        {"PavDesc", Variant(1), Variant(2), "0007.50"},
        {"LayerType", Variant(3), Variant(1), "1E3"},
        {"InitialItem", Variant(1), Variant(1), "00042"},
        {"RehabItem", Variant(2), Variant(2), "-5"},
        {"LDLayerMat", Variant(1), Null, "0.44"},
        {"EXISTMAT", Variant(2), Null, "12"},
    };
    for (const auto& c : cases) {
        for (const bool metric : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (metric ? " metric" : " English"));
            MetricFlag = metric ? -1 : 0;
            // Writes the same text once in English and once in metric. The metric pass must not
            // convert it.
            SetProjectValue(c.name, c.dim1, c.dim2, Variant(c.typed));
            // Even texts such as "12", "-5" and "1E3" leave the RValue column Null for these
            // variables.
            EXPECT_TRUE(GetProjectRawRValueAt(c.name, c.dim1, c.dim2).isNull());
            EXPECT_EQ(GetProjectValueText(c.name, c.dim1, c.dim2), c.typed);
            // The cost getter shows the text unchanged as well, so cost screens and plain fields
            // agree.
            EXPECT_EQ(GetInitialCostValueText(c.name, c.dim1, c.dim2), c.typed);
            // Formatting the text with the variable's display pattern returns it unchanged.
            // Leading zeros such as "00042" and the 80 zeros survive.
            EXPECT_EQ(kv::vb::Format(Variant(c.typed), DisplayPattern(c.name, Variant(c.typed))),
                      c.typed);
            // As an earlier version stored it: the number beside the text.
            ProjectDatabase->Execute(
                "UPDATE Project SET RValue = 42 WHERE Name = ? AND Dim1 IS ? AND Dim2 IS ?",
                {Variant(c.name), c.dim1, c.dim2});
            EXPECT_EQ(GetProjectValueText(c.name, c.dim1, c.dim2), c.typed);
        }
    }
    // The loop's last pass leaves the flag metric, so it is set back to English here.
    MetricFlag = 0;
}

// Each case pairs a unit system and a unit name with the expected factor. Only metric mode with a
// known English unit gives a factor other than 1.
TEST_F(ProjectStoreTest, ConversionFactorFollowsUnitSystem) {
    struct Case {
        bool metric;
        Variant units;
        double factor;
    };
    // Unit names match regardless of case ("IN" gives 25.4). An unknown name, Null, an empty text
    // or a metric name such as "mm" gives 1.0, as does any unit in English mode.
    const std::vector<Case> cases = {
        {false, "in", 1.0},        {true, "in", 25.4},     {true, "IN", 25.4},
        {true, "psi", 0.00689476}, {true, "furlong", 1.0}, {true, Null, 1.0},
        {true, "", 1.0},           {true, "mm", 1.0},  // a metric name is no English unit
    };
    for (const Case& c : cases) {
        MetricFlag = c.metric ? -1 : 0;
        EXPECT_DOUBLE_EQ(GetConversionFactor(c.units), c.factor)
            << (c.units.isText() ? c.units.text() : "<null>") << " metric=" << c.metric;
    }
}

// Takes the row count and a full dump before touching a name that has no row. After every getter
// and setter has run in both unit systems, both must be identical.
TEST_F(ProjectStoreTest, MissingRowReadsEmptyAndChangesNothing) {
    const long long rows = ProjectRowCount();
    const auto before = DumpProject();
    // Getters on the missing name return "", 0.0 or Null. Setters, including the factor, raw and
    // clearing ones, must neither insert a row nor change another.
    for (bool metric : {false, true}) {
        MetricFlag = metric ? -1 : 0;
        EXPECT_EQ(GetProjectValueText("NoSuchRow", Null, Null), "");
        EXPECT_EQ(GetInitialCostValueText("NoSuchRow", 1, 1), "");
        EXPECT_EQ(GetRehabCostValueText("NoSuchRow", 1, 1), "");
        SetProjectValue("NoSuchRow", Null, Null, "5");
        SetProjectValueFactor("NoSuchRow", 1, 1, "5", 2.0);
        SetProjectRValue("NoSuchRow", 5.0);
        SetProjectRValueAt("NoSuchRow", 1, 2, 5.0);
        ClearProjectRValueAt("NoSuchRow", 1, 2);
        SetProjectRawValue("NoSuchRow", "x");
        EXPECT_EQ(GetProjectRValue("NoSuchRow"), 0.0);
        EXPECT_EQ(GetProjectRValueAt("NoSuchRow", 1, 2), 0.0);
        EXPECT_TRUE(GetProjectRawRValueAt("NoSuchRow", 1, 2).isNull());
        // A row with other keys is not a match either.
        SetProjectValue("TestArr", 9, Null, "5");
        EXPECT_EQ(GetProjectValueText("TestArr", 9, Null), "");
    }
    EXPECT_EQ(ProjectRowCount(), rows);
    EXPECT_EQ(DumpProject(), before);
}

// A value that cannot be read is told apart from an empty one, with the value named.
TEST_F(ProjectStoreTest, ReadingAValueTellsWhyItCannotBeShown) {
    SetProjectValue("TestThick", Null, Null, "12.5");
    SetProjectValue("TestArr", 1, 2, "3");
    SetProjectValue("Orphan", Null, Null, "5");
    // A text placed in the numeric column at (2, 2) lets the reader meet a value it cannot take as
    // a number.
    kv::store::ProjectDatabase->Execute(
        "UPDATE Project SET RValue = 'x' WHERE Name = 'TestArr' AND Dim1 = 2 AND Dim2 = 2");
    struct Case {
        const char* what;
        const char* name;
        Variant dim1, dim2;
        std::string text;
        std::string failure;
    };
    // Success and an empty value both leave failure empty. Each other case names the cause, with
    // the name and its indexes, so a missing row reads differently from a stored text.
    const std::vector<Case> cases = {
        {"a number", "TestThick", Null, Null, "12.50", ""},
        {"an array value", "TestArr", 1, 2, "3.0", ""},
        {"an empty value", "TestPlain", Null, Null, "", ""},
        {"no row", "NoSuchRow", Null, Null, "", "the project has no row for NoSuchRow"},
        {"no row at the indexes", "TestArr", 9, 2, "", "the project has no row for TestArr 9 2"},
        {"no Variable row", "Orphan", Null, Null, "", "the program has no Variable row for Orphan"},
        {"text in the number column", "TestArr", 2, 2, "",
         "the stored value of TestArr 2 2 is no number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // ValueTextRead pairs the displayed text with a failure message. The message is empty
        // whenever the value was read, even if the value itself is empty.
        const ValueTextRead read = ReadProjectValueText(c.name, c.dim1, c.dim2);
        EXPECT_EQ(read.text, c.text);
        EXPECT_EQ(read.failure, c.failure);
        // A value that is read shows as the fields show it.
        if (c.failure.empty()) EXPECT_EQ(read.text, GetProjectValueText(c.name, c.dim1, c.dim2));
    }
    // With the project closed, the only failure reported is that none is open. The project is
    // reopened afterwards so the test ends with one open, as it began.
    CloseProjectDatabase();
    EXPECT_EQ(ReadProjectValueText("TestThick", Null, Null).failure, "no project is open");
    OpenWorkFile();
}

// With the work database closed, getters yield "", 0.0 or Null and setters do nothing. After
// reopening, TestThick still reads 3, the value written before closing, not the 4 attempted while
// closed.
TEST_F(ProjectStoreTest, NoWorkDatabaseGivesZeroAndEmpty) {
    SetProjectValue("TestThick", Null, Null, "3");
    CloseProjectDatabase();
    EXPECT_EQ(GetProjectValueText("TestThick", Null, Null), "");
    EXPECT_EQ(GetInitialCostValueText("InitialQuantity", 3, 1), "");
    EXPECT_EQ(GetProjectRValue("TestThick"), 0.0);
    EXPECT_EQ(GetProjectRValueAt("TestArr", 1, 2), 0.0);
    EXPECT_TRUE(GetProjectRawRValueAt("TestArr", 1, 2).isNull());
    SetProjectValue("TestThick", Null, Null, "4");
    SetProjectValueFactor("InitialQuantity", 3, 1, "4", 1.0);
    SetProjectRValue("TestThick", 4.0);
    SetProjectRValueAt("TestArr", 1, 2, 4.0);
    ClearProjectRValueAt("TestArr", 1, 2);
    SetProjectRawValue("TestThick", 4.0);
    OpenWorkFile();
    EXPECT_EQ(GetProjectRValue("TestThick"), 3.0);
}

TEST_F(ProjectStoreTest, NullKeysMatchOnlyNull) {
    struct Key {
        Variant d1, d2;
        double value;
    };
    // Writes four TestArr rows whose keys differ only in where Null appears. Each read must return
    // its own row's value, never a neighbour's.
    const std::vector<Key> keys = {{Null, Null, 1.0}, {1, Null, 2.0}, {1, 2, 3.0}, {2, 2, 4.0}};
    for (const Key& k : keys) SetProjectRValueAt("TestArr", k.d1, k.d2, k.value);
    for (const Key& k : keys) {
        EXPECT_EQ(GetProjectRValueAt("TestArr", k.d1, k.d2), k.value);
        EXPECT_EQ(RValue("TestArr", k.d1, k.d2).toDouble(), k.value);
    }
    // The key-less getter reads the (Null, Null) row, here 1.0.
    EXPECT_EQ(GetProjectRValue("TestArr"), 1.0);
    // An Empty index is taken as Null; a number index given as double finds the same row.
    EXPECT_EQ(GetProjectRValueAt("TestArr", Variant(), Variant()), 1.0);
    // A double 1.0 and 2.0 match rows keyed by integers 1 and 2.
    EXPECT_EQ(GetProjectRValueAt("TestArr", Variant(1.0), Variant(2.0)), 3.0);
    // (TestArr, 2, Null) does not exist: nothing is read or written.
    EXPECT_EQ(GetProjectRValueAt("TestArr", 2, Null), 0.0);
    // Null does not act as a wildcard. Writing 9 at (2, Null) finds no row, and the (2, 2) row
    // keeps 4.
    SetProjectRValueAt("TestArr", 2, Null, 9.0);
    EXPECT_EQ(GetProjectRValueAt("TestArr", 2, 2), 4.0);
    // Text per row and clearing one row.
    SetProjectValue("TestArr", 1, 2, "abc");
    EXPECT_EQ(GetProjectValueText("TestArr", 1, 2), "abc");
    // Text written at (1, 2) leaves (1, Null) alone, and that row still shows its number 2 as
    // "2.0".
    EXPECT_EQ(GetProjectValueText("TestArr", 1, Null), "2.0");
    ClearProjectRValueAt("TestArr", 2, 2);
    EXPECT_TRUE(GetProjectRawRValueAt("TestArr", 2, 2).isNull());
    // The name match ignores letter case for array rows as well.
    EXPECT_EQ(GetProjectRValueAt("testarr", 1, Null), 2.0);
}

TEST_F(ProjectStoreTest, CostQuantitiesUseTheUnitOfTheirRow) {
    // Gives the initial-cost row (3, 1) the unit "sq yd" and the rehab row (2, 2) the unit "gal".
    // These per-row units override the quantity variable's own unit only in the matching cost
    // getter.
    SetProjectRValueAt("InitialQuantity", 3, 1, 100.0);
    SetProjectValue("InitialUnit", 3, 1, "sq yd");
    SetProjectRValueAt("RehabQuantity", 2, 2, 100.0);
    SetProjectValue("RehabUnit", 2, 2, "gal");
    struct Case {
        bool metric;
        // All three getters share one signature, so the table can swap them per case.
        std::string (*get)(const std::string&, const Variant&, const Variant&);
        const char* name;
        Variant d1, d2;
        const char* shown;
    };
    // In metric, 100 sq yd times 0.83612736 is 83.612736, shown "83.61". 100 gal times 3.785411784
    // is 378.54, shown "378.5", because only a factor below 1 adds a decimal. 100 cu yd times
    // 0.764554857984 is 76.455, shown "76.46".
    const std::vector<Case> cases = {
        // the row's unit: sq yd -> 0.83612736, gal -> 3.785411784
        {true, GetInitialCostValueText, "InitialQuantity", 3, 1, "83.61"},
        {true, GetRehabCostValueText, "RehabQuantity", 2, 2, "378.5"},
        // other letter case: the variable's own unit cu yd -> 0.764554857984; a factor below 1
        // shows one decimal more
        {true, GetInitialCostValueText, "initialquantity", 3, 1, "76.46"},
        {true, GetRehabCostValueText, "REHABQUANTITY", 2, 2, "76.46"},
        // the plain getter and the other cost getter use the variable's unit
        {true, GetProjectValueText, "InitialQuantity", 3, 1, "76.46"},
        {true, GetRehabCostValueText, "InitialQuantity", 3, 1, "76.46"},
        {false, GetInitialCostValueText, "InitialQuantity", 3, 1, "100.0"},
        {false, GetRehabCostValueText, "RehabQuantity", 2, 2, "100.0"},
        // other names behave as the plain getter
        {true, GetInitialCostValueText, "InitialUnit", 3, 1, "sq yd"},
        {true, GetInitialCostValueText, "NoSuchRow", 3, 1, ""},
    };
    for (const Case& c : cases) {
        MetricFlag = c.metric ? -1 : 0;
        EXPECT_EQ(c.get(c.name, c.d1, c.d2), c.shown) << c.name << " metric=" << c.metric;
    }
}

// Each case starts from RValue 1 and SValue "1". In metric the RValue takes the typed number and
// the SValue takes number / factor, for example 12 / 0.8 = "15". In English the SValue keeps the
// typed text and the RValue takes number / factor, 15.
TEST_F(ProjectStoreTest, SetProjectValueFactor) {
    struct Case {
        const char* label;
        bool metric;
        Variant value;
        double factor;
        std::optional<double> rvalue;  // after the call, starting from R=1, S="1"
        std::optional<std::string> svalue;
    };
    // Text leaves the columns the factor would fill. A zero factor keeps the column it would
    // divide into, in either system. Empty text and Null clear both columns.
    const std::vector<Case> cases = {
        {"metric divides SValue", true, "12", 0.8, 12.0, "15"},
        {"english factor 1", false, "12", 1.0, 12.0, "12"},
        {"english divides RValue", false, "12", 0.8, 15.0, "12"},
        {"number value", true, Variant(6.0), 2.0, 6.0, "3"},
        {"metric text keeps both", true, "abc", 0.8, 1.0, "1"},
        {"english text keeps RValue", false, "abc", 0.8, 1.0, "abc"},
        {"english zero factor keeps RValue", false, "12", 0.0, 1.0, "12"},
        {"metric zero factor keeps SValue", true, "12", 0.0, 12.0, "1"},
        {"empty text", true, "", 0.8, std::nullopt, std::nullopt},
        {"null", false, Null, 0.8, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MetricFlag = 0;
        // Writes raw "1" in English, which sets both columns (R 1, S "1") and so gives every case
        // the same starting row.
        SetProjectRawValue("TestPlain", "1");
        MetricFlag = c.metric ? -1 : 0;
        SetProjectValueFactor("TestPlain", Null, Null, c.value, c.factor);
        const Variant r = RValue("TestPlain");
        const Variant s = SValue("TestPlain");
        if (c.rvalue) {
            ASSERT_FALSE(r.isNull());
            EXPECT_DOUBLE_EQ(r.toDouble(), *c.rvalue);
        } else {
            EXPECT_TRUE(r.isNull());
        }
        if (c.svalue) {
            ASSERT_TRUE(s.isText());
            EXPECT_EQ(s.text(), *c.svalue);
        } else {
            EXPECT_TRUE(s.isNull());
        }
    }
}

// A number the program writes, or empties, takes the text typed for the number before with it:
// the value shows as its number formats, or empty, never as that text.
TEST_F(ProjectStoreTest, NumericSettersDropTheTextAndNeverStoreNonFinite) {
    SetProjectValue("TestThick", Null, Null, "2");
    // Writing a number drops the text typed earlier. The display then comes from the number, 3.5
    // shown as "3.50".
    SetProjectRValue("TestThick", 3.5);
    EXPECT_TRUE(SValue("TestThick").isNull());
    EXPECT_EQ(GetProjectValueText("TestThick", Null, Null), "3.50");
    SetProjectValue("TestArr", 1, 2, "2");
    SetProjectRValueAt("TestArr", 1, 2, 3.5);
    EXPECT_TRUE(SValue("TestArr", 1, 2).isNull());
    // Clearing a row drops its text too, so a big typed number cannot reappear afterwards.
    SetProjectValue("TestArr", 1, 2, "1000000000");
    ClearProjectRValueAt("TestArr", 1, 2);
    EXPECT_TRUE(SValue("TestArr", 1, 2).isNull());
    EXPECT_EQ(GetProjectValueText("TestArr", 1, 2), "");
    // Put back as read: both columns.
    SetProjectValue("TestArr", 1, 2, "2.125");
    const std::optional<StoredValue> typed = GetProjectStoredValue("TestArr", 1, 2);
    ASSERT_TRUE(typed.has_value());
    SetProjectRValueAt("TestArr", 1, 2, 7);
    SetProjectStoredValue("TestArr", 1, 2, *typed);
    EXPECT_EQ(SValue("TestArr", 1, 2).text(), "2.125");
    EXPECT_EQ(RValue("TestArr", 1, 2).toDouble(), 2.125);
    // A name with no row has no stored value to snapshot, so the result is empty rather than a
    // default.
    EXPECT_FALSE(GetProjectStoredValue("NoSuchValue", Null, Null).has_value());
    SetProjectValue("TestThick", Null, Null, "3.5");
    // NaN and both infinities are rejected by the scalar and the array setter. TestThick keeps 3.5
    // each time.
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()}) {
        SetProjectRValue("TestThick", bad);
        SetProjectRValueAt("TestArr", 1, 2, bad);
        EXPECT_EQ(GetProjectRValue("TestThick"), 3.5);
    }
    // A quotient that overflows is not stored either.
    MetricFlag = -1;
    // In metric, "1e308" is stored as 1e308 / 25.4, about 3.94e306. The 1e293 tolerance is
    // relative to that size.
    SetProjectValue("TestThick", Null, Null, "1e308");
    EXPECT_NEAR(RValue("TestThick").toDouble(), 1e308 / 25.4, 1e293);
    // A factor of 1e-10 makes 1e308 / 1e-10 = 1e318, beyond the largest double. The quotient is
    // not stored, and SValue keeps the "1e308" written above.
    SetProjectValueFactor("TestThick", Null, Null, "1e308", 1e-10);
    EXPECT_EQ(SValue("TestThick").text(), "1e308");
}

TEST_F(ProjectStoreTest, SetProjectRawValue) {
    struct Case {
        Variant value;
        std::optional<double> rvalue;  // starting from R=4, S="4"
        std::optional<std::string> svalue;
    };
    // Numbers are stored with their text ("5.5", "-1"). Numeric text sets both columns. Other text
    // replaces only SValue and keeps R 4. Null clears both.
    const std::vector<Case> cases = {
        {Variant(5.5), 5.5, "5.5"},         {"6", 6.0, "6"},           {"abc", 4.0, "abc"},
        {Null, std::nullopt, std::nullopt}, {Variant(-1), -1.0, "-1"},
    };
    // Raw writes ignore the unit system, so metric mode here must not change "6" into 6 / 25.4.
    MetricFlag = -1;  // never converts
    for (const Case& c : cases) {
        // Starts each case from R 4 with S "4". The numeric setter drops any earlier text, then
        // the raw write sets both columns.
        SetProjectRValue("TestThick", 4.0);
        SetProjectRawValue("TestThick", "4");
        SetProjectRawValue("TestThick", c.value);
        const Variant r = RValue("TestThick");
        const Variant s = SValue("TestThick");
        if (c.rvalue) {
            EXPECT_DOUBLE_EQ(r.toDouble(), *c.rvalue);
        } else {
            EXPECT_TRUE(r.isNull());
        }
        if (c.svalue) {
            // toString is used because a number passed in is expected back as text, such as "5.5".
            EXPECT_EQ(s.toString(), *c.svalue);
        } else {
            EXPECT_TRUE(s.isNull());
        }
    }
}

TEST_F(ProjectStoreTest, WrittenValueIsSeenAtOnceByOtherQueries) {
    // A text-only variable gets its SValue at once, and its RValue stays Null.
    SetProjectValue("FormName", Null, Null, "DeR");
    EXPECT_EQ(SValue("FormName").text(), "DeR");
    EXPECT_TRUE(RValue("FormName").isNull());
    // A change made by direct SQL is read back by the getter at once, here through an upper-cased
    // name.
    kv::store::ProjectDatabase->Execute("UPDATE Project SET RValue = 8 WHERE Name = 'TestThick'");
    EXPECT_EQ(GetProjectRValue("TESTTHICK"), 8.0);
}

// The batch read must give, position by position, exactly what GetProjectRValue gives for the same
// name. Each odd row reads as 0.
TEST_F(ProjectStoreTest, ValuesReadTogetherAreWhatEachReadsAlone) {
    SetProjectRValue("TestThick", 12.5);
    // A text-only value, a text in the number column and the 9e999 literal, which SQLite reads as
    // infinity, all read as 0.
    SetProjectValue("TestPlain", Null, Null, "abc");  // text only: RValue Null
    ProjectDatabase->Execute("UPDATE Project SET RValue = 'x' WHERE Name = 'TestNoUnit'");
    ProjectDatabase->Execute("UPDATE Project SET RValue = 9e999 WHERE Name = 'Orphan'");
    // Only the (Null, Null) row counts as a scalar, so this (1, Null) value of 4 must not appear
    // for "testarr".
    SetProjectRValueAt("TestArr", 1, Null, 4.0);  // not the scalar row
    const std::vector<std::string> names = {"TestThick", "TestPlain",  "TestNoUnit", "Orphan",
                                            "testarr",   "NoSuchName", "TESTTHICK"};
    const std::vector<double> expected = {12.5, 0, 0, 0, 0, 0, 12.5};
    // One result per name, in order, including the repeated name in another letter case and a name
    // with no row.
    const std::vector<double> together = GetProjectRValues(names);
    ASSERT_EQ(together.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(together[i], expected[i]) << names[i];
        EXPECT_EQ(together[i], GetProjectRValue(names[i])) << names[i];
    }
    // With no project open, the batch read yields zeros and the array read yields no value at all.
    kv::store::CloseProjectDatabase();
    EXPECT_EQ(GetProjectRValues({"TestThick", "Orphan"}), (std::vector<double>{0, 0}));
    EXPECT_FALSE(GetProjectArrays({"TestArr"}, Null).has_value());
}

TEST_F(ProjectStoreTest, ValuesReadTogetherFromTheFirstOfTwoRowsOfAName) {
    // Null keys never collide in the unique index, so a scalar row can be there twice; every
    // read takes the first.
    SetProjectRValue("TestThick", 3.5);
    // Adds a second scalar row for the same name in lower case, with 7. Because the keys are Null,
    // the unique index accepts it.
    ProjectDatabase->Execute(
        "INSERT INTO Project (Name, Dim1, Dim2, RValue) VALUES ('testthick', Null, Null, 7)");
    // The single read returns the earlier row's 3.5. The batch read must agree for every spelling
    // of the name.
    ASSERT_EQ(GetProjectRValue("TestThick"), 3.5);
    EXPECT_EQ(GetProjectRValues({"TESTTHICK", "TestPlain", "testThick"}),
              (std::vector<double>{3.5, 0, 3.5}));
}

TEST_F(ProjectStoreTest, ArraysHoldTheRowEachOneValueReadFinds) {
    // Inserts rows with raw SQL, bypassing the setters, to create keys that no setter would
    // produce.
    auto add = [](const Variant& d1, const Variant& d2, const Variant& r, const Variant& s) {
        ProjectDatabase->Execute(
            "INSERT INTO Project (Name, Dim1, Dim2, RValue, SValue) VALUES ('TestArr', ?, ?, ?, ?)",
            {d1, d2, r, s});
    };
    SetProjectRValueAt("TestArr", 1, Null, 2.0);
    SetProjectRValueAt("TestArr", 1, 2, 3.0);
    add(3, Null, Null, "Tandem");
    // A fractional Dim1 of 2.5 gives no whole row number, so no row lookup or array entry finds
    // it.
    add(Variant(2.5), Null, 7.0, Null);  // no whole row index: never found by a row
    // Two rows at (5, Null). Both the single read and the array must take "first".
    add(5, Null, 1.0, "first");          // Null keys may repeat: the first row is the one read
    add(5, Null, 2.0, "second");
    SetProjectValue("InitialQuantity", 3, 1, "40");

    const std::vector<std::string> names = {"testarr", "InitialQuantity", "NoSuchName"};
    // Formats Null as "Null", so a missing value compares unequal to any number.
    auto shown = [](const Variant& v) { return v.isNull() ? std::string("Null") : v.toString(); };
    // For each Dim2 in turn, every array entry must match a single-row read of the same row. Every
    // row number absent from the array, from -1 to 6, must read Null in both columns.
    for (const Variant& dim2 : {Null, Variant(2), Variant(1)}) {
        SCOPED_TRACE(dim2.isNull() ? "Dim2 Null" : dim2.toString());
        const auto arrays = GetProjectArrays(names, dim2);
        ASSERT_TRUE(arrays.has_value());
        ASSERT_EQ(arrays->size(), names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            for (int row = -1; row <= 6; ++row) {
                const auto it = (*arrays)[i].find(row);
                const Variant r = GetProjectRawRValueAt(names[i], row, dim2);
                const Variant sv = SValue(names[i], row, dim2);
                if (it == (*arrays)[i].end()) {
                    EXPECT_TRUE(r.isNull() && sv.isNull()) << names[i] << " row " << row;
                    continue;
                }
                EXPECT_EQ(shown(it->second.rvalue), shown(r)) << names[i] << " row " << row;
                EXPECT_EQ(it->second.svalue.isNull(), sv.isNull()) << names[i] << " " << row;
            }
        }
    }
    const auto rows = GetProjectArrays(names, Null);
    // For Dim2 Null, TestArr has exactly rows 1, 3 and 5. The 2.5 row is excluded and the
    // duplicates at 5 count once.
    EXPECT_EQ((*rows)[0].size(), 3u);  // rows 1, 3 and 5
    EXPECT_EQ((*rows)[0].at(5).svalue.text(), "first");
    EXPECT_EQ((*rows)[0].at(3).svalue.text(), "Tandem");
    // The second name's array holds the 40 written at (3, 1).
    EXPECT_EQ(GetProjectArrays(names, Variant(1))->at(1).at(3).rvalue.toDouble(), 40.0);
}
}  // namespace

namespace {

TEST_F(ProjectStoreTest, ProgramTablesAreReadAgainAfterForgetting) {
    // In metric, 1 in displays as "25.40".
    MetricFlag = -1;
    SetProjectRValue("TestThick", 1.0);
    EXPECT_EQ(GetProjectValueText("TestThick", Null, Null), "25.40");
    // Changes the variable's unit to ft and its format to three decimals. ForgetProgramLookups is
    // then called so the store reads the program tables again.
    ProgramDatabase->Execute("UPDATE Variable SET Units = 'ft', Format = '0.000' WHERE Name = ?",
                             {Variant("TestThick")});
    ForgetProgramLookups();
    // 1 ft converts to 0.3048, and the factor below 1 adds a decimal to '0.000'.
    EXPECT_EQ(GetProjectValueText("TestThick", Null, Null), "0.3048") << "one decimal more in m";
    // With the Convert factor set to 2, the value shows as 2 and takes no extra decimal.
    ProgramDatabase->Execute("UPDATE Convert SET Factor = 2 WHERE English = 'ft'");
    ForgetProgramLookups();
    EXPECT_EQ(GetProjectValueText("TestThick", Null, Null), "2.000");
}

}  // namespace

namespace {

// ---- a value that cannot be stored is never lost without a word

std::string MissingRowMessage(const std::string& name) {
    // The exact wording each missing-row warning must have.
    return "The value of " + name + " could not be stored: the project has no row for it.";
}

// Each of the six writers runs on a fresh project and gets one warning naming its missing row.
// Later writes by any writer to the same name in upper case are not warned again.
TEST_F(ProjectStoreTest, AWriteThatFindsNoRowIsToldOncePerNameAndProject) {
    const std::vector<std::function<void(const std::string&)>> writes = {
        [](const std::string& n) { SetProjectValue(n, Null, Null, "5"); },
        [](const std::string& n) { SetProjectValueFactor(n, 1, 1, "5", 2.0); },
        [](const std::string& n) { SetProjectRValue(n, 5.0); },
        [](const std::string& n) { SetProjectRValueAt(n, 1, 2, 5.0); },
        [](const std::string& n) { ClearProjectRValueAt(n, 1, 2); },
        [](const std::string& n) { SetProjectRawValue(n, "x"); },
    };
    for (size_t i = 0; i < writes.size(); ++i) {
        SCOPED_TRACE(i);
        // A new project starts with no names warned yet, and the dialog log is cleared so only
        // this case's messages count.
        ASSERT_TRUE(NewProject());
        dialogs.calls.clear();
        const std::string name = "NoSuchRow" + std::to_string(i);
        writes[i](name);
        ASSERT_EQ(dialogs.Messages(), std::vector<std::string>{MissingRowMessage(name)});
        EXPECT_EQ(dialogs.LastMessage()->title, "Karvel");
        EXPECT_EQ(dialogs.LastMessage()->icon, kv::sys::Icon::Exclamation);
        for (const auto& write : writes) write(kv::vb::ToUpper(name));  // told already
        EXPECT_EQ(dialogs.Messages().size(), 1u);
        // Reads stay silent; a row with other keys is no match and is told for its name.
        EXPECT_EQ(GetProjectValueText("Other", Null, Null), "");
        EXPECT_EQ(GetProjectRValue("Other"), 0.0);
        EXPECT_EQ(dialogs.Messages().size(), 1u);
        // An existing name with unmatched keys is warned under that name, the second message.
        SetProjectValue("TestArr", 9, Null, "5");
        EXPECT_EQ(dialogs.Messages().back(), MissingRowMessage("TestArr"));
        // Rows that exist are written without a word.
        SetProjectValue("TestThick", Null, Null, "5");
        SetProjectRValueAt("TestArr", 1, 2, 5.0);
        EXPECT_EQ(dialogs.Messages().size(), 2u);
    }
    // Told again for the next project opened.
    ASSERT_TRUE(NewProject());
    SetProjectRValue("NoSuchRow0", 1.0);
    EXPECT_EQ(dialogs.Messages().back(), MissingRowMessage("NoSuchRow0"));
    // Without an open project nothing is written and nothing is told.
    CloseProjectDatabase();
    dialogs.calls.clear();
    // With the project closed the write is dropped and no dialog is raised.
    SetProjectValue("NoSuchRow9", Null, Null, "5");
    EXPECT_TRUE(dialogs.calls.empty());
}

void ExecOnWorkFile(const std::string& sql) {
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(ProjectDatabase->Handle(), sql.c_str(), nullptr, nullptr, &error),
              SQLITE_OK)
        << (error ? error : "");
}

TEST_F(ProjectStoreTest, AFailingWriteIsToldWithItsReasonOnceUntilWritesWorkAgain) {
    struct Case {
        const char* what;
        std::string fail;  // makes every write that needs room fail
        std::string heal;
        std::string reason;
    };
    // max_page_count = 1 caps the file at one page, so any growth fails with SQLite's
    // full-database error. query_only = 1 refuses every write with the read-only error. Each
    // reason is SQLite's own message text.
    const std::vector<Case> cases = {
        {"disk full", "PRAGMA max_page_count = 1", "PRAGMA max_page_count = 1000000",
         "database or disk is full"},
        {"read-only work file", "PRAGMA query_only = 1", "PRAGMA query_only = 0",
         "attempt to write a readonly database"},
    };
    // Long enough to need pages the work file does not have yet.
    const std::string typed(20000, '7');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(NewProject());
        SetProjectValue("TestPlain", Null, Null, "1");
        dialogs.calls.clear();
        ExecOnWorkFile(c.fail);
        // The failed write stores nothing and raises one warning carrying SQLite's reason.
        SetProjectValue("TestThick", Null, Null, typed);
        ASSERT_EQ(dialogs.Messages().size(), 1u);
        EXPECT_EQ(dialogs.Messages()[0],
                  "The value of TestThick could not be stored: " + c.reason + ".");
        EXPECT_EQ(dialogs.LastMessage()->icon, kv::sys::Icon::Exclamation);
        EXPECT_TRUE(SValue("TestThick").isNull());
        // The same trouble is not told for every further value.
        SetProjectValue("TestNoUnit", Null, Null, typed);
        SetProjectRawValue("TestPlain", typed);
        EXPECT_EQ(dialogs.Messages().size(), 1u);
        EXPECT_EQ(SValue("TestPlain").text(), "1");
        // Once a write works again, the next failure is told again.
        ExecOnWorkFile(c.heal);
        SetProjectValue("TestThick", Null, Null, "3");
        EXPECT_EQ(GetProjectRValue("TestThick"), 3.0);
        ExecOnWorkFile(c.fail);
        SetProjectValue("TestArr", 1, 2, typed);
        ASSERT_EQ(dialogs.Messages().size(), 2u);
        EXPECT_EQ(dialogs.Messages()[1],
                  "The value of TestArr could not be stored: " + c.reason + ".");
        // Restores writes so the next case starts from a writable project.
        ExecOnWorkFile(c.heal);
    }
}

// The work file opens read-only, as SQLite opens a file it may not write (a read-only file or
// folder, a read-only medium).
class ReadOnlyWorkFileTest : public kvtest::StoreFixture {
  protected:
    // faults is constructed before this body runs, so the file can be marked read-only here.
    ReadOnlyWorkFileTest() { faults.MakeReadOnly("kvlwork.tmp"); }
    kvtest::DiskFaults faults;
};

TEST_F(ReadOnlyWorkFileTest, EveryWriteIsRefusedAndToldOnceWithTheReason) {
    // SQLite's message for a write to a read-only database, as the store passes it into the
    // warning.
    const std::string readOnly = "attempt to write a readonly database";
    dialogs.calls.clear();
    // The first refused write gives exactly one warning, built by FailedWriteMessage with the
    // reason.
    SetProjectValue("TestThick", Null, Null, "5");
    ASSERT_EQ(dialogs.Messages(),
              std::vector<std::string>{FailedWriteMessage("TestThick", readOnly)});
    // Further writes, also those grouped as a calculation's, are not told again.
    SetProjectRValue("TestPlain", 2.0);
    {
        // Writes grouped under a ProjectWriteScope named TestArr are refused silently too, so the
        // log still holds one message.
        ProjectWriteScope calculation("TestArr");
        SetProjectRValueAt("TestArr", 1, 2, 3.0);
    }
    EXPECT_EQ(dialogs.Messages().size(), 1u);
    // None of the three refused values reached the file.
    EXPECT_TRUE(RValue("TestThick").isNull());
    EXPECT_TRUE(RValue("TestPlain").isNull());
    EXPECT_TRUE(RValue("TestArr", 1, 2).isNull());
    // The project can still be saved elsewhere, as it is.
    ASSERT_TRUE(SaveProject(ProjectsFolder() + "/kept.kvl"));
}

}  // namespace
