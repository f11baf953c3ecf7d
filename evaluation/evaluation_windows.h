#pragma once
// The existing pavement evaluation windows in the window registry.
namespace kv::evaluation {

// Registers every existing pavement evaluation window by name (registering again is harmless).
void RegisterEvaluationWindows();

}  // namespace kv::evaluation
