#pragma once
// The help windows of the traffic screens: lane and direction distribution (H_TrDLD, opened
// from TrFa), traffic inputs (H_TrIn) and traffic factors (H_TrFa), both opened from TrTr. Each
// explains its values and takes them in boxes bound to the caller's own variables: a value typed
// there enters the caller's field as typed into it; closing it makes the caller the current
// screen again.
#include "traffic/traffic_screen.h"

namespace kv::traffic {

class TrafficHelpWindow : public TrafficScreen {
    Q_OBJECT
  public:
    enum class Kind { LaneDistribution, TrafficInputs, TrafficFactors };
    explicit TrafficHelpWindow(Kind kind);

    void formLoad() override;
    void formActivate() override;
    void formUnload(bool& cancel) override;
    void controlGotFocus(QWidget* control) override;
    // A value typed into a box goes into the caller's field of that variable as typed there;
    // without the caller open, the box's own entry stores it.
    void controlLostFocus(QWidget* control) override;
    void formKeyDown(int keyCode, QWidget* focused) override;

  private:
    // The enabled state of the boxes from the caller's state at load.
    void applyLaneState();
    void applyTrafficInputMode();
    QStringList inputs() const;
    QString callerName() const;

    Kind kind_;
};

}  // namespace kv::traffic
