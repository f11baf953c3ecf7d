// Print Report to a file: the print dialog's output checked before anything opens it, a link
// written through, and only the program's own stale temporaries of the PDF removed.
#include <sys/stat.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "report_layouts.h"
#include "report_run_fixture.h"
#include "support/killed_writes.h"
#include "support/temp_dir.h"

namespace {

using kv::vb::Null;
namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A user at the print dialog: picks "Print to File (PDF)", types the output file's name (none:
// keeps the name the dialog suggests) and clicks Print; when the dialog is still there
// afterwards, clicks Cancel. A message box of the dialog's own is closed with Esc (No to its
// question) and counted.
class PrintDialogUser {
  public:
    explicit PrintDialogUser(std::optional<std::string> output) : output_(std::move(output)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { step(); });
        timer_.start(10);
    }
    int ownBoxes() const { return ownBoxes_; }
    bool printClicked() const { return printClicked_; }
    // The output file's name that the dialog suggested.
    const std::string& suggested() const { return suggested_; }

  private:
    static void click(QDialogButtonBox* buttons, QDialogButtonBox::StandardButton which) {
        QPushButton* button = buttons->button(which);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    }
    void step() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            ++ownBoxes_;
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        if (!dialog || pending_) return;
        // A completion list of the file box is closed first, as a user would.
        if (QWidget* popup = QApplication::activePopupWidget()) {
            QTest::keyClick(popup, Qt::Key_Escape);
            return;
        }
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        if (!typed_) {
            auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
            ASSERT_NE(printers, nullptr);
            ASSERT_NE(file, nullptr);
            QTest::keyClick(printers, Qt::Key_End);  // the last entry prints to a file
            ASSERT_EQ(printers->currentText(), "Print to File (PDF)");
            suggested_ = file->text().toStdString();
            typed_ = true;
            if (!output_) return;
            file->setFocus();
            QTest::keyClick(file, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(file, Qt::Key_Delete);
            QTest::keyClicks(file, QString::fromStdString(*output_));
            typed_ = true;
            return;
        }
        // Clicked from the event loop, so that this step is free to answer the dialog's boxes.
        const auto which = printClicked_ ? QDialogButtonBox::Cancel : QDialogButtonBox::Ok;
        pending_ = true;
        QTimer::singleShot(0, dialog, [this, buttons, which] {
            printClicked_ = true;
            click(buttons, which);
            pending_ = false;
        });
    }

    std::optional<std::string> output_;
    std::string suggested_;
    QTimer timer_;
    bool typed_ = false;
    bool pending_ = false;
    bool printClicked_ = false;
    int ownBoxes_ = 0;
};

// The home folder is the folder given while this lives.
class HomeFolder {
  public:
    explicit HomeFolder(const std::string& folder) : before_(qgetenv("HOME")) {
        qputenv("HOME", QByteArray::fromStdString(folder));
    }
    ~HomeFolder() { qputenv("HOME", before_); }
    HomeFolder(const HomeFolder&) = delete;
    HomeFolder& operator=(const HomeFolder&) = delete;

  private:
    QByteArray before_;
};

class PrintToFile : public kvtest::ReportRunTest {
  protected:
    // The rigid design report in its preview window.
    kv::reports::ReportsPreview* preview() {
        kvtest::PutValue("DEPTH", Null, Null, "10.5");
        tick({"rbNDopR"});
        press(kv::shell::kReportButtonControl);
        tick({"rbNDopR"});
        return windows().size() == 1u ? windows()[0] : nullptr;
    }
    void printReport(kv::reports::ReportsPreview* w) {
        QTest::mouseClick(w->button("PrintRep"), Qt::LeftButton);
        QApplication::processEvents();
    }
    kvtest::TempDir out;
};

// The print dialog refuses an output that is no file before anything opens it: a named pipe
// would hold the program until a reader comes. It names the file and what it is, stays for
// another name, and nothing is written or replaced there.
TEST_F(PrintToFile, TheDialogRefusesAnOutputThatIsNoFileAtOnce) {
    const std::string path = out.file("out.pdf");
    const struct {
        const char* what;
        std::function<void()> make;
        std::string reason;
    } cases[] = {
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); },
         "It is a named pipe (FIFO), not a file"},
        {"a folder", [&] { fs::create_directory(path); }, "It is a folder, not a file"},
        {"a link loop", [&] { fs::create_symlink("out.pdf", path); },
         "The path leads round a loop of symbolic links"},
    };
    kv::ui::SetReportPrinter(nullptr);
    kv::reports::ReportsPreview* w = preview();
    ASSERT_NE(w, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(path);
        c.make();
        const fs::file_type made = fs::symlink_status(path).type();
        // The dialog's own check opens the file for writing: that waits for a reader.
        const kvtest::PipeRelease release(path, kvtest::PipeRelease::kWait,
                                          kvtest::PipeRelease::Waiting::Writer);
        dialogs_.calls.clear();
        const PrintDialogUser user(path);
        printReport(w);
        EXPECT_TRUE(user.printClicked());
        EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{"The report cannot be printed to " +
                                                                path + ": " + c.reason + "."});
        EXPECT_EQ(user.ownBoxes(), 0) << "the dialog's own check ran";
        EXPECT_EQ(fs::symlink_status(path).type(), made);
    }
    fs::remove_all(path);
    kv::ui::SetReportPrinter(&printer_);
}

