#include "updater/karvel_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "common/files.h"
#include "platform/db/database.h"
#include "platform/sys/environment.h"
#include "platform/sys/replace_file.h"
#include "platform/vb/vb_error.h"
#include "updater/messages.h"
#include "updater/new_copies.h"

namespace kv::updater {

namespace {

vb::VbError FileError(int code, const std::string& path) {
    switch (code) {
        case ENOENT:
            return vb::VbError(vb::err::FileNotFound, "File not found: '" + path + "'");
        case ENOTDIR:
            return vb::VbError(vb::err::PathNotFound, "Path not found: '" + path + "'");
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY:
            return vb::VbError(vb::err::PermissionDenied, "Permission denied: '" + path + "'");
        case ENOSPC:
        case EDQUOT:
            return vb::VbError(61, "Disk full: '" + path + "'");
        default:
            return vb::VbError(
                75, "Path/File access error: '" + path + "' (" + std::strerror(code) + ")");
    }
}

// Closes a descriptor once.
struct Fd {
    int fd = -1;
    ~Fd() { Close(); }
    int Close() {
        int rc = 0;
        if (fd >= 0) rc = ::close(fd);
        fd = -1;
        return rc;
    }
};

}  // namespace

void SafeCopyFile(const std::string& sourcePath, const std::string& targetPath, bool program) {
    const std::string source = sys::NormalizePath(sourcePath);
    const std::string target = sys::NormalizePath(targetPath);

    Fd in;
    in.fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in.fd < 0) throw FileError(errno, source);
    struct stat sourceStat {};
    if (::fstat(in.fd, &sourceStat) != 0) throw FileError(errno, source);
    if (S_ISDIR(sourceStat.st_mode)) throw FileError(EISDIR, source);

    mode_t mode = sourceStat.st_mode & 07777;
    struct stat targetStat {};
    if (::stat(target.c_str(), &targetStat) == 0) {
        if (S_ISDIR(targetStat.st_mode)) throw FileError(EISDIR, target);
        mode = (targetStat.st_mode & 07777) | S_IWUSR;
    }
    // A program that cannot be run is none: whoever may read it may run it.
    if (program) mode |= (mode & (S_IRUSR | S_IRGRP | S_IROTH)) >> 2;

    try {
        sys::ReplaceFileSafely(
            target, [&](int out) { sys::CopyAllTo(in.fd, source, out, target); },
            sys::Durability::Durable, mode);
    } catch (const sys::FileReplaceError& e) {
        throw FileError(e.code(), e.path());
    }
}

namespace {

// One file of the installation and its new copy beside Felbrook.
struct Replacement {
    std::string installed, backup, newCopy;
    const char* what;  // "program file", "program database file"
    std::optional<std::string> (*problem)(const std::string&);
    bool program = false;  // the installed file is run
    bool present = false;  // both copies exist
};

// How a copy that is no file is named in a note: " was not found", or what stands there
// instead (a folder, a named pipe, a device), so that it is not taken for a missing file.
std::string Absence(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::status(path, ec).type() == std::filesystem::file_type::not_found)
        return " was not found";
    const std::string reason = common::NotAFileReason(path);
    if (reason.empty()) return " was not found";  // a hidden file does not count
    if (reason.rfind("It is ", 0) == 0) return reason.substr(2);
    return " cannot be used (" + reason + ")";
}

// A pair whose old or new copy is missing is left out, with a note.
bool Present(const Replacement& r, UpdateOutcome& outcome) {
    if (!common::FileExists(r.installed)) {
        outcome.notes.push_back("The " + std::string(r.what) + " " + r.installed +
                                Absence(r.installed) + ", so it was not replaced.");
        return false;
    }
    if (!common::FileExists(r.newCopy)) {
        outcome.notes.push_back("The new " + std::string(r.what) + " " + r.newCopy +
                                Absence(r.newCopy) + ", so the " + r.what + " was not replaced.");
        return false;
    }
    return true;
}

// Backs up the installed file and puts the new copy in its place. An installed file that
// already is the new copy (a run after an interrupted one) is neither backed up again, which
// would lose the older file the backup holds, nor copied. True when a file was copied.
bool Replace(const Replacement& r, const UpdateContext& context, int backedUpStep,
             UpdateOutcome& outcome) {
    if (SameContents(r.installed, r.newCopy)) {
        outcome.notes.push_back("The " + std::string(r.what) + " " + r.installed +
                                " already is the new one; it was left as it was.");
        return false;
    }
    SafeCopyFile(r.installed, r.backup);
    context.Step(backedUpStep);
    SafeCopyFile(r.newCopy, r.installed, r.program);
    return true;
}

