#pragma once
// An update of an installation as both programs see it: Felbrook holds the installation folder's
// update lock while it updates and keeps a journal beside the files it replaces until they are
// all replaced or put back; Karvel's start-up reads both, so that it never runs on a mix of two
// versions.
#include <string>

namespace kv::common {

// The journal's name in the installation folder.
inline constexpr const char* kUpdateJournal = "Felbrook.journal";

// The lock of an installation folder, held while its files are updated (an flock on the folder,
// so that it goes with the process that holds it, also when that one is killed).
class UpdateLock {
  public:
    UpdateLock() = default;
    ~UpdateLock();
    UpdateLock(const UpdateLock&) = delete;
    UpdateLock& operator=(const UpdateLock&) = delete;
    // Takes the lock of folder; false when another holder has it. A folder that cannot be
    // opened takes no lock and gives true: the update's own checks find what is wrong with it.
    bool Take(const std::string& folder);

  private:
    int fd_ = -1;
};

// None: no update; UnderWay: an update holds the lock; Interrupted: a journal is left without
// an update holding the lock (the updater was killed before its files were all replaced or
// put back).
enum class UpdateState { None, UnderWay, Interrupted };
UpdateState InstallationUpdateState(const std::string& folder);

}  // namespace kv::common
