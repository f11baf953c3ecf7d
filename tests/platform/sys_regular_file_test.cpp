// Reading a file only when it is a regular file: anything else in its place is told for what it
// is at once, a named pipe never waited on, and a file far too large is refused before it is
// read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/sys/regular_file.h"
#include "support/pipe_release.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
namespace sys = kv::sys;

// Each case clears whatever the previous one left at the path, then builds one kind of non-regular
// file. NotRegularFileReason and the exception must give the same reason, and only a missing path
// sets missing().
TEST(RegularFile, AnythingButARegularFileIsToldForWhatItIs) {
    kvtest::TempDir dir;
    const std::string path = dir.file("layout.vsr");
    // The link loop is a link named layout.vsr pointing at itself. The link to /dev/null is
    // reported as a device, so links are followed before the kind is judged.
    const struct {
        const char* what;
        std::function<void()> make;
        std::string reason;
        bool missing;
    } cases[] = {
        {"nothing", [] {}, "File not found", true},
        {"a folder", [&] { fs::create_directory(path); }, "It is a folder, not a file", false},
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); },
         "It is a named pipe (FIFO), not a file", false},
        {"a link loop", [&] { fs::create_symlink("layout.vsr", path); },
         "The path leads round a loop of symbolic links", false},
        {"a dangling link", [&] { fs::create_symlink("gone.vsr", path); },
         "It is a symbolic link to gone.vsr, which does not exist", false},
        {"a link to a device", [&] { fs::create_symlink("/dev/null", path); },
         "It is a device, not a file", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(path);
        c.make();
        const kvtest::PipeRelease release(path);
        EXPECT_EQ(sys::NotRegularFileReason(path), c.reason);
        try {
            sys::ReadRegularFile(path);
            ADD_FAILURE() << "read";
        } catch (const sys::RegularFileError& e) {
            EXPECT_EQ(e.path(), path);
            EXPECT_EQ(e.reason(), c.reason);
            EXPECT_EQ(e.missing(), c.missing);
        }
        // The test fails if the pipe had to be released, which would mean an open blocked on it.
        EXPECT_FALSE(release.released()) << "the open waited on the pipe";
    }
}

// A file exactly at the limit is read whole. One byte over, the error names the limit, and
// missing() stays false.
TEST(RegularFile, AFileIsReadWholeUpToItsLimit) {
    kvtest::TempDir dir;
    const std::string path = dir.file("layout.vsr");
    std::ofstream(path, std::ios::binary) << std::string(1024, 'x');
    EXPECT_EQ(sys::NotRegularFileReason(path), "");
    EXPECT_EQ(sys::ReadRegularFile(path), std::string(1024, 'x'));
    EXPECT_EQ(sys::ReadRegularFile(path, 1024), std::string(1024, 'x'));
    try {
        sys::ReadRegularFile(path, 1023);
        ADD_FAILURE() << "read";
    } catch (const sys::RegularFileError& e) {
        EXPECT_EQ(e.reason(), "It is larger than 1023 bytes");
        EXPECT_FALSE(e.missing());
    }
    // SizeText uses binary units: 1048576 bytes is 1 MB and 10240 is 10 KB.
    EXPECT_EQ(sys::SizeText(1024 * 1024), "1 MB");
    EXPECT_EQ(sys::SizeText(10 * 1024), "10 KB");
}

}  // namespace
