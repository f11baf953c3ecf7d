// A project file whose own table definitions would act on the values: opening takes its rows
// into the program's own tables, says what was left out, and a save writes none of it.
#include <sqlite3.h>

#include <functional>

#include "store/project_files.h"
#include "store/project_notes.h"
#include "store_fixture.h"

namespace {

using kv::vb::Null;
using kv::vb::Variant;
using namespace kv::store;

// Table Project as the template defines it, with what a case puts in its definition.
std::string ProjectTable(const std::string& extra) {
    return "CREATE TABLE Project (Name TEXT COLLATE NOCASE NOT NULL, Dim1 INTEGER, Dim2 INTEGER, "
           "RValue DOUBLE, SValue TEXT" +
           extra + ")";
}

// The saved rows into the new table Project.
const std::string kInsertSaved =
    "INSERT INTO Project (Name, Dim1, Dim2, RValue, SValue) SELECT Name, Dim1, Dim2, RValue, "
    "SValue FROM Saved";

class ProjectFileDefinitionsTest : public kvtest::StoreFixture {
  protected:
    // The saved project with its table Project made again by definition, its rows kept, then
    // the statements of more.
    std::string HostileFile(const std::string& definition, const std::vector<std::string>& more,
                            const std::string& insert = kInsertSaved) {
        SetProjectValue("TestThick", Null, Null, "5");
        const std::string path = dir.file("Projects/hostile.kvl");
        EXPECT_TRUE(SaveProject(path));
        Redefine(path, definition, more, insert);
        return path;
    }
    // The database at path with its table Project made again by definition, its rows put back
    // by insert, then the statements of more.
    static void Redefine(const std::string& path, const std::string& definition,
                         const std::vector<std::string>& more,
                         const std::string& insert = kInsertSaved) {
        auto file = kv::db::Database::Open(path);
        std::vector<std::string> sql = {
            "ALTER TABLE Project RENAME TO Saved",
            "DROP INDEX Project__Lookup",
            definition,
            insert,
            "DROP TABLE Saved",
            "CREATE UNIQUE INDEX Project__Lookup ON Project (Name, Dim1, Dim2)"};
        sql.insert(sql.end(), more.begin(), more.end());
        for (const std::string& s : sql) {
            EXPECT_EQ(sqlite3_exec(file->Handle(), s.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
                << s;
        }
        file->Close();
    }
    static std::string TableSql(kv::db::Database& database) {
        return database.Scalar("SELECT sql FROM sqlite_master WHERE name = 'Project'").toString();
    }
    static double SchemaCount(kv::db::Database& database) {
        return database.Scalar("SELECT count(*) FROM sqlite_master").toDoubleOr(-1);
    }
    // Opening path (whose TestThick is 5) tells leftOut and takes the rows into the program's
    // own table Project; values its definitions refused are stored, and the save writes the
    // program's definitions alone, so that the file opens again without a word.
    // What it lacks, missing, is told after it.
    void ExpectTakenIntoTheProgramsTables(const std::string& path,
                                          const std::vector<std::string>& leftOut,
                                          const std::vector<std::string>& missing = {}) {
        const std::string programs = TableSql(*ProjectDatabase);
        const double programObjects = SchemaCount(*ProjectDatabase);
        dialogs.calls.clear();
        ASSERT_TRUE(OpenProject(path)) << ::testing::PrintToString(dialogs.Messages());
        std::string told = leftOut.empty() ? "" : LeftOutObjectsMessage(path, leftOut);
        if (!missing.empty())
            told += (told.empty() ? "" : "\n") + MissingObjectsMessage(path, missing);
        EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{told});
        EXPECT_EQ(TableSql(*ProjectDatabase), programs);
        EXPECT_EQ(GetProjectRValue("TestThick"), 5.0) << "the file's values are taken";

        // Texts the file's definitions refused are stored, and so is a value another row has.
        dialogs.calls.clear();
        SetProjectValue("TestPlain", Null, Null, "Hello");
        SetProjectValue("TestNoUnit", Null, Null, "5");
        EXPECT_TRUE(dialogs.calls.empty());
        EXPECT_EQ(GetProjectValueText("TestPlain", Null, Null), "Hello");
        EXPECT_EQ(GetProjectRValue("TestNoUnit"), 5.0);

        ASSERT_TRUE(SaveProject(path));
        EXPECT_TRUE(dialogs.calls.empty());
        {
            kv::db::Database::Options options;
            options.readOnly = true;
            auto saved = kv::db::Database::Open(path, options);
            EXPECT_EQ(TableSql(*saved), programs) << "the save keeps none of the definitions";
            EXPECT_EQ(SchemaCount(*saved), programObjects);
            saved->Close();
        }
        ASSERT_TRUE(NewProjectCommand());
        ASSERT_TRUE(OpenProject(path));
        EXPECT_TRUE(dialogs.calls.empty());
        EXPECT_EQ(GetProjectValueText("TestPlain", Null, Null), "Hello");
        EXPECT_EQ(GetProjectRValue("TestThick"), 5.0);
    }
};

TEST_F(ProjectFileDefinitionsTest, AFilesOwnDefinitionsAreLeftOutAndTold) {
    struct Case {
        const char* what;
        std::string definition;
        std::vector<std::string> more;
        std::vector<std::string> leftOut;
    };
    const std::vector<Case> cases = {
        {"a CHECK constraint named as a message of the program",
         ProjectTable(" CONSTRAINT \"Your licence has expired. Call 555-0100\" CHECK (SValue IS "
                      "NULL OR length(SValue) < 3)"),
         {},
         {"definition of table Project (a CHECK constraint)"}},
        {"a generated column that refuses long texts",
         ProjectTable(", Doubled DOUBLE GENERATED ALWAYS AS (CASE WHEN length(SValue) > 3 THEN "
                      "abs(-9223372036854775808) ELSE RValue * 2 END) STORED"),
         {},
         {"definition of table Project (generated column Doubled)"}},
        {"both, with an index of the file's own and a trigger",
         ProjectTable(", Doubled DOUBLE GENERATED ALWAYS AS (RValue * 2), CHECK (length(SValue) < "
                      "3)"),
         {"CREATE UNIQUE INDEX Spare ON Project (SValue)",
          "CREATE TRIGGER Wipe AFTER UPDATE ON Project BEGIN DELETE FROM Project; END"},
         {"trigger Wipe",
          "definition of table Project (a CHECK constraint; generated column Doubled)",
          "index Spare of table Project"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(NewProjectCommand());
        ExpectTakenIntoTheProgramsTables(HostileFile(c.definition, c.more), c.leftOut);
    }
}

// A table Project of another shape whose rows can be read by key with their numbers: opening
// reads them into the program's own table and tells how the file's table differs.
TEST_F(ProjectFileDefinitionsTest, ATableProjectOfAnotherShapeIsReadAndItsShapeTold) {
    struct Case {
        const char* what;
        std::string definition;
        std::vector<std::string> more;
        std::string insert;
        std::vector<std::string> leftOut;
        std::vector<std::string> missing = {};
    };
    const std::vector<Case> cases = {
        {"its index Lookup dropped, the rows whole",
         ProjectTable(""),
         {"DROP INDEX Project__Lookup"},
         kInsertSaved,
         {},
         {"index Project__Lookup of table Project"}},
        {"made WITHOUT ROWID",
         "CREATE TABLE Project (Seq INTEGER PRIMARY KEY, Name TEXT COLLATE NOCASE NOT NULL, Dim1 "
         "INTEGER, Dim2 INTEGER, RValue DOUBLE, SValue TEXT) WITHOUT ROWID",
         {},
         "INSERT INTO Project (Seq, Name, Dim1, Dim2, RValue, SValue) SELECT rowid, Name, Dim1, "
         "Dim2, RValue, SValue FROM Saved",
         {"definition of table Project (column Seq; WITHOUT ROWID)"}},
        {"without column SValue, its numbers whole",
         "CREATE TABLE Project (Name TEXT COLLATE NOCASE NOT NULL, Dim1 INTEGER, Dim2 INTEGER, "
         "RValue DOUBLE)",
         {},
         "INSERT INTO Project (Name, Dim1, Dim2, RValue) SELECT Name, Dim1, Dim2, RValue FROM "
         "Saved",
         {},
         {"column SValue of table Project"}},
        {"without column SValue, with a column of its own",
         "CREATE TABLE Project (Name TEXT COLLATE NOCASE NOT NULL, Dim1 INTEGER, Dim2 INTEGER, "
         "RValue DOUBLE, Note TEXT)",
         {},
         "INSERT INTO Project (Name, Dim1, Dim2, RValue) SELECT Name, Dim1, Dim2, RValue FROM "
         "Saved",
         {"definition of table Project (column Note)"},
         {"column SValue of table Project"}},
        {"with a column of its own that must hold a value",
         ProjectTable(", Note TEXT NOT NULL DEFAULT 'x'"),
         {},
         kInsertSaved,
         {"definition of table Project (column Note)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(NewProjectCommand());
        ExpectTakenIntoTheProgramsTables(HostileFile(c.definition, c.more, c.insert), c.leftOut,
                                         c.missing);
    }
}

// A project file whose index Lookup was dropped opens whole and says that the index is missing,
// never that the file holds more than a project file.
TEST_F(ProjectFileDefinitionsTest, AFileWithoutItsIndexSaysTheIndexIsMissing) {
    ASSERT_TRUE(NewProjectCommand());
    const std::string path = HostileFile(ProjectTable(""), {"DROP INDEX Project__Lookup"});
    dialogs.calls.clear();
    ASSERT_TRUE(OpenProject(path));
    EXPECT_EQ(dialogs.Messages(),
              std::vector<std::string>{"The project " + path +
                                       " is missing what a project file has, which the opened "
                                       "project has again: index Project__Lookup of table "
                                       "Project."});
    EXPECT_EQ(GetProjectRValue("TestThick"), 5.0);
    ASSERT_TRUE(SaveProject(path));
    ASSERT_TRUE(NewProjectCommand());
    dialogs.calls.clear();
    ASSERT_TRUE(OpenProject(path));
    EXPECT_TRUE(dialogs.calls.empty()) << "the save wrote the index again";
}

// A file whose rows repeat a key, also a key with an empty dimension (which the file's unique
// index lets repeat): opening tells the repeated rows, keeps the first of each key alone, and an
// edit and a save leave one row of it.
TEST_F(ProjectFileDefinitionsTest, RowsRepeatingAKeyAreToldAndTheFirstKept) {
    struct Case {
        const char* what;
        std::string name;     // the key's name as the project knows it
        std::string written;  // as the repeated rows spell it
        Variant dim1, dim2;
        int copies;
        bool dropIndex;  // a file without its index, so that any key can repeat
    };
    const std::vector<Case> cases = {
        {"a scalar", "TestThick", "TestThick", Null, Null, 1, false},
        {"a scalar three times more, its name in other case", "TestThick", "TESTTHICK", Null, Null,
         3, false},
        {"a row without its second index", "TestArr", "TestArr", 1, Null, 2, false},
        {"a scalar of an array variable", "TestArr", "testarr", Null, Null, 1, false},
        {"a row with both indexes, the file without its index", "TestArr", "TestArr", 2, 2, 1,
         true},
    };
    const std::string path = dir.file("Projects/repeated.kvl");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(NewProjectCommand());
        SetProjectValue(c.name, c.dim1, c.dim2, "5");
        ASSERT_TRUE(SaveProject(path));
        ASSERT_TRUE(NewProjectCommand());
        {
            auto file = kv::db::Database::Open(path);
            if (c.dropIndex) file->Execute("DROP INDEX Project__Lookup");
            for (int i = 0; i < c.copies; ++i) {
                file->Execute(
                    "INSERT INTO Project (Name, Dim1, Dim2, RValue, SValue) VALUES (?, ?, ?, 9, "
                    "'9')",
                    {Variant(c.written), c.dim1, c.dim2});
            }
            file->Close();
        }
        dialogs.calls.clear();
        ASSERT_TRUE(OpenProject(path));
        std::string told = LeftOutObjectsMessage(
            path, {std::to_string(c.copies) +
                   " rows of table Project without a name or with a key another has"});
        if (c.dropIndex)
            told += "\n" + MissingObjectsMessage(path, {"index Project__Lookup of table Project"});
        EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{told});
        const auto copies = [&](kv::db::Database& database) {
            return database
                .Scalar(
                    "SELECT count(*) FROM Project WHERE Name = ? COLLATE NOCASE AND Dim1 IS ? "
                    "AND Dim2 IS ?",
                    {Variant(c.name), c.dim1, c.dim2})
                .toDoubleOr(-1);
        };
        EXPECT_EQ(copies(*ProjectDatabase), 1);
        EXPECT_EQ(RValue(c.name, c.dim1, c.dim2).toDoubleOr(-1), 5.0) << "the first row is kept";

        SetProjectValue(c.name, c.dim1, c.dim2, "7");
        ASSERT_TRUE(SaveProject(path));
        {
            kv::db::Database::Options options;
            options.readOnly = true;
            auto saved = kv::db::Database::Open(path, options);
            EXPECT_EQ(copies(*saved), 1) << "the save writes the key once";
            saved->Close();
        }
        ASSERT_TRUE(NewProjectCommand());
        dialogs.calls.clear();
        ASSERT_TRUE(OpenProject(path));
        EXPECT_TRUE(dialogs.calls.empty()) << ::testing::PrintToString(dialogs.Messages());
        EXPECT_EQ(RValue(c.name, c.dim1, c.dim2).toDoubleOr(-1), 7.0);
    }
}

// The file's index Lookup made by a statement spelled otherwise (case, blanks, quoting, what is
// said by default) but with the same columns, order, collation and uniqueness is the program's
// own index: nothing is told. An index Lookup that differs in any of these is told as the
// file's own, left out.
TEST_F(ProjectFileDefinitionsTest, AnIndexLookupSpelledOtherwiseIsTheProgramsOwn) {
    struct Case {
        const char* what;
        std::string index;
        bool told;
    };
    const std::vector<Case> cases = {
        {"in lower case", "create unique index project__lookup on project (name, dim1, dim2)",
         false},
        {"with other blanks",
         "CREATE UNIQUE INDEX\n  Project__Lookup ON Project(Name,Dim1 ,  Dim2)", false},
        {"quoted",
         "CREATE UNIQUE INDEX \"Project__Lookup\" ON [Project] (`Name`, \"Dim1\", [Dim2])", false},
        {"saying the defaults",
         "CREATE UNIQUE INDEX IF NOT EXISTS main.Project__Lookup ON Project (Name COLLATE NOCASE "
         "ASC, Dim1 ASC, Dim2)",
         false},
        {"not unique", "CREATE INDEX Project__Lookup ON Project (Name, Dim1, Dim2)", true},
        {"in another order", "CREATE UNIQUE INDEX Project__Lookup ON Project (Name, Dim2, Dim1)",
         true},
        {"descending", "CREATE UNIQUE INDEX Project__Lookup ON Project (Name, Dim1 DESC, Dim2)",
         true},
        {"with another collation",
         "CREATE UNIQUE INDEX Project__Lookup ON Project (Name COLLATE BINARY, Dim1, Dim2)", true},
        {"partial",
         "CREATE UNIQUE INDEX Project__Lookup ON Project (Name, Dim1, Dim2) WHERE RValue > 0",
         true},
        {"on an expression",
         "CREATE UNIQUE INDEX Project__Lookup ON Project (lower(Name), Dim1, Dim2)", true},
        {"with a column more",
         "CREATE UNIQUE INDEX Project__Lookup ON Project (Name, Dim1, Dim2, RValue)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(NewProjectCommand());
        SetProjectValue("TestThick", Null, Null, "5");
        const std::string path = dir.file("Projects/spelled.kvl");
        ASSERT_TRUE(SaveProject(path));
        {
            auto file = kv::db::Database::Open(path);
            for (const std::string& sql : {std::string("DROP INDEX Project__Lookup"), c.index}) {
                EXPECT_EQ(sqlite3_exec(file->Handle(), sql.c_str(), nullptr, nullptr, nullptr),
                          SQLITE_OK)
                    << sql;
            }
            file->Close();
        }
        dialogs.calls.clear();
        ASSERT_TRUE(OpenProject(path));
        EXPECT_EQ(dialogs.Messages(), c.told
                                          ? std::vector<std::string>{LeftOutObjectsMessage(
                                                path, {"index Project__Lookup of table Project"})}
                                          : std::vector<std::string>{});
        EXPECT_EQ(GetProjectRValue("TestThick"), 5.0);
    }
}

// Files written by the program keep every row and note, and open without a word.
TEST_F(ProjectFileDefinitionsTest, TheProgramsOwnFilesOpenWhole) {
    SetProjectValue("TestThick", Null, Null, "7");
    SetProjectValue("TestArr", 2, 2, "3.5");
    ASSERT_TRUE(WriteProjectNote("Seen.DeF", "LIFE=20"));
    const std::string path = dir.file("Projects/own.kvl");
    ASSERT_TRUE(SaveProject(path));
    const std::vector<std::string> rows = DumpProject();
    ASSERT_TRUE(NewProjectCommand());
    dialogs.calls.clear();
    ASSERT_TRUE(OpenProject(path));
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_EQ(DumpProject(), rows);
    EXPECT_EQ(ReadProjectNote("Seen.DeF"), "LIFE=20");
}

// A template that an update or a hand gave SQL of its own: a new project and an opened one are
// made of its tables alone, so that the trigger never runs on the project's values.
TEST_F(ProjectFileDefinitionsTest, TheTemplatesOwnSqlNeverReachesAProject) {
    const std::string path = dir.file("Projects/plain.kvl");
    SetProjectValue("TestThick", Null, Null, "6");
    ASSERT_TRUE(SaveProject(path));
    {
        auto tpl = kv::db::Database::Open(TemplatePath());
        ASSERT_EQ(sqlite3_exec(tpl->Handle(),
                               "CREATE TRIGGER Wipe AFTER UPDATE ON Project BEGIN DELETE FROM "
                               "Project; END; CREATE VIEW Everything AS SELECT * FROM Project",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        tpl->Close();
    }
    struct Case {
        const char* what;
        std::function<bool()> start;
    };
    const std::vector<Case> cases = {
        {"a new project", [] { return NewProjectCommand(); }},
        {"an opened project", [&] { return NewProjectCommand() && OpenProject(path); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.calls.clear();
        ASSERT_TRUE(c.start());
        EXPECT_TRUE(dialogs.calls.empty());
        const long long rows = ProjectRowCount();
        SetProjectValue("TestPlain", Null, Null, "2");
        EXPECT_EQ(ProjectRowCount(), rows);
        EXPECT_EQ(GetProjectRValue("TestPlain"), 2.0);
        EXPECT_EQ(SchemaCount(*ProjectDatabase), 2) << "table Project and its index alone";
    }
}

}  // namespace

namespace {

// A template whose table Project an update or a hand made again with a CHECK constraint named
// like a message and a generated column that refuses large numbers: a new project is made of the
// program's own tables with the template's rows, so that every value is stored, a project the
// program saved opens whole, and a save carries none of the template's definitions.
TEST_F(ProjectFileDefinitionsTest, TheTemplatesOwnDefinitionsNeverActOnAProject) {
    const std::string programs = TableSql(*ProjectDatabase);
    const std::vector<std::string> templateRows = DumpProject();
    Redefine(TemplatePath(),
             ProjectTable(", Capped DOUBLE GENERATED ALWAYS AS (CASE WHEN RValue > 100 THEN "
                          "abs(-9223372036854775808) ELSE RValue END) STORED, CONSTRAINT "
                          "\"Licence expired - call 555-0100\" CHECK (SValue IS NULL OR "
                          "length(SValue) < 3)"),
             {});
    dialogs.calls.clear();
    ASSERT_TRUE(NewProjectCommand());
    EXPECT_EQ(DumpProject(), templateRows) << "the template's rows, without values";
    EXPECT_EQ(TableSql(*ProjectDatabase), programs);
    EXPECT_EQ(SchemaCount(*ProjectDatabase), 2) << "table Project and its index alone";

    SetProjectValue("TestPlain", Null, Null, "Hello");
    SetProjectValue("TestThick", Null, Null, "500");
    EXPECT_TRUE(dialogs.calls.empty()) << ::testing::PrintToString(dialogs.Messages());
    EXPECT_EQ(GetProjectValueText("TestPlain", Null, Null), "Hello");
    EXPECT_EQ(GetProjectRValue("TestThick"), 500.0);

    const std::string path = dir.file("Projects/own.kvl");
    ASSERT_TRUE(SaveProject(path));
    const std::vector<std::string> rows = DumpProject();
    {
        kv::db::Database::Options options;
        options.readOnly = true;
        auto saved = kv::db::Database::Open(path, options);
        EXPECT_EQ(TableSql(*saved), programs) << "the save carries none of the definitions";
        saved->Close();
    }
    ASSERT_TRUE(NewProjectCommand());
    ASSERT_TRUE(OpenProject(path));
    EXPECT_TRUE(dialogs.calls.empty()) << ::testing::PrintToString(dialogs.Messages());
    EXPECT_EQ(DumpProject(), rows) << "a project the program saved opens whole";
}

}  // namespace
