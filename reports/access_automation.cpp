#include "reports/access_automation.h"

#include <QApplication>
#include <filesystem>

#include "platform/db/database.h"
#include "platform/sys/environment.h"
#include "platform/sys/replace_file.h"
#include "platform/ui/report_layout.h"
#include "platform/ui/rtf_writer.h"
#include "platform/vb/vb_error.h"
#include "reports/report_run.h"
#include "store/globals.h"

namespace kv::reports {

namespace {

constexpr const char* kExportSuffix = "_Export";

void PumpEvents() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

}  // namespace

ReportRenderer::ReportRenderer(std::string reportsFolder)
    : reportsFolder_(std::move(reportsFolder)) {}

ReportRenderer::~ReportRenderer() = default;

void ReportRenderer::openDatabase(const std::string& path) {
    closeDatabase();
    db::Database::Options options = store::ShippedDatabaseOptions();
    options.readOnly = true;
    db_ = db::Database::Open(path, options);
}

void ReportRenderer::closeDatabase() {
    if (db_) db_->Close();
    db_.reset();
}

void ReportRenderer::writeRtf(const std::string& reportName, const std::string& path,
                              const ui::ReportData* data) {
    const std::string suffix = kExportSuffix;
    const bool named =
        reportName.size() > suffix.size() &&
        reportName.compare(reportName.size() - suffix.size(), suffix.size(), suffix) == 0;
    const std::string layout =
        named ? sys::JoinPath(
                    reportsFolder_,
                    "Rep_" + reportName.substr(0, reportName.size() - suffix.size()) + ".vsr")
              : std::string();
    // Anything in the layout's place (a folder, a pipe, a link that leads nowhere) is the
    // layout's damage, told by ReadLayoutFile naming the layout.
    std::error_code ec;
    if (!named ||
        std::filesystem::symlink_status(layout, ec).type() == std::filesystem::file_type::not_found)
        throw vb::VbError(vb::err::FileNotFound, "The report '" + reportName + "' has no layout.");
    const bool held = data && data->db;
    if (!held && !db_) throw vb::VbError(91, "No report database is open.");
    const ui::ReportDocument doc =
        held ? ui::BuildReport(ui::ReadLayoutFile(layout), *data->db, data->numberText)
             : ui::BuildReport(ui::ReadLayoutFile(layout), *db_);
    try {
        // A link keeps its place: the file it leads to is written, as a project save does. Only
        // a stale temporary that is an RTF is a killed export's.
        sys::ReplaceFileSafely(sys::FollowLinks(path), ui::ReportToRtf(doc),
                               sys::Durability::Durable, 0, sys::kRtfSignature);
    } catch (const sys::FileReplaceError& e) {
        // Which file and why, after the words the export has always used.
        throw vb::VbError(75, "Path/File access error\n" + e.path() + ": " + e.reason());
    }
}

ReportRendererPtr GetAccessApplication() {
    return std::make_unique<ReportRenderer>(ReportsFolder());
}

void ShowAccessWindow(ReportRenderer* renderer) {
    (void)renderer;
}

bool OpenAccessDatabase(ReportRenderer* renderer, const std::string& path) {
    if (!renderer) return false;
    renderer->openDatabase(path);
    return true;
}

void ExportAccessReportRtf(ReportRenderer* renderer, const std::string& reportName,
                           const std::string& path, const ui::ReportData* data) {
    if (!renderer) return;
    PumpEvents();
    renderer->writeRtf(reportName, path, data);
    PumpEvents();
}

void CloseAccessApplication(ReportRendererPtr& renderer) {
    if (!renderer) return;
    renderer->closeDatabase();
    renderer.reset();
}

}  // namespace kv::reports
