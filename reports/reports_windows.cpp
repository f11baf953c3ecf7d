#include "reports/reports_windows.h"

namespace kv::reports {

// The report preview windows are made one per report by the report runs (report_run.h), each
// a window of its own, so none of them is a single registered instance.
void RegisterReportWindows() {}

}  // namespace kv::reports