// The print dialog names what keeps a print from its file: a folder of the name that does not
// exist, and a read-only file, which it never replaces, as Save As never replaces one, also when
// the user may write it anyway (the superuser); the dialog stays for another name.
TEST_F(PrintToFile, TheDialogNamesAMissingFolderAndRefusesAReadOnlyFile) {
    const std::string missing = out.file("Gone") + "/deeper";
    const std::string readOnly = out.file("kept.pdf");
    const struct {
        const char* what;
        std::string path;
        std::string reason;
    } cases[] = {
        {"a folder that does not exist", missing + "/out.pdf",
         "the folder " + missing + " does not exist"},
        {"a read-only file", readOnly, "the file is read-only"},
    };
    std::ofstream(readOnly) << "kept contents";
    fs::permissions(readOnly,
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    kv::ui::SetReportPrinter(nullptr);
    kv::reports::ReportsPreview* w = preview();
    ASSERT_NE(w, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs_.calls.clear();
        const PrintDialogUser user(c.path);
        printReport(w);
        EXPECT_TRUE(user.printClicked());
        EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{"The report cannot be printed to " +
                                                                c.path + ": " + c.reason + "."});
        EXPECT_EQ(user.ownBoxes(), 0) << "the dialog's own check or question ran";
    }
    kv::ui::SetReportPrinter(&printer_);
    EXPECT_FALSE(fs::exists(out.file("Gone")));
    EXPECT_EQ(ReadFile(readOnly), "kept contents");
    fs::permissions(readOnly, fs::perms::owner_all);
}

// Print to File through a link that leads to no file yet writes the file the link leads to,
// as a project save does; the link stays a link.
TEST_F(PrintToFile, TheDialogWritesTheFileALinkLeadsTo) {
    const std::string link = out.file("out.pdf");
    const std::string target = out.file("report.pdf");
    fs::create_symlink("report.pdf", link);
    kv::ui::SetReportPrinter(nullptr);
    kv::reports::ReportsPreview* w = preview();
    ASSERT_NE(w, nullptr);
    {
        const PrintDialogUser user(link);
        printReport(w);
        EXPECT_TRUE(user.printClicked());
        EXPECT_EQ(user.ownBoxes(), 0);
    }
    kv::ui::SetReportPrinter(&printer_);
    EXPECT_TRUE(dialogs_.Messages().empty());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "report.pdf");
    EXPECT_EQ(ReadFile(target).rfind("%PDF-", 0), 0u) << "no PDF in the linked file";
}

// A print removes the stale temporaries of its PDF that a killed print left, and only those: a
// file named like one that is no PDF is another program's, and stays.
TEST_F(PrintToFile, APrintRemovesOnlyItsOwnStaleTemporaries) {
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    const struct {
        const char* name;
        std::string content;
        bool removed;
    } cases[] = {
        {".karveltmp-Zq81Pw", kvtest::HalfAPdf(), true},
        {".karveltmp-Ab12Cd", "my notes", false},
        {".karveltmp-backup", "{\\rtf1 a letter}", false},
        {".karveltmp-Empty0", "", false},
    };
    for (const auto& c : cases) {
        std::ofstream(pdf_.path + c.name, std::ios::binary) << c.content;
        fs::last_write_time(pdf_.path + c.name, longAgo);
    }
    kv::reports::ReportsPreview* w = preview();
    ASSERT_NE(w, nullptr);
    printReport(w);
    ASSERT_EQ(printer_.printed, 1);
    for (const auto& c : cases) {
        EXPECT_EQ(fs::exists(pdf_.path + c.name), !c.removed) << c.name;
        if (!c.removed) EXPECT_EQ(ReadFile(pdf_.path + c.name), c.content) << c.name;
    }
}

// Print to File suggests, for every report, a file in the dialog's folder named after the
// report's title that can be written: a character that no file name may hold ("AC Overlay of
// AC/PCC Pavement") is replaced, and printing to the name as suggested writes the report there.
TEST_F(PrintToFile, EveryReportSuggestsAFileThatCanBeWritten) {
    // The dialog's folder is the home folder when the program does not run from inside it.
    const HomeFolder home(out.str());
    kv::ui::SetReportPrinter(nullptr);
    for (const char* code : kvtest::kCodes) {
        SCOPED_TRACE(code);
        kv::reports::ReportsPreview* w = kv::reports::MakeReportsPreview();
        w->report()->DatabaseName = QString::fromStdString(folder() + "/DataBase/Karvel.mdb");
        w->report()->ReportFileName =
            QString::fromStdString(kv::reports::ReportsFolder() + "/Rep_" + code + ".vsr");
        w->report()->PrintDevice = 0;
        w->report()->PrintReport();
        w->show();
        std::string suggested;
        {
            const PrintDialogUser user(std::nullopt);
            printReport(w);
            EXPECT_TRUE(user.printClicked());
            suggested = user.suggested();
        }
        const fs::path file(suggested);
        EXPECT_EQ(file.parent_path(), fs::path(out.str())) << suggested;
        EXPECT_EQ(file.extension(), ".pdf") << suggested;
        EXPECT_LE(file.filename().string().size(), 255u) << suggested;
        EXPECT_TRUE(dialogs_.Messages().empty()) << dialogs_.Messages().front();
        EXPECT_TRUE(fs::is_regular_file(file)) << suggested << ": no file written";
        if (fs::is_regular_file(file))
            EXPECT_EQ(ReadFile(suggested).rfind("%PDF-", 0), 0u) << suggested << ": no PDF";
        dialogs_.calls.clear();
        w->closeWindow();
        QApplication::processEvents();
    }
    kv::ui::SetReportPrinter(&printer_);
}

}  // namespace
