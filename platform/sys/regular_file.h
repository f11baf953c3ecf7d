#pragma once
// Reading a file the program opens by name only when it is a regular file, without waiting: a
// named pipe, a device, a folder or a symbolic link that leads nowhere in its place is told for
// what it is, so that a pipe never blocks the program in open() until a writer comes.
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <string>

namespace kv::sys {

// What path names when it is no regular file, in the user's words, links followed ("" for a
// regular file): "File not found" (nothing there), "It is a symbolic link to <target>, which does
// not exist", "The path leads round a loop of symbolic links", "It is a folder, not a file", "It
// is a named pipe (FIFO), not a file", "It is a device, not a file" and the like.
std::string NotRegularFileReason(const std::string& path);
// The same for a path that should name a folder ("" for a folder): "Folder not found" (nothing
// there), "It is a file, not a folder", "It is a named pipe (FIFO), not a folder", a link that
// leads nowhere or round a loop as above.
std::string NotFolderReason(const std::string& path);

// A file that could not be opened or read as a regular file: its path and the reason
// (NotRegularFileReason's words, "It is larger than 1 MB", or the OS's own words). what() reads
// "<path>: <reason>".
class RegularFileError : public std::runtime_error {
  public:
    RegularFileError(const std::string& path, const std::string& reason, bool missing = false);
    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }
    // True when nothing at all stands at the path (no file, no link).
    bool missing() const { return missing_; }

  private:
    std::string path_;
    std::string reason_;
    bool missing_;
};

// Opens path for reading when it is a regular file and returns the descriptor (the caller closes
// it): the open never waits (O_NONBLOCK, cleared again), and the opened descriptor is checked
// once more, so that a pipe put in the file's place between the check and the open is refused
// too. Throws RegularFileError.
int OpenRegularFile(const std::string& path);

// The whole of a regular file at path, refused before it is read when it holds more than
// maxBytes ("It is larger than <maxBytes>"). Throws RegularFileError.
std::string ReadRegularFile(const std::string& path,
                            size_t maxBytes = std::numeric_limits<size_t>::max());

// A size as a user reads it: "1 MB" for whole mebibytes, "1 KB" for whole kibibytes, else
// "<n> bytes".
std::string SizeText(size_t bytes);

}  // namespace kv::sys
