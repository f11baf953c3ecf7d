/*
 * Provides the program's folder and simple path joining, plus three replaceable services (a clock,
 * a busy pointer and a process starter). Each service sits behind a mutex-guarded pointer with a
 * built-in fallback. On each call the folder comes from an explicit override, then an environment
 * variable, then the running executable's location. Each Set function stores a pointer it does not
 * delete and returns the previous one so callers can restore it.
 */
#include "platform/sys/environment.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/vb/skip_failure.h"

extern char** environ;

namespace kv::sys {

namespace {

// Guards folderOverride, where an empty string means no override.
std::mutex folderMutex;
std::string folderOverride;

// Removes trailing separators but keeps a lone root "/".
std::string StripTrailingSeparators(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string ExecutableFolder() {
    std::error_code ec;
    // /proc/self/exe links to the running binary on Linux. When it cannot be read, the current
    // directory is used, or "." if that fails too.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) {
        std::filesystem::path cwd = std::filesystem::current_path(ec);
        return ec ? std::string(".") : cwd.string();
    }
    // Takes the folder of the link target, so /opt/app/bin/prog gives /opt/app/bin.
    return StripTrailingSeparators(exe.parent_path().string());
}

class SteadyClock : public Clock {
  public:
    double Seconds() override {
        using namespace std::chrono;
        // Seconds since the steady clock's epoch, which is arbitrary; only the difference between
        // two readings has meaning.
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};

class NoBusyPointer : public BusyPointer {
  public:
    // With nothing installed, busy requests are ignored.
    void SetBusy(bool) override {}
};

// Starts the program without waiting for it; a background thread reaps it when it ends so that
// no zombie is left behind.
class SpawnProcessStarter : public ProcessStarter {
  public:
    bool Start(const std::string& program, const std::vector<std::string>& args) override {
        if (program.empty()) return false;
        // owned keeps the strings alive while argv points into them. argv[0] is the program
        // itself, and the list ends with nullptr as posix_spawnp requires.
        std::vector<std::string> owned;
        owned.reserve(args.size() + 1);
        owned.push_back(program);
        owned.insert(owned.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : owned) argv.push_back(a.data());
        argv.push_back(nullptr);

        posix_spawnattr_t attr;
        if (posix_spawnattr_init(&attr) != 0) return false;
#ifdef POSIX_SPAWN_SETSID
        // Where the flag exists, the child starts in a session of its own.
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
#endif
        pid_t pid = 0;
        // posix_spawnp searches PATH when program contains no slash, and the child gets this
        // process's environment.
        int rc = posix_spawnp(&pid, program.c_str(), nullptr, &attr, argv.data(), environ);
        posix_spawnattr_destroy(&attr);
        if (rc != 0) return false;
        try {
            std::thread([pid] {
                int status = 0;
                // Retries only when a signal interrupts waitpid; any other failure ends the
                // thread.
                while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
                }
            }).detach();
        } catch (...) {
            // No thread: the child still runs; it stays a zombie until we exit.
            vb::ReportSkippedFailure("reap started program", std::current_exception());
        }
        return true;
    }
};

template <class T>
struct Seam {
    // nullptr means the getter hands out its default object.
    T* installed = nullptr;
    std::mutex mutex;
};

}  // namespace

std::string ProgramFolder() {
    {
        std::lock_guard lock(folderMutex);
        // The lock covers only the override read; the environment and executable lookups run
        // without it.
        if (!folderOverride.empty()) return folderOverride;
    }
    // A non-empty environment variable takes precedence over the executable folder and is read
    // again on every call.
    if (const char* home = std::getenv("KARVEL_HOME"); home && *home)
        return StripTrailingSeparators(NormalizePath(home));
    // Computed once per process, so a later change of current directory does not move it.
    static const std::string exeFolder = ExecutableFolder();
    return exeFolder;
}

void SetProgramFolder(const std::string& folder) {
    std::lock_guard lock(folderMutex);
    // An empty folder clears the override.
    folderOverride =
        folder.empty() ? std::string() : StripTrailingSeparators(NormalizePath(folder));
}

std::string NormalizePath(const std::string& path) {
    std::string out = path;
    // Only turns backslashes into slashes; nothing else about the path changes.
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

// Joins with exactly one slash: ("a\\b/", "/c") gives "a/b/c", and ("/", "x") gives "/x". A right
// side made only of slashes returns left without its trailing slashes.
std::string JoinPath(const std::string& a, const std::string& b) {
    std::string left = NormalizePath(a);
    std::string right = NormalizePath(b);
    if (left.empty()) return right;
    if (right.empty()) return left;
    while (left.size() > 1 && left.back() == '/') left.pop_back();
    size_t start = right.find_first_not_of('/');
    if (start == std::string::npos) return left;
    if (left.back() == '/') return left + right.substr(start);
    return left + "/" + right.substr(start);
}

namespace {
Seam<Clock> clockSeam;
Seam<BusyPointer> busySeam;
Seam<ProcessStarter> starterSeam;

template <class T, class Default>
T& Current(Seam<T>& seam) {
    // One fallback per instantiation, built on first use. The lock covers only the choice of
    // object, not its later use by the caller.
    static Default fallback;
    std::lock_guard lock(seam.mutex);
    return seam.installed ? *seam.installed : fallback;
}

template <class T>
T* Install(Seam<T>& seam, T* p) {
    std::lock_guard lock(seam.mutex);
    T* previous = seam.installed;
    seam.installed = p;
    return previous;
}
}  // namespace

Clock& clock() {
    return Current<Clock, SteadyClock>(clockSeam);
}
Clock* SetClock(Clock* c) {
    return Install(clockSeam, c);
}

BusyPointer& busyPointer() {
    return Current<BusyPointer, NoBusyPointer>(busySeam);
}
BusyPointer* SetBusyPointer(BusyPointer* p) {
    return Install(busySeam, p);
}

ProcessStarter& processStarter() {
    return Current<ProcessStarter, SpawnProcessStarter>(starterSeam);
}
ProcessStarter* SetProcessStarter(ProcessStarter* p) {
    return Install(starterSeam, p);
}

}  // namespace kv::sys
