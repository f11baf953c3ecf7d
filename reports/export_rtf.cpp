#include "reports/export_rtf.h"

#include <QApplication>
#include <QLabel>
#include <exception>
#include <filesystem>
#include <memory>
#include <vector>

#include "common/files.h"
#include "common/ini.h"
#include "platform/db/database.h"
#include "platform/sys/dialogs.h"
#include "platform/sys/environment.h"
#include "platform/sys/regular_file.h"
#include "platform/vb/skip_failure.h"
#include "reports/access_automation.h"
#include "reports/report_preview.h"
#include "reports/report_run.h"
#include "reports/report_tables.h"
#include "reports/report_texts.h"
#include "screens/form.h"
#include "screens/window_registry.h"
#include "store/globals.h"

namespace kv::reports {

namespace {

namespace fs = std::filesystem;

constexpr const char* kPleaseWaitName = "PleaseWait";

// One row of the export: the report whose tables it writes (its row of ReportCodes() gives the
// control that ticks it, its title and its balance flag), its file suffix and rendered report.
struct ExportRow {
    const char* code;
    const char* suffix;
    const char* report;
};

const ExportRow kRows[] = {
    {"DeR", "_Rigid Pavement Design.rtf", "DeR_Export"},
    {"DeF", "_Flexible Design Inputs.rtf", "DeF_Export"},
    {"OvBP", "_Bonded Overlay Design.rtf", "OvBP_Export"},
    {"OvUP", "_Unbonded Pavement.rtf", "OvUP_Export"},
    {"OvWT", "_PCC Overlay of Asphalt (Whitetopping).rtf", "OvWT_Export"},
    // Fidelity: two blanks before "Pavement" in these two names, as the first version had.
    {"OvAFP", "_AC Overlay of Fractured PCC  Pavement.rtf", "OvAFP_Export"},
    {"OvAA", "_AC Overlay of AC  Pavement.rtf", "OvAA_Export"},
    {"OvAP", "_AC Overlay of PCC Pavement.rtf", "OvAP_Export"},
    {"OvAAP", "_AC Overlay of AC_PCC Pavement.rtf", "OvAAP_Export"},
    {"TrAx", "_ESAL Determination by Axle Data.rtf", "TrAx_Export"},
    {"TrVe", "_ESAL Data by Vehicle Type.rtf", "TrVe_Export"},
    {"TrTr", "_ESAL Determination by Traffic Factors.rtf", "TrTr_Export"},
};
constexpr const char* kUnbondedPartSuffix = "_Unbonded Pavement_Part.rtf";
constexpr const char* kUnbondedPartReport = "OvUP_Part_Export";

// A report to write: its rendered report, its file, and what it is made from as its writers
// left it.
struct Queued {
    std::string report;
    std::string file;
    ui::ReportData data;
};

void SetLabel(screens::Form* form, const char* name, const std::string& text) {
    if (!form) return;
    if (auto* label = qobject_cast<QLabel*>(form->controlByName(QString::fromLatin1(name)))) {
        label->setText(QString::fromStdString(text));
        label->repaint();
    }
}

void PumpEvents() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

bool Writable(const std::string& path) {
    std::error_code ec;
    const fs::perms p = fs::status(path, ec).permissions();
    return !ec && (p & fs::perms::owner_write) != fs::perms::none;
}

// The text of the prefix input box; asked again while the answer cannot be part of a file name.
std::string AskPrefix() {
    for (;;) {
        const std::optional<std::string> answer =
            sys::dialogs().InputBox(text::kPrefixPrompt, "", "");
        const std::string prefix = answer.value_or("");
        if (ExportPrefixAllowed(prefix)) return prefix;
        sys::MsgBox(text::kPrefixRefused, sys::Buttons::OK, sys::Icon::Exclamation,
                    text::kExportFilesTitle);
    }
}

}  // namespace

std::string ExportProjectName(const std::string& projectFileName) {
    std::string name = projectFileName;
    // Only '/' separates folders here: a backslash is an ordinary character of a file name.
    const size_t slash = name.find_last_of('/');
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const size_t dot = name.find('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

bool ExportPrefixAllowed(const std::string& prefix) {
    for (unsigned char c : prefix) {
        if (c < 0x20 || c == 0x7F) return false;
        switch (c) {
            case '\\':
            case '/':
            case ':':
            case '*':
            case '?':
            case '"':
            case '<':
            case '>':
            case '|':
                return false;
            default:
                break;
        }
    }
    return true;
}

void ConfirmReplaceExportFile(const std::string& path, bool& mayWrite) {
    mayWrite = true;
    std::error_code ec;
    // A folder, a named pipe or a device of the export's name is never replaced by a file; a link
    // that leads to no file yet is written where it leads.
    const fs::file_type type = fs::status(path, ec).type();
    const bool loop = ec == std::errc::too_many_symbolic_link_levels;
    if (loop || (!ec && type != fs::file_type::not_found && type != fs::file_type::regular)) {
        sys::MsgBox(text::ExportNotAFileMessage(path, common::NotAFileReason(path)),
                    sys::Buttons::OK, sys::Icon::Exclamation, text::kFileTitle);
        mayWrite = false;
        return;
    }
    if (!fs::is_regular_file(path, ec)) return;
    const std::string question =
        "The export file " + path + " already exists.\n\rDo you want to replace existing file?";
    if (sys::MsgBox(question, sys::Buttons::YesNo, sys::Icon::Exclamation,
                    text::kFileExistsTitle) != sys::Answer::Yes) {
        mayWrite = false;
        return;
    }
    PumpEvents();
    if (!Writable(path)) {
        sys::MsgBox("Please close the " + path +
                        " file first\nor make sure that this file is not 'Read Only'",
                    sys::Buttons::OK, sys::Icon::None, text::kFileTitle);
        mayWrite = false;
    }
}

void LocateOffice97(const std::string& iniFile, bool& gaveUp) {
    const std::string read = common::GetIniString("OfficePath", "OfficePath", iniFile);
    // An empty entry, as shipped, names the program's own Reports folder, which holds the marker
    // file: a fresh install exports without a question.
    const std::string shipped = ReportsFolder();
    const std::string library = text::kLibraryFile;
    std::string current = read;
    if (read.empty() && common::FileExists(sys::JoinPath(shipped, library))) current = shipped;
    for (;;) {
        bool ask = false;
        if (!common::DirExists(current)) {
            if (sys::MsgBox(text::kOfficeNotFound, sys::Buttons::YesNo, sys::Icon::Critical,
                            text::kOfficeLocatorTitle) != sys::Answer::Yes) {
                gaveUp = true;
                return;
            }
            ask = true;
        } else if (common::FileExists(sys::JoinPath(current, library))) {
            if (current != read && !(read.empty() && current == shipped))
                common::WriteIniString("OfficePath", "OfficePath", current, iniFile);
            return;
        } else {
            if (sys::MsgBox(text::kLibraryNotFound, sys::Buttons::YesNo, sys::Icon::Question,
                            text::kFileNotFoundTitle) != sys::Answer::Yes) {
                gaveUp = true;
                return;
            }
            ask = true;
        }
        // Ask for the file until one is chosen or the user leaves.
        while (ask) {
            sys::FileDialogRequest request;
            request.title = text::kSelectLibrary;
            request.filter = "*.*|*.*";
            request.initialDir = current;
            request.fileName = library;
            current = sys::dialogs().OpenFile(request).value_or(library);
            if (current.empty() || current == library) {
                if (sys::MsgBox(text::kExitLocator, sys::Buttons::YesNo, sys::Icon::Question,
                                text::kOfficeLocatorTitle) == sys::Answer::Yes) {
                    gaveUp = true;
                    return;
                }
                ask = false;  // back to the check with the name as it stands
            } else {
                const size_t slash = current.find_last_of("\\/");
                current = slash == std::string::npos ? std::string() : current.substr(0, slash);
                ask = false;
            }
        }
    }
}

void ExportReportsToRtf() {
    CommandGuard guard;
    if (!guard.active()) return;
    const UpdateFailuresToldOnce toldOnce;
    auto& registry = screens::WindowRegistry::instance();
    const std::string folder = sys::ProgramFolder();
    const std::string exportFolder = sys::JoinPath(folder, "ExportDt");
    std::shared_ptr<db::Database> db;
    ReportRendererPtr app;
    screens::Form* progress = nullptr;
    bool started = false;
    // The files of the queue written so far and still to write, for a message of an export
    // that stops part-way.
    std::string written, unwritten;
    auto cleanUp = [&] {
        vb::SkipFailure("export: close the progress window",
                        [&] { registry.close(kPleaseWaitName); });
        vb::SkipFailure("export: busy pointer", [] { sys::busyPointer().SetBusy(false); });
        // Every file is written whole or not at all: closing the renderer loses none.
        vb::SkipFailure("export: close the renderer", [&] { CloseAccessApplication(app); });
        vb::SkipFailure("export: close the report database", [&] {
            if (db) db->Close();
        });
        db.reset();
        if (started) ReportsBuilding = false;
    };
    try {
        // Something other than a folder in the Reports folder's place is said for what it is
        // before the Office question, which could only end with no export and no word.
        if (const std::string reports = ReportsFolder();
            StandsThere(reports) && !common::DirExists(reports)) {
            sys::MsgBox(MissingFolderText("Reports", folder), sys::Buttons::OK,
                        sys::Icon::Exclamation, text::kFileTitle);
            return;
        }
        bool gaveUp = false;
        LocateOffice97(common::IniFileName, gaveUp);
        if (gaveUp) return;
        if (store::ProjectFileName.empty()) {
            sys::MsgBox(text::kSaveFirst, sys::Buttons::OK, sys::Icon::Question,
                        text::kExportFilesTitle);
            return;
        }
        const std::string project = ExportProjectName(store::ProjectFileName);
        if (project.empty()) {
            sys::MsgBox(text::kSaveFirst, sys::Buttons::OK, sys::Icon::None, text::kSaveTitle);
            return;
        }
        started = true;
        ReportsBuilding = true;
        sys::busyPointer().SetBusy(true);
        if (!common::DirExists(exportFolder)) {
            // A file, a pipe or a link in the folder's place is said for what it is.
            if (StandsThere(exportFolder) && !sys::NotFolderReason(exportFolder).empty()) {
                sys::MsgBox(MissingFolderText("ExportDt", folder), sys::Buttons::OK,
                            sys::Icon::Exclamation, text::kFileTitle);
                cleanUp();
                return;
            }
            fs::create_directory(exportFolder);
        }
        if (!common::DirExists(DataBaseFolder())) {
            sys::MsgBox(MissingFolderText("DataBase", folder));
            cleanUp();
            return;
        }
        const std::string dbPath = ReportDatabasePath();
        if (!common::FileExists(dbPath)) {
            ShowDatabaseMissing();
            cleanUp();
            return;
        }
        db = OpenReportDatabase();
        if (!db) {
            cleanUp();
            return;
        }
        const std::string prefix = AskPrefix();
        const std::string base = prefix.empty() ? project : prefix + "_" + project;
        auto target = [&](const std::string& suffix) {
            // Joined by hand: a backslash in the name is part of it, no separator.
            return exportFolder + "/" + base + suffix;
        };

        std::vector<Queued> queue;
        RefusedReports refused;
        // A writer that failed told it: the run does not add that no report was selected.
        bool writerFailed = false;
        bool genInfoWritten = false;
        auto writeTables = [&](const std::string& code, bool& support, bool withLccTotals) {
            // The general information first, so that each report's data hold it.
            if (!genInfoWritten) WriteGenInfoReport(*db);
            genInfoWritten = true;
            const bool ok = WriteReportTables(code, *db, support, withLccTotals);
            writerFailed = writerFailed || !ok;
            return ok;
        };
        auto confirmAndQueue = [&](const std::string& suffix, const std::string& report,
                                   const ui::ReportData& data) {
            bool mayWrite = false;
            ConfirmReplaceExportFile(target(suffix), mayWrite);
            if (mayWrite) queue.push_back({report, base + suffix, data});
        };
        for (const ExportRow& row : kRows) {
            const ReportCode& report = *FindReportCode(row.code);
            if (!ReportControlTicked(report.control)) continue;
            const std::string code = row.code;
            if (!ReportBalanced(report)) {
                refused.add(report, std::string(report.title) + "\n");
                continue;
            }
            bool support = false;
            if (code == "OvUP") {
                // Tables written first: whether support data exist chooses the report.
                if (!writeTables(code, support, false)) continue;
                const ui::ReportData data = ReportDataNow(*db);
                if (support)
                    confirmAndQueue(row.suffix, row.report, data);
                else
                    confirmAndQueue(kUnbondedPartSuffix, kUnbondedPartReport, data);
                continue;
            }
            bool mayWrite = false;
            ConfirmReplaceExportFile(target(row.suffix), mayWrite);
            if (mayWrite && writeTables(code, support, false))
                queue.push_back({row.report, base + row.suffix, ReportDataNow(*db)});
        }
        if (ReportControlTicked("rbCost") && !ReportBalanced(*FindReportCode("LCA1"))) {
            for (const char* code : {"LCA1", "LCA2"})
                refused.add(*FindReportCode(code), std::string(FindReportCode(code)->title) + "\n");
        } else if (ReportControlTicked("rbCost")) {
            bool support = false;
            if (writeTables("LCA1", support, true)) {
                const ui::ReportData data = ReportDataNow(*db);
                confirmAndQueue("_Cost Report(A).rtf", "LCA1_Export", data);
                confirmAndQueue("_Cost Report(B).rtf", "LCA2_Export", data);
            }
        }

        sys::busyPointer().SetBusy(true);
        if (queue.empty() && refused.none()) {
            if (!writerFailed) {
                sys::MsgBox(text::kNoReportsSelected, sys::Buttons::OK, sys::Icon::None,
                            text::kReportsTitle);
            }
            cleanUp();
            return;
        }
        if (registry.isRegistered(kPleaseWaitName)) progress = registry.show(kPleaseWaitName);
        SetLabel(progress, "Label1", text::kExportingReports);
        if (!queue.empty()) {
            app = GetAccessApplication();
            ShowAccessWindow(app.get());
            OpenAccessDatabase(app.get(), dbPath);
            std::string created;
            const int count = static_cast<int>(queue.size());
            for (const Queued& q : queue) unwritten += q.file + "\n";
            for (int i = 1; i <= count; ++i) {
                SetLabel(progress, "Msg",
                         "Processing report No." + std::to_string(i) + " out of " +
                             std::to_string(count) + ".");
                ExportAccessReportRtf(app.get(), queue[i - 1].report,
                                      exportFolder + "/" + queue[i - 1].file, &queue[i - 1].data);
                created += queue[i - 1].file + "\n";
                written = created;
                unwritten.erase(0, queue[i - 1].file.size() + 1);
            }
            written.clear();
            unwritten.clear();
            CloseAccessApplication(app);
            PumpEvents();
            db->Close();
            PumpEvents();
            db.reset();
            PumpEvents();
            vb::SkipFailure("export: close the progress window",
                            [&] { registry.close(kPleaseWaitName); });
            progress = nullptr;
            sys::busyPointer().SetBusy(false);
            const std::string result =
                count == 1 ? "\t\t1 file was created!! \n" + created +
                                 "\n\n It is located in the " + exportFolder + " directory."
                           : "\t\t" + std::to_string(count) + " files were created!! \n" + created +
                                 "\n\n They are located in the " + exportFolder + " directory.";
            sys::MsgBox(result, sys::Buttons::OK, sys::Icon::Information,
                        text::kExportFinishedTitle);
        }
        TellRefused(refused, RefusedBy::Export);
        cleanUp();
    } catch (const std::exception& e) {
        std::string told = std::string(text::kErrorExporting) + e.what();
        if (!unwritten.empty()) {
            told += std::string(text::kFilesWritten) + (written.empty() ? "(none)\n" : written) +
                    text::kFilesNotWritten + unwritten;
            told.pop_back();
        }
        // The progress window goes first, so that it does not stay behind the message.
        cleanUp();
        sys::MsgBox(told);
    }
}

}  // namespace kv::reports
