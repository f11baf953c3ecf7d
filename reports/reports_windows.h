#pragma once
// The report windows in the window registry.
namespace kv::reports {

// Registers every report window by name (registering again is harmless).
void RegisterReportWindows();

}  // namespace kv::reports
