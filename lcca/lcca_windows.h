#pragma once
// The life-cycle cost windows in the window registry.
namespace kv::lcca {

// Registers every life-cycle cost window by name (registering again is harmless).
void RegisterLccaWindows();

}  // namespace kv::lcca
