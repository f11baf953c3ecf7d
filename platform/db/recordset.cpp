/*
 * Serves record sets over SQLite in two shapes. Dynaset and snapshot sets run their query once in
 * Load, keep every row in `rows`, and move by changing `pos`. Table-type sets keep only the
 * current row in `cur` and find each neighbour with a one-row query ordered by the current index's
 * fields, then rowid. Edit or AddNew fills `buf`, SetField coerces values and marks them dirty,
 * and Update writes only the dirty columns by rowid to `table`, then reloads what was stored.
 * Cached statements from Core::Internal are bound, stepped and reset, and are also reset when an
 * exception is thrown, so they can be used again.
 */
#include <cmath>
#include <optional>

#include "platform/db/database.h"
#include "platform/db/db_internal.h"
#include "platform/db/sql_dialect.h"
#include "platform/vb/convert.h"

namespace kv::db {

using namespace detail;

namespace {

// One field as the record set shows it; the table-type constructor and Load fill these, and Write
// uses them to name the columns it writes.
struct Col {
    std::string name;    // as the record set shows it
    // Load sets `origin` only when the query selected a rowid and SQLite reports the column as
    // coming from `table`. Computed or joined columns keep it empty, and SetField refuses them.
    std::string origin;  // column of the base table; empty when it cannot be written
    FieldType type = FieldType::Text;
    bool typed = false;
    bool boolean = false;
};

struct Row {
    // Stays 0 when the query has no rowid column, as in snapshots and read-only SQL.
    int64_t rowid = 0;
    std::vector<Variant> values;
};

VbError NoCurrent() {
    return Error(vb::err::NoCurrentRecord, "No current record.");
}
VbError ReadOnlyError() {
    return Error(err::ReadOnly, "Cannot update. Database or object is read-only.");
}
VbError NotSupported() {
    return Error(err::NotSupported, "Operation is not supported for this type of object.");
}

// Binds keys to ?1..?n, skipping numbers the statement does not use.
void BindKeys(Statement& stmt, const std::vector<Variant>& keys) {
    // SQLite reports the highest ?n number as the parameter count. Keys beyond that number are
    // dropped instead of failing the bind, so callers can pass the full key list to a query that
    // uses only some of it.
    const int count = sqlite3_bind_parameter_count(stmt.Handle());
    for (size_t i = 0; i < keys.size(); ++i)
        if (static_cast<int>(i) + 1 <= count) stmt.Bind(static_cast<int>(i) + 1, keys[i]);
}

double AsNumber(const Variant& v, bool* ok) {
    *ok = true;
    // True counts as -1, as in VB, so a Boolean field matches -1 but not 1.
    if (v.isBool()) return v.boolean() ? -1.0 : 0.0;
    if (v.isInteger()) return static_cast<double>(v.integer());
    if (v.isDouble()) return v.dbl();
    if (v.isText()) {
        // Text that parses as a number takes part in numeric comparison, so "12" matches 12 while
        // "abc" matches no number.
        if (auto d = vb::ParseNumber(v.text())) return *d;
    }
    *ok = false;
    return 0;
}

// Equality as Find uses it: text without case, Null matching Null, numbers by value.
bool Matches(const Variant& field, const Variant& value) {
    // Null and Empty are treated alike: two nulls match, and a null never matches a value.
    const bool fieldNull = field.isNull() || field.isEmpty();
    const bool valueNull = value.isNull() || value.isEmpty();
    if (fieldNull || valueNull) return fieldNull && valueNull;
    if (field.isText() && value.isText()) return EqualNoCase(field.text(), value.text());
    bool ok1 = false, ok2 = false;
    double a = AsNumber(field, &ok1);
    double b = AsNumber(value, &ok2);
    return ok1 && ok2 && a == b;
}

}  // namespace

// Holds the state for both shapes. The dynaset fields and the table-type fields are used only by
// their own kind of record set, and C() guards every operation that touches the database.
struct Recordset::Impl {
    std::shared_ptr<Core> core;
    RecordsetType type = RecordsetType::Dynaset;
    bool closed = false;
    std::string table;  // base table written to; empty when read-only
    std::vector<Col> cols;
    bool noMatch = false;

    // Dynaset and snapshot.
    std::string sql;
    // Kept so that Requery can run the same statement again with the same arguments.
    std::vector<Variant> params;
    bool hasRowid = false;
    std::vector<Row> rows;
    // -1 before the first row or when there are no rows, and rows.size() after moving past the
    // last row.
    int64_t pos = -1;
    // After Delete the row is erased and `pos` already points at the row that followed it, so
    // MoveNext and FindNext must not step forward again.
    bool deleted = false;

