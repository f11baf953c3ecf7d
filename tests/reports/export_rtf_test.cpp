// Export of the ticked reports as RTF files, with the Office locator in front of it.
#include "reports/export_rtf.h"

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>

#include "common/ini.h"
#include "platform/sys/replace_file.h"
#include "platform/ui/rtf_writer.h"
#include "report_run_fixture.h"
#include "support/killed_writes.h"

namespace {

using kv::vb::Null;
namespace rp = kv::reports;
namespace fs = std::filesystem;

const char* const kPrompt =
    "Using a prefix allows you to group the exported reports together by name.\r\n"
    "It allows a custom value (that you type in) to be appended to the name(s) of the files "
    "created.\r\n\r\nEnter a prefix below to use for naming the exported reports (the name "
    "format will be PREFIX_PROJECTNAME_REPORTNAME.RTF, if you enter none, the name format will "
    "be PROJECTNAME_REPORTNAME.RTF)";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Export : public kvtest::ReportRunTest {
  protected:
    void SetUp() override {
        ReportRunTest::SetUp();
        kv::common::IniFileName = folder() + "/brax.ini";
        kv::common::WriteIniString("OfficePath", "OfficePath", folder() + "/Reports",
                                   kv::common::IniFileName);
        kv::store::ProjectFileName = "/home/u/I-94 job.final.kvl";
    }
    void TearDown() override {
        kv::store::ProjectFileName.clear();
        ReportRunTest::TearDown();
    }

    std::string exported(const std::string& name) const { return folder() + "/ExportDt/" + name; }
    std::vector<std::string> exportedFiles() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder() + "/ExportDt"))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    void exportWith(std::optional<std::string> prefix) {
        dialogs_.inputs.push_back(std::move(prefix));
        press("cmdbExport");
    }
    std::string resultOne(const std::string& file) const {
        return "\t\t1 file was created!! \n" + file + "\n\n\n It is located in the " + folder() +
               "/ExportDt directory.";
    }
};

TEST_F(Export, FileNamesFollowPrefixAndProjectName) {
    struct Case {
        const char* what;
        std::string projectFile;
        std::optional<std::string> prefix;
        std::string file;
    } cases[] = {
        {"a prefix", "/home/u/I-94 job.final.kvl", "A", "A_I-94 job_Rigid Pavement Design.rtf"},
        {"no prefix", "/home/u/I-94 job.final.kvl", "", "I-94 job_Rigid Pavement Design.rtf"},
        {"the prefix box cancelled", "/home/u/I-94 job.final.kvl", std::nullopt,
         "I-94 job_Rigid Pavement Design.rtf"},
        {"a backslash in the project's name", "/home/u/a\\b.kvl", "",
         "a\\b_Rigid Pavement Design.rtf"},
        {"a project name without a dot", "/home/u/route9", "B",
         "B_route9_Rigid Pavement Design.rtf"},
    };
    tick({"rbNDopR"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs_.calls.clear();
        kv::store::ProjectFileName = c.projectFile;
        exportWith(c.prefix);
        ASSERT_FALSE(dialogs_.calls.empty());
        EXPECT_EQ(dialogs_.calls[0].kind, kv::sys::ScriptedDialogs::Call::Kind::InputBox);
        EXPECT_EQ(dialogs_.calls[0].text, kPrompt);
        EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{resultOne(c.file)});
        EXPECT_EQ(dialogs_.LastMessage()->title, "Export finished");
        EXPECT_EQ(dialogs_.LastMessage()->icon, kv::sys::Icon::Information);
        EXPECT_TRUE(fs::exists(exported(c.file))) << c.file;
        fs::remove(exported(c.file));
    }
}

TEST_F(Export, ProjectNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"/home/u/a\\b.kvl", "a\\b"},  // only '/' separates folders
        {"C:\\Jobs\\Route 9.final.kvl", "C:\\Jobs\\Route 9"},
        {"/home/u/I-94 job.final.kvl", "I-94 job"},
        {"/home/u/route9", "route9"},
        {"plain.kvl", "plain"},
        {"/home/u/.kvl", ""},
    };
    for (const auto& [file, name] : cases) EXPECT_EQ(rp::ExportProjectName(file), name) << file;
}

TEST_F(Export, PrefixesThatCannotBePartOfAFileName) {
    for (const char* bad : {"a/b", "..\\x", "a*", "a?", "c:", "a\"b", "<a>", "a|b", "tab\there"})
        EXPECT_FALSE(rp::ExportPrefixAllowed(bad)) << bad;
    for (const char* good : {"", "A", "Job 12", "I-94_2026", "..", "é"})
        EXPECT_TRUE(rp::ExportPrefixAllowed(good)) << good;
}

TEST_F(Export, ARefusedPrefixIsAskedForAgain) {
    tick({"rbNDopR"});
    dialogs_.inputs.push_back(std::string("../../etc/x"));
    exportWith("A");
    const auto messages = dialogs_.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(dialogs_.calls[1].title, "Export Files");
    EXPECT_EQ(exportedFiles(), std::vector<std::string>{"A_I-94 job_Rigid Pavement Design.rtf"});
}

TEST_F(Export, AProjectNeverSavedIsNotExported) {
    kv::store::ProjectFileName.clear();
    tick({"rbNDopR"});
    press("cmdbExport");
    EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{"Please save the project first!"});
    EXPECT_EQ(dialogs_.LastMessage()->title, "Export Files");
    EXPECT_TRUE(exportedFiles().empty());
}

