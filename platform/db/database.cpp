#include "platform/db/database.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include "platform/db/db_internal.h"
#include "platform/db/sql_dialect.h"
#include "platform/vb/convert.h"
#include "platform/vb/skip_failure.h"

namespace kv::db {

namespace detail {

// ---------------------------------------------------------------------------------------------
// Helpers

VbError Error(int number, const std::string& description) {
    return VbError(number, description);
}

// Compares byte by byte through std::tolower with an unsigned char cast, so names that differ only
// in letter case match. Different lengths return false before any byte is read. Column, index and
// table lookups all rely on this.
bool EqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Takes its argument by value, so the caller's string is not changed. The result is the key of the
// table cache and the text that type declarations are searched in.
std::string UpperAscii(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Doubles each embedded double quote and wraps the whole name in quotes. For example, a"b becomes
// "a""b", so any table, field or index name can be used as an SQL identifier.
std::string Quote(const std::string& name) {
    std::string r = "\"";
    for (char c : name) {
        r += c;
        if (c == '"') r += '"';
    }
    return r + "\"";
}

// With no connection, sqlite3_errstr describes the bare code; otherwise the connection's last
// message is used. The context, such as the SQL being prepared, is put before the message.
VbError SqliteError(sqlite3* db, int rc, const std::string& context) {
    std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // A database's own CHECK constraint or trigger words its failure as the file likes (the
    // constraint's name, a RAISE text): never a message of this program, so only what failed
    // is kept.
    if (rc == SQLITE_CONSTRAINT_CHECK) message = kCheckRefused;
    if (rc == SQLITE_CONSTRAINT_TRIGGER) message = kTriggerRefused;
    std::string text = context.empty() ? message : context + ": " + message;
    // The low byte of an extended code is its primary code. For example, SQLITE_CONSTRAINT_NOTNULL
    // reduces to SQLITE_CONSTRAINT. Open turns extended codes on, so the NOTNULL, CHECK and
    // TRIGGER tests above can tell the cases apart.
    const int primary = rc & 0xff;
    switch (primary) {
        case SQLITE_CONSTRAINT:
            // Only a NOT NULL failure gets its own number. Unique, primary key, check, trigger and
            // every other constraint failure are reported as DuplicateKey.
            if (rc == SQLITE_CONSTRAINT_NOTNULL) return Error(3314, text);
            return Error(vb::err::DuplicateKey, text);
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Error(vb::err::DatabaseLocked, text);
        case SQLITE_READONLY:
            return Error(err::ReadOnly, text);
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return Error(vb::err::NotADatabase, text);
        case SQLITE_CANTOPEN:
            return Error(vb::err::CannotOpenFile, text);
        case SQLITE_ERROR:
            // SQLITE_ERROR covers many causes, so the message text picks the number. "no such
            // table" and "no such column" match only at the start of the message, because rfind
            // from position 0 works as a prefix test.
            if (message.find("syntax error") != std::string::npos ||
                message.find("incomplete input") != std::string::npos ||
                message.find("unrecognized token") != std::string::npos)
                return Error(vb::err::SyntaxError, text);
            if (message.rfind("no such table", 0) == 0) return Error(err::NoSuchTable, text);
            if (message.rfind("no such column", 0) == 0) return Error(err::TooFewParameters, text);
            if (message.find("duplicate column name") != std::string::npos)
                return Error(err::FieldExists, text);
            if (message.find("already exists") != std::string::npos)
                return Error(vb::err::ObjectExists, text);
            break;
        default:
            break;
    }
    // Every code not matched above, including SQLITE_ERROR with an unrecognised message, becomes
    // GenericDb.
    return Error(vb::err::GenericDb, text);
}

// Follows SQLite's order for type affinity: INT anywhere wins over the text words. "VARCHAR(10)"
// gives true, while "INTCHAR" gives false. A declaration with none of these words, including an
// empty one, gives false.
bool HasTextAffinity(const std::string& decl) {
    const std::string u = UpperAscii(decl);
    if (u.find("INT") != std::string::npos) return false;
    return u.find("CHAR") != std::string::npos || u.find("CLOB") != std::string::npos ||
           u.find("TEXT") != std::string::npos;
}

// Substring tests run in a fixed order, and the first hit decides the type. "LONGTEXT" is Memo
// before LONG is tried, "TINYINT" is Byte before INT, "SMALLINT" is Integer, "BIGINT" is Long and
// "TIMESTAMP" is DateTime. The size is the number after the first '(': "TEXT(50)" gives 50,
// "DECIMAL(10,2)" gives 10, and no parenthesis gives 0.
FieldType FieldTypeFromDecl(const std::string& decl, bool* known, int* size) {
    const std::string u = UpperAscii(decl);
    auto has = [&](const char* s) { return u.find(s) != std::string::npos; };
    if (size) {
        *size = 0;
        size_t open = u.find('(');
        if (open != std::string::npos) *size = std::atoi(u.c_str() + open + 1);
    }
    bool dummy;
    bool& k = known ? *known : dummy;
    k = true;
    if (has("MEMO") || has("LONGTEXT") || has("CLOB")) return FieldType::Memo;
    if (has("BOOL") || has("YESNO") || has("LOGICAL") || u == "BIT") return FieldType::Boolean;
    if (has("CHAR") || has("TEXT") || has("STRING")) return FieldType::Text;
    if (has("CURRENCY") || has("MONEY")) return FieldType::Currency;
    if (has("DATE") || has("TIME")) return FieldType::DateTime;
    if (has("SINGLE")) return FieldType::Single;
    if (has("DOUB") || has("REAL") || has("FLOA") || has("NUMERIC") || has("DECIMAL"))
        return FieldType::Double;
    if (has("BYTE") || has("TINYINT")) return FieldType::Byte;
    if (has("SMALLINT") || has("SHORT")) return FieldType::Integer;
    if (has("INT") || has("LONG") || has("COUNTER")) return FieldType::Long;
    k = false;
    return FieldType::Text;
}

// Produces declarations that FieldTypeFromDecl maps back to the same type. BOOLEAN gives Boolean,
// SMALLINT gives Integer, INTEGER gives Long and LONGTEXT gives Memo. TEXT with size 50 gives
// "TEXT(50)", which reads back as Text with size 50.
std::string DeclForField(const FieldDef& field) {
    switch (field.type) {
        case FieldType::Boolean:
            return "BOOLEAN";
        case FieldType::Byte:
            return "BYTE";
        case FieldType::Integer:
            return "SMALLINT";
        case FieldType::Long:
            return "INTEGER";
        case FieldType::Currency:
            return "CURRENCY";
        case FieldType::Single:
            return "SINGLE";
        case FieldType::Double:
            return "DOUBLE";
        case FieldType::DateTime:
            return "DATETIME";
        case FieldType::Text:
            return field.size > 0 ? "TEXT(" + std::to_string(field.size) + ")" : "TEXT";
        case FieldType::Memo:
            return "LONGTEXT";
    }
    // Reached only for a type value outside the enumerators listed in the switch.
    return "TEXT";
}

// The boolean flag comes from Statement::Column's check of the declared type. Integers and floats
// become true or false only when it is set. Text and blob values both fall to the default case and
// are read as text. A null pointer from an empty value is replaced by "", so the string is built
// from a valid pointer with length 0.
Variant ReadColumn(sqlite3_stmt* stmt, int i, bool boolean) {
    switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_INTEGER: {
            int64_t v = sqlite3_column_int64(stmt, i);
            if (boolean) return Variant(v != 0);
            return Variant(static_cast<long long>(v));
        }
        case SQLITE_FLOAT: {
            double d = sqlite3_column_double(stmt, i);
            if (boolean) return Variant(d != 0.0);
            return Variant(d);
        }
        case SQLITE_NULL:
            return vb::Null;
        default: {
            const unsigned char* t = sqlite3_column_text(stmt, i);
            int n = sqlite3_column_bytes(stmt, i);
            return Variant(std::string(
                reinterpret_cast<const char*>(t ? t : reinterpret_cast<const unsigned char*>("")),
                n));
        }
    }
}

// Empty and Null both bind SQL NULL. True is stored as -1, matching NumberFor, and any nonzero
// value reads back as true. Non-finite doubles are refused with NumericOverflow before binding.
// SQLITE_TRANSIENT makes SQLite copy the text, so the Variant need not outlive the call.
void BindValue(sqlite3* db, sqlite3_stmt* stmt, int i, const Variant& v) {
    int rc = SQLITE_OK;
    switch (v.type()) {
        case Variant::Type::Empty:
        case Variant::Type::Null:
            rc = sqlite3_bind_null(stmt, i);
            break;
        case Variant::Type::Boolean:
            rc = sqlite3_bind_int64(stmt, i, v.boolean() ? -1 : 0);
            break;
        case Variant::Type::Integer:
            rc = sqlite3_bind_int64(stmt, i, v.integer());
            break;
        case Variant::Type::Double:
            if (!std::isfinite(v.dbl()))
                throw Error(err::NumericOverflow, "Numeric field overflow.");
            rc = sqlite3_bind_double(stmt, i, v.dbl());
            break;
        case Variant::Type::Text:
            rc = sqlite3_bind_text(stmt, i, v.text().data(), static_cast<int>(v.text().size()),
                                   SQLITE_TRANSIENT);
            break;
    }
    // A bind failure, such as a parameter index out of range, goes through SqliteError like any
    // other SQLite error.
    if (rc != SQLITE_OK) throw SqliteError(db, rc);
}

namespace {

VbError ConversionError() {
    return Error(err::ConversionError, "Data type conversion error.");
}

// Booleans give -1 or 0, and integers and doubles pass through. Text must parse with
// vb::ParseNumber: "12.5" gives 12.5, while "abc" throws ConversionError.
double NumberFor(const Variant& v) {
    if (v.isBool()) return v.boolean() ? -1.0 : 0.0;
    if (v.isInteger()) return static_cast<double>(v.integer());
    if (v.isDouble()) return v.dbl();
    auto d = vb::ParseNumber(v.text());
    if (!d) throw ConversionError();
    return *d;
}

}  // namespace

// Empty and Null always become Null. An untyped column (declared type not recognised) keeps the
// value as given, except that non-finite doubles are refused. Typed columns are converted to the
// field's type or the call throws.
Variant CoerceForField(const Variant& v, FieldType type, bool typed) {
    if (v.isEmpty() || v.isNull()) return vb::Null;
    if (!typed) {
        if (v.isDouble() && !std::isfinite(v.dbl()))
            throw Error(err::NumericOverflow, "Numeric field overflow.");
        return v;
    }
    switch (type) {
        case FieldType::Text:
        case FieldType::Memo:
            if (v.isText()) return v;
            return Variant(vb::CStr(v));
        case FieldType::Boolean: {
            // "true" and "FALSE" are matched without regard to case. Other text must be numeric:
            // "0" gives false, "2" gives true, and "yes" throws ConversionError.
            if (v.isText()) {
                if (EqualNoCase(v.text(), "True")) return Variant(true);
                if (EqualNoCase(v.text(), "False")) return Variant(false);
            }
            return Variant(NumberFor(v) != 0.0);
        }
        case FieldType::Byte:
        case FieldType::Integer:
        case FieldType::Long: {
            // Integers are only range-checked: Byte allows 0..255, Integer allows -32768..32767
            // and Long allows the 32-bit range. For example, 300 for a Byte throws
            // NumericOverflow.
            if (v.isInteger()) {
                int64_t i = v.integer();
                bool ok = type == FieldType::Byte      ? (i >= 0 && i <= 255)
                          : type == FieldType::Integer ? (i >= -32768 && i <= 32767)
                                                       : (i >= INT32_MIN && i <= INT32_MAX);
                if (!ok) throw Error(err::NumericOverflow, "Numeric field overflow.");
                return v;
            }
            double d = NumberFor(v);
            if (!std::isfinite(d)) throw Error(err::NumericOverflow, "Numeric field overflow.");
            // In the default rounding mode, halves go to the even neighbour: 2.5 gives 2 and 3.5
            // gives 4. The range is checked after rounding, so 255.4 becomes 255 and is accepted
            // for a Byte, and 255.5 becomes 256 and overflows. -0.4 rounds to -0.0, which is not
            // below 0, so a Byte stores 0.
            double r = std::nearbyint(d);  // banker's rounding in the default mode
            double lo = type == FieldType::Byte      ? 0
                        : type == FieldType::Integer ? -32768.0
                                                     : -2147483648.0;
            double hi = type == FieldType::Byte      ? 255
                        : type == FieldType::Integer ? 32767.0
                                                     : 2147483647.0;
            if (r < lo || r > hi) throw Error(err::NumericOverflow, "Numeric field overflow.");
            return Variant(static_cast<long long>(r));
        }
        // Currency, Single, DateTime and Double are all stored as doubles, and Single is not
        // narrowed. Text for a date column passes only if vb::ParseNumber reads it as a number.
        default: {
            double d = NumberFor(v);
            if (!std::isfinite(d)) throw Error(err::NumericOverflow, "Numeric field overflow.");
            return Variant(d);
        }
    }
}

// A linear, case-insensitive search that returns the first matching column's position, or -1 when
// none matches.
int TableInfo::ColumnIndex(const std::string& n) const {
    for (size_t i = 0; i < columns.size(); ++i)
        if (EqualNoCase(columns[i].name, n)) return static_cast<int>(i);
    return -1;
}

// Searches by logical name, not by the physical SQLite name. The pointer stays valid while the
// shared TableInfo that holds it lives.
const IndexInfo* TableInfo::FindIndex(const std::string& logical) const {
    for (const IndexInfo& ix : indexes)
        if (EqualNoCase(ix.logical, logical)) return &ix;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// File locks: a file open exclusively keeps every other opening out, in this process and in
// others (flock); a file open shared keeps exclusive openings out.

class FileLock {
  public:
    // Stats the path first to get the file's device and inode key. Inside this process, openings
    // of one file share the single descriptor and its flock by counting users. Two shared openings
    // give users 2 on one descriptor, and any opening where either side is exclusive throws
    // Locked.
    static std::unique_ptr<FileLock> Acquire(const std::string& path, bool exclusive) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0)
            throw Error(vb::err::CannotOpenFile, "Could not find file '" + path + "'.");
        Key key{st.st_dev, st.st_ino};
        std::lock_guard<std::mutex> guard(Mutex());
        auto& entries = Entries();
        auto it = entries.find(key);
        if (it != entries.end()) {
            if (exclusive || it->second.exclusive) throw Locked(path);
            ++it->second.users;
            return std::unique_ptr<FileLock>(new FileLock(key));
        }
        // Never waits: a named pipe put in the file's place since the check would block the
        // open until a writer came; the opened descriptor must be the regular file checked.
        int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) throw Error(vb::err::CannotOpenFile, "Could not open file '" + path + "'.");
        struct stat opened {};
        // If the path now names a different file, or something that is not a regular file, than
        // the earlier stat saw, the opening is refused as if the file were missing.
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != st.st_dev ||
            opened.st_ino != st.st_ino) {
            ::close(fd);
            throw Error(vb::err::CannotOpenFile, "Could not find file '" + path + "'.");
        }
        // LOCK_NB makes a lock held by another process fail at once with Locked instead of waiting
        // for it.
        if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
            ::close(fd);
            throw Locked(path);
        }
        // The file is registered only after the flock is held, so a failed attempt leaves no entry
        // behind.
        entries[key] = Entry{fd, 1, exclusive};
        return std::unique_ptr<FileLock>(new FileLock(key));
    }

    // Each FileLock gives back one user. The last one closes the descriptor, which releases the
    // flock, and removes the entry, so a later exclusive opening can succeed.
    ~FileLock() {
        std::lock_guard<std::mutex> guard(Mutex());
        auto& entries = Entries();
        auto it = entries.find(key_);
        if (it == entries.end()) return;
        if (--it->second.users == 0) {
            ::close(it->second.fd);
            entries.erase(it);
        }
    }

  private:
    using Key = std::pair<dev_t, ino_t>;
    struct Entry {
        int fd;
        int users;
        bool exclusive;
    };
    explicit FileLock(Key key) : key_(key) {}
    static VbError Locked(const std::string& path) {
        return Error(vb::err::DatabaseLocked,
                     "The database '" + path + "' is opened exclusively by another user.");
    }
    // The registry is never destroyed: a database held by a global may close during static
    // destruction, after a registry of its own would be gone.
    static std::mutex& Mutex() {
        static auto* m = new std::mutex;
        return *m;
    }
    static std::map<Key, Entry>& Entries() {
        static auto* e = new std::map<Key, Entry>;
        return *e;
    }
    Key key_;
};

