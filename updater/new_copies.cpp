/*
 * Vets the new copies before they replace installed files, and compares files byte for byte.
 * ProgramFileProblem reads at most four bytes and accepts a native program signature or "#!".
 * ProgramDatabaseProblem opens the file read-only as untrusted input, runs the database's
 * integrity check and then the program database's own schema check. It closes the database
 * whatever the verdict. SameContents streams both files in 64 KiB blocks and stops at the first
 * difference.
 */
#include "updater/new_copies.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

#include "common/program_database.h"
#include "platform/db/database.h"
#include "platform/vb/skip_failure.h"

namespace kv::updater {

namespace {

constexpr char kNativeProgram[] =
    "\x7f"
    "ELF";
constexpr char kScript[] = "#!";

bool StartsWith(const std::string& text, const char* head) {
    // rfind anchored at 0 only matches at the start, so "x#!" does not pass as a script.
    return text.rfind(head, 0) == 0;
}

}  // namespace

std::optional<std::string> ProgramFileProblem(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return "The new program file " + path + " cannot be read (" + std::strerror(errno) + ").";
    }
    // Four bytes cover the longer signature; a shorter file is resized to what was read, so a
    // two-byte "#!" file still passes as a script.
    std::string head(4, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // bad() is tested rather than fail(), because a file shorter than four bytes sets failbit and
    // eofbit, and that is not an error.
    if (in.bad()) return "The new program file " + path + " cannot be read.";
    head.resize(static_cast<size_t>(in.gcount()));
    if (head.empty()) return "The new program file " + path + " is empty.";
    if (!StartsWith(head, kNativeProgram) && !StartsWith(head, kScript)) {
        return "The new program file " + path + " is not a program.";
    }
    return std::nullopt;
}

std::optional<std::string> ProgramDatabaseProblem(const std::string& path) {
    const std::string which = "The new program database file " + path;
    std::shared_ptr<db::Database> database;
    try {
        db::Database::Options options;
        options.readOnly = true;
        options.untrusted = true;
        database = db::Database::Open(path, options);
    } catch (const vb::VbError& e) {
        return which + " is not a database (" + e.description() + ").";
    }
    std::optional<std::string> problem;
    try {
        // integrity_check(1) stops after the first problem and returns the single text "ok" when
        // it finds none, so any other value, or one that is not text, means damage.
        const vb::Variant verdict = database->Scalar("PRAGMA integrity_check(1)");
        if (!verdict.isText() || verdict.text() != "ok") {
            problem = which + " is damaged.";
        } else if (const std::string fault = common::ProgramDatabaseFault(*database);
                   !fault.empty()) {
            problem = which + " " + fault + ".";
        }
    } catch (const vb::VbError& e) {
        problem = which + " is damaged (" + e.description() + ").";
    }
    // The database is closed after the verdict is set, whether or not a problem was found.
    vb::SkipFailure("close a checked program database", [&] { database->Close(); });
    return problem;
}

bool SameContents(const std::string& a, const std::string& b) {
    std::ifstream first(a, std::ios::binary), second(b, std::ios::binary);
    if (!first || !second) return false;
    std::vector<char> x(1 << 16), y(1 << 16);
    for (;;) {
        first.read(x.data(), static_cast<std::streamsize>(x.size()));
        second.read(y.data(), static_cast<std::streamsize>(y.size()));
        // Different block lengths mean different file sizes, so the files differ even when the
        // read prefixes match.
        if (first.gcount() != second.gcount() || first.bad() || second.bad()) return false;
        if (std::memcmp(x.data(), y.data(), static_cast<size_t>(first.gcount())) != 0) {
            return false;
        }
        // For example, two 70000-byte files read 65536 bytes each and then 4464 bytes each, and
        // only then are both at end of file, which gives true; two empty files give true on the
        // first pass.
        if (first.gcount() == 0 || first.eof() || second.eof()) return first.eof() && second.eof();
    }
}

}  // namespace kv::updater
