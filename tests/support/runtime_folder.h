#pragma once
// Gives the tests a private runtime folder when the shell set none, because Qt otherwise warns
// about it in the output of every test that makes an application.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace kv::test {

// Sets XDG_RUNTIME_DIR to a folder of this user's own (made with mode 0700); a value already set
// is kept.
inline void UsePrivateRuntimeFolder() {
    const char* set = std::getenv("XDG_RUNTIME_DIR");
    if (set != nullptr && *set != '\0') return;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("karvel-runtime-" + std::to_string(::getuid()));
    ::mkdir(folder.c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

}  // namespace kv::test
