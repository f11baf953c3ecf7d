#pragma once
// Connects File > Print and the Report and Export buttons of the Reports tab to the reports.
namespace kv::shell {

// Installs the print of the current screen (unless one is installed already), the report
// commands of the project window and the cost screens' life-cycle totals writer. Idempotent.
void InstallReportCommands();

}  // namespace kv::shell
