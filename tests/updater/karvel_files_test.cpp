#include "updater/karvel_files.h"

#include <gtest/gtest.h>

#include "platform/vb/vb_error.h"
#include "support/temp_dir.h"
#include "updater_fixture.h"

namespace kv::updater {
namespace {

using kvtest::FilesIn;
using kvtest::ModeOf;
using kvtest::ReadText;
using kvtest::WriteText;

// An installation folder with the old files and Felbrook's folder with the new copies.
class KarvelFilesTest : public ::testing::Test {
  protected:
    std::string Inst(const std::string& name) const { return temp.file("inst/" + name); }
    std::string Prog(const std::string& name) const { return temp.file("felbrook/" + name); }

    void SetUp() override {
        WriteText(Inst("Karvel"), "old program", 0755);
        WriteText(Inst("DataBase/brax.tpl"), "old database", 0644);
        WriteText(Prog("Karvel.102"), "new program 1", 0644);
        WriteText(Prog("brax.102"), "new database 1", 0644);
        context.programFolder = temp.file("felbrook");
        context.settings.applicationToProcess = "Karvel";
        context.progress = &progress;
    }

    UpdateOutcome Run(const std::string& chosen) { return UpdateKarvelFiles(context, chosen); }

    kvtest::TempDir temp;
    kvtest::RecordingProgress progress;
    UpdateContext context;
};

TEST_F(KarvelFilesTest, BacksUpAndReplacesBothFilesAndKeepsOneGenerationOfBackup) {
    UpdateOutcome first = Run(Inst("Karvel"));
    EXPECT_TRUE(first.completed);
    EXPECT_TRUE(first.notes.empty());
    EXPECT_EQ(ReadText(Inst("Karvel.101")), "old program");
    EXPECT_EQ(ReadText(Inst("Karvel")), "new program 1");
    EXPECT_EQ(ReadText(Inst("DataBase/brax.101")), "old database");
    EXPECT_EQ(ReadText(Inst("DataBase/brax.tpl")), "new database 1");
    // The new copies beside Felbrook are copied, never moved.
    EXPECT_EQ(ReadText(Prog("Karvel.102")), "new program 1");
    EXPECT_EQ(ReadText(Prog("brax.102")), "new database 1");
    // The program stays executable although its new copy was not.
    EXPECT_EQ(ModeOf(Inst("Karvel")), 0755);
    EXPECT_EQ(ModeOf(Inst("Karvel.101")), 0755);
    EXPECT_EQ(progress.texts,
              (std::vector<std::string>{"Processing Karvel..", "Processing Karvel...",
                                        "Processing Karvel....", "Processing Karvel.....",
                                        "Processing Karvel......."}));

    // A second run backs up what the first one installed.
    WriteText(Prog("Karvel.102"), "new program 2", 0644);
    WriteText(Prog("brax.102"), "new database 2", 0644);
    EXPECT_TRUE(Run(Inst("Karvel")).completed);
    EXPECT_EQ(ReadText(Inst("Karvel.101")), "new program 1");
    EXPECT_EQ(ReadText(Inst("Karvel")), "new program 2");
    EXPECT_EQ(ReadText(Inst("DataBase/brax.101")), "new database 1");
    EXPECT_EQ(ReadText(Inst("DataBase/brax.tpl")), "new database 2");
    EXPECT_EQ(ModeOf(Inst("Karvel")), 0755);
    EXPECT_EQ(ModeOf(Inst("Karvel.101")), 0755);

    // No temporary file is left behind.
    EXPECT_EQ(FilesIn(temp.file("inst")),
              (std::vector<std::string>{"DataBase", "Karvel", "Karvel.101"}));
    EXPECT_EQ(FilesIn(temp.file("inst/DataBase")),
              (std::vector<std::string>{"brax.101", "brax.tpl"}));
}

TEST_F(KarvelFilesTest, ReplacesOnlyTheFilesWhoseOldAndNewCopiesExist) {
    struct Case {
        const char* name;
        bool oldProgram, newProgram, oldDatabase, newDatabase;
        bool programReplaced, databaseReplaced;
        size_t notes;  // parts reported as not replaced, plus one line when nothing was
        const char* lastProgress;
    };
    const Case cases[] = {
        {"only the new database", true, false, true, true, false, true, 1,
         "Processing Karvel......."},
        {"only the new program", true, true, true, false, true, false, 1, "Processing Karvel...."},
        {"no new copies", true, false, true, false, false, false, 3, "Processing Karvel...."},
        {"no installed program", false, true, true, true, false, true, 1,
         "Processing Karvel......."},
        {"no installed database", true, true, false, true, true, false, 1, "Processing Karvel...."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kvtest::TempDir t;
        auto inst = [&](const std::string& n) { return t.file("inst/" + n); };
        std::filesystem::create_directories(t.file("inst/DataBase"));
        std::filesystem::create_directories(t.file("felbrook"));
        if (c.oldProgram) WriteText(inst("Karvel"), "old program", 0755);
        if (c.oldDatabase) WriteText(inst("DataBase/brax.tpl"), "old database");
        if (c.newProgram) WriteText(t.file("felbrook/Karvel.102"), "new program");
        if (c.newDatabase) WriteText(t.file("felbrook/brax.102"), "new database");
        kvtest::RecordingProgress p;
        UpdateContext ctx{t.file("felbrook"), {}, &p};
        ctx.settings.applicationToProcess = "Karvel";

        UpdateOutcome outcome = UpdateKarvelFiles(ctx, inst("Karvel"));

        EXPECT_EQ(outcome.completed, c.programReplaced || c.databaseReplaced);
        EXPECT_EQ(outcome.notes.size(), c.notes);
        EXPECT_EQ(p.texts.back(), c.lastProgress);
        EXPECT_EQ(std::filesystem::exists(inst("Karvel.101")), c.programReplaced);
        EXPECT_EQ(std::filesystem::exists(inst("DataBase/brax.101")), c.databaseReplaced);
        if (c.oldProgram) {
            EXPECT_EQ(ReadText(inst("Karvel")), c.programReplaced ? "new program" : "old program");
        } else {
            // A program that was not installed is not put in place.
            EXPECT_FALSE(std::filesystem::exists(inst("Karvel")));
        }
        if (c.oldDatabase) {
            EXPECT_EQ(ReadText(inst("DataBase/brax.tpl")),
                      c.databaseReplaced ? "new database" : "old database");
        }
    }
}

TEST_F(KarvelFilesTest, BacksUpTheProgramFileWhateverFileWasChosen) {
    WriteText(Inst("readme.txt"), "read me");
    ASSERT_TRUE(Run(Inst("readme.txt")).completed);
    EXPECT_EQ(ReadText(Inst("Karvel.101")), "old program");
    EXPECT_EQ(ReadText(Inst("Karvel")), "new program 1");
    EXPECT_EQ(ReadText(Inst("readme.txt")), "read me");
}

TEST_F(KarvelFilesTest, MakesAReadOnlyProgramWritableAndReplacesIt) {
    ::chmod(Inst("Karvel").c_str(), 0555);
    ::chmod(Inst("DataBase/brax.tpl").c_str(), 0444);
    ASSERT_TRUE(Run(Inst("Karvel")).completed);
    EXPECT_EQ(ReadText(Inst("Karvel")), "new program 1");
    EXPECT_EQ(ModeOf(Inst("Karvel")), 0755);
    EXPECT_EQ(ModeOf(Inst("DataBase/brax.tpl")), 0644);
}

TEST_F(KarvelFilesTest, AFailingCopyEndsTheProcedureAndLeavesTheOtherFilesAsTheyWere) {
    // The database backup cannot be written: a folder stands in its place.
    std::filesystem::create_directories(Inst("DataBase/brax.101"));
    try {
        Run(Inst("Karvel"));
        FAIL() << "the copy did not fail";
    } catch (const vb::VbError& e) {
        EXPECT_NE(e.number(), 0);
        EXPECT_NE(e.description().find("brax.101"), std::string::npos);
    }
    EXPECT_EQ(ReadText(Inst("Karvel")), "new program 1");
    EXPECT_EQ(ReadText(Inst("DataBase/brax.tpl")), "old database");
    EXPECT_EQ(progress.texts.back(), "Processing Karvel....");
}

TEST(SafeCopyFileTest, AReadFailureLeavesTheTargetWholeAndNoTemporaryFile) {
    kvtest::TempDir t;
    WriteText(t.file("target"), "old contents", 0755);
    // Reading this file fails after it has been opened.
    EXPECT_THROW(SafeCopyFile("/proc/self/mem", t.file("target")), vb::VbError);
    EXPECT_EQ(ReadText(t.file("target")), "old contents");
    EXPECT_EQ(FilesIn(t.str()), std::vector<std::string>{"target"});
}

TEST(SafeCopyFileTest, ReportsAMissingSourceAsFileNotFound) {
    kvtest::TempDir t;
    try {
        SafeCopyFile(t.file("missing"), t.file("target"));
        FAIL();
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), vb::err::FileNotFound);
    }
    EXPECT_FALSE(std::filesystem::exists(t.file("target")));
}

TEST(SafeCopyFileTest, ANewFileTakesTheSourcesPermissionsAndAcceptsBackslashes) {
    kvtest::TempDir t;
    WriteText(t.file("src"), "x", 0750);
    std::string target = t.str() + "\\dst";
    SafeCopyFile(t.file("src"), target);
    EXPECT_EQ(ReadText(t.file("dst")), "x");
    EXPECT_EQ(ModeOf(t.file("dst")), 0750);
}

}  // namespace
}  // namespace kv::updater
