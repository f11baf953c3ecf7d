/*
 * Checks the file helpers against a real temporary folder: FileExists on names and wildcard
 * patterns, WildcardMatch on its own, then DirExists and DirExistsJoined. SetUp builds one tree
 * for each fixture test. The tree holds a folder, a hidden file, a hidden folder, a link to a file
 * and a dangling link, so each rule about what counts as a file has an entry to meet.
 */
#include "common/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

namespace kv::common {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(dir.path() / "Reports");
        fs::create_directories(dir.path() / ".hiddendir");
        std::ofstream(dir.file("a.kvl")) << "x";
        std::ofstream(dir.file("README")) << "x";
        std::ofstream(dir.file(".secret.kvl")) << "x";
        std::ofstream(dir.file(".hiddendir/inner.txt")) << "x";
        // This link points to a.kvl, which exists; the next link's target is never created, so it
        // dangles.
        fs::create_symlink(dir.file("a.kvl"), dir.file("link.kvl"));
        fs::create_symlink(dir.file("gone"), dir.file("dangling.lnk"));
    }
    kvtest::TempDir dir;
};

TEST_F(FilesTest, FileExists) {
    const std::string d = dir.str();
    struct Case {
        std::string path;
        bool expected;
    };
    // A name counts only if it is a regular file, or a link to one, and its own name has no
    // leading dot. A wildcard may stand only in the last part of the path and matches only such
    // files in the named folder.
    const Case cases[] = {
        {"", false},
        {d + "/a.kvl", true},
        {d + "\\a.kvl", true},  // backslash separators
        {d + "/A.KVL", false},  // the file system's case
        {d + "/missing.kvl", false},
        {d, false},  // a folder
        {d + "/Reports", false},
        {d + "/a.kvl/", false},
        {d + "/.secret.kvl", false},          // hidden
        {d + "/.hiddendir/inner.txt", true},  // only the name itself counts
        {d + "/link.kvl", true},              // a link to a normal file
        {d + "/dangling.lnk", false},
        {d + "/*.kvl", true},
        {d + "/*.*", true},
        {d + "/READ??", true},
        {d + "/*.txt", false},
        {d + "/.secret*", false},     // wildcards find no hidden files
        {d + "/Rep*", false},         // nor folders
        {d + "/*/inner.txt", false},  // wildcards only in the last part
        {d + "/nofolder/*.kvl", false},
        {"*.nothing-like-this", false},
    };
    for (const auto& c : cases) EXPECT_EQ(FileExists(c.path), c.expected) << c.path;
}

TEST(WildcardMatchTest, StarAndQuestionMark) {
    struct Case {
        const char* name;
        const char* pattern;
        bool expected;
    };
    // "*.*" matches README, which has no dot. A pattern must cover the whole name, so "*.kvl"
    // misses "a.kvl.bak", and an empty pattern matches no nonempty name.
    const Case cases[] = {
        {"a.kvl", "*.kvl", true}, {"a.kvl", "*", true},          {"abc", "a?c", true},
        {"abc", "a?", false},     {"README", "*.*", true},       {"aXbXc", "a*b*c", true},
        {"ab", "a*b*c", false},   {"a.kvl.bak", "*.kvl", false}, {"", "*", true},
        {"x", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WildcardMatch(c.name, c.pattern), c.expected) << c.name << " ~ " << c.pattern;
}

TEST_F(FilesTest, DirExistsNeverMovesTheCurrentFolder) {
    // The current folder is recorded so the last check can show that no call moved it.
    const fs::path before = fs::current_path();
    const std::string d = dir.str();
    struct Case {
        std::string path;
        bool expected;
    };
    const Case cases[] = {
        {"", false},
        {d, true},
        {d + "/Reports", true},
        {d + "\\Reports\\", true},
        {d + "/a.kvl", false},
        {d + "/missing", false},
    };
    for (const auto& c : cases) EXPECT_EQ(DirExists(c.path), c.expected) << c.path;

    // The second part is appended as it stands, so it must bring its own separator, either a slash
    // or a backslash.
    EXPECT_TRUE(DirExistsJoined(d, "\\Reports"));
    EXPECT_TRUE(DirExistsJoined(d, "/Reports"));
    EXPECT_FALSE(DirExistsJoined(d, "\\ExportDt"));
    EXPECT_FALSE(DirExistsJoined(d, "Reports"));  // joined as they stand: "<d>Reports"
    EXPECT_EQ(fs::current_path(), before);
}

}  // namespace
}  // namespace kv::common
