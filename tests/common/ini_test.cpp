/*
 * Tests GetIniString, WriteIniString and SetIniFileName on files written and read byte for byte.
 * Reading ignores case in names, lets the first match win, trims keys and values, strips one pair
 * of enclosing quotes, keeps 255 characters, and gives "" for anything missing or unreadable.
 * Writing replaces a key's first line in place and appends new keys at the end of their section.
 * New sections go at the end of the file, and lines keep the file's own line ending. Anything that
 * can't be written gives false, and the file is left as it was.
 */
#include "common/ini.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/sys/environment.h"
#include "support/pipe_release.h"
#include "support/temp_dir.h"

namespace kv::common {
namespace {

// Binary mode keeps "\r\n" and the byte order mark exactly as given, and Read returns the exact
// bytes for comparison.
void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(IniReadTest, PrivateProfileRules) {
    kvtest::TempDir dir;
    const std::string file = dir.file("brax.ini");
    // 300 characters, so the read has to cut the value at 255.
    const std::string longValue(300, 'x');
    Write(file,
          "; leading comment\n"
          "Orphan=before any section\n"
          "[brax]\n"
          "Application=brax.tpl\n"
          "  Custom  =   custom.tpl   \n"
          "application=second wins never\n"
          "Quoted=\"C:\\Program Files\\Office\"\n"
          "Single='x y'\n"
          "Half=\"open\n"
          "Inner=a \"b\" c\n"
          "Empty=\n"
          "Bare\n"
          "Long=" +
              longValue +
              "\n"
              "Eq=a=b\n"
              ";Commented=yes\n"
              "[ Other ]\n"
              "Application=other.tpl\n"
              "[BRAX]\n"
              "Late=only in the repeated section\n");

    struct Case {
        const char* section;
        const char* key;
        std::string expected;
    };
    // A key before any section header and a key commented out with ";" both read as "", and so do
    // empty section or key names.
    const Case cases[] = {
        {"brax", "Application", "brax.tpl"},
        {"BRAX", "APPLICATION", "brax.tpl"},  // names ignore case; first occurrence wins
        {"brax", "Custom", "custom.tpl"},     // key and value trimmed
        {"brax", "Quoted", "C:\\Program Files\\Office"},
        {"brax", "Single", "x y"},
        {"brax", "Half", "\"open"},  // no closing quote: kept as it stands
        {"brax", "Inner", "a \"b\" c"},
        {"brax", "Empty", ""},
        {"brax", "Bare", ""},
        {"brax", "Long", longValue.substr(0, 255)},
        {"brax", "Eq", "a=b"},
        {"brax", "Commented", ""},
        {"brax", "Orphan", ""},
        {"other", "application", "other.tpl"},  // blanks inside the brackets ignored
        {"brax", "Late", ""},                   // only the first section of a name is read
        {"brax", "Missing", ""},
        {"Missing", "Application", ""},
        {"", "Application", ""},
        {"brax", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetIniString(c.section, c.key, file), c.expected) << c.section << "/" << c.key;

    EXPECT_EQ(GetIniString("brax", "Application", dir.file("missing.ini")), "");
    // A folder, a missing file and an empty path each give "" and are not an error.
    EXPECT_EQ(GetIniString("brax", "Application", dir.str()), "");  // a folder
    EXPECT_EQ(GetIniString("brax", "Application", ""), "");
}

TEST(IniReadTest, CrlfFilesAndBackslashPaths) {
    kvtest::TempDir dir;
    // The file opens with a UTF-8 byte order mark, uses CRLF and ends without a newline; none of
    // these may end up in a section name or a value.
    Write(dir.file("w.ini"), "\xEF\xBB\xBF[brax]\r\nApplication=brax.tpl\r\nCustom=c.tpl");
    EXPECT_EQ(GetIniString("brax", "Application", dir.file("w.ini")), "brax.tpl");
    EXPECT_EQ(GetIniString("brax", "Custom", dir.file("w.ini")), "c.tpl");  // no final newline
    // The same file named with a backslash separator must also be found.
    EXPECT_EQ(GetIniString("brax", "Custom", dir.str() + "\\w.ini"), "c.tpl");
}

TEST(IniWriteTest, ReplacesInPlaceAndKeepsEverythingElse) {
    kvtest::TempDir dir;
    const std::string file = dir.file("a.ini");
    Write(file,
          "; settings\n"
          "[brax]\n"
          "Application=brax.tpl\n"
          "; keep me\n"
          "Custom=old\n"
          "custom=shadowed\n"
          "\n"
          "[Other]\n"
          "X=1\n");
    // The names are matched without regard to case, but the line is rewritten with the spelling
    // given, "CUSTOM=new.tpl", and the later "custom" line is left alone.
    ASSERT_TRUE(WriteIniString("BRAX", "CUSTOM", "new.tpl", file));
    // The new key goes after the section's last key, before the blank line that ends the section.
    ASSERT_TRUE(WriteIniString("brax", "Added", "1", file));
    // The value is written with its blanks but read back trimmed, as the last check shows.
    ASSERT_TRUE(WriteIniString("Other", "Y", " two ", file));
    // The new section is appended after a blank line.
    ASSERT_TRUE(WriteIniString("Fresh", "K", "v", file));
    EXPECT_EQ(Read(file),
              "; settings\n"
              "[brax]\n"
              "Application=brax.tpl\n"
              "; keep me\n"
              "CUSTOM=new.tpl\n"
              "custom=shadowed\n"
              "Added=1\n"
              "\n"
              "[Other]\n"
              "X=1\n"
              "Y= two \n"
              "\n"
              "[Fresh]\n"
              "K=v\n");
    EXPECT_EQ(GetIniString("brax", "custom", file), "new.tpl");
    EXPECT_EQ(GetIniString("Other", "Y", file), "two");
}

TEST(IniWriteTest, KeepsCrlfAndCreatesMissingFilesWithLf) {
    kvtest::TempDir dir;
    const std::string crlf = dir.file("crlf.ini");
    Write(crlf, "[s]\r\nA=1\r\n");
    ASSERT_TRUE(WriteIniString("s", "A", "2", crlf));
    ASSERT_TRUE(WriteIniString("s", "B", "3", crlf));
    // Lines added to a CRLF file use CRLF too.
    EXPECT_EQ(Read(crlf), "[s]\r\nA=2\r\nB=3\r\n");

    const std::string fresh = dir.file("new.ini");
    ASSERT_TRUE(WriteIniString("brax", "Application", "brax.tpl", fresh));
    EXPECT_EQ(Read(fresh), "[brax]\nApplication=brax.tpl\n");

    const std::string noNewline = dir.file("tail.ini");
    Write(noNewline, "[s]\nA=1");
    // A last line without a newline gets one before the new key is added.
    ASSERT_TRUE(WriteIniString("s", "B", "2", noNewline));
    EXPECT_EQ(Read(noNewline), "[s]\nA=1\nB=2\n");
}

TEST(IniWriteTest, ReportsFilesThatCannotBeWritten) {
    kvtest::TempDir dir;
    EXPECT_FALSE(WriteIniString("s", "k", "v", dir.file("no/such/folder/x.ini")));
    EXPECT_FALSE(WriteIniString("s", "k", "v", dir.str()));  // a folder
    EXPECT_FALSE(WriteIniString("s", "k", "v", ""));

    // root can write through mode 0, so the permission case would not fail for root.
    if (geteuid() != 0) {  // root ignores permissions
        const std::string locked = dir.file("locked.ini");
        Write(locked, "[s]\nk=old\n");
        // Mode 0 makes the file unwritable for anyone else; afterwards the content must be
        // unchanged.
        chmod(locked.c_str(), 0);
        EXPECT_FALSE(WriteIniString("s", "k", "v", locked));
        // Permission is restored so that the next check can read the file back.
        chmod(locked.c_str(), 0600);
        EXPECT_EQ(Read(locked), "[s]\nk=old\n");
    }
}

// brax.ini as a named pipe, a folder or a link loop is neither read nor replaced, and never
// waited on: nothing is read and nothing is written.
TEST(IniFileTest, AnIniFileThatIsNoFileIsNeitherReadNorReplaced) {
    kvtest::TempDir dir;
    const std::string file = dir.file("brax.ini");
    const struct {
        const char* what;
        std::function<void()> make;
        std::filesystem::file_type type;
    } cases[] = {
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); },
         std::filesystem::file_type::fifo},
        {"a folder", [&] { std::filesystem::create_directory(file); },
         std::filesystem::file_type::directory},
        {"a link loop", [&] { std::filesystem::create_symlink("brax.ini", file); },
         std::filesystem::file_type::symlink},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes whatever the previous case made, so each case starts with nothing at the path.
        std::filesystem::remove_all(file);
        c.make();
        // Made after the file; the last check says a call waited on the pipe if release.released()
        // is true.
        const kvtest::PipeRelease release(file);
        EXPECT_EQ(GetIniString("Application", "Application", file), "");
        EXPECT_FALSE(WriteIniString("OfficePath", "OfficePath", "/opt/office", file));
        // The path keeps its own type, so neither call replaced it with a regular file.
        EXPECT_EQ(std::filesystem::symlink_status(file).type(), c.type);
        EXPECT_FALSE(release.released()) << "the program waited on the pipe";
    }
}