// Why a copy cannot write target: something other than a file stands in its place, or its folder
// takes no new file (read-only, missing, not permitted); nullopt when the copy may go ahead. A
// temporary file is made and removed beside target, as the copy itself would.
std::optional<std::string> WriteProblem(const std::string& target) {
    std::error_code ec;
    if (std::filesystem::symlink_status(target, ec).type() == std::filesystem::file_type::directory)
        return "a folder stands in its place";
    try {
        const std::string probe = sys::WriteTemporaryBeside(
            target, [](int) {}, sys::Durability::Scratch, 0600);
        ::unlink(probe.c_str());
    } catch (const sys::FileReplaceError& e) {
        return "its folder " + GetFolderOfPath(vb::Variant(target)).toString() +
               " cannot be written (" + e.reason() + ")";
    }
    return std::nullopt;
}

// The first file a replacement writes that cannot be written (the installed file, else its
// backup), named with why.
void AddWriteProblems(const Replacement& r, std::vector<std::string>& problems) {
    if (auto why = WriteProblem(r.installed)) {
        problems.push_back("The " + std::string(r.what) + " " + r.installed +
                           " cannot be replaced: " + *why + ".");
    } else if (auto why = WriteProblem(r.backup)) {
        problems.push_back("The backup " + r.backup + " of the " + r.what +
                           " cannot be written: " + *why + ".");
    }
}

// Puts the previous program file back from its backup after a later step failed, so that the
// installation is the previous one as a whole. The text says which installation is left.
std::string PutBack(const Replacement& program, const Replacement& database) {
    try {
        SafeCopyFile(program.backup, program.installed, true);
    } catch (const vb::VbError& e) {
        return "The program file " + program.installed +
               " was replaced, and putting the previous one back failed as well (" +
               e.description() + "): the installation is half updated. Copy " + program.backup +
               " over " + program.installed + " to restore the previous program.";
    }
    return "The program file " + program.installed + " was put back from its backup " +
           program.backup + ", and the program database file " + database.installed +
           " was not replaced: the installation is the previous one. " + msg::kNothingReplaced;
}

// Opens the installed program database exclusively for the length of the update, so that a
// running Karvel, which holds it open, is found and no Karvel starts on a half-replaced
// installation. Karvel running adds a problem; a file that is missing or is no database is none
// of the update's concern (nullptr).
std::shared_ptr<db::Database> HoldInstalledDatabase(const std::string& path,
                                                    std::vector<std::string>& problems) {
    if (!common::FileExists(path)) return nullptr;
    try {
        db::Database::Options options;
        options.exclusive = true;
        options.readOnly = true;
        return db::Database::Open(path, options);
    } catch (const vb::VbError& e) {
        if (e.number() == vb::err::DatabaseLocked)
            problems.push_back(std::string(msg::kKarvelRunningHead) + path +
                               msg::kKarvelRunningTail);
        return nullptr;
    }
}

}  // namespace

UpdateOutcome UpdateKarvelFiles(const UpdateContext& context, const std::string& fileName) {
    UpdateOutcome outcome;

    context.Step(2);
    const std::string folder = GetFolderOfPath(vb::Variant(fileName)).toString();
    Replacement program{JoinPath(folder, kProgramFile),
                        JoinPath(folder, kProgramBackup),
                        JoinPath(context.programFolder, kProgramNew),
                        "program file",
                        &ProgramFileProblem,
                        true};
    Replacement database{JoinPath(folder, kProgramDatabase),
                         JoinPath(folder, kProgramDatabaseBackup),
                         JoinPath(context.programFolder, kProgramDatabaseNew),
                         "program database file", &ProgramDatabaseProblem};
    program.present = Present(program, outcome);
    database.present = Present(database, outcome);

    // Every new copy is checked before anything is replaced, so a wrong one replaces nothing;
    // so is whether Karvel runs, which holds its program database for the whole run.
    std::vector<std::string> problems;
    const std::shared_ptr<db::Database> held = HoldInstalledDatabase(database.installed, problems);
    for (const Replacement* r : {&program, &database}) {
        if (!r->present) continue;
        if (auto problem = r->problem(r->newCopy)) problems.push_back(*problem);
    }
    // So is every file the update writes, so that the installation is never left half updated
    // by a folder that takes no file.
    for (const Replacement* r : {&program, &database}) {
        if (r->present && !SameContents(r->installed, r->newCopy)) AddWriteProblems(*r, problems);
    }
    if (!problems.empty()) {
        outcome.failed = true;
        outcome.notes = problems;
        outcome.notes.push_back(msg::kNothingReplaced);
        return outcome;
    }

    bool programReplaced = false;
    if (program.present) {
        try {
            programReplaced = Replace(program, context, 3, outcome);
        } catch (const vb::VbError& e) {
            throw vb::VbError(e.number(), e.description() + msg::kLfCr + msg::kNothingReplaced);
        }
    }
    context.Step(4);

    if (database.present) {
        try {
            if (Replace(database, context, 5, outcome)) context.Step(7);
        } catch (const vb::VbError& e) {
            if (!programReplaced) throw;
            // The program was replaced already: it goes back, and the message says so.
            throw vb::VbError(e.number(),
                              e.description() + msg::kLfCr + PutBack(program, database));
        }
    }

    outcome.completed = program.present || database.present;
    if (!outcome.completed) outcome.notes.push_back(msg::kNothingReplaced);
    return outcome;
}

}  // namespace kv::updater