    // Table type.
    std::shared_ptr<const TableInfo> info;
    std::optional<IndexInfo> index;
    std::string indexName;
    std::string prefix;  // SELECT rowid, * FROM "T"
    Row cur;
    // Table type: when curDeleted is set, `cur` still holds the deleted row's values, so TableStep
    // can find its neighbours.
    bool bof = true, eof = true, curDeleted = false;
    // Positions in cur.values, which follow the table's column order because OpenTable builds cols
    // from info->columns.
    std::vector<int> keyColumns;  // positions in cur.values of the index fields
    // Equality seeks by key count: the statement, valid while the core's generation holds.
    struct SeekCache {
        // Points into core.internal. It is trusted only while core.generation matches, because
        // DropInternal clears that map and bumps the generation.
        Statement* stmt = nullptr;
        uint64_t generation = 0;
    };
    // Indexed by key count m, from 1 to the number of index fields, so slot 0 is never filled.
    std::vector<SeekCache> seekCache;

    // Editing.
    enum class Mode { None, Edit, Add } mode = Mode::None;
    // During Edit or AddNew, holds the pending values; CurrentValues returns it, so Field reads
    // what SetField wrote.
    std::vector<Variant> buf;
    std::vector<bool> dirty;

    // Closing sets `closed`, and a core whose connection is gone has a null db; either case raises
    // "object invalid" before any statement is built.
    Core& C() {
        if (closed || !core || !core->db)
            throw Error(err::ObjectInvalid, "Object invalid or no longer set.");
        return *core;
    }
    bool IsTable() const { return type == RecordsetType::Table; }

    int ColumnIndex(const std::string& name) const {
        for (size_t i = 0; i < cols.size(); ++i)
            if (EqualNoCase(cols[i].name, name)) return static_cast<int>(i);
        return -1;
    }
    int RequireColumn(const std::string& name) const {
        int i = ColumnIndex(name);
        if (i < 0)
            throw Error(vb::err::ItemNotFound,
                        "Item not found in this collection: field '" + name + "'.");
        return i;
    }

    bool HasCurrent() const {
        if (IsTable()) return !bof && !eof && !curDeleted;
        return !deleted && pos >= 0 && pos < static_cast<int64_t>(rows.size());
    }
    const std::vector<Variant>& CurrentValues() const {
        // Checked before HasCurrent, so during AddNew the fields can be read even when there is no
        // current row.
        if (mode != Mode::None) return buf;
        if (!HasCurrent()) throw NoCurrent();
        return IsTable() ? cur.values : rows[pos].values;
    }
    // Does not check HasCurrent; Edit, Delete and Write check it or follow a call that did.
    int64_t CurrentRowid() const { return IsTable() ? cur.rowid : rows[pos].rowid; }

    // --- reading rows -----------------------------------------------------------------------

    Row ReadRow(Statement& stmt, int firstColumn) const {
        Row r;
        // firstColumn is 1 when column 0 of the statement is the rowid; value i is read from
        // column i + firstColumn.
        if (firstColumn > 0) r.rowid = sqlite3_column_int64(stmt.Handle(), 0);
        r.values.reserve(cols.size());
        for (size_t i = 0; i < cols.size(); ++i)
            r.values.push_back(
                ReadColumn(stmt.Handle(), static_cast<int>(i) + firstColumn, cols[i].boolean));
        return r;
    }

    // Rebuilds both the column list and all rows from the statement, so Requery also picks up
    // changes to the columns.
    void Load() {
        Core& core = C();
        Statement& stmt = core.Internal(sql);
        stmt.BindAll(params);
        const int n = stmt.ColumnCount();
        const int first = hasRowid ? 1 : 0;
        cols.clear();
        for (int i = first; i < n; ++i) {
            Col c;
            c.name = stmt.ColumnName(i);
            const char* decl = sqlite3_column_decltype(stmt.Handle(), i);
            int size = 0;
            // An undeclared or unknown type leaves `typed` false, and CoerceForField then converts
            // more loosely.
            c.type = FieldTypeFromDecl(decl ? decl : "", &c.typed, &size);
            c.boolean = c.typed && c.type == FieldType::Boolean;
            const char* originTable = sqlite3_column_table_name(stmt.Handle(), i);
            const char* originName = sqlite3_column_origin_name(stmt.Handle(), i);
            // For snapshots `table` has already been cleared, so this never matches and every
            // snapshot column stays without an origin.
            if (hasRowid && originTable && originName && EqualNoCase(originTable, table))
                c.origin = originName;
            cols.push_back(std::move(c));
        }
        rows.clear();
        try {
            while (stmt.Step()) rows.push_back(ReadRow(stmt, first));
        } catch (...) {
            stmt.Reset();
            throw;
        }
        stmt.Reset();
        // Starts on the first row, or at -1 when the query returned no rows, where Bof and Eof
        // both hold.
        pos = rows.empty() ? -1 : 0;
        deleted = false;
        mode = Mode::None;
    }

