#include "updater/karvel_files.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "common/files.h"
#include "common/installation_update.h"
#include "platform/db/database.h"
#include "platform/sys/environment.h"
#include "platform/sys/replace_file.h"
#include "platform/vb/skip_failure.h"
#include "platform/vb/vb_error.h"
#include "updater/messages.h"
#include "updater/new_copies.h"
#include "updater/update_journal.h"

namespace kv::updater {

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

namespace {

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
    std::string name;  // in the installation folder, as the journal names it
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

// What the update does, written down before its first step and after each backup, so that a
// run after a killed one can finish it or put the previous files back.
struct Record {
    std::string folder;
    Journal journal;

    bool BackedUp(const Replacement& r) const {
        const JournalEntry* entry = journal.Find(r.name);
        return entry && entry->step == JournalStep::BackedUp;
    }
    void Set(const Replacement& r, JournalStep step) {
        journal.Set(r.name, step);
        WriteJournal(folder, journal);
    }
};

// Backs up the installed file and puts the new copy in its place. An installed file that
// already is the new copy (a run after an interrupted one) is neither backed up again, which
// would lose the older file the backup holds, nor copied; nor is one whose backup the
// interrupted update took already. True when a file was copied.
bool Replace(const Replacement& r, const UpdateContext& context, int backedUpStep,
             UpdateOutcome& outcome, Record& record) {
    if (SameContents(r.installed, r.newCopy)) {
        outcome.notes.push_back("The " + std::string(r.what) + " " + r.installed +
                                " already is the new one; it was left as it was.");
        return false;
    }
    if (!record.BackedUp(r)) {
        SafeCopyFile(r.installed, r.backup);
        record.Set(r, JournalStep::BackedUp);
    }
    context.Step(backedUpStep);
    SafeCopyFile(r.newCopy, r.installed, r.program);
    return true;
}

// Why the file itself may not be replaced by this user although its folder takes new files: it
// belongs to another user who does not let it be written (its owner could make it writable), or
// its folder is sticky and lets only a file's owner replace it. The superuser may do both.
std::optional<std::string> FileItselfProblem(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    const uid_t me = ::geteuid();
    if (me == 0 || st.st_uid == me) return std::nullopt;
    if (::access(path.c_str(), W_OK) != 0) {
        return std::string("the file belongs to another user and may not be written (") +
               std::strerror(errno) + ")";
    }
    const std::string folder = GetFolderOfPath(vb::Variant(path)).toString();
    struct stat dir {};
    if (::stat(folder.c_str(), &dir) == 0 && (dir.st_mode & S_ISVTX) && dir.st_uid != me)
        return "the file belongs to another user and its folder " + folder +
               " lets only a file's owner replace it";
    return std::nullopt;
}

// Why a copy cannot write target: something other than a file stands in its place, its folder
// takes no new file (read-only, missing, not permitted), or the file itself may not be replaced;
// nullopt when the copy may go ahead. A temporary file is made and removed beside target, as the
// copy itself would.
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
    return FileItselfProblem(target);
}

// A program database that opens read-only although it is no read-only file of this user's (a
// read-only file system, a file the system does not let this user write) cannot be replaced
// either. Its own read-only attribute is none of this: the copy makes the file writable.
std::optional<std::string> DatabaseWriteProblem(db::Database* held, const std::string& path) {
    if (!held || sqlite3_db_readonly(held->Handle(), "main") != 1) return std::nullopt;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && st.st_uid == ::geteuid() && !(st.st_mode & S_IWUSR))
        return std::nullopt;
    return "the file cannot be written (it opens read-only)";
}

// The first file a replacement writes that cannot be written (the installed file, else its
// backup), named with why.
void AddWriteProblems(const Replacement& r, db::Database* held,
                      std::vector<std::string>& problems) {
    std::optional<std::string> why = WriteProblem(r.installed);
    if (!why && !r.program) why = DatabaseWriteProblem(held, r.installed);
    if (why) {
        problems.push_back("The " + std::string(r.what) + " " + r.installed +
                           " cannot be replaced: " + *why + ".");
    } else if (auto backupWhy = WriteProblem(r.backup)) {
        problems.push_back("The backup " + r.backup + " of the " + r.what +
                           " cannot be written: " + *backupWhy + ".");
    }
}

