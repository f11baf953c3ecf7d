#pragma once
// What the traffic windows add to the screen engine's ScreenForm: boxes for numbers not bound to
// a variable, the help button, and the enabled look of a box (background colour) that the option
// buttons switch.
#include <QColor>
#include <QString>
#include <functional>

#include "screens/output_box.h"
#include "screens/screen_form.h"
#include "traffic/traffic_texts.h"

class QLineEdit;

namespace kv::traffic {

// Backgrounds of the boxes: light grey for display, output and switched-off boxes.
inline const QColor kLightGrey = screens::WindowGrey();
inline const QColor kWhite(255, 255, 255);

class TrafficScreen : public screens::ScreenForm {
    Q_OBJECT
  public:
    TrafficScreen(const QString& windowName, const QString& caption);

  protected:
    // A right-aligned box for a number, not yet bound to a variable.
    QLineEdit* numberBox();

    // Enables or disables a box and gives it a background colour.
    static void setBoxState(QWidget* box, bool enabled, const QColor& background);
    // The system's window-background and button-face colours.
    QColor windowBackground() const;
    QColor buttonFace() const;

    // Gives the focus back to the field last used on this window.
    void focusOwnField();
};

// The design life and growth rate as the ESAL windows show them; the pavement inputs enter them.
inline constexpr screens::BoxRow kShownLife{.variable = "LIFE",
                                            .caption = "Design Life",
                                            .units = "years",
                                            .kind = screens::BoxKind::Carried,
                                            .fixedUnits = true,
                                            .enteredOn = kPavementInputsName};
inline constexpr screens::BoxRow kShownGrowthRate{.variable = "GROWTHRATE",
                                                  .caption = "Annual Growth Rate",
                                                  .units = "%",
                                                  .kind = screens::BoxKind::Carried,
                                                  .fixedUnits = true,
                                                  .enteredOn = kPavementInputsName};

// Chains the focus through the widgets in the order given.
void ChainTabOrder(const QList<QWidget*>& order);

}  // namespace kv::traffic
