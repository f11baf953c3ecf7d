/*
 * Tests the updater's database changes on temporary files. The fixture builds a target with three
 * small tables and a source holding an indexed CountryCodes table of three rows. It then points an
 * UpdateContext at both, with recorded progress and scripted dialogs. Tests run
 * ProcessPeltisUpdate whole, or its steps CopyTable, AppendField and CreateTableStructure on their
 * own. ExpectUpdated checks the schema a complete run leaves, and the failure tests break one
 * input at a time, then check which changes were still made and what was reported.
 */
#include "updater/database_changes.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "platform/sys/dialogs.h"
#include "support/temp_dir.h"
#include "updater_fixture.h"

namespace kv::updater {
namespace {

using db::Database;

// A Peltis database with a few rows, and Felbrook's source database with the country codes.
class PeltisTest : public ::testing::Test {
  public:
    // Runs once per test and again inside the looping tests, after they delete both files, so
    // every case starts from the same two fresh databases.
    void SetUp() override {
        target = temp.file("peltis.mdb");
        source = temp.file("source.mdb");
        {
            // The inner scope closes the target before the source is built and before any test
            // opens it again.
            auto d = Database::Create(target);
            d->Execute("CREATE TABLE Company (CompanyId INTEGER PRIMARY KEY, Name TEXT(50))");
            d->Execute("CREATE TABLE Office (OfficeId INTEGER PRIMARY KEY, City TEXT(50))");
            d->Execute("CREATE TABLE Employee (EmployeeId INTEGER PRIMARY KEY, Name TEXT(50))");
            d->Execute("INSERT INTO Company (Name) VALUES ('Acme'), ('Bolt')");
            d->Execute("INSERT INTO Office (City) VALUES ('Leeds')");
            d->Execute("INSERT INTO Employee (Name) VALUES ('Ann'), ('Ben'), ('Cy')");
        }
        MakeSource(source, {"(1, 'AT', 'Austria', 43)", "(2, 'BE', 'Belgium', 32)",
                            "(3, 'CA', 'Canada', 1)"});
        context.programFolder = temp.str();
        context.settings.sourceDatabase = source;
        context.settings.applicationToProcess = "Peltis";
        context.progress = &progress;
    }

    // Builds the table through a TableDef rather than SQL, so the source carries named indexes: a
    // primary key, a unique Code and a non-unique CountryName. ExpectUpdated checks that all three
    // survive the copy.
    static void MakeSource(const std::string& path, const std::vector<std::string>& rows) {
        auto d = Database::Create(path);
        db::TableDef def;
        def.name = "CountryCodes";
        def.fields = {{"CountryCodeId", db::FieldType::Long},
                      {"Code", db::FieldType::Text, 2},
                      {"CountryName", db::FieldType::Text, 100},
                      {"DialCode", db::FieldType::Integer}};
        def.indexes = {{"PrimaryKey", {"CountryCodeId"}, true, true},
                       {"Code", {"Code"}, true, false},
                       {"CountryName", {"CountryName"}, false, false}};
        d->CreateTable(def);
        for (const std::string& row : rows) d->Execute("INSERT INTO CountryCodes VALUES " + row);
    }

    // Lists the SQLite index names stored in sqlite_master that cover the column, sorted by name.
    // These are the physical names, which can differ from the per-table names GetTableDef reports.
    std::vector<std::string> PhysicalIndexesOn(const std::string& column) {
        auto d = Database::Open(target);
        std::vector<std::string> names;
        auto rs = d->OpenRecordset(
            "SELECT m.name FROM sqlite_master m, pragma_index_info(m.name) i "
            "WHERE m.type = 'index' AND i.name = ? ORDER BY m.name",
            db::RecordsetType::Snapshot, {vb::Variant(column)});
        for (; !rs->Eof(); rs->MoveNext()) names.push_back(rs->Field(0).toString());
        return names;
    }

    // Returns null when the field is absent. The pointer points into def, so def must stay alive
    // as long as the pointer is used.
    const db::FieldDef* FindField(const db::TableDef& def, const std::string& name) {
        for (const auto& f : def.fields)
            if (f.name == name) return &f;
        return nullptr;
    }

    const db::IndexDef* FindIndex(const db::TableDef& def, const std::string& name) {
        for (const auto& ix : def.indexes)
            if (ix.name == name) return &ix;
        return nullptr;
    }

