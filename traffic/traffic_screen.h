#pragma once
// What the traffic windows add to the screen engine's ScreenForm: their size in twips grown to
// what the contents need, rows of caption / box / units, grey display boxes, guarded command
// buttons, and the enabled look of a box (background colour) that the option buttons switch.
#include <QColor>
#include <QString>
#include <functional>

#include "screens/output_box.h"
#include "screens/screen_form.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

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
    // caption | input box | units text (a units label tagged "u" + variable when unitVariable).
    QLineEdit* addInputRow(QGridLayout* rows, const QString& variable, const QString& caption,
                           const QString& units = QString(), bool unitVariable = false);
    // A grey, locked box that shows a stored value; a click focuses it, Tab passes it by.
    QLineEdit* addDisplayBox(const QString& variable);
    // caption | display box | units text.
    QLineEdit* addDisplayRow(QGridLayout* rows, const QString& variable, const QString& caption,
                             const QString& units = QString(), bool unitVariable = false);
    // The help button SSHelp.
    QPushButton* addHelp();

    // Enables or disables a box and gives it a background colour.
    static void setBoxState(QWidget* box, bool enabled, const QColor& background);
    // The system's window-background and button-face colours.
    QColor windowBackground() const;
    QColor buttonFace() const;

    // Gives the focus back to the field last used on this window.
    void focusOwnField();
};

// Chains the focus through the widgets in the order given.
void ChainTabOrder(const QList<QWidget*>& order);

}  // namespace kv::traffic
