#pragma once
// Opens the overlay design screens in a main window over a project made from the built template,
// with every program window registered and every dialog scripted; gestures as a user makes them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdlib>

#include "design/project_windows_fixture.h"
#include "overlay/overlay_screen.h"
#include "screens/engine_state.h"
#include "screens/window_registry.h"
#include "shell/window_catalog.h"
#include "store/project_store.h"

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace kvtest {

class OverlayWindowTest : public ProjectWindowsTest {
  protected:
    OverlayWindowTest() : ProjectWindowsTest(kv::sys::Answer::Yes) {}

    void SetUp() override {
        ProjectWindowsTest::SetUp();
        kv::shell::RegisterProgramWindows();
    }

    static kv::overlay::OverlayScreen* open(const char* name) {
        auto* form = qobject_cast<kv::overlay::OverlayScreen*>(
            kv::screens::WindowRegistry::instance().show(name));
        QApplication::processEvents();
        return form;
    }
    // Brings an open window back to the front, as a click on it would.
    static void activate(kv::screens::Form* form) {
        kv::screens::WindowRegistry::instance().activate(form);
        QApplication::processEvents();
    }

    // Presses a button with the mouse: the focus moves to it first, then it clicks.
    static void press(kv::overlay::OverlayScreen* s, const char* buttonName) {
        QPushButton* b = s->button(buttonName);
        ASSERT_NE(b, nullptr) << buttonName;
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    static void pressHelp(kv::overlay::OverlayScreen* s) { press(s, "SSHelp"); }

    static double stored(const char* name) { return kv::store::GetProjectRValue(name); }
    static std::string shown(const char* name) {
        return kv::store::GetProjectValueText(name, kv::vb::Null, kv::vb::Null);
    }
    // A value entered on another screen (the existing-pavement screens), as displayed.
    static void storeValue(const char* name, const char* text) {
        kv::store::SetProjectValue(name, kv::vb::Null, kv::vb::Null, kv::vb::Variant(text));
    }
    static std::string storedText(const char* name) {
        kv::vb::Variant v = kv::store::ProjectDatabase->Scalar(
            "SELECT SValue FROM Project WHERE Name = ? AND Dim1 IS NULL AND Dim2 IS NULL",
            {kv::vb::Variant(name)});
        return v.isNull() || v.isEmpty() ? std::string() : v.toString();
    }
    static bool isEmptyInStore(const char* name) {
        kv::vb::Variant v = kv::store::ProjectDatabase->Scalar(
            "SELECT count(*) FROM Project WHERE Name = ? AND Dim1 IS NULL AND Dim2 IS NULL "
            "AND RValue IS NULL AND SValue IS NULL",
            {kv::vb::Variant(name)});
        return v.toDoubleOr(0) == 1;
    }

    // Texts of the messages shown so far, then forgotten.
    std::vector<std::string> takeMessages() {
        std::vector<std::string> texts;
        for (const auto& c : dialogs_.calls) texts.push_back(c.text);
        dialogs_.calls.clear();
        return texts;
    }

    // Saves a picture of the window when KV_SCREENSHOT_DIR names a folder.
    static void screenshot(QWidget* w, const QString& file) {
        if (const char* dir = std::getenv("KV_SCREENSHOT_DIR")) {
            QWidget* frame = w->parentWidget() ? w->parentWidget() : w;
            frame->grab().save(QDir(dir).filePath(file));
        }
    }
};

}  // namespace kvtest
