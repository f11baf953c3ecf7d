#pragma once
// What the screen engine needs of a screen's data grid. The grid adapter implements it; the
// engine finds it as the screen's control named "Grid".
#include <QWidget>
#include <string>

namespace kv::screens {

class ScreenGrid {
  public:
    virtual ~ScreenGrid() = default;
    // Re-reads every visible cell.
    virtual void Refresh() = 0;
    // The drop-down value list of a column (columns count from 0).
    virtual void ClearValueItems(int column) = 0;
    virtual void AppendValueItem(int column, const std::string& value) = 0;
    // Writes the text of an open cell editor through the cell's checks, as leaving the cell does,
    // and closes the editor; true when nothing was open or the text was taken, false when its
    // check refused it (the cell then shows its old value). A grid without editors has none.
    virtual bool commitOpenEdit() { return true; }
};

// The grid interface of a control, or nullptr when the control is no grid.
inline ScreenGrid* asScreenGrid(QWidget* control) {
    return dynamic_cast<ScreenGrid*>(control);
}

}  // namespace kv::screens
