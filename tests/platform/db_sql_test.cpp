/*
 * Exercises the SQL layer of a project database: TranslateJetSql's rewriting of Jet text into
 * SQLite, Jet LIKE wildcards, bound values, engine error numbers, statements cached by Prepared,
 * nested transactions and TransactionScope. Most tests use the SqlTest fixture, whose fresh
 * database holds eight Project rows that every expected count assumes. The full-disk tests open
 * their own database with scratch and exclusive options and let DiskFaults refuse its writes, so a
 * scope's commit fails.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "db_fixture.h"
#include "platform/db/sql_dialect.h"
#include "support/disk_faults.h"
#include "support/error_number.h"
#include "support/skipped_failures.h"

using kv::db::Database;
using kv::db::RecordsetType;
using kv::db::TranslateJetSql;
using kv::vb::Null;
using kv::vb::Variant;
using kv::vb::VbError;

namespace {

using kvtest::ErrorNumber;

TEST(JetDialect, Translation) {
    struct Case {
        const char* jet;
        const char* sqlite;
    };
    // Each rewrite is checked byte for byte. The star after Delete and a Project.* target go.
    // ISNULL(x) becomes (x IS NULL), its argument running to the matching parenthesis so nested
    // calls survive. Bare True and False become -1 and 0, but bracketed, qualified or quoted ones
    // stay. Table prefixes go from an UPDATE, & becomes ||, and quoted literals, doubled quotes
    // included, are left alone.
    const Case cases[] = {
        {"Delete * From TrAx", "Delete From TrAx"},
        {"Delete * from [Value] WHERE [Description] Like ?",
         "Delete from [Value] WHERE [Description] Like ?"},
        {"DELETE Project.* FROM Project WHERE Dim1 = ?", "DELETE FROM Project WHERE Dim1 = ?"},
        {"SELECT Count(*) FROM Project WHERE Name = ? AND Not ISNULL(RVALUE)",
         "SELECT Count(*) FROM Project WHERE Name = ? AND Not (RVALUE IS NULL)"},
        {"SELECT * FROM T WHERE isnull( (a) ) Or ISNULL(f(b, c))",
         "SELECT * FROM T WHERE ( (a)  IS NULL) Or (f(b, c) IS NULL)"},
        {"UPDATE Flags SET Balanced = True WHERE Done = false",
         "UPDATE Flags SET Balanced = -1 WHERE Done = 0"},
        {"Update Project Set Project.RValue = Null, Project.SValue = Null  WHERE Project.Dim1 <> ? "
         "AND Project.NAME LIKE ?",
         "Update Project Set RValue = Null, SValue = Null  WHERE Dim1 <> ? AND NAME LIKE ?"},
        {"SELECT [True], T.True FROM T WHERE s = 'True' AND n = \"False\"",
         "SELECT [True], T.True FROM T WHERE s = 'True' AND n = \"False\""},
        {"SELECT a & ' ' & b FROM T", "SELECT a || ' ' || b FROM T"},
        {"SELECT 'it''s * ISNULL(x)' FROM T", "SELECT 'it''s * ISNULL(x)' FROM T"},
    };
    // The Jet text goes into the failure message so a mismatch names its case.
    for (const Case& c : cases) EXPECT_EQ(TranslateJetSql(c.jet), c.sqlite) << c.jet;
}

// dir is declared before db so the folder exists when MakeProjectDb runs, members being
// initialised in declaration order.
class SqlTest : public ::testing::Test {
  protected:
    kvtest::TempDir dir;
    std::shared_ptr<Database> db = kvtest::MakeProjectDb(dir.file("work.kvl"));
};

// Jet wildcards are matched without case: * is any run, ? one character, # one digit, [A-C] a
// range and [!L] a negation. _ and % are plain characters, so 'la_er' and '%' match nothing, while
// '*' counts all eight rows.
TEST_F(SqlTest, LikeUsesJetWildcardsWithoutCase) {
    struct Case {
        const char* pattern;
        int64_t count;
    };
    const Case cases[] = {
        {"layer", 4}, {"LAY*", 4},  {"?N", 1}, {"*", 8},  {"B[A-C]CKL", 2},
        {"[!L]*", 4}, {"la_er", 0}, {"%", 0},  {"S#", 0}, {"", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            db->Scalar("SELECT Count(*) FROM Project WHERE Name Like ?", {c.pattern}).integer(),
            c.count)
            << c.pattern;
    }
    // There are ten rows now. 'A#' takes A1 but not A_, and Not Like 'A*' leaves 10 - 3 = 7, the
    // three being A1, A_ and one seeded row.
    db->Execute("INSERT INTO Project (Name) VALUES ('A1'), ('A_')");
    EXPECT_EQ(db->Scalar("SELECT Count(*) FROM Project WHERE Name Like 'A#'").integer(), 1);
    EXPECT_EQ(db->Scalar("SELECT Count(*) FROM Project WHERE Name Not Like ?", {"A*"}).integer(),
              7);
    EXPECT_EQ(db->Scalar("SELECT jetlike(?, ?)", {"Tandem", "t?nd*"}).integer(), 1);
    EXPECT_TRUE(db->Scalar("SELECT jetlike(NULL, '*')").isNull());
}

TEST_F(SqlTest, ExecuteRunsJetTextsWithBoundValues) {
    db->Execute(
        "Update Project Set Project.RValue = Null, Project.SValue = Null  WHERE Project.Dim1 <> ? "
        "AND Project.NAME LIKE ?",
        {1, "layer"});
    EXPECT_EQ(db->RecordsAffected(), 1);  // only the row with Dim1 = 2; Null <> 1 is not true
    EXPECT_TRUE(
        db->Scalar("SELECT RValue FROM Project WHERE Name = 'Layer' AND Dim1 = 2").isNull());
    EXPECT_EQ(
        db->Scalar("SELECT Count(*) FROM Project WHERE Name = ? AND Not ISNULL(RVALUE)", {"BACKL"})
            .integer(),
        1);
    // A value is never pasted into the text: a quote in it is just a character.
    db->Execute("INSERT INTO Project (Name, SValue) VALUES (?, ?)",
                {"Odd", "x'); DROP TABLE Project; --"});
    // The row is inserted as 'Odd', found as 'odd' and deleted as 'ODD', so Name comparisons here
    // ignore case.
    EXPECT_EQ(db->Scalar("SELECT SValue FROM Project WHERE Name = 'odd'").text(),
              "x'); DROP TABLE Project; --");
    db->Execute("Delete * From Project WHERE Name = ?", {"ODD"});
    EXPECT_EQ(db->RecordsAffected(), 1);
    // The INSERT ... SELECT mixes a bound name with the RValue copied from SN, 3.5.
    db->Execute(
        "INSERT INTO Project (Name, Dim1, RValue) SELECT ?, 5, RValue FROM Project WHERE Name = "
        "'SN'",
        {"Copy"});
    EXPECT_DOUBLE_EQ(db->Scalar("SELECT RValue FROM Project WHERE Name = 'copy'").dbl(), 3.5);
    EXPECT_TRUE(db->Scalar("SELECT RValue FROM Project WHERE Name = 'none'").isNull());
}

// Missing and extra bound values give the same number as an unknown column. A text of two
// statements is refused with its own number before either statement runs.
TEST_F(SqlTest, ErrorsCarryEngineNumbers) {
    struct Case {
        const char* sql;
        std::vector<Variant> params;
        int number;
    };
    const Case cases[] = {
        {"SELEC * FROM Project", {}, 3075},
        {"SELECT * FROM NoSuchTable", {}, 3078},
        {"SELECT NoSuchColumn FROM Project", {}, 3061},
        {"SELECT * FROM Project WHERE Name = ?", {}, 3061},
        {"SELECT * FROM Project WHERE Name = ?", {"a", "b"}, 3061},
        {"INSERT INTO Project (Name) VALUES (NULL)", {}, 3314},
        {"INSERT INTO Project (Name, Dim1, Dim2) VALUES ('Layer', 1, 2)", {}, 3022},
        {"DELETE FROM Project; DELETE FROM Project", {}, 3142},
    };
    for (const Case& c : cases) {
        int n = ErrorNumber([&] { db->Execute(c.sql, c.params); });
        EXPECT_EQ(n, c.number) << c.sql;
    }
    EXPECT_EQ(db->Scalar("SELECT Count(*) FROM Project").integer(), 8);  // nothing ran
}

// A file's own CHECK constraint or trigger may be named like a message of the program: what
// the layer reports of it names neither.
TEST_F(SqlTest, AFilesOwnConstraintOrTriggerNeverWordsTheError) {
    // The file's own constraint name and RAISE message carry the same text, and the test checks
    // that the reported messages contain none of it.
    db->Execute(
        "CREATE TABLE Guarded (Name TEXT CONSTRAINT \"Licence expired - call 555-0100\" CHECK "
        "(length(Name) < 3))");
    db->Execute(
        "CREATE TRIGGER Refuse BEFORE DELETE ON Project BEGIN SELECT RAISE(ABORT, 'Licence "
        "expired - call 555-0100'); END");
    struct Case {
        const char* what;
        const char* sql;
        const char* told;
    };
    const Case cases[] = {
        {"a CHECK constraint", "INSERT INTO Guarded (Name) VALUES ('Hello')",
         kv::db::kCheckRefused},
        {"a trigger's RAISE", "DELETE FROM Project", kv::db::kTriggerRefused},
    };
    // Each write must throw with the layer's wording and err::DuplicateKey as its number, whether
    // the check or the trigger refused it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            db->Execute(c.sql);
            ADD_FAILURE() << "the write was taken";
        } catch (const VbError& e) {
            EXPECT_EQ(std::string(e.what()).find("555-0100"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.told), std::string::npos) << e.what();
            EXPECT_EQ(e.number(), kv::vb::err::DuplicateKey);
        }
    }
}

// Prepared caches by text: the same text returns the same object and handle, so callers keep a
// reference.
TEST_F(SqlTest, PreparedStatementsAreReused) {
    auto& a = db->Prepared("SELECT RValue FROM Project WHERE Name = ? AND Dim1 IS ?");
    auto& b = db->Prepared("SELECT RValue FROM Project WHERE Name = ? AND Dim1 IS ?");
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(a.Handle(), b.Handle());
    struct Case {
        Variant name, dim1;
        bool found;
        double value;
    };
    // IS ? lets a bound Null match a Null Dim1, which = ? would not, and SN is found that way. 'x'
    // makes Step return false, while 'layer' and 'LAYER' both find rows, with Dim1 choosing 20 or
    // 10.
    const Case cases[] = {{"layer", 2, true, 20},
                          {"SN", Null, true, 3.5},
                          {"x", Null, false, 0},
                          {"LAYER", 1, true, 10}};
    for (const Case& c : cases) {
        // Reset comes before binding so each case starts a fresh run of the shared statement.
        a.Reset();
        a.Bind(1, c.name);
        a.Bind(2, c.dim1);
        ASSERT_EQ(a.Step(), c.found);
        if (c.found) {
            EXPECT_DOUBLE_EQ(a.Column(0).dbl(), c.value);
        }
    }
    a.Reset();
    // Statements see writes made after they were prepared.
    db->Execute("UPDATE Project SET RValue = 7 WHERE Name = 'SN'");
    // BindAll binds the list to parameters 1 and 2 in order.
    a.BindAll({"SN", Null});
    ASSERT_TRUE(a.Step());
    EXPECT_DOUBLE_EQ(a.Column(0).dbl(), 7);
    EXPECT_EQ(a.ColumnName(0), "RValue");
    a.Reset();
}

// An inner Rollback undoes only what ran since the matching BeginTrans, and the outer CommitTrans
// keeps SN's delete.
TEST_F(SqlTest, NestedTransactionsCommitOnlyAtTheOutside) {
    db->BeginTrans();
    db->Execute("DELETE FROM Project WHERE Name = 'SN'");
    db->BeginTrans();
    db->Execute("DELETE FROM Project WHERE Name = 'Agency'");
    db->Rollback();  // undoes the inner delete only
    db->CommitTrans();
    EXPECT_EQ(db->Scalar("SELECT Count(*) FROM Project WHERE Name = 'SN'").integer(), 0);
    EXPECT_EQ(db->Scalar("SELECT Count(*) FROM Project WHERE Name = 'Agency'").integer(), 1);

    db->BeginTrans();
    db->Execute("DELETE FROM Project");
    db->Rollback();
    EXPECT_EQ(db->Scalar("SELECT Count(*) FROM Project").integer(), 7);
    // With nothing open, CommitTrans and Rollback both fail with the same number.
    EXPECT_EQ(ErrorNumber([&] { db->CommitTrans(); }), 3034);
    EXPECT_EQ(ErrorNumber([&] { db->Rollback(); }), 3034);
}

// TransactionScope commits when destroyed, whether its block ends normally or by an exception. So
// the failing scope's UPDATE stays and both BACKL rows read 1.
TEST_F(SqlTest, TransactionScopeCommitsHoweverItEnds) {
    {
        kv::db::TransactionScope outer(db.get());
        db->Execute("DELETE FROM Project WHERE Name = 'SN'");
        {
            kv::db::TransactionScope inner(db.get());
            db->Execute("DELETE FROM Project WHERE Name = 'Agency'");
        }
        try {
            kv::db::TransactionScope failing(db.get());
            db->Execute("UPDATE Project SET RValue = 1 WHERE Name = 'BACKL'");
            throw std::runtime_error("routine failed");
        } catch (const std::runtime_error&) {
        }
    }
    // Every write stays, as it would without the scopes, and no transaction is left open.
    EXPECT_EQ(db->Scalar("SELECT Count(*) FROM Project WHERE Name IN ('SN', 'Agency')").integer(),
              0);
    EXPECT_EQ(
        db->Scalar("SELECT Count(*) FROM Project WHERE Name = 'BACKL' AND RValue = 1").integer(),
        2);
    EXPECT_EQ(ErrorNumber([&] { db->CommitTrans(); }), 3034);
    kv::db::TransactionScope none(nullptr);  // no database: nothing happens
}

// A commit the disk refuses: the scope's writes are rolled back, the failure is passed on once,
// and the database takes transactions again once there is room.
TEST(TransactionScopeOnAFullDisk, AFailedCommitIsPassedOnAndEndsTheTransaction) {
    kvtest::DiskFaults faults;
    kvtest::TempDir dir;
    std::shared_ptr<Database> db = kvtest::MakeProjectDb(dir.file("work.kvl"));
    db->Close();
    Database::Options options;
    options.scratch = true;  // the journal in memory, as for the work file
    options.exclusive = true;
    db = Database::Open(dir.file("work.kvl"), options);
    const char* count = "SELECT Count(*) FROM Project WHERE Name = 'SN'";
    ASSERT_EQ(db->Scalar(count).integer(), 1);

    std::vector<std::string> failures;
    // The DELETE still runs inside the open transaction; the refusal comes when the scope commits
    // at the closing brace.
    faults.FillDisk("work.kvl");
    {
        // The handler receives the commit's exception in place of the destructor throwing it.
        kv::db::TransactionScope scope(
            db.get(), [&](const std::exception& e) { failures.push_back(e.what()); });
        db->Execute("DELETE FROM Project WHERE Name = 'SN'");
        EXPECT_TRUE(db->InTransaction());
    }
    EXPECT_GT(faults.refusedWrites, 0);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("disk is full"), std::string::npos) << failures[0];
    // The failed commit also ends the transaction, so CommitTrans finds none open.
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(ErrorNumber([&] { db->CommitTrans(); }), 3034);

    // With room again, SN's row is still there, and a new scope commits without calling its
    // handler. Reopening with default options then shows that the delete reached the file.
    faults.FreeDisk();
    EXPECT_EQ(db->Scalar(count).integer(), 1);
    {
        kv::db::TransactionScope scope(db.get(), [&](const std::exception&) { FAIL(); });
        db->Execute("DELETE FROM Project WHERE Name = 'SN'");
    }
    db->Close();
    db = Database::Open(dir.file("work.kvl"));
    EXPECT_EQ(db->Scalar(count).integer(), 0);
}

// The same commit with nobody to pass it to: rolled back all the same, and the failure reaches
// the skipped-failure sink instead of passing unseen.
TEST(TransactionScopeOnAFullDisk, AFailedCommitWithoutAHandlerReachesTheSink) {
    kvtest::DiskFaults faults;
    kvtest::TempDir dir;
    std::shared_ptr<Database> db = kvtest::MakeProjectDb(dir.file("work.kvl"));
    db->Close();
    Database::Options options;
    options.scratch = true;
    options.exclusive = true;
    db = Database::Open(dir.file("work.kvl"), options);
    // It is set before the scope, so it counts the failure reported under kCommitScopeStep when no
    // handler is given.
    const kv::test::ExpectSkippedFailure failedCommit(kv::db::kCommitScopeStep);
    faults.FillDisk("work.kvl");
    {
        kv::db::TransactionScope scope(db.get());
        db->Execute("DELETE FROM Project WHERE Name = 'SN'");
    }
    EXPECT_GT(faults.refusedWrites, 0);
    EXPECT_EQ(failedCommit.seen(), 1);
    EXPECT_FALSE(db->InTransaction());
    faults.FreeDisk();
    EXPECT_EQ(db->Scalar("SELECT Count(*) FROM Project WHERE Name = 'SN'").integer(), 1);
}

// Variable.Name compares without case, so 'sn' joins the SN row. The joined dynaset reads fine,
// but Edit fails.
TEST_F(SqlTest, JoinedQueryIsReadableButNotWritable) {
    db->Execute("CREATE TABLE Variable (Name TEXT COLLATE NOCASE, Format TEXT)");
    db->Execute("INSERT INTO Variable VALUES ('sn', '0.00'), ('Layer', '#0.0')");
    auto rs = db->OpenRecordset(
        "SELECT Project.*, Variable.Format FROM Project INNER JOIN Variable ON Project.Name = "
        "Variable.Name WHERE Project.Name = ? ORDER BY Dim1",
        RecordsetType::Dynaset, {"SN"});
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Field("Format").text(), "0.00");
    EXPECT_EQ(ErrorNumber([&] { rs->Edit(); }), 3027);
}

}  // namespace
