#pragma once
// The pavement and traffic inputs (TrFa): the pavement at which the load equivalency factors
// are evaluated, design life, growth rate, the period of the traffic counts, and whether traffic
// is entered for the design lane or as total traffic with its lane and directional
// distribution. Closing it offers or withdraws the project window's three ESAL launchers.
#include "traffic/traffic_screen.h"

class QComboBox;
class QGroupBox;
class QRadioButton;

namespace kv::traffic {

class PavementInputsScreen : public TrafficScreen {
    Q_OBJECT
  public:
    PavementInputsScreen();

    QComboBox* periodBox() const { return period_; }
    QRadioButton* option(const QString& name) const;

    void formLoad() override;
    void formActivate() override;
    void formUnload(bool& cancel) override;
    void controlChanged(QWidget* control) override;
    void controlGotFocus(QWidget* control) override;
    void controlLostFocus(QWidget* control) override;
    void formKeyDown(int keyCode, QWidget* focused) override;
    // Shows the unit the estimated SN is taken in: mm in metric units, none in English units
    // (as the design screens show it).
    void showSnUnits();

  protected:
    void helpClicked() override;

  private:
    void designLaneClicked();
    void totalTrafficClicked();
    void oneWayClicked();
    void twoWayClicked();
    void designLaneFocused();
    void totalTrafficFocused();
    void setDistributionGroupEnabled(bool enabled);
    // Stores an option's value ("1" or "2"); a change by the engineer marks the project changed.
    // False when the store did not take it (told).
    bool storeOption(const char* name, const char* value);
    // The options as stored, after the store refused a choice.
    void showStoredOptions();
    // Selects the direction option of the stored TRWAY (2 two-way, anything else one-way, then
    // stored as 1), as a click on it does.
    void showStoredWay();
    // Stores the code of a period word; a change by the engineer marks the project changed. A
    // code the store did not take (told) gives way to the stored period.
    void storePeriod(int code);
    // Tells a text typed into the period box that is none of its words (a number, "Weekly") with
    // the words it takes, and gives the box the cursor back; the box then shows the stored period.
    void refusePeriod();
    void showPeriod();
    bool wrapsToFirstField(const QWidget* focused) const;

    QComboBox* period_ = nullptr;
    QGroupBox* distribution_ = nullptr;
    bool loading_ = false;
};

}  // namespace kv::traffic
