// Run by CTest one test at a time: the undeclared skip must make its test fail.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/vb/skip_failure.h"
#include "support/skipped_failures.h"

namespace {

void FailingStep() {
    throw std::runtime_error("boom");
}

TEST(SkippedFailureCheck, DeclaredFailurePasses) {
    kv::test::ExpectSkippedFailure expected("demo step");
    kv::vb::SkipFailure("demo step", FailingStep);
    EXPECT_EQ(expected.seen(), 1);
}

TEST(SkippedFailureCheck, UndeclaredFailureFails) {
    kv::vb::SkipFailure("demo step", FailingStep);
}

}  // namespace
