#include <gtest/gtest.h>

#include "support/skipped_failures.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    kv::test::InstallSkippedFailureCheck();
    return RUN_ALL_TESTS();
}
