#pragma once
// A project made from the built template with the cost windows registered, and helpers that read
// and write the rows of one pavement alternative directly.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "design/project_windows_fixture.h"
#include "lcca/cost_pages.h"
#include "lcca/lcca_texts.h"
#include "lcca/lcca_windows.h"
#include "platform/vb/convert.h"
#include "screens/form.h"
#include "screens/grid.h"
#include "screens/window_registry.h"
#include "store/globals.h"
#include "store/project_store.h"

namespace kvtest {

class LccaTest : public ProjectWindowsTest {
  protected:
    LccaTest() : ProjectWindowsTest(kv::sys::Answer::Yes) {}

    void SetUp() override {
        ProjectWindowsTest::SetUp();
        kv::lcca::RegisterLccaWindows();
    }

    static void metric(bool on) { kv::store::MetricFlag = on ? -1 : 0; }

    // Stores what a user types, in the unit system in force.
    static void put(const char* name, int row, int alt, const std::string& text) {
        kv::store::SetProjectValue(name, kv::vb::Variant(row), kv::vb::Variant(alt),
                                   kv::vb::Variant(text));
    }
    static std::string shown(const char* name, int row, int alt) {
        return kv::store::GetProjectValueText(name, kv::vb::Variant(row), kv::vb::Variant(alt));
    }
    static double number(const char* name, int row, int alt) {
        return kv::store::GetProjectRValueAt(name, kv::vb::Variant(row), kv::vb::Variant(alt));
    }
    // Both columns of a row, as stored.
    static kv::vb::Variant rvalue(const char* name, int row, int alt) {
        return column("RValue", name, row, alt);
    }
    static std::string svalue(const char* name, int row, int alt) {
        const kv::vb::Variant v = column("SValue", name, row, alt);
        return v.isNull() ? "<null>" : v.toString();
    }
    // Writes both columns of a row as they are.
    static void raw(const char* name, int row, int alt, const kv::vb::Variant& r,
                    const kv::vb::Variant& s) {
        kv::store::ProjectDatabase->Execute(
            "UPDATE Project SET RValue = ?, SValue = ? WHERE Name = ? AND Dim1 = ? AND Dim2 = ?",
            {r, s, kv::vb::Variant(name), kv::vb::Variant(row), kv::vb::Variant(alt)});
    }

  private:
    static kv::vb::Variant column(const char* col, const char* name, int row, int alt) {
        return kv::store::ProjectDatabase->Scalar(
            std::string("SELECT ") + col + " FROM Project WHERE Name = ? AND Dim1 = ? AND Dim2 = ?",
            {kv::vb::Variant(name), kv::vb::Variant(row), kv::vb::Variant(alt)});
    }
};

// A bare window with the hidden Dim2 of a cost page, for the shared grid routines.
class AlternativeForm : public kv::screens::Form {
  public:
    explicit AlternativeForm(const QString& dim2) : Form("LcTest") {
        addHiddenText("Dim2")->setText(dim2);
        addHiddenText("FieldChanged");
    }
};

}  // namespace kvtest

namespace kvtest {

// The wizard pages driven as a user drives them.
class CostPagesTest : public LccaTest {
  protected:
    template <typename Page = kv::lcca::CostPage>
    Page* open(const char* name) {
        auto* page = qobject_cast<Page*>(kv::screens::WindowRegistry::instance().show(name));
        QApplication::processEvents();
        return page;
    }
    static QLineEdit* box(kv::screens::Form* page, const char* name) {
        return qobject_cast<QLineEdit*>(page->controlByName(name));
    }
    // The pavement page of alternative 1, discounted at 4 % over 20 years.
    void openAlternativeOne() {
        kv::store::SetProjectRValue("DiscountRate", 4);
        kv::store::SetProjectRValue("AnalysisPeriodA", 20);
        open(kv::lcca::kPavementPageName)->setAlternative(1);
        QApplication::processEvents();
    }
    // Enters the box and leaves it with Tab without typing.
    static void passThrough(kv::screens::Form* page, const char* name) {
        QLineEdit* b = box(page, name);
        b->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QTest::keyClick(b, Qt::Key_Tab);
        QApplication::processEvents();
    }
    static void press(kv::lcca::CostPage* page, const char* name) {
        QPushButton* b = page->button(name);
        ASSERT_NE(b, nullptr) << name;
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    // A cell edit as the user makes it: the cell becomes current, then it is edited.
    static bool edit(kv::lcca::CostPage* page, long row, int column, const QString& text) {
        page->grid()->setCurrentCell(row, column);
        const bool written = page->grid()->editCell(row, column, text);
        QApplication::processEvents();
        return written;
    }
};

}  // namespace kvtest
