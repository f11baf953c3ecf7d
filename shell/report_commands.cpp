#include "shell/report_commands.h"

#include "reports/export_rtf.h"
#include "reports/report_run.h"
#include "shell/shell_services.h"
#include "shell/tab_form.h"

namespace kv::shell {

void InstallReportCommands() {
    ScreenServices& services = screenServices();
    if (!services.printCurrent) services.printCurrent = [] { reports::PrintCurrentScreen(); };
    TabForm::SetReportCommands([] { reports::RunReportsTab(); },
                               [] { reports::ExportReportsToRtf(); });
}

}  // namespace kv::shell
