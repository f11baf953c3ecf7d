/*
 * Runs the tests under one QApplication, made once the runtime folder is set; setenv keeps any
 * QT_QPA_PLATFORM already set instead of offscreen.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "support/runtime_folder.h"
#include "support/skipped_failures.h"

int main(int argc, char** argv) {
    // Tests never open a real window.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    kv::test::UsePrivateRuntimeFolder();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    kv::test::InstallSkippedFailureCheck();
    return RUN_ALL_TESTS();
}
