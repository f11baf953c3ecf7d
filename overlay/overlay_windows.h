#pragma once
// The overlay design windows in the window registry.
namespace kv::overlay {

// Registers every overlay design window by name (registering again is harmless).
void RegisterOverlayWindows();

}  // namespace kv::overlay
