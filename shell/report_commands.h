#pragma once
// Connects File > Print and the Report and Export buttons of the Reports tab to the reports.
namespace kv::shell {

// Installs the print of the current screen (unless one is installed already) and the report
// commands of the project window. Idempotent.
void InstallReportCommands();

}  // namespace kv::shell
