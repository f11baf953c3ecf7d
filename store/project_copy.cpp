#include "store/project_copy.h"

#include <sqlite3.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>

#include "common/files.h"
#include "common/own_definitions.h"
#include "common/own_schema.h"
#include "platform/vb/convert.h"
#include "platform/vb/skip_failure.h"
#include "store/globals.h"
#include "store/project_files.h"
#include "store/project_notes.h"
#include "store/project_store.h"
#include "store/safe_copy.h"

namespace kv::store {

namespace {

// A row whose key the table holds already is not taken; the unique index lets rows with a Null
// dimension repeat, which kDropRepeatedKeys then removes.
constexpr const char* kTakeProjectRow =
    "INSERT OR IGNORE INTO Project (Name, Dim1, Dim2, RValue, SValue) VALUES (?1, ?2, ?3, ?4, ?5)";
// Whether a key repeats, Null matching Null as the store's look-ups match it, and every row but
// the first of each key: one pass over the index Lookup (its Name without case) each, instead of
// a look-up per copied row. Only a key with a Null dimension can repeat.
constexpr const char* kAnyRepeatedKey =
    "SELECT 1 FROM Project WHERE Dim1 IS NULL OR Dim2 IS NULL GROUP BY Name, Dim1, Dim2 HAVING "
    "count(*) > 1 LIMIT 1";
constexpr const char* kDropRepeatedKeys =
    "DELETE FROM Project WHERE rowid NOT IN (SELECT min(rowid) FROM Project GROUP BY Name, Dim1, "
    "Dim2)";
constexpr const char* kReadNotes = "SELECT Name, Note FROM ProjectNote ORDER BY rowid";
constexpr const char* kTakeNote = "INSERT OR IGNORE INTO ProjectNote (Name, Note) VALUES (?1, ?2)";

std::shared_ptr<db::Database> OpenUntrusted(const std::string& path) {
    db::Database::Options options;
    options.scratch = true;
    options.exclusive = true;
    options.untrusted = true;
    return db::Database::Open(path, options);
}

// Closes a database however the scope ends.
struct Closer {
    db::Database& database;
    ~Closer() {
        vb::SkipFailure("close a checked file", [&] { database.Close(); });
    }
};

// Every page of the database is sound and every index holds the rows of its table (SQLite's
// integrity check; the quick check leaves indexes out, and an index that misses rows would
// make the store's look-ups miss them).
bool IsWholeDatabase(db::Database& database) {
    const Variant verdict = database.Scalar("PRAGMA integrity_check(1)");
    return verdict.isText() && verdict.text() == "ok";
}

// The schema objects the program never writes into a project file: anything but its tables with
// their indexes (and SQLite's own tables). Each as "<type> <name>", triggers first, so that
// dropping them in order never meets one dropped with its table; indexes are not named, as they
// go with their table.
std::vector<std::string> ForeignObjects(db::Database& database) {
    constexpr const char* kForeign =
        "SELECT type, name FROM sqlite_master WHERE type IN ('trigger', 'view', 'table') AND "
        "lower(substr(name, 1, 7)) <> 'sqlite_' AND NOT (type = 'table' AND "
        "(name = 'Project' COLLATE NOCASE OR name = 'ProjectNote' COLLATE NOCASE)) "
        "ORDER BY type = 'trigger' DESC, type = 'view' DESC, rowid";
    std::vector<std::string> found;
    db::Statement st(database.Handle(), kForeign);
    while (st.Step()) found.push_back(st.Column(0).toString() + " " + st.Column(1).toString());
    return found;
}

// The text a schema object was made with; "" when there is none.
std::string SchemaSql(db::Database& database, const char* type, const std::string& name) {
    const Variant sql =
        database.Scalar("SELECT sql FROM sqlite_master WHERE type = ? AND name = ? COLLATE NOCASE",
                        {Variant(type), Variant(name)});
    return sql.isText() ? sql.text() : std::string();
}

// Column name -> hidden (0 a plain column, 2 or 3 a generated one) of table in database.
std::vector<std::pair<std::string, int>> Columns(db::Database& database, const std::string& table) {
    std::vector<std::pair<std::string, int>> columns;
    db::Statement st(database.Handle(), "PRAGMA table_xinfo(\"" + table + "\")");
    while (st.Step()) {
        columns.emplace_back(st.Column(1).toString(), static_cast<int>(st.Column(6).toDoubleOr(0)));
    }
    return columns;
}

// True when table of database is made WITHOUT ROWID.
bool WithoutRowid(db::Database& database, const std::string& table) {
    const Variant wr = database.Scalar(
        "SELECT wr FROM pragma_table_list WHERE schema = 'main' AND name = ?1 COLLATE NOCASE",
        {Variant(table)});
    return wr.toDoubleOr(0) != 0;
}

bool HasColumn(const std::vector<std::pair<std::string, int>>& columns, const std::string& name) {
    return std::any_of(columns.begin(), columns.end(),
                       [&](const auto& c) { return vb::EqualsNoCase(c.first, name); });
}

// The names of table's indexes in database that were made by a statement (not by a key).
std::vector<std::string> MadeIndexes(db::Database& database, const std::string& table) {
    std::vector<std::string> names;
    db::Statement st(database.Handle(),
                     "SELECT name FROM sqlite_master WHERE type = 'index' AND "
                     "tbl_name = ?1 COLLATE NOCASE AND sql IS NOT NULL ORDER BY rowid");
    st.Bind(1, Variant(table));
    while (st.Step()) names.push_back(st.Column(0).toString());
    return names;
}

// What makes an index of table: unique, partial, and each key column's name (lower case), sort
// order and collation (lower case), so that two definitions spelled otherwise compare equal.
std::vector<std::string> IndexShape(db::Database& database, const std::string& table,
                                    const std::string& index) {
    std::vector<std::string> shape;
    {
        db::Statement list(database.Handle(),
                           "SELECT \"unique\", partial FROM pragma_index_list(?1) WHERE name = ?2 "
                           "COLLATE NOCASE");
        list.Bind(1, Variant(table));
        list.Bind(2, Variant(index));
        if (!list.Step()) return shape;
        shape.push_back("unique " + list.Column(0).toString() + " partial " +
                        list.Column(1).toString());
    }
    db::Statement columns(database.Handle(),
                          "SELECT cid, lower(name), \"desc\", lower(coll) FROM "
                          "pragma_index_xinfo(?1) WHERE key ORDER BY seqno");
    columns.Bind(1, Variant(index));
    while (columns.Step()) {
        // An expression has no name of its own to compare.
        if (columns.Column(0).toDoubleOr(0) < 0) return {"expression"};
        shape.push_back(columns.Column(1).toString() + " " + columns.Column(2).toString() + " " +
                        columns.Column(3).toString());
    }
    return shape;
}

// How the file's definition of a kept table differs from the program's (in work): what it
// adds (a CHECK constraint, generated or other columns, WITHOUT ROWID) and what it lacks (a
// column, an index), each for the user.
struct DefinitionDifference {
    std::vector<std::string> adds;
    std::vector<std::string> lacks;
};

DefinitionDifference DefinitionDetails(db::Database& file, db::Database& work,
                                       const std::string& table) {
    DefinitionDifference d;
    const std::string own = SchemaSql(file, "table", table);
    const auto programs = Columns(work, table);
    if (own != SchemaSql(work, "table", table)) {
        if (common::HasCheckConstraint(own)) d.adds.push_back("a CHECK constraint");
        const auto files = Columns(file, table);
        for (const auto& [name, hidden] : files) {
            if (hidden == 2 || hidden == 3) {
                d.adds.push_back("generated column " + name);
            } else if (!HasColumn(programs, name)) {
                d.adds.push_back("column " + name);
            }
        }
        for (const auto& program : programs) {
            if (!HasColumn(files, program.first))
                d.lacks.push_back("column " + program.first + " of table " + table);
        }
        if (WithoutRowid(file, table)) d.adds.push_back("WITHOUT ROWID");
    }
    for (const std::string& index : MadeIndexes(work, table)) {
        if (SchemaSql(file, "index", index).empty())
            d.lacks.push_back("index " + index + " of table " + table);
    }
    return d;
}

// What the file's definition of a kept table has that the program's (in work) has not: the
// table's own definition with what it adds, and the indexes the program does not make, into
// leftOut; what it lacks into missing. A definition that differs only by what it lacks is no
// definition of its own.
void CompareDefinitions(db::Database& file, db::Database& work, const std::string& table,
                        TakenProject& taken) {
    const DefinitionDifference d = DefinitionDetails(file, work, table);
    taken.missing.insert(taken.missing.end(), d.lacks.begin(), d.lacks.end());
    const bool differs = SchemaSql(file, "table", table) != SchemaSql(work, "table", table);
    if (!d.adds.empty() || (differs && d.lacks.empty())) {
        std::string item = "definition of table " + table;
        for (size_t i = 0; i < d.adds.size(); ++i) item += (i ? "; " : " (") + d.adds[i];
        taken.leftOut.push_back(d.adds.empty() ? item : item + ")");
    }
    for (const std::string& index : MadeIndexes(file, table)) {
        const std::vector<std::string> own = IndexShape(work, table, index);
        if (own.empty() || IndexShape(file, table, index) != own)
            taken.leftOut.push_back("index " + index + " of table " + table);
    }
}

// The query that reads the file's rows of table Project in the columns kTakeProjectRow takes,
// the first row of each key first: a column the file lacks reads as NULL.
std::string ReadProjectRowsSql(db::Database& file) {
    const auto columns = Columns(file, "Project");
    std::string sql = "SELECT Name, Dim1, Dim2, RValue, ";
    sql += HasColumn(columns, "SValue") ? "SValue" : "NULL";
    sql += " FROM Project";
    // A table without rowid keeps each key once, in the order of its key.
    if (!WithoutRowid(file, "Project")) sql += " ORDER BY rowid";
    return sql;
}

// Copies the rows that read reads into the statement take; returns how many the program's table
// did not take (a key another row has, a missing name).
int64_t CopyRows(db::Database& file, db::Database& work, const std::string& read,
                 const char* take) {
    db::Statement from(file.Handle(), read);
    db::Statement to(work.Handle(), take);
    int64_t refused = 0;
    while (from.Step()) {
        to.Reset();
        // Each value as stored (its type, an infinite number, a text in a number column), so
        // that the project holds what the file held.
        for (int i = 0; i < from.ColumnCount(); ++i) {
            if (sqlite3_bind_value(to.Handle(), i + 1, sqlite3_column_value(from.Handle(), i)) !=
                SQLITE_OK)
                throw vb::VbError(vb::err::GenericDb, "A value of the file cannot be copied");
        }
        // Counted by the rows the table gained: a statement that inserts none leaves the count
        // of the last one that did.
        const sqlite3_int64 before = sqlite3_total_changes64(work.Handle());
        to.Run();
        if (sqlite3_total_changes64(work.Handle()) == before) ++refused;
    }
    to.Reset();
    return refused;
}

// Removes the rows of table Project whose key an earlier row has (rows are copied in the file's
// order, so the earliest is the first); returns how many went.
int64_t DropRepeatedKeys(db::Database& work) {
    if (!db::Statement(work.Handle(), kAnyRepeatedKey).Step()) return 0;
    return db::Statement(work.Handle(), kDropRepeatedKeys).Run();
}

// The file's rows into the work file's tables; what the work file did not take is named in
// taken's leftOut, what the file's definitions lack in its missing.
void TakeRows(db::Database& file, db::Database& work, TakenProject& taken) {
    std::vector<std::string>& leftOut = taken.leftOut;
    work.BeginTrans();
    try {
        work.Execute("DELETE FROM Project");
        const int64_t refused = CopyRows(file, work, ReadProjectRowsSql(file), kTakeProjectRow) +
                                DropRepeatedKeys(work);
        if (refused > 0)
            leftOut.push_back(std::to_string(refused) +
                              " rows of table Project without a name or with a key another has");
        // The template's rows the file lacks, with empty values.
        AddMissingTemplateRows(work, TemplatePath());
        bool notesTaken = false;
        if (file.TableExists(kNotesTable)) {
            CreateProjectNoteTable(work);
            try {
                CopyRows(file, work, kReadNotes, kTakeNote);
                notesTaken = true;
            } catch (const vb::VbError&) {
                // Notes the file keeps in another shape are no notes of this program.
                work.Execute(std::string("DELETE FROM ") + kNotesTable);
                leftOut.push_back(std::string("table ") + kNotesTable);
            }
        }
        for (const std::string& table : {std::string("Project"), std::string(kNotesTable)}) {
            if (table == kNotesTable && !notesTaken) continue;
            CompareDefinitions(file, work, table, taken);
        }
        work.CommitTrans();
    } catch (...) {
        vb::SkipFailure("roll back a new work file", [&] { work.Rollback(); });
        throw;
    }
}

// The bytes of a project database holding the program's own tables and nothing else, made once
// from the program's own SQL.
const std::string& EmptyOwnProject() {
    static std::mutex guard;
    static std::string bytes;
    const std::lock_guard<std::mutex> lock(guard);
    if (!bytes.empty()) return bytes;
    sqlite3* memory = nullptr;
    sqlite3_int64 size = 0;
    unsigned char* data = nullptr;
    if (sqlite3_open(":memory:", &memory) == SQLITE_OK &&
        sqlite3_exec(memory, common::TemplateSchemaSql(), nullptr, nullptr, nullptr) == SQLITE_OK)
        data = sqlite3_serialize(memory, "main", &size, 0);
    sqlite3_close(memory);
    if (!data) throw vb::VbError(vb::err::GenericDb, "A new project cannot be made");
    bytes.assign(reinterpret_cast<const char*>(data), static_cast<size_t>(size));
    sqlite3_free(data);
    return bytes;
}

// The template's rows of table Project (and of table ProjectNote when it has one) into work,
// which has the program's own tables. A generated column of the template gives no value, so
// that the template's definitions change nothing of a new project.
void TakeTemplateRows(db::Database& source, db::Database& work) {
    std::string read = "SELECT ";
    const std::vector<std::string> generated = common::GeneratedColumns(source, "Project");
    for (const char* column : {"Name", "Dim1", "Dim2", "RValue", "SValue"}) {
        const bool made =
            std::any_of(generated.begin(), generated.end(),
                        [&](const std::string& g) { return vb::EqualsNoCase(g, column); });
        read += std::string(read.size() > 7 ? ", " : "") + (made ? "NULL" : column);
    }
    read += " FROM Project ORDER BY rowid";
    work.BeginTrans();
    try {
        CopyRows(source, work, read.c_str(), kTakeProjectRow);
        DropRepeatedKeys(work);
        if (source.TableExists(kNotesTable)) {
            CreateProjectNoteTable(work);
            try {
                CopyRows(source, work, kReadNotes, kTakeNote);
            } catch (const vb::VbError&) {
                // Notes the template keeps in another shape are no notes of this program.
                work.Execute(std::string("DELETE FROM ") + kNotesTable);
            }
        }
        work.CommitTrans();
    } catch (...) {
        vb::SkipFailure("roll back a new work file", [&] { work.Rollback(); });
        throw;
    }
}

// Whether the file can serve as a project, and why not when it cannot be read as one.
struct FileCheck {
    ProjectCheck check = ProjectCheck::NotProject;
    std::string why{};
};

// Checks that the file's rows of table Project can be read, each by its key with its number.
FileCheck CheckFile(db::Database& file) {
    try {
        if (!IsWholeDatabase(file)) return {.check = ProjectCheck::Damaged};
        if (!HasProjectTable(file)) return {};
        const auto columns = Columns(file, "Project");
        std::string missing;
        int count = 0;
        for (const char* name : {"Name", "Dim1", "Dim2", "RValue"}) {
            if (HasColumn(columns, name)) continue;
            missing += (count++ ? ", " : "") + std::string(name);
        }
        if (count > 0) {
            return {.why = std::string("its table Project has no column") +
                           (count > 1 ? "s " : " ") + missing + ", so its values cannot be read"};
        }
        db::Statement all(file.Handle(), ReadProjectRowsSql(file));
        while (all.Step()) {
            for (int i = 0; i < all.ColumnCount(); ++i) (void)all.Column(i);
        }
    } catch (const vb::VbError& e) {
        return {.check = e.number() == vb::err::NotADatabase ? ProjectCheck::Damaged
                                                             : ProjectCheck::NotProject};
    }
    return {.check = ProjectCheck::Project};
}

}  // namespace

bool HasProjectTable(db::Database& database) {
    return database.TableExists("Project");
}

std::string MakeWorkFileFromTemplate() {
    // Named with what stands there, so that a folder or a pipe is not called a missing file.
    if (const std::string reason = common::NotAFileReason(TemplatePath()); !reason.empty())
        throw vb::VbError(vb::err::FileNotFound, TemplatePath() + ": " + reason);
    db::Database::Options options = ShippedDatabaseOptions();
    options.readOnly = true;
    auto source = db::Database::Open(TemplatePath(), options);
    const Closer closeSource{*source};
    const std::string temp =
        WriteToTemporary(EmptyOwnProject(), WorkFilePath(), Durability::Scratch);
    try {
        auto work = OpenUntrusted(temp);
        const Closer closeWork{*work};
        TakeTemplateRows(*source, *work);
    } catch (...) {
        vb::SkipFailure("remove a temporary copy", [&] { RemoveTemporary(temp); });
        throw;
    }
    return temp;
}

TakenProject TakeProject(const std::string& copy) {
    std::shared_ptr<db::Database> file;
    try {
        file = OpenUntrusted(copy);
    } catch (const vb::VbError& e) {
        if (e.number() == vb::err::NotADatabase) return {.check = ProjectCheck::NotProject};
        throw;
    }
    const Closer closeFile{*file};
    const FileCheck check = CheckFile(*file);
    if (check.check != ProjectCheck::Project) return {.check = check.check, .why = check.why};
    TakenProject taken{.check = ProjectCheck::Project};
    try {
        taken.leftOut = ForeignObjects(*file);
    } catch (const vb::VbError&) {
        return {.check = ProjectCheck::NotProject};
    }
    taken.workFile = MakeWorkFileFromTemplate();
    try {
        auto work = OpenUntrusted(taken.workFile);
        const Closer closeWork{*work};
        TakeRows(*file, *work, taken);
    } catch (...) {
        vb::SkipFailure("remove a temporary copy", [&] { RemoveTemporary(taken.workFile); });
        throw;
    }
    return taken;
}

}  // namespace kv::store
