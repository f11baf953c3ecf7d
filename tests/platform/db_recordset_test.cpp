/*
 * Tests record sets over the project fixture. These are table-type sets that seek through an
 * index, dynasets and snapshots built from SQL or a table name, and the edit buffer shared by
 * Edit, AddNew, SetField, Update and CancelUpdate. Most tests use lookup, a table-type set on
 * Project already placed on the Lookup index, so Seek takes up to three keys: Name, Dim1 and Dim2.
 * Writes made through Execute and through a record set are checked from the other side. The tests
 * also check the current-row rules: where a record set stands after seeks, finds, adds and
 * deletes, and which calls fail when there is no current row.
 */
#include <gtest/gtest.h>

#include "db_fixture.h"
#include "support/error_number.h"

using kv::db::Database;
using kv::db::Recordset;
using kv::db::RecordsetType;
using kv::vb::Null;
using kv::vb::Variant;
using kv::vb::VbError;

namespace {

using kvtest::ErrorNumber;

// lookup is built after db because members initialise in declaration order, and it needs db open
// on a filled file.
class RecordsetTest : public ::testing::Test {
  protected:
    kvtest::TempDir dir;
    std::shared_ptr<Database> db = kvtest::MakeProjectDb(dir.file("work.kvl"));
    // Running the lambda at once lets the member start out with its index already set.
    std::unique_ptr<Recordset> lookup = [this] {
        auto rs = db->OpenTable("Project");
        rs->SetIndex("Lookup");
        return rs;
    }();
};

// One equality seek across the three Lookup keys, with the RValue expected on a match.
struct SeekCase {
    Variant name, dim1, dim2;
    bool found;
    double rvalue;
};

TEST_F(RecordsetTest, EqualitySeekMatchesNullToNullAndIgnoresCase) {
    // Null keys match only NULL columns. For example, {"Layer", 1, Null} finds RValue 10 and not
    // the 1,2 row's 12. {"Layer", 2, 2} fails because only Layer,2,NULL exists.
    const SeekCase cases[] = {
        {"SN", Null, Null, true, 3.5},       {"sn", Null, Null, true, 3.5},
        {"Layer", 1, Null, true, 10},        {"LAYER", 1, 2, true, 12},
        {"layer", Null, Null, true, 99},     {"Layer", 2, Null, true, 20},
        {"Layer", 2, 2, false, 0},           {"Layer", 3, Null, false, 0},
        {"SN", 1, Null, false, 0},           {"Missing", Null, Null, false, 0},
        {"Layer", 1.0, Variant(), true, 10},  // a double key and Empty as Null
        {"Layer", "1", Null, true, 10},       // a numeric text key on a number column
    };
    for (const SeekCase& c : cases) {
        SCOPED_TRACE(c.name.text() + " " + std::to_string(c.found));
        // Each seek starts fresh from the previous case's position, so one case's outcome does not
        // depend on another's.
        lookup->Seek("=", {c.name, c.dim1, c.dim2});
        EXPECT_EQ(lookup->NoMatch(), !c.found);
        if (c.found) {
            EXPECT_DOUBLE_EQ(lookup->Field("RValue").dbl(), c.rvalue);
        } else {
            // After a failed seek there is no current row, so reading a field raises an error
            // rather than returning stale data.
            EXPECT_EQ(ErrorNumber([&] { lookup->Field("RValue"); }), 3021);
        }
    }
}

// Seek matches without case even on a column declared without NOCASE, and the table, index and
// field names are all looked up without case.
TEST_F(RecordsetTest, SeekIgnoresCaseEvenWithoutNoCaseColumns) {
    db->Execute("CREATE TABLE Plain (Code TEXT, N INTEGER)");
    db->Execute("CREATE INDEX Plain__Code ON Plain (Code)");
    db->Execute("INSERT INTO Plain VALUES ('Abc', 1)");
    auto rs = db->OpenTable("plain");
    // The logical name CODE finds the physical Plain__Code.
    rs->SetIndex("CODE");
    rs->Seek("=", {"aBC"});
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_EQ(rs->Field("n").integer(), 1);
}

// A table-type set sees changes made through Execute on its next seek, with no reopen needed.
TEST_F(RecordsetTest, SeekSeesWritesMadeByExecute) {
    lookup->Seek("=", {"SN", Null, Null});
    EXPECT_DOUBLE_EQ(lookup->Field("RValue").dbl(), 3.5);
    // Parameters bind to the ? marks in order, here 4.25 and then "SN".
    db->Execute("UPDATE Project SET RValue = ? WHERE Name = ?", {4.25, "SN"});
    lookup->Seek("=", {"SN", Null, Null});
    EXPECT_DOUBLE_EQ(lookup->Field("RValue").dbl(), 4.25);
    db->Execute("INSERT INTO Project (Name, Dim1) VALUES (?, ?)", {"New", 7});
    lookup->Seek("=", {"NEW", 7, Null});
    EXPECT_FALSE(lookup->NoMatch());
    // The DELETE * form is accepted, and 'new' removes the 'New' row inserted above because Name
    // compares without case.
    db->Execute("Delete * From Project Where Name = ?", {"new"});
    lookup->Seek("=", {"NEW", 7, Null});
    EXPECT_TRUE(lookup->NoMatch());
}

// Moves after a seek walk the index order, not the order the rows were added.
TEST_F(RecordsetTest, MoveNextAfterSeekContinuesInIndexOrder) {
    lookup->Seek("=", {"Layer", Null, Null});
    std::vector<std::string> seen;
    for (; !lookup->Eof(); lookup->MoveNext()) {
        Variant d1 = lookup->Field("Dim1"), d2 = lookup->Field("Dim2");
        seen.push_back(lookup->Field("Name").text() + ":" +
                       (d1.isNull() ? "-" : std::to_string(d1.integer())) + ":" +
                       (d2.isNull() ? "-" : std::to_string(d2.integer())));
    }
    // Null sorts first; the walk ends after the last key of the index.
    EXPECT_EQ(seen, (std::vector<std::string>{"Layer:-:-", "Layer:1:-", "Layer:1:2", "Layer:2:-",
                                              "SN:-:-"}));
    // From Eof, MovePrevious returns to the last index entry, SN, and then to Layer:2.
    lookup->MovePrevious();
    EXPECT_EQ(lookup->Field("Name").text(), "SN");
    lookup->MovePrevious();
    EXPECT_EQ(lookup->Field("Dim1").integer(), 2);
    // MoveFirst goes to the first index entry, Agency, because 'Agency' sorts before 'BACKL' when
    // case is ignored.
    lookup->MoveFirst();
    EXPECT_EQ(lookup->Field("Name").text(), "Agency");
    lookup->MovePrevious();
    EXPECT_TRUE(lookup->Bof());
    // Once at Bof, moving further back has no row to land on and raises an error.
    EXPECT_EQ(ErrorNumber([&] { lookup->MovePrevious(); }), 3021);
}

// Partial keys compare only the columns given. The index runs Agency, BACKL:1, BACKL:2, Layer:-:-,
// Layer:1:-, Layer:1:2, Layer:2:-, SN.
TEST_F(RecordsetTest, RangeSeeks) {
    struct Case {
        const char* op;
        std::vector<Variant> keys;
        bool found;
        std::string name;
        Variant dim1;
    };
    // For example, > {"Layer", 1} skips both Layer:1 rows and lands on Layer:2. < {"Layer"} walks
    // back to the entry just before the first Layer, which is BACKL:2. >= {"l"} lands on the first
    // Layer because "l" sorts before "layer".
    const Case cases[] = {
        {">=", {"Layer"}, true, "Layer", Null}, {">", {"Layer"}, true, "SN", Null},
        {">=", {"Layer", 1}, true, "Layer", 1}, {">", {"Layer", 1}, true, "Layer", 2},
        {"<", {"Layer"}, true, "BACKL", 2},     {"<=", {"Layer", 1}, true, "Layer", 1},
        {"<", {"Agency"}, false, "", Null},     {">", {"SN"}, false, "", Null},
        {">=", {"l"}, true, "Layer", Null},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + c.keys[0].text());
        lookup->Seek(c.op, c.keys);
        ASSERT_EQ(!lookup->NoMatch(), c.found);
        if (!c.found) continue;
        EXPECT_EQ(lookup->Field("Name").text(), c.name);
        Variant d1 = lookup->Field("Dim1");
        EXPECT_EQ(d1.isNull(), c.dim1.isNull());
        if (!c.dim1.isNull()) {
            EXPECT_EQ(d1.integer(), c.dim1.integer());
        }
    }
}

