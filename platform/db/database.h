#pragma once
// A small DAO-like layer over SQLite: databases, table-type record sets with Seek on named
// indexes, dynaset and snapshot record sets with FindFirst, editing, Execute and schema calls.
//
// Conventions of the files it opens:
// - Text key columns are declared COLLATE NOCASE, so name look-ups ignore case.
// - SQLite index names are global; an index that Jet would call <Name> on table <T> is stored as
//   "<T>__<Name>". Every call here takes and returns the logical <Name>.
// - Every value from outside the program reaches SQL as a bound parameter ('?' placeholders).
//
// Errors are thrown as vb::VbError with the number the first version's engine used (see
// vb_error.h).
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/vb/variant.h"
#include "platform/vb/vb_error.h"

struct sqlite3;
struct sqlite3_stmt;

namespace kv::db {

using vb::Variant;
using vb::VbError;

// Engine error numbers the layer reports besides those of vb_error.h.
namespace err {
inline constexpr int InvalidArgument = 3001;
inline constexpr int NoCurrentIndex = 3019;      // Seek without an index
inline constexpr int ReadOnly = 3027;            // snapshot, read-only query or file
inline constexpr int NoTransaction = 3034;       // commit/rollback without BeginTrans
inline constexpr int TooFewParameters = 3061;    // parameter count or unknown column
inline constexpr int NoSuchTable = 3078;         // cannot find the input table or query
inline constexpr int CharactersAfterEnd = 3142;  // more than one statement
inline constexpr int FieldNotUpdatable = 3164;
inline constexpr int FieldExists = 3191;   // CreateField on an existing field
inline constexpr int NotSupported = 3251;  // operation not for this record-set type
inline constexpr int NoFieldDefined = 3264;
inline constexpr int IndexExists = 3284;  // CreateIndex on an existing index
inline constexpr int NullInRequiredField = 3314;
inline constexpr int NumericOverflow = 3349;  // value out of the field's range, NaN, infinity
inline constexpr int ObjectInvalid = 3420;    // the database was closed
inline constexpr int ConversionError = 3421;  // a value the field's type cannot take
inline constexpr int NotAnIndex = 3800;
}  // namespace err

// What an error says when a database's own CHECK constraint or trigger refused a write: its
// constraint's name or its RAISE text is never passed on.
inline constexpr const char* kCheckRefused = "a CHECK constraint of the database refused the value";
inline constexpr const char* kTriggerRefused = "a trigger of the database refused the change";

enum class FieldType {
    Boolean,
    Byte,
    Integer,
    Long,
    Currency,
    Single,
    Double,
    DateTime,
    Text,
    Memo
};

struct FieldDef {
    std::string name;
    FieldType type = FieldType::Text;
    int size = 0;  // text width; 0 = default
    bool required = false;
    bool allowZeroLength = true;
};

struct IndexDef {
    std::string name;                 // logical name (per table)
    std::vector<std::string> fields;  // in key order
    bool unique = false;
    bool primary = false;
};

struct TableDef {
    std::string name;
    std::vector<FieldDef> fields;
    std::vector<IndexDef> indexes;
};

enum class RecordsetType { Table, Dynaset, Snapshot };

class Recordset;
class Statement;

class Database : public std::enable_shared_from_this<Database> {
  public:
    struct Options {
        bool exclusive = false;  // no other connection may open the file while this one is open
        bool readOnly = false;
        bool scratch = false;  // work copy: no sync to disk on every write
        // A file from outside the program: its schema runs nothing (no trigger fires, no view
        // is read, functions in it are limited to harmless ones) and SQL cannot damage its
        // structure; the schema can still be read and its objects dropped.
        bool untrusted = false;
    };

    // Opens an existing database file. Throws VbError: 3044 (no such file / cannot open),
    // 3343 (not a database, also an empty file), 3356 (held exclusively elsewhere, or an
    // exclusive opening while another opening holds the file). The lock is an flock() on the
    // file, so it keeps other processes of the program out as well.
    static std::shared_ptr<Database> Open(const std::string& path, Options options);
    static std::shared_ptr<Database> Open(const std::string& path) { return Open(path, Options{}); }
    // Creates a new empty database file (fails with 3010 when the file exists).
    static std::shared_ptr<Database> Create(const std::string& path);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void Close();
    bool IsOpen() const;
    const std::string& Path() const;

    // Runs one statement in the Jet dialect the program's texts use (ISNULL(x), Not, True/False,
    // "Delete * From", [bracketed] names, Like with Jet wildcards); '?' placeholders bind params.
    // Like is served by a like() function with Jet's wildcards ('*', '?', '#', [..]) that
    // ignores case; jetlike(text, pattern) is the same function with its arguments in reading
    // order. Booleans are stored as -1 and 0. Errors: 3061 when the number of params does not
    // match, 3075 syntax, 3078 unknown table, 3022 duplicate key, 3314 Null in a required field.
    void Execute(const std::string& sql, const std::vector<Variant>& params = {});
    int64_t RecordsAffected() const;

    // A table-type record set on one table; set an index before Seek.
    std::unique_ptr<Recordset> OpenTable(const std::string& table);
    // A record set over a table name or a SELECT; snapshots are read-only.
    std::unique_ptr<Recordset> OpenRecordset(const std::string& sqlOrTable,
                                             RecordsetType type = RecordsetType::Dynaset,
                                             const std::vector<Variant>& params = {});
    // First column of the first row of a query, Null when there is no row.
    Variant Scalar(const std::string& sql, const std::vector<Variant>& params = {});

