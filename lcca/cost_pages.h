#pragma once
// The three pages of the life-cycle cost wizard of one pavement alternative: pavement
// information (LcA1), initial costs (LcA1_2), maintenance and rehabilitation (LcA1_4). Each
// shows the alternative held in its hidden Dim2 (1 = A, 2 = B); every value it shows is read from
// the project store and every change reaches the store at once.
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "lcca/cost_lists.h"
#include "platform/vb/variant.h"
#include "screens/screen_form.h"

class QLineEdit;

namespace kv::screens {
class Grid;
}

namespace kv::lcca {

class CostPage : public screens::ScreenForm {
    Q_OBJECT
  public:
    CostPage(const QString& windowName, const char* captionPattern);

    // 1 (A) or 2 (B), from the hidden Dim2.
    int alternative() const;
    // Writes Dim2; the caption follows and an open page shows that alternative's values.
    void setAlternative(int alternative);
    screens::Grid* grid() const { return grid_; }

    void formLoad() override;
    // The conversion a switch of the unit system runs while this page is the current screen.
    void applyUnits();

    // The alternative the project window's cost options choose: 1 when "oLcA1" is chosen,
    // else 2.
    static int ProjectWindowAlternative();

  protected:
    // Reloads the page for a new alternative (default: the boxes and the grid).
    virtual void showAlternative();
    void setColumnWidthsTwips(std::initializer_list<int> widths);
    // Fills grid columns `column` and `column + 1` with the by-unit lists of the quantity and
    // unit fields for the unit system in force; nothing when they already hold that system's.
    void refillUnitLists(int column, const char* quantityField, const char* unitField);
    // A cell of the list's grid written: the quantity column through load (a default quantity
    // or a quantity in the row's unit), any other column as typed; once stored, the row's cost
    // and the list's totals are recomputed, and a failure of either is told.
    using QuantityLoader = bool (*)(screens::Form&, int16_t, const std::string&, const std::string&,
                                    const vb::Variant&);
    void writeCostCell(const CostListNames& list, long row, int column, int quantityColumn,
                       QuantityLoader load, const vb::Variant& value);

    screens::Grid* grid_ = nullptr;
    QLineEdit* dim2_ = nullptr;

  private:
    void updateCaption();
    QString captionPattern_;
    int listsMetric_ = 1;  // unit system of the by-unit lists (1: none filled yet)
};

class PavementInfoPage : public CostPage {
    Q_OBJECT
  public:
    PavementInfoPage();
    void formLoad() override;
    void formActivate() override;
    void controlLostFocus(QWidget* control) override;

  private:
    void coupleLength(bool fromFeet);
    void nextPage();
};

class InitialCostsPage : public CostPage {
    Q_OBJECT
  public:
    InitialCostsPage();
    void formLoad() override;
    void formActivate() override;

  private:
    void showAlternative() override;
    void previousPage();
};

class RehabCostsPage : public CostPage {
    Q_OBJECT
  public:
    RehabCostsPage();
    void formLoad() override;
    void formActivate() override;

  private:
    void showAlternative() override;
    void markAnnualMaintenance();
};

struct CostListNames;

// The cost pages' own check of a typed cell, before the grid's range check: a unit name that is
// a number or a unit of the other unit system (the list message), a Quantity that is
// neither a number nor a name of its list, a Unit Cost or an Analysis Year that is no number,
// a year beyond the alternative's analysis period, a year erased from a row with a cost, and a
// quantity or unit cost typed into a rehabilitation row without a year are refused with the
// grid's number or range message. True when refused (the message has been shown).
bool RefuseCostCell(CostPage& page, const CostListNames& list, long row, const QString& field,
                    const QString& text);

// A period typed for alternative 1 (A) or 2 (B) shorter than the latest Analysis Year entered
// on its maintenance and rehabilitation page is refused with the range message (the latest year
// to the period's upper bound), so that no entered work lies beyond the period and every row
// stays as the user left it. A text that is no number is left to the field's own check. True
// when refused (the message has been shown).
bool RefuseAnalysisPeriod(int alternative, const QString& text);

// Deletes grid row `row` of one alternative on the screen's grid columns (rows below move up
// whole), without asking.
void DeleteCostRow(const QString& screenName, long row, int alternative);

}  // namespace kv::lcca
