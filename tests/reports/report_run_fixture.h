#pragma once
// A main window with the program's File, Units and Window menus and an MDI area over a new
// project, the project window and the progress window registered, the report commands
// installed, the built report layouts in the program folder, every dialog scripted and every
// print going to a PDF file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "../design/project_windows_fixture.h"
#include "design/design_equations.h"
#include "overlay/overlay_equations.h"
#include "pdf_text.h"
#include "platform/sys/environment.h"
#include "platform/ui/report_control.h"
#include "project_values.h"
#include "reports/report_preview.h"
#include "reports/report_run.h"
#include "reports/report_tables.h"
#include "screens/engine_state.h"
#include "screens/form.h"
#include "shell/report_commands.h"
#include "shell/shell_services.h"
#include "shell/tab_form.h"
#include "shell/window_catalog.h"
#include "support/pipe_release.h"
#include "support/temp_dir.h"
#include "support/waits.h"

namespace kvtest {

// Scripted dialogs that note, at each message, whether the progress window is still open.
struct ProgressWatchingDialogs : kv::sys::ScriptedDialogs {
    std::vector<bool> progressOpen;
    kv::sys::Answer MsgBox(const std::string& text, kv::sys::Buttons buttons, kv::sys::Icon icon,
                           const std::string& title, int defaultButton) override {
        progressOpen.push_back(kv::screens::WindowRegistry::instance().find("PleaseWait") !=
                               nullptr);
        return ScriptedDialogs::MsgBox(text, buttons, icon, title, defaultButton);
    }
};

// A report layout file made unreadable, and why the program says it cannot be read.
struct DamagedLayout {
    // What stands in the layout's place: a file of the bytes, or something else.
    enum class Place { File, Folder, Pipe, LinkLoop, DanglingLink };
    const char* what;
    std::string bytes;
    std::string why;
    Place place = Place::File;
};
// The file a dangling link in a layout's place leads to, beside it.
inline constexpr const char* kGoneLayout = "Rep_Gone.vsr";

// The shipped layout of the report code, as the build wrote it.
inline std::string ShippedLayout(const std::string& code) {
    std::ifstream in(builtProgramDir() + "/Reports/Rep_" + code + ".vsr", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// The shipped layout of the report code, cut just after the first `after` in it.
inline std::string CutLayout(const std::string& code, const std::string& after) {
    const std::string whole = ShippedLayout(code);
    const size_t at = whole.find(after);
    EXPECT_NE(at, std::string::npos) << after;
    return whole.substr(0, at == std::string::npos ? 0 : at + after.size());
}
// The number of the line text ends on (its last line when text ends with a line end).
inline std::string LastLineOf(const std::string& text) {
    const auto ends = std::count(text.begin(), text.end(), '\n');
    return std::to_string(text.empty() || text.back() != '\n' ? ends + 1 : ends);
}

inline std::vector<DamagedLayout> DamagedLayouts() {
    std::mt19937 random(4000);
    std::string noise(4000, '\0');
    for (char& c : noise) c = static_cast<char>(random() & 0xff);
    const std::string inPlaceholder = CutLayout("TrAx", "{NumOf");
    const std::string inField = CutLayout("TrTr", "field Traffi");
    const std::string inGridCell = CutLayout("LCA1", "{MaintU");
    const std::string afterColumns = CutLayout("TrAx", "column Flexible ESALs | {FE18:#,##0.0}\n");
    const std::string gridLine = LastLineOf(CutLayout("TrAx", "grid TrAx\n"));
    // "{TrFa.TRAFFICDEPTH:0.0" without its "}", on the line of a later "{TrFa.uTRAFFICDEPTH}".
    const std::string unclosedBefore = CutLayout("TrAx", "{TrFa.TRAFFICDEPTH:0.0");
    const std::string braceInside =
        unclosedBefore + ShippedLayout("TrAx").substr(unclosedBefore.size() + 1);
    // A valid layout, its statements followed by comment lines up to just over 1 MB.
    std::string oversized = ShippedLayout("TrAx");
    while (oversized.size() <= 1024 * 1024) oversized += "# " + std::string(77, '-') + "\n";
    return {
        {"4,000 random bytes", noise, "it is not text"},
        {"a text without a statement of a layout", "Dear reader,\nthis is no report.\n",
         "it holds no statement of a report layout"},
        {"Rep_TrAx.vsr cut inside a placeholder", inPlaceholder,
         "line " + LastLineOf(inPlaceholder) + " opens a \"{\" it never closes"},
        {"Rep_TrTr.vsr cut inside a field's label", inField,
         "the field of line " + LastLineOf(inField) +
             " has no \"|\" between its label and its value"},
        {"Rep_LCA1.vsr cut inside a placeholder of a grid", inGridCell,
         "line " + LastLineOf(inGridCell) + " opens a \"{\" it never closes"},
        {"Rep_TrAx.vsr cut after the columns of its grid", afterColumns,
         "the grid of line " + gridLine + " has no \"end\""},
        {"a grid closed by another statement than end",
         "title T\ngrid TrAx\ncolumn Axle type | {AxleType}\nheading Design ESALs\n",
         "the grid of line 2 has no \"end\""},
        {"UTF-8 cut inside a character",
         "title Temperature 20 \xC2\xB0"
         "C\ntext 20 \xC2",
         "it ends inside a character"},
        {"a \"{\" inside a placeholder", braceInside,
         "line " + LastLineOf(unclosedBefore) + " holds a \"{\" inside a placeholder"},
        {"a valid layout of over 1 MB", oversized, "it is larger than 1 MB"},
        {"a folder", "", "it is a folder, not a file", DamagedLayout::Place::Folder},
        {"a named pipe", "", "it is a named pipe (FIFO), not a file", DamagedLayout::Place::Pipe},
        {"a link loop", "", "the path leads round a loop of symbolic links",
         DamagedLayout::Place::LinkLoop},
        {"a dangling link", "",
         std::string("it is a symbolic link to ") + kGoneLayout + ", which does not exist",
         DamagedLayout::Place::DanglingLink},
    };
}

// The shipped axle-data layout written on Windows: its heading of the axle groups holds a degree
// sign and a dash of Windows-1252, one byte each; what the report shows of that heading.
inline std::string Windows1252AxleLayout() {
    const std::string heading = CutLayout("TrAx", "heading Axle groups");
    return heading +
           " at 20\xB0"
           "C \x96 weighed" +
           ShippedLayout("TrAx").substr(heading.size());
}
inline const char* const kWindows1252Heading = "Axle groups at 20\u00B0C \u2013 weighed";

// The layout of the report code in the program's Reports folder replaced by the damaged one;
// its path.
// Tests of a pipe guard each step with a PipeRelease of the path, so that a step that waits on
// it ends.
inline std::string DamageLayout(const std::string& code, const DamagedLayout& damaged) {
    namespace fs = std::filesystem;
    const std::string path = kv::reports::ReportsFolder() + "/Rep_" + code + ".vsr";
    fs::remove_all(path);
    switch (damaged.place) {
        case DamagedLayout::Place::File:
            std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged.bytes;
            break;
        case DamagedLayout::Place::Folder:
            fs::create_directory(path);
            break;
        case DamagedLayout::Place::Pipe:
            EXPECT_EQ(::mkfifo(path.c_str(), 0644), 0);
            break;
        case DamagedLayout::Place::LinkLoop:
            fs::create_symlink("Rep_" + code + ".vsr", path);
            break;
        case DamagedLayout::Place::DanglingLink:
            fs::create_symlink(kGoneLayout, path);
            break;
    }
    return path;
}

// A screen with a status display, standing in for screens that are not built here.
class StatusScreen : public kv::screens::Form {
  public:
    explicit StatusScreen(const QString& name) : Form(name) {
        status = new QLabel(this);
        addControl(status, "SolveFor");
    }
    QLabel* status = nullptr;
};

struct PdfFile {
    TempDir dir;
    std::string path = dir.file("printed.pdf");
};

class ReportRunTest : public ProjectWindowsTest {
  protected:
    ReportRunTest() : ProjectWindowsTest(kv::sys::Answer::Yes) {}

    void SetUp() override {
        ProjectWindowsTest::SetUp();
        namespace fs = std::filesystem;
        const fs::path folder = kv::sys::ProgramFolder();
        fs::remove_all(folder / "Reports");
        fs::copy(builtProgramDir() + "/Reports", folder / "Reports");
        fs::remove_all(folder / "ExportDt");
        fs::create_directories(folder / "ExportDt");
        fs::copy_file(builtProgramDir() + "/DataBase/Karvel.mdb", folder / "DataBase/Karvel.mdb",
                      fs::copy_options::overwrite_existing);
        for (const char* name : {"MenuFile", "MenuUnits", "MenuWindow"}) {
            QMenu* menu = main_->menuBar()->addMenu(name);
            menu->setObjectName(name);
        }
        kv::shell::RegisterShellWindows();
        kv::shell::RegisterProjectWindow();
        // The balanced flags the reports check belong to the screens' registered equations.
        kv::design::RegisterDesignEquations();
        kv::overlay::RegisterOverlayEquations();
        kv::shell::ResetScreenServices();
        kv::shell::InstallReportCommands();
        previousPrinter_ = kv::ui::SetReportPrinter(&printer_);
        kv::reports::ReportWindowCount = 0;
        kv::reports::ReportWindowIndex = 0;
        kv::reports::SetLccAnalysisWriter(nullptr);
    }

    void TearDown() override {
        for (auto& w : kv::reports::ReportWindows) {
            if (w && !w->closed()) w->closeWindow();
        }
        for (auto& s : ownScreens_) {
            if (s) s->close();
        }
        QApplication::processEvents();
        kv::ui::SetReportPrinter(previousPrinter_);
        kv::shell::ResetScreenServices();
        kv::reports::SetLccAnalysisWriter(nullptr);
        kv::store::ReportsUnavailable = false;
        ProjectWindowsTest::TearDown();
    }

    static std::string folder() { return kv::sys::ProgramFolder(); }

    // The project window on its Reports tab.
    kv::shell::TabForm* reportsTab() {
        auto* tab = qobject_cast<kv::shell::TabForm*>(
            kv::screens::WindowRegistry::instance().show("TabForm"));
        tab->selectTab(kv::shell::TabForm::Reports);
        QApplication::processEvents();
        return tab;
    }
    // Ticks (clicks) the controls of the Reports tab, as the user would.
    void tick(const std::vector<const char*>& controls) {
        kv::shell::TabForm* tab = reportsTab();
        for (const char* name : controls) {
            QAbstractButton* b = tab->button(name);
            ASSERT_NE(b, nullptr) << name;
            QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(6, b->height() / 2));
            QApplication::processEvents();
        }
    }
    void press(const char* button) {
        QAbstractButton* b = reportsTab()->button(button);
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }

    // A stand-in screen made current, with its status display showing `status`.
    StatusScreen* currentScreen(const QString& name, const QString& status = "Solved") {
        auto* s = new StatusScreen(name);
        s->setAttribute(Qt::WA_DeleteOnClose);
        s->status->setText(status);
        ownScreens_.push_back(s);
        kv::screens::CurrentForm = s;
        return s;
    }

    // A value on each traffic screen and a cost item description, so that their reports have
    // something to print (a new project's are refused).
    static void storeTrafficAndCosts() {
        using kv::vb::Null;
        using kv::vb::Variant;
        PutValue("TrInADTT", Null, Null, "1200");
        PutValue("AW51", Null, Null, "12");
        PutValue("AxleType", Variant(1), Null, "Single");
        PutValue("AxleWeight", Variant(1), Null, "18");
        PutValue("PavDesc", Variant(1), Variant(1), "Asphalt");
    }

    // The windows of the latest run.
    std::vector<kv::reports::ReportsPreview*> windows() const {
        std::vector<kv::reports::ReportsPreview*> list;
        for (int i = 1; i <= kv::reports::ReportWindowCount; ++i)
            list.push_back(kv::reports::ReportWindows[i]);
        return list;
    }
    // The pages of the one report of a Reports-tab run, printed with Print Report, as one flat
    // text; empty after a failure.
    std::string printed(const char* control) {
        tick({control});
        press(kv::shell::kReportButtonControl);
        tick({control});
        if (windows().size() != 1u) {
            ADD_FAILURE() << control << ": " << windows().size() << " windows";
            return {};
        }
        const int before = printer_.printed;
        QTest::mouseClick(windows()[0]->button("PrintRep"), Qt::LeftButton);
        if (!QTest::qWaitFor([&] { return printer_.printed == before + 1; },
                             kvtest::kEventTimeoutMs)) {
            ADD_FAILURE() << control << ": nothing printed";
            return {};
        }
        std::string all;
        for (const std::string& page : kvtest::PdfPages(pdf_.path)) all += page;
        for (auto* w : windows()) w->closeWindow();
        QApplication::processEvents();
        return Flat(all);
    }
    static bool menusEnabled() {
        auto* main =
            qobject_cast<QMainWindow*>(kv::screens::WindowRegistry::instance().mdiArea()->window());
        bool all = true;
        for (const char* name : {"MenuFile", "MenuUnits", "MenuWindow"})
            all = all && main->findChild<QMenu*>(name)->isEnabled();
        return all;
    }
    static QWidget* frame(kv::reports::ReportsPreview* w) {
        return w->subWindow() ? static_cast<QWidget*>(w->subWindow()) : w;
    }

    PdfFile pdf_;
    kv::ui::PdfReportPrinter printer_{QString::fromStdString(pdf_.path)};

  private:
    kv::ui::ReportPrinter* previousPrinter_ = nullptr;
    std::vector<QPointer<StatusScreen>> ownScreens_;
};

}  // namespace kvtest
