#pragma once
// INI file access with the private-profile rules of the first version's platform: section and key
// names ignore case, the first occurrence wins, values are trimmed and a value comes back as at
// most 255 characters with one pair of surrounding quotes removed. Writing replaces the key's line
// in place and keeps every other line, comment and the file's line ending.
#include <string>

namespace kv::common {

// Full path of the program's INI file; written only by SetIniFileName.
extern std::string IniFileName;

// A name without any path separator ('\' or '/') is placed in the program folder; a name with
// one is used unchanged.
void SetIniFileName(const std::string& fileName);

// The key's value, or "" when the file, section or key is missing.
std::string GetIniString(const std::string& section, const std::string& key,
                         const std::string& file);

// Writes key=value into the section, creating the section or the file when missing. False when
// the file cannot be written or is read-only (no write permission, whoever runs the program):
// a protected file is never replaced.
bool WriteIniString(const std::string& section, const std::string& key, const std::string& value,
                    const std::string& file);

// The longest value GetIniString returns.
inline constexpr size_t kIniValueLimit = 255;

}  // namespace kv::common
