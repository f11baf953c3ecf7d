#include "store/safe_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/vb/vb_error.h"

namespace kv::store {

namespace {

namespace fs = std::filesystem;

// Temporary files are named "<target><kTempMarker>XXXXXX" (six characters from mkstemp).
constexpr char kTempMarker[] = ".kvtmp-";
constexpr size_t kTempRandom = 6;

// Taken when the program starts: a temporary file written before then belongs to a copy that
// was killed part-way, never to one still running in this program.
const fs::file_time_type kProgramStart = fs::file_time_type::clock::now();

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
            throw vb::VbError(75, std::string("Path/File access error (") + std::strerror(e) + ")");
    }
}

class Fd {
  public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now and reports the result (a failed close can mean lost data).
    int close() {
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc;
    }

  private:
    int fd_;
};

std::string ParentFolder(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

void WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(errno, false);
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
}

mode_t NewFileMode(const std::string& to) {
    struct stat st {};
    if (::stat(to.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The file a path finally names: symbolic links are followed (also to a target that does not
// exist yet), so that a copy replaces the real file and leaves the links in place.
std::string FollowLinks(const std::string& path) {
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        std::vector<char> buffer(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(current.c_str(), buffer.data(), buffer.size());
        if (n < 0) ThrowErrno(errno, false);
        const std::string link(buffer.data(), static_cast<size_t>(n));
        current = !link.empty() && link[0] == '/' ? link : ParentFolder(current) + "/" + link;
    }
    ThrowErrno(ELOOP, false);
}

// A file that may not be written is refused, as writing into it would be; the rename would
// otherwise replace it. A file without any write permission counts as read-only also for the
// superuser, whom the permission bits do not stop.
void RefuseReadOnlyTarget(const std::string& to) {
    struct stat st {};
    if (::stat(to.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    if ((st.st_mode & 0222) == 0) ThrowErrno(EACCES, false);
    if (::access(to.c_str(), W_OK) != 0) ThrowErrno(errno, false);
}

bool IsTemporaryName(const std::string& name) {
    const size_t marker = name.rfind(kTempMarker);
    return marker != std::string::npos && marker > 0 &&
           name.size() == marker + sizeof kTempMarker - 1 + kTempRandom;
}

// Removes temporary files of copies into folder that were killed part-way.
void RemoveStaleTemporaries(const std::string& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        if (!IsTemporaryName(it->path().filename().string())) continue;
        if (!it->is_regular_file(fileEc) || it->is_symlink(fileEc)) continue;
        const auto written = it->last_write_time(fileEc);
        if (!fileEc && written < kProgramStart) fs::remove(it->path(), fileEc);
    }
}

}  // namespace

std::string CopyToTemporary(const std::string& from, const std::string& beside,
                            Durability durability) {
    Fd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) ThrowErrno(errno, true);
    struct stat st {};
    if (::fstat(in.get(), &st) != 0) ThrowErrno(errno, true);
    if (!S_ISREG(st.st_mode)) throw vb::VbError(vb::err::FileNotFound, "File not found");

    RemoveStaleTemporaries(ParentFolder(beside));
    std::vector<char> name(beside.begin(), beside.end());
    name.insert(name.end(), kTempMarker, kTempMarker + sizeof kTempMarker - 1);
    name.insert(name.end(), kTempRandom, 'X');
    name.push_back('\0');
    const mode_t mode = NewFileMode(beside);
    Fd out(::mkstemp(name.data()));
    if (out.get() < 0) ThrowErrno(errno, false);
    const std::string temp(name.data());
    try {
        ::fchmod(out.get(), mode);
        std::vector<char> buffer(1 << 16);
        for (;;) {
            const ssize_t n = ::read(in.get(), buffer.data(), buffer.size());
            if (n < 0) {
                if (errno == EINTR) continue;
                ThrowErrno(errno, true);
            }
            if (n == 0) break;
            WriteAll(out.get(), buffer.data(), static_cast<size_t>(n));
        }
        if (durability == Durability::Durable && ::fsync(out.get()) != 0) {
            ThrowErrno(errno, false);
        }
        if (out.close() != 0) ThrowErrno(errno, false);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    return temp;
}

void ReplaceWithTemporary(const std::string& temp, const std::string& to, Durability durability) {
    if (::rename(temp.c_str(), to.c_str()) != 0) {
        const int e = errno;
        ::unlink(temp.c_str());
        ThrowErrno(e, false);
    }
    if (durability == Durability::Scratch) return;
    // Make the rename itself durable.
    Fd dir(::open(ParentFolder(to).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

void RemoveTemporary(const std::string& temp) {
    if (!temp.empty()) ::unlink(temp.c_str());
}

void CopyFileSafely(const std::string& from, const std::string& toPath, Durability durability) {
    const std::string to = FollowLinks(toPath);
    RefuseReadOnlyTarget(to);
    ReplaceWithTemporary(CopyToTemporary(from, to, durability), to, durability);
}

}  // namespace kv::store