    // --- table-type positioning --------------------------------------------------------------

    struct OrderCol {
        std::string expr;
        bool text;
    };
    // Rowid is appended as a final key so the order is total: two rows never compare equal, and
    // each step moves to exactly one neighbour.
    std::vector<OrderCol> OrderCols() const {
        std::vector<OrderCol> oc;
        if (index)
            for (size_t i = 0; i < index->fields.size(); ++i)
                oc.push_back({Quote(index->fields[i]), static_cast<bool>(index->textKey[i])});
        oc.push_back({"rowid", false});
        return oc;
    }

    static std::string Param(size_t i, bool text) {
        // A text key is compared with COLLATE NOCASE so that WHERE comparisons agree with the
        // ORDER BY collation.
        return "?" + std::to_string(i + 1) + (text ? " COLLATE NOCASE" : "");
    }

    std::string OrderBy(const std::vector<OrderCol>& oc, bool asc) const {
        std::string s = " ORDER BY ";
        for (size_t i = 0; i < oc.size(); ++i) {
            s += (i ? ", " : "") + oc[i].expr;
            if (oc[i].text) s += " COLLATE NOCASE";
            if (!asc) s += " DESC";
        }
        // Every positioning query needs just one row, the nearest in the requested direction.
        return s + " LIMIT 1";
    }

    // Rows after (asc) or before (desc) the first m keys in index order; strict excludes rows
    // equal on those keys. Null sorts before every value.
    std::string CompareSql(const std::vector<OrderCol>& oc, const std::vector<Variant>& keys,
                           size_t m, bool asc, bool strict) const {
        // A key is null when it is Null or Empty; null sorts before every value, matching SQLite's
        // ordering.
        auto isNull = [&](size_t i) { return keys[i].isNull() || keys[i].isEmpty(); };
        auto eq = [&](size_t i) { return oc[i].expr + " IS " + Param(i, oc[i].text); };
        auto beyond = [&](size_t i) -> std::string {
            if (asc)
                return isNull(i) ? oc[i].expr + " IS NOT NULL"
                                 : oc[i].expr + " > " + Param(i, oc[i].text);
            // Descending, nothing sorts before null, so the term is false. For a non-null key,
            // lower values and nulls both lie before it.
            return isNull(i) ? std::string("0")
                             : "(" + oc[i].expr + " < " + Param(i, oc[i].text) + " OR " +
                                   oc[i].expr + " IS NULL)";
        };
        std::string where;
        // A lexicographic comparison. For m=2, ascending and strict, it builds (f0 > ?1) OR (f0 IS
        // ?1 AND f1 > ?2).
        for (size_t i = 0; i < m; ++i) {
            std::string term;
            for (size_t j = 0; j < i; ++j) term += eq(j) + " AND ";
            term += beyond(i);
            where += (where.empty() ? "(" : " OR (") + term + ")";
        }
        // A non-strict query also accepts rows equal on all m keys, which is how >= and <= are
        // formed.
        if (!strict) {
            std::string term;
            for (size_t j = 0; j < m; ++j) term += (j ? " AND " : "") + eq(j);
            where += (where.empty() ? "(" : " OR (") + term + ")";
        }
        // m=0 with strict leaves no terms; "0" then selects no row.
        if (where.empty()) where = "0";
        std::string bound;
        // Adds a plain lower bound on the first key so SQLite can start the scan in the index.
        // Only ascending, non-null first keys get it, because a descending search must also reach
        // nulls.
        if (asc && m > 0 && !isNull(0) && oc[0].expr != "rowid")
            bound = oc[0].expr + " >= " + Param(0, oc[0].text) + " AND ";
        // With no index, ordering is by rowid alone, and a direct rowid range replaces the OR
        // form.
        if (oc[0].expr == "rowid" && m > 0 && !isNull(0))
            bound = std::string("rowid ") + (asc ? ">" : "<") + (strict ? " " : "= ") + "?1 AND ";
        return prefix + " WHERE " + bound + "(" + where + ")" + OrderBy(oc, asc);
    }