// The first letter of text in the other case.
std::string Capitalized(std::string text) {
    if (!text.empty())
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}
std::string Uncapitalized(std::string text) {
    if (!text.empty())
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

// What putting the previous files back did: its text, and whether it failed.
struct PutBackResult {
    std::string text;
    bool failed = false;
};

// Puts back from its backup every file the update (this run's or an interrupted one's) has
// backed up and replaced, so that the installation is the previous one as a whole, and removes
// the journal. The text says which files were put back and which installation is left, "No
// file was replaced." when no file had to be put back; when putting back fails, how to restore,
// the journal being kept for the next run.
PutBackResult PutBack(const std::vector<const Replacement*>& files, const Record& record) {
    std::vector<std::string> parts;
    bool putBack = false;
    for (const Replacement* r : files) {
        if (!record.journal.Find(r->name)) continue;
        if (!record.BackedUp(*r) || SameContents(r->installed, r->backup)) {
            parts.push_back("the " + std::string(r->what) + " " + r->installed +
                            " was not replaced");
            continue;
        }
        try {
            SafeCopyFile(r->backup, r->installed, r->program);
        } catch (const vb::VbError& e) {
            return {"The " + std::string(r->what) + " " + r->installed +
                        " was replaced, and putting the previous one back failed as well (" +
                        e.description() + "): the installation is half updated. Copy " + r->backup +
                        " over " + r->installed + " to restore the previous " +
                        (r->program ? "program." : "program database."),
                    true};
        }
        parts.push_back("the " + std::string(r->what) + " " + r->installed +
                        " was put back from its backup " + r->backup);
        putBack = true;
    }
    vb::SkipFailure("remove the update journal", [&] { RemoveJournal(record.folder); });
    if (!putBack) return {msg::kNothingReplaced};
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : ", and ") + part;
    return {Capitalized(text) + ". " + msg::kInstallationPrevious};
}

// Opens the installed program database exclusively for the length of the update, so that a
// running Karvel, which holds it open, is found and no Karvel starts on a half-replaced
// installation. Karvel running adds a problem; a file that is missing or is no database is none
// of the update's concern (nullptr). It is opened for writing, which it is not given, so that a
// file that may not be written is found before anything is replaced.
std::shared_ptr<db::Database> HoldInstalledDatabase(const std::string& path,
                                                    std::vector<std::string>& problems) {
    if (!common::FileExists(path)) return nullptr;
    try {
        db::Database::Options options;
        options.exclusive = true;
        return db::Database::Open(path, options);
    } catch (const vb::VbError& e) {
        if (e.number() == vb::err::DatabaseLocked)
            problems.push_back(std::string(msg::kKarvelRunningHead) + path +
                               msg::kKarvelRunningTail);
        return nullptr;
    }
}

// Removes the temporary files that copies of a killed run left beside the files the update
// writes and beside its journal; the note says how many ("" for none).
std::string RemoveStaleTemporaries(const std::vector<std::string>& targets) {
    int removed = 0;
    for (const std::string& target : targets)
        removed += sys::RemoveStaleTemporariesByNameOf(target);
    if (removed == 0) return "";
    if (removed == 1) return msg::kTemporaryRemoved;
    return std::to_string(removed) + msg::kTemporariesRemovedTail;
}

// Every problem that keeps the update from starting: a new copy that cannot serve, a file or
// folder the update cannot write, the journal's folder included, so that the installation is
// never left half updated by a folder or a file that takes no new file.
std::vector<std::string> Problems(const std::vector<const Replacement*>& files, db::Database* held,
                                  const std::string& journal) {
    std::vector<std::string> problems;
    for (const Replacement* r : files) {
        if (!r->present) continue;
        if (auto problem = r->problem(r->newCopy)) problems.push_back(*problem);
    }
    bool work = false;
    for (const Replacement* r : files) {
        if (!r->present || SameContents(r->installed, r->newCopy)) continue;
        AddWriteProblems(*r, r->program ? nullptr : held, problems);
        work = true;
    }
    if (work && problems.empty()) {
        if (auto why = WriteProblem(journal))
            problems.push_back("The journal " + journal +
                               " of the update cannot be written: " + *why + ".");
    }
    return problems;
}

// True when every file an interrupted update set out to replace can be replaced now.
bool Finishable(const std::vector<const Replacement*>& files, const Journal& interrupted) {
    for (const Replacement* r : files) {
        if (interrupted.Find(r->name) && !r->present) return false;
    }
    return true;
}

