#pragma once
// What every input screen of the design subsystem adds to the screen engine's ScreenForm: a
// titled frame of rows (caption, input box, units caption) laid out with Qt layouts, the
// serviceability check before a solve, the help button's default routing, the warning carried to
// another window, and opening other windows by name through the window registry.
#include <QString>
#include <functional>

#include "screens/screen_form.h"

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv::design {

class InputScreen : public screens::ScreenForm {
    Q_OBJECT
  public:
    InputScreen(const QString& windowName, const QString& caption);

    // The caption of a status display ("" when the screen has none).
    QString statusCaption(const QString& labelName) const;
    // True when the display's caption begins with "WARNING!".
    bool statusShowsWarning(const QString& labelName) const;

    // Load: the engine's Load (first field), then the window takes its twips size, or what its
    // contents need when that is more.
    void formLoad() override;

  protected:
    // A frame with a grid of input rows; rows are added with addBoxRow.
    QGroupBox* addInputFrame(const QString& title, QGridLayout*& rows);

    // The serviceability check before a solve: false (after the message "Error: Pt >= Po")
    // unless both boxes hold numbers and Pt is below Po.
    bool checkServiceability(const QString& poName, const QString& ptName);
    // The generic field help of the field at CurrentFieldIndex.
    void openFieldHelp();
    // Sets a hidden text box of another window (nothing when it has none).
    static void setHiddenTextOf(screens::Form* window, const QString& name, const QString& text);
    // Lets pending window events run.
    static void letEventsRun();
    // Stores a scalar project value as entered in the unit system shown.
    static void storeScalar(const QString& name, const QString& value);

    // The help button's warning step on a screen with one status display: the help window
    // carries a warning shown in SolveFor; without one, both warnings are cleared.
    void carrySolveForWarning();
    // Opens the resilient modulus calculator for RM; false when it is not there.
    bool openResilientModulusHelp();
    // The layer determination window, carrying SN.
    void showLayerDetermination();
};

}  // namespace kv::design
