#pragma once
// The evaluation windows in a main window over a new project made from the built template, with
// stand-in overlay screens as callers of the calculators and every dialog scripted. Gestures act
// as a user does: click into a box, type, leave it with Tab.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <string>
#include <utility>
#include <vector>

#include "design/design_screens.h"
#include "design/project_windows_fixture.h"
#include "evaluation/evaluation_windows.h"
#include "screens/engine_state.h"
#include "screens/screen_form.h"
#include "screens/window_registry.h"
#include "store/globals.h"
#include "store/project_store.h"

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace kvtest {

// An overlay screen as the calculators see it: the result fields they write into and the status
// display whose warning state they carry.
class StandInOverlay : public kv::screens::ScreenForm {
  public:
    explicit StandInOverlay(const QString& name) : ScreenForm(name) {
        for (const char* v : {"ACACPCFJC", "ACPCFJC", "BOLFJC", "UBOLFJCU", "NDTEFFSN", "CONDEFFSN",
                              "ACACOLLC", "EXISTK"})
            addInput(v);
        addStatusLabel("SolveFor");
    }
    // The stand-in has no rows of its own in the program database.
    void formLoad() override {}
};

// A program database that has lost a column for as long as the object lives: the statements
// that read the column fail, and the table Variable too when it is opened again
// (reopenVariables). What the store remembers of table Variable is forgotten both times, so that
// no test after it sees the loss.
class LostProgramColumn {
  public:
    LostProgramColumn(std::string table, std::string column, bool reopenVariables = true)
        : table_(std::move(table)), column_(std::move(column)), reopen_(reopenVariables) {
        rename(column_, column_ + "Lost");
    }
    ~LostProgramColumn() { rename(column_ + "Lost", column_); }
    LostProgramColumn(const LostProgramColumn&) = delete;
    LostProgramColumn& operator=(const LostProgramColumn&) = delete;

  private:
    void rename(const std::string& from, const std::string& to) {
        kv::store::ProgramDatabase->Execute("ALTER TABLE " + table_ + " RENAME COLUMN " + from +
                                            " TO " + to);
        if (reopen_) {
            kv::store::VariableTable = kv::store::ProgramDatabase->OpenTable("Variable");
            kv::store::VariableTable->SetIndex("Name");
        }
        kv::store::ForgetProgramLookups();
    }
    std::string table_;
    std::string column_;
    bool reopen_;
};

class EvaluationTest : public ProjectWindowsTest {
  protected:
    EvaluationTest() : ProjectWindowsTest(kv::sys::Answer::Yes) {}

    static void SetUpTestSuite() {
        ProjectWindowsTest::SetUpTestSuite();
        auto& registry = kv::screens::WindowRegistry::instance();
        for (const char* name : {"OvAA", "OvAAP", "OvAP", "OvBP", "OvUP"})
            registry.registerWindow(name, [name] { return new StandInOverlay(name); });
    }

    void SetUp() override {
        ProjectWindowsTest::SetUp();
        kv::design::RegisterDesignWindows();
        kv::evaluation::RegisterEvaluationWindows();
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
    static QLineEdit* box(kv::screens::Form* f, const char* name) {
        return qobject_cast<QLineEdit*>(f->controlByName(name));
    }
    static QString text(kv::screens::Form* f, const char* name) {
        QWidget* w = f->controlByName(name);
        if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
        if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
        return QString("<no control %1>").arg(name);
    }
    // Closes the window by the close box of its MDI sub-window, wherever the cursor is.
    static void closeBox(kv::screens::Form* f) {
        ASSERT_NE(f, nullptr);
        ASSERT_NE(f->subWindow(), nullptr);
        f->subWindow()->close();
        QApplication::processEvents();
    }
    static void press(kv::screens::Form* f, const char* button) {
        auto* b = qobject_cast<QPushButton*>(f->controlByName(button));
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    static void setScalar(const char* name, const std::string& value) {
        kv::store::SetProjectValue(name, kv::vb::Null, kv::vb::Null, kv::vb::Variant(value));
    }
    static std::string shown(const std::string& name) {
        return kv::store::GetProjectValueText(name, kv::vb::Null, kv::vb::Null);
    }
    static kv::vb::Variant storedNumber(const std::string& name) {
        return kv::store::ProjectDatabase->Scalar(
            "SELECT RValue FROM Project WHERE Name = ? AND Dim1 IS NULL AND Dim2 IS NULL",
            {kv::vb::Variant(name)});
    }
    // The stored text of a scalar project value (also of names without a Variable row).
    static std::string storedText(const char* name) {
        const kv::vb::Variant v = kv::store::ProjectDatabase->Scalar(
            "SELECT SValue FROM Project WHERE Name = ? AND Dim1 IS NULL AND Dim2 IS NULL",
            {kv::vb::Variant(name)});
        return v.isNull() || v.isEmpty() ? std::string() : v.toString();
    }
    static double fieldChanged() { return kv::store::GetProjectRValue("FieldChanged"); }
};

}  // namespace kvtest