// Replaces the files, each step written down in the journal first. A copy that fails ends the
// update: what was replaced (by this run or the interrupted one) is put back, and the message
// says which installation is left.
void ReplaceAll(const Replacement& program, const Replacement& database,
                const UpdateContext& context, UpdateOutcome& outcome, Record& record) {
    const std::vector<const Replacement*> files = {&program, &database};
    try {
        for (const Replacement* r : files) {
            if (r->present && !SameContents(r->installed, r->newCopy) &&
                !record.journal.Find(r->name))
                record.journal.Set(r->name, JournalStep::Planned);
        }
        if (!record.journal.entries.empty()) WriteJournal(record.folder, record.journal);
        if (program.present) Replace(program, context, 3, outcome, record);
        context.Step(4);
        if (database.present && Replace(database, context, 5, outcome, record)) context.Step(7);
    } catch (const vb::VbError& e) {
        throw vb::VbError(e.number(), e.description() + msg::kLfCr + PutBack(files, record).text);
    }
    vb::SkipFailure("remove the update journal", [&] { RemoveJournal(record.folder); });
}

// The outcome of a run that replaced nothing of its own: the problems that stopped it, then what
// became of an interrupted update (undone, unless Karvel runs on it) or "No file was replaced.".
void Refuse(UpdateOutcome& outcome, const std::vector<std::string>& problems, bool undo,
            const std::vector<const Replacement*>& files, const Record& record) {
    outcome.failed = true;
    if (!problems.empty()) outcome.notes = problems;
    if (!undo) {
        outcome.notes.push_back(msg::kNothingReplaced);
        return;
    }
    const PutBackResult result = PutBack(files, record);
    outcome.notes.push_back((result.failed ? msg::kInterruptedNotUndone : msg::kInterruptedUndone) +
                            Uncapitalized(result.text));
}

}  // namespace

UpdateOutcome UpdateKarvelFiles(const UpdateContext& context, const std::string& fileName) {
    UpdateOutcome outcome;

    context.Step(2);
    const std::string folder = GetFolderOfPath(vb::Variant(fileName)).toString();
    // Another Felbrook updating this installation holds its lock: nothing is checked or touched.
    common::UpdateLock lock;
    if (!lock.Take(folder)) {
        outcome.failed = true;
        outcome.notes.push_back(msg::kUpdateUnderWayHead + folder + msg::kUpdateUnderWayTail);
        return outcome;
    }
    Replacement program{kProgramFile,
                        JoinPath(folder, kProgramFile),
                        JoinPath(folder, kProgramBackup),
                        JoinPath(context.programFolder, kProgramNew),
                        "program file",
                        &ProgramFileProblem,
                        true};
    Replacement database{kProgramDatabase,
                         JoinPath(folder, kProgramDatabase),
                         JoinPath(folder, kProgramDatabaseBackup),
                         JoinPath(context.programFolder, kProgramDatabaseNew),
                         "program database file",
                         &ProgramDatabaseProblem};
    const std::vector<const Replacement*> files = {&program, &database};
    const std::string cleaned =
        RemoveStaleTemporaries({program.installed, program.backup, database.installed,
                                database.backup, JournalPath(folder)});
    const std::optional<Journal> interrupted = ReadJournal(folder);
    Record record{folder, interrupted.value_or(Journal{})};
    program.present = Present(program, outcome);
    database.present = Present(database, outcome);

    // Karvel running holds its program database for the whole run: then nothing is touched, not
    // even an interrupted update's files. Else every new copy is checked before anything is
    // replaced, and every file the update writes; an interrupted update that cannot be finished
    // is undone.
    std::vector<std::string> problems;
    const std::shared_ptr<db::Database> held = HoldInstalledDatabase(database.installed, problems);
    if (!problems.empty()) {
        Refuse(outcome, problems, false, files, record);
    } else if (problems = Problems(files, held.get(), JournalPath(folder));
               !problems.empty() || (interrupted && !Finishable(files, *interrupted))) {
        Refuse(outcome, problems, interrupted.has_value(), files, record);
    } else {
        ReplaceAll(program, database, context, outcome, record);
        outcome.completed = program.present || database.present || interrupted.has_value();
        if (interrupted) outcome.notes.push_back(msg::kInterruptedFinished);
        if (!outcome.completed) outcome.notes.push_back(msg::kNothingReplaced);
    }
    if (!cleaned.empty()) outcome.notes.insert(outcome.notes.begin(), cleaned);
    return outcome;
}

}  // namespace kv::updater
