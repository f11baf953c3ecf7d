#pragma once
// The project-file lock: while a project file is open in this program, the file itself carries
// an advisory record lock, so that another running copy of the program, from any program folder
// and by any name of the file (a symbolic link, a hard link, a name of any length), is told the
// file is in use instead of overwriting this copy's saves. A save puts a new file in place of the
// old one: the new file is locked before it takes the name. The lock goes with the process: a
// program that ended or was killed holds none. It is a lock of the open file description on one
// byte far past any database's own lock bytes, so that neither the database engine's locks nor
// the flock of the database layer meet it.
#include <memory>
#include <string>

namespace kv::store {

class ProjectFileLock {
  public:
    enum class State {
        Held,         // this program now holds the lock
        InUse,        // another running program holds it
        NoFile,       // nothing to lock: no file by that name, or no plain file
        ReadOnly,     // a file this program may not write, so never saves over: no lock needed
        Unavailable,  // the file cannot be locked (error says why)
    };
    struct Attempt {
        State state = State::Unavailable;
        int error = 0;                          // errno of an Unavailable attempt
        std::unique_ptr<ProjectFileLock> lock;  // set when Held
    };
    // Locks the file projectPath names, links followed.
    static Attempt Take(const std::string& projectPath);
    // Releases the lock (the file stays).
    ~ProjectFileLock();
    ProjectFileLock(const ProjectFileLock&) = delete;
    ProjectFileLock& operator=(const ProjectFileLock&) = delete;

    // True when projectPath names the locked file (by any of its names).
    bool covers(const std::string& projectPath) const;

  private:
    explicit ProjectFileLock(int fd) : fd_(fd) {}
    int fd_;
};

// The message for a project file that another running copy holds.
std::string ProjectInUseMessage(const std::string& projectPath);
// Why a project file cannot be locked: "the file could not be locked (<OS reason>)".
std::string ProjectLockFailure(int error);

// The lock of the open project: true when this program holds the lock of the file projectPath
// names.
bool HoldsProjectLock(const std::string& projectPath);
// Takes projectPath's lock unless this program holds it already. Held: taken receives the new
// lock (nullptr when held already). InUse: another running program holds it. NoFile and
// ReadOnly: nothing to lock. Unavailable: the file exists but cannot be locked.
ProjectFileLock::State LockProjectFile(const std::string& projectPath,
                                       std::unique_ptr<ProjectFileLock>& taken, int& error);
// Locks a file this program has just written and nobody else knows yet (a save's temporary
// file, about to take the project's name). Throws vb::VbError (75) when it cannot be locked.
std::unique_ptr<ProjectFileLock> LockNewProjectFile(const std::string& path);
// Makes lock the lock of the open project, releasing the one held before. nullptr keeps the one
// held when it is projectPath's lock.
void KeepProjectLock(const std::string& projectPath, std::unique_ptr<ProjectFileLock> lock);
// Releases the lock of the open project (project closed, program ending).
void ReleaseProjectLock();

}  // namespace kv::store
