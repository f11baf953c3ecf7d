#pragma once
// Replacing a file safely: the new contents go to a temporary file beside the target, are
// flushed (to disk unless the file is scratch), and the temporary file is renamed over the
// target, so that a failed or killed write never leaves half a file. One home for every writer
// of whole files: project copies, RTF exports, INI files and the updater's program files.
#include <sys/types.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kv::sys {

// A failed step: the OS error number (errno) and the file it concerns, the source of a copy or
// the target. what() reads "<path>: <OS reason>".
class FileReplaceError : public std::runtime_error {
  public:
    FileReplaceError(int code, const std::string& path, bool source);
    int code() const { return code_; }
    const std::string& path() const { return path_; }
    bool source() const { return source_; }
    // The OS's own words for code ("Permission denied", "File name too long").
    std::string reason() const;

  private:
    int code_;
    std::string path_;
    bool source_;
};

// An open file descriptor, closed when it goes out of scope; -1 holds none.
class Fd {
  public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd();
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now and reports the result (a failed close can mean lost data).
    int close();
    // Hands the descriptor to the caller, who closes it; this one holds none afterwards.
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_;
};

// Durable files are flushed to disk with their rename; a Scratch file (one no run reopens after
// a crash) is not.
enum class Durability { Durable, Scratch };

// Writes the new contents into the open temporary file; throws FileReplaceError on failure.
using ContentWriter = std::function<void(int fd)>;

// The temporary name for target: "<target>.karveltmp-XXXXXX" in target's folder, the target's
// own name shortened (at a character boundary) so that the whole name stays within 255 bytes.
std::string TemporaryPattern(const std::string& target);
// True for a name TemporaryPattern(target) makes, six letters or digits in place of the X's: a
// temporary of that one target, never of another file nor a name another program made.
bool IsTemporaryOf(const std::string& name, const std::string& target);

// The first bytes by which a file of this program is told from another program's file of the
// same name: a project or work file, a PDF, an RTF. A file whose content cannot be told (an INI
// file, text like any other) has none, and a temporary of it is never removed.
inline constexpr std::string_view kSqliteSignature{"SQLite format 3\0", 16};
inline constexpr std::string_view kPdfSignature = "%PDF-";
inline constexpr std::string_view kRtfSignature = "{\\rtf";

// Removes target's temporaries written before this program started that begin with signature:
// they belong to a write of target that was killed part-way, never to one still running here.
// An empty signature removes none; links, folders and every other file stay. Returns how many
// were removed.
int RemoveStaleTemporariesOf(const std::string& target, std::string_view signature);
// The same by name alone, for the updater's own files of an installation it holds, whose
// interrupted update its journal tells.
int RemoveStaleTemporariesByNameOf(const std::string& target);

// True for a name TemporaryPattern makes for some target: "<name>.karveltmp-" and six letters or
// digits, name not empty. Another program may write such a name too: alone it tells no file of
// this program's from another's.
bool IsProgramTemporary(const std::string& name);
// True for a temporary (IsProgramTemporary) of a target whose name ends in extension (".kvl"),
// in any letter case: "road.kvl.karveltmp-Ab12Cd" for ".kvl", never "notes.txt.karveltmp-Ab12Cd".
bool IsTemporaryWithExtension(const std::string& name, const std::string& extension);
// Removes from folder every temporary of a target ending in extension (IsTemporaryWithExtension)
// written before this program started and beginning with signature: a write killed part-way,
// also one of a name never written since. Links, folders and every other file stay. Returns how
// many were removed.
int RemoveStaleTemporariesIn(const std::string& folder, const std::string& extension,
                             std::string_view signature);

// Writes a new temporary file beside target (a folder without any write permission refused with
// EACCES; no other file is touched, so that a write that fails removes nothing but its own) with
// the given mode (0: that of the existing target, else 0666 less the umask) and returns its path;
// on failure it is removed and FileReplaceError thrown.
std::string WriteTemporaryBeside(const std::string& target, const ContentWriter& write,
                                 Durability durability, mode_t mode = 0);
// Renames temp over target (links not followed); on failure temp is removed and
// FileReplaceError thrown for target.
void RenameTemporaryOver(const std::string& temp, const std::string& target, Durability durability);

// The file a path finally names: symbolic links are followed (also to a target that does not
// exist yet), so that a writer replaces the real file and leaves the links in place; a path
// that is no link comes back as it is. Throws FileReplaceError for path (ELOOP after 40 links).
std::string FollowLinks(const std::string& path);

// The two steps above in one: target is replaced by complete new contents or stays as it was.
// Once it is replaced, target's stale temporaries beginning with staleSignature are removed
// (none for an empty one).
void ReplaceFileSafely(const std::string& target, const ContentWriter& write,
                       Durability durability = Durability::Durable, mode_t mode = 0,
                       std::string_view staleSignature = {});
void ReplaceFileSafely(const std::string& target, std::string_view contents,
                       Durability durability = Durability::Durable, mode_t mode = 0,
                       std::string_view staleSignature = {});

// A seam for tests of full disks: fault(path) runs before each write WriteAllTo makes for path,
// and an errno it returns (ENOSPC) fails that write as the system would; 0 lets it through. An
// empty fault removes the seam; the one installed before is returned.
using WriteFault = std::function<int(const std::string& path)>;
WriteFault SetWriteFault(WriteFault fault);

// Writes all bytes to fd, retrying on interruption; throws FileReplaceError for path.
void WriteAllTo(int fd, const char* data, size_t size, const std::string& path);
// Copies everything readable from `from` (named fromPath) into `to` (named toPath).
void CopyAllTo(int from, const std::string& fromPath, int to, const std::string& toPath);

}  // namespace kv::sys
