#pragma once
// Ends a test of a named pipe in a file's place instead of letting it hang: a program that opens
// the pipe for reading waits there until a writer comes, so after a time the guard comes as one
// (opens the pipe for writing and closes it again, which ends the blocked open() and read()).
// released() then tells that the program had waited. A program that opens the pipe for writing
// waits for a reader instead: a guard for a Writer comes as a reader.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace kvtest {

class PipeRelease {
  public:
    // Who waits on the pipe: a program reading it or one writing into it.
    enum class Waiting { Reader, Writer };
    // Watches path (nothing is done when it is no named pipe) until the guard ends.
    explicit PipeRelease(std::string path, std::chrono::milliseconds after = kWait,
                         Waiting waiting = Waiting::Reader)
        : path_(std::move(path)), waiting_(waiting), thread_([this, after] { watch(after); }) {}
    ~PipeRelease() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    PipeRelease(const PipeRelease&) = delete;
    PipeRelease& operator=(const PipeRelease&) = delete;

    // True when a reader was found waiting on the pipe and had to be released; for a Writer, when
    // the guard came as a reader (a reader opens without waiting, so a writer cannot be seen).
    bool released() const { return released_; }

    // Long enough for any open that does not wait, short enough for a test.
    static constexpr std::chrono::milliseconds kWait{3000};

  private:
    void watch(std::chrono::milliseconds after) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (wake_.wait_for(lock, after, [this] { return stop_; })) return;
        // A reader waiting on the pipe lets a writer open it without waiting; none gives ENXIO.
        while (!stop_) {
            struct stat st {};
            if (::lstat(path_.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) {
                // Opening the other end wakes a program that waits for it, even when it is closed
                // again at once.
                const int mode = waiting_ == Waiting::Reader ? O_WRONLY : O_RDONLY;
                const int fd = ::open(path_.c_str(), mode | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    released_ = true;
                    ::close(fd);
                }
            }
            wake_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stop_; });
        }
    }

    std::string path_;
    Waiting waiting_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::atomic<bool> released_{false};
    std::thread thread_;
};

}  // namespace kvtest