TEST_F(Export, NothingTickedOrEveryFileDeclined) {
    exportWith("");
    EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{"No reports selected"});
    tick({"rbNDopF"});
    kv::sys::ReplaceFileSafely(exported("I-94 job_Flexible Design Inputs.rtf"), "old");
    dialogs_.calls.clear();
    dialogs_.answers.push_back(kv::sys::Answer::No);
    exportWith("");
    EXPECT_EQ(dialogs_.Messages().back(), "No reports selected");
    EXPECT_EQ(ReadFile(exported("I-94 job_Flexible Design Inputs.rtf")), "old");
}

// Without the report database nothing is asked or exported; the message names what is missing.
TEST_F(Export, AMissingReportDatabaseIsNamed) {
    fs::remove(folder() + "/DataBase/Karvel.mdb");
    tick({"rbNDopR"});
    press("cmdbExport");
    EXPECT_EQ(dialogs_.Messages(),
              std::vector<std::string>{"Karvel.mdb file does not exist in the " + folder() +
                                       "/DataBase directory.\n\nPlease reinstall the program."});
    EXPECT_EQ(dialogs_.LastMessage()->title, "File is missing");
    EXPECT_TRUE(exportedFiles().empty());
}

TEST_F(Export, AMissingDataBaseFolderIsNamed) {
    // Moved aside rather than removed: the program databases in it stay open for later tests.
    const std::string away = folder() + "/DataBase.away";
    fs::rename(folder() + "/DataBase", away);
    tick({"rbNDopR"});
    press("cmdbExport");
    fs::rename(away, folder() + "/DataBase");
    EXPECT_EQ(dialogs_.Messages(),
              std::vector<std::string>{"DataBase directory is missing (" + folder() +
                                       "/DataBase).\n\nPlease reinstall program."});
    EXPECT_TRUE(exportedFiles().empty());
}

// An existing report is replaced only by a complete new one: a failed export leaves it whole.
TEST_F(Export, AFailedExportKeepsTheReportItWouldHaveReplaced) {
    const std::string file = exported("I-94 job_Rigid Pavement Design.rtf");
    kv::sys::ReplaceFileSafely(file, "{\\rtf1 the earlier report}");
    fs::remove(folder() + "/Reports/Rep_DeR.vsr");
    tick({"rbNDopR"});
    dialogs_.answers.push_back(kv::sys::Answer::Yes);
    exportWith("");
    ASSERT_EQ(dialogs_.Messages().size(), 2u);
    EXPECT_EQ(dialogs_.calls[1].text, "The export file " + file +
                                          " already exists.\n\rDo you want to replace existing "
                                          "file?");
    EXPECT_EQ(dialogs_.calls[1].title, "File exists");
    EXPECT_EQ(dialogs_.Messages().back(),
              "Error exporting files!\nThe report 'DeR_Export' has no layout.\n\nFiles "
              "written:\n(none)\nFiles not written:\nI-94 job_Rigid Pavement Design.rtf");
    EXPECT_EQ(ReadFile(file), "{\\rtf1 the earlier report}");
}

// A report whose layout is damaged is not exported: the export names the layout and makes no
// file of the report.
TEST_F(Export, AReportWhoseLayoutIsDamagedIsToldAndNotExported) {
    storeTrafficAndCosts();
    tick({"rbTRopTrAx"});
    for (const kvtest::DamagedLayout& d : kvtest::DamagedLayouts()) {
        SCOPED_TRACE(d.what);
        const std::string layout = kvtest::DamageLayout("TrAx", d);
        const kvtest::PipeRelease release(layout);
        dialogs_.calls.clear();
        exportWith("");
        EXPECT_EQ(dialogs_.Messages(),
                  std::vector<std::string>{
                      "Error exporting files!\nThe report layout " + layout +
                      " cannot be read: " + d.why +
                      ".\n\nFiles written:\n(none)\nFiles not written:\nI-94 job_ESAL "
                      "Determination by Axle Data.rtf"});
        EXPECT_TRUE(exportedFiles().empty());
        EXPECT_FALSE(release.released()) << "the program waited on the pipe";
    }
}

// A layout written on Windows, its degree sign and dash one byte each, is read and exported with
// its heading as written.
TEST_F(Export, ALayoutWithWindows1252BytesIsExported) {
    storeTrafficAndCosts();
    std::ofstream(folder() + "/Reports/Rep_TrAx.vsr", std::ios::binary | std::ios::trunc)
        << kvtest::Windows1252AxleLayout();
    tick({"rbTRopTrAx"});
    exportWith("");
    const std::string file = "I-94 job_ESAL Determination by Axle Data.rtf";
    EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{resultOne(file)});
    EXPECT_NE(ReadFile(exported(file)).find("Axle groups at 20\\u176?C \\u8211? weighed"),
              std::string::npos);
}

// An export that stops part-way names the files it wrote and those it did not.
TEST_F(Export, AnExportThatStopsPartWayNamesTheFilesWrittenAndNot) {
    storeTrafficAndCosts();
    fs::remove(folder() + "/Reports/Rep_TrTr.vsr");
    tick({"rbTRopTrAx", "rbTRopTrVe", "rbTRopTrTr"});
    exportWith("");
    EXPECT_EQ(dialogs_.Messages().back(),
              "Error exporting files!\nThe report 'TrTr_Export' has no layout.\n\nFiles "
              "written:\nI-94 job_ESAL Determination by Axle Data.rtf\nI-94 job_ESAL Data by "
              "Vehicle Type.rtf\nFiles not written:\nI-94 job_ESAL Determination by Traffic "
              "Factors.rtf");
}

