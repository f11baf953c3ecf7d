/*
 * Tests process-wide services in the sys environment: how ProgramFolder picks its folder, path
 * joining, and the replaceable clock, busy pointer and process starter. Each setter returns what
 * it replaced, and the test puts it back so later tests see the default. EnvGuard does the same
 * for the home variable and the folder override.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/sys/environment.h"
#include "support/temp_dir.h"
#include "support/waits.h"

namespace kv::sys {
namespace {

// It restores or unsets the home variable and clears the override when it goes, even if the test
// failed.
class EnvGuard {
  public:
    EnvGuard() {
        if (const char* v = std::getenv("KARVEL_HOME")) saved_ = v, had_ = true;
    }
    ~EnvGuard() {
        if (had_)
            setenv("KARVEL_HOME", saved_.c_str(), 1);
        else
            unsetenv("KARVEL_HOME");
        SetProgramFolder("");
    }

  private:
    std::string saved_;
    bool had_ = false;
};

// The override wins over the variable and an empty one clears it; backslashes become slashes and a
// trailing separator goes. With neither set, the executable's folder is used.
TEST(ProgramFolderTest, FollowsKarvelHomeThenOverrideThenExecutable) {
    EnvGuard guard;
    kvtest::TempDir dir;

    setenv("KARVEL_HOME", (dir.str() + "/").c_str(), 1);
    EXPECT_EQ(ProgramFolder(), dir.str());  // no trailing separator

    SetProgramFolder("/opt/karvel\\sub\\");
    EXPECT_EQ(ProgramFolder(), "/opt/karvel/sub");
    SetProgramFolder("");
    EXPECT_EQ(ProgramFolder(), dir.str());

    unsetenv("KARVEL_HOME");
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(ProgramFolder(), exe.parent_path().string());
}

TEST(JoinPathTest, JoinsWithOneSlashAcceptingBackslashes) {
    struct Case {
        const char* a;
        const char* b;
        const char* expected;
    };
    // One separator joins the parts, so '/' and 'etc' give /etc, and an empty part yields the
    // other, normalised.
    const Case cases[] = {
        {"/prog", "\\Reports", "/prog/Reports"},
        {"/prog/", "Reports", "/prog/Reports"},
        {"/prog\\", "\\DataBase\\brax.tpl", "/prog/DataBase/brax.tpl"},
        {"/prog", "", "/prog"},
        {"", "a\\b", "a/b"},
        {"/", "etc", "/etc"},
        {"rel", "x", "rel/x"},
    };
    for (const auto& c : cases) EXPECT_EQ(JoinPath(c.a, c.b), c.expected) << c.a << " + " << c.b;
    EXPECT_EQ(NormalizePath("C:\\x\\y.kvl"), "C:/x/y.kvl");
}

TEST(ClockTest, SteadyByDefaultAndReplaceable) {
    double t0 = clock().Seconds();
    EXPECT_GE(clock().Seconds(), t0);

    struct Fake : Clock {
        double now = 42.0;
        double Seconds() override { return now; }
    } fake;
    Clock* previous = SetClock(&fake);
    EXPECT_EQ(clock().Seconds(), 42.0);
    SetClock(previous);
    EXPECT_NE(&clock(), &fake);
}

TEST(BusyPointerTest, ScopeTurnsBusyOnAndOff) {
    struct Recorder : BusyPointer {
        std::vector<bool> states;
        void SetBusy(bool b) override { states.push_back(b); }
    } recorder;
    BusyPointer* previous = SetBusyPointer(&recorder);
    { BusyScope busy; }
    SetBusyPointer(previous);
    EXPECT_EQ(recorder.states, (std::vector<bool>{true, false}));
}

// Start does not wait for the child, so the test polls for the file it writes. A missing program
// or an empty name returns false.
TEST(ProcessStarterTest, StartsAProgramDetachedAndReportsAMissingOne) {
    kvtest::TempDir dir;
    std::string marker = dir.file("started");
    ASSERT_TRUE(processStarter().Start("sh", {"-c", "echo hi > '" + marker + "'"}));
    EXPECT_TRUE(kvtest::WaitUntil([&] { return std::filesystem::exists(marker); }));
    EXPECT_FALSE(processStarter().Start("/no/such/program-here", {}));
    EXPECT_FALSE(processStarter().Start("", {}));
}

}  // namespace
}  // namespace kv::sys
