/*
 * Tests SkipFailure, which runs a step, catches what it throws, passes the label and the exception
 * to the installed failure sink and counts the failure. The fixture installs Record as the sink
 * for each test and restores the previous sink in TearDown, so every report lands in g_skipped.
 * ReportSkippedFailure gives a hand-written catch block the same path.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/vb/skip_failure.h"
#include "platform/vb/vb_error.h"

namespace kv::vb {
namespace {

// One sink call: the label given and the text FailureText made from the exception.
struct Skipped {
    std::string where;
    std::string text;
};
// Filled by Record and read by the tests. It is cleared in SetUp and again before each table case.
std::vector<Skipped> g_skipped;

void Record(std::string_view where, std::exception_ptr error) noexcept {
    g_skipped.push_back({std::string(where), FailureText(error)});
}

// Puts the recording sink in place of the test sink for one test.
class SkipFailureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_skipped.clear();
        previous_ = SetFailureSink(&Record);
    }
    void TearDown() override { SetFailureSink(previous_); }
    FailureSink previous_ = nullptr;
};

// FailureText gives a VbError's description with its number in parentheses, a std::exception's
// what(), and "unknown" for any other thrown value. SkippedFailureCount is checked as a
// difference, so counts left by earlier tests do not matter.
TEST_F(SkipFailureTest, EachKindOfFailureReachesTheSinkWithItsLabelAndText) {
    struct Case {
        const char* what;
        void (*step)();
        const char* text;
    };
    const Case cases[] = {
        {"VbError", [] { throw VbError(3021, "No current record."); }, "No current record. (3021)"},
        {"std::exception", [] { throw std::out_of_range("row 7"); }, "row 7"},
        {"anything else", [] { throw 42; }, "unknown"},
    };
    for (const Case& c : cases) {
        g_skipped.clear();
        const long before = SkippedFailureCount();
        SkipFailure(c.what, c.step);
        ASSERT_EQ(g_skipped.size(), 1u) << c.what;
        EXPECT_EQ(g_skipped[0].where, c.what);
        EXPECT_EQ(g_skipped[0].text, c.text) << c.what;
        EXPECT_EQ(SkippedFailureCount(), before + 1) << c.what;
    }
}

// Both the labelled and the unlabelled form must run a step that does not throw, without reporting
// or counting it.
TEST_F(SkipFailureTest, AStepThatSucceedsReportsNothingAndStillRuns) {
    bool ran = false;
    const long before = SkippedFailureCount();
    SkipFailure("quiet step", [&] { ran = true; });
    SkipFailure([&] { ran = ran && true; });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(g_skipped.empty());
    EXPECT_EQ(SkippedFailureCount(), before);
}

// Without a label, the call's file path and line become the label. The line is taken as __LINE__ +
// 1 because the call sits on the next line.
TEST_F(SkipFailureTest, AnUnlabelledStepIsLabelledWithItsFileAndLine) {
    const int line = __LINE__ + 1;
    SkipFailure([] { throw std::runtime_error("x"); });
    ASSERT_EQ(g_skipped.size(), 1u);
    EXPECT_EQ(g_skipped[0].where,
              "tests/platform/vb_skip_failure_test.cpp:" + std::to_string(line));
}

TEST_F(SkipFailureTest, ACatchBlockReportsThroughTheSameSink) {
    try {
        throw VbError(err::DivisionByZero, "Division by zero");
    } catch (...) {
        ReportSkippedFailure("catch block", std::current_exception());
    }
    ASSERT_EQ(g_skipped.size(), 1u);
    EXPECT_EQ(g_skipped[0].where, "catch block");
    EXPECT_EQ(g_skipped[0].text, "Division by zero (11)");
}

// SetFailureSink returns the sink it replaces. The second call reinstalls Record, so TearDown
// still restores the original sink.
TEST_F(SkipFailureTest, InstallingASinkHandsBackThePreviousOne) {
    EXPECT_EQ(SetFailureSink(previous_), &Record);
    EXPECT_EQ(SetFailureSink(&Record), previous_);
}

}  // namespace
}  // namespace kv::vb
