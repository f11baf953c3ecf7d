/*
 * Replaces whole files by writing the new contents into a mkstemp temporary beside the target,
 * closing it (after fsync when Durable) and renaming it over the target, then syncing the folder.
 * Temporaries are named after their target plus a fixed marker and six random characters, and the
 * name tests here tell such names apart. Stale temporaries are swept from a folder only when older
 * than kProgramStart and, unless matched by name alone, when their first bytes match a signature.
 * WriteAllTo, which every write here goes through, first consults the process-wide gWriteFault
 * seam.
 */
#include "platform/sys/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

namespace kv::sys {

namespace {

namespace fs = std::filesystem;

// A marker no other program writes, so that only this program's own temporaries are removed.
constexpr char kTempMarker[] = ".karveltmp-";
// mkstemp needs exactly six trailing X's in its template, so this count also fixes the random
// part's length in every name test below.
constexpr size_t kTempRandom = 6;
constexpr size_t kNameMax = 255;  // bytes of one name in a folder

// Taken when the program starts: a temporary file written before then belongs to a write that
// was killed part-way, never to one still running in this program.
const fs::file_time_type kProgramStart = fs::file_time_type::clock::now();

// "a.kvl" gives ".", "/a.kvl" gives "/" and "dir/a.kvl" gives "dir", so the result can always be
// opened as a folder.
std::string ParentFolder(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// An existing regular target keeps its permission bits, setuid and sticky among them. Otherwise
// the umask can only be read by setting it, so it is set to 0 and put back at once: umask 022
// gives 0644.
mode_t NewFileMode(const std::string& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

Fd::~Fd() {
    if (fd_ >= 0) ::close(fd_);
}

// fd_ becomes -1 even when close fails, so the destructor never closes the same number twice.
int Fd::close() {
    const int rc = ::close(fd_);
    fd_ = -1;
    return rc;
}

FileReplaceError::FileReplaceError(int code, const std::string& path, bool source)
    : std::runtime_error(path + ": " + std::strerror(code)),
      code_(code),
      path_(path),
      source_(source) {}

std::string FileReplaceError::reason() const {
    return std::strerror(code_);
}

std::string TemporaryPattern(const std::string& target) {
    const auto slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    // The marker is 11 bytes, so room is 255 - 11 - 6 = 238; a longer name is cut so that name,
    // marker and random part together fit in 255 bytes.
    const size_t room = kNameMax - (sizeof kTempMarker - 1) - kTempRandom;
    if (name.size() > room) {
        size_t cut = room;
        // Not inside a character: back up over UTF-8 continuation bytes.
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name.erase(cut);
    }
    return folder + name + kTempMarker + std::string(kTempRandom, 'X');
}

bool IsTemporaryOf(const std::string& name, const std::string& target) {
    const std::string pattern = TemporaryPattern(target);
    const auto slash = pattern.find_last_of('/');
    const std::string own = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    // Everything up to the random part must match byte for byte; only the last six bytes may
    // differ.
    const size_t fixed = own.size() - kTempRandom;
    if (name.size() != own.size() || name.compare(0, fixed, own, 0, fixed) != 0) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(fixed), name.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

bool IsProgramTemporary(const std::string& name) {
    const size_t marker = sizeof kTempMarker - 1;
    // The length must exceed marker plus random part so that the target name is not empty, and a
    // name over 255 bytes cannot be one this program made.
    if (name.size() <= marker + kTempRandom || name.size() > kNameMax) return false;
    const size_t at = name.size() - kTempRandom - marker;
    // Checking the prefix again with IsTemporaryOf also requires the six trailing bytes to be
    // letters or digits.
    return name.compare(at, marker, kTempMarker) == 0 && IsTemporaryOf(name, name.substr(0, at));
}

bool IsTemporaryWithExtension(const std::string& name, const std::string& extension) {
    if (!IsProgramTemporary(name)) return false;
    const size_t target = name.size() - kTempRandom - (sizeof kTempMarker - 1);
    // The extension must be strictly shorter than the target name: ".kvl.karveltmp-Ab12Cd" is
    // refused for ".kvl".
    if (extension.empty() || target <= extension.size()) return false;
    return std::equal(
        extension.begin(), extension.end(),
        name.begin() + static_cast<std::ptrdiff_t>(target - extension.size()),
        [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
}

// The loop ends at the first path that lstat cannot read or that is no link, so a link to a file
// not yet written yields that file's path.
std::string FollowLinks(const std::string& path) {
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        // readlink writes no terminator and st_size can be 0 for some links, hence 256 bytes then;
        // n alone gives the length.
        std::vector<char> buffer(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(current.c_str(), buffer.data(), buffer.size());
        if (n < 0) throw FileReplaceError(errno, path, false);
        const std::string link(buffer.data(), static_cast<size_t>(n));
        // A relative link is read against the link's own folder: "/data/a.kvl" linking to "b.kvl"
        // becomes "/data/b.kvl".
        current = !link.empty() && link[0] == '/' ? link : ParentFolder(current) + "/" + link;
    }
    throw FileReplaceError(ELOOP, path, false);
}

namespace {

// True when the file at path is a regular file that begins with signature; it is opened without
// following a link and without waiting, so that nothing put in its place since is read.
bool BeginsWith(const fs::path& path, std::string_view signature) {
    if (signature.empty()) return false;
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    std::string head(signature.size(), '\0');
    size_t got = 0;
    while (got < head.size()) {
        const ssize_t n = ::read(fd.get(), head.data() + got, head.size() - got);
        if (n < 0 && errno == EINTR) continue;
        // A file shorter than the signature, or a read error, counts as no match.
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return head == signature;
}

// Removes the files of folder whose names pass ours and whose content passes theirs (when given),
// written before this program started; links and folders stay.
int RemoveStaleTemporaries(const std::string& folder,
                           const std::function<bool(const std::string&)>& ours,
                           std::optional<std::string_view> signature) {
    // An empty signature means no file can be told as ours, so nothing is removed; nullopt means
    // match by name alone.
    if (signature && signature->empty()) return 0;
    int removed = 0;
    std::error_code ec;
    // An unreadable folder or a failed step ends the sweep quietly with the count so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        if (!ours(it->path().filename().string())) continue;
        if (!it->is_regular_file(fileEc) || it->is_symlink(fileEc)) continue;
        const auto written = it->last_write_time(fileEc);
        // A temporary written since this program started may belong to a write still running here,
        // so it stays; so does one whose time cannot be read.
        if (fileEc || written >= kProgramStart) continue;
        // Another program may name a file alike: only the content tells the program's own.
        if (signature && !BeginsWith(it->path(), *signature)) continue;
        // Only a remove that reports a file actually gone is counted.
        if (fs::remove(it->path(), fileEc)) ++removed;
    }
    return removed;
}

}  // namespace

int RemoveStaleTemporariesOf(const std::string& target, std::string_view signature) {
    return RemoveStaleTemporaries(
        ParentFolder(target), [&](const std::string& name) { return IsTemporaryOf(name, target); },
        signature);
}

int RemoveStaleTemporariesByNameOf(const std::string& target) {
    return RemoveStaleTemporaries(
        ParentFolder(target), [&](const std::string& name) { return IsTemporaryOf(name, target); },
        std::nullopt);
}

int RemoveStaleTemporariesIn(const std::string& folder, const std::string& extension,
                             std::string_view signature) {
    return RemoveStaleTemporaries(
        folder, [&](const std::string& name) { return IsTemporaryWithExtension(name, extension); },
        signature);
}

namespace {
WriteFault gWriteFault;
}  // namespace

// Returning the previous seam lets a test put it back when done.
WriteFault SetWriteFault(WriteFault fault) {
    WriteFault previous = std::move(gWriteFault);
    gWriteFault = std::move(fault);
    return previous;
}

void WriteAllTo(int fd, const char* data, size_t size, const std::string& path) {
    // The fault is asked once per call, before any bytes go out; CopyAllTo therefore consults it
    // once per chunk.
    if (gWriteFault && size > 0) {
        if (const int e = gWriteFault(path); e != 0) throw FileReplaceError(e, path, false);
    }
    while (size > 0) {
        // write may take fewer bytes than given, so data and size advance by n until all is out.
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileReplaceError(errno, path, false);
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
}

void CopyAllTo(int from, const std::string& fromPath, int to, const std::string& toPath) {
    // Read failures are reported for the source (source true), write failures through WriteAllTo
    // for the target.
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t n = ::read(from, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileReplaceError(errno, fromPath, true);
        }
        if (n == 0) return;
        WriteAllTo(to, buffer.data(), static_cast<size_t>(n), toPath);
    }
}

std::string WriteTemporaryBeside(const std::string& target, const ContentWriter& write,
                                 Durability durability, mode_t mode) {
    const std::string folder = ParentFolder(target);
    // A folder without any write permission is read-only also for the superuser, whom the
    // permission bits do not stop.
    struct stat st {};
    // Only a folder stat can read is checked here; any other failure shows up as mkstemp's errno.
    if (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & 0222) == 0)
        throw FileReplaceError(EACCES, target, false);
    const std::string pattern = TemporaryPattern(target);
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const mode_t newMode = mode ? mode : NewFileMode(target);
    // mkstemp rewrites the X's in place, so it gets a writable, NUL-terminated copy of the
    // pattern.
    Fd out(::mkstemp(name.data()));
    if (out.get() < 0) throw FileReplaceError(errno, target, false);
    const std::string temp(name.data());
    try {
        // mkstemp creates the file as 0600, so the wanted mode is set on the open descriptor.
        if (::fchmod(out.get(), newMode) != 0) throw FileReplaceError(errno, target, false);
        write(out.get());
        if (durability == Durability::Durable && ::fsync(out.get()) != 0)
            throw FileReplaceError(errno, target, false);
        // The close is checked because a failed close can lose written data; Fd then holds none
        // and will not close again.
        if (out.close() != 0) throw FileReplaceError(errno, target, false);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    return temp;
}

void RenameTemporaryOver(const std::string& temp, const std::string& target,
                         Durability durability) {
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int e = errno;
        ::unlink(temp.c_str());
        throw FileReplaceError(e, target, false);
    }
    // Scratch files skip the folder sync, so their rename may not survive a crash.
    if (durability == Durability::Scratch) return;
    // Make the rename itself durable.
    Fd dir(::open(ParentFolder(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A folder that cannot be opened or synced does not fail the replace; the rename has already
    // happened.
    if (dir.get() >= 0) ::fsync(dir.get());
}

void ReplaceFileSafely(const std::string& target, const ContentWriter& write, Durability durability,
                       mode_t mode, std::string_view staleSignature) {
    // The sweep runs only after the rename succeeds; a throw from either step leaves old
    // temporaries in place.
    RenameTemporaryOver(WriteTemporaryBeside(target, write, durability, mode), target, durability);
    RemoveStaleTemporariesOf(target, staleSignature);
}

void ReplaceFileSafely(const std::string& target, std::string_view contents, Durability durability,
                       mode_t mode, std::string_view staleSignature) {
    // The lambda captures contents by reference; it runs before this call returns.
    ReplaceFileSafely(
        target, [&](int fd) { WriteAllTo(fd, contents.data(), contents.size(), target); },
        durability, mode, staleSignature);
}

}  // namespace kv::sys
