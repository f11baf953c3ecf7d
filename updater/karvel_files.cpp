#include "updater/karvel_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "common/files.h"
#include "platform/sys/environment.h"
#include "platform/vb/vb_error.h"
#include "updater/messages.h"

namespace kv::updater {

namespace {

vb::VbError FileError(int code, const std::string& path) {
    switch (code) {
        case ENOENT:
            return vb::VbError(vb::err::FileNotFound, "File not found: '" + path + "'");
        case ENOTDIR:
            return vb::VbError(vb::err::PathNotFound, "Path not found: '" + path + "'");
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY:
            return vb::VbError(vb::err::PermissionDenied, "Permission denied: '" + path + "'");
        case ENOSPC:
        case EDQUOT:
            return vb::VbError(61, "Disk full: '" + path + "'");
        default:
            return vb::VbError(
                75, "Path/File access error: '" + path + "' (" + std::strerror(code) + ")");
    }
}

// Closes a descriptor once.
struct Fd {
    int fd = -1;
    ~Fd() { Close(); }
    int Close() {
        int rc = 0;
        if (fd >= 0) rc = ::close(fd);
        fd = -1;
        return rc;
    }
};

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

void SafeCopyFile(const std::string& sourcePath, const std::string& targetPath) {
    const std::string source = sys::NormalizePath(sourcePath);
    const std::string target = sys::NormalizePath(targetPath);

    Fd in;
    in.fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in.fd < 0) throw FileError(errno, source);
    struct stat sourceStat {};
    if (::fstat(in.fd, &sourceStat) != 0) throw FileError(errno, source);
    if (S_ISDIR(sourceStat.st_mode)) throw FileError(EISDIR, source);

    mode_t mode = sourceStat.st_mode & 07777;
    struct stat targetStat {};
    if (::stat(target.c_str(), &targetStat) == 0) {
        if (S_ISDIR(targetStat.st_mode)) throw FileError(EISDIR, target);
        mode = (targetStat.st_mode & 07777) | S_IWUSR;
    }

    const std::string folder = FolderOf(target);
    std::string name = target.substr(target.find_last_of('/') + 1);
    std::vector<char> tempName(folder.begin(), folder.end());
    const std::string pattern = "/." + name + ".XXXXXX";
    tempName.insert(tempName.end(), pattern.begin(), pattern.end());
    tempName.push_back('\0');

    Fd out;
    out.fd = ::mkstemp(tempName.data());
    if (out.fd < 0) throw FileError(errno, target);
    const std::string temp(tempName.data());
    auto fail = [&](int code, const std::string& path) {
        out.Close();
        ::unlink(temp.c_str());
        return FileError(code, path);
    };

    std::vector<char> buffer(1 << 16);
    for (;;) {
        ssize_t n = ::read(in.fd, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            throw fail(errno, source);
        }
        if (n == 0) break;
        if (!WriteAll(out.fd, buffer.data(), static_cast<size_t>(n))) throw fail(errno, target);
    }
    if (::fchmod(out.fd, mode) != 0) throw fail(errno, target);
    if (::fsync(out.fd) != 0) throw fail(errno, target);
    if (out.Close() != 0) throw fail(errno, target);
    if (::rename(temp.c_str(), target.c_str()) != 0) throw fail(errno, target);

    // Make the rename itself durable.
    Fd dir;
    dir.fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir.fd >= 0) ::fsync(dir.fd);
}

UpdateOutcome UpdateKarvelFiles(const UpdateContext& context, const std::string& fileName) {
    UpdateOutcome outcome;
    int replaced = 0;

    context.Step(2);
    const std::string folder = GetFolderOfPath(vb::Variant(fileName)).toString();

    const std::string program = JoinPath(folder, kProgramFile);
    const std::string programNew = JoinPath(context.programFolder, kProgramNew);
    if (!common::FileExists(program)) {
        outcome.notes.push_back("The program file " + program +
                                " was not found, so it was not replaced.");
    } else if (!common::FileExists(programNew)) {
        outcome.notes.push_back("The new program file " + programNew +
                                " was not found, so the program file was not replaced.");
    } else {
        SafeCopyFile(program, JoinPath(folder, kProgramBackup));
        context.Step(3);
        SafeCopyFile(programNew, program);
        ++replaced;
    }
    context.Step(4);

    const std::string database = JoinPath(folder, kProgramDatabase);
    const std::string databaseNew = JoinPath(context.programFolder, kProgramDatabaseNew);
    if (!common::FileExists(database)) {
        outcome.notes.push_back("The program database file " + database +
                                " was not found, so it was not replaced.");
    } else if (!common::FileExists(databaseNew)) {
        outcome.notes.push_back("The new program database file " + databaseNew +
                                " was not found, so the program database file was not replaced.");
    } else {
        SafeCopyFile(database, JoinPath(folder, kProgramDatabaseBackup));
        context.Step(5);
        SafeCopyFile(databaseNew, database);
        context.Step(7);
        ++replaced;
    }

    outcome.completed = replaced > 0;
    if (replaced == 0) outcome.notes.push_back(msg::kNothingReplaced);
    return outcome;
}

}  // namespace kv::updater