    // Checks the schema a complete update leaves.
    void ExpectUpdated() {
        // Opens the target anew, so it sees only what the update wrote to the file. An ASSERT
        // failing here returns from this helper alone; the calling test goes on.
        auto d = Database::Open(target);
        db::TableDef company = d->GetTableDef("Company");
        const db::FieldDef* phone = FindField(company, "CorporatePhone");
        const db::FieldDef* web = FindField(company, "CorporateWebAddress");
        ASSERT_TRUE(phone && web);
        EXPECT_EQ(phone->type, db::FieldType::Text);
        EXPECT_EQ(phone->size, 50);
        EXPECT_EQ(web->size, 255);
        // Each of the three tables must gain a Long CountryCodeId with a plain index of that name,
        // neither unique nor primary.
        for (const char* table : {"Company", "Office", "Employee"}) {
            SCOPED_TRACE(table);
            db::TableDef def = d->GetTableDef(table);
            const db::FieldDef* id = FindField(def, "CountryCodeId");
            ASSERT_TRUE(id);
            EXPECT_EQ(id->type, db::FieldType::Long);
            const db::IndexDef* ix = FindIndex(def, "CountryCodeIdIndex");
            ASSERT_TRUE(ix);
            EXPECT_EQ(ix->fields, std::vector<std::string>{"CountryCodeId"});
            EXPECT_FALSE(ix->unique);
            EXPECT_FALSE(ix->primary);
            // Existing rows get no value.
            EXPECT_TRUE(d->Scalar(std::string("SELECT count(*) FROM ") + table +
                                  " WHERE CountryCodeId IS NOT NULL")
                            .toDouble() == 0);
        }
        // The copied table keeps the source's four fields in order (Code at position 1 with size
        // 2, DialCode at 3 as Integer), its three indexes and its three rows.
        db::TableDef codes = d->GetTableDef("CountryCodes");
        ASSERT_EQ(codes.fields.size(), 4u);
        EXPECT_EQ(codes.fields[1].name, "Code");
        EXPECT_EQ(codes.fields[1].size, 2);
        EXPECT_EQ(codes.fields[3].type, db::FieldType::Integer);
        const db::IndexDef* pk = FindIndex(codes, "PrimaryKey");
        ASSERT_TRUE(pk);
        EXPECT_TRUE(pk->primary);
        ASSERT_TRUE(FindIndex(codes, "Code"));
        EXPECT_TRUE(FindIndex(codes, "Code")->unique);
        ASSERT_TRUE(FindIndex(codes, "CountryName"));
        EXPECT_FALSE(FindIndex(codes, "CountryName")->unique);
        EXPECT_EQ(d->Scalar("SELECT count(*) FROM CountryCodes").toDouble(), 3);
        EXPECT_EQ(d->Scalar("SELECT CountryName FROM CountryCodes WHERE Code = 'BE'").toString(),
                  "Belgium");
    }

    kvtest::TempDir temp;
    std::string target;
    std::string source;
    kvtest::RecordingProgress progress;
    UpdateContext context;
    sys::ScriptedDialogs dialogs;
    // Declared after dialogs, so the scripted dialogs exist before the guard installs them and are
    // still alive when the guard is destroyed.
    sys::ScopedDialogs guard{&dialogs};
};

TEST_F(PeltisTest, UpdatesTheSchemaAndASecondRunChangesNothing) {
    UpdateOutcome first = ProcessPeltisUpdate(context, target);
    EXPECT_TRUE(first.completed);
    EXPECT_FALSE(first.failed);
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(dialogs.calls.empty()) << dialogs.calls.front().text;
    // The physical names are the table name, two underscores and the index name. This lets the
    // same index name exist once per table.
    ExpectUpdated();
    // Index names stay per table: three indexes of the same name on three tables.
    EXPECT_EQ(
        PhysicalIndexesOn("CountryCodeId"),
        (std::vector<std::string>{"Company__CountryCodeIdIndex", "Employee__CountryCodeIdIndex",
                                  "Office__CountryCodeIdIndex"}));
    // The recorded progress texts must match this sequence of eight exactly, so adding, removing
    // or reordering a step changes it.
    EXPECT_EQ(progress.texts,
              (std::vector<std::string>{"Processing Peltis..", "Processing Peltis...",
                                        "Processing Peltis....", "Processing Peltis..",
                                        "Processing Peltis...", "Processing Peltis....",
                                        "Processing Peltis.....", "Processing Peltis......."}));

    // A second run over an updated database still completes silently and leaves the same schema,
    // so every step accepts finding its field, index or table already there.
    UpdateOutcome second = ProcessPeltisUpdate(context, target);
    EXPECT_TRUE(second.completed);
    EXPECT_TRUE(dialogs.calls.empty()) << dialogs.calls.front().text;
    ExpectUpdated();

    // The new text fields take the empty text.
    auto d = Database::Open(target);
    // The new text fields accept the empty text and give it back as "", not null.
    d->Execute("UPDATE Company SET CorporatePhone = '' WHERE Name = 'Acme'");
    EXPECT_EQ(d->Scalar("SELECT CorporatePhone FROM Company WHERE Name = 'Acme'").toString(), "");
}

// A table named CountryCodes in another case already exists, so CopyTable keeps it and reports
// success without a dialog. GetTableDef finds it by the other case, and it keeps its own two
// fields and its one row.
TEST_F(PeltisTest, AnExistingTableOfTheSameNameInAnotherCaseIsKept) {
    {
        auto d = Database::Open(target);
        d->Execute("CREATE TABLE countrycodes (Id INTEGER, Label TEXT)");
        d->Execute("INSERT INTO countrycodes VALUES (7, 'kept')");
    }
    EXPECT_TRUE(CopyTable(source, target, "CountryCodes"));
    EXPECT_TRUE(dialogs.calls.empty());
    auto d = Database::Open(target);
    db::TableDef def = d->GetTableDef("CountryCodes");
    EXPECT_EQ(def.name, "countrycodes");
    ASSERT_EQ(def.fields.size(), 2u);
    EXPECT_EQ(d->Scalar("SELECT count(*) FROM countrycodes").toDouble(), 1);
}

// The fourth source row fails the copy. CopyTable returns false with one "Copy table" dialog and
// leaves no CountryCodes table in the target, so the rows copied before the failure are not kept
// either.
TEST_F(PeltisTest, ACopyThatFailsPartWayIsRolledBackAndTheNextRunCompletesIt) {
    {
        // The fourth row holds a value its field cannot take.
        auto d = Database::Open(source);
        d->Execute("INSERT INTO CountryCodes VALUES (4, 'DE', 'Germany', 'forty-nine')");
    }
    EXPECT_FALSE(CopyTable(source, target, "CountryCodes"));
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].title, "Copy table");
    EXPECT_EQ(dialogs.calls[0].text.rfind("Error in CopyTable!\n\r", 0), 0u)
        << dialogs.calls[0].text;
    {
        auto d = Database::Open(target);
        EXPECT_FALSE(d->TableExists("CountryCodes"));
    }

