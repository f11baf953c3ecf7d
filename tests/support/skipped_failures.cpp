/*
 * Every skipped failure reaches RecordingSink, which counts it under its label while an
 * ExpectSkippedFailure declares that label and otherwise keeps it as text in the shared ledger.
 * The listener turns kept texts into a failure of the running test at its end, and prints those
 * left from between tests when the next test starts. A second declaration of one label resets its
 * count to zero, and either declaration's end removes the label.
 */
#include "support/skipped_failures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

#include "platform/vb/skip_failure.h"

namespace kv::test {

namespace {

struct Ledger {
    std::mutex mutex;
    std::map<std::string, int> expected;  // label -> failures seen while declared
    std::vector<std::string> unexpected;  // "label: text" of each undeclared failure
};

Ledger& ledger() {
    static Ledger l;
    return l;
}

// Any exception while recording is swallowed, so the noexcept sink never throws into the code that
// skipped the failure.
void RecordingSink(std::string_view where, std::exception_ptr error) noexcept {
    try {
        Ledger& l = ledger();
        std::lock_guard lock(l.mutex);
        if (auto it = l.expected.find(std::string(where)); it != l.expected.end()) {
            ++it->second;
            return;
        }
        l.unexpected.push_back(std::string(where) + ": " + vb::FailureText(error));
    } catch (...) {
    }
}

class SkippedFailureListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        Ledger& l = ledger();
        std::lock_guard lock(l.mutex);
        for (const std::string& s : l.unexpected)
            std::fprintf(stderr, "skipped failure outside a test: %s\n", s.c_str());
        l.unexpected.clear();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        std::vector<std::string> seen;
        {
            Ledger& l = ledger();
            std::lock_guard lock(l.mutex);
            // The texts are taken out under the lock and reported after it is released, so gtest's
            // reporting runs without the lock held.
            seen.swap(l.unexpected);
        }
        for (const std::string& s : seen)
            ADD_FAILURE() << "skipped failure not declared by the test: " << s;
    }
};

}  // namespace

ExpectSkippedFailure::ExpectSkippedFailure(std::string where) : where_(std::move(where)) {
    Ledger& l = ledger();
    std::lock_guard lock(l.mutex);
    // Starts or resets the label's count at zero.
    l.expected[where_] = 0;
}

ExpectSkippedFailure::~ExpectSkippedFailure() {
    Ledger& l = ledger();
    std::lock_guard lock(l.mutex);
    l.expected.erase(where_);
}

int ExpectSkippedFailure::seen() const {
    Ledger& l = ledger();
    std::lock_guard lock(l.mutex);
    const auto it = l.expected.find(where_);
    return it == l.expected.end() ? 0 : it->second;
}

void InstallSkippedFailureCheck() {
    vb::SetFailureSink(&RecordingSink);
    ::testing::UnitTest::GetInstance()->listeners().Append(new SkippedFailureListener);
}

}  // namespace kv::test
