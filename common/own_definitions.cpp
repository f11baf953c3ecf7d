/*
 * Compares the schema a database file holds with the one the program's own SQL makes. The own SQL
 * is run once per text pointer in an in-memory SQLite database, and its sqlite_master rows are
 * kept by type and upper-cased name with blanks collapsed. DefinitionsUnlikeOwn walks the file's
 * sqlite_master in rowid order, skips each object whose collapsed text equals the own one and
 * turns the rest into phrases. A differing table is examined through CheckClauses and
 * GeneratedColumns, so it is named as a whole only when the program writes it and nothing narrower
 * was found.
 */
#include "common/own_definitions.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

#include "platform/vb/convert.h"

namespace kv::common {

namespace {

// Runs of blanks and line breaks as one blank, so that a definition compares by its words.
std::string Collapsed(const std::string& sql) {
    // Leading blanks are dropped by the empty test and trailing ones by the loop below; "CREATE
    // TABLE\n t (a)" becomes "CREATE TABLE t (a)". Blanks inside quoted text collapse too.
    std::string out;
    for (char c : sql) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// The type stays as sqlite_master gives it ("table", "index"); only the name is upper-cased, so
// "Project" and "PROJECT" give the same key.
std::string Key(const std::string& type, const std::string& name) {
    return type + " " + vb::ToUpper(name);
}

// The definitions the own SQL makes, by Key, each collapsed; made once per text in a database
// of their own in memory.
const std::map<std::string, std::string>& OwnObjects(const char* sql) {
    static std::mutex guard;
    // Keyed by the pointer, not the text. Entries are never removed, and std::map insertion moves
    // no element, so returned references stay valid.
    static std::map<const char*, std::map<std::string, std::string>> made;
    const std::lock_guard<std::mutex> lock(guard);
    if (auto found = made.find(sql); found != made.end()) return found->second;
    sqlite3* memory = nullptr;
    std::map<std::string, std::string> objects;
    // On failure the handle is closed and the error passes on with nothing cached, so the next
    // call tries again.
    try {
        if (sqlite3_open(":memory:", &memory) != SQLITE_OK ||
            sqlite3_exec(memory, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw vb::VbError(vb::err::GenericDb, "The program's own definitions cannot be made");
        db::Statement st(memory, "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL");
        while (st.Step())
            objects[Key(st.Column(0).toString(), st.Column(1).toString())] =
                Collapsed(st.Column(2).toString());
    } catch (...) {
        sqlite3_close(memory);
        throw;
    }
    sqlite3_close(memory);
    return made.emplace(sql, std::move(objects)).first->second;
}

bool IsWritten(const OwnDefinitions& own, const std::map<std::string, std::string>& objects,
               const std::string& table) {
    // With everyTableWritten, any table the own SQL makes counts as written and the list is not
    // consulted; otherwise the list is compared without case.
    if (own.everyTableWritten) return objects.count(Key("table", table)) > 0;
    return std::any_of(own.written.begin(), own.written.end(),
                       [&](const std::string& t) { return vb::EqualsNoCase(t, table); });
}

// What a table's definition adds that could act: CHECK constraints other than the program's
// own ones of that table (ownSql, "" when it has no such table) and generated columns, or, for
// a table the program writes, the definition itself.
void TableDifferences(db::Database& database, const std::string& table, const std::string& sql,
                      const std::string& ownSql, bool written, std::vector<std::string>& phrases) {
    // Remembers the phrase count, so the last test can see whether this table added anything.
    const size_t before = phrases.size();
    const std::vector<std::string> mine = CheckClauses(ownSql);
    // A clause counts as own only when its collapsed text equals one of the own table's; at most
    // one CHECK phrase per table, however many differ.
    for (const std::string& clause : CheckClauses(sql)) {
        if (std::find(mine.begin(), mine.end(), clause) != mine.end()) continue;
        phrases.push_back("a CHECK constraint in table " + table);
        break;
    }
    for (const std::string& column : GeneratedColumns(database, table))
        phrases.push_back("the generated column " + column + " of table " + table);
    // A written table must match exactly, so a differing text with no CHECK or generated column to
    // show for it is still named.
    if (phrases.size() == before && written)
        phrases.push_back("a definition of table " + table + " other than Karvel's");
}

}  // namespace

std::vector<std::string> CheckClauses(const std::string& sql) {
    std::vector<std::string> clauses;
    size_t i = 0;
    size_t checkAt = std::string::npos;  // where the CHECK being read began
    int depth = 0;                       // parentheses open since then
    auto skipTo = [&](const std::string& end) {
        const size_t at = sql.find(end, i);
        i = at == std::string::npos ? sql.size() : at + end.size();
    };
    // Quoted parts, bracketed names and comments are skipped whole, so a CHECK inside them is not
    // read; whole words are consumed, so "CHECKED" is no CHECK.
    while (i < sql.size()) {
        const char c = sql[i];
        if (c == '\'' || c == '"' || c == '`') {
            ++i;
            skipTo(std::string(1, c));  // a doubled quote reads as two quoted parts
        } else if (c == '[') {
            ++i;
            skipTo("]");
        } else if (sql.compare(i, 2, "--") == 0) {
            skipTo("\n");
        } else if (sql.compare(i, 2, "/*") == 0) {
            skipTo("*/");
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            const size_t start = i;
            while (i < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[i])) ||
                                      sql[i] == '_' || sql[i] == '$'))
                ++i;
            // A CHECK met while another is still open is part of that expression and starts
            // nothing.
            if (checkAt == std::string::npos &&
                vb::EqualsNoCase(sql.substr(start, i - start), "CHECK")) {
                checkAt = start;
                depth = 0;
            }
        } else {
            ++i;
            if (checkAt == std::string::npos) continue;
            // Parentheses count only after CHECK; the clause ends where they close again, so
            // "CONSTRAINT c CHECK (a > (b))" gives "CHECK (a > (b))" without the constraint's
            // name.
            if (c == '(') ++depth;
            if (c == ')' && --depth == 0) {
                clauses.push_back(Collapsed(sql.substr(checkAt, i - checkAt)));
                checkAt = std::string::npos;
            }
        }
    }
    // A CHECK whose expression does not close still counts as one.
    if (checkAt != std::string::npos) clauses.push_back(Collapsed(sql.substr(checkAt)));
    return clauses;
}

bool HasCheckConstraint(const std::string& sql) {
    return !CheckClauses(sql).empty();
}

std::vector<std::string> GeneratedColumns(db::Database& database, const std::string& table) {
    std::vector<std::string> columns;
    db::Statement st(database.Handle(), "SELECT name, hidden FROM pragma_table_xinfo(?1)");
    st.Bind(1, vb::Variant(table));
    while (st.Step()) {
        // In table_xinfo, hidden values 2 and 3 mark generated columns, virtual and stored.
        const double hidden = st.Column(1).toDoubleOr(0);
        if (hidden == 2 || hidden == 3) columns.push_back(st.Column(0).toString());
    }
    return columns;
}

std::vector<std::string> DefinitionsUnlikeOwn(db::Database& database, const OwnDefinitions& own) {
    const std::map<std::string, std::string>& objects = OwnObjects(own.sql);
    auto ownSql = [&](const std::string& type, const std::string& name) -> const std::string* {
        const auto found = objects.find(Key(type, name));
        return found == objects.end() ? nullptr : &found->second;
    };
    std::vector<std::string> phrases;
    db::Statement st(database.Handle(),
                     "SELECT type, name, tbl_name, sql FROM sqlite_master WHERE sql IS NOT NULL "
                     "AND lower(substr(name, 1, 7)) <> 'sqlite_' ORDER BY rowid");
    while (st.Step()) {
        const std::string type = st.Column(0).toString(), name = st.Column(1).toString();
        const std::string table = st.Column(2).toString(), sql = st.Column(3).toString();
        const std::string* mine = ownSql(type, name);
        // An object identical to the own one is skipped entirely, generated columns included, as
        // the own definition then has them too.
        if (mine && *mine == Collapsed(sql)) continue;
        if (type == "trigger" || type == "view") {
            if (own.namesCode) phrases.push_back("the " + type + " " + name);
        } else if (type == "table") {
            // A table the own SQL lacks is compared against "", so every CHECK in it is foreign.
            TableDifferences(database, name, sql, mine ? *mine : std::string(),
                             IsWritten(own, objects, name), phrases);
        } else if (type == "index" && IsWritten(own, objects, table)) {
            phrases.push_back("the index " + name + " of table " + table);
        }
    }
    return phrases;
}

std::string JoinPhrases(const std::vector<std::string>& phrases) {
    std::string text;
    // E.g. {"a", "b"} gives "a, b"; no phrases give "".
    for (const std::string& phrase : phrases) text += (text.empty() ? "" : ", ") + phrase;
    return text;
}

}  // namespace kv::common
