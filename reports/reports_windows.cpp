#include "reports/reports_windows.h"

namespace kv::reports {

void RegisterReportWindows() {}

}  // namespace kv::reports
