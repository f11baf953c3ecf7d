#pragma once
// The design help calculators in a main window over a new project made from the built template,
// with stand-in callers named like the design screens and every dialog scripted.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <filesystem>
#include <memory>

#include "design/field_help.h"
#include "design/help_calculators.h"
#include "platform/sys/dialogs.h"
#include "platform/sys/environment.h"
#include "project_windows_fixture.h"
#include "screens/engine_state.h"
#include "screens/screen_form.h"
#include "screens/window_registry.h"
#include "store/globals.h"
#include "store/project_files.h"
#include "store/project_store.h"

namespace kvtest {

// A caller with the inputs a calculator writes into and the status displays.
class StandInCaller : public kv::screens::ScreenForm {
  public:
    explicit StandInCaller(const QString& name) : ScreenForm(name) {
        setSolvable(true);
        for (const char* v : {"K", "RM", "SN", "EXISTK"}) addInput(v);
        addStatusLabel("SolveFor");
        if (name == "DeS") addStatusLabel("SolveFor2");
    }
    void formActivate() override {
        ++activations;
        ScreenForm::formActivate();
    }
    QString status(const char* label) const {
        auto* l = qobject_cast<QLabel*>(controlByName(label));
        return l ? l->text() : QString();
    }
    int activations = 0;
};

class CalculatorTest : public ProjectWindowsTest {
  protected:
    // Closing a calculator may ask whether to hand its value back: No.
    CalculatorTest() : ProjectWindowsTest(kv::sys::Answer::No) {}

    static void SetUpTestSuite() {
        ProjectWindowsTest::SetUpTestSuite();
        auto& registry = kv::screens::WindowRegistry::instance();
        for (const char* name : {"DeF", "DeS", "DeR"})
            registry.registerWindow(name, [name] { return new StandInCaller(name); });
        kv::design::RegisterHelpCalculators();
    }

    template <typename T = kv::screens::Form>
    T* open(const char* name) {
        auto* form = dynamic_cast<T*>(kv::screens::WindowRegistry::instance().show(name));
        QApplication::processEvents();
        return form;
    }
    static bool close(const char* name) {
        const bool closed = kv::screens::WindowRegistry::instance().close(name);
        QApplication::processEvents();
        return closed;
    }
    static void setScalar(const char* name, const std::string& value) {
        kv::store::SetProjectValue(name, kv::vb::Null, kv::vb::Null, kv::vb::Variant(value));
    }
    static std::string shown(const std::string& name) {
        return kv::store::GetProjectValueText(name, kv::vb::Null, kv::vb::Null);
    }
    static double fieldChanged() { return kv::store::GetProjectRValue("FieldChanged"); }
    static kv::screens::Form* active() {
        return kv::screens::WindowRegistry::instance().activeForm();
    }
};

}  // namespace kvtest