    {
        auto d = Database::Open(source);
        d->Execute("UPDATE CountryCodes SET DialCode = 49 WHERE Code = 'DE'");
    }
    // Once the source row holds a number, the same call copies all four rows and shows no new
    // dialog.
    EXPECT_TRUE(CopyTable(source, target, "CountryCodes"));
    EXPECT_EQ(dialogs.calls.size(), 1u);
    auto d = Database::Open(target);
    EXPECT_EQ(d->Scalar("SELECT count(*) FROM CountryCodes").toDouble(), 4);
    EXPECT_EQ(d->Scalar("SELECT DialCode FROM CountryCodes WHERE Code = 'DE'").toDouble(), 49);
}

// Each case breaks one input, and the update must then report failure without completing. rfind
// with position 0 checks that each message starts with the listed words. The Employee index and
// the Company web address field must exist at the end, which shows the unaffected changes are
// still made.
TEST_F(PeltisTest, FailedChangesAreReportedAndTheOthersAreMade) {
    struct Case {
        const char* name;
        std::function<void(PeltisTest&)> prepare;
        std::vector<std::string> messageStarts;  // each message's first words, in order
    };
    const std::vector<Case> cases = {
        {"no Office table",
         [](PeltisTest& t) { Database::Open(t.target)->Execute("DROP TABLE Office"); },
         {"Error in routine Error appending fields!\n\r"}},
        {"no CountryCodes in the source",
         [](PeltisTest& t) { Database::Open(t.source)->Execute("DROP TABLE CountryCodes"); },
         {"Error creating table!\n\r3265\n\r"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Deleting both files first lets SetUp build them from nothing. The dialog guard stays
        // installed, so only the recorded calls need clearing.
        std::filesystem::remove(target);
        std::filesystem::remove(source);
        SetUp();
        dialogs.calls.clear();
        c.prepare(*this);

        UpdateOutcome outcome = ProcessPeltisUpdate(context, target);

        EXPECT_FALSE(outcome.completed);
        EXPECT_TRUE(outcome.failed);
        ASSERT_EQ(dialogs.calls.size(), c.messageStarts.size());
        for (size_t i = 0; i < c.messageStarts.size(); ++i)
            EXPECT_EQ(dialogs.calls[i].text.rfind(c.messageStarts[i], 0), 0u)
                << dialogs.calls[i].text;
        auto d = Database::Open(target);
        EXPECT_TRUE(FindIndex(d->GetTableDef("Employee"), "CountryCodeIdIndex"));
        EXPECT_TRUE(FindField(d->GetTableDef("Company"), "CorporateWebAddress"));
    }
}

// A database another program holds open stops the update at the first change that meets it,
// without a message of its own: the outcome names that database for the one message the caller
// shows. Before, every change showed its own failure (five routine errors and a "Database is
// open" box without the path).
TEST_F(PeltisTest, ADatabaseHeldOpenStopsTheUpdateAndIsNamed) {
    struct Case {
        const char* what;
        std::string held;
        bool contactFieldsAdded;  // the changes made before the held database was met
    };
    // Each database in turn is held open exclusively for the whole run. The update fails and names
    // it in heldDatabase, with no notes and no dialog.
    for (const Case& c :
         {Case{"the Peltis database", target, false}, Case{"the source database", source, true}}) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(target);
        std::filesystem::remove(source);
        SetUp();
        dialogs.calls.clear();
        Database::Options exclusive;
        exclusive.exclusive = true;
        auto held = Database::Open(c.held, exclusive);

        UpdateOutcome outcome = ProcessPeltisUpdate(context, target);

        EXPECT_TRUE(outcome.failed);
        EXPECT_FALSE(outcome.completed);
        EXPECT_EQ(outcome.heldDatabase, c.held);
        EXPECT_EQ(outcome.notes, std::vector<std::string>{});
        EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{});
        // The exclusive hold is released before the target is reopened for checks; in the first
        // case the target itself is the database being held.
        held->Close();
        auto d = Database::Open(target);
        EXPECT_FALSE(d->TableExists("CountryCodes"));
        // CorporatePhone is present only when the source was the database held. In that case the
        // contact fields were added to the target before the source was first needed, and no later
        // change was made.
        EXPECT_EQ(FindField(d->GetTableDef("Company"), "CorporatePhone") != nullptr,
                  c.contactFieldsAdded);
        EXPECT_FALSE(FindField(d->GetTableDef("Office"), "CountryCodeId"));
        // Closed explicitly before the next iteration deletes and rebuilds the file.
        d->Close();
    }
}

