/*
 * Tests how Database opens files and shapes its schema. OpenTest writes a project file once per
 * test and then opens it with different options, checking the error numbers, the file locks and
 * the engine settings that result. SchemaTest starts from a fresh empty database and builds
 * tables, fields and indexes through the TableDef, FieldDef and IndexDef values. It then reads
 * them back and checks how names, case and failures behave. Errors are compared by number through
 * ErrorNumber, which runs a lambda and yields the number it raised.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>

#include "db_fixture.h"
#include "support/error_number.h"

using kv::db::Database;
using kv::db::FieldDef;
using kv::db::FieldType;
using kv::db::IndexDef;
using kv::db::TableDef;
using kv::vb::Null;
using kv::vb::Variant;
using kv::vb::VbError;

namespace {

using kvtest::ErrorNumber;

// Builds Options from positional flags, so Opts(false, true) means a shared, read-only open.
Database::Options Opts(bool exclusive, bool readOnly = false, bool scratch = false) {
    Database::Options o;
    o.exclusive = exclusive;
    o.readOnly = readOnly;
    o.scratch = scratch;
    return o;
}

// Each test gets its own temporary folder. SetUp leaves a closed project file at path, so every
// open in a test starts with no handle holding the file.
class OpenTest : public ::testing::Test {
  protected:
    kvtest::TempDir dir;
    std::string path = dir.file("data.tpl");
    // The fixture handle is closed right away, so the file carries no lock from SetUp.
    void SetUp() override { kvtest::MakeProjectDb(path)->Close(); }
};

// A missing file, a directory and an empty path all share one number. A file that exists but is
// not a database, including a zero-byte one, gets another.
TEST_F(OpenTest, FilesThatCannotBeOpened) {
    const std::string text = dir.file("notes.txt");
    std::ofstream(text) << "This is not a database file, just some text that is long enough.";
    const std::string empty = dir.file("empty.kvl");
    std::ofstream(empty).flush();
    struct Case {
        std::string path;
        int number;
    };
    const Case cases[] = {{dir.file("missing.kvl"), 3044},
                          {dir.str(), 3044},
                          {"", 3044},
                          {text, 3343},
                          {empty, 3343}};
    for (const Case& c : cases)
        EXPECT_EQ(ErrorNumber([&] { Database::Open(c.path); }), c.number) << c.path;
    // Create refuses a path that already exists, since SetUp made this file. CreateTable on a
    // duplicate name raises the same number.
    EXPECT_EQ(ErrorNumber([&] { Database::Create(path); }), 3010);
}

// Exclusive and shared holders block each other in both directions. The file becomes free only
// after every handle has been closed or destroyed.
TEST_F(OpenTest, ExclusiveOpeningKeepsOthersOut) {
    {
        auto held = Database::Open(path, Opts(true));
        // While the exclusive handle lives, every kind of open is refused alike: shared, exclusive
        // and read-only.
        EXPECT_EQ(ErrorNumber([&] { Database::Open(path); }), 3356);
        EXPECT_EQ(ErrorNumber([&] { Database::Open(path, Opts(true)); }), 3356);
        EXPECT_EQ(ErrorNumber([&] { Database::Open(path, Opts(false, true)); }), 3356);
        held->Close();
        auto again = Database::Open(path);  // free once closed
        EXPECT_TRUE(again->IsOpen());
    }
    {
        auto shared1 = Database::Open(path);
        auto shared2 = Database::Open(path, Opts(false, true));
        // Two shared handles coexist, read-only or not, but an exclusive open fails while either
        // is alive.
        EXPECT_EQ(ErrorNumber([&] { Database::Open(path, Opts(true)); }), 3356);
        shared1->Close();
        // Closing only one of the two shared handles is not enough, because shared2 still holds
        // the file.
        EXPECT_EQ(ErrorNumber([&] { Database::Open(path, Opts(true)); }), 3356);
        shared2.reset();  // dropping the last handle frees the file as well
        EXPECT_TRUE(Database::Open(path, Opts(true))->IsOpen());
    }
}

// Shows the lock is visible at the operating-system level. Exclusive opens hold a lock that
// conflicts even with a shared flock, while shared opens take a shared one.
TEST_F(OpenTest, ExclusiveOpeningKeepsOtherProcessesOut) {
    // Another process opening the file takes a lock on a descriptor of its own.
    auto otherProcessLocks = [&](int mode) {
        // A fresh open() gives a separate open file description, so its flock conflicts with the
        // Database's lock even though both sit in this process.
        int fd = ::open(path.c_str(), O_RDONLY);
        // LOCK_NB turns a conflicting lock into an immediate failure instead of a wait that would
        // hang the test.
        bool ok = ::flock(fd, mode | LOCK_NB) == 0;
        ::close(fd);
        return ok;
    };
    {
        auto held = Database::Open(path, Opts(true));
        EXPECT_FALSE(otherProcessLocks(LOCK_SH));
    }
    // Leaving the scope destroyed the exclusive handle, and that released its lock without an
    // explicit Close.
    EXPECT_TRUE(otherProcessLocks(LOCK_EX));
    auto shared = Database::Open(path);
    // A shared open lets others share but not take the file exclusively.
    EXPECT_TRUE(otherProcessLocks(LOCK_SH));
    EXPECT_FALSE(otherProcessLocks(LOCK_EX));
}

// Read-only refuses writes with one number whether they come through SQL or through a record set's
// Edit. Reads still work, and the count 8 is the fixture's rows.
TEST_F(OpenTest, ReadOnlyRefusesWrites) {
    auto db = Database::Open(path, Opts(false, true));
    EXPECT_EQ(db->Scalar("SELECT Count(*) FROM Project").integer(), 8);
    EXPECT_EQ(ErrorNumber([&] { db->Execute("DELETE FROM Project"); }), 3027);
    auto rs = db->OpenRecordset("Project");
    EXPECT_EQ(ErrorNumber([&] { rs->Edit(); }), 3027);
}

// A scratch open turns off syncing and keeps the rollback journal in memory, yet committed changes
// still reach the file.
TEST_F(OpenTest, ScratchCopyDoesNotSyncAndKeepsItsJournalInMemory) {
    auto db = Database::Open(path, Opts(false, false, true));
    EXPECT_EQ(db->Scalar("PRAGMA synchronous").integer(), 0);
    EXPECT_EQ(db->Scalar("PRAGMA journal_mode").text(), "memory");
    db->Execute("UPDATE Project SET RValue = 1 WHERE Name = 'SN'");
    db->Close();
    auto reopened = Database::Open(path);
    // The update made through the scratch handle is read back by a fresh ordinary open after
    // Close.
    EXPECT_DOUBLE_EQ(reopened->Scalar("SELECT RValue FROM Project WHERE Name = 'SN'").dbl(), 1);
    EXPECT_EQ(reopened->Scalar("PRAGMA synchronous").integer(), 2);  // ordinary opens sync
}

// Each test gets an empty database, created in a new temporary folder.
class SchemaTest : public ::testing::Test {
  protected:
    kvtest::TempDir dir;
    // Create returns an open database, so tests use it at once with no Open call.
    std::shared_ptr<Database> db = Database::Create(dir.file("peltis.mdb"));
};

// Round-trips all ten field types, named F0 to F9. F8 is the only Text field, given size 50, and
// F9 is Memo.
TEST_F(SchemaTest, CreateTableRoundTripsFieldsAndIndexes) {
    TableDef def;
    def.name = "Company";
    const FieldType types[] = {FieldType::Boolean, FieldType::Byte,     FieldType::Integer,
                               FieldType::Long,    FieldType::Currency, FieldType::Single,
                               FieldType::Double,  FieldType::DateTime, FieldType::Text,
                               FieldType::Memo};
    int n = 0;
    for (FieldType t : types) {
        FieldDef f;
        f.name = "F" + std::to_string(n++);
        f.type = t;
        if (t == FieldType::Text) f.size = 50;
        def.fields.push_back(f);
    }
    // In IndexDef the third value is unique and the fourth is primary, so PrimaryKey on F3 is both
    // while ByName on F8 and F2 is neither.
    def.indexes.push_back({"PrimaryKey", {"F3"}, true, true});
    def.indexes.push_back({"ByName", {"F8", "F2"}, false, false});
    db->CreateTable(def);

    // The lookup ignores case, yet the stored spelling "Company" comes back.
    TableDef got = db->GetTableDef("COMPANY");
    EXPECT_EQ(got.name, "Company");
    ASSERT_EQ(got.fields.size(), def.fields.size());
    for (size_t i = 0; i < def.fields.size(); ++i) {
        EXPECT_EQ(got.fields[i].name, def.fields[i].name);
        EXPECT_EQ(got.fields[i].type, def.fields[i].type) << def.fields[i].name;
    }
    // Index 8 is F8, the Text field, so its declared size survives the round trip.
    EXPECT_EQ(got.fields[8].size, 50);
    ASSERT_EQ(got.indexes.size(), 2u);
    const IndexDef* pk = nullptr;
    const IndexDef* byName = nullptr;
    // The conditional yields a reference to one of the two pointers, so each index is filed by its
    // name. Any name other than PrimaryKey goes to byName.
    for (const IndexDef& ix : got.indexes) (ix.name == "PrimaryKey" ? pk : byName) = &ix;
    ASSERT_TRUE(pk && byName);
    EXPECT_TRUE(pk->primary);
    EXPECT_EQ(pk->fields, std::vector<std::string>{"F3"});
    EXPECT_EQ(byName->name, "ByName");
    EXPECT_EQ(byName->fields, (std::vector<std::string>{"F8", "F2"}));
    EXPECT_FALSE(byName->unique);
    EXPECT_FALSE(byName->primary);

    // Text columns made here compare without case; memo keeps text as text.
    db->Execute("INSERT INTO Company (F3, F8, F9) VALUES (1, 'Acme', '007')");
    // F8 was made by CreateTable as Text, so 'ACME' matches the stored 'Acme'.
    EXPECT_EQ(db->Scalar("SELECT F3 FROM Company WHERE F8 = 'ACME'").integer(), 1);
    // Memo column F9 keeps '007' as text rather than turning it into the number 7.
    EXPECT_EQ(db->Scalar("SELECT F9 FROM Company").text(), "007");
    auto rs = db->OpenTable("Company");
    // Index names are matched without case when a record set selects them.
    rs->SetIndex("primarykey");
    rs->Seek("=", {1});
    EXPECT_FALSE(rs->NoMatch());
    // A second CreateTable with the same definition is refused, and the table made above stays as
    // it was.
    EXPECT_EQ(ErrorNumber([&] { db->CreateTable(def); }), 3010);
}

// Each table scopes its own index names. The physical name carries the table prefix, while
// GetTableDef reports the logical name.
TEST_F(SchemaTest, SameIndexNameOnTwoTables) {
    db->CreateTable({"Office", {{"Code", FieldType::Text}, {"N", FieldType::Long}}, {}});
    db->CreateTable({"Employee", {{"Code", FieldType::Text}, {"Office", FieldType::Text}}, {}});
    db->CreateIndex("Office", {"CodeIndex", {"Code"}});
    db->CreateIndex("Employee", {"CodeIndex", {"Code", "Office"}, true});
    // PhysicalIndexName is static and pure: "Office" plus "__" plus "CodeIndex".
    EXPECT_EQ(Database::PhysicalIndexName("Office", "CodeIndex"), "Office__CodeIndex");
    EXPECT_EQ(db->GetTableDef("Office").indexes.at(0).name, "CodeIndex");
    EXPECT_EQ(db->GetTableDef("Employee").indexes.at(0).fields.size(), 2u);
    EXPECT_TRUE(db->GetTableDef("Employee").indexes.at(0).unique);
    // Both table and index names are matched without case, so "codeindex" already exists on
    // "office" and is refused even over another field.
    EXPECT_EQ(ErrorNumber([&] { db->CreateIndex("office", {"codeindex", {"N"}}); }), 3284);

    // 'A' sorts before 'b' only because Code, made by CreateTable as Text, compares without case.
    db->Execute("INSERT INTO Office VALUES ('b', 2), ('A', 1)");
    auto rs = db->OpenTable("Office");
    rs->SetIndex("CodeIndex");
    EXPECT_EQ(rs->Field("Code").text(), "A");  // setting the index moves to its first row
    rs->Seek("=", {"B"});
    EXPECT_EQ(rs->Field("N").integer(), 2);
}

// CreateField adds a column to an existing table, and a second field with the same name fails
// whatever its case or type.
TEST_F(SchemaTest, CreateFieldAddsColumnsOnce) {
    db->CreateTable({"Company", {{"Name", FieldType::Text}}, {}});
    db->Execute("INSERT INTO Company (Name) VALUES ('Acme')");
    FieldDef phone{"CorporatePhone", FieldType::Text, 50};
    db->CreateField("Company", phone);
    FieldDef country{"CountryCodeId", FieldType::Long};
    // The table name is matched without case here too.
    db->CreateField("company", country);
    // Both the exact duplicate and a lower-case name with a different type are refused with the
    // same number.
    EXPECT_EQ(ErrorNumber([&] { db->CreateField("Company", phone); }), 3191);
    EXPECT_EQ(ErrorNumber([&] {
                  db->CreateField("Company", {"corporatephone", FieldType::Long});
              }),
              3191);
    // A missing table, or an index over a missing field, raises the same number as a lookup of a
    // missing name.
    EXPECT_EQ(ErrorNumber([&] { db->CreateField("Missing", phone); }), 3265);
    EXPECT_EQ(ErrorNumber([&] { db->CreateIndex("Missing", {"X", {"Name"}}); }), 3265);
    EXPECT_EQ(ErrorNumber([&] { db->CreateIndex("Company", {"X", {"NoField"}}); }), 3265);
    // The row added before the column existed reads NULL in the new Long column.
    EXPECT_TRUE(db->Scalar("SELECT CountryCodeId FROM Company").isNull());
    db->Execute("UPDATE Company SET CorporatePhone = ''");
    // An empty string stays an empty string and is not turned into NULL.
    EXPECT_EQ(db->Scalar("SELECT CorporatePhone FROM Company").text(), "");
    TableDef def = db->GetTableDef("Company");
    ASSERT_EQ(def.fields.size(), 3u);
    EXPECT_EQ(def.fields[1].size, 50);
    EXPECT_EQ(def.fields[2].type, FieldType::Long);
    // An open table-type record set sees the new field's index once it is asked for it.
    auto rs = db->OpenTable("Company");
    // The index is made after the record set was opened, and SetIndex still finds it by looking it
    // up when it is called.
    db->CreateIndex("Company", {"CountryCodeIdIndex", {"CountryCodeId"}});
    rs->SetIndex("CountryCodeIdIndex");
    // Acme's CountryCodeId is NULL, and an equality seek on Null matches it.
    rs->Seek("=", {Null});
    EXPECT_EQ(rs->Field("Name").text(), "Acme");
}

// Lists, checks and drops tables. Engine-internal sqlite_ tables are hidden, and failed
// CreateTable calls leave no trace.
TEST_F(SchemaTest, TableListAndDrop) {
    db->CreateTable({"b", {{"x", FieldType::Long}}, {}});
    db->CreateTable({"A", {{"x", FieldType::Long}}, {{"PrimaryKey", {"x"}, true, true}}});
    db->Execute("CREATE TABLE c (id INTEGER PRIMARY KEY, v TEXT UNIQUE)");  // makes sqlite_ tables
    // The names come back sorted without case, "A" before "b". The UNIQUE constraint's engine-made
    // objects are left out.
    EXPECT_EQ(db->TableNames(), (std::vector<std::string>{"A", "b", "c"}));
    EXPECT_TRUE(db->TableExists("B"));
    // Engine tables are not reported as user tables even when named directly.
    EXPECT_FALSE(db->TableExists("sqlite_master"));
    auto defs = db->TableDefs();
    ASSERT_EQ(defs.size(), 3u);
    // Table c lists its INTEGER PRIMARY KEY as an index named PrimaryKey, placed first, plus at
    // least the index behind its UNIQUE column.
    EXPECT_TRUE(defs[2].indexes.size() >= 2u);  // the rowid key and the unique constraint
    EXPECT_EQ(defs[2].indexes[0].name, "PrimaryKey");
    // Drop matches without case, removing table "b".
    db->DropTable("B");
    EXPECT_FALSE(db->TableExists("b"));
    EXPECT_EQ(ErrorNumber([&] { db->DropTable("b"); }), 3265);
    EXPECT_EQ(ErrorNumber([&] { db->GetTableDef("b"); }), 3265);
    // Opening a missing table raises a different number from the schema calls above.
    EXPECT_EQ(ErrorNumber([&] { db->OpenTable("b"); }), 3078);
    EXPECT_EQ(ErrorNumber([&] { db->OpenRecordset("b"); }), 3078);
    // A table with no fields is refused before anything is created.
    EXPECT_EQ(ErrorNumber([&] { db->CreateTable({"Empty", {}, {}}); }), 3264);
    // A failed table definition leaves nothing behind.
    EXPECT_EQ(ErrorNumber([&] {
                  // The index names a field the table lacks, and the whole definition rolls back.
                  db->CreateTable({"Half", {{"x", FieldType::Long}}, {{"Bad", {"nofield"}}}});
              }),
              3265);
    // Table creation and index creation act as one unit, so no bare table named Half remains.
    EXPECT_FALSE(db->TableExists("Half"));
    EXPECT_EQ(
        ErrorNumber([&] {
            // Bad and bad clash because index names ignore case, and the table is again not kept.
            db->CreateTable({"Half", {{"x", FieldType::Long}}, {{"Bad", {"x"}}, {"bad", {"x"}}}});
        }),
        3284);
    EXPECT_FALSE(db->TableExists("Half"));
    // Raw schema text naming a missing column fails too.
    EXPECT_NE(ErrorNumber([&] { db->Execute("CREATE INDEX A__Y ON A (\"nofield\")"); }), 0);
}

}  // namespace