// ---------------------------------------------------------------------------------------------
// Core

Core::~Core() {
    // Closing here means a Core dropped without an explicit Close still rolls back an open
    // transaction and releases its file lock.
    Close();
}

// Every operation that reaches the handle after Close throws ObjectInvalid instead of passing a
// null connection to SQLite.
sqlite3* Core::Handle() const {
    if (!db) throw Error(err::ObjectInvalid, "Object invalid or no longer set.");
    return db;
}

// The cache is keyed by the exact SQL text. A hit is Reset first, which clears the previous user's
// position and bindings. A miss prepares first, so a failed prepare leaves the cache unchanged. At
// 256 entries DropInternal runs before the new entry is added, so references handed out earlier
// may no longer be valid after that.
Statement& Core::Internal(const std::string& sql) {
    auto it = internal.find(sql);
    if (it != internal.end()) {
        it->second->Reset();
        return *it->second;
    }
    auto stmt = std::make_unique<Statement>(Handle(), sql);
    if (internal.size() >= 256) DropInternal();
    Statement& ref = *stmt;
    internal.emplace(sql, std::move(stmt));
    return ref;
}

// The cache is keyed by the upper-cased name, so lookups ignore case. Callers get a shared pointer
// to a const snapshot, which stays usable after the cache is cleared. A missing table is not
// cached, so a table created later is found.
std::shared_ptr<const TableInfo> Core::Table(const std::string& name) {
    const std::string key = UpperAscii(name);
    auto it = tables.find(key);
    if (it != tables.end()) return it->second;

    Statement& master =
        Internal("SELECT name FROM sqlite_master WHERE type='table' AND name = ?1 COLLATE NOCASE");
    master.Bind(1, Variant(name));
    if (!master.Step()) {
        master.Reset();
        return nullptr;
    }
    auto info = std::make_shared<TableInfo>();
    info->name = master.Column(0).text();
    master.Reset();

    std::vector<std::string> pkColumns;
    Statement& cols =
        Internal("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?1) ORDER BY cid");
    cols.Bind(1, Variant(info->name));
    std::vector<std::pair<int64_t, std::string>> pk;
    while (cols.Step()) {
        ColumnInfo c;
        c.name = cols.Column(0).text();
        Variant decl = cols.Column(1);
        c.declType = decl.isText() ? decl.text() : std::string();
        c.type = FieldTypeFromDecl(c.declType, &c.typed, &c.size);
        c.textKey = HasTextAffinity(c.declType);
        c.required = cols.Column(2).integer() != 0;
        int64_t pkPos = cols.Column(3).integer();
        // The pk column gives a column's position in the primary key, or 0 when it is not part of
        // it. Sorting by position keeps the key's own order: with PRIMARY KEY (b, a), b is 1 and a
        // is 2, giving [b, a] whatever the column order.
        if (pkPos > 0) pk.emplace_back(pkPos, c.name);
        info->columns.push_back(std::move(c));
    }
    cols.Reset();
    std::sort(pk.begin(), pk.end());
    for (auto& p : pk) pkColumns.push_back(p.second);

    auto fillTextKeys = [&](IndexInfo& ix) {
        for (const std::string& f : ix.fields) {
            int ci = info->ColumnIndex(f);
            ix.textKey.push_back(ci >= 0 && info->columns[ci].textKey);
        }
    };

    bool havePkIndex = false;
    std::vector<IndexInfo> found;
    Statement& list = Internal(
        "SELECT name, \"unique\", origin, partial FROM pragma_index_list(?1) ORDER BY seq DESC");
    list.Bind(1, Variant(info->name));
    while (list.Step()) {
        if (list.Column(3).integer() != 0) continue;  // partial indexes are not keys
        IndexInfo ix;
        ix.physical = list.Column(0).text();
        ix.unique = list.Column(1).integer() != 0;
        // An index whose origin is "pk" is the one SQLite builds for a PRIMARY KEY constraint. It
        // is reported as PrimaryKey whatever its physical name is.
        ix.primary = list.Column(2).text() == "pk";
        found.push_back(std::move(ix));
    }
    list.Reset();
    // Indexes made by this class are named Table__Index, as PhysicalIndexName builds them. For
    // table Pave, "Pave__ByDate" becomes the logical name "ByDate". Names without the prefix, or
    // exactly "Pave__", keep their physical name.
    const std::string prefix = info->name + "__";
    for (IndexInfo& ix : found) {
        Statement& cols2 = Internal("SELECT name FROM pragma_index_info(?1) ORDER BY seqno");
        cols2.Bind(1, Variant(ix.physical));
        bool expression = false;
        while (cols2.Step()) {
            Variant n = cols2.Column(0);
            if (!n.isText())
                expression = true;
            else
                ix.fields.push_back(n.text());
        }
        cols2.Reset();
        if (expression || ix.fields.empty()) continue;
        if (ix.primary) {
            ix.logical = "PrimaryKey";
            havePkIndex = true;
        } else if (ix.physical.size() > prefix.size() &&
                   EqualNoCase(ix.physical.substr(0, prefix.size()), prefix)) {
            ix.logical = ix.physical.substr(prefix.size());
        } else {
            ix.logical = ix.physical;
        }
        fillTextKeys(ix);
        info->indexes.push_back(std::move(ix));
    }
    if (!havePkIndex && !pkColumns.empty()) {
        // INTEGER PRIMARY KEY: the key is the rowid itself.
        IndexInfo ix;
        ix.logical = "PrimaryKey";
        ix.fields = pkColumns;
        ix.unique = ix.primary = true;
        fillTextKeys(ix);
        info->indexes.insert(info->indexes.begin(), std::move(ix));
    }
    tables[key] = info;
    return info;
}

