#pragma once
// What the traffic windows add to the screen engine's ScreenForm: their size in twips grown to
// what the contents need, rows of caption / box / units, grey display boxes, guarded command
// buttons, and the enabled look of a box (background colour) that the option buttons switch.
#include <QColor>
#include <QString>
#include <functional>

#include "screens/screen_form.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv::traffic {

// Backgrounds of the boxes: light grey for display, output and switched-off boxes.
inline const QColor kLightGrey(192, 192, 192);
inline const QColor kWhite(255, 255, 255);

class TrafficScreen : public screens::ScreenForm {
    Q_OBJECT
  public:
    TrafficScreen(const QString& windowName, const QString& caption);

    // The input or display box of a variable (nullptr when none).
    QLineEdit* box(const QString& variable) const;
    QString boxText(const QString& variable) const;
    // A button by name (nullptr when none).
    QPushButton* button(const QString& name) const;

  protected:
    // Window size at Load (twips); the window grows where its contents need more.
    void setWindowTwips(int widthTwips, int heightTwips);
    // Size and centring only (for windows that skip the shared screen initialisation).
    void sizeWindow();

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
    // A button that takes the focus before its click runs; its handler runs guarded.
    QPushButton* addCommand(const QString& name, const QString& caption,
                            std::function<void()> onClick);
    // The help button SSHelp.
    QPushButton* addHelp();

    // Enables or disables a box and gives it a background colour.
    static void setBoxState(QWidget* box, bool enabled, const QColor& background);
    // The system's window-background and button-face colours.
    QColor windowBackground() const;
    QColor buttonFace() const;

    // "Please select field first." unless SolveForField names a field; true when it does.
    bool requireSelectedField();
    // Shows another window by name (nullptr when it is not registered).
    static screens::Form* showWindow(const QString& windowName);
    // Gives the focus back to the field last used on this window.
    void focusOwnField();

  private:
    int widthTwips_ = 0;
    int heightTwips_ = 0;
};

// Chains the focus through the widgets in the order given.
void ChainTabOrder(const QList<QWidget*>& order);

}  // namespace kv::traffic
