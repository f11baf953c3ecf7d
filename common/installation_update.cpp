/*
 * Lets the updater hold an exclusive flock on the installation folder, and lets start-up probe
 * that lock with a non-blocking shared attempt and look for the journal. The probe closes its
 * descriptor at once, releasing any shared lock it took, so it never keeps an update from
 * starting.
 */
#include "common/installation_update.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/sys/environment.h"

namespace kv::common {

namespace {

int OpenFolder(const std::string& folder) {
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// True only when another holder's lock conflicts; interrupted calls are retried, and any other
// failure counts as not held.
bool LockHeldElsewhere(int fd, int how) {
    int rc = 0;
    do {
        rc = ::flock(fd, how | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    return rc != 0 && errno == EWOULDBLOCK;
}

}  // namespace

UpdateLock::~UpdateLock() {
    if (fd_ >= 0) ::close(fd_);
}

bool UpdateLock::Take(const std::string& folder) {
    if (fd_ >= 0) return true;
    const int fd = OpenFolder(folder);
    if (fd < 0) return true;
    if (LockHeldElsewhere(fd, LOCK_EX)) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

UpdateState InstallationUpdateState(const std::string& folder) {
    const int fd = OpenFolder(folder);
    if (fd >= 0) {
        const bool held = LockHeldElsewhere(fd, LOCK_SH);
        ::close(fd);
        if (held) return UpdateState::UnderWay;
    }
    struct stat st {};
    // lstat, so that a journal that is a link, even a dangling one, still counts as an interrupted
    // update.
    if (::lstat(sys::JoinPath(folder, kUpdateJournal).c_str(), &st) == 0)
        return UpdateState::Interrupted;
    return UpdateState::None;
}

}  // namespace kv::common