// An export that stops on a failure closes its progress window before it tells the failure, so
// that the window does not stay behind the message until OK.
TEST_F(Export, TheProgressWindowIsClosedBeforeTheErrorIsTold) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::vector<const char*> ticked;
    };
    const Case cases[] = {
        {"a report without its layout",
         [this] { fs::remove(folder() + "/Reports/Rep_TrTr.vsr"); },
         {"rbTRopTrAx", "rbTRopTrTr"}},
        {"a read-only export folder",
         [this] {
             fs::permissions(folder() + "/ExportDt", fs::perms::owner_read | fs::perms::owner_exec);
         },
         {"rbNDopR"}},
    };
    storeTrafficAndCosts();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kvtest::ProgressWatchingDialogs watching;
        const kv::sys::ScopedDialogs scope(&watching);
        watching.inputs.push_back(std::string(""));
        c.prepare();
        tick(c.ticked);
        press("cmdbExport");
        fs::permissions(folder() + "/ExportDt", fs::perms::owner_all);
        ASSERT_EQ(watching.Messages().size(), 1u);
        EXPECT_EQ(watching.Messages()[0].rfind("Error exporting files!", 0), 0u)
            << watching.Messages()[0];
        EXPECT_EQ(watching.progressOpen, std::vector<bool>{false})
            << "the progress window stood behind the message";
        EXPECT_EQ(kv::screens::WindowRegistry::instance().find("PleaseWait"), nullptr);
        tick(c.ticked);
    }
}

// The longest legal name (255 bytes) exports; a longer one, or a read-only export folder, is
// told with the file and the system's reason after the export's own words.
TEST_F(Export, TheLongestLegalNameExportsAndRefusalsNameTheFileAndWhy) {
    const std::string tail = "_I-94 job_Rigid Pavement Design.rtf";
    struct Case {
        const char* what;
        size_t nameBytes;
        bool readOnlyFolder;
        const char* reason;  // nullptr: exported
    } cases[] = {
        {"255 bytes", 255, false, nullptr},
        {"256 bytes", 256, false, "File name too long"},
        {"a read-only export folder", 40, true, "Permission denied"},
    };
    tick({"rbNDopR"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs_.calls.clear();
        const std::string prefix(c.nameBytes - tail.size(), 'p');
        const std::string file = prefix + tail;
        if (c.readOnlyFolder)
            fs::permissions(folder() + "/ExportDt", fs::perms::owner_read | fs::perms::owner_exec);
        exportWith(prefix);
        fs::permissions(folder() + "/ExportDt", fs::perms::owner_all);
        if (!c.reason) {
            EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{resultOne(file)});
            EXPECT_EQ(exportedFiles(), std::vector<std::string>{file});
            fs::remove(exported(file));
            continue;
        }
        EXPECT_EQ(dialogs_.Messages(),
                  std::vector<std::string>{
                      "Error exporting files!\nPath/File access error\n" + exported(file) + ": " +
                      c.reason + "\n\nFiles written:\n(none)\nFiles not written:\n" + file});
        EXPECT_TRUE(exportedFiles().empty());
    }
}

// Temporary files an export killed at its rename left behind are removed when the same report
// is exported again; one written since this program started may be another export's and stays,
// and so do files another program named alike: only an RTF is a killed export's.
TEST_F(Export, TemporaryFilesOfAKilledExportAreRemoved) {
    const std::string rtf = kvtest::HalfAnRtf();
    struct Case {
        const char* name;
        std::string content;
        bool old;
        bool removed;
    } cases[] = {
        {"I-94 job_Rigid Pavement Design.rtf.karveltmp-Ab12Cd", rtf, true, true},
        {"I-94 job_Rigid Pavement Design.rtf.karveltmp-000000", rtf, true, true},
        {"I-94 job_Rigid Pavement Design.rtf.karveltmp-Zz99Yy", rtf, false, false},
        {"I-94 job_Rigid Pavement Design.rtf.kvtmp-Ab12Cd", rtf, true, false},
        {"notes.rtf.kvtmp-final2", rtf, true, false},
        {"notes.karveltmp-short", rtf, true, false},
        // The program's pattern, but no RTF: a user's file.
        {"I-94 job_Rigid Pavement Design.rtf.karveltmp-backup", "my notes", true, false},
        {"I-94 job_Rigid Pavement Design.rtf.karveltmp-Ab12Ce", "", true, false},
    };
    for (const Case& c : cases) {
        std::ofstream(exported(c.name), std::ios::binary) << c.content;
        if (c.old)
            fs::last_write_time(exported(c.name),
                                fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    tick({"rbNDopR"});
    exportWith("");
    for (const Case& c : cases) EXPECT_EQ(fs::exists(exported(c.name)), !c.removed) << c.name;
    EXPECT_TRUE(fs::exists(exported("I-94 job_Rigid Pavement Design.rtf")));
}

// Something in place of the export folder (a file, a named pipe, a link that leads nowhere) is
// named with what it is; nothing is exported and nothing replaces it.
TEST_F(Export, SomethingInPlaceOfTheExportFolderIsSaidForWhatItIs) {
    const std::string path = folder() + "/ExportDt";
    const struct {
        const char* what;
        std::function<void()> make;
        std::string reason;
    } cases[] = {
        {"a file", [&] { std::ofstream(path) << "a file"; }, "It is a file, not a folder"},
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); },
         "It is a named pipe (FIFO), not a folder"},
        {"a dangling link", [&] { fs::create_symlink("Gone", path); },
         "It is a symbolic link to Gone, which does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(path);
        c.make();
        const fs::file_type made = fs::symlink_status(path).type();
        dialogs_.calls.clear();
        tick({"rbNDopR"});
        exportWith("");
        dialogs_.inputs.clear();
        tick({"rbNDopR"});
        EXPECT_EQ(dialogs_.Messages(),
                  std::vector<std::string>{"ExportDt directory " + path +
                                           " cannot be used: " + c.reason + "."});
        EXPECT_EQ(fs::symlink_status(path).type(), made);
    }
    fs::remove_all(path);
    fs::create_directories(path);
}

