#pragma once
// ESAL from vehicle data (TrVe): twenty axle rows (AT51..AT70 type codes, AW51..AW70 loads) of
// the vehicle types shown in seven pictures, and six counts per period (NA53, NA56, NA59, NA62,
// NA65, NA70) that multiply their groups of rows, give the design ESAL RIGE18 and FLEXE18.
#include "traffic/esal_screen.h"

class QComboBox;

namespace kv::traffic {

inline constexpr int kFirstAxleRow = 51;
inline constexpr int kLastAxleRow = 70;

class VehicleDataScreen : public EsalScreen {
    Q_OBJECT
  public:
    VehicleDataScreen();

    QComboBox* axleType(int row) const;
    EsalInputs esalInputs() const override;

    // Stores the code of an axle-type text (0 for any text but the three words) and recomputes
    // the totals; a failure of either is told, and a code the store refuses gives way to the
    // stored one.
    void SetAxleTypeFromText(const QString& name, const QString& text);
    // Shows the word of the stored code of the combo box's variable ("" for no code).
    static void RefreshComboBox3Axle(QComboBox* combo);

    void formLoad() override;
    void formActivate() override;
    void controlChanged(QWidget* control) override;
    void controlGotFocus(QWidget* control) override;
    void controlLostFocus(QWidget* control) override;

  protected:
    void helpClicked() override;

  private:
    // Stores a type chosen from the combo box's list with the checks of leaving the box.
    void storeChoice(QComboBox* combo);
};

}  // namespace kv::traffic
