/*
 * Gives the version string from KARVEL_VERSION, or "1.0.0" when the build defines none.
 */
#include "common/program_version.h"

#ifndef KARVEL_VERSION
#define KARVEL_VERSION "1.0.0"
#endif

namespace kv::common {

std::string ProgramVersion() {
    return KARVEL_VERSION;
}

}  // namespace kv::common
