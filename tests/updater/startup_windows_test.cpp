/*
 * Drives FelbrookApp's start-up against settings and source files laid out in temporary folders,
 * with its message boxes captured by a scripted dialog recorder. Each start-up problem must give
 * exactly one message box and neither the file name nor the progress window. Settings problems
 * leave the empty main window shown, while source file problems end the program. With every
 * setting in place, Continue is fed scripted answers in order, replaces the installed program and
 * ends the program.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <filesystem>

#include "platform/sys/dialogs.h"
#include "support/pipe_release.h"
#include "support/temp_dir.h"
#include "updater/startup.h"
#include "updater/windows.h"
#include "updater_fixture.h"

namespace kv::updater {
namespace {

using kvtest::ReadText;
using kvtest::WriteText;

class StartupTest : public ::testing::Test {
  protected:
    // Stops Qt from quitting the application when a test hides or closes the last visible window,
    // as ending cases and Exit do.
    void SetUp() override { QApplication::setQuitOnLastWindowClosed(false); }
    void TearDown() override { QCoreApplication::processEvents(); }

    void WriteIni(const std::string& name, const std::string& text) {
        WriteText(temp.file(name), text);
    }

    kvtest::TempDir temp;
    sys::ScriptedDialogs dialogs;
    // Declared after dialogs, so it is built after the recorder and torn down before it; the tests
    // read the program's message boxes from dialogs.calls.
    sys::ScopedDialogs guard{&dialogs};
};

// SourceFileName is a bare name, which the program resolves against the settings folder, so
// source.mdb becomes the folder's source.mdb, as the check on session().settings shows.
constexpr const char* kFullIni =
    "[ProdDatabase]\nProdDatabase=/opt/Karvel/Karvel\nDesiredFileExtension=\n"
    "[SourceFileName]\nSourceFileName=source.mdb\n"
    "[ApplicationToProcess]\nApplicationToProcess=Karvel\n";

// The cases show the order of checks: a settings file without SourceFileName is reported before
// anything else in it. A file lacking ProdDatabase altogether still gets the message about the
// application, so ProdDatabase is not among the checks that stop start-up. Only the missing source
// database ends the program.
TEST_F(StartupTest, ReportsTheFirstMissingSettingAndStopsThere) {
    struct Case {
        const char* name;
        const char* ini;  // nullptr: no settings file
        bool sourceFile;
        const char* text;
        const char* title;
        sys::Icon icon;
        bool ended;  // the program ends instead of leaving an empty main window
    };
    const Case cases[] = {
        {"no settings file", nullptr, true,
         "The Felbrook.ini file is missing.\nPlease contact product support for assistance.",
         "Ini file missing", sys::Icon::None, false},
        {"no keys", "[Other]\nx=1\n", true,
         "Error reading .INI values\n(please specify the Source Database File Name in the ini "
         "file)",
         "Init Error", sys::Icon::Critical, false},
        {"no source database", kFullIni, false,
         "Source Database specified in the ini file does not exist!", "File does not exist.",
         sys::Icon::Critical, true},
        {"no application",
         "[SourceFileName]\nSourceFileName=source.mdb\n[ApplicationToProcess]\n"
         "ApplicationToProcess=\n",
         true,
         "Error reading .INI values\n(please specify which application to process in the ini "
         "file)",
         "Init Error", sys::Icon::Critical, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder per case, so a file written for one case never satisfies the next.
        kvtest::TempDir folder;
        if (c.ini) WriteText(folder.file("Felbrook.ini"), c.ini);
        if (c.sourceFile) WriteText(folder.file("source.mdb"), "db");
        // The recorder belongs to the fixture and is shared by all cases, so earlier calls are
        // dropped here.
        dialogs.calls.clear();

        FelbrookApp app(folder.str(), "Felbrook");
        app.Main();

        // ASSERT returns from the whole test body, so a failure here also skips the remaining
        // cases.
        ASSERT_EQ(dialogs.calls.size(), 1u);
        EXPECT_EQ(dialogs.calls[0].text, c.text);
        EXPECT_EQ(dialogs.calls[0].title, c.title);
        EXPECT_EQ(dialogs.calls[0].icon, c.icon);
        EXPECT_EQ(dialogs.calls[0].buttons, sys::Buttons::OK);
        EXPECT_EQ(app.ended(), c.ended);
        EXPECT_EQ(app.mainWindow()->isVisible(), !c.ended);
        // Empty as shown: Qt shows the program's name for an empty window title.
        const QString title = app.mainWindow()->windowTitle();
        EXPECT_EQ(title.isEmpty() ? QCoreApplication::applicationName() : title.trimmed(),
                  QString());
        EXPECT_EQ(app.fileNameWindow(), nullptr);
        EXPECT_EQ(app.progressWindow(), nullptr);
    }
}

// The settings file or the source file in place but no file (a folder, a named pipe) is said for
// what it is, by name, never called missing, and never waited on.
TEST_F(StartupTest, ASettingsOrSourceFileThatIsNoFileIsToldForWhatItIs) {
    struct Case {
        const char* what;
        const char* name;  // the file made something else
        bool pipe;         // a named pipe, else a folder
        const char* reason;
        const char* after;  // what the message adds
        bool ended;
    };
    // Settings file problems add the support sentence and leave the program running; source file
    // problems add nothing and end it.
    const Case cases[] = {
        {"the settings file a folder", "Felbrook.ini", false, "It is a folder, not a file",
         "\nPlease contact product support for assistance.", false},
        {"the settings file a named pipe", "Felbrook.ini", true,
         "It is a named pipe (FIFO), not a file",
         "\nPlease contact product support for assistance.", false},
        {"the source file a folder", "source.mdb", false, "It is a folder, not a file", "", true},
        {"the source file a named pipe", "source.mdb", true,
         "It is a named pipe (FIFO), not a file", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kvtest::TempDir folder;
        WriteText(folder.file("Felbrook.ini"), kFullIni);
        WriteText(folder.file("source.mdb"), "db");
        const std::string path = folder.file(c.name);
        // The regular file just written is removed so the same path can be remade as a pipe or a
        // folder.
        std::filesystem::remove(path);
        if (c.pipe)
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        else
            std::filesystem::create_directory(path);
        // Its released() must still be false after Main, which the check below reads as the
        // program not having waited on the path.
        const kvtest::PipeRelease release(path);
        dialogs.calls.clear();

        FelbrookApp app(folder.str(), "Felbrook");
        app.Main();

        ASSERT_EQ(dialogs.calls.size(), 1u);
        // For the source folder case the text is the path of source.mdb, then " cannot be read: It
        // is a folder, not a file." with nothing after the full stop.
        EXPECT_EQ(dialogs.calls[0].text,
                  path + " cannot be read: " + c.reason + "." + std::string(c.after));
        EXPECT_EQ(dialogs.calls[0].title, "Init Error");
        EXPECT_EQ(dialogs.calls[0].icon, sys::Icon::Critical);
        EXPECT_EQ(app.ended(), c.ended);
        EXPECT_EQ(app.fileNameWindow(), nullptr);
        EXPECT_FALSE(release.released()) << "the program waited on the pipe";
    }
}

// Started as Felbrook2, the program looks for Felbrook2.ini, so the Felbrook.ini present in the
// folder is ignored and the message names the executable's file.
TEST_F(StartupTest, TheSettingsFileIsNamedAfterTheExecutable) {
    WriteIni("Felbrook.ini", kFullIni);
    WriteText(temp.file("source.mdb"), "db");
    FelbrookApp app(temp.str(), "Felbrook2");
    app.Main();
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].text.rfind("The Felbrook2.ini file is missing.", 0), 0u);

    // The base name drops folders written with either slash or backslash, and the .exe extension;
    // IniPathFor joins folder and name with a slash and appends .ini.
    EXPECT_EQ(ExecutableBaseName("/opt/Felbrook/Felbrook"), "Felbrook");
    EXPECT_EQ(ExecutableBaseName("C:\\Apps\\Felbrook.exe"), "Felbrook");
    EXPECT_EQ(IniPathFor("/opt/f", "Felbrook"), "/opt/f/Felbrook.ini");
}

// No message box appears, and the name box is prefilled with ProdDatabase's value.
TEST_F(StartupTest, WithEverySettingInPlaceTheFileNameWindowOffersTheFile) {
    WriteIni("Felbrook.ini", kFullIni);
    WriteText(temp.file("source.mdb"), "db");
    FelbrookApp app(temp.str(), "Felbrook");
    app.Main();

    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_FALSE(app.ended());
    EXPECT_EQ(app.mainWindow()->windowTitle(), "Karvel update");
    EXPECT_EQ(app.progressWindow(), nullptr);
    FileNameWindow* window = app.fileNameWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Karvel update");
    EXPECT_EQ(window->fileName()->text(), "/opt/Karvel/Karvel");
    EXPECT_EQ(window->frame1()->title(), "Application to update");
    EXPECT_EQ(window->cmdbContinue()->text(), "&Continue");
    EXPECT_EQ(window->cmdExit()->text(), "&Exit");
    EXPECT_EQ(app.session().settings.sourceDatabase, temp.file("source.mdb"));
    // Felbrook never writes its settings file.
    EXPECT_EQ(ReadText(temp.file("Felbrook.ini")), kFullIni);

    // The progress window: sized, centred, its Cancel button never offered after the start-up.
    Progress& progress = app.ShowProgress();
    progress.SetMessage("Processing Karvel.");
    PleaseWaitWindow* wait = app.progressWindow();
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->msgText()->text(), "Processing Karvel.");
    EXPECT_EQ(wait->label1()->text(), "Please Wait...");
    EXPECT_TRUE(wait->cmdbCancel()->isHidden());
    auto* sub = qobject_cast<QMdiSubWindow*>(wait->parentWidget());
    ASSERT_NE(sub, nullptr);
    // The fixed 431 by 207 size sets the centring: in an 800 by 600 viewport the window sits at
    // (184, 196), the halves rounded down by integer division.
    EXPECT_EQ(sub->size(), QSize(431, 207));
    EXPECT_EQ(sub->windowTitle(), "Please Wait");
    const QSize area = sub->mdiArea()->viewport()->size();
    EXPECT_EQ(sub->pos(), QPoint((area.width() - 431) / 2, (area.height() - 207) / 2));
    // Confirms the area had room, so the centred position above is a real offset rather than zero
    // or negative.
    EXPECT_GT(area.width(), 431);
    app.CloseProgress();
    EXPECT_EQ(app.progressWindow(), nullptr);

    // Exit ends the program without a question.
    window->cmdExit()->click();
    EXPECT_TRUE(app.ended());
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_FALSE(app.mainWindow()->isVisible());
}

// The new program comes from Karvel.102 beside the settings file and goes to the path typed into
// the name box, in place of the ProdDatabase default.
TEST_F(StartupTest, ContinueUpdatesTheTypedInstallation) {
    WriteIni("Felbrook.ini", kFullIni);
    WriteText(temp.file("source.mdb"), "db");
    WriteText(temp.file("Karvel.102"), kvtest::ProgramText("new program"));
    // The installed program is 0755, while Karvel.102 gets WriteText's default 0644; the mode
    // check below shows the replaced file keeps its own mode.
    WriteText(temp.file("inst/Karvel/Karvel"), "old program", 0755);
    FelbrookApp app(temp.str(), "Felbrook");
    bool ended = false;
    app.setOnEnded([&] { ended = true; });
    app.Main();
    ASSERT_NE(app.fileNameWindow(), nullptr);

    app.fileNameWindow()->fileName()->setText(
        QString::fromStdString(temp.file("inst/Karvel/Karvel")));
    // One answer is used per message box, in order: Yes to the confirmation, OK to the note, Yes
    // to the completion message.
    dialogs.answers = {sys::Answer::Yes, sys::Answer::OK, sys::Answer::Yes};
    app.fileNameWindow()->cmdbContinue()->click();

    std::vector<std::string> titles;
    for (const auto& call : dialogs.calls) titles.push_back(call.title);
    // Confirmation, the note on the database file that has no new copy, completion.
    EXPECT_EQ(titles, (std::vector<std::string>{"File Name", "Update", "Completed"}));
    EXPECT_EQ(ReadText(temp.file("inst/Karvel/Karvel")), kvtest::ProgramText("new program"));
    EXPECT_EQ(kvtest::ModeOf(temp.file("inst/Karvel/Karvel")), 0755);
    EXPECT_TRUE(app.ended());
    EXPECT_TRUE(ended);
}

}  // namespace
}  // namespace kv::updater
