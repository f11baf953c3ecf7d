#include "reports/report_run.h"

#include <sys/stat.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <array>
#include <exception>
#include <filesystem>
#include <memory>

#include "common/files.h"
#include "common/own_definitions.h"
#include "common/own_schema.h"
#include "platform/db/database.h"
#include "platform/sys/dialogs.h"
#include "platform/sys/environment.h"
#include "platform/sys/regular_file.h"
#include "platform/ui/report_control.h"
#include "platform/vb/skip_failure.h"
#include "reports/report_preview.h"
#include "reports/report_tables.h"
#include "reports/report_texts.h"
#include "screens/engine_state.h"
#include "screens/form.h"
#include "screens/told_failures.h"
#include "screens/window_registry.h"
#include "store/globals.h"

namespace kv::reports {

namespace {

// True for the failure of a layout file that is there but cannot be read as a layout.
bool IsUnreadableLayout(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const vb::VbError& e) {
        return e.number() == vb::err::BadFileFormat;
    } catch (...) {
        return false;  // any other failure is not the layout's
    }
}

bool gCommandRunning = false;

constexpr const char* kTabFormName = "TabForm";
constexpr const char* kPleaseWaitName = "PleaseWait";

// What one run collects: the codes of the windows to make, their titles, what each report is
// made from and the refused titles; ticked tells that a report was asked for even when none of
// them could be made.
struct Run {
    std::shared_ptr<db::Database> db;
    std::string codes;
    std::array<std::string, kMaxReportWindows + 1> titles;
    std::array<ui::ReportData, kMaxReportWindows + 1> data;
    RefusedReports refused;
    bool ticked = false;
    bool genInfoWritten = false;
};

// The general information goes into the report database before the first report's tables, so
// that each report's data taken after its writers hold it.
void WriteGenInfoOnce(Run& run) {
    if (run.genInfoWritten) return;
    run.genInfoWritten = true;
    // The writer tells its own failure; the reports are made with the rows it left.
    vb::SkipFailure("reports: write the general information", [&] { WriteGenInfoReport(*run.db); });
}

// Adds a report whose tables were just written, with the data it is made from as they stand now.
void Add(Run& run, const std::string& code, const std::string& title, const ui::ReportData& data) {
    if (ReportWindowCount >= kMaxReportWindows) return;
    run.codes += code + ",";
    ++ReportWindowCount;
    run.titles[ReportWindowCount] = title;
    run.data[ReportWindowCount] = data;
}

std::string PopCode(std::string& codes) {
    const size_t comma = codes.find(',');
    std::string code = codes.substr(0, comma);
    codes.erase(0, comma == std::string::npos ? codes.size() : comma + 1);
    return code;
}

void Busy(bool busy) {
    sys::busyPointer().SetBusy(busy);
}

// Closes the "Please Wait" window of a run; nothing when it is not open.
void CloseProgress() {
    vb::SkipFailure("reports: close the progress window",
                    [] { screens::WindowRegistry::instance().close(kPleaseWaitName); });
}

// The print's windows without those it closed because their layout could not be read, so that
// the print shows, and Next and Previous step through, only reports that were made; the others
// are captioned again with their new numbers.
void DropClosedWindows(Run& run) {
    int kept = 0;
    for (int i = 1; i <= ReportWindowCount; ++i) {
        if (!ReportWindows[i] || ReportWindows[i]->closed()) continue;
        ++kept;
        ReportWindows[kept] = ReportWindows[i];
        run.titles[kept] = run.titles[i];
    }
    if (kept == ReportWindowCount) return;
    for (int i = kept + 1; i <= ReportWindowCount; ++i) ReportWindows[i] = nullptr;
    ReportWindowCount = kept;
    for (int i = 1; i <= kept; ++i) {
        vb::SkipFailure("reports: caption a window", [&] {
            ReportWindows[i]->setWindowTitle(
                QString::fromStdString(ReportCaption(run.titles[i], i, kept)));
        });
    }
}

// The windows of the run: one per code, filled and captioned. firstVisible: window 1 stays
// shown while the others are hidden (the print); otherwise all stay hidden (the Reports tab).
// A failure of the print reaches its failure exit; the Reports tab skips the failing step.
void BuildWindows(Run& run, bool print, screens::Form* progress) {
    const QString dbPath = QString::fromStdString(ReportDatabasePath());
    auto step = [&](auto&& f) {
        if (print)
            f();
        else
            vb::SkipFailure("reports: lay out a window", f);
    };
    auto refresh = [&] {
        if (progress) vb::SkipFailure("reports: show progress", [&] { progress->repaint(); });
    };
    for (int i = 1; i <= ReportWindowCount; ++i) {
        ReportsPreview* w = nullptr;
        step([&] { w = MakeReportsPreview(); });
        ReportWindows[i] = w;
        refresh();
        if (!w) continue;
        step([&] {
            QWidget* frame = w->subWindow() ? static_cast<QWidget*>(w->subWindow()) : w;
            if (print && i == 1) {
                frame->show();
                w->show();
            } else {
                frame->hide();
            }
        });
        refresh();
        step([&] { w->report()->DatabaseName = dbPath; });
        const std::string code = PopCode(run.codes);
        step([&] {
            w->report()->ReportFileName =
                QString::fromStdString(ReportsFolder() + "/Rep_" + code + ".vsr");
        });
        // A report whose layout or data cannot be read would stay an empty window: the print
        // reaches its failure exit, the Reports tab tells it and goes on with the others; a
        // damaged layout is told by both, naming the file.
        try {
            if (run.data[i].db) w->report()->HoldData(run.data[i]);
            w->report()->ReportName = QString::fromStdString(code);
            w->report()->PrintDevice = 0;
            w->report()->PrintReport();
        } catch (...) {
            if (print && !IsUnreadableLayout(std::current_exception())) throw;
            // No empty progress box stays behind the message: it goes first, for good.
            if (progress) CloseProgress();
            progress = nullptr;
            // The print's window would be an empty page behind the message: it goes first.
            if (print) step([&] { w->closeWindow(); });
            const std::string why = screens::NotMadeMessage(
                run.titles[i], screens::FailureReason(std::current_exception()));
            screens::TellNotMade(run.titles[i], std::current_exception());
            if (print) continue;
            // Its window says so too, instead of showing an empty page.
            step([&] { w->report()->ShowNotMade(QString::fromStdString(why)); });
        }
        refresh();
        step([&] {
            w->setWindowTitle(
                QString::fromStdString(ReportCaption(run.titles[i], i, ReportWindowCount)));
        });
    }
    if (print) DropClosedWindows(run);
}

void ShowFirst(bool maximised) {
    ReportWindowsMaximised = maximised;
    ReportsPreview* w = ReportWindowCount > 0 ? ReportWindows[1].data() : nullptr;
    if (!w) return;
    QWidget* frame = w->subWindow() ? static_cast<QWidget*>(w->subWindow()) : w;
    if (maximised)
        frame->showMaximized();
    else
        frame->showNormal();
    w->show();
    if (!maximised)
        vb::SkipFailure("reports: fit the preview to the page", [&] { FitReportPreviewToPage(w); });
    if (auto* sw = w->subWindow()) {
        if (auto* area = sw->mdiArea()) area->setActiveSubWindow(sw);
    }
    screens::CurrentForm = w;
}

void CreateFolder(const std::string& path) {
    if (common::DirExists(path)) return;
    std::error_code ec;
    std::filesystem::create_directory(path, ec);
    if (ec) throw vb::VbError(75, "Path/File access error");
}

std::string ScreenReportCode(const QString& screen) {
    const std::string s = screen.toStdString();
    for (const char* code : {"DeR", "DeF", "OvBP", "OvUP", "OvWT", "OvAFP", "OvAA", "OvAP", "OvAAP",
                             "TrAx", "TrVe", "TrTr"}) {
        if (s == code) return code;
    }
    if (s == "LcA1" || s == "LcA1_2" || s == "LcA1_4") return "LCA1";
    return "";
}

// The titles of the two cost reports, one a line, as the refused reports list them.
std::string CostTitles() {
    return std::string(FindReportCode("LCA1")->title) + "\n" + FindReportCode("LCA2")->title + "\n";
}

// Adds a report ticked on the Reports tab to the run once its tables are written, or names it
// among the refused when its screen is not balanced. A failure the writers do not tell reaches
// the caller.
void AddTicked(Run& run, const ReportCode& row) {
    const std::string code = row.code;
    bool support = false;
    if (code == "LCA1") {
        if (!ReportBalanced(row)) {
            run.refused.add(row, CostTitles());
            return;
        }
        WriteGenInfoOnce(run);
        try {
            if (!WriteReportTables(code, *run.db, support, true)) return;
        } catch (const std::exception& e) {
            // Cost reports over tables this run could not write are not made.
            TellUpdateFailure(e.what());
            return;
        }
        const ui::ReportData data = ReportDataNow(*run.db);
        Add(run, "LCA1", row.title, data);
        Add(run, "LCA2", FindReportCode("LCA2")->title, data);
    } else if (!ReportBalanced(row)) {
        run.refused.add(row, std::string(row.title) + "\n");
    } else {
        WriteGenInfoOnce(run);
        if (WriteReportTables(code, *run.db, support, false))
            Add(run, code == "OvUP" && !support ? "OvUP_Part" : code, row.title,
                ReportDataNow(*run.db));
    }
}

}  // namespace

