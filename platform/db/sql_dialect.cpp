/*
 * Splits SQL text into tokens that join back to the exact input, then works on that token list in
 * three ways: it rewrites the source dialect into SQLite syntax, it recognises single-table
 * SELECTs, and it reads a statement's first keyword. TranslateJetSql marks tokens to drop in a
 * Context skip mask: the star of a DELETE, or the updated table's qualifier in an UPDATE.
 * Translate then walks the tokens, rewriting ISNULL calls, TRUE/FALSE and & and copying the rest
 * as written. Whitespace and comments both become Space tokens, so every scan steps over them with
 * NextSolid and PrevSolid.
 */
#include "platform/db/sql_dialect.h"

#include <cctype>

namespace kv::db {

namespace {

// Bytes 0x80 and above count as word characters, so multibyte UTF-8 identifiers stay inside one
// Word token.
bool IsWordStart(unsigned char c) {
    return std::isalpha(c) || c == '_' || c >= 0x80;
}
// Digits and '$' may continue a word but not start it, so "$x" is read as a parameter and "1a" as
// a number.
bool IsWordChar(unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80;
}

// Folds byte by byte with toupper; keyword checks rely on it, so "select" and "Select" both match
// "SELECT".
std::string Upper(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

// Only Word tokens match, so a bracketed or quoted name spelled like a keyword is never taken as
// one.
bool Is(const SqlToken& t, const char* upperWord) {
    return t.kind == SqlToken::Kind::Word && Upper(t.text) == upperWord;
}

bool IsSymbol(const SqlToken& t, const char* s) {
    return t.kind == SqlToken::Kind::Symbol && t.text == s;
}

// Any token that can spell an identifier: a bare word, a [bracketed] name, or a name in double
// quotes or backticks.
bool IsName(const SqlToken& t) {
    return t.kind == SqlToken::Kind::Word || t.kind == SqlToken::Kind::Bracketed ||
           t.kind == SqlToken::Kind::QuotedName;
}

// The name a Word, [Bracketed] or "Quoted" token stands for.
std::string NameOf(const SqlToken& t) {
    // Drops the surrounding brackets: "[Order Id]" gives "Order Id".
    if (t.kind == SqlToken::Kind::Bracketed) return t.text.substr(1, t.text.size() - 2);
    // Strips the outer quotes and folds each doubled quote to one: the text "a""b" gives a"b.
    if (t.kind == SqlToken::Kind::QuotedName) {
        std::string r;
        const char q = t.text[0];
        for (size_t i = 1; i + 1 < t.text.size(); ++i) {
            r += t.text[i];
            // Stepping over the second quote of a pair keeps it from being copied as well.
            if (t.text[i] == q && t.text[i + 1] == q) ++i;
        }
        return r;
    }
    return t.text;
}

// Index of the next non-space token at or after i (tokens.size() when none).
size_t NextSolid(const std::vector<SqlToken>& tokens, size_t i, size_t end) {
    while (i < end && tokens[i].kind == SqlToken::Kind::Space) ++i;
    return i;
}

// Index of the previous non-space token before i, or npos.
size_t PrevSolid(const std::vector<SqlToken>& tokens, size_t i, size_t begin) {
    while (i > begin) {
        --i;
        if (tokens[i].kind != SqlToken::Kind::Space) return i;
    }
    return std::string::npos;
}

// Matching ")" for the "(" at open, or npos.
size_t MatchingParen(const std::vector<SqlToken>& tokens, size_t open, size_t end) {
    // Counts every "(" and ")" from open onward; open must hold a "(" for depth to return to zero
    // at its partner. Parentheses inside strings belong to String tokens and are not counted.
    int depth = 0;
    for (size_t i = open; i < end; ++i) {
        if (IsSymbol(tokens[i], "(")) ++depth;
        if (IsSymbol(tokens[i], ")") && --depth == 0) return i;
    }
    return std::string::npos;
}

// Per-translation state: skip holds one flag per token, true for each token TranslateJetSql drops,
// and updateTable holds the upper-cased name of an UPDATE's table.
struct Context {
    std::vector<bool> skip;
    std::string updateTable;
};

// Emits tokens[begin, end) as text, honouring ctx.skip. It recurses into the inside of
// ISNULL(...), so an &, TRUE or nested ISNULL there is rewritten too: "ISNULL(a & b)" gives "(a ||
// b IS NULL)".
std::string Translate(const std::vector<SqlToken>& tokens, size_t begin, size_t end,
                      const Context& ctx) {
    std::string out;
    for (size_t i = begin; i < end; ++i) {
        if (ctx.skip[i]) continue;
        const SqlToken& t = tokens[i];
        if (Is(t, "ISNULL")) {
            // Only the call form is rewritten; a bare ISNULL, or one with no closing parenthesis,
            // falls through and is emitted unchanged.
            size_t open = NextSolid(tokens, i + 1, end);
            if (open < end && IsSymbol(tokens[open], "(")) {
                size_t close = MatchingParen(tokens, open, end);
                if (close != std::string::npos) {
                    out += '(';
                    out += Translate(tokens, open + 1, close, ctx);
                    out += " IS NULL)";
                    // Resumes after the ")" so the argument tokens are not emitted a second time.
                    i = close;
                    continue;
                }
            }
        }
        if (Is(t, "TRUE") || Is(t, "FALSE")) {
            // TRUE/FALSE become -1/0 only as bare literals. After a "." (t.True) they name a
            // column, and before "(" or "." they are a call or a qualifier; those cases are
            // emitted as written.
            size_t prev = PrevSolid(tokens, i, begin);
            size_t next = NextSolid(tokens, i + 1, end);
            bool qualified = prev != std::string::npos && IsSymbol(tokens[prev], ".");
            bool call = next < end && (IsSymbol(tokens[next], "(") || IsSymbol(tokens[next], "."));
            if (!qualified && !call) {
                out += Is(t, "TRUE") ? "-1" : "0";
                continue;
            }
        }
        // Each & Symbol becomes ||; an & inside a quoted string is part of a String token and
        // stays.
        if (IsSymbol(t, "&")) {
            out += "||";
            continue;
        }
        out += t.text;
    }
    return out;
}

}  // namespace

// Scans left to right. Each branch moves i past one token, and push copies sql[start, i), so no
// byte is lost or repeated. An unterminated quote, bracket or block comment runs to the end of the
// input.
std::vector<SqlToken> TokenizeSql(std::string_view sql) {
    std::vector<SqlToken> tokens;
    size_t i = 0;
    const size_t n = sql.size();
    // Must be called after i has moved past the token, since it copies from `from` up to the
    // current i.
    auto push = [&](SqlToken::Kind kind, size_t from) {
        tokens.push_back({kind, std::string(sql.substr(from, i - from))});
    };
    while (i < n) {
        const size_t start = i;
        const unsigned char c = static_cast<unsigned char>(sql[i]);
        if (std::isspace(c)) {
            while (i < n && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
            push(SqlToken::Kind::Space, start);
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            while (i < n && sql[i] != '\n') ++i;
            // A -- comment stops before its newline, which then starts the next Space token.
            push(SqlToken::Kind::Space, start);
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            size_t close = sql.find("*/", i + 2);
            i = close == std::string_view::npos ? n : close + 2;
            push(SqlToken::Kind::Space, start);
        } else if (c == '\'' || c == '"' || c == '`') {
            // A doubled quote character is an escape and stays inside the token, so 'it''s' is one
            // String. Single quotes make String tokens; double quotes and backticks make
            // QuotedName tokens.
            ++i;
            while (i < n) {
                if (static_cast<unsigned char>(sql[i]) == c) {
                    if (i + 1 < n && static_cast<unsigned char>(sql[i + 1]) == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            push(c == '\'' ? SqlToken::Kind::String : SqlToken::Kind::QuotedName, start);
        } else if (c == '[') {
            // Brackets have no escape; the first ']' ends the name.
            size_t close = sql.find(']', i);
            i = close == std::string_view::npos ? n : close + 1;
            push(SqlToken::Kind::Bracketed, start);
        } else if (IsWordStart(c)) {
            while (i < n && IsWordChar(static_cast<unsigned char>(sql[i]))) ++i;
            push(SqlToken::Kind::Word, start);
        } else if (std::isdigit(c) || (c == '.' && i + 1 < n &&
                                       std::isdigit(static_cast<unsigned char>(sql[i + 1])))) {
            // A number runs over letters, digits and dots, and over a sign only right after e or
            // E. So "1.5e-3" is one token, while "2-1" is three.
            while (i < n &&
                   (std::isalnum(static_cast<unsigned char>(sql[i])) || sql[i] == '.' ||
                    ((sql[i] == '+' || sql[i] == '-') && (sql[i - 1] == 'e' || sql[i - 1] == 'E'))))
                ++i;
            push(SqlToken::Kind::Number, start);
        } else if (c == '?') {
            // A ? with optional digits (? or ?3) is a positional parameter; :name, @name and $name
            // below are named ones.
            ++i;
            while (i < n && std::isdigit(static_cast<unsigned char>(sql[i]))) ++i;
            push(SqlToken::Kind::Param, start);
        } else if ((c == ':' || c == '@' || c == '$') && i + 1 < n &&
                   IsWordStart(static_cast<unsigned char>(sql[i + 1]))) {
            ++i;
            while (i < n && IsWordChar(static_cast<unsigned char>(sql[i]))) ++i;
            push(SqlToken::Kind::Param, start);
        } else {
            // Listed two-character operators are taken whole; any other byte, including ';' and
            // '(', becomes a one-character Symbol.
            static const char* const pairs[] = {"<>", "<=", ">=", "!=", "==", "||", "<<", ">>"};
            size_t len = 1;
            for (const char* p : pairs)
                if (sql.substr(i, 2) == p) len = 2;
            i += len;
            push(SqlToken::Kind::Symbol, start);
        }
    }
    return tokens;
}

// Only the first solid token picks a rewrite. DELETE and UPDATE get tokens masked before the
// common Translate pass; every other statement goes straight to it.
std::string TranslateJetSql(std::string_view sql) {
    const std::vector<SqlToken> tokens = TokenizeSql(sql);
    Context ctx;
    ctx.skip.assign(tokens.size(), false);
    const size_t end = tokens.size();
    const size_t first = NextSolid(tokens, 0, end);
    if (first < end && Is(tokens[first], "DELETE")) {
        // "Delete * From T" / "Delete T.* From T"
        size_t a = NextSolid(tokens, first + 1, end);
        // "Delete * From T" loses the * and the one space after it, giving "Delete From T".
        if (a < end && IsSymbol(tokens[a], "*")) {
            ctx.skip[a] = true;
            if (a + 1 < end && tokens[a + 1].kind == SqlToken::Kind::Space) ctx.skip[a + 1] = true;
        } else if (a < end && IsName(tokens[a])) {
            size_t dot = NextSolid(tokens, a + 1, end);
            size_t star = dot < end ? NextSolid(tokens, dot + 1, end) : end;
            if (dot < end && IsSymbol(tokens[dot], ".") && star < end &&
                IsSymbol(tokens[star], "*")) {
                // "Delete T.* From T" loses T, the dot, the star, the spaces between them, and one
                // Space after the star.
                for (size_t k = a; k <= star; ++k) ctx.skip[k] = true;
                if (star + 1 < end && tokens[star + 1].kind == SqlToken::Kind::Space)
                    ctx.skip[star + 1] = true;
            }
        }
    } else if (first < end && Is(tokens[first], "UPDATE")) {
        size_t name = NextSolid(tokens, first + 1, end);
        if (name < end && IsName(tokens[name])) {
            // Names are compared upper-cased, so [Items], Items and "items" all match.
            ctx.updateTable = Upper(NameOf(tokens[name]));
            // Drops each "T." that qualifies the updated table anywhere later in the statement:
            // "Update T Set T.x = T.y + 1" gives "Update T Set x = y + 1". The "." must follow the
            // name directly, with no space.
            for (size_t k = name + 1; k + 1 < end; ++k) {
                if (IsName(tokens[k]) && Upper(NameOf(tokens[k])) == ctx.updateTable &&
                    IsSymbol(tokens[k + 1], ".")) {
                    size_t prev = PrevSolid(tokens, k, 0);
                    // A name that itself follows a dot, as in db.T.x, belongs to a longer path and
                    // is kept.
                    if (prev != std::string::npos && IsSymbol(tokens[prev], ".")) continue;
                    ctx.skip[k] = ctx.skip[k + 1] = true;
                }
            }
        }
    }
    return Translate(tokens, 0, end, ctx);
}

// Accepts a SELECT over a single, optionally aliased table, where the table is followed only by
// WHERE, ORDER, LIMIT, ';' or the end. Anything else returns false and leaves out unchanged. For "
// select a from [Items] i where ..." the table is Items and afterSelect is 8.
bool ParseSimpleSelect(std::string_view sql, SimpleSelect& out) {
    const std::vector<SqlToken> tokens = TokenizeSql(sql);
    const size_t end = tokens.size();
    size_t i = NextSolid(tokens, 0, end);
    if (i >= end || !Is(tokens[i], "SELECT")) return false;
    size_t offset = 0;
    // Sums the lengths of the leading space and the SELECT token; this is a byte offset because
    // token texts join back to the input.
    for (size_t k = 0; k <= i; ++k) offset += tokens[k].text.size();
    // A refused word anywhere, even inside a subquery, rejects the statement. Only Word tokens are
    // checked, so a [Group] column passes.
    static const char* const refused[] = {"DISTINCT", "DISTINCTROW", "TOP",  "GROUP",
                                          "HAVING",   "UNION",       "JOIN", "INTERSECT",
                                          "EXCEPT",   "WINDOW",      "OVER"};
    static const char* const aggregates[] = {"COUNT", "SUM",   "AVG",          "MIN",
                                             "MAX",   "TOTAL", "GROUP_CONCAT", "FIRST",
                                             "LAST",  "STDEV", "VAR"};
    int depth = 0;
    size_t from = std::string::npos;
    for (size_t k = i + 1; k < end; ++k) {
        const SqlToken& t = tokens[k];
        if (IsSymbol(t, "(")) ++depth;
        if (IsSymbol(t, ")")) --depth;
        if (t.kind != SqlToken::Kind::Word) continue;
        for (const char* w : refused)
            if (Is(t, w)) return false;
        // Aggregates are refused only before FROM and only when called, so a column named Count,
        // or a MAX after FROM, is accepted.
        if (from == std::string::npos) {
            size_t next = NextSolid(tokens, k + 1, end);
            for (const char* w : aggregates)
                if (Is(t, w) && next < end && IsSymbol(tokens[next], "(")) return false;
        }
        // Only the first FROM at depth 0 counts; a FROM inside a parenthesised subquery in the
        // column list is passed over.
        if (depth == 0 && from == std::string::npos && Is(t, "FROM")) from = k;
    }
    if (from == std::string::npos) return false;
    size_t name = NextSolid(tokens, from + 1, end);
    if (name >= end || !IsName(tokens[name])) return false;
    size_t next = NextSolid(tokens, name + 1, end);
    auto endsClause = [&](size_t k) {
        return k >= end || IsSymbol(tokens[k], ";") || Is(tokens[k], "WHERE") ||
               Is(tokens[k], "ORDER") || Is(tokens[k], "LIMIT");
    };
    if (!endsClause(next)) {
        // An optional AS and one alias may follow the table; anything else there, such as a comma
        // for a second table, rejects the statement.
        if (Is(tokens[next], "AS")) next = NextSolid(tokens, next + 1, end);
        if (next >= end || !IsName(tokens[next])) return false;
        next = NextSolid(tokens, next + 1, end);
        if (!endsClause(next)) return false;
    }
    out.table = NameOf(tokens[name]);
    out.afterSelect = offset;
    return true;
}

// Returns the first solid token upper-cased if it is a Word, else empty. "(select 1)", an empty
// text and a comment-only text all give "".
std::string FirstKeyword(std::string_view sql) {
    for (const SqlToken& t : TokenizeSql(sql)) {
        if (t.kind == SqlToken::Kind::Space) continue;
        return t.kind == SqlToken::Kind::Word ? Upper(t.text) : std::string();
    }
    return {};
}

}  // namespace kv::db