// Something in place of the Reports folder (a file, a named pipe, a link that leads nowhere) is
// named with what it is before the Office locator asks anything, with the shipped setting and with
// a located folder alike; nothing is exported and nothing replaces it.
TEST_F(Export, SomethingInPlaceOfTheReportsFolderIsSaidBeforeTheOfficeQuestion) {
    const std::string path = folder() + "/Reports";
    const std::string kept = folder() + "/Reports.kept";
    fs::rename(path, kept);
    const struct {
        const char* what;
        std::function<void()> make;
        std::string reason;
    } cases[] = {
        {"a file", [&] { std::ofstream(path) << "a file"; }, "It is a file, not a folder"},
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); },
         "It is a named pipe (FIFO), not a folder"},
        {"a dangling link", [&] { fs::create_symlink("Gone", path); },
         "It is a symbolic link to Gone, which does not exist"},
    };
    for (const char* office : {"", "located"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (*office ? ", located" : ", shipped setting"));
            kv::common::WriteIniString("OfficePath", "OfficePath", *office ? path : "",
                                       kv::common::IniFileName);
            fs::remove_all(path);
            c.make();
            const fs::file_type made = fs::symlink_status(path).type();
            dialogs_.calls.clear();
            tick({"rbNDopR"});
            dialogs_.answers.push_back(kv::sys::Answer::No);
            exportWith("");
            dialogs_.inputs.clear();
            dialogs_.answers.clear();
            EXPECT_EQ(dialogs_.Messages(),
                      std::vector<std::string>{"Reports directory " + path +
                                               " cannot be used: " + c.reason + "."});
            EXPECT_EQ(fs::symlink_status(path).type(), made);
            EXPECT_TRUE(exportedFiles().empty());
        }
    }
    fs::remove_all(path);
    fs::rename(kept, path);
}

TEST_F(Export, AReplacedReportHoldsTheNewContents) {
    const std::string file = exported("I-94 job_Rigid Pavement Design.rtf");
    kv::sys::ReplaceFileSafely(file, "old");
    kvtest::PutValue("DEPTH", Null, Null, "11.25");
    tick({"rbNDopR"});
    dialogs_.answers.push_back(kv::sys::Answer::Yes);
    exportWith("");
    const std::string rtf = ReadFile(file);
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    EXPECT_NE(rtf.find("11.25"), std::string::npos);
    EXPECT_EQ(exportedFiles().size(), 1u) << "no temporary file is left behind";
}

// An exported report that is a symbolic link (Yes to replace it) writes the file the link leads
// to, and the link stays a link.
TEST_F(Export, AReportThatIsALinkWritesTheFileItLeadsTo) {
    const std::string file = exported("I-94 job_Rigid Pavement Design.rtf");
    const std::string target = folder() + "/target.rtf";
    kv::sys::ReplaceFileSafely(target, "old");
    fs::create_symlink("../target.rtf", file);
    kvtest::PutValue("DEPTH", Null, Null, "11.25");
    tick({"rbNDopR"});
    dialogs_.answers.push_back(kv::sys::Answer::Yes);
    exportWith("");
    ASSERT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(fs::read_symlink(file), fs::path("../target.rtf"));
    const std::string rtf = ReadFile(target);
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    EXPECT_NE(rtf.find("11.25"), std::string::npos);
    EXPECT_EQ(exportedFiles(), std::vector<std::string>{"I-94 job_Rigid Pavement Design.rtf"});
}

// Something of the export file's name that is no file (a named pipe, a folder, a link loop) is
// told by name and what it is, never replaced; the other reports are exported.
TEST_F(Export, AnExportFileThatIsNoFileIsToldAndKept) {
    const std::string file = exported("I-94 job_Flexible Design Inputs.rtf");
    const struct {
        const char* what;
        std::function<void()> make;
        fs::file_type type;
        std::string reason;
    } cases[] = {
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }, fs::file_type::fifo,
         "It is a named pipe (FIFO), not a file"},
        {"a folder", [&] { fs::create_directory(file); }, fs::file_type::directory,
         "It is a folder, not a file"},
        {"a link loop", [&] { fs::create_symlink(fs::path(file).filename(), file); },
         fs::file_type::symlink, "The path leads round a loop of symbolic links"},
    };
    kv::design::FormBalancedDeR = true;
    tick({"rbNDopR", "rbNDopF"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(exported("I-94 job_Rigid Pavement Design.rtf"));
        c.make();
        const kvtest::PipeRelease release(file);
        dialogs_.calls.clear();
        exportWith("");
        EXPECT_EQ(dialogs_.Messages(),
                  (std::vector<std::string>{
                      "The export file " + file + " cannot be replaced: " + c.reason + ".",
                      resultOne("I-94 job_Rigid Pavement Design.rtf")}));
        EXPECT_EQ(fs::symlink_status(file).type(), c.type) << "it is kept as it was";
        EXPECT_FALSE(release.released()) << "the program waited on the pipe";
        fs::remove_all(file);
    }
}