// Finalizing every cached statement before sqlite3_close_v2 lets the connection close at once
// instead of waiting for them. A pending transaction is rolled back only if SQLite still has one
// open. The file lock is released last, after the connection is gone. A second call finds db null
// and only clears the already-empty caches.
void Core::Close() {
    prepared.clear();
    DropInternal();
    tables.clear();
    if (db) {
        if (transDepth > 0 && !sqlite3_get_autocommit(db))
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        transDepth = 0;
        sqlite3_close_v2(db);
        db = nullptr;
    }
    lock.reset();
}

namespace {

// Jet's Like: like(pattern, text) as SQLite calls it for "text LIKE pattern".
void LikeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    (void)argc;
    sqlite3_value* pattern = argv[0];
    sqlite3_value* text = argv[1];
    // A NULL pattern or NULL text gives a NULL result, as SQL's own LIKE does.
    if (sqlite3_value_type(pattern) == SQLITE_NULL || sqlite3_value_type(text) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // sqlite3_value_text is called before sqlite3_value_bytes, so the byte count is that of the
    // converted text. Number arguments are matched by their text form.
    auto view = [](sqlite3_value* v) {
        const unsigned char* t = sqlite3_value_text(v);
        return std::string_view(reinterpret_cast<const char*>(t), sqlite3_value_bytes(v));
    };
    try {
        // vb::LikeMatch may throw on a bad pattern. The catch turns that into an SQL error,
        // because a C++ exception must not pass back through SQLite's C frames.
        sqlite3_result_int(ctx, vb::LikeMatch(view(text), view(pattern)) ? 1 : 0);
    } catch (...) {
        sqlite3_result_error(ctx, "invalid Like pattern", -1);
    }
}

// jetlike(text, pattern) with the arguments in reading order.
void JetLikeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // Swaps the arguments so that jetlike(text, pattern) reaches LikeFunction in the same order as
    // like(pattern, text). argc is passed through unchanged.
    sqlite3_value* swapped[2] = {argv[1], argv[0]};
    LikeFunction(ctx, argc, swapped);
}