    // Runs a positioning query; true when it found a row (now current).
    bool Position(const std::string& query, const std::vector<Variant>& keys) {
        return Run(C().Internal(query), keys);
    }
    // On a miss, `cur` and the bof/eof flags are left untouched; callers decide which edge the
    // cursor has run off.
    bool Run(Statement& stmt, const std::vector<Variant>& keys) {
        BindKeys(stmt, keys);
        bool found = false;
        try {
            found = stmt.Step();
            if (found) cur = ReadRow(stmt, 1);
        } catch (...) {
            stmt.Reset();
            throw;
        }
        stmt.Reset();
        if (found) {
            bof = eof = curDeleted = false;
        }
        return found;
    }

    // An ascending query gives the first row and a descending one the last. An empty table sets
    // both Bof and Eof.
    void TableEdge(bool first) {
        mode = Mode::None;
        if (!Position(prefix + OrderBy(OrderCols(), first), {})) {
            bof = eof = true;
            curDeleted = false;
        }
    }

    // MoveFirst (first) or MoveLast.
    void MoveToEdge(bool first) {
        C();
        mode = Mode::None;
        if (IsTable()) {
            TableEdge(first);
            if (eof) throw NoCurrent();
            return;
        }
        if (rows.empty()) throw NoCurrent();
        pos = first ? 0 : static_cast<int64_t>(rows.size()) - 1;
        deleted = false;
    }

    std::vector<Variant> CurrentKey() const {
        std::vector<Variant> keys;
        for (int k : keyColumns) keys.push_back(cur.values[k]);
        // The rowid closes the key, so a strict search over every key finds the true neighbour
        // even when index values repeat.
        keys.push_back(Variant(static_cast<long long>(cur.rowid)));
        return keys;
    }

    // Searches from the values in `cur`, so it also works when that row was deleted, because those
    // values are still held in memory.
    void TableStep(bool forward) {
        auto oc = OrderCols();
        auto keys = CurrentKey();
        bool found = Position(CompareSql(oc, keys, keys.size(), forward, true), keys);
        if (!found) {
            if (forward)
                eof = true;
            else
                bof = true;
            curDeleted = false;
        }
    }

    void SelectIndex(const std::string& name) {
        const IndexInfo* ix = info->FindIndex(name);
        // On a miss, the cached metadata for this table is dropped and reloaded once, so an index
        // created after the set was opened can still be found.
        if (!ix) {
            C().tables.erase(UpperAscii(info->name));
            auto fresh = C().Table(info->name);
            if (fresh) info = fresh;
            ix = info->FindIndex(name);
        }
        if (!ix) throw Error(err::NotAnIndex, "'" + name + "' isn't an index in this table.");
        index = *ix;
        indexName = ix->logical;
        // Resetting the cache matters because cached equality statements depend on the old index's
        // fields.
        seekCache.assign(index->fields.size() + 1, SeekCache{});
        keyColumns.clear();
        for (const std::string& f : index->fields) keyColumns.push_back(info->ColumnIndex(f));
    }

    // --- writing ------------------------------------------------------------------------------

    void RequireWritable() {
        C();
        // Snapshots, sets without a writable base table, and read-only databases refuse every
        // write.
        if (type == RecordsetType::Snapshot || table.empty() || core->readOnly)
            throw ReadOnlyError();
    }

    Row ReloadRow(int64_t rowid) {
        std::string select;
        if (IsTable()) {
            select = prefix + " WHERE rowid = ?1";
        } else {
            // Selects the origin columns in the set's own order and puts NULL in place of columns
            // without an origin, so the reloaded row lines up with `cols`.
            select = "SELECT rowid";
            for (const Col& c : cols)
                select += ", " + (c.origin.empty() ? std::string("NULL") : Quote(c.origin));
            select += " FROM " + Quote(table) + " WHERE rowid = ?1";
        }
        Statement& stmt = C().Internal(select);
        stmt.Bind(1, Variant(static_cast<long long>(rowid)));
        Row r;
        r.rowid = rowid;
        if (stmt.Step()) r = ReadRow(stmt, 1);
        stmt.Reset();
        if (!IsTable())
            for (size_t i = 0; i < cols.size(); ++i)
                if (cols[i].origin.empty()) r.values[i] = buf.size() > i ? buf[i] : vb::Null;
        return r;
    }

    // Table-type names are the stored names. Dynaset names may be aliases, so the base column name
    // from `origin` is used there.
    std::string ColumnName(size_t i) const { return IsTable() ? cols[i].name : cols[i].origin; }

