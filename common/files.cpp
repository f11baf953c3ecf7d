/*
 * Tests whether paths name plain files or enterable folders; the existence tests work on the
 * normalized path and answer false rather than throw. FileExists tests a name directly, or, when
 * its last part holds '*' or '?', lists that folder and asks WildcardMatch and IsNormalFile of
 * each entry. DirExistsJoined concatenates its two parts before the folder test, and
 * NotAFileReason leaves the wording to the platform.
 */
#include "common/files.h"

#include <unistd.h>

#include <filesystem>

#include "platform/sys/environment.h"
#include "platform/sys/regular_file.h"

namespace kv::common {

namespace fs = std::filesystem;

namespace {

// A name starting with '.' counts as hidden and is refused before its type is asked; an error
// while reading the type also gives false.
bool IsNormalFile(const fs::directory_entry& entry) {
    std::error_code ec;
    const std::string name = entry.path().filename().string();
    return !name.empty() && name[0] != '.' && entry.is_regular_file(ec) && !ec;
}

}  // namespace

// "*.*" is answered first so that it also matches names without a dot, which the general loop
// would refuse.
bool WildcardMatch(const std::string& name, const std::string& pattern) {
    if (pattern == "*.*") return true;
    // Greedy match with one backtrack point for the last '*'.
    size_t n = 0, p = 0, starP = std::string::npos, starN = 0;
    // Only the last '*' is remembered; each retry lets it swallow one more character. E.g.
    // "ab.txt" against "*.t?t": 'a' fails against '.', so the star takes "a", then "ab", until '.'
    // meets '.' and "txt" matches "t?t".
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool FileExists(const std::string& path) {
    try {
        if (path.empty()) return false;
        const std::string normal = kv::sys::NormalizePath(path);
        // A path ending in '/' names a folder, never a file.
        if (normal.back() == '/') return false;
        const size_t slash = normal.rfind('/');
        const std::string name = slash == std::string::npos ? normal : normal.substr(slash + 1);
        // A bare name is looked for in the current folder, and "/x" in the root.
        const std::string folder = slash == std::string::npos ? std::string(".")
                                   : slash == 0               ? std::string(1, '/')
                                                              : normal.substr(0, slash);
        if (name.empty() || name == "." || name == "..") return false;

        // Without wildcards, a hidden name is refused and the path itself is tested, links
        // followed.
        if (name.find_first_of("*?") == std::string::npos) {
            if (name[0] == '.') return false;
            std::error_code ec;
            return fs::is_regular_file(normal, ec) && !ec;
        }
        // Wildcards count only in the last part; one in the folder part gives false.
        if (folder.find_first_of("*?") != std::string::npos) return false;
        std::error_code ec;
        fs::directory_iterator it(folder, ec);
        if (ec) return false;
        // An error while advancing ends the search with false, even when a later entry would have
        // matched.
        for (const fs::directory_iterator end; it != end; it.increment(ec)) {
            if (ec) return false;
            if (WildcardMatch(it->path().filename().string(), name) && IsNormalFile(*it))
                return true;
        }
        return false;
    } catch (...) {
        return false;
    }
}

std::string NotAFileReason(const std::string& path) {
    return kv::sys::NotRegularFileReason(path);
}

bool DirExists(const std::string& path) {
    try {
        if (path.empty()) return false;
        const std::string normal = kv::sys::NormalizePath(path);
        std::error_code ec;
        // Entering a folder needs search permission as well as the folder itself.
        return fs::is_directory(normal, ec) && !ec && access(normal.c_str(), X_OK) == 0;
    } catch (...) {
        return false;
    }
}

bool DirExistsJoined(const std::string& first, const std::string& second) {
    try {
        return DirExists(first + second);
    } catch (...) {
        return false;
    }
}

}  // namespace kv::common
