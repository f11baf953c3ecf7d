#pragma once
// Every program window registered in a main window with an MDI area over a new project, and the
// gestures a user makes on them: header clicks, keys, closing a window through its frame.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <string>

#include "design/project_windows_fixture.h"
#include "screens/field_protocol.h"
#include "screens/form.h"
#include "screens/grid.h"
#include "screens/window_registry.h"
#include "shell/window_catalog.h"
#include "store/project_store.h"

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace kvtest {

class GesturesTest : public ProjectWindowsTest {
  protected:
    GesturesTest() : ProjectWindowsTest(kv::sys::Answer::Yes) {}

    void SetUp() override {
        ProjectWindowsTest::SetUp();
        kv::shell::RegisterProgramWindows();
    }

    // The window shown, or null when it closed itself while its first events ran.
    static kv::screens::Form* open(const QString& name) {
        QPointer<kv::screens::Form> form = kv::screens::WindowRegistry::instance().show(name);
        QApplication::processEvents();
        return form.data();
    }
    static kv::screens::Grid* gridOf(kv::screens::Form* form) {
        return form ? form->findChild<kv::screens::Grid*>() : nullptr;
    }
    // The second index of the form's grid rows: its hidden Dim2, Null when empty.
    static kv::vb::Variant dim2(kv::screens::Form* form) {
        const QString d = kv::screens::GetFormDim2(*form);
        return d.isEmpty() ? kv::vb::Null : kv::vb::Variant(d.toLong());
    }
    static std::string cell(kv::screens::Form* form, const char* name, int row) {
        return kv::store::GetProjectValueText(name, kv::vb::Variant(row), dim2(form));
    }
    static void putCell(kv::screens::Form* form, const char* name, int row, const char* text) {
        kv::store::SetProjectValue(name, kv::vb::Variant(row), dim2(form), kv::vb::Variant(text));
    }
    static int columnOf(kv::screens::Grid* grid, const char* dataField) {
        for (int c = 0; c < grid->columnCount(); ++c) {
            if (grid->dataField(c).compare(dataField, Qt::CaseInsensitive) == 0) return c;
        }
        return -1;
    }
    // Clicks the row's header (its record selector), as the mouse does; a right click also
    // raises the context menu event that the platform sends with it.
    static void clickRowHeader(kv::screens::Grid* grid, int row,
                               Qt::MouseButton button = Qt::LeftButton) {
        QHeaderView* header = grid->verticalHeader();
        const int y = header->sectionViewportPosition(row - 1) + header->sectionSize(row - 1) / 2;
        const QPoint at(header->width() / 2, y);
        QTest::mouseClick(header->viewport(), button, {}, at);
        if (button == Qt::RightButton) {
            QContextMenuEvent menu(QContextMenuEvent::Mouse, at,
                                   header->viewport()->mapToGlobal(at));
            QApplication::sendEvent(header->viewport(), &menu);
        }
        QApplication::processEvents();
    }
};

// Every grid screen of the program, with a numeric input column and a row the user may edit
// and delete.
struct GridScreen {
    const char* what;
    const char* window;
    const char* column;
    int row;
};

inline const GridScreen kGridScreens[] = {
    {"axle data", "TrAx", "NumOfAxles", 1},
    {"rigid deflection", "ReDfR", "D0", 1},
    {"composite deflection", "ReDfC", "D0C", 1},
    {"flexible deflection", "ReDfF", "D0F", 1},
    {"existing flexible layers", "ExF", "ExistLT", 1},
    {"condition survey structural number", "SNCHELP", "EXISTLT", 1},
    {"layer thickness", "LayDet", "LDLayerThick", 1},
    {"cost layers", "LcA1", "LayerThickness", 1},
    {"initial costs", "LcA1_2", "InitialUnitCost", 1},
    {"rehabilitation costs", "LcA1_4", "RehabUnitCost", 2},
};

}  // namespace kvtest
