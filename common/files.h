#pragma once
// File and folder tests. Paths may use '\' or '/'. None of them throws or changes the current
// folder.
#include <string>

namespace kv::common {

// True when the path names a normal file: a regular file whose name does not start with '.'
// (such files count as hidden). With '*' or '?' in the last part of the path, true when any
// normal file in that folder matches. Empty paths and folders give false.
bool FileExists(const std::string& path);

// What path names when it is no plain file, in the user's words, links followed ("" for a plain
// file): sys::NotRegularFileReason ("File not found", "It is a folder, not a file", "It is a
// named pipe (FIFO), not a file" ...), so that a folder, a pipe or a device chosen by mistake is
// not called a file that is missing.
std::string NotAFileReason(const std::string& path);

// True when the path is a folder that could be made the current folder.
bool DirExists(const std::string& path);

// DirExists of the two parts joined as they stand (e.g. the program folder and "\Reports").
bool DirExistsJoined(const std::string& first, const std::string& second);

// Wildcard match of a file name: '*' any run, '?' one character; "*.*" matches every name.
bool WildcardMatch(const std::string& name, const std::string& pattern);

}  // namespace kv::common
