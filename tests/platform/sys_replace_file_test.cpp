// Replacing a file safely: complete new contents or the old file, temporary names within the
// name limit, and refusals that say which file and why.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/sys/replace_file.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
namespace sys = kv::sys;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ReplaceFile, TemporaryNamesStayWithinTheNameLimit) {
    struct Case {
        const char* what;
        std::string name;
        size_t kept;  // bytes of the name the temporary name keeps
    } cases[] = {
        {"a short name", "road.kvl", 8},
        {"the longest legal name", std::string(255, 'a'), 238},
        // Cut before the three bytes of U+4E2D that would straddle the limit.
        {"a name cut at a character", std::string(237, 'a') + "\xE4\xB8\xAD" + "bc", 237},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string pattern = sys::TemporaryPattern("/f/" + c.name);
        const std::string name = pattern.substr(3);
        EXPECT_LE(name.size(), 255u);
        EXPECT_EQ(name, c.name.substr(0, c.kept) + ".karveltmp-XXXXXX");
        EXPECT_TRUE(sys::IsTemporaryOf(name, "/f/" + c.name));
    }
}

// Only a name this program makes for the one target is its temporary: a file another program
// named with a similar ending, or the temporary of another file, is not.
TEST(ReplaceFile, ATemporaryBelongsToItsOwnTargetOnly) {
    struct Case {
        const char* what;
        std::string name;
        bool ours;
    } cases[] = {
        {"the target's temporary", "road.kvl.karveltmp-Ab12Cd", true},
        {"another program's file", "report.docx.kvtmp-final2", false},
        {"the old ending after the target's name", "road.kvl.kvtmp-Ab12Cd", false},
        {"another file's temporary", "road2.kvl.karveltmp-Ab12Cd", false},
        {"the target's name as a suffix", "my road.kvl.karveltmp-Ab12Cd", false},
        {"seven random characters", "road.kvl.karveltmp-Ab12Cd7", false},
        {"five random characters", "road.kvl.karveltmp-Ab12C", false},
        {"no letter or digit", "road.kvl.karveltmp-Ab12C-", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sys::IsTemporaryOf(c.name, "/projects/road.kvl"), c.ours);
    }
}

// A temporary of this program, whatever its target: the name the program makes for some file,
// never a name another program made with a similar ending.
TEST(ReplaceFile, AProgramTemporaryIsANameTheProgramMakesForSomeTarget) {
    struct Case {
        const char* what;
        std::string name;
        bool ours;
    } cases[] = {
        {"a project's temporary", "road.kvl.karveltmp-Ab12Cd", true},
        {"an export's temporary", "I-94 job_Rigid.rtf.karveltmp-000000", true},
        {"the temporary of a name without extension", "Karvel.karveltmp-zZ9aB1", true},
        {"a longest name's temporary", std::string(238, 'r') + ".karveltmp-Ab12Cd", true},
        {"a name past the longest", std::string(239, 'r') + ".karveltmp-Ab12Cd", false},
        {"no target's name", ".karveltmp-Ab12Cd", false},
        {"another program's file", "report.docx.kvtmp-final2", false},
        {"the marker not at the end", "karveltmp-ABCDEF.kvl", false},
        {"seven random characters", "road.kvl.karveltmp-Ab12Cd7", false},
        {"five random characters", "road.kvl.karveltmp-Ab12C", false},
        {"no letter or digit", "road.kvl.karveltmp-Ab12C-", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sys::IsProgramTemporary(c.name), c.ours);
    }
}

// A project file's temporary: the program's name for a target ending in the extension, in any
// letter case; a temporary-like name of any other file is none.
TEST(ReplaceFile, ATemporaryWithAnExtensionIsOneOfATargetEndingInIt) {
    struct Case {
        const char* what;
        std::string name;
        bool project;
    } cases[] = {
        {"a project's temporary", "road.kvl.karveltmp-Ab12Cd", true},
        {"another letter case", "ROAD.KVL.karveltmp-000000", true},
        {"a text file's", "notes.txt.karveltmp-Ab12Cd", false},
        {"the extension inside the name", "road.kvl.txt.karveltmp-Ab12Cd", false},
        {"the extension without a name", ".kvl.karveltmp-Ab12Cd", false},
        {"the extension's letters without its point", "roadkvl.karveltmp-Ab12Cd", false},
        {"not the program's pattern", "road.kvl.karveltmp-Ab12C", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sys::IsTemporaryWithExtension(c.name, ".kvl"), c.project);
    }
}