// The message that sqlite3_exec allocates is freed unread, and SqliteError takes the text from the
// connection's last error instead.
void Exec(sqlite3* db, const char* sql) {
    char* msg = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    sqlite3_free(msg);
    if (rc != SQLITE_OK) throw SqliteError(db, rc);
}

}  // namespace

}  // namespace detail

using namespace detail;

// -------------------------------------------------------------------------------------------------
// Statement

Statement::Statement(sqlite3* db, const std::string& sql) : db_(db) {
    // Prepares only the first statement in sql. If preparing fails, the SQL text becomes the
    // context of the error message.
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt_, &tail);
    if (rc != SQLITE_OK) {
        VbError e = SqliteError(db, rc, sql);
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw e;
    }
    // SQLite reports success with no statement when the text is empty or holds only comments.
    if (!stmt_) throw Error(vb::err::SyntaxError, "Empty statement: " + sql);
    // Only whitespace and semicolons may follow the first statement. "SELECT 1;;" is accepted,
    // while "SELECT 1; SELECT 2" throws CharactersAfterEnd, so a single call never runs two
    // statements.
    if (tail) {
        std::string_view rest(tail);
        for (char c : rest) {
            if (!std::isspace(static_cast<unsigned char>(c)) && c != ';') {
                sqlite3_finalize(stmt_);
                stmt_ = nullptr;
                throw Error(err::CharactersAfterEnd,
                            "Characters found after end of SQL statement.");
            }
        }
    }
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