// Covers the edit buffer on a table-type set: edits, type conversion on SetField, adds, deletes
// and a duplicate key.
TEST_F(RecordsetTest, TableEditAddNewAndDelete) {
    lookup->Seek("=", {"Agency", Null, Null});
    lookup->Edit();
    lookup->SetField("RValue", Null);
    lookup->SetField("svalue", "County");
    // Field reads the pending value before Update has written anything.
    EXPECT_EQ(lookup->Field("SValue").text(), "County");  // the edit buffer is visible
    lookup->Update();
    EXPECT_EQ(db->Scalar("SELECT SValue FROM Project WHERE Name = 'Agency'").text(), "County");
    EXPECT_EQ(lookup->Field("SValue").text(), "County");

    // Numbers given to a text column are kept as their text; text that reads as a number is
    // stored as that number in a number column.
    lookup->Edit();
    // Numbers given to a text column are kept as their text, so 12.5 comes back as "12.5".
    lookup->SetField("SValue", 12.5);
    // The thousands separator is accepted, and "1,234.5" is stored as 1234.5.
    lookup->SetField("RValue", "1,234.5");
    lookup->Update();
    EXPECT_EQ(lookup->Field("SValue").text(), "12.5");
    EXPECT_DOUBLE_EQ(lookup->Field("RValue").dbl(), 1234.5);

    // A text that is no number cannot go into a number column; the column keeps its value.
    lookup->Edit();
    // The rejected SetField leaves the buffer usable, so the Update that follows still saves
    // SValue.
    EXPECT_EQ(ErrorNumber([&] { lookup->SetField("RValue", "abc"); }), 3421);
    lookup->SetField("SValue", "abc");
    lookup->Update();
    EXPECT_DOUBLE_EQ(lookup->Field("RValue").dbl(), 1234.5);

    const int64_t before = lookup->RecordCount();
    lookup->AddNew();
    lookup->SetField("Name", "Extra");
    // 2.5 is stored as 2, and the seek on extra,2 below depends on that.
    lookup->SetField("Dim1", 2.5);  // rounds half to even, as the engine does
    lookup->Update();
    EXPECT_EQ(lookup->RecordCount(), before + 1);
    // After AddNew and Update the set stays on the row that was current before, which is Agency.
    EXPECT_EQ(lookup->Field("Name").text(), "Agency");  // AddNew keeps the current row
    lookup->Seek("=", {"extra", 2, Null});
    ASSERT_FALSE(lookup->NoMatch());
    // After Delete there is no current row until the next move or seek.
    lookup->Delete();
    EXPECT_EQ(ErrorNumber([&] { lookup->Field("Name"); }), 3021);
    EXPECT_EQ(lookup->RecordCount(), before);

    // A duplicate key is refused with the engine's number and leaves the table unchanged.
    lookup->AddNew();
    // 'sn',5,1 and then 'SN',5,1 collide because Name is NOCASE. The first Update succeeds and the
    // second raises the engine's number.
    lookup->SetField("Name", "sn");
    lookup->SetField("Dim1", 5);
    lookup->SetField("Dim2", 1);
    lookup->Update();
    lookup->AddNew();
    lookup->SetField("Name", "SN");
    lookup->SetField("Dim1", 5);
    lookup->SetField("Dim2", 1);
    EXPECT_EQ(ErrorNumber([&] { lookup->Update(); }), 3022);
}