    void Write() {
        Core& core = C();
        std::vector<Variant> values;
        std::string sql;
        if (mode == Mode::Edit) {
            std::string sets;
            // Parameters are numbered in the order of the dirty columns, and the rowid comes last.
            // With columns 0 and 2 dirty, this gives SET "A" = ?1, "C" = ?2 WHERE rowid = ?3.
            for (size_t i = 0; i < cols.size(); ++i) {
                if (!dirty[i]) continue;
                values.push_back(buf[i]);
                sets += (sets.empty() ? "" : ", ") + Quote(ColumnName(i)) + " = ?" +
                        std::to_string(values.size());
            }
            // An edit with nothing changed ends without running any statement.
            if (sets.empty()) {
                mode = Mode::None;
                return;
            }
            values.push_back(Variant(static_cast<long long>(CurrentRowid())));
            sql = "UPDATE " + Quote(table) + " SET " + sets + " WHERE rowid = ?" +
                  std::to_string(values.size());
        } else {
            std::string names, marks;
            for (size_t i = 0; i < cols.size(); ++i) {
                if (!dirty[i]) continue;
                values.push_back(buf[i]);
                names += (names.empty() ? "" : ", ") + Quote(ColumnName(i));
                marks += (marks.empty() ? "?" : ", ?") + std::to_string(values.size());
            }
            // An AddNew with no field set still inserts one row, filled from the column defaults.
            sql = names.empty()
                      ? "INSERT INTO " + Quote(table) + " DEFAULT VALUES"
                      : "INSERT INTO " + Quote(table) + " (" + names + ") VALUES (" + marks + ")";
        }
        Statement& stmt = core.Internal(sql);
        BindKeys(stmt, values);
        try {
            stmt.Run();
        } catch (...) {
            stmt.Reset();
            throw;
        }
        stmt.Reset();
        // Saved before ReloadRow runs, so the count describes the write and not the reload.
        core.affected = sqlite3_changes64(core.db);
        if (mode == Mode::Edit) {
            // Reloading shows what SQLite actually stored, including type affinity, defaults and
            // trigger effects, rather than the buffer.
            Row r = ReloadRow(CurrentRowid());
            if (IsTable())
                cur = std::move(r);
            else
                rows[pos] = std::move(r);
        } else if (!IsTable()) {
            // A new row joins a dynaset at the end and the position stays where it was. A
            // table-type set does not move.
            rows.push_back(ReloadRow(sqlite3_last_insert_rowid(core.db)));
        }
        // Reached only after success, so a failed write keeps the edit open for another Update or
        // CancelUpdate.
        mode = Mode::None;
    }
};

Recordset::Recordset() : impl_(std::make_unique<Impl>()) {}
Recordset::~Recordset() = default;

std::unique_ptr<Recordset> Database::OpenTable(const std::string& table) {
    auto core = impl_->core;
    auto info = core->Table(table);
    if (!info)
        throw Error(err::NoSuchTable,
                    "The engine cannot find the input table or query '" + table + "'.");
    std::unique_ptr<Recordset> rs(new Recordset());
    Recordset::Impl& r = *rs->impl_;
    r.core = core;
    r.type = RecordsetType::Table;
    r.info = info;
    r.table = info->name;
    // Rowid is column 0, as Run and ReadRow expect with firstColumn 1.
    r.prefix = "SELECT rowid, * FROM " + Quote(info->name);
    for (const ColumnInfo& c : info->columns) {
        Col col;
        col.name = c.name;
        col.origin = c.name;
        col.type = c.type;
        col.typed = c.typed;
        col.boolean = c.typed && c.type == FieldType::Boolean;
        r.cols.push_back(std::move(col));
    }
    // A new table-type set has no index and starts on its first row by rowid.
    r.TableEdge(true);
    return rs;
}

std::unique_ptr<Recordset> Database::OpenRecordset(const std::string& sqlOrTable,
                                                   RecordsetType type,
                                                   const std::vector<Variant>& params) {
    auto core = impl_->core;
    core->Handle();
    std::vector<SqlToken> solid;
    for (SqlToken& t : TokenizeSql(sqlOrTable))
        if (t.kind != SqlToken::Kind::Space) solid.push_back(std::move(t));
    // A single word, bracketed or quoted token counts as a table name; anything else is SQL.
    const bool isName = solid.size() == 1 && (solid[0].kind == SqlToken::Kind::Word ||
                                              solid[0].kind == SqlToken::Kind::Bracketed ||
                                              solid[0].kind == SqlToken::Kind::QuotedName);
    if (type == RecordsetType::Table) {
        if (!isName) throw Error(err::InvalidArgument, "Invalid argument.");
        std::string name = solid[0].text;
        // Brackets and quotes are removed by dropping the first and last character.
        if (solid[0].kind != SqlToken::Kind::Word) name = name.substr(1, name.size() - 2);
        return OpenTable(name);
    }
    std::unique_ptr<Recordset> rs(new Recordset());
    Recordset::Impl& r = *rs->impl_;
    r.core = core;
    r.type = type;
    r.params = params;
    if (isName) {
        std::string name = solid[0].text;
        if (solid[0].kind != SqlToken::Kind::Word) name = name.substr(1, name.size() - 2);
        auto info = core->Table(name);
        if (!info)
            throw Error(err::NoSuchTable,
                        "The engine cannot find the input table or query '" + name + "'.");
        r.table = info->name;
        r.hasRowid = true;
        // Opening by table name always keeps a rowid in column 0, so every column can be written.
        r.sql = "SELECT rowid, * FROM " + Quote(info->name) + " ORDER BY rowid";
    } else {
        const std::string translated = TranslateJetSql(sqlOrTable);
        r.sql = translated;
        SimpleSelect simple;
        // A simple one-table SELECT in a dynaset gets the table's rowid added right after SELECT.
        // Preparing that statement is the test of whether the table has one.
        if (type == RecordsetType::Dynaset && ParseSimpleSelect(translated, simple)) {
            auto info = core->Table(simple.table);
            if (info) {
                std::string withRowid = translated.substr(0, simple.afterSelect) +
                                        " _rowid_ AS kv_rowid_," +
                                        translated.substr(simple.afterSelect);
                try {
                    core->Internal(withRowid);
                    r.sql = withRowid;
                    r.table = info->name;
                    r.hasRowid = true;
                } catch (const VbError&) {
                    // Views and tables without rowid stay read-only.
                }
            }
        }
    }
    // Cleared after the table checks, so a snapshot opened by table name is still read-only.
    if (type == RecordsetType::Snapshot) r.table.clear();
    r.Load();
    return rs;
}

RecordsetType Recordset::Type() const {
    return impl_->type;
}

bool Recordset::Eof() const {
    const Impl& r = *impl_;
    if (r.IsTable()) return r.eof;
    // Also true for an empty set, and after MoveNext has stepped past the last row.
    return r.rows.empty() || r.pos >= static_cast<int64_t>(r.rows.size());
}

bool Recordset::Bof() const {
    const Impl& r = *impl_;
    if (r.IsTable()) return r.bof;
    return r.rows.empty() || r.pos < 0;
}

bool Recordset::NoMatch() const {
    return impl_->noMatch;
}

void Recordset::MoveFirst() {
    impl_->MoveToEdge(true);
}

void Recordset::MoveLast() {
    impl_->MoveToEdge(false);
}

void Recordset::MoveNext() {
    Impl& r = *impl_;
    r.C();
    r.mode = Impl::Mode::None;
    if (r.IsTable()) {
        if (r.eof) throw NoCurrent();
        // From Bof, MoveNext lands on the first row instead of stepping from a stale `cur`.
        if (r.bof) {
            r.TableEdge(true);
            return;
        }
        r.TableStep(true);
        return;
    }
    const int64_t n = static_cast<int64_t>(r.rows.size());
    if (r.deleted) {
        r.deleted = false;  // the row after the deleted one already sits at pos
        return;
    }
    // Moving past the end once is allowed and sets Eof; moving again fails.
    if (r.pos >= n || n == 0) throw NoCurrent();
    ++r.pos;
}

void Recordset::MovePrevious() {
    Impl& r = *impl_;
    r.C();
    r.mode = Impl::Mode::None;
    if (r.IsTable()) {
        if (r.bof) throw NoCurrent();
        // From Eof, for example after a failed Seek, MovePrevious goes to the last row. A deleted
        // current row instead steps from its own key.
        if (r.eof && !r.curDeleted) {
            r.TableEdge(false);
            return;
        }
        r.TableStep(false);
        return;
    }
    // With rows [A,B,C], deleting B leaves pos 1 on C, so decrementing lands on A, the row before
    // the deleted one.
    if (r.deleted) r.deleted = false;
    if (r.pos < 0 || r.rows.empty()) throw NoCurrent();
    --r.pos;
}

int64_t Recordset::RecordCount() const {
    Impl& r = *impl_;
    Core& core = r.C();
    // A dynaset counts what it holds, including rows it added. A table-type set asks the table.
    if (!r.IsTable()) return static_cast<int64_t>(r.rows.size());
    Statement& stmt = core.Internal("SELECT count(*) FROM " + Quote(r.table));
    stmt.Step();
    int64_t n = stmt.Column(0).integer();
    stmt.Reset();
    return n;
}

int64_t Recordset::AbsolutePosition() const {
    const Impl& r = *impl_;
    if (r.IsTable()) throw NotSupported();
    return r.HasCurrent() ? r.pos : -1;
}

void Recordset::SetAbsolutePosition(int64_t pos) {
    Impl& r = *impl_;
    r.C();
    if (r.IsTable()) throw NotSupported();
    if (pos < 0 || pos >= static_cast<int64_t>(r.rows.size()))
        throw Error(err::InvalidArgument, "Invalid argument.");
    r.mode = Impl::Mode::None;
    r.pos = pos;
    r.deleted = false;
}

void Recordset::SetIndex(const std::string& name) {
    Impl& r = *impl_;
    r.C();
    if (!r.IsTable()) throw NotSupported();
    r.SelectIndex(name);
    // After the index changes, the set moves to the first row in the new order.
    r.TableEdge(true);
}

const std::string& Recordset::Index() const {
    return impl_->indexName;
}

void Recordset::Seek(const std::string& comparison, const std::vector<Variant>& keys) {
    Impl& r = *impl_;
    r.C();
    if (!r.IsTable()) throw NotSupported();
    if (!r.index) throw Error(err::NoCurrentIndex, "Operation invalid without a current index.");
    const size_t m = keys.size();
    // Up to the index's field count of keys may be given, and the rowid is never one of them, so
    // Seek matches a leading part of the index.
    if (m == 0 || m > r.index->fields.size())
        throw Error(err::InvalidArgument, "Invalid argument.");
    r.mode = Impl::Mode::None;
    if (comparison == "=") {
        Core& core = r.C();
        Impl::SeekCache& cache = r.seekCache[m];
        // The cached statement is rebuilt after DropInternal, because its pointer may no longer be
        // valid.
        if (!cache.stmt || cache.generation != core.generation) {
            auto oc = r.OrderCols();
            std::string query = r.prefix + " WHERE ";
            for (size_t i = 0; i < m; ++i)
                query += (i ? " AND " : "") + oc[i].expr + " IS " + Impl::Param(i, oc[i].text);
            query += r.OrderBy(oc, true);
            cache.stmt = &core.Internal(query);
            cache.generation = core.generation;
        } else {
            cache.stmt->Reset();
        }
        // A miss sets Eof and leaves `cur` on the old row's values, so MovePrevious then goes to
        // the last row.
        r.noMatch = !r.Run(*cache.stmt, keys);
        if (r.noMatch) {
            r.bof = false;
            r.eof = true;
            r.curDeleted = false;
        }
        return;
    }
    auto oc = r.OrderCols();
    std::string query;
    if (comparison == ">=" || comparison == ">") {
        // ">=" is the first row at or after the keys in index order, and ">" the first row after
        // them.
        query = r.CompareSql(oc, keys, m, true, comparison == ">");
    } else if (comparison == "<=" || comparison == "<") {
        // Searching descending, "<=" is the last row at or before the keys, and "<" the last row
        // before them.
        query = r.CompareSql(oc, keys, m, false, comparison == "<");
    } else {
        throw Error(err::InvalidArgument, "Invalid argument.");
    }
    const bool found = r.Position(query, keys);
    r.noMatch = !found;
    if (!found) {
        r.bof = false;
        r.eof = true;
        r.curDeleted = false;
    }
}

// Moves to the first row from start on whose column equals value; without one, stays put.
bool Recordset::FindFrom(int64_t start, const std::string& column, const Variant& value) {
    Impl& r = *impl_;
    r.C();
    if (r.IsTable()) throw NotSupported();
    const int c = r.RequireColumn(column);
    if (start < 0) start = 0;
    // A linear scan of the loaded rows in memory; no query is run.
    for (size_t i = static_cast<size_t>(start); i < r.rows.size(); ++i) {
        if (Matches(r.rows[i].values[c], value)) {
            r.mode = Impl::Mode::None;
            r.pos = static_cast<int64_t>(i);
            r.deleted = false;
            r.noMatch = false;
            return true;
        }
    }
    r.noMatch = true;
    return false;
}

bool Recordset::FindFirst(const std::string& column, const Variant& value) {
    return FindFrom(0, column, value);
}

bool Recordset::FindNext(const std::string& column, const Variant& value) {
    // After Delete, pos already sits on the row that followed, so the search starts there instead
    // of one further.
    return FindFrom(impl_->deleted ? impl_->pos : impl_->pos + 1, column, value);
}

int Recordset::FieldCount() const {
    return static_cast<int>(impl_->cols.size());
}

std::string Recordset::FieldName(int index) const {
    if (index < 0 || index >= FieldCount())
        throw Error(vb::err::ItemNotFound, "Item not found in this collection.");
    return impl_->cols[index].name;
}

bool Recordset::HasField(const std::string& name) const {
    return impl_->ColumnIndex(name) >= 0;
}

Variant Recordset::Field(const std::string& name) const {
    Impl& r = *impl_;
    r.C();
    const int c = r.RequireColumn(name);
    return r.CurrentValues()[c];
}

Variant Recordset::Field(int index) const {
    Impl& r = *impl_;
    r.C();
    if (index < 0 || index >= FieldCount())
        throw Error(vb::err::ItemNotFound, "Item not found in this collection.");
    return r.CurrentValues()[index];
}

void Recordset::Edit() {
    Impl& r = *impl_;
    r.RequireWritable();
    if (!r.HasCurrent()) throw NoCurrent();
    // The edit starts from the current values, so Update writes only the fields SetField changed.
    r.buf = r.IsTable() ? r.cur.values : r.rows[r.pos].values;
    r.dirty.assign(r.cols.size(), false);
    r.mode = Impl::Mode::Edit;
}

void Recordset::AddNew() {
    Impl& r = *impl_;
    r.RequireWritable();
    // AddNew leaves the position alone; the new row appears at the end only after Update.
    r.buf.assign(r.cols.size(), vb::Null);
    r.dirty.assign(r.cols.size(), false);
    r.mode = Impl::Mode::Add;
}

void Recordset::SetField(const std::string& name, const Variant& value) {
    Impl& r = *impl_;
    r.C();
    const int c = r.RequireColumn(name);
    if (r.mode == Impl::Mode::None)
        throw Error(vb::err::UpdateWithoutEdit, "Update or CancelUpdate without AddNew or Edit.");
    const Col& col = r.cols[c];
    // Columns without an origin are computed or come from another table, so they are refused even
    // in a writable set.
    if (col.origin.empty())
        throw Error(err::FieldNotUpdatable, "Field '" + col.name + "' can't be updated.");
    // Coercion runs before the buffer changes, so a value that fails with 3421 leaves the pending
    // edit as it was.
    Variant v = CoerceForField(value, col.type, col.typed);
    r.buf[c] = std::move(v);
    r.dirty[c] = true;
}

void Recordset::Update() {
    Impl& r = *impl_;
    r.C();
    if (r.mode == Impl::Mode::None)
        throw Error(vb::err::UpdateWithoutEdit, "Update or CancelUpdate without AddNew or Edit.");
    r.Write();
}

void Recordset::CancelUpdate() {
    Impl& r = *impl_;
    if (r.mode == Impl::Mode::None)
        throw Error(vb::err::UpdateWithoutEdit, "Update or CancelUpdate without AddNew or Edit.");
    r.mode = Impl::Mode::None;
}

void Recordset::Delete() {
    Impl& r = *impl_;
    r.RequireWritable();
    // Delete drops any pending Edit or AddNew first.
    if (r.mode != Impl::Mode::None) r.mode = Impl::Mode::None;
    if (!r.HasCurrent()) throw NoCurrent();
    Core& core = r.C();
    Statement& stmt = core.Internal("DELETE FROM " + Quote(r.table) + " WHERE rowid = ?1");
    stmt.Bind(1, Variant(static_cast<long long>(r.CurrentRowid())));
    try {
        stmt.Run();
    } catch (...) {
        stmt.Reset();
        throw;
    }
    stmt.Reset();
    core.affected = sqlite3_changes64(core.db);
    if (r.IsTable()) {
        // The table-type cursor stays on the deleted row's values; the field reads fail, but
        // stepping away from it still works.
        r.curDeleted = true;
    } else {
        // The following row moves into `pos`. Deleting the last row leaves pos equal to the row
        // count, which is Eof.
        r.rows.erase(r.rows.begin() + r.pos);
        r.deleted = true;
    }
}

void Recordset::Requery() {
    Impl& r = *impl_;
    r.C();
    if (r.IsTable()) {
        // A table-type set has no rows cached, so Requery only goes back to the first row.
        r.TableEdge(true);
        return;
    }
    r.Load();
}

void Recordset::Close() {
    Impl& r = *impl_;
    // Keeps the reference to `core`; the `closed` flag alone makes each later C() call fail.
    r.closed = true;
    r.rows.clear();
    r.mode = Impl::Mode::None;
}

}  // namespace kv::db
