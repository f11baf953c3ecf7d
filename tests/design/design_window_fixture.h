#pragma once
// Opens the design screens in a main window over a project made from the built template, in a
// program folder copied from the build, with every dialog scripted.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <memory>

#include "design/design_screens.h"
#include "design/field_help.h"
#include "platform/sys/dialogs.h"
#include "platform/sys/environment.h"
#include "project_windows_fixture.h"
#include "screens/engine_state.h"
#include "screens/window_registry.h"
#include "store/globals.h"
#include "store/project_files.h"
#include "store/project_store.h"

// Readable failure messages for Qt texts.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace kvtest {

class DesignWindowTest : public ProjectWindowsTest {
  protected:
    // Close every window without questions standing in the way.
    DesignWindowTest() : ProjectWindowsTest(kv::sys::Answer::Yes) {}

    void SetUp() override {
        ProjectWindowsTest::SetUp();
        kv::design::RegisterDesignWindows();
    }

    kv::design::InputScreen* open(const char* name) {
        auto* form = qobject_cast<kv::design::InputScreen*>(
            kv::screens::WindowRegistry::instance().show(name));
        QApplication::processEvents();
        return form;
    }

    // Presses a button with the mouse: the focus moves to it first (so the field being left is
    // stored), then it clicks.
    static void press(kv::design::InputScreen* s, const char* buttonName) {
        QPushButton* b = s->button(buttonName);
        ASSERT_NE(b, nullptr) << buttonName;
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    static double stored(const char* name) { return kv::store::GetProjectRValue(name); }
    static std::string shown(const char* name) {
        return kv::store::GetProjectValueText(name, kv::vb::Null, kv::vb::Null);
    }

    // The stored text of a scalar project value (also of names without a Variable row).
    static std::string storedText(const char* name) {
        kv::vb::Variant v = kv::store::ProjectDatabase->Scalar(
            "SELECT SValue FROM Project WHERE Name = ? AND Dim1 IS NULL AND Dim2 IS NULL",
            {kv::vb::Variant(name)});
        return v.isNull() || v.isEmpty() ? std::string() : v.toString();
    }
};

}  // namespace kvtest
