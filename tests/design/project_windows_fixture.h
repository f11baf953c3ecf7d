#pragma once
// A main window with an MDI area over a new project made from the built template, in a program
// folder copied from the build, with every dialog scripted, and the user's gestures. Each suite
// registers its windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <memory>

#include "platform/sys/dialogs.h"
#include "screens/engine_state.h"
#include "screens/told_failures.h"
#include "screens/window_registry.h"
#include "store/globals.h"
#include "store/project_files.h"
#include "support/gestures.h"
#include "support/program_folder.h"

namespace kvtest {

class ProjectWindowsTest : public ::testing::Test, protected Gestures {
  protected:
    // closeAnswer answers every question that closing the windows at the end of a test asks.
    explicit ProjectWindowsTest(kv::sys::Answer closeAnswer) : closeAnswer_(closeAnswer) {}

    static void SetUpTestSuite() { folder_ = new ProgramFolderCopy(); }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }

    void SetUp() override {
        // What the store cannot do is told as the program tells it.
        kv::store::SetTeller(&kv::screens::TellStoreMessage);
        ASSERT_TRUE(kv::store::NewProject());
        kv::store::MetricFlag = 0;
        kv::store::ProjectChanged = false;
        kv::screens::ResetEngineState();
        kv::screens::InstallScreenContext();
        main_ = std::make_unique<QMainWindow>();
        main_->resize(1000, 700);
        area_ = new QMdiArea(main_.get());
        main_->setCentralWidget(area_);
        main_->show();
        QApplication::setActiveWindow(main_.get());
        kv::screens::WindowRegistry::instance().setMdiArea(area_);
    }

    void TearDown() override {
        for (int i = 0; i < 10; ++i) dialogs_.answers.push_back(closeAnswer_);
        auto& registry = kv::screens::WindowRegistry::instance();
        registry.closeAll();
        QApplication::processEvents();
        registry.setMdiArea(nullptr);
        main_.reset();
        kv::store::MetricFlag = 0;
        kv::store::SetTeller(nullptr);
    }

    kv::sys::ScriptedDialogs dialogs_;
    kv::sys::ScopedDialogs dialogGuard_{&dialogs_};
    std::unique_ptr<QMainWindow> main_;
    QMdiArea* area_ = nullptr;

  private:
    kv::sys::Answer closeAnswer_;
    static inline ProgramFolderCopy* folder_ = nullptr;
};

}  // namespace kvtest
