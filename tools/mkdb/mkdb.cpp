// mkdb: builds a SQLite database file from SQL text files.
//
//   mkdb [--attach ALIAS=PATH]... OUTPUT FILE.sql...
//
// The files are applied in the order given, inside one transaction, to a fresh database. Each
// --attach names another database that the SQL may read as ALIAS.Table. The result is
// written to a temporary file beside OUTPUT and renamed over it only when every statement
// succeeded; on failure the file, line and SQLite error are printed and OUTPUT is left alone.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Filled by parseArgs: attach pairs keep command-line order, output is the first argument not
// taken by --attach, and files are all later ones.
struct Options {
    std::vector<std::pair<std::string, std::string>> attach;  // alias, path
    std::string output;
    std::vector<std::string> files;
};

void usage() {
    std::cerr << "usage: mkdb [--attach ALIAS=PATH]... OUTPUT FILE.sql...\n";
}

// --attach may appear anywhere and splits its value at the first '=', so ref=a=b.db gives alias
// ref and path a=b.db. An empty alias or path fails, as does a trailing --attach, or a command
// line without an output and at least one SQL file.
bool parseArgs(int argc, char** argv, Options& opt) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--attach") {
            if (++i >= argc) return false;
            std::string attachArg = argv[i];
            auto eq = attachArg.find('=');
            if (eq == std::string::npos || eq == 0 || eq + 1 == attachArg.size()) return false;
            opt.attach.emplace_back(attachArg.substr(0, eq), attachArg.substr(eq + 1));
        } else if (opt.output.empty()) {
            opt.output = a;
        } else {
            opt.files.push_back(a);
        }
    }
    return !opt.output.empty() && !opt.files.empty();
}

bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

int lineOf(const std::string& text, size_t offset) {
    int line = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i)
        if (text[i] == '\n') ++line;
    return line;
}

// Runs every statement of one file; reports file:line and the SQLite error on failure.
bool runFile(sqlite3* db, const std::string& path) {
    std::string text;
    if (!readFile(path, text)) {
        std::cerr << "mkdb: cannot read " << path << "\n";
        return false;
    }
    const char* begin = text.c_str();
    const char* rest = begin;
    while (*rest) {
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        // Skip leading blanks so the reported line is that of the statement itself.
        while (*rest == ' ' || *rest == '\t' || *rest == '\r' || *rest == '\n') ++rest;
        if (!*rest) break;
        size_t start = static_cast<size_t>(rest - begin);
        // Compiles only the first statement in rest and points tail just past it; a remainder of
        // comments alone yields no statement and rc OK.
        int rc = sqlite3_prepare_v2(db, rest, -1, &stmt, &tail);
        if (rc == SQLITE_OK && stmt) {
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            }
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        if (rc != SQLITE_OK) {
            // The offset counts from rest, where this statement was handed to SQLite, so adding
            // start makes it an offset into the whole file; -1 falls back to the statement's first
            // line.
            int off = sqlite3_error_offset(db);
            size_t at = off >= 0 ? start + static_cast<size_t>(off) : start;
            std::cerr << path << ":" << lineOf(text, at) << ": error: " << sqlite3_errmsg(db)
                      << "\n";
            sqlite3_finalize(stmt);
            return false;
        }
        sqlite3_finalize(stmt);
        // A prepare that consumed nothing would repeat forever, so the loop ends there.
        if (!tail || tail == rest) break;
        rest = tail;
    }
    return true;
}

bool exec(sqlite3* db, const std::string& sql, const std::string& what) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::cerr << "mkdb: " << what << ": " << (err ? err : sqlite3_errmsg(db)) << "\n";
        sqlite3_free(err);
        return false;
    }
    return true;
}

// Binds a to ?1 and, when b is non-empty, b to ?2: ATTACH passes path and alias, DETACH only the
// alias. Success means the single step reports SQLITE_DONE.
bool bindExec(sqlite3* db, const char* sql, const std::string& a, const std::string& b,
              const std::string& what) {
    sqlite3_stmt* stmt = nullptr;
    bool ok = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_bind_text(stmt, 1, a.c_str(), -1, SQLITE_TRANSIENT);
        if (!b.empty()) sqlite3_bind_text(stmt, 2, b.c_str(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(stmt) == SQLITE_DONE;
    }
    if (!ok) std::cerr << "mkdb: " << what << ": " << sqlite3_errmsg(db) << "\n";
    sqlite3_finalize(stmt);
    return ok;
}

// SQLite refuses ATTACH and DETACH inside a transaction, so attachments come before BEGIN and are
// detached after COMMIT. A failure skips every later step; closing with the transaction still open
// discards the files' changes, and main deletes the temporary file anyway.
bool build(const Options& opt, const std::string& tmp) {
    sqlite3* db = nullptr;
    // The handle may be allocated even when opening fails, so it is closed on that path too.
    if (sqlite3_open_v2(tmp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        std::cerr << "mkdb: cannot create " << tmp << ": " << sqlite3_errmsg(db) << "\n";
        sqlite3_close(db);
        return false;
    }
    bool ok = true;
    for (const auto& [alias, path] : opt.attach) {
        // ATTACH would create an empty database for a missing path, so anything but an existing
        // regular file is refused first.
        if (!std::filesystem::is_regular_file(path)) {
            std::cerr << "mkdb: attached database " << path << " does not exist\n";
            ok = false;
            break;
        }
        if (!bindExec(db, "ATTACH DATABASE ?1 AS ?2", path, alias, "attach " + path)) {
            ok = false;
            break;
        }
    }
    ok = ok && exec(db, "BEGIN", "begin");
    for (size_t i = 0; ok && i < opt.files.size(); ++i) ok = runFile(db, opt.files[i]);
    ok = ok && exec(db, "COMMIT", "commit");
    for (const auto& a : opt.attach) {
        if (!ok) break;
        ok = bindExec(db, "DETACH DATABASE ?1", a.first, "", "detach " + a.first);
    }
    if (sqlite3_close(db) != SQLITE_OK) {
        std::cerr << "mkdb: closing " << tmp << " failed\n";
        ok = false;
    }
    return ok;
}

}  // namespace

// Exit status 2 means a bad command line, 1 a failed build or rename, 0 that OUTPUT was replaced.
int main(int argc, char** argv) {
    Options opt;
    if (!parseArgs(argc, argv, opt)) {
        usage();
        return 2;
    }
    namespace fs = std::filesystem;
    // Beside OUTPUT in the same folder, so out.db becomes out.db.mkdb-tmp and the final rename
    // stays within one filesystem.
    const std::string tmp = opt.output + ".mkdb-tmp";
    std::error_code ec;
    // Removes a leftover from an earlier run so the build starts from an empty file; the error
    // code absorbs the case where none exists.
    fs::remove(tmp, ec);
    if (!build(opt, tmp)) {
        fs::remove(tmp, ec);
        std::cerr << "mkdb: " << opt.output << " not written\n";
        return 1;
    }
    fs::rename(tmp, opt.output, ec);
    if (ec) {
        std::cerr << "mkdb: cannot replace " << opt.output << ": " << ec.message() << "\n";
        fs::remove(tmp, ec);
        return 1;
    }
    return 0;
}