// Clearing the bindings as well means any parameter a later user leaves unbound is NULL, not the
// previous value.
void Statement::Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

void Statement::Bind(int index, const Variant& value) {
    BindValue(db_, stmt_, index, value);
}

// The value count must equal the statement's parameter count exactly. Both too few and too many
// throw: two values for three placeholders gives "Expected 3.". Values bind by position, starting
// at 1.
void Statement::BindAll(const std::vector<Variant>& values) {
    const int expected = sqlite3_bind_parameter_count(stmt_);
    if (static_cast<int>(values.size()) != expected)
        throw Error(err::TooFewParameters,
                    "Too few parameters. Expected " + std::to_string(expected) + ".");
    for (size_t i = 0; i < values.size(); ++i) Bind(static_cast<int>(i) + 1, values[i]);
}

// Returns true for each row and false when done. On an error the statement is reset before
// throwing, so its next use starts fresh, but its bindings are kept.
bool Statement::Step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    VbError e = SqliteError(db_, rc);
    sqlite3_reset(stmt_);
    throw e;
}

// Steps to completion and ignores any rows. sqlite3_changes64 counts the most recent completed
// INSERT, UPDATE or DELETE on the connection, so after a SELECT it returns an earlier statement's
// count.
int64_t Statement::Run() {
    while (Step()) {
    }
    return sqlite3_changes64(db_);
}

int Statement::ColumnCount() const {
    return sqlite3_column_count(stmt_);
}

std::string Statement::ColumnName(int i) const {
    const char* n = sqlite3_column_name(stmt_, i);
    return n ? n : "";
}

// A per-column cache holds -1 when the column is not yet checked, 0 when it is not Boolean and 1
// when it is. The vector grows as needed. A column counts as Boolean only if its declared type is
// recognised as Boolean. Expression columns have no declared type, so they are never read as
// booleans.
Variant Statement::Column(int i) const {
    // A column's declared type does not change once the statement is prepared.
    if (i >= 0 && static_cast<size_t>(i) >= booleanColumns_.size())
        booleanColumns_.resize(static_cast<size_t>(i) + 1, -1);
    signed char& cached = booleanColumns_[static_cast<size_t>(i)];
    if (cached < 0) {
        const char* decl = sqlite3_column_decltype(stmt_, i);
        bool known = false;
        cached = decl && FieldTypeFromDecl(decl, &known, nullptr) == FieldType::Boolean && known;
    }
    return ReadColumn(stmt_, i, cached != 0);
}

// -------------------------------------------------------------------------------------------------
// Database

Database::Database() : impl_(std::make_unique<Impl>()) {}

// Closing explicitly releases the connection and lock through the shared Core.
Database::~Database() {
    Close();
}

namespace {

// Before the first connection: SQLite's memory statistics take a global mutex on every
// allocation, and nothing here reads them. Too late (SQLite already started) changes nothing.
void ConfigureEngineOnce() {
    // A function-local static is initialised exactly once, even if connections are opened from
    // several threads.
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)configured;
}

}  // namespace

