/*
 * Runs the tests with a private runtime folder and, after InitGoogleTest, the skipped-failure
 * check.
 */
#include <gtest/gtest.h>

#include "support/runtime_folder.h"
#include "support/skipped_failures.h"

int main(int argc, char** argv) {
    kv::test::UsePrivateRuntimeFolder();
    ::testing::InitGoogleTest(&argc, argv);
    kv::test::InstallSkippedFailureCheck();
    return RUN_ALL_TESTS();
}
