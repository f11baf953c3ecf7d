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

}  // namespace kv::store
