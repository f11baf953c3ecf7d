#pragma once
// Steps of a procedure that goes on when one of them fails.

namespace kv::vb {

// Runs one step; whatever it throws is dropped and the caller goes on.
template <typename F>
void SkipFailure(F&& step) noexcept {
    try {
        step();
    } catch (...) {
    }
}

}  // namespace kv::vb
