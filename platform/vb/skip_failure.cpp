/*
 * Collects failures that steps skipped: each report bumps a process-wide counter and then goes to
 * the installed sink, which by default writes the label and failure text to stderr in debug builds
 * and does nothing in release builds. The sink sits in an atomic, so SetFailureSink can swap it
 * while reports are being made.
 */
#include "platform/vb/skip_failure.h"

#include <atomic>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "platform/vb/vb_error.h"

namespace kv::vb {

namespace {

// The try keeps the noexcept promise: building the text can throw, for instance on allocation, and
// that is swallowed.
void DefaultSink(std::string_view where, std::exception_ptr error) noexcept {
#ifndef NDEBUG
    try {
        const std::string what = FailureText(error);
        std::fprintf(stderr, "skipped failure at %.*s: %s\n", static_cast<int>(where.size()),
                     where.data(), what.c_str());
    } catch (...) {
    }
#else
    (void)where;
    (void)error;
#endif
}

std::atomic<FailureSink> gFailureSink{&DefaultSink};
std::atomic<long> gSkippedFailures{0};

// Source paths are shown from the repository root: this file's own path tells where that is.
std::string_view RepositoryRelative(std::string_view path) {
    constexpr std::string_view self = __FILE__;
    constexpr std::string_view tail = "platform/vb/skip_failure.cpp";
    // When this file's own path lacks the expected tail, paths pass unchanged. Example: self
    // "/src/kv/platform/vb/skip_failure.cpp" gives root "/src/kv/", so "/src/kv/reports/x.cpp"
    // becomes "reports/x.cpp".
    if (self.size() >= tail.size() && self.ends_with(tail)) {
        const std::string_view root = self.substr(0, self.size() - tail.size());
        if (path.starts_with(root)) return path.substr(root.size());
    }
    return path;
}

}  // namespace

FailureSink SetFailureSink(FailureSink sink) noexcept {
    return gFailureSink.exchange(sink ? sink : &DefaultSink);
}

void ReportSkippedFailure(std::string_view where, std::exception_ptr error) noexcept {
    // Counted before the sink runs, so a sink reading SkippedFailureCount already sees this
    // failure.
    ++gSkippedFailures;
    gFailureSink.load()(where, error);
}

void ReportSkippedFailureAt(const CallSite& at, std::exception_ptr error) noexcept {
    try {
        const std::string where =
            std::string(RepositoryRelative(at.file)) + ":" + std::to_string(at.line);
        ReportSkippedFailure(where, error);
    } catch (...) {
        // Building the label can throw; the failure is still counted and reported under a fixed
        // label.
        ReportSkippedFailure("unlabelled step", error);
    }
}

long SkippedFailureCount() noexcept {
    return gSkippedFailures.load();
}

std::string FailureText(const std::exception_ptr& error) {
    if (!error) return "unknown";
    try {
        std::rethrow_exception(error);
    } catch (const VbError& e) {
        return e.description() + " (" + std::to_string(e.number()) + ")";
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "unknown";
}

}  // namespace kv::vb
