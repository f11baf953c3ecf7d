#pragma once
// SNHelp, the effective structural number from deflection testing (SNeff = 0.0045 D Ep^(1/3)),
// and the routine that shows it.
//
// The caller (the AC overlay of AC pavement screen) stores the project value FieldName, shows
// the window by name "SNHelp" and sets its hidden text box "FieldName" to the variable that
// receives the result ("NDTEFFSN"). At its close the window enters the SNeff it shows into that
// variable, which keeps it with every digit computed, whatever units it was shown in.
#include <QString>
#include <optional>

#include "screens/screen_form.h"

class QLineEdit;

namespace kv::evaluation {

inline constexpr const char* kSNHelpWindow = "SNHelp";

// The effective structural number of a total thickness D (in) and modulus Ep (psi); 0 when
// either is not positive.
double EffectiveStructuralNumber(double thickness, double modulus);

// Shows on the window (its text box NDTEFFSN) SNeff of the stored NDTEFFD and NDTEFFEP2, in the
// units and pattern of NDTEFFSN in the unit system in force, always with two decimals; returns
// the SNeff shown, unrounded.
double CalcNDTEffective(screens::Form& screen);

class SNHelp : public screens::ScreenForm {
    Q_OBJECT
  public:
    SNHelp();
    void formLoad() override;
    void formActivate() override;
    void formUnload(bool& cancel) override;
    void controlGotFocus(QWidget* control) override;
    void controlLostFocus(QWidget* control) override;
    // SNeff shows the one of the inputs stored in the new units, or the served field's value
    // while no input was changed here.
    void unitsSwitched() override;

  private:
    // An input was changed since the window opened: until then the SNeff shown is the served
    // field's own value.
    bool inputsEdited_ = false;
    void leaveModulus(QLineEdit* box);
    // CalcNDTEffective; a failure empties the result, so that no earlier SNeff is handed back,
    // and is told once until a computation works again.
    void recalculate();
    // The box shows the stored modulus again and the entry counts as unchanged: the window is
    // held with the cursor in the box (Form::holdRefusedEntry).
    void showStoredModulus(QLineEdit* box);
    bool staleTold_ = false;
    // The SNeff last computed and shown, every digit: what OK hands back, whatever the store
    // holds by then. None while no result is shown.
    std::optional<double> shownSn_;
};

}  // namespace kv::evaluation
