// Feeds arbitrary bytes to the INI reader and writer as a file's contents.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/ini.h"

namespace {

const std::string& ScratchFile() {
    static const std::string path = [] {
        const char* tmp = std::getenv("TMPDIR");
        return std::string(tmp && *tmp ? tmp : "/tmp") + "/kv-ini-fuzz-" +
               std::to_string(getpid()) + ".ini";
    }();
    return path;
}

struct Cleanup {
    ~Cleanup() { std::remove(ScratchFile().c_str()); }
} cleanup;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& file = ScratchFile();
    if (FILE* f = std::fopen(file.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        return 0;
    }
    using kv::common::GetIniString;
    static const char* const sections[] = {"brax", "BRAX", "Other", "", "s"};
    static const char* const keys[] = {"Application", "custom", "k", "", "Long"};
    for (const char* s : sections)
        for (const char* k : keys)
            if (GetIniString(s, k, file).size() > kv::common::kIniValueLimit) std::abort();
    // A write must leave the file readable with the value just written.
    if (kv::common::WriteIniString("brax", "Fuzz", "value", file) &&
        GetIniString("brax", "Fuzz", file) != "value")
        std::abort();
    return 0;
}
