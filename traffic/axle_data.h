#pragma once
// ESAL from axle data (TrAx): a grid of up to 50 axle groups (type, load, count per period)
// with each row's rigid and flexible ESAL over the design life and their totals, the design
// ESAL RIGE18 and FLEXE18.
#include "traffic/esal_screen.h"

class QSpacerItem;

namespace kv::screens {
class Grid;
}

namespace kv::traffic {

inline constexpr int kAxleRows = 50;

class AxleDataScreen : public EsalScreen {
    Q_OBJECT
  public:
    AxleDataScreen();

    screens::Grid* grid() const { return grid_; }
    EsalInputs esalInputs() const override;

    void formLoad() override;
    void formActivate() override;
    void controlChanged(QWidget* control) override;
    void controlGotFocus(QWidget* control) override;
    void controlLostFocus(QWidget* control) override;

  protected:
    void helpClicked() override;

  private:
    void bindGrid();
    // The totals from the rows' ESAL, stored and shown; false when they could not be computed
    // (told, the total boxes emptied).
    bool writeGridTotals();

    // Column widths, with the load units over the load column and the totals under the two
    // ESAL columns.
    void layOutColumns();
    // The load units over the load column, the totals under the two ESAL columns.
    void placeUnitsAndTotals();

    screens::Grid* grid_ = nullptr;
    QSpacerItem* unitsIndent_ = nullptr;
    QSpacerItem* totalsIndent_ = nullptr;
    QWidget* totalsCaption_ = nullptr;
};

}  // namespace kv::traffic
