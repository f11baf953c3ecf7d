#include "platform/sys/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/sys/replace_file.h"

namespace kv::sys {

namespace {

constexpr const char* kNotFound = "File not found";

// What a file of this mode is, said against what was wanted ("a file" or "a folder").
std::string ModeReason(mode_t mode, const char* wanted = "a file") {
    const std::string tail = std::string(", not ") + wanted;
    if (S_ISREG(mode)) return "It is a file" + tail;
    if (S_ISDIR(mode)) return "It is a folder" + tail;
    if (S_ISFIFO(mode)) return "It is a named pipe (FIFO)" + tail;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "It is a device" + tail;
    if (S_ISSOCK(mode)) return "It is a socket" + tail;
    return std::string("It is not ") + wanted;
}

// ModeReason for a wanted file: "" for a regular file.
std::string FileModeReason(mode_t mode) {
    return S_ISREG(mode) ? "" : ModeReason(mode);
}

// A missing file that is a symbolic link names where it leads; "" when path is no link.
std::string DanglingLinkReason(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return "";
    std::vector<char> target(4096);
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size() - 1);
    if (n < 0) return "It is a symbolic link to a file that does not exist";
    return "It is a symbolic link to " + std::string(target.data(), static_cast<size_t>(n)) +
           ", which does not exist";
}

// The user's words for an OS error of opening path.
std::string ErrorReason(int code, const std::string& path) {
    switch (code) {
        case ENOENT: {
            const std::string link = DanglingLinkReason(path);
            return link.empty() ? kNotFound : link;
        }
        case ENOTDIR:
            return "Path not found";
        case ELOOP:
            return "The path leads round a loop of symbolic links";
        case EACCES:
            return "Permission denied";
        case ENAMETOOLONG:
            return "The name is too long";
        default:
            return std::string("The file cannot be read (") + std::strerror(code) + ")";
    }
}

// True when nothing at all stands at path, not even a link.
bool NothingAt(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

[[noreturn]] void Refuse(const std::string& path, const std::string& reason) {
    throw RegularFileError(path, reason, reason == kNotFound && NothingAt(path));
}

}  // namespace

std::string NotRegularFileReason(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return ErrorReason(errno, path);
    return FileModeReason(st.st_mode);
}

std::string NotFolderReason(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        const std::string reason = ErrorReason(errno, path);
        return reason == kNotFound ? "Folder not found" : reason;
    }
    return S_ISDIR(st.st_mode) ? "" : ModeReason(st.st_mode, "a folder");
}

RegularFileError::RegularFileError(const std::string& path, const std::string& reason, bool missing)
    : std::runtime_error(path + ": " + reason), path_(path), reason_(reason), missing_(missing) {}

int OpenRegularFile(const std::string& path) {
    if (const std::string reason = NotRegularFileReason(path); !reason.empty())
        Refuse(path, reason);
    // Never waits, so that a pipe put here since the check cannot block; the descriptor is what
    // was opened, whatever the name names by now.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) Refuse(path, ErrorReason(errno, path));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) Refuse(path, ErrorReason(errno, path));
    if (const std::string reason = FileModeReason(st.st_mode); !reason.empty())
        Refuse(path, reason);
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        Refuse(path, ErrorReason(errno, path));
    return fd.release();
}

std::string ReadRegularFile(const std::string& path, size_t maxBytes) {
    const Fd fd(OpenRegularFile(path));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) Refuse(path, ErrorReason(errno, path));
    const std::string tooLarge = "It is larger than " + SizeText(maxBytes);
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) Refuse(path, tooLarge);
    std::string bytes;
    bytes.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Refuse(path, ErrorReason(errno, path));
        if (n == 0) return bytes;
        // A file that grows while it is read is held to the limit too.
        if (static_cast<size_t>(n) > maxBytes - bytes.size()) Refuse(path, tooLarge);
        bytes.append(buffer, static_cast<size_t>(n));
    }
}

std::string SizeText(size_t bytes) {
    constexpr size_t kKilo = 1024;
    if (bytes != 0 && bytes % (kKilo * kKilo) == 0)
        return std::to_string(bytes / (kKilo * kKilo)) + " MB";
    if (bytes != 0 && bytes % kKilo == 0) return std::to_string(bytes / kKilo) + " KB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace kv::sys
