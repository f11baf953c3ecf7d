#pragma once
// Internals shared by the database and record-set code; not for use outside platform/db.
#include <sqlite3.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/db/database.h"

namespace kv::db::detail {

struct ColumnInfo {
    std::string name;
    std::string declType;
    FieldType type = FieldType::Text;
    bool typed = false;    // declared with a type we know
    bool textKey = false;  // text affinity: compared without case in seeks
    bool required = false;
    int size = 0;
};

struct IndexInfo {
    std::string logical;
    std::string physical;  // empty for the rowid key
    std::vector<std::string> fields;
    std::vector<bool> textKey;
    bool unique = false;
    bool primary = false;
};

struct TableInfo {
    std::string name;  // as stored
    std::vector<ColumnInfo> columns;
    std::vector<IndexInfo> indexes;
    int ColumnIndex(const std::string& name) const;  // -1 when missing
    const IndexInfo* FindIndex(const std::string& logical) const;
};

// Maps a declared SQL type to a field type; `known` tells whether it named one.
FieldType FieldTypeFromDecl(const std::string& decl, bool* known, int* size);
std::string DeclForField(const FieldDef& field);
bool HasTextAffinity(const std::string& decl);

// Reads a column of the current row of stmt.
Variant ReadColumn(sqlite3_stmt* stmt, int i, bool boolean);
// Binds a value (1-based); NaN or infinity is refused.
void BindValue(sqlite3* db, sqlite3_stmt* stmt, int i, const Variant& v);
// Converts a value to what a field of the given type stores (VbError 3421 when it cannot).
Variant CoerceForField(const Variant& v, FieldType type, bool typed);

// An error from SQLite as the engine's number and a description.
VbError SqliteError(sqlite3* db, int rc, const std::string& context = {});
VbError Error(int number, const std::string& description);

std::string Quote(const std::string& name);  // "name" with quotes doubled
bool EqualNoCase(const std::string& a, const std::string& b);
std::string UpperAscii(std::string s);

class FileLock;

struct Core {
    sqlite3* db = nullptr;
    std::string path;
    std::unique_ptr<FileLock> lock;
    bool readOnly = false;
    int transDepth = 0;
    int64_t affected = 0;
    uint64_t generation = 0;  // bumped whenever internal statements are dropped
    std::unordered_map<std::string, std::unique_ptr<Statement>> prepared;      // handed out
    std::unordered_map<std::string, std::unique_ptr<Statement>> internal;      // bounded
    std::unordered_map<std::string, std::shared_ptr<const TableInfo>> tables;  // key: upper

    ~Core();
    sqlite3* Handle() const;  // VbError 3420 once closed
    // A cached statement of SQLite text, reset and unbound, for use right away.
    Statement& Internal(const std::string& sql);
    // Table metadata; nullptr when there is no such table.
    std::shared_ptr<const TableInfo> Table(const std::string& name);
    void SchemaChanged() { tables.clear(); }
    void DropInternal() {
        internal.clear();
        ++generation;
    }
    void Close();
};

}  // namespace kv::db::detail

namespace kv::db {
struct Database::Impl {
    std::shared_ptr<detail::Core> core;
};
}  // namespace kv::db
