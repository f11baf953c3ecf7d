#pragma once
// Opens the traffic windows in a main window over a new project made from the built template,
// with every dialog scripted, and drives them as a user would: clicks into fields, typing,
// Tab, Enter, buttons and option clicks.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <string>
#include <utility>
#include <vector>

#include "design/project_windows_fixture.h"
#include "screens/form.h"
#include "screens/help_windows.h"
#include "screens/window_registry.h"
#include "store/globals.h"
#include "store/project_store.h"
#include "traffic/traffic_windows.h"

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace kvtest {

class TrafficWindowTest : public ProjectWindowsTest {
  protected:
    TrafficWindowTest() : ProjectWindowsTest(kv::sys::Answer::Yes) {}

    void SetUp() override {
        ProjectWindowsTest::SetUp();
        kv::screens::RegisterHelpWindows();
        kv::traffic::RegisterTrafficWindows();
    }

    static kv::screens::Form* open(const char* name) {
        auto* form = kv::screens::WindowRegistry::instance().show(name);
        QApplication::processEvents();
        return form;
    }
    static kv::screens::Form* find(const char* name) {
        return kv::screens::WindowRegistry::instance().find(name);
    }
    static void close(kv::screens::Form* form) {
        form->unloadForm();
        QApplication::processEvents();
    }

    template <typename T = QWidget>
    static T* control(kv::screens::Form* form, const char* name) {
        auto* w = qobject_cast<T*>(form->controlByName(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static QLineEdit* box(kv::screens::Form* form, const char* name) {
        return control<QLineEdit>(form, name);
    }

    // A mouse click on a button or option (the focus moves to it first).
    static void click(kv::screens::Form* form, const char* name) {
        auto* b = qobject_cast<QAbstractButton*>(form->controlByName(name));
        ASSERT_NE(b, nullptr) << name;
        // An option reacts only on its circle and caption, at its left end.
        const bool option = b->inherits("QRadioButton");
        QTest::mouseClick(b, Qt::LeftButton, {},
                          option ? QPoint(6, b->height() / 2) : b->rect().center());
        QApplication::processEvents();
    }
    static QString focusName() {
        QWidget* w = QApplication::focusWidget();
        if (w && qobject_cast<QComboBox*>(w->parentWidget())) w = w->parentWidget();
        return w ? w->objectName() : QString();
    }

    static double stored(const char* name) { return kv::store::GetProjectRValue(name); }
    static std::string shown(const char* name) {
        return kv::store::GetProjectValueText(name, kv::vb::Null, kv::vb::Null);
    }
    static void set(const char* name, const char* value) {
        kv::store::SetProjectValue(name, kv::vb::Null, kv::vb::Null, kv::vb::Variant(value));
    }
    static void setRow(const char* name, int row, const char* value) {
        kv::store::SetProjectValue(name, kv::vb::Variant(row), kv::vb::Null,
                                   kv::vb::Variant(value));
    }
    static double storedRow(const char* name, int row) {
        return kv::store::GetProjectRValueAt(name, kv::vb::Variant(row), kv::vb::Null);
    }
    // The pavement and traffic inputs of the worked cases: D 9, SN 5, pt 2.5, no growth.
    static void setTrafficInputs(const char* life = "20", const char* growth = "0",
                                 const char* period = "1") {
        set("TRAFFICDEPTH", "9");
        set("TRAFFICSN", "5");
        set("PT", "2.5");
        set("LIFE", life);
        set("GROWTHRATE", growth);
        kv::store::SetProjectRValue("TrPer", std::stod(period));
    }
};

}  // namespace kvtest