const std::vector<ReportCode>& ReportCodes() {
    static const std::vector<ReportCode> codes = {
        {"DeR", "Rigid Design Report", "rbNDopR", "DeR"},
        {"DeF", "Flexible Design Report", "rbNDopF", "DeF"},
        {"OvBP", "Bonded Overlay Design", "rbOVopBP", "OvBP"},
        {"OvUP", "Unbonded Pavement", "rbOVopUP", "OvUP"},
        {"OvUP_Part", "Unbonded Pavement", "rbOVopUP", "OvUP"},
        {"OvWT", "PCC Overlay of Asphalt (Whitetopping)", "rbOVopWT", "OvWT"},
        // Fidelity: two blanks before "Pavement" in these two names, as the first version had.
        {"OvAFP", "AC Overlay of Fractured PCC  Pavement", "rbOVopAFP", "OvAFP"},
        {"OvAA", "AC Overlay of AC  Pavement", "rbOVopAA", "OvAA"},
        {"OvAP", "AC Overlay of PCC Pavement", "rbOVopAP", "OvAP"},
        {"OvAAP", "AC Overlay of AC/PCC Pavement", "rbOVopAAP", "OvAAP"},
        {"TrAx", "ESAL Determination by Axle Data", "rbTRopTrAx", nullptr},
        {"TrVe", "ESAL Data by Vehicle Type", "rbTRopTrVe", nullptr},
        {"TrTr", "ESAL Determination by Traffic Factors", "rbTRopTrTr", nullptr},
        {"LCA1", "Cost Report (A)", "rbCost", nullptr},
        {"LCA2", "Cost Report (B)", "rbCost", nullptr},
    };
    return codes;
}

