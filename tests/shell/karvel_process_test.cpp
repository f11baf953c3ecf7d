// The built Karvel as a child process: a new project saved through the menu commands, then
// File > Exit. The program must end with status 0, leave the saved project behind and release
// the work file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/db/database.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A program folder of its own: the built databases and INI file.
void MakeProgramFolder(const fs::path& dir) {
    const fs::path built = kvtest::builtProgramDir();
    fs::copy(built / "DataBase", dir / "DataBase", fs::copy_options::recursive);
    fs::copy_file(built / "brax.ini", dir / "brax.ini");
    for (const char* sub : {"Projects", "Reports", "ExportDt", "Help"})
        fs::create_directories(dir / sub);
}

struct ProcessRun {
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    std::string output;
};

ProcessRun RunKarvel(const fs::path& folder, const std::string& commands,
                     const QStringList& arguments = {}) {
    const fs::path script = folder / "commands.txt";
    std::ofstream(script) << commands;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("KARVEL_HOME", QString::fromStdString(folder.string()));
    env.insert("KARVEL_COMMANDS", QString::fromStdString(script.string()));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(KV_KARVEL_EXE, arguments);
    ProcessRun run;
    // A minute for each, a bound no busy machine reaches, so that only a hang ends the run.
    if (!p.waitForStarted(60000)) return run;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
    }
    run.exitCode = p.exitCode();
    run.status = p.exitStatus();
    run.output = p.readAll().toStdString();
    return run;
}

// True when no process holds the lock any more.
bool LockIsFree(const fs::path& lock) {
    const int fd = ::open(lock.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return true;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

// The run ended with status 0, left a project at saved and released the work-file lock it
// took in its own folder.
void ExpectSavedAndEndedCleanly(const ProcessRun& run, const fs::path& folder,
                                const fs::path& saved) {
    EXPECT_EQ(run.status, QProcess::NormalExit) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;

    // The saved file is a project: its table Project can be read.
    ASSERT_TRUE(fs::exists(saved)) << run.output;
    kv::db::Database::Options options;
    options.readOnly = true;
    auto project = kv::db::Database::Open(saved.string(), options);
    EXPECT_GT(project->Scalar("SELECT COUNT(*) FROM Project").toDoubleOr(0), 0);
    project->Close();

    // The run took the work-file lock in its own folder, and nothing holds it any more.
    const fs::path lock = folder / "kvlwork.tmp.lock";
    EXPECT_TRUE(fs::exists(lock));
    EXPECT_TRUE(LockIsFree(lock));
}

TEST(KarvelProcess, NewProjectSavedAndFileExitEndsCleanly) {
    kvtest::TempDir dir;
    MakeProgramFolder(dir.path());
    const fs::path saved = dir.path() / "Projects" / "trial.kvl";
    const ProcessRun run = RunKarvel(dir.path(),
                                     "NewProj\n"
                                     "file " +
                                         saved.string() +
                                         "\n"
                                         "MenuFileSaveAs\n"
                                         "MenuFileExit\n");
    ExpectSavedAndEndedCleanly(run, dir.path(), saved);
}

// Closing the main window ends the program the same way as File > Exit.
TEST(KarvelProcess, ClosingTheMainWindowEndsCleanly) {
    kvtest::TempDir dir;
    MakeProgramFolder(dir.path());
    const fs::path saved = dir.path() / "Projects" / "closed.kvl";
    const ProcessRun run =
        RunKarvel(dir.path(), "NewProj\nfile " + saved.string() + "\nMenuFileSaveAs\nclose\n");
    ExpectSavedAndEndedCleanly(run, dir.path(), saved);
}

// The argument reaches the program byte for byte: a project whose name has a double quote, a
// backslash, a leading dot and a trailing space opens from the command line (a name it could
// not open would stop start-up at a message box) and saves as any other.
TEST(KarvelProcess, AnAwkwardProjectNameOnTheCommandLineOpensAsGiven) {
    kvtest::TempDir dir;
    MakeProgramFolder(dir.path());
    const fs::path awkward = dir.path() / "Projects" / ".the \"north\\south\" road.kvl ";
    fs::copy_file(dir.path() / "DataBase" / "kvlwork.tpl", awkward);
    {
        auto project = kv::db::Database::Open(awkward.string());
        project->Execute("UPDATE Project SET RValue = 0.45 WHERE Name = 'ACACDEV'");
        project->Close();
    }
    const fs::path saved = dir.path() / "Projects" / "copy.kvl";
    const ProcessRun run =
        RunKarvel(dir.path(), "file " + saved.string() + "\nMenuFileSaveAs\nMenuFileExit\n",
                  {QString::fromStdString(awkward.string())});
    EXPECT_EQ(run.status, QProcess::NormalExit) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(fs::exists(saved)) << run.output;
    kv::db::Database::Options options;
    options.readOnly = true;
    auto project = kv::db::Database::Open(saved.string(), options);
    EXPECT_EQ(project->Scalar("SELECT RValue FROM Project WHERE Name = 'ACACDEV'").toDoubleOr(0),
              0.45);
    project->Close();
}

}  // namespace