// A file its owner made read-only is never replaced, whoever runs the program (root could).
TEST(IniWriteTest, LeavesAReadOnlyFileAsItIs) {
    kvtest::TempDir dir;
    const std::string file = dir.file("brax.ini");
    Write(file, "[OfficePath]\nOfficePath=\n");
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    EXPECT_FALSE(WriteIniString("OfficePath", "OfficePath", "/opt/office", file));
    EXPECT_EQ(Read(file), "[OfficePath]\nOfficePath=\n");
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    // The mode is still 0444, so the failed write didn't change the permission.
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    chmod(file.c_str(), 0644);
    // Once the file is writable again, the same call succeeds, so the earlier refusal came from
    // the mode alone.
    EXPECT_TRUE(WriteIniString("OfficePath", "OfficePath", "/opt/office", file));
    EXPECT_EQ(Read(file), "[OfficePath]\nOfficePath=/opt/office\n");
}

TEST(IniFileNameTest, PlainNameGoesToProgramFolderPathsStayUnchanged) {
    // The program folder is set so that a plain name can be seen joined to it; it is cleared at
    // the end so other tests don't see it.
    kv::sys::SetProgramFolder("/opt/karvel");
    SetIniFileName("brax.ini");
    EXPECT_EQ(IniFileName, "/opt/karvel/brax.ini");
    SetIniFileName("D:\\cfg\\brax.ini");
    EXPECT_EQ(IniFileName, "D:\\cfg\\brax.ini");
    SetIniFileName("/etc/karvel/Felbrook.ini");
    EXPECT_EQ(IniFileName, "/etc/karvel/Felbrook.ini");
    kv::sys::SetProgramFolder("");
}

}  // namespace
}  // namespace kv::common
