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
};

// The grid interface of a control, or nullptr when the control is no grid.
inline ScreenGrid* asScreenGrid(QWidget* control) {
    return dynamic_cast<ScreenGrid*>(control);
}

}  // namespace kv::screens
