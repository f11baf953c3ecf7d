#pragma once
// FjcHelp, the joint and crack adjustment factor calculator, and the routine that shows its
// total and factor.
//
// The caller's side (an overlay screen whose factor field is current), through the window
// registry by window name "FjcHelp":
//   1. show the window: WindowRegistry::instance().show("FjcHelp");
//   2. set the text of its label "msg1" to the explanation of the factor;
//   3. set its hidden text box "FormName" to the caller's screen name and its hidden text box
//      "FieldName" to the factor field ("ACACPCFJC", "ACPCFJC", "BOLFJC" or "UBOLFJCU"); the
//      window computes again as soon as FieldName changes;
//   4. store the field's name as the project value FieldName and record the caller's warning
//      state in screens::InputChangedWarning (as for every help calculator).
// For "UBOLFJCU" the punchouts do not count and the window hides their row (label
// "lblAPDETPNCH", box "APDETPNCH", units "uAPDETPNCH") by itself.
//
// At its close the counts typed are stored, and the factor goes back into APBOLFJC and the
// caller's field, which shows it as shown here and keeps it with every digit computed: 1.00 when
// no count is left. When the
// caller's field held another number the project value FieldChanged becomes -1 and both carried
// warnings are set; otherwise a pending warning of the caller stays as it is. No factor shown
// (one that could not be computed) hands nothing back. The caller shows the stored factor at its
// next activation; the calculator does not reload it.
//
// An overlay screen that uses the counts empties them when it closes: calc::ClearDistressValues.
#include <QString>

#include "screens/screen_form.h"

class QLabel;
class QLineEdit;

namespace kv::evaluation {

inline constexpr const char* kFjcHelpWindow = "FjcHelp";

// Shows on the window the total (APDETTOT) and the factor (APBOLFJC) of the stored counts for the
// field named by its hidden FieldName, and stores the total. A count that is no number, or a
// negative total, shows no factor; an empty count is 0. Reads the stored counts, not the boxes.
void CalcFjcFromDistress(screens::Form& screen);

class FjcHelp : public screens::ScreenForm {
    Q_OBJECT
  public:
    FjcHelp();
    void formLoad() override;
    void formActivate() override;
    void formUnload(bool& cancel) override;
    void controlLostFocus(QWidget* control) override;
    // The factor shows what it showed before the switch: the one of the counts stored, or the
    // served field's value while no count was changed here.
    void unitsSwitched() override;

  private:
    void followField();
    // CalcFjcFromDistress; a failure empties the total and the factor and is told.
    void recalculate();
    bool staleTold_ = false;  // a failed computation told, none has worked since
    // A count was changed since the window opened: until then the factor shown is the served
    // field's own value.
    bool countsEdited_ = false;
};

}  // namespace kv::evaluation