// A stale temporary goes only when its name and its first bytes are the program's: the
// pattern alone is another program's name as well, and a file without a signature tells nothing.
TEST(ReplaceFile, AStaleTemporaryIsRemovedOnlyWithTheProgramsContent) {
    kvtest::TempDir dir;
    const std::string sqlite(sys::kSqliteSignature);
    struct Case {
        const char* what;
        std::string name, content;
        std::string_view signature;
        bool removed;
    } cases[] = {
        {"a project's", "road.kvl.karveltmp-Ab12Cd", sqlite + "pages", sys::kSqliteSignature, true},
        {"a user's text", "road.kvl.karveltmp-backup", "notes", sys::kSqliteSignature, false},
        {"the header cut short", "road.kvl.karveltmp-Cut001", sqlite.substr(0, 15),
         sys::kSqliteSignature, false},
        {"an empty file", "road.kvl.karveltmp-Empty0", "", sys::kSqliteSignature, false},
        {"a PDF", "out.pdf.karveltmp-Ab12Cd", "%PDF-1.4", sys::kPdfSignature, true},
        {"a text beside a PDF", "out.pdf.karveltmp-Zz99Yy", "notes", sys::kPdfSignature, false},
        {"an RTF", "a.rtf.karveltmp-Ab12Cd", "{\\rtf1", sys::kRtfSignature, true},
        {"no signature to tell it", "brax.ini.karveltmp-Ab12Cd", "[brax]", {}, false},
    };
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file(c.name);
        std::ofstream(path, std::ios::binary) << c.content;
        fs::last_write_time(path, longAgo);
        const std::string target = path.substr(0, path.size() - 17);
        EXPECT_EQ(sys::RemoveStaleTemporariesOf(target, c.signature), c.removed ? 1 : 0);
        EXPECT_EQ(fs::exists(path), !c.removed);
    }
}

// A write that fails removes no file but its own: the target's stale temporaries stay.
TEST(ReplaceFile, AFailedWriteLeavesTheStaleTemporaries) {
    kvtest::TempDir dir;
    const std::string target = dir.file("road.kvl");
    const std::string stale = dir.file("road.kvl.karveltmp-Ab12Cd");
    std::ofstream(stale, std::ios::binary) << sys::kSqliteSignature << "pages";
    fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::hours(1));
    EXPECT_THROW(sys::ReplaceFileSafely(
                     target, [&](int) { throw sys::FileReplaceError(ENOSPC, target, false); },
                     sys::Durability::Durable, 0, sys::kSqliteSignature),
                 sys::FileReplaceError);
    EXPECT_TRUE(fs::exists(stale));
    EXPECT_FALSE(fs::exists(target));
}

TEST(ReplaceFile, AFileOfTheLongestLegalNameIsReplaced) {
    kvtest::TempDir dir;
    const std::string path = dir.file(std::string(255, 'r'));
    sys::ReplaceFileSafely(path, "old");
    sys::ReplaceFileSafely(path, "new");
    EXPECT_EQ(ReadFile(path), "new");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.str()), fs::directory_iterator()), 1);
}

// Refused writes name the file and the system's reason, and leave the old contents.
TEST(ReplaceFile, RefusalsNameTheFileAndTheReason) {
    kvtest::TempDir dir;
    struct Case {
        const char* what;
        std::string path;
        bool readOnlyFolder;
        int code;
    } cases[] = {
        {"a name beyond the limit", dir.file(std::string(256, 'n')), false, ENAMETOOLONG},
        {"a read-only folder", dir.file("ro/report.rtf"), true, EACCES},
        {"a missing folder", dir.file("none/report.rtf"), false, ENOENT},
    };
    fs::create_directories(dir.file("ro"));
    sys::ReplaceFileSafely(dir.file("ro/report.rtf"), "old");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.readOnlyFolder)
            fs::permissions(dir.file("ro"), fs::perms::owner_read | fs::perms::owner_exec);
        try {
            sys::ReplaceFileSafely(c.path, "new");
            ADD_FAILURE() << "written";
        } catch (const sys::FileReplaceError& e) {
            EXPECT_EQ(e.code(), c.code);
            EXPECT_EQ(e.path(), c.path);
            EXPECT_EQ(std::string(e.what()), c.path + ": " + e.reason());
        }
        fs::permissions(dir.file("ro"), fs::perms::owner_all);
    }
    EXPECT_EQ(ReadFile(dir.file("ro/report.rtf")), "old");
}

}  // namespace
