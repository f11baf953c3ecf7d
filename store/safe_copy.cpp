/*
 * Copies a file, or writes contents held in memory, to a target through a temporary file beside it
 * that is then renamed over the target, and turns the file layer's sys::FileReplaceError into the
 * program's numbered vb::VbError. CopyFileSafely resolves the target's links first, refuses a
 * read-only regular target, fills the temporary, runs the caller's hook on it and only then
 * renames. Every file-layer step runs inside Mapped, so each failure reaches ThrowErrno, and Of
 * turns the store's Durability into the file layer's.
 */
#include "store/safe_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/sys/replace_file.h"
#include "platform/vb/vb_error.h"

namespace kv::store {

namespace {

// source decides what a missing entry means: ENOENT while opening the source gives FileNotFound,
// while working beside the target gives PathNotFound.
[[noreturn]] void ThrowErrno(int e, bool source) {
    switch (e) {
        case ENOENT:
        case ENOTDIR:
            if (source) throw vb::VbError(vb::err::FileNotFound, "File not found");
            throw vb::VbError(vb::err::PathNotFound, "Path not found");
        case EACCES:
        case EPERM:
        case EROFS:
            throw vb::VbError(vb::err::PermissionDenied, "Permission denied");
        case ENOSPC:
        case EDQUOT:
            throw vb::VbError(61, "Disk full");
        case ELOOP:
            throw vb::VbError(75, "Path/File access error (too many symbolic links)");
        default:
            // Any other errno is reported under 75, with the system's own text in the message.
            throw vb::VbError(75, std::string("Path/File access error (") + std::strerror(e) + ")");
    }
}

// Runs a step of the file layer, its failures turned into the program's error numbers.
template <typename F>
auto Mapped(F&& step) {
    // Only FileReplaceError is translated and other exceptions pass on unchanged; as ThrowErrno
    // never returns, the catch path needs no value of the step's return type.
    try {
        return step();
    } catch (const sys::FileReplaceError& e) {
        ThrowErrno(e.code(), e.source());
    }
}

// Any value other than Durable maps to Scratch.
sys::Durability Of(Durability d) {
    return d == Durability::Durable ? sys::Durability::Durable : sys::Durability::Scratch;
}

// A file that may not be written is refused, as writing into it would be; the rename would
// otherwise replace it. A file without any write permission counts as read-only also for the
// superuser, whom the permission bits do not stop.
void RefuseReadOnlyTarget(const std::string& to) {
    struct stat st {};
    // A missing target or one that is not a regular file is not refused here.
    if (::stat(to.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    if ((st.st_mode & 0222) == 0) ThrowErrno(EACCES, false);
    // errno from access goes through the target mapping, so EROFS on a read-only filesystem also
    // becomes PermissionDenied.
    if (::access(to.c_str(), W_OK) != 0) ThrowErrno(errno, false);
}

}  // namespace

std::string CopyToTemporary(const std::string& from, const std::string& beside,
                            Durability durability) {
    // The source is opened once and its descriptor is handed to the copy callback, so the file
    // checked by fstat is the one read.
    sys::Fd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) ThrowErrno(errno, true);
    struct stat st {};
    if (::fstat(in.get(), &st) != 0) ThrowErrno(errno, true);
    // A directory or device opens but is reported as a missing source.
    if (!S_ISREG(st.st_mode)) throw vb::VbError(vb::err::FileNotFound, "File not found");
    return Mapped([&] {
        return sys::WriteTemporaryBeside(
            beside, [&](int out) { sys::CopyAllTo(in.get(), from, out, beside); }, Of(durability));
    });
}

std::string WriteToTemporary(std::string_view contents, const std::string& beside,
                             Durability durability) {
    return Mapped([&] {
        return sys::WriteTemporaryBeside(
            beside,
            [&](int out) { sys::WriteAllTo(out, contents.data(), contents.size(), beside); },
            Of(durability));
    });
}

void ReplaceWithTemporary(const std::string& temp, const std::string& to, Durability durability) {
    Mapped([&] { sys::RenameTemporaryOver(temp, to, Of(durability)); });
}

void RemoveTemporary(const std::string& temp) {
    // The result of unlink is ignored, so a temporary that is already gone raises nothing.
    if (!temp.empty()) ::unlink(temp.c_str());
}

void CopyFileSafely(const std::string& from, const std::string& toPath, Durability durability) {
    CopyFileSafely(from, toPath, durability, [](const std::string&) {});
}

void CopyFileSafely(const std::string& from, const std::string& toPath, Durability durability,
                    const std::function<void(const std::string& temp)>& beforeReplace) {
    // Links are resolved first so that the read-only check, the temporary's folder and the rename
    // all concern the final file, and the links themselves stay.
    const std::string to = Mapped([&] { return sys::FollowLinks(toPath); });
    RefuseReadOnlyTarget(to);
    const std::string temp = CopyToTemporary(from, to, durability);
    try {
        // A throw here comes before the rename, so the target keeps its old contents.
        beforeReplace(temp);
    } catch (...) {
        RemoveTemporary(temp);
        throw;
    }
    ReplaceWithTemporary(temp, to, durability);
}

}  // namespace kv::store
