#pragma once
// Whole-file copies that never leave a half-written target: the bytes go to a temporary file
// beside the target, are flushed to disk, and the temporary file is renamed over the target.
#include <string>

namespace kv::store {

// Copies from over to (an existing target is replaced). A target that is a symbolic link is
// followed: the file it finally names is replaced and the links stay. A target that may not be
// written (also one without any write permission) is refused with 70. Temporary files are named
// "<target>.kvtmp-XXXXXX"; those in the target's folder left by a copy killed before this
// program started are removed. On failure the target is untouched, the temporary file removed,
// and vb::VbError thrown (53 source missing, 76 target folder missing, 70 permission denied,
// 61 disk full, 75 other access errors).
void CopyFileSafely(const std::string& from, const std::string& to);

// The two halves of a copy, for a caller that checks the copy before it replaces anything:
// CopyToTemporary copies from into a new, flushed temporary file beside `beside` (stale ones
// there removed as above) and returns its path; ReplaceWithTemporary renames it over to (no
// links followed), removing it when that fails. Both throw vb::VbError as above.
std::string CopyToTemporary(const std::string& from, const std::string& beside);
void ReplaceWithTemporary(const std::string& temp, const std::string& to);
// Removes a temporary file that is not needed after all ("" does nothing).
void RemoveTemporary(const std::string& temp);

}  // namespace kv::store
