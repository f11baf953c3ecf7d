#include "store/project_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kv::store {

namespace {

std::unique_ptr<ProjectFileLock> gHeld;

bool SameFile(int fd, const std::string& path) {
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

}  // namespace

std::string ProjectLockPath(const std::string& projectPath) {
    const size_t slash = projectPath.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : projectPath.substr(0, slash + 1);
    const std::string name =
        slash == std::string::npos ? projectPath : projectPath.substr(slash + 1);
    return folder + "." + name + ".lock";
}

std::string ProjectInUseMessage(const std::string& projectPath) {
    return "The project " + projectPath +
           " is in use by another running copy of Karvel and was not opened.\nClose it there "
           "and try again.";
}

std::unique_ptr<ProjectFileLock> ProjectFileLock::Take(const std::string& projectPath,
                                                       State& state) {
    const std::string path = ProjectLockPath(projectPath);
    // A lock file removed by its holder between our open and our lock is locked in vain: try
    // again on the file that now bears the name.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) {
            state = State::Unavailable;
            return nullptr;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int e = errno;
            ::close(fd);
            state = e == EWOULDBLOCK ? State::InUse : State::Unavailable;
            return nullptr;
        }
        if (SameFile(fd, path)) {
            state = State::Held;
            return std::unique_ptr<ProjectFileLock>(new ProjectFileLock(fd, path));
        }
        ::close(fd);
    }
    state = State::Unavailable;
    return nullptr;
}

ProjectFileLock::~ProjectFileLock() {
    // Removed while still locked, so that nobody takes a lock on a file about to go.
    if (SameFile(fd_, path_)) ::unlink(path_.c_str());
    ::close(fd_);
}

bool ProjectFileLock::covers(const std::string& projectPath) const {
    return SameFile(fd_, ProjectLockPath(projectPath));
}

bool HoldsProjectLock(const std::string& projectPath) {
    return gHeld && gHeld->covers(projectPath);
}

bool LockProjectFile(const std::string& projectPath, std::unique_ptr<ProjectFileLock>& taken) {
    taken.reset();
    if (HoldsProjectLock(projectPath)) return true;
    ProjectFileLock::State state = ProjectFileLock::State::Unavailable;
    taken = ProjectFileLock::Take(projectPath, state);
    return state != ProjectFileLock::State::InUse;
}

void KeepProjectLock(const std::string& projectPath, std::unique_ptr<ProjectFileLock> lock) {
    if (!HoldsProjectLock(projectPath)) gHeld = std::move(lock);
}

void ReleaseProjectLock() {
    gHeld.reset();
}

}  // namespace kv::store