// AppendField takes its type as a code in text. In these cases "10" gives Text that keeps its
// size, "4" gives Long with size 0, "7" Double, "1" Boolean and "12" Memo. Both "9" and the
// non-numeric "abc" are refused: the call returns false, adds no field and shows one "Error
// appending fields" message.
TEST_F(PeltisTest, AppendFieldTakesTheJetTypeCodes) {
    struct Case {
        const char* code;
        int16_t size;
        bool ok;
        db::FieldType type;
        int storedSize;
    };
    const Case cases[] = {
        {"10", 30, true, db::FieldType::Text, 30}, {"4", 30, true, db::FieldType::Long, 0},
        {"7", 0, true, db::FieldType::Double, 0},  {"1", 0, true, db::FieldType::Boolean, 0},
        {"12", 0, true, db::FieldType::Memo, 0},   {"9", 0, false, db::FieldType::Text, 0},
        {"abc", 0, false, db::FieldType::Text, 0},
    };
    // Each case appends a new name (F1, F2 and so on), so no case meets a field an earlier one
    // added.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        dialogs.calls.clear();
        const std::string field = "F" + std::to_string(++n);
        EXPECT_EQ(AppendField(target, "Office", field, c.code, c.size, false, false), c.ok);
        auto d = Database::Open(target);
        // The definition must outlive the field pointer found in it.
        const db::TableDef office = d->GetTableDef("Office");
        const db::FieldDef* f = FindField(office, field);
        if (!c.ok) {
            EXPECT_FALSE(f);
            ASSERT_EQ(dialogs.calls.size(), 1u);
            EXPECT_EQ(dialogs.calls[0].text.rfind("Error in routine Error appending fields!", 0),
                      0u);
            continue;
        }
        ASSERT_TRUE(f);
        EXPECT_EQ(f->type, c.type);
        EXPECT_EQ(f->size, c.storedSize);
        EXPECT_TRUE(dialogs.calls.empty());
    }
}

TEST_F(PeltisTest, ATableNameWithADotIsCutToTheTextAfterIt) {
    {
        auto d = Database::Open(source);
        d->Execute("CREATE TABLE Regions (RegionId INTEGER, Name TEXT(40))");
    }
    auto src = Database::Open(source);
    auto dst = Database::Open(target);
    std::string name = "dbo.Regions";
    // Both flags start true, so the checks below show that the call itself sets them to false.
    bool exists = true, failed = true;
    // The name is passed in and changed in place. Its "dbo." prefix is cut, and the table is
    // created as Regions.
    EXPECT_TRUE(CreateTableStructure(*src, *dst, name, name, true, exists, failed));
    EXPECT_FALSE(exists);
    EXPECT_FALSE(failed);
    EXPECT_EQ(name, "Regions");
    EXPECT_TRUE(dst->TableExists("Regions"));
    EXPECT_FALSE(dst->TableExists("dbo.Regions"));
}

}  // namespace
}  // namespace kv::updater