TEST_F(Export, AReadOnlyReportIsSkippedAndTheOthersExported) {
    const std::string file = exported("I-94 job_Flexible Design Inputs.rtf");
    kv::sys::ReplaceFileSafely(file, "old");
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
    kv::design::FormBalancedDeR = true;
    tick({"rbNDopR", "rbNDopF"});
    dialogs_.answers.push_back(kv::sys::Answer::Yes);
    exportWith("");
    const auto messages = dialogs_.Messages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[1], "Please close the " + file +
                               " file first\nor make sure that this file is not 'Read Only'");
    EXPECT_EQ(dialogs_.calls[2].title, "File");
    EXPECT_EQ(messages[2], resultOne("I-94 job_Rigid Pavement Design.rtf"));
    EXPECT_EQ(ReadFile(file), "old");
}

TEST_F(Export, TheReplaceQuestionConcernsThatVeryFile) {
    kv::sys::ReplaceFileSafely(folder() + "/ExportDt/xa.rtf", "old");
    bool mayWrite = false;
    rp::ConfirmReplaceExportFile(folder() + "/ExportDt/x*.rtf", mayWrite);
    EXPECT_TRUE(mayWrite);
    EXPECT_TRUE(dialogs_.calls.empty());
    EXPECT_EQ(ReadFile(folder() + "/ExportDt/xa.rtf"), "old");
}

TEST_F(Export, UnbalancedReportsAreListedAfterTheResult) {
    kv::design::FormBalancedDeR = false;
    tick({"rbNDopR", "rbNDopF"});
    exportWith("");
    EXPECT_EQ(dialogs_.Messages(),
              (std::vector<std::string>{
                  resultOne("I-94 job_Flexible Design Inputs.rtf"),
                  "The following report(s) could not be exported, because not all input forms "
                  "were balanced!\nRigid Design Report\n\nPlease go back and balance the form(s) "
                  "first."}));
    EXPECT_EQ(dialogs_.LastMessage()->title, "Reports");
    EXPECT_EQ(dialogs_.LastMessage()->icon, kv::sys::Icon::Exclamation);
}

TEST_F(Export, CostReportsAreTwoFilesEachDeclinedOnItsOwn) {
    storeTrafficAndCosts();
    kv::sys::ReplaceFileSafely(exported("I-94 job_Cost Report(A).rtf"), "old A");
    tick({"rbCost"});
    dialogs_.answers.push_back(kv::sys::Answer::No);
    exportWith("");
    EXPECT_EQ(ReadFile(exported("I-94 job_Cost Report(A).rtf")), "old A");
    EXPECT_EQ(dialogs_.Messages().back(), resultOne("I-94 job_Cost Report(B).rtf"));
    EXPECT_NE(ReadFile(exported("I-94 job_Cost Report(B).rtf")).find("Alternative B"),
              std::string::npos);
}

TEST_F(Export, UnbondedOverlayWithoutSupportDataExportsThePartReport) {
    tick({"rbOVopUP"});
    exportWith("");
    EXPECT_EQ(exportedFiles(), std::vector<std::string>{"I-94 job_Unbonded Pavement_Part.rtf"});
}

TEST_F(Export, EveryReportOfTheTableHasItsFile) {
    storeTrafficAndCosts();
    kv::shell::TabForm* tab = reportsTab();
    for (const char* name :
         {"rbNDopR", "rbNDopF", "rbOVopBP", "rbOVopUP", "rbOVopWT", "rbOVopAFP", "rbOVopAA",
          "rbOVopAP", "rbOVopAAP", "rbTRopTrAx", "rbTRopTrVe", "rbTRopTrTr", "rbCost"})
        tab->button(name)->setChecked(true);
    exportWith("P");
    EXPECT_EQ(
        exportedFiles(),
        (std::vector<std::string>{
            "P_I-94 job_AC Overlay of AC  Pavement.rtf",
            "P_I-94 job_AC Overlay of AC_PCC Pavement.rtf",
            "P_I-94 job_AC Overlay of Fractured PCC  Pavement.rtf",
            "P_I-94 job_AC Overlay of PCC Pavement.rtf", "P_I-94 job_Bonded Overlay Design.rtf",
            "P_I-94 job_Cost Report(A).rtf", "P_I-94 job_Cost Report(B).rtf",
            "P_I-94 job_ESAL Data by Vehicle Type.rtf",
            "P_I-94 job_ESAL Determination by Axle Data.rtf",
            "P_I-94 job_ESAL Determination by Traffic Factors.rtf",
            "P_I-94 job_Flexible Design Inputs.rtf",
            "P_I-94 job_PCC Overlay of Asphalt (Whitetopping).rtf",
            "P_I-94 job_Rigid Pavement Design.rtf", "P_I-94 job_Unbonded Pavement_Part.rtf"}));
    // Names as the report titles read: one space between words, but for the two blanks before
    // "Pavement" of the overlays of fractured PCC and of AC.
    for (std::string name : exportedFiles()) {
        for (const char* twice : {"Fractured PCC  Pavement", "of AC  Pavement"}) {
            if (const size_t at = name.find(twice); at != std::string::npos)
                name.replace(at, std::string(twice).size(), "");
        }
        EXPECT_EQ(name.find("  "), std::string::npos) << name;
    }
    EXPECT_EQ(dialogs_.Messages().back().rfind("\t\t14 files were created!! \n", 0), 0u);
    EXPECT_NE(dialogs_.Messages().back().find("\n\n\n They are located in the "),
              std::string::npos);
}

