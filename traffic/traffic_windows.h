#pragma once
// The traffic and ESAL windows in the window registry.
namespace kv::traffic {

// Registers every traffic and ESAL window by name (registering again is harmless).
void RegisterTrafficWindows();

}  // namespace kv::traffic
