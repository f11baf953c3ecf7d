#pragma once
// Steps of a procedure that goes on when one of them fails. Every failure skipped this way still
// reaches one sink, so it can be seen: counted always, written to stderr in debug builds, and
// made to fail a test that did not declare it (tests/support/skipped_failures.h).
#include <exception>
#include <string>
#include <string_view>

namespace kv::vb {

// Receives each skipped failure: the step's label and what it threw. Never throws.
using FailureSink = void (*)(std::string_view where, std::exception_ptr error) noexcept;

// Installs a sink and returns the one it replaces; nullptr restores the default sink.
FailureSink SetFailureSink(FailureSink sink) noexcept;

// Hands a skipped failure to the sink and counts it. For `catch (...)` blocks that go on.
void ReportSkippedFailure(std::string_view where, std::exception_ptr error) noexcept;

// Failures skipped since the program started, whichever sink took them.
long SkippedFailureCount() noexcept;

// The text of a skipped failure: "description (number)" for a VbError, the description of any
// other std::exception, else "unknown".
std::string FailureText(const std::exception_ptr& error);

// Runs one step labelled `where`; whatever it throws goes to the sink and the caller goes on.
template <typename F>
void SkipFailure(std::string_view where, F&& step) noexcept {
    try {
        step();
    } catch (...) {
        ReportSkippedFailure(where, std::current_exception());
    }
}

// Where a call was written. The compiler built-ins stand in for std::source_location, which
// the clang of the fuzz build does not have with this standard library.
struct CallSite {
    const char* file;
    unsigned line;
    static constexpr CallSite Here(const char* file = __builtin_FILE(),
                                   unsigned line = __builtin_LINE()) noexcept {
        return {file, line};
    }
};

// As above, labelled with the caller's file and line.
void ReportSkippedFailureAt(const CallSite& at, std::exception_ptr error) noexcept;
template <typename F>
void SkipFailure(F&& step, const CallSite& at = CallSite::Here()) noexcept {
    try {
        step();
    } catch (...) {
        ReportSkippedFailureAt(at, std::current_exception());
    }
}

}  // namespace kv::vb
