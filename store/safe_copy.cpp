#include "store/safe_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/vb/vb_error.h"

namespace kv::store {

namespace {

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

}  // namespace

void CopyFileSafely(const std::string& from, const std::string& to) {
    Fd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) ThrowErrno(errno, true);
    struct stat st {};
    if (::fstat(in.get(), &st) != 0) ThrowErrno(errno, true);
    if (!S_ISREG(st.st_mode)) throw vb::VbError(vb::err::FileNotFound, "File not found");

    std::vector<char> name(to.begin(), to.end());
    const char suffix[] = ".kvtmp-XXXXXX";
    name.insert(name.end(), suffix, suffix + sizeof suffix);  // with the terminating zero
    const mode_t mode = NewFileMode(to);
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
        if (::fsync(out.get()) != 0) ThrowErrno(errno, false);
        if (out.close() != 0) ThrowErrno(errno, false);
        if (::rename(temp.c_str(), to.c_str()) != 0) ThrowErrno(errno, false);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    // Make the rename itself durable.
    Fd dir(::open(ParentFolder(to).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace kv::store
