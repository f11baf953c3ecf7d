#pragma once
// The error number a step throws (0 when it throws none).
#include "platform/vb/vb_error.h"

namespace kvtest {

template <typename F>
int ErrorNumber(F&& f) {
    try {
        f();
    } catch (const kv::vb::VbError& e) {
        return e.number();
    }
    return 0;
}

}  // namespace kvtest
