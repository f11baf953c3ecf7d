#pragma once
// Whole-file copies that never leave a half-written target: the bytes go to a temporary file
// beside the target, are flushed to disk (unless the copy is scratch), and the temporary file is
// renamed over the target.
#include <functional>
#include <string>
#include <string_view>

namespace kv::store {

// Copies from over to (an existing target is replaced). A target that is a symbolic link is
// followed: the file it finally names is replaced and the links stay. A target that may not be
// written (also one without any write permission) is refused with 70. Temporary files are named
// "<target>.karveltmp-XXXXXX"; the target's own ones left by a copy killed before this program
// started are removed, and no other file. On failure the target is untouched, the temporary file
// removed, and vb::VbError thrown (53 source missing, 76 target folder missing, 70 permission
// denied, 61 disk full, 75 other access errors). A Scratch copy (the work file, which no run of the
// program reopens after a crash) is not flushed to disk, nor is its rename; a Durable one is, with
// its folder.
enum class Durability { Durable, Scratch };
void CopyFileSafely(const std::string& from, const std::string& to,
                    Durability durability = Durability::Durable);
// The same; beforeReplace runs on the complete temporary file before it takes the target's name
// (a throw from it leaves the target untouched, removes the temporary file and passes on).
void CopyFileSafely(const std::string& from, const std::string& to, Durability durability,
                    const std::function<void(const std::string& temp)>& beforeReplace);

// The two halves of a copy, for a caller that checks the copy before it replaces anything:
// CopyToTemporary copies from into a new, flushed temporary file beside `beside` (the stale
// ones of `beside` removed as above) and returns its path; ReplaceWithTemporary renames it over to
// (no links followed), removing it when that fails. Both throw vb::VbError as above.
std::string CopyToTemporary(const std::string& from, const std::string& beside,
                            Durability durability = Durability::Durable);
void ReplaceWithTemporary(const std::string& temp, const std::string& to,
                          Durability durability = Durability::Durable);
// The same as CopyToTemporary for contents held in memory.
std::string WriteToTemporary(std::string_view contents, const std::string& beside,
                             Durability durability);
// Removes a temporary file that is not needed after all ("" does nothing).
void RemoveTemporary(const std::string& temp);

}  // namespace kv::store