// The export neither takes over the preview windows' count nor starts inside another command.
TEST_F(Export, TheExportKeepsItsOwnCountAndDoesNotStartTwice) {
    storeTrafficAndCosts();
    tick({"rbTRopTrAx", "rbTRopTrVe", "rbTRopTrTr"});
    press(kv::shell::kReportButtonControl);
    ASSERT_EQ(rp::ReportWindowCount, 3);
    struct Reentering : kv::sys::ScriptedDialogs {
        std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                            const std::string& text) override {
            rp::ExportReportsToRtf();
            rp::RunReportsTab();
            return ScriptedDialogs::InputBox(prompt, title, text);
        }
    } reentering;
    reentering.inputs.push_back(std::string(""));
    {
        kv::sys::ScopedDialogs scope(&reentering);
        press("cmdbExport");
    }
    EXPECT_EQ(reentering.calls.size(), 2u) << "the prompt and the result only";
    EXPECT_EQ(rp::ReportWindowCount, 3);
    QPointer<rp::ReportsPreview> first = windows()[0];
    QTest::mouseClick(first->button("NextRep"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(rp::ReportWindowIndex, 2);
}

TEST_F(Export, TheRtfIsWellFormed) {
    kvtest::PutValue("Agency", Null, Null, "Smith {&} Sons \\ Roads, Liège");
    tick({"rbNDopR"});
    exportWith("");
    const std::string rtf = ReadFile(exported("I-94 job_Rigid Pavement Design.rtf"));
    int depth = 0;
    bool neverBelowZero = true;
    for (size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;  // an escaped character or the first letter of a control word
            continue;
        }
        if (rtf[i] == '{') ++depth;
        if (rtf[i] == '}') --depth;
        if (depth < 0) neverBelowZero = false;
    }
    EXPECT_EQ(depth, 0);
    EXPECT_TRUE(neverBelowZero);
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    EXPECT_NE(rtf.find("Smith \\{&\\} Sons \\\\ Roads, Li\\u232?ge"), std::string::npos);
    for (unsigned char c : rtf) EXPECT_LT(c, 0x80) << "RTF text is 7-bit";
}

// --- the Office locator ---

// A fresh install, with the shipped settings file, finds the marker in its own Reports folder.
TEST_F(Export, TheFirstExportFindsTheProgramsOwnReportsFolder) {
    fs::copy_file(kvtest::builtProgramDir() + "/brax.ini", kv::common::IniFileName,
                  fs::copy_options::overwrite_existing);
    ASSERT_EQ(kv::common::GetIniString("OfficePath", "OfficePath", kv::common::IniFileName), "");
    tick({"rbNDopR"});
    exportWith("");
    ASSERT_FALSE(dialogs_.calls.empty());
    EXPECT_EQ(dialogs_.calls[0].kind, kv::sys::ScriptedDialogs::Call::Kind::InputBox)
        << "the prefix is the first question";
    EXPECT_TRUE(fs::exists(exported("I-94 job_Rigid Pavement Design.rtf")));
    EXPECT_EQ(kv::common::GetIniString("OfficePath", "OfficePath", kv::common::IniFileName), "")
        << "the program folder may move";
}

// Without the marker in the Reports folder, the locator asks for it.
TEST_F(Export, LocatorAsksForTheMarkerFileAndRemembersItsFolder) {
    kv::common::WriteIniString("OfficePath", "OfficePath", "", kv::common::IniFileName);
    fs::create_directories(folder() + "/Office");
    fs::rename(folder() + "/Reports/MSACC8.OLB", folder() + "/Office/MSACC8.OLB");
    tick({"rbNDopR"});
    dialogs_.answers.push_back(kv::sys::Answer::Yes);
    dialogs_.inputs.push_back(folder() + "/Office/MSACC8.OLB");
    exportWith("");
    ASSERT_GE(dialogs_.calls.size(), 2u);
    EXPECT_EQ(dialogs_.calls[0].title, "Office Locator");
    EXPECT_EQ(dialogs_.calls[0].buttons, kv::sys::Buttons::YesNo);
    EXPECT_EQ(dialogs_.calls[1].kind, kv::sys::ScriptedDialogs::Call::Kind::OpenFile);
    EXPECT_EQ(dialogs_.calls[1].file.title, "Please select the file from Office directory");
    EXPECT_EQ(dialogs_.calls[1].file.fileName, "MSACC8.OLB");
    EXPECT_EQ(kv::common::GetIniString("OfficePath", "OfficePath", kv::common::IniFileName),
              folder() + "/Office");
    EXPECT_TRUE(fs::exists(exported("I-94 job_Rigid Pavement Design.rtf")));
    // The next export asks nothing about it.
    dialogs_.calls.clear();
    exportWith("");
    EXPECT_EQ(dialogs_.calls[0].kind, kv::sys::ScriptedDialogs::Call::Kind::InputBox);
}