    // Schema.
    std::vector<std::string> TableNames();
    bool TableExists(const std::string& table);
    TableDef GetTableDef(const std::string& table);
    std::vector<TableDef> TableDefs();
    void CreateTable(const TableDef& def);  // with its fields and indexes
    // CreateTable: 3010 when the table exists. A primary index becomes the table's primary key,
    // listed under the name "PrimaryKey". Text and memo columns compare without case.
    // CreateField: ALTER TABLE ADD COLUMN; 3191 when the field exists, 3265 without the table.
    // CreateIndex: 3284 when the table has an index of that name; a primary index added to an
    // existing table is made a unique index. GetTableDef/DropTable: 3265 without the table.
    void CreateField(const std::string& table, const FieldDef& field);
    void CreateIndex(const std::string& table, const IndexDef& index);
    void DropTable(const std::string& table);

    // Transactions (nestable: only the outermost commits). A failed commit of the outermost
    // transaction may have ended it already (SQLite rolls back on a full disk); Rollback then
    // only closes it.
    void BeginTrans();
    void CommitTrans();
    void Rollback();
    // True between BeginTrans and the matching commit or rollback; false when closed.
    bool InTransaction() const;

    // A cached prepared statement for hot paths; valid until Close().
    Statement& Prepared(const std::string& sql);
    sqlite3* Handle() const;

    // Physical SQLite index name for a table's logical index name.
    static std::string PhysicalIndexName(const std::string& table, const std::string& index);

  private:
    Database();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    friend class Recordset;
};

// A reusable prepared statement (bind, step, read columns, reset).
class Statement {
  public:
    Statement(sqlite3* db, const std::string& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void Reset();                                // clears bindings too
    void Bind(int index, const Variant& value);  // 1-based
    void BindAll(const std::vector<Variant>& values);
    bool Step();    // true while a row is available
    int64_t Run();  // step to completion; rows it changed
    int ColumnCount() const;
    std::string ColumnName(int i) const;
    Variant Column(int i) const;
    sqlite3_stmt* Handle() const { return stmt_; }

  private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    // Per result column: 1 when declared Boolean, 0 when not, -1 not looked at yet.
    mutable std::vector<signed char> booleanColumns_;
};

// Labels of the scope's skipped failures: a transaction that could not begin or commit.
inline constexpr const char* kBeginScopeStep = "transaction scope: begin";
inline constexpr const char* kCommitScopeStep = "transaction scope: commit";

// Groups the statements run during a scope into one transaction (a nested scope becomes a
// savepoint) and commits them when the scope ends, however it ends: a routine that reads many
// values and writes a few runs as one unit instead of one transaction per statement. Without a
// database it does nothing. A commit that fails (disk full, read-only file) rolls the scope's
// statements back and is passed to onFailedCommit, because a scope cannot throw as it ends;
// without onFailedCommit it goes to the skipped-failure sink, as does a begin that fails.
class TransactionScope {
  public:
    using FailedCommit = std::function<void(const std::exception&)>;
    explicit TransactionScope(Database* database, FailedCommit onFailedCommit = nullptr) noexcept;
    ~TransactionScope();
    TransactionScope(const TransactionScope&) = delete;
    TransactionScope& operator=(const TransactionScope&) = delete;

  private:
    Database* database_ = nullptr;
    FailedCommit onFailedCommit_;
};

class Recordset {
  public:
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    RecordsetType Type() const;

    // Position.
    bool Eof() const;
    bool Bof() const;
    bool NoMatch() const;
    bool HasCurrent() const { return !Eof() && !Bof(); }
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    int64_t RecordCount() const;
    // Zero-based position of the current row (a bookmark); -1 when there is none.
    int64_t AbsolutePosition() const;
    void SetAbsolutePosition(int64_t pos);

    // Table-type record sets: choose the index by its logical name (case ignored), then Seek
    // with "=", ">=", ">", "<=" or "<" and one key value per index field. Text compares without
    // case; Null matches Null. Seeks read the live table.
    void SetIndex(const std::string& name);
    const std::string& Index() const;
    void Seek(const std::string& comparison, const std::vector<Variant>& keys);

    // Dynaset/snapshot: first/next row whose column equals value (text without case, Null
    // matching Null). Returns !NoMatch(); without a match the position is unchanged.
    bool FindFirst(const std::string& column, const Variant& value);
    bool FindNext(const std::string& column, const Variant& value);

    // Fields of the current row (3021 without a current row, 3265 for an unknown name).
    int FieldCount() const;
    std::string FieldName(int index) const;
    bool HasField(const std::string& name) const;
    Variant Field(const std::string& name) const;
    Variant Field(int index) const;

    // Editing (not on snapshots: 3027). Edit/AddNew, SetField..., Update writes the row.
    // A dynaset over one table (its name, or a SELECT from it without joins, grouping or
    // aggregates) writes through by rowid; other queries are read-only (3027). SetField converts
    // to the field's type: text that reads as a number goes into number fields (3421 when it
    // does not), numbers go into text fields as their text, NaN/infinity is refused (3349).
    // After AddNew/Update the current row stays where it was; a dynaset lists the new row last.
    void Edit();
    void AddNew();
    void SetField(const std::string& name, const Variant& value);
    void Update();
    void CancelUpdate();
    void Delete();  // deletes the current row; the position then has no current row

    // Re-reads the rows (dynaset/snapshot) keeping nothing else.
    void Requery();
    void Close();

  private:
    friend class Database;
    bool FindFrom(int64_t start, const std::string& column, const Variant& value);
    Recordset();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kv::db
