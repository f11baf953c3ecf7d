#include "evaluation/evaluation_windows.h"

namespace kv::evaluation {

void RegisterEvaluationWindows() {}

}  // namespace kv::evaluation
