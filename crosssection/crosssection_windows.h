#pragma once
// The cross-section windows in the window registry.
namespace kv::crosssection {

// Registers every cross-section window by name (registering again is harmless).
void RegisterCrossSectionWindows();

}  // namespace kv::crosssection
