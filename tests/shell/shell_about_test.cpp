// Pure rules of the shell: version label, "Please Wait" placement, system information lookup.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/sys/dialogs.h"
#include "platform/sys/environment.h"
#include "shell/about_box.h"
#include "shell/please_wait.h"
#include "support/temp_dir.h"

namespace {

// Each dotted part is read as a whole number and printed again, so "1.00.0002" gives 1.0.2, and
// missing parts become 0, so "4.5" gives 4.5.0.
TEST(VersionLabel, EachPartAsAWholeNumber) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1.00.0002", "Version 1.0.2"}, {"1.0.0", "Version 1.0.0"}, {"2.10.7", "Version 2.10.7"},
        {"3", "Version 3.0.0"},         {"4.5", "Version 4.5.0"},   {"", "Version 0.0.0"}};
    for (const auto& [version, label] : cases) EXPECT_EQ(kv::shell::VersionLabel(version), label);
}

// The cases fit a reference size of 4800 by 2895 with each difference halved and truncated toward
// zero: 12000 by 9000 gives 7200/2 = 3600 and 6105/2 = 3052, 4801 gives 1/2 = 0, and 4000 by 2000
// gives -800/2 = -400 and -895/2 = -447, which may put the origin left of or above the main
// window.
TEST(PleaseWaitOrigin, HalvesEachDifferenceDroppingTheRemainder) {
    struct Case {
        int mdiW, mdiH, left, top;
    };
    const std::vector<Case> cases = {{12000, 9000, 3600, 3052},
                                     {4800, 2895, 0, 0},
                                     {4801, 2896, 0, 0},
                                     {4802, 2897, 1, 1},
                                     {4000, 2000, -400, -447}};
    for (const Case& c : cases) {
        EXPECT_EQ(kv::shell::PleaseWaitOrigin(c.mdiW, c.mdiH), QPoint(c.left, c.top))
            << c.mdiW << "x" << c.mdiH;
    }
}

// Records every program Start is asked for and returns succeed, so a test can see what would have
// been started and can make the start fail, with no process run.
class RecordingStarter : public kv::sys::ProcessStarter {
  public:
    bool Start(const std::string& program, const std::vector<std::string>&) override {
        started.push_back(program);
        return succeed;
    }
    std::vector<std::string> started;
    bool succeed = true;
};

// Writes a shell script header and sets mode 0755 or 0644; the mode alone decides whether the path
// search accepts the file.
void MakeExecutable(const std::string& path, bool executable = true) {
    std::ofstream(path) << "#!/bin/sh\n";
    ::chmod(path.c_str(), executable ? 0755 : 0644);
}

// a comes first on the path and holds an executable gnome-system-monitor, yet kinfocenter in b is
// found: the known programs are tried in their own order before the folders are; once b also holds
// an executable hardinfo that one wins, while the non-executable hardinfo in a is passed over, and
// the missing folder and the empty entry are skipped.
TEST(SystemInfo, FindsTheFirstKnownProgramOnThePath) {
    kvtest::TempDir a, b;
    MakeExecutable(b.file("kinfocenter"));
    MakeExecutable(a.file("gnome-system-monitor"));
    MakeExecutable(a.file("hardinfo"), false);  // not executable: skipped
    const std::string path = "/nonexistent::" + a.str() + ":" + b.str();
    EXPECT_EQ(kv::shell::FindSystemInfoProgram(path), b.file("kinfocenter"));
    MakeExecutable(b.file("hardinfo"));
    EXPECT_EQ(kv::shell::FindSystemInfoProgram(path), b.file("hardinfo"));
    EXPECT_EQ(kv::shell::FindSystemInfoProgram(""), "");
}

// Saves PATH and puts in the recording starter and the scripted dialogs; TearDown restores all
// three, so later tests see the real PATH, starter and dialogs again.
class SysInfoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* old = std::getenv("PATH");
        oldPath = old ? old : "";
        // SetProcessStarter and SetDialogs hand back what they replace, and those are kept for
        // TearDown.
        previousStarter = kv::sys::SetProcessStarter(&starter);
        previousDialogs = kv::sys::SetDialogs(&dialogs);
    }
    void TearDown() override {
        setenv("PATH", oldPath.c_str(), 1);
        kv::sys::SetProcessStarter(previousStarter);
        kv::sys::SetDialogs(previousDialogs);
    }
    std::string oldPath;
    RecordingStarter starter;
    kv::sys::ScriptedDialogs dialogs;
    kv::sys::ProcessStarter* previousStarter = nullptr;
    kv::sys::Dialogs* previousDialogs = nullptr;
    kvtest::TempDir bin;
};

TEST_F(SysInfoTest, StartsTheProgramFound) {
    MakeExecutable(bin.file("hardinfo"));
    setenv("PATH", bin.str().c_str(), 1);
    kv::shell::StartSysInfo();
    EXPECT_EQ(starter.started, std::vector<std::string>{bin.file("hardinfo")});
    EXPECT_TRUE(dialogs.calls.empty());
}

// The first call finds nothing in the empty bin folder and starts nothing; the second finds
// lshw-gtk but its start fails; each call shows the same one message, so two are recorded.
TEST_F(SysInfoTest, SaysUnavailableWhenNoneIsFoundOrItDoesNotStart) {
    setenv("PATH", bin.str().c_str(), 1);
    kv::shell::StartSysInfo();
    EXPECT_TRUE(starter.started.empty());
    MakeExecutable(bin.file("lshw-gtk"));
    starter.succeed = false;
    kv::shell::StartSysInfo();
    EXPECT_EQ(starter.started.size(), 1u);
    ASSERT_EQ(dialogs.calls.size(), 2u);
    for (const auto& call : dialogs.calls) {
        EXPECT_EQ(call.text, "System Information Is Unavailable At This Time");
        EXPECT_EQ(call.title, "Karvel");
        EXPECT_EQ(call.icon, kv::sys::Icon::None);
    }
}

}  // namespace
