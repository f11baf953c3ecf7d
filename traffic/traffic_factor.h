#pragma once
// ESAL by traffic factor (TrTr): the design ESAL from the daily truck traffic, entered directly
// (ADTT) or as daily traffic with a share of heavy trucks (ADT), times an ESAL per truck. The
// way the truck traffic is entered is kept with the project and is what the traffic-factor
// calculation keys read.
#include "traffic/esal_screen.h"

class QRadioButton;

namespace kv::traffic {

class TrafficFactorScreen : public EsalScreen {
    Q_OBJECT
  public:
    TrafficFactorScreen();

    QRadioButton* option(const QString& name) const;
    // True while the truck traffic is entered directly (OpADTT chosen).
    bool adttEntered() const;
    EsalInputs esalInputs() const override;

    void formLoad() override;
    void formActivate() override;
    void controlChanged(QWidget* control) override;
    void controlGotFocus(QWidget* control) override;
    void formKeyDown(int keyCode, QWidget* focused) override;

  protected:
    void helpClicked() override;

  private:
    void adtFocused();
    void adttFocused();
    // Stores the way the truck traffic is entered and stores the totals it gives; a way the
    // store refuses gives way to the stored one.
    void modeClicked(bool adtt);
};

// Installs the traffic context that the traffic-factor keys read: the option of the open
// traffic-factor screen, else the way stored with the project. Idempotent.
void InstallTrafficContext();

}  // namespace kv::traffic
