#pragma once
// The folder a fuzz target keeps its databases in: in memory (/dev/shm) where the system has
// one, so that the writes and syncs of every input never wait on a disk; else under TMPDIR.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace kvfuzz {

inline std::filesystem::path FuzzFolder(const std::string& name) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path base = "/dev/shm";
    if (!fs::is_directory(base, ec) || ::access(base.c_str(), W_OK) != 0) {
        const char* tmp = std::getenv("TMPDIR");
        base = tmp && *tmp ? tmp : "/tmp";
    }
    const fs::path folder = base / ("kv-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    return folder;
}

}  // namespace kvfuzz
