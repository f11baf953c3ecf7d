#include "shell/report_commands.h"

#include "lcca/lcca_report.h"
#include "platform/ui/report_layout.h"
#include "reports/export_rtf.h"
#include "reports/report_preview.h"
#include "reports/report_run.h"
#include "reports/report_tables.h"
#include "screens/window_registry.h"
#include "shell/shell_services.h"
#include "shell/tab_form.h"

namespace kv::shell {

void InstallReportCommands() {
    ScreenServices& services = screenServices();
    if (!services.printCurrent) services.printCurrent = [] { reports::PrintCurrentScreen(); };
    reports::SetLccAnalysisWriter(
        [](db::Database& db) { return lcca::WriteLCCAnalysisReport(db); });
    // Every report shows the numbers its writers copied as their screens show them.
    ui::SetReportNumberText(reports::ShownReportNumber);
    TabForm::SetReportCommands(
        [] {
            // The run's previews hand the cursor back to the Report button when they close.
            if (auto* tab = screens::WindowRegistry::instance().find(kTabFormName))
                reports::SetReportsLauncher(tab, tab->controlByName(kReportButtonControl));
            reports::RunReportsTab();
        },
        [] { reports::ExportReportsToRtf(); });
}

}  // namespace kv::shell