void RefusedReports::add(const ReportCode& row, const std::string& titles) {
    // Without a balance flag a report is refused only for a screen that holds nothing.
    (row.balancedScreen ? unbalanced : empty) += titles;
}

void TellRefused(const RefusedReports& refused, RefusedBy by) {
    auto tell = [](const std::string& head, const std::string& titles, const char* tail,
                   sys::Icon icon) {
        if (!titles.empty())
            sys::MsgBox(head + titles + tail, sys::Buttons::OK, icon, text::kReportsTitle);
    };
    switch (by) {
        case RefusedBy::Print:
            tell(text::kReportRefusedHead, refused.unbalanced, text::kReportRefusedTail,
                 sys::Icon::None);
            tell(text::kReportEmptyHead, refused.empty, text::kReportEmptyTail, sys::Icon::None);
            break;
        case RefusedBy::ReportsTab:
            tell(text::kReportsRefusedHead, refused.unbalanced, text::kReportsRefusedTail,
                 sys::Icon::None);
            tell(text::kReportsEmptyHead, refused.empty, text::kReportsEmptyTail, sys::Icon::None);
            break;
        case RefusedBy::Export:
            tell(text::kExportsRefusedHead, refused.unbalanced, text::kReportsRefusedTail,
                 sys::Icon::Exclamation);
            tell(text::kExportsEmptyHead, refused.empty, text::kReportsEmptyTail,
                 sys::Icon::Exclamation);
            break;
    }
}