// A settings file the user made read-only is left as it is: the folder found is not written into
// it, and the next export asks for the folder again.
TEST_F(Export, LocatorLeavesAReadOnlySettingsFileAsItIsAndAsksAgain) {
    const std::string ini = kv::common::IniFileName;
    kv::common::WriteIniString("OfficePath", "OfficePath", "", ini);
    fs::create_directories(folder() + "/Office");
    fs::rename(folder() + "/Reports/MSACC8.OLB", folder() + "/Office/MSACC8.OLB");
    const std::string before = ReadFile(ini);
    const fs::perms readOnly =
        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(ini, readOnly);
    tick({"rbNDopR"});
    for (const char* run : {"the first export", "the next export"}) {
        SCOPED_TRACE(run);
        dialogs_.calls.clear();
        dialogs_.answers.push_back(kv::sys::Answer::Yes);
        dialogs_.inputs.push_back(folder() + "/Office/MSACC8.OLB");
        exportWith("");
        ASSERT_GE(dialogs_.calls.size(), 2u);
        EXPECT_EQ(dialogs_.calls[0].title, "Office Locator") << "the folder is asked for";
        EXPECT_EQ(dialogs_.calls[1].kind, kv::sys::ScriptedDialogs::Call::Kind::OpenFile);
        EXPECT_EQ(ReadFile(ini), before);
        EXPECT_EQ(fs::status(ini).permissions() & fs::perms::all, readOnly);
        EXPECT_TRUE(fs::exists(exported("I-94 job_Rigid Pavement Design.rtf")))
            << "the export goes on";
        fs::remove(exported("I-94 job_Rigid Pavement Design.rtf"));
    }
    fs::permissions(ini, fs::perms::owner_all);
}

