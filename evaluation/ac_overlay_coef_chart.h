#pragma once
// H_ACACOLLC: the AC overlay layer coefficient read from the layer coefficient chart, for the AC
// overlay of AC pavement screen. The caller shows the window by name and hands it over with
// screens::ShowFieldHelpCalculator; the text box takes part in the field protocol under the screen
// name "Help_ACACOLLC". At its close a value in the box is stored into the variable handed over
// and put into the caller's box of that name; a changed value, or a warning the caller had
// pending, leaves the caller in the warning state.
#include <QString>
#include <optional>
#include <string>

#include "screens/coefficient_box.h"
#include "screens/form.h"

class QChartView;
class QLabel;
class QLineEdit;

namespace kv::evaluation {

inline constexpr const char* kAcOverlayCoefWindow = "H_ACACOLLC";
inline constexpr const char* kAcOverlayCoefScreen = "Help_ACACOLLC";

class AcOverlayCoefChart : public screens::Form {
    Q_OBJECT
  public:
    AcOverlayCoefChart();
    void formLoad() override;
    void formActivate() override;
    void formUnload(bool& cancel) override;
    void controlChanged(QWidget* control) override;
    void controlGotFocus(QWidget* control) override;
    void controlLostFocus(QWidget* control) override;
    void formKeyPress(int& keyAscii) override;
    // A typed value goes into the field before a command acts, as closing would send it then.
    void takeTypedEntry() override;
    // The coefficient shown again from the store is the one closing measures a change against.
    void unitsSwitched() override;

    QLineEdit* textBox() const { return textBox_; }
    QChartView* chartView() const { return chart_; }

  private:
    // The variable served, whose checks and format the box takes.
    std::string variable() const;
    QLineEdit* textBox_ = nullptr;
    QChartView* chart_ = nullptr;
    std::optional<screens::CoefficientBox> box_;
};

}  // namespace kv::evaluation
