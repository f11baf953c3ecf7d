#pragma once
// How long a test waits for a condition before it fails. Tests wait for what they expect (a
// message shown, a file written), never for a fixed time, because a busy machine may take far
// longer than an idle one; the limit only stops a test whose condition never comes.
#include <unistd.h>

#include <chrono>

namespace kvtest {

// The longest a test waits for an event-loop step or another process, in milliseconds.
inline constexpr int kEventTimeoutMs = 30000;

// Polls the condition until it holds or kEventTimeoutMs has passed; returns its last value.
template <class Condition>
bool WaitUntil(Condition condition) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kEventTimeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return condition();
        usleep(5000);  // the poll interval, not a wait for the condition
    }
    return true;
}

}  // namespace kvtest
