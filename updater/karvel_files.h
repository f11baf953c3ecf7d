#pragma once
// Replacing Karvel's program file and program database file with the newer copies that lie
// beside Felbrook, keeping one backup of each.
#include <string>

#include "platform/vb/vb_error.h"
#include "updater/updater_core.h"

namespace kv::updater {

// File names in the installation folder and beside Felbrook.
inline constexpr const char* kProgramFile = "Karvel";
inline constexpr const char* kProgramBackup = "Karvel.101";
inline constexpr const char* kProgramNew = "Karvel.102";
inline constexpr const char* kProgramDatabase = "DataBase/brax.tpl";
inline constexpr const char* kProgramDatabaseBackup = "DataBase/brax.101";
inline constexpr const char* kProgramDatabaseNew = "brax.102";

// The error a file step gives for an OS error number on path: 53 file not found, 76 path not
// found, 70 permission denied, 61 disk full, 75 any other access error.
vb::VbError FileError(int code, const std::string& path);

// Copies source over target safely: the bytes go to a temporary file beside the target, which
// is flushed and then renamed into place, so the target is either the old file or the whole new
// one. The new file takes the target's old permissions when it had one (made writable by its
// owner), else the source's; a program file is also made runnable by every class of user that
// may read it (an installed 0444 becomes 0755), so that the update never leaves a program that
// cannot start. Throws vb::VbError (53 file not found, 70 permission denied, 61 disk full, 75
// other access errors).
void SafeCopyFile(const std::string& source, const std::string& target, bool program = false);

// Backs up and replaces the program file and the program database file of the installation
// that holds fileName. Each file is replaced only when its old copy and its new copy exist; the
// backup is always taken of the very file about to be overwritten, and an installed file that
// already equals its new copy is neither backed up nor copied. New copies that cannot serve
// (see new_copies.h), and files or folders the update cannot write (a read-only folder, a folder
// in a backup's place, a file this user may not replace), replace nothing: the outcome fails
// with a note naming each. Another update holding the installation (common/
// installation_update.h) and Karvel running stop it before anything is checked.
// Before the first file is written a journal (update_journal.h) says what the update does; it
// is removed when the files are all replaced or put back. A run that finds the journal of a
// killed one finishes that update, or, when it cannot, puts the previous files back, and says
// which; the temporary files a killed run left are removed and counted in a note. A copy that
// still fails throws vb::VbError and ends the procedure: every file the update replaced is put
// back from its backup, so that the installation is the previous one or the new one, and the
// description says which (and how to restore when the putting back failed too).
UpdateOutcome UpdateKarvelFiles(const UpdateContext& context, const std::string& fileName);

}  // namespace kv::updater