// Update or SetField without Edit or AddNew, unknown names, too many seek keys, seeking with no
// index set, and editing with no current row all raise their own numbers.
TEST_F(RecordsetTest, EditingErrors) {
    EXPECT_EQ(ErrorNumber([&] { lookup->Update(); }), 3020);
    EXPECT_EQ(ErrorNumber([&] { lookup->SetField("RValue", 1); }), 3020);
    EXPECT_EQ(ErrorNumber([&] { lookup->Field("NoSuchField"); }), 3265);
    // SetIndex rejects a name with no matching physical index.
    EXPECT_EQ(ErrorNumber([&] { lookup->SetIndex("NoSuchIndex"); }), 3800);
    // Lookup has three columns, so a fourth key is refused.
    EXPECT_EQ(ErrorNumber([&] { lookup->Seek("=", {"a", 1, 2, 3}); }), 3001);
    auto noIndex = db->OpenTable("Project");
    // A table-type set opened without SetIndex cannot seek.
    EXPECT_EQ(ErrorNumber([&] { noIndex->Seek("=", {"SN"}); }), 3019);
    lookup->Seek("=", {"Missing", Null, Null});
    // The failed seek left no current row, so Edit has nothing to edit.
    EXPECT_EQ(ErrorNumber([&] { lookup->Edit(); }), 3021);
    lookup->Seek("=", {"SN", Null, Null});
    lookup->Edit();
    lookup->SetField("RValue", 1.0);
    // CancelUpdate discards the buffer and ends edit mode, so Update fails and RValue keeps 3.5.
    lookup->CancelUpdate();
    EXPECT_EQ(ErrorNumber([&] { lookup->Update(); }), 3020);
    lookup->Seek("=", {"SN", Null, Null});
    EXPECT_DOUBLE_EQ(lookup->Field("RValue").dbl(), 3.5);
}