TEST_F(Export, GivingUpInTheLocatorEndsTheExportSilently) {
    struct Case {
        const char* what;
        std::string office;
        std::vector<kv::sys::Answer> answers;
        std::vector<std::optional<std::string>> files;
        std::vector<std::string> titles;
    } cases[] = {
        {"no Office folder, not located", "", {kv::sys::Answer::No}, {}, {"Office Locator"}},
        {"a folder without the marker file", "/tmp", {kv::sys::Answer::No}, {}, {"File not found"}},
        {"the file dialog cancelled, then leave",
         "",
         {kv::sys::Answer::Yes, kv::sys::Answer::Yes},
         {std::nullopt},
         {"Office Locator", "", "Office Locator"}},
    };
    fs::remove(folder() + "/Reports/MSACC8.OLB");
    fs::remove(folder() + "/Reports/MSACC8.OLB");
    tick({"rbNDopR"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs_.calls.clear();
        kv::common::WriteIniString("OfficePath", "OfficePath", c.office, kv::common::IniFileName);
        for (auto a : c.answers) dialogs_.answers.push_back(a);
        for (const auto& f : c.files) dialogs_.inputs.push_back(f);
        press("cmdbExport");
        std::vector<std::string> titles;
        for (const auto& call : dialogs_.calls)
            titles.push_back(call.file.title.empty() ? call.title : "");
        EXPECT_EQ(titles, c.titles);
        EXPECT_TRUE(exportedFiles().empty());
        EXPECT_FALSE(rp::ReportsBuilding);
    }
}

// The exported RTF lays out as a word processor shows it: a grid's columns as wide as their
// contents need, its heading row marked to repeat, a long label in a cell of its own beside its
// value, a result line kept with the lines before it, and the page furniture more than half an
// inch from the paper's edges.
TEST_F(Export, TheRtfKeepsColumnsLabelsAndFurnitureInPlace) {
    storeTrafficAndCosts();
    kvtest::PutValue("NumOfAxles", kv::vb::Variant(1), Null, "1000");
    // Three expansion joints per mile give the factor 1 - 0.00232 x 3: they print beside it.
    kvtest::PutValue("APDETEXP", Null, Null, "3");
    kvtest::PutValue("BOLFJC", Null, Null, "0.99");
    kvtest::PutValue("K", Null, Null, "150");
    tick({"rbTRopTrAx"});
    exportWith("");
    tick({"rbTRopTrAx", "rbOVopBP"});
    exportWith("");
    const std::string axles = ReadFile(exported("I-94 job_ESAL Determination by Axle Data.rtf"));
    const std::string bonded = ReadFile(exported("I-94 job_Bonded Overlay Design.rtf"));
    ASSERT_FALSE(axles.empty());
    ASSERT_FALSE(bonded.empty());
    // The axle table: its heading row repeats, its columns are not all of one width.
    const size_t header = axles.find("\\trhdr");
    ASSERT_NE(header, std::string::npos);
    std::vector<int> edges;
    const std::regex cellx(R"(\\cellx(\d+))");
    const std::string headerRow = axles.substr(header, axles.find("\\row", header) - header);
    for (std::sregex_iterator it(headerRow.begin(), headerRow.end(), cellx), end; it != end; ++it)
        edges.push_back(std::stoi((*it)[1]));
    ASSERT_GE(edges.size(), 3u);
    std::set<int> widths;
    for (size_t c = 0; c < edges.size(); ++c) widths.insert(edges[c] - (c ? edges[c - 1] : 0));
    EXPECT_GT(widths.size(), 1u) << headerRow;
    // The long label wraps in its own cell, its value in the next.
    EXPECT_NE(bonded.find("full-depth AC patches\\cell"), std::string::npos) << bonded;
    // The bonded overlay thickness keeps with the lines before it: they carry \\keepn.
    const size_t result = bonded.find("Bonded overlay thickness (Dol)");
    ASSERT_NE(result, std::string::npos);
    const size_t before = bonded.rfind("Effective slab thickness (Deff)", result);
    ASSERT_NE(before, std::string::npos);
    EXPECT_NE(bonded.substr(bonded.rfind("\\pard", before), before - bonded.rfind("\\pard", before))
                  .find("\\keepn"),
              std::string::npos);
    // Header and footer at least 0.6 inch (864 twips) from the edges.
    for (const std::string* rtf : {&axles, &bonded}) {
        std::smatch m;
        ASSERT_TRUE(std::regex_search(*rtf, m, std::regex(R"(\\footery(\d+))")));
        EXPECT_GE(std::stoi(m[1]), 864);
        ASSERT_TRUE(std::regex_search(*rtf, m, std::regex(R"(\\headery(\d+))")));
        EXPECT_GE(std::stoi(m[1]), 864);
    }
}

// A long project description or location wraps in the value column of the RTF (its paragraph is
// indented to the value's stop, its first line hanging back to the label), as the printed page
// keeps it; the continuation line of the following pages names only what was entered.
TEST_F(Export, LongValuesWrapInTheirColumnAndTheContinuationNamesOnlyWhatIsEntered) {
    std::string location;
    for (int w = 0; w < 30; ++w) location += "Lakeshore ";
    kvtest::PutValue("Location", Null, Null, location.c_str());
    kvtest::PutValue("JobNumber", Null, Null, "Resurfacing of the eastbound lanes from mile 12");
    kvtest::PutValue("DEPTH", Null, Null, "10.5");
    tick({"rbNDopR"});
    exportWith("long");
    const std::string rtf = ReadFile(exported("long_I-94 job_Rigid Pavement Design.rtf"));
    for (const std::string label : {"Location", "Project description"}) {
        SCOPED_TRACE(label);
        const size_t at = rtf.find(label + "\\tab ");
        ASSERT_NE(at, std::string::npos) << rtf;
        const size_t pard = rtf.rfind("\\pard", at);
        const std::string paragraph = rtf.substr(pard, at - pard);
        EXPECT_NE(paragraph.find("\\li4320\\fi-4320"), std::string::npos) << paragraph;
    }
    // The continuation line of the following pages: the description, and no agency label.
    const size_t header = rtf.find("{\\header ");
    ASSERT_NE(header, std::string::npos);
    const std::string following = rtf.substr(header, rtf.find("}\n", header) - header);
    EXPECT_NE(following.find("Project description: Resurfacing"), std::string::npos) << following;
    EXPECT_EQ(following.find("Agency:"), std::string::npos) << following;

    kvtest::PutValue("JobNumber", Null, Null, "");
    exportWith("empty");
    const std::string empty = ReadFile(exported("empty_I-94 job_Rigid Pavement Design.rtf"));
    const size_t emptyHeader = empty.find("{\\header ");
    ASSERT_NE(emptyHeader, std::string::npos);
    const std::string emptyFollowing =
        empty.substr(emptyHeader, empty.find("}\n", emptyHeader) - emptyHeader);
    EXPECT_NE(emptyFollowing.find("(continued)"), std::string::npos) << emptyFollowing;
    EXPECT_EQ(emptyFollowing.find("Project description"), std::string::npos) << emptyFollowing;
    EXPECT_EQ(emptyFollowing.find("Agency"), std::string::npos) << emptyFollowing;
}

// A megabyte agency exports whole in the report's body, while the running header of the
// following pages, which a word processor repeats on every page, copies it only as far as three
// lines go and says that it is cut, as the printed page does.
TEST_F(Export, AMegabyteAgencyIsCutInTheRunningHeaderAndWholeInTheBody) {
    std::string agency;
    for (int i = 1; agency.size() <= 1024 * 1024; ++i)
        agency += "Agency" + std::to_string(i) + " of Michigan ";
    const std::string last = agency.substr(agency.rfind("Agency", agency.size() - 2));
    kvtest::PutValue("Agency", Null, Null, agency.c_str());
    kvtest::PutValue("JobNumber", Null, Null, "I-94-2026");
    kvtest::PutValue("DEPTH", Null, Null, "10.5");
    tick({"rbNDopR"});
    exportWith("mb");
    const std::string rtf = ReadFile(exported("mb_I-94 job_Rigid Pavement Design.rtf"));
    const size_t header = rtf.find("{\\header ");
    ASSERT_NE(header, std::string::npos);
    const std::string following = rtf.substr(header, rtf.find("}\n", header) - header);
    // Three lines of 8-point type across the page hold a few hundred characters.
    EXPECT_LT(following.size(), 2000u) << following.substr(0, 2000);
    EXPECT_NE(following.find("Agency: Agency1 of Michigan"), std::string::npos) << following;
    EXPECT_NE(following.find("\\u8230?\\par"), std::string::npos) << following;
    EXPECT_EQ(following.find(last), std::string::npos);
    // The body holds the whole text after the agency's label.
    const size_t field = rtf.find("Agency\\tab ");
    ASSERT_NE(field, std::string::npos);
    EXPECT_EQ(rtf.compare(field + 11, agency.size(), agency), 0);
}

}  // namespace