// A missing path, an empty path or a path that is not a regular file throws CannotOpenFile. A
// zero-length file throws NotADatabase, because SQLite would otherwise accept it as a new, empty
// database.
std::shared_ptr<Database> Database::Open(const std::string& path, Options options) {
    ConfigureEngineOnce();
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        throw Error(vb::err::CannotOpenFile, "Could not find file '" + path + "'.");
    if (st.st_size == 0)
        throw Error(vb::err::NotADatabase, "Unrecognized database format '" + path + "'.");

    auto core = std::make_shared<Core>();
    core->path = path;
    core->readOnly = options.readOnly;
    // The file lock is taken before SQLite touches the file, so a refused lock never opens a
    // connection. If a later step throws, Core's destructor or Close releases the lock.
    core->lock = FileLock::Acquire(path, options.exclusive);

    // One thread uses a connection: no per-call mutex.
    int flags =
        (options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    sqlite3* handle = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &handle, flags, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(handle);
        throw Error(vb::err::CannotOpenFile, "Could not open file '" + path + "'.");
    }
    core->db = handle;
    // Extended result codes let SqliteError tell NOT NULL, CHECK and trigger failures apart.
    sqlite3_extended_result_codes(handle, 1);
    // Waits up to 1000 milliseconds on another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(handle, 1000);
    // A misspelt "name" in a schema statement must fail, not become a text constant.
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // For untrusted files, triggers and views are turned off, schema-defined code is not treated
    // as trusted, and defensive mode blocks direct writes to the schema, so opening the file runs
    // none of its own logic.
    if (options.untrusted) {
        sqlite3_db_config(handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
        sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    }
    try {
        // The first read of sqlite_master makes SQLite read the file header, so a file that is not
        // a database fails here and not on a later query. Busy or locked results become
        // DatabaseLocked, and anything else becomes NotADatabase.
        rc = sqlite3_exec(handle, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            int primary = rc & 0xff;
            if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
                throw Error(vb::err::DatabaseLocked,
                            "The database '" + path + "' is opened exclusively by another user.");
            throw Error(vb::err::NotADatabase, "Unrecognized database format '" + path + "'.");
        }
        // In exclusive locking mode, SQLite keeps its file lock from first use until the
        // connection closes.
        if (options.exclusive) Exec(handle, "PRAGMA locking_mode=EXCLUSIVE");
        // Scratch files trade durability for speed: no syncing and an in-memory journal, so a
        // crash can leave the file damaged.
        if (options.scratch && !options.readOnly) {
            Exec(handle, "PRAGMA synchronous=OFF");
            Exec(handle, "PRAGMA journal_mode=MEMORY");
        }
        // Replacing the built-in two-argument like makes every LIKE operator on this connection
        // match through vb::LikeMatch. The return codes of these registrations are not checked.
        sqlite3_create_function_v2(handle, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   LikeFunction, nullptr, nullptr, nullptr);
        sqlite3_create_function_v2(handle, "jetlike", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                   nullptr, JetLikeFunction, nullptr, nullptr, nullptr);
    } catch (...) {
        // Closes the handle and releases the file lock before the error reaches the caller.
        core->Close();
        throw;
    }
    std::shared_ptr<Database> db(new Database());
    db->impl_->core = std::move(core);
    return db;
}

// Refuses any existing path, whatever it is. Creating and dropping a table writes a schema, so the
// file is not zero-length, which Open would refuse. On any failure the new file is removed. The
// result is then opened with default options.
std::shared_ptr<Database> Database::Create(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        throw Error(vb::err::ObjectExists, "Database '" + path + "' already exists.");
    ConfigureEngineOnce();
    sqlite3* handle = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(handle, "CREATE TABLE kv_new_(x); DROP TABLE kv_new_;", nullptr, nullptr,
                          nullptr);
    sqlite3_close_v2(handle);
    if (rc != SQLITE_OK) {
        ::unlink(path.c_str());
        throw Error(vb::err::CannotOpenFile, "Could not create file '" + path + "'.");
    }
    return Open(path);
}

// Does nothing when there is no Core. Core::Close handles repeated calls itself.
void Database::Close() {
    if (impl_ && impl_->core) impl_->core->Close();
}

bool Database::IsOpen() const {
    return impl_->core && impl_->core->db != nullptr;
}

const std::string& Database::Path() const {
    return impl_->core->path;
}

sqlite3* Database::Handle() const {
    return impl_->core->Handle();
}

// ("Pave", "ByDate") gives "Pave__ByDate", the form Core::Table strips back to "ByDate".
std::string Database::PhysicalIndexName(const std::string& table, const std::string& index) {
    return table + "__" + index;
}

// The translated SQL is run through the internal cache. A failed run resets the statement before
// rethrowing. The statement is reset before DropInternal, because dropping the cache may destroy
// that very statement. After CREATE, ALTER or DROP, the cached statements and table information
// are dropped, since they may describe the old schema.
void Database::Execute(const std::string& sql, const std::vector<Variant>& params) {
    Core& core = *impl_->core;
    const std::string translated = TranslateJetSql(sql);
    Statement& stmt = core.Internal(translated);
    stmt.BindAll(params);
    try {
        stmt.Run();
    } catch (...) {
        stmt.Reset();
        throw;
    }
    core.affected = sqlite3_changes64(core.Handle());
    stmt.Reset();
    const std::string first = FirstKeyword(translated);
    if (first == "CREATE" || first == "ALTER" || first == "DROP") {
        core.DropInternal();
        core.SchemaChanged();
    }
}

// Holds the count from the most recent Execute only. Scalar and prepared statements do not update
// it.
int64_t Database::RecordsAffected() const {
    return impl_->core->affected;
}

// Returns the first column of the first row. No row, or no columns, gives Null. Further rows are
// ignored and the statement is reset for the cache.
Variant Database::Scalar(const std::string& sql, const std::vector<Variant>& params) {
    Core& core = *impl_->core;
    Statement& stmt = core.Internal(TranslateJetSql(sql));
    stmt.BindAll(params);
    Variant result = vb::Null;
    if (stmt.Step() && stmt.ColumnCount() > 0) result = stmt.Column(0);
    stmt.Reset();
    return result;
}

// Keyed by the caller's untranslated SQL, with no size limit. A hit is returned without a reset,
// so the caller must reset the statement between uses. The entries are cleared by Close.
Statement& Database::Prepared(const std::string& sql) {
    Core& core = *impl_->core;
    auto it = core.prepared.find(sql);
    if (it != core.prepared.end()) return *it->second;
    auto stmt = std::make_unique<Statement>(core.Handle(), TranslateJetSql(sql));
    Statement& ref = *stmt;
    core.prepared.emplace(sql, std::move(stmt));
    return ref;
}

// Never throws. A null or closed database leaves the scope inactive. If BEGIN fails, the failure
// is reported and database_ stays null, so the destructor commits nothing.
TransactionScope::TransactionScope(Database* database, FailedCommit onFailedCommit) noexcept
    : onFailedCommit_(std::move(onFailedCommit)) {
    if (!database || !database->IsOpen()) return;
    try {
        database->BeginTrans();
        database_ = database;
    } catch (...) {
        // The statements still run, each on its own.
        vb::ReportSkippedFailure(kBeginScopeStep, std::current_exception());
        database_ = nullptr;
    }
}

// Commits only if the database is still open. If COMMIT throws, transDepth was not lowered, so
// Rollback still sees the level. At depth 1 it issues ROLLBACK if SQLite still has a transaction
// and brings the depth to 0. The failure then goes to onFailedCommit_ if one is set, and otherwise
// it is reported.
TransactionScope::~TransactionScope() {
    if (!database_) return;
    try {
        if (database_->IsOpen()) database_->CommitTrans();
    } catch (const std::exception& e) {
        const std::exception_ptr failure = std::current_exception();
        // Otherwise the transaction would stay open and take every later statement with it.
        try {
            database_->Rollback();
        } catch (...) {
            vb::ReportSkippedFailure("roll back a failed commit", std::current_exception());
        }
        if (onFailedCommit_) {
            onFailedCommit_(e);
        } else {
            vb::ReportSkippedFailure(kCommitScopeStep, failure);
        }
    }
}

// Transactions ----------------------------------------------------------------------------------

namespace {

// Runs a transaction statement through the statement cache: routines that group their
// statements into a transaction run often, and preparing BEGIN and COMMIT anew each time would
// cost as much as the statements they group.
void RunCached(Core& core, const std::string& sql) {
    // Resets the statement on both paths, so the next BEGIN or COMMIT taken from the cache starts
    // clean.
    Statement& stmt = core.Internal(sql);
    try {
        stmt.Run();
    } catch (...) {
        stmt.Reset();
        throw;
    }
    stmt.Reset();
}

}  // namespace

// The outermost level uses BEGIN, and inner levels use savepoints named by depth. At depth 2, a
// third BeginTrans runs SAVEPOINT kv_trans_2. The depth rises only after the statement succeeds.
void Database::BeginTrans() {
    Core& core = *impl_->core;
    if (core.transDepth == 0)
        RunCached(core, "BEGIN");
    else
        RunCached(core, "SAVEPOINT kv_trans_" + std::to_string(core.transDepth));
    ++core.transDepth;
}

// Each inner level releases the savepoint made at one lower depth. At depth 3 it runs RELEASE
// kv_trans_2, the name BeginTrans used at depth 2. Depth 1 commits everything. A failure leaves
// the depth unchanged.
void Database::CommitTrans() {
    Core& core = *impl_->core;
    if (core.transDepth == 0)
        throw Error(err::NoTransaction,
                    "You tried to commit or roll back a transaction without "
                    "first beginning a transaction.");
    if (core.transDepth == 1)
        RunCached(core, "COMMIT");
    else
        RunCached(core, "RELEASE kv_trans_" + std::to_string(core.transDepth - 1));
    --core.transDepth;
}

bool Database::InTransaction() const {
    return IsOpen() && impl_->core->transDepth > 0;
}

// At depth 1, ROLLBACK is skipped when SQLite is already in autocommit, because an error may have
// ended the transaction already. Inner levels need ROLLBACK TO and then RELEASE, since ROLLBACK TO
// leaves the savepoint on the stack. Table information is discarded because a rolled-back schema
// change may have altered it.
void Database::Rollback() {
    Core& core = *impl_->core;
    if (core.transDepth == 0)
        throw Error(err::NoTransaction,
                    "You tried to commit or roll back a transaction without "
                    "first beginning a transaction.");
    if (core.transDepth == 1) {
        if (!sqlite3_get_autocommit(core.Handle())) Exec(core.Handle(), "ROLLBACK");
    } else {
        const std::string name = "kv_trans_" + std::to_string(core.transDepth - 1);
        Exec(core.Handle(), ("ROLLBACK TO " + name).c_str());
        Exec(core.Handle(), ("RELEASE " + name).c_str());
    }
    --core.transDepth;
    core.SchemaChanged();
}

// Schema ----------------------------------------------------------------------------------------

std::vector<std::string> Database::TableNames() {
    // Leaves out SQLite's own sqlite_ tables and sorts the names without regard to case.
    Core& core = *impl_->core;
    Statement& stmt = core.Internal(
        "SELECT name FROM sqlite_master WHERE type='table' AND substr(name,1,7) <> 'sqlite_' "
        "ORDER BY name COLLATE NOCASE");
    std::vector<std::string> names;
    while (stmt.Step()) names.push_back(stmt.Column(0).text());
    stmt.Reset();
    return names;
}

bool Database::TableExists(const std::string& table) {
    return impl_->core->Table(table) != nullptr;
}

namespace {

VbError NoTable(const std::string& table) {
    return Error(vb::err::ItemNotFound,
                 "Item not found in this collection: table '" + table + "'.");
}

// Copies name, type, size and required for each column, and uses logical index names, so a
// synthesized PrimaryKey entry appears as a normal index. Column declared types are not carried
// over.
TableDef DefFromInfo(const TableInfo& info) {
    TableDef def;
    def.name = info.name;
    for (const ColumnInfo& c : info.columns) {
        FieldDef f;
        f.name = c.name;
        f.type = c.type;
        f.size = c.size;
        f.required = c.required;
        def.fields.push_back(std::move(f));
    }
    for (const IndexInfo& ix : info.indexes) {
        IndexDef d;
        d.name = ix.logical;
        d.fields = ix.fields;
        d.unique = ix.unique;
        d.primary = ix.primary;
        def.indexes.push_back(std::move(d));
    }
    return def;
}

// allowRequired is false for ADD COLUMN, because SQLite refuses a NOT NULL column added without a
// non-null default. Text and Memo columns get NOCASE, so comparisons and unique indexes on them
// ignore ASCII case. For example, a required Text field Name of size 50 becomes "Name" TEXT(50)
// NOT NULL COLLATE NOCASE.
std::string ColumnDecl(const FieldDef& f, bool allowRequired) {
    std::string s = Quote(f.name) + " " + DeclForField(f);
    if (f.required && allowRequired) s += " NOT NULL";
    if (f.type == FieldType::Text || f.type == FieldType::Memo) s += " COLLATE NOCASE";
    return s;
}

// Quotes each field and joins them with commas: ["a", "b"] gives "a", "b", each wrapped in double
// quotes.
std::string ColumnList(const std::vector<std::string>& fields) {
    std::string s;
    for (size_t i = 0; i < fields.size(); ++i) s += (i ? ", " : "") + Quote(fields[i]);
    return s;
}

// Runs DDL steps as one unit: all of them or none.
template <typename F>
void SchemaChange(Core& core, F&& steps) {
    // A savepoint works both inside and outside a caller's transaction. On failure, ROLLBACK TO
    // undoes every step and RELEASE removes the savepoint; their results are ignored so the
    // original error is the one rethrown. The caches are dropped on both paths.
    sqlite3* db = core.Handle();
    Exec(db, "SAVEPOINT kv_schema");
    try {
        steps(db);
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK TO kv_schema", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "RELEASE kv_schema", nullptr, nullptr, nullptr);
        core.DropInternal();
        core.SchemaChanged();
        throw;
    }
    Exec(db, "RELEASE kv_schema");
    core.DropInternal();
    core.SchemaChanged();
}

}  // namespace

// Missing tables throw ItemNotFound, and the lookup ignores case.
TableDef Database::GetTableDef(const std::string& table) {
    auto info = impl_->core->Table(table);
    if (!info) throw NoTable(table);
    return DefFromInfo(*info);
}

// Each name from TableNames is looked up again through the table cache.
std::vector<TableDef> Database::TableDefs() {
    std::vector<TableDef> defs;
    for (const std::string& name : TableNames()) defs.push_back(GetTableDef(name));
    return defs;
}

// Every check runs before any SQL: empty name, existing table (ignoring case), no fields, an index
// with no fields or with an unknown field, and duplicate index names (ignoring case). So a refused
// definition changes nothing.
void Database::CreateTable(const TableDef& def) {
    Core& core = *impl_->core;
    if (def.name.empty()) throw Error(vb::err::InvalidProcedureCall, "Invalid table name.");
    if (core.Table(def.name))
        throw Error(vb::err::ObjectExists, "Table '" + def.name + "' already exists.");
    if (def.fields.empty())
        throw Error(err::NoFieldDefined, "No field defined--cannot append TableDef or Index.");
    std::string sql = "CREATE TABLE " + Quote(def.name) + " (";
    for (size_t i = 0; i < def.fields.size(); ++i)
        sql += (i ? ", " : "") + ColumnDecl(def.fields[i], true);
    const IndexDef* primary = nullptr;
    for (const IndexDef& ix : def.indexes) {
        if (ix.fields.empty())
            throw Error(err::NoFieldDefined, "No field defined--cannot append TableDef or Index.");
        for (const std::string& f : ix.fields) {
            bool known = false;
            for (const FieldDef& fd : def.fields) known = known || EqualNoCase(fd.name, f);
            if (!known)
                throw Error(vb::err::ItemNotFound,
                            "Item not found in this collection: field '" + f + "'.");
        }
        for (const IndexDef& other : def.indexes)
            if (&other != &ix && EqualNoCase(other.name, ix.name))
                throw Error(err::IndexExists, "Index '" + ix.name + "' already exists.");
        // Only the first index marked primary becomes the PRIMARY KEY constraint. A later one
        // marked primary is created as a unique index.
        if (ix.primary && !primary) primary = &ix;
    }
    if (primary) sql += ", PRIMARY KEY (" + ColumnList(primary->fields) + ")";
    sql += ")";
    // For table T with a primary index on a and an index ByB on b, this runs CREATE TABLE with
    // PRIMARY KEY ("a") and then CREATE INDEX "T__ByB", both in one savepoint.
    SchemaChange(core, [&](sqlite3* db) {
        Exec(db, sql.c_str());
        for (const IndexDef& ix : def.indexes) {
            if (&ix == primary) continue;
            std::string s = std::string("CREATE ") + (ix.unique || ix.primary ? "UNIQUE " : "") +
                            "INDEX " + Quote(PhysicalIndexName(def.name, ix.name)) + " ON " +
                            Quote(def.name) + " (" + ColumnList(ix.fields) + ")";
            Exec(db, s.c_str());
        }
    });
}

// The field name must be new to the table, compared without regard to case. The column is added
// without NOT NULL even if required is set.
void Database::CreateField(const std::string& table, const FieldDef& field) {
    Core& core = *impl_->core;
    auto info = core.Table(table);
    if (!info) throw NoTable(table);
    if (field.name.empty()) throw Error(vb::err::InvalidProcedureCall, "Invalid field name.");
    if (info->ColumnIndex(field.name) >= 0)
        throw Error(err::FieldExists,
                    "Field '" + field.name + "' already exists in table '" + info->name + "'.");
    const std::string sql =
        "ALTER TABLE " + Quote(info->name) + " ADD COLUMN " + ColumnDecl(field, false);
    SchemaChange(core, [&](sqlite3* db) { Exec(db, sql.c_str()); });
}

// Every field must exist, and the logical name must be new. Both are checked before the index is
// created under its Table__Index physical name.
void Database::CreateIndex(const std::string& table, const IndexDef& index) {
    Core& core = *impl_->core;
    auto info = core.Table(table);
    if (!info) throw NoTable(table);
    if (index.fields.empty())
        throw Error(err::NoFieldDefined, "No field defined--cannot append TableDef or Index.");
    for (const std::string& f : index.fields)
        if (info->ColumnIndex(f) < 0)
            throw Error(vb::err::ItemNotFound,
                        "Item not found in this collection: field '" + f + "'.");
    if (info->FindIndex(index.name))
        throw Error(err::IndexExists, "Index '" + index.name + "' already exists.");
    // A primary key cannot be added to an existing SQLite table; it becomes a unique index.
    const std::string sql = std::string("CREATE ") +
                            (index.unique || index.primary ? "UNIQUE " : "") + "INDEX " +
                            Quote(PhysicalIndexName(info->name, index.name)) + " ON " +
                            Quote(info->name) + " (" + ColumnList(index.fields) + ")";
    SchemaChange(core, [&](sqlite3* db) { Exec(db, sql.c_str()); });
}

// Uses the stored spelling of the table name. SQLite drops the table's indexes with it, and the
// caches are refreshed by SchemaChange.
void Database::DropTable(const std::string& table) {
    Core& core = *impl_->core;
    auto info = core.Table(table);
    if (!info) throw NoTable(table);
    const std::string sql = "DROP TABLE " + Quote(info->name);
    SchemaChange(core, [&](sqlite3* db) { Exec(db, sql.c_str()); });
}

}  // namespace kv::db