// NaN and infinity are refused in SetField, and in Execute's bound parameters as well.
TEST_F(RecordsetTest, NonFiniteNumbersAreNeverStored) {
    lookup->Seek("=", {"SN", Null, Null});
    lookup->Edit();
    EXPECT_EQ(ErrorNumber([&] { lookup->SetField("RValue", std::nan("")); }), 3349);
    EXPECT_EQ(ErrorNumber([&] { lookup->SetField("RValue", HUGE_VAL); }), 3349);
    lookup->CancelUpdate();
    // Only a nonzero error is required for a bound -infinity, not a particular number.
    EXPECT_NE(ErrorNumber([&] { db->Execute("UPDATE Project SET RValue = ?", {-HUGE_VAL}); }), 0);
}

// A dynaset over a query can be edited, added to and deleted from, and each change shows in the
// table.
TEST_F(RecordsetTest, DynasetReadsEditsAddsAndDeletes) {
    // Like with * matches the four Layer rows without case, and ORDER BY Dim1 puts the NULL row
    // first.
    auto rs = db->OpenRecordset("SELECT * FROM Project WHERE Name Like ? ORDER BY Dim1",
                                RecordsetType::Dynaset, {"lay*"});
    ASSERT_EQ(rs->RecordCount(), 4);
    // The first row is Layer:-:-, since NULL sorts before the numbers.
    EXPECT_TRUE(rs->Field("Dim1").isNull());
    rs->MoveNext();
    EXPECT_EQ(rs->Field("Dim1").integer(), 1);
    rs->Edit();
    rs->SetField("SValue", "first");
    rs->Update();
    EXPECT_EQ(rs->Field("SValue").text(), "first");
    EXPECT_EQ(db->Scalar("SELECT count(*) FROM Project WHERE SValue = 'first'").integer(), 1);

    rs->AddNew();
    rs->SetField("Name", "Layer");
    rs->SetField("Dim1", 9);
    rs->Update();
    EXPECT_EQ(rs->RecordCount(), 5);
    // AddNew then Update keeps the previous current row, as with table-type sets.
    EXPECT_EQ(rs->Field("SValue").text(), "first");  // still on the edited row
    rs->MoveLast();
    EXPECT_EQ(rs->Field("Dim1").integer(), 9);
    EXPECT_EQ(db->Scalar("SELECT count(*) FROM Project WHERE Dim1 = 9").integer(), 1);

    rs->MoveFirst();
    // MoveFirst lands on the Dim1 NULL row, which is then removed: 5 rows minus 1 gives 4.
    rs->Delete();
    EXPECT_EQ(ErrorNumber([&] { rs->Field("Name"); }), 3021);
    rs->MoveNext();
    // MoveNext from a deleted row moves on to the row that followed it.
    EXPECT_EQ(rs->Field("Dim1").integer(), 1);  // the row after the deleted one
    EXPECT_EQ(rs->RecordCount(), 4);
    // Four Layer rows in the table: the fixture's four, plus the one added and minus the one
    // deleted.
    EXPECT_EQ(db->Scalar("SELECT count(*) FROM Project WHERE Name = 'Layer'").integer(), 4);

    rs->MoveLast();
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(ErrorNumber([&] { rs->MoveNext(); }), 3021);
}

