#pragma once
// File and folder tests. Paths may use '\' or '/'. None of them throws or changes the current
// folder.
#include <string>

namespace kv::common {

// True when the path names a normal file: a regular file whose name does not start with '.'
// (such files count as hidden). With '*' or '?' in the last part of the path, true when any
// normal file in that folder matches. Empty paths and folders give false.
bool FileExists(const std::string& path);

// True when the path is a folder that could be made the current folder.
bool DirExists(const std::string& path);

// DirExists of the two parts joined as they stand (e.g. the program folder and "\Reports").
bool DirExistsJoined(const std::string& first, const std::string& second);

// Wildcard match of a file name: '*' any run, '?' one character; "*.*" matches every name.
bool WildcardMatch(const std::string& name, const std::string& pattern);

}  // namespace kv::common
