#pragma once
// Steps of a procedure that goes on when one of them fails.
#include <exception>

namespace kv::vb {

// Runs one step; whatever it throws is dropped and the caller goes on.
template <typename F>
void SkipFailure(F&& step) noexcept {
    try {
        step();
    } catch (...) {
    }
}

// Runs one step; a std::exception it throws is dropped and the caller goes on. Anything else
// reaches the caller.
template <typename F>
void SkipStdFailure(F&& step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

}  // namespace kv::vb
