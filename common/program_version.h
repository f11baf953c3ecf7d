#pragma once
// The program's version as the build states it, for the About box and the report pages.
#include <string>

namespace kv::common {

// The version as "major.minor.patch" ("1.0.0").
std::string ProgramVersion();

}  // namespace kv::common
