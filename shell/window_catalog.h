#pragma once
// The program's windows by name in the window registry.
namespace kv::shell {

inline constexpr const char* kAboutName = "About";
inline constexpr const char* kPleaseWaitName = "PleaseWait";
inline constexpr const char* kHelpViewerName = "HelpViewer";

// The shell's own windows (About box, "Please Wait", help viewer); registering twice is harmless.
void RegisterShellWindows();
// Every window of the program, the shell's included; each subsystem adds its registration here.
void RegisterProgramWindows();

}  // namespace kv::shell
