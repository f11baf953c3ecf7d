#include "reports/access_automation.h"

#include <QApplication>

#include "common/files.h"
#include "platform/db/database.h"
#include "platform/sys/environment.h"
#include "platform/ui/report_layout.h"
#include "platform/ui/rtf_writer.h"
#include "platform/vb/vb_error.h"
#include "reports/report_run.h"

namespace kv::reports {

namespace {

constexpr const char* kExportSuffix = "_Export";

void PumpEvents() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

}  // namespace

ReportApplication::ReportApplication(std::string reportsFolder)
    : reportsFolder_(std::move(reportsFolder)) {}

ReportApplication::~ReportApplication() = default;

int ReportApplication::openDatabaseCount() const {
    return db_ ? 1 : 0;
}

void ReportApplication::CloseCurrentDatabase() {
    if (db_) db_->Close();
    db_.reset();
}

void ReportApplication::OpenCurrentDatabase(const std::string& path) {
    db::Database::Options options;
    options.readOnly = true;
    db_ = db::Database::Open(path, options);
}

void ReportApplication::OutputToRtf(const std::string& reportName, const std::string& path) {
    const std::string suffix = kExportSuffix;
    const bool named =
        reportName.size() > suffix.size() &&
        reportName.compare(reportName.size() - suffix.size(), suffix.size(), suffix) == 0;
    const std::string layout =
        named ? sys::JoinPath(
                    reportsFolder_,
                    "Rep_" + reportName.substr(0, reportName.size() - suffix.size()) + ".vsr")
              : std::string();
    if (!named || !common::FileExists(layout)) {
        throw vb::VbError(2103, "The report name '" + reportName +
                                    "' you entered is misspelled or refers to a report that "
                                    "doesn't exist.");
    }
    if (!db_) throw vb::VbError(2489, "There is no current database.");
    const ui::ReportDocument doc = ui::BuildReport(ui::ReadLayoutFile(layout), *db_);
    ui::WriteFileReplacing(path, ui::ReportToRtf(doc));
}

void ReportApplication::Quit() {
    CloseCurrentDatabase();
    quit = true;
}

ReportAppPtr GetAccessApplication(bool newInstance) {
    (void)newInstance;  // every export gets an application of its own
    return std::make_unique<ReportApplication>(ReportsFolder());
}

void ShowAccessWindow(ReportApplication* app, bool visible) {
    if (!app) return;
    app->windowVisible = visible;
}

bool OpenAccessDatabase(ReportApplication* app, const std::string& path) {
    if (!app) return false;
    if (app->openDatabaseCount() > 0) app->CloseCurrentDatabase();
    app->OpenCurrentDatabase(path);
    return true;
}

void ExportAccessReportRtf(ReportApplication* app, const std::string& reportName,
                           const std::string& path) {
    if (!app) return;
    PumpEvents();
    app->OutputToRtf(reportName, path);
    PumpEvents();
}

void CloseAccessApplication(ReportAppPtr& app, bool quit) {
    if (!app) return;
    if (quit) app->Quit();
    app.reset();
}

}  // namespace kv::reports