bool ReportBalanced(const ReportCode& row) {
    if (!row.balancedScreen) return ReportScreenHoldsData(row.code);
    return screens::ScreenResultsCurrent(QString::fromUtf8(row.balancedScreen));
}

const ReportCode* FindReportCode(const std::string& code) {
    for (const ReportCode& r : ReportCodes()) {
        if (code == r.code) return &r;
    }
    return nullptr;
}

CommandGuard::CommandGuard() : active_(!gCommandRunning) {
    gCommandRunning = true;
}
CommandGuard::~CommandGuard() {
    if (active_) gCommandRunning = false;
}

bool ReportCommandRunning() {
    return gCommandRunning;
}

std::string ReportCaption(const std::string& title, int i, int n) {
    return title + text::kReportCaptionMiddle + std::to_string(i) + text::kReportCaptionOutOf +
           std::to_string(n) + ".";
}

std::string ReportsFolder() {
    return sys::JoinPath(sys::ProgramFolder(), "Reports");
}
std::string DataBaseFolder() {
    return sys::JoinPath(sys::ProgramFolder(), "DataBase");
}
std::shared_ptr<db::Database> OpenReportDatabase() {
    const std::string path = ReportDatabasePath();
    std::shared_ptr<db::Database> database;
    try {
        database = db::Database::Open(path, store::ShippedDatabaseOptions());
        const std::vector<std::string> foreign = common::DefinitionsUnlikeOwn(
            *database,
            {.sql = common::ReportSchemaSql(), .everyTableWritten = true, .namesCode = false});
        if (foreign.empty()) return database;
        database->Close();
        sys::MsgBox(text::ReportDatabaseForeignMessage(path, common::JoinPhrases(foreign)),
                    sys::Buttons::OK, sys::Icon::Exclamation, text::kReportsTitle);
    } catch (const std::exception& e) {
        if (database) vb::SkipFailure("reports: close the database", [&] { database->Close(); });
        sys::MsgBox(text::kReportDatabaseUnreadable + path + ":\n" + e.what(), sys::Buttons::OK,
                    sys::Icon::Exclamation, text::kReportsTitle);
    }
    return nullptr;
}

std::string ReportDatabasePath() {
    return sys::JoinPath(DataBaseFolder(), text::kReportDatabaseFile);
}

std::string MissingFolderText(const char* name, const std::string& folder) {
    const std::string path = sys::JoinPath(folder, name);
    // A file, a pipe or a link in the folder's place is said for what it is: reinstalling the
    // program would not remove it.
    if (const std::string reason = sys::NotFolderReason(path); StandsThere(path) && !reason.empty())
        return text::FolderRefusedMessage(name, path, reason);
    return std::string(name) + text::kDirectoryMissingHead + path + text::kDirectoryMissingTail;
}

