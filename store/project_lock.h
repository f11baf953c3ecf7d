#pragma once
// The project-file lock: while a project file is open in this program, a lock file beside it
// (".<name>.lock") carries an advisory lock, so that another running copy of the program, from
// any program folder, is told the file is in use instead of overwriting this copy's saves. The
// lock goes with the process: a lock file left by a program that ended or was killed holds no
// lock and is taken over.
#include <memory>
#include <string>

namespace kv::store {

class ProjectFileLock {
  public:
    enum class State {
        Held,         // this program now holds the lock
        InUse,        // another running program holds it
        Unavailable,  // no lock file can be made there (read-only folder, too long a name)
    };
    // Locks projectPath; nullptr unless the state is Held.
    static std::unique_ptr<ProjectFileLock> Take(const std::string& projectPath, State& state);
    // Releases the lock and removes the lock file.
    ~ProjectFileLock();
    ProjectFileLock(const ProjectFileLock&) = delete;
    ProjectFileLock& operator=(const ProjectFileLock&) = delete;

    // True when this lock is the one of projectPath's lock file.
    bool covers(const std::string& projectPath) const;

  private:
    ProjectFileLock(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    int fd_;
    std::string path_;
};

// The lock file of a project file: ".<name>.lock" in the file's folder.
std::string ProjectLockPath(const std::string& projectPath);
// The message for a project file that another running copy holds.
std::string ProjectInUseMessage(const std::string& projectPath);

// The lock of the open project: true when this program holds projectPath's lock.
bool HoldsProjectLock(const std::string& projectPath);
// Takes projectPath's lock unless this program holds it already: taken receives a new lock
// (nullptr when held already or when no lock file can be made). False when another running
// program holds it.
bool LockProjectFile(const std::string& projectPath, std::unique_ptr<ProjectFileLock>& taken);
// Makes lock the lock of the open project, releasing the one held before (nullptr: none).
// Does nothing when this program holds projectPath's lock already.
void KeepProjectLock(const std::string& projectPath, std::unique_ptr<ProjectFileLock> lock);
// Releases the lock of the open project (project closed, program ending).
void ReleaseProjectLock();

}  // namespace kv::store