// Opening a record set with just a table name gives all rows in the order they were inserted. An
// empty result starts at both Bof and Eof.
TEST_F(RecordsetTest, DynasetOverTableNameAndEmptyResult) {
    auto all = db->OpenRecordset("Project");
    EXPECT_EQ(all->RecordCount(), 8);
    // SN was the first row inserted by the fixture.
    EXPECT_EQ(all->Field("Name").text(), "SN");  // rows in the order they were added
    // FieldName counts from 0, so index 3 is the fourth column, RValue.
    EXPECT_EQ(all->FieldCount(), 5);
    EXPECT_EQ(all->FieldName(3), "RValue");

    auto none = db->OpenRecordset("SELECT * FROM Project WHERE Name = ?", RecordsetType::Dynaset,
                                  {"nothing"});
    EXPECT_TRUE(none->Eof());
    EXPECT_TRUE(none->Bof());
    EXPECT_EQ(none->RecordCount(), 0);
    // With no rows, moves and field reads both raise the no-current-row error.
    EXPECT_EQ(ErrorNumber([&] { none->MoveLast(); }), 3021);
    EXPECT_EQ(ErrorNumber([&] { none->Field("Name"); }), 3021);
}

// A snapshot refuses Edit, AddNew and Delete with the same number that read-only opens use.
TEST_F(RecordsetTest, SnapshotIsReadOnly) {
    auto rs = db->OpenRecordset("Project", RecordsetType::Snapshot);
    EXPECT_EQ(ErrorNumber([&] { rs->Edit(); }), 3027);
    EXPECT_EQ(ErrorNumber([&] { rs->AddNew(); }), 3027);
    EXPECT_EQ(ErrorNumber([&] { rs->Delete(); }), 3027);
    // A joined or aggregate query is read-only as a dynaset too.
    auto sum = db->OpenRecordset("SELECT Sum(RValue) AS Total FROM Project");
    // Sum skips NULLs: Agency and BACKL:2 add nothing, so the total is 3.5 + 10 + 12 + 20 + 99 +
    // 1.5 = 146.
    EXPECT_DOUBLE_EQ(sum->Field("Total").dbl(), 3.5 + 10 + 12 + 20 + 99 + 1.5);
    EXPECT_EQ(ErrorNumber([&] { sum->Edit(); }), 3027);
}

