#pragma once
// Translation of the Jet SQL dialect used in the program's query texts into SQLite SQL.
#include <string>
#include <string_view>
#include <vector>

namespace kv::db {

struct SqlToken {
    enum class Kind { Space, Word, Bracketed, String, QuotedName, Number, Param, Symbol };
    Kind kind;
    std::string text;
};

// Splits SQL text into tokens; joining the texts gives the input back.
std::vector<SqlToken> TokenizeSql(std::string_view sql);

// Rewrites Jet idioms: "Delete * From T" (and "Delete T.* From T") -> "DELETE FROM T",
// ISNULL(x) -> (x IS NULL), True/False -> -1/0, '&' concatenation -> '||', and in
// "Update T Set T.col = ..." the qualifier of the updated table is dropped. Like keeps its
// place: the database registers a like() function with Jet's wildcards.
std::string TranslateJetSql(std::string_view sql);

// For "SELECT <columns> FROM <one table> [WHERE ...] [ORDER BY ...]" without joins, grouping or
// DISTINCT: the table name and the offset just after the SELECT keyword. Otherwise empty.
struct SimpleSelect {
    std::string table;
    size_t afterSelect = 0;
};
bool ParseSimpleSelect(std::string_view sql, SimpleSelect& out);

// First keyword of a statement, upper case ("SELECT", "CREATE" ...).
std::string FirstKeyword(std::string_view sql);

}  // namespace kv::db