void ShowDatabaseMissing() {
    const std::string path = ReportDatabasePath();
    if (const std::string reason = common::NotAFileReason(path);
        StandsThere(path) && !reason.empty()) {
        sys::MsgBox(text::ReportDatabaseRefusedMessage(path, reason), sys::Buttons::OK,
                    sys::Icon::Exclamation, text::kReportsTitle);
        return;
    }
    sys::MsgBox(text::kDatabaseMissingHead + DataBaseFolder() + text::kDatabaseMissingTail,
                sys::Buttons::OK, sys::Icon::None, text::kFileMissingTitle);
}

bool StandsThere(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool ReportControlTicked(const char* control) {
    screens::Form* tab = screens::WindowRegistry::instance().find(kTabFormName);
    if (!tab) return false;
    auto* b = qobject_cast<QAbstractButton*>(tab->controlByName(QString::fromLatin1(control)));
    return b && b->isChecked();
}

bool WriteReportTables(const std::string& code, db::Database& db, bool& supportData,
                       bool withLccTotals) {
    if (code == "DeR") return WriteRigidDesignReport(db);
    if (code == "DeF") return WriteFlexPavementDesignReport(db);
    if (code == "TrAx") return WriteTrAxReport(db);
    if (code == "TrVe") return WriteTrVeReport(db);
    if (code == "TrTr") return WriteTrTrReport(db);
    if (code == "LCA1" || code == "LCA2") {
        // The totals first, so that a cost report never shows those of an earlier run.
        if (withLccTotals && !WriteLccAnalysisIfInstalled(db)) return false;
        WriteCostAnalysisReport(db);
        return true;
    }
    return WriteOverlayReport(code == "OvUP_Part" ? "OvUP" : code, db, supportData);
}

// --- File > Print ---

void PrintCurrentScreen() {
    CommandGuard guard;
    if (!guard.active()) return;
    const UpdateFailuresToldOnce toldOnce;
    if (store::ReportsUnavailable) {
        sys::MsgBox(text::kComponentMissing, sys::Buttons::OK, sys::Icon::None,
                    text::kProblemTitle);
        return;
    }
    Run run;
    bool busy = false;
    auto release = [&] {
        run.db.reset();
        if (busy) Busy(false);
    };
    try {
        screens::Form* form = screens::CurrentForm.data();
        if (!form) throw vb::VbError(91, "Object variable or With block variable not set");
        auto* status = qobject_cast<QLabel*>(form->controlByName(QStringLiteral("SolveFor")));
        if (!status) throw vb::VbError(438, "Object doesn't support this property or method");
        if (status->text().startsWith(QStringLiteral("WARNING!"))) {
            sys::MsgBox(text::kNotBalanced, sys::Buttons::OK, sys::Icon::None,
                        text::kNotSolvedTitle);
            return;
        }
        const QString screen = form->screenName();
        QWidget* focused = QApplication::focusWidget();
        SetReportsLauncher(form, screens::formOf(focused) == form ? focused : nullptr);
        Busy(true);
        busy = true;
        ReportWindowCount = 0;
        CreateFolder(ReportsFolder());
        CreateFolder(DataBaseFolder());
        if (!common::FileExists(ReportDatabasePath())) {
            ShowDatabaseMissing();
            release();
            return;
        }
        run.db = OpenReportDatabase();
        if (!run.db) {
            release();
            return;
        }
        WriteGenInfoReport(*run.db);
        const std::string code = ScreenReportCode(screen);
        if (code.empty()) throw vb::VbError(2103, "The report does not exist.");
        const ReportCode* row = FindReportCode(code);
        bool support = false;
        if (code == "LCA1" && !ReportBalanced(*row)) {
            run.refused.add(*row, CostTitles());
        } else if (code == "LCA1") {
            bool written = false;
            try {
                written = WriteReportTables(code, *run.db, support, true);
            } catch (const std::exception& e) {
                // Told as every writer's failure is, never as a missing report.
                TellUpdateFailure(e.what());
            }
            if (written) {
                const ui::ReportData data = ReportDataNow(*run.db);
                Add(run, "LCA1", FindReportCode("LCA1")->title, data);
                Add(run, "LCA2", FindReportCode("LCA2")->title, data);
            }
        } else if (!ReportBalanced(*row)) {
            run.refused.add(*row, std::string(row->title) + "\n");
        } else if (WriteReportTables(code, *run.db, support, false)) {
            Add(run, code, row->title, ReportDataNow(*run.db));
        }
        BuildWindows(run, true, nullptr);
        if (!run.refused.none()) {
            TellRefused(run.refused, RefusedBy::Print);
        } else {
            ShowFirst(false);
        }
        ReportWindowIndex = 1;
        release();
    } catch (const std::exception&) {
        sys::MsgBox(text::kReportDoesNotExist, sys::Buttons::OK, sys::Icon::None,
                    text::kReportTitle);
        release();
    }
}

// --- the Reports tab ---

void RunReportsTab() {
    CommandGuard guard;
    if (!guard.active()) return;
    const UpdateFailuresToldOnce toldOnce;
    if (store::ReportsUnavailable) {
        sys::MsgBox(text::kComponentMissing, sys::Buttons::OK, sys::Icon::None,
                    text::kProblemTitle);
        return;
    }
    auto& registry = screens::WindowRegistry::instance();
    Run run;
    screens::Form* progress = nullptr;
    ReportsBuilding = true;
    Busy(true);
    ReportWindowCount = 0;
    auto cleanUp = [&] {
        ReportsBuilding = false;
        CloseProgress();
        Busy(false);
        vb::SkipFailure("reports: close the report database", [&] {
            if (run.db) run.db->Close();
        });
        run.db.reset();
    };
    const std::string folder = sys::ProgramFolder();
    if (!common::DirExists(ReportsFolder())) {
        sys::MsgBox(MissingFolderText("Reports", folder));
        cleanUp();
        return;
    }
    if (!common::DirExists(DataBaseFolder())) {
        sys::MsgBox(MissingFolderText("DataBase", folder));
        cleanUp();
        return;
    }
    if (!common::FileExists(ReportDatabasePath())) {
        ShowDatabaseMissing();
        cleanUp();
        return;
    }
    run.db = OpenReportDatabase();
    if (!run.db) {
        cleanUp();
        return;
    }
    for (const ReportCode& row : ReportCodes()) {
        const std::string code = row.code;
        if (code == "OvUP_Part" || code == "LCA2") continue;  // made with OvUP and LCA1
        if (!ReportControlTicked(row.control)) continue;
        run.ticked = true;
        // A report whose tables or balance cannot be checked is left out and named, so that a
        // run never lacks a ticked report without a word.
        try {
            AddTicked(run, row);
        } catch (...) {
            screens::TellNotMade(row.title, std::current_exception());
        }
    }
    Busy(true);
    if (run.codes.empty() && run.refused.none()) {
        // Ticked reports that could not be made were told one by one.
        if (!run.ticked) {
            sys::MsgBox(text::kNoReportsSelected, sys::Buttons::OK, sys::Icon::None,
                        text::kReportsTitle);
        }
        cleanUp();
        return;
    }
    vb::SkipFailure("reports: show progress", [&] {
        if (registry.isRegistered(kPleaseWaitName)) progress = registry.show(kPleaseWaitName);
    });
    BuildWindows(run, false, progress);
    ReportsBuilding = false;
    // Closed before the first report and any message come forward.
    CloseProgress();
    if (ReportWindowCount > 0)
        vb::SkipFailure("reports: show the first report", [] { ShowFirst(true); });
    ReportWindowIndex = 1;
    TellRefused(run.refused, RefusedBy::ReportsTab);
    cleanUp();
}

}  // namespace kv::reports