// Finds compare text without case and accept a numeric string for a number column. A Null value
// matches NULL cells.
TEST_F(RecordsetTest, FindFirstAndFindNext) {
    auto rs = db->OpenRecordset("Project", RecordsetType::Snapshot);
    struct Case {
        const char* column;
        Variant value;
        bool found;
        double rvalue;
    };
    const Case cases[] = {
        {"Name", "layer", true, 10},       {"name", "LAYER", true, 10},
        {"SValue", "state dot", true, -1}, {"RValue", 20, true, 20},
        {"RValue", "20", true, 20},        {"Dim1", Null, true, 3.5},
        {"Name", "nothing", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        // Starting each case from the last row shows that FindFirst searches from the first row,
        // not from the current one.
        rs->MoveLast();
        EXPECT_EQ(rs->FindFirst(c.column, c.value), c.found);
        EXPECT_EQ(rs->NoMatch(), !c.found);
        if (!c.found) {
            // AbsolutePosition counts from 0, so the last of the eight rows is at 7.
            EXPECT_EQ(rs->AbsolutePosition(), 7);  // a failed find keeps the position
            continue;
        }
        Variant r = rs->Field("RValue");
        if (c.rvalue < 0) {
            EXPECT_TRUE(r.isNull());
        } else {
            EXPECT_DOUBLE_EQ(r.dbl(), c.rvalue);
        }
    }
    // FindNext searches onward from the current match. The four Layer rows are found in insertion
    // order, ending on the one with RValue 99.
    ASSERT_TRUE(rs->FindFirst("Name", "Layer"));
    int count = 1;
    while (rs->FindNext("Name", "Layer")) ++count;
    EXPECT_EQ(count, 4);
    EXPECT_EQ(rs->Field("RValue").dbl(), 99);  // on the last match
    EXPECT_EQ(ErrorNumber([&] { rs->FindFirst("Nope", 1); }), 3265);
    // Table-type sets do not support FindFirst, so lookup raises its own number.
    EXPECT_EQ(ErrorNumber([&] { lookup->FindFirst("Name", "SN"); }), 3251);
}

// True is stored as -1, and Field reads the column back as a Boolean.
TEST_F(RecordsetTest, BooleansAreStoredAsMinusOne) {
    db->Execute("CREATE TABLE Flags (Name TEXT, Balanced BOOLEAN)");
    db->Execute("INSERT INTO Flags VALUES (?, ?)", {"a", true});
    db->Execute("INSERT INTO Flags VALUES ('b', False)");
    db->Execute("INSERT INTO Flags VALUES ('c', True)");
    // Two rows hold -1: a, bound as true, and c, written as the literal True.
    EXPECT_EQ(db->Scalar("SELECT count(*) FROM Flags WHERE Balanced = -1").integer(), 2);
    auto rs = db->OpenRecordset("Flags");
    EXPECT_TRUE(rs->Field("Balanced").isBool());
    EXPECT_TRUE(rs->Field("Balanced").boolean());
    rs->Edit();
    // The number 0 is taken as false, so row a stops counting as -1.
    rs->SetField("Balanced", 0);
    rs->Update();
    EXPECT_FALSE(rs->Field("Balanced").boolean());
    rs->AddNew();
    rs->SetField("Name", "d");
    // The text "True" converts to -1 for d. The count stays at 2, now c and d.
    rs->SetField("Balanced", "True");
    rs->Update();
    EXPECT_EQ(db->Scalar("SELECT Balanced FROM Flags WHERE Name = 'd'").boolean(), true);
    EXPECT_EQ(db->Scalar("SELECT count(*) FROM Flags WHERE Balanced = -1").integer(), 2);
}

TEST_F(RecordsetTest, ClosedDatabaseReportsInvalidObject) {
    db->Close();
    EXPECT_FALSE(db->IsOpen());
    // A record set opened before Close reports the same number as the closed database does.
    EXPECT_EQ(ErrorNumber([&] { lookup->Seek("=", {"SN", Null, Null}); }), 3420);
    EXPECT_EQ(ErrorNumber([&] { db->Execute("DELETE FROM Project"); }), 3420);
}

}  // namespace
