#include "store/project_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/vb/vb_error.h"

namespace kv::store {

namespace {

std::unique_ptr<ProjectFileLock> gHeld;

// The file an open descriptor reads is the one path names now (links followed).
bool SameFile(int fd, const std::string& path) {
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// The byte that carries the lock: far past the bytes SQLite locks (from 1 GiB on), which its
// openings of the same file take as locks of the process.
constexpr off_t kLockByte = off_t{1} << 62;

// Opens a file for its lock only: for writing, as a write lock needs, without blocking on a
// named pipe, never as a terminal.
int OpenForLock(const std::string& path) {
    return ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

bool IsPlainFile(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// A file this program cannot open for writing: no plain file at all (nothing there, a folder, a
// loop of links: the caller says what), or a plain file it may read but not write.
ProjectFileLock::State WithoutWriting(const std::string& path, int error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return ProjectFileLock::State::NoFile;
    if (error == EACCES || error == EPERM || error == EROFS)
        return ProjectFileLock::State::ReadOnly;
    return ProjectFileLock::State::Unavailable;
}

// Locks the open file fd; 0 or the errno of the failure (EAGAIN: another holds it).
int LockByte(int fd) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kLockByte;
    lock.l_len = 1;
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return 0;
    return errno == EACCES ? EAGAIN : errno;
}

}  // namespace

std::string ProjectInUseMessage(const std::string& projectPath) {
    return "The project " + projectPath +
           " is in use by another running copy of Karvel and was not opened.\nClose it there "
           "and try again.";
}

std::string ProjectLockFailure(int error) {
    return std::string("the file could not be locked (") + std::strerror(error) + ")";
}

ProjectFileLock::Attempt ProjectFileLock::Take(const std::string& projectPath) {
    Attempt attempt;
    // A save of another copy may put a new file in place between our open and our lock; the
    // lock then sits on the file that lost the name: try again on the one that bears it now.
    for (int tries = 0; tries < 5; ++tries) {
        const int fd = OpenForLock(projectPath);
        if (fd < 0) {
            attempt.error = errno;
            attempt.state = WithoutWriting(projectPath, attempt.error);
            return attempt;
        }
        if (!IsPlainFile(fd)) {
            ::close(fd);
            attempt.state = State::NoFile;
            return attempt;
        }
        if (const int e = LockByte(fd); e != 0) {
            ::close(fd);
            attempt.state = e == EAGAIN ? State::InUse : State::Unavailable;
            attempt.error = e;
            return attempt;
        }
        if (SameFile(fd, projectPath)) {
            attempt.state = State::Held;
            attempt.lock.reset(new ProjectFileLock(fd));
            return attempt;
        }
        ::close(fd);
    }
    attempt.state = State::Unavailable;
    attempt.error = EAGAIN;
    return attempt;
}

ProjectFileLock::~ProjectFileLock() {
    // Closing releases the lock; no unlock, so that a child process that inherited the
    // descriptor cannot release the lock of the program that took it.
    ::close(fd_);
}

bool ProjectFileLock::covers(const std::string& projectPath) const {
    return SameFile(fd_, projectPath);
}

bool HoldsProjectLock(const std::string& projectPath) {
    return gHeld && gHeld->covers(projectPath);
}

ProjectFileLock::State LockProjectFile(const std::string& projectPath,
                                       std::unique_ptr<ProjectFileLock>& taken, int& error) {
    taken.reset();
    error = 0;
    if (HoldsProjectLock(projectPath)) return ProjectFileLock::State::Held;
    ProjectFileLock::Attempt attempt = ProjectFileLock::Take(projectPath);
    taken = std::move(attempt.lock);
    error = attempt.error;
    return attempt.state;
}

std::unique_ptr<ProjectFileLock> LockNewProjectFile(const std::string& path) {
    ProjectFileLock::Attempt attempt = ProjectFileLock::Take(path);
    if (attempt.state == ProjectFileLock::State::Held) return std::move(attempt.lock);
    const int error = attempt.error ? attempt.error : EBADF;
    throw vb::VbError(75, ProjectLockFailure(error));
}

void KeepProjectLock(const std::string& projectPath, std::unique_ptr<ProjectFileLock> lock) {
    if (lock) {
        gHeld = std::move(lock);
    } else if (!HoldsProjectLock(projectPath)) {
        gHeld.reset();
    }
}

void ReleaseProjectLock() {
    gHeld.reset();
}

}  // namespace kv::store
