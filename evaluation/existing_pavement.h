#pragma once
// The existing pavement screens: the existing rigid (ExR) and composite (ExC) pavement, the
// existing flexible pavement with its layer grid (ExF), and the effective structural number by
// condition survey (SNCHELP), which edits the same layer rows as ExF.
#include <QString>
#include <optional>

#include "screens/screen_form.h"

class QLineEdit;

namespace kv::screens {
class Grid;
}

namespace kv::evaluation {

inline constexpr const char* kExistingRigidWindow = "ExR";
inline constexpr const char* kExistingCompositeWindow = "ExC";
inline constexpr const char* kExistingFlexibleWindow = "ExF";
inline constexpr const char* kConditionSurveyWindow = "SNCHELP";

// The elastic modulus a help press proposes for an empty EXISTEC: 6750 x the modulus of rupture
// as shown; nothing when that shows no positive number.
std::optional<double> ProposedElasticModulus(const QString& modulusOfRuptureText);

// ExR and ExC: the existing slab (ExC with the AC layer over it). No outputs; the help button
// opens the k-value calculator for EXISTK and proposes EXISTEC; closing updates the overlay
// launchers of the project window.
class ExistingSlabScreen : public screens::ScreenForm {
    Q_OBJECT
  public:
    explicit ExistingSlabScreen(bool composite);
    void formLoad() override;
    void formUnload(bool& cancel) override;

  protected:
    void helpClicked() override;

  private:
    void openKValueHelp();
    bool composite_;
};

// ExF: the layer grid (material, thickness, drainage coefficient, layer coefficient and each
// layer's structural number), their sum, the existing subgrade modulus and Ep.
class ExistingFlexibleScreen : public screens::ScreenForm {
    Q_OBJECT
  public:
    ExistingFlexibleScreen();
    void formLoad() override;
    void formActivate() override;
    void formUnload(bool& cancel) override;
    screens::Grid* grid() const { return grid_; }

  protected:
    void helpClicked() override;

  private:
    screens::Grid* grid_ = nullptr;
};

// SNCHELP: the same layers; a material chosen from the list presets its layer coefficient. The
// total shown is the one the rows give whenever the window is shown. OK, the close box and Esc
// hand it to the variable the opener named when the window opened (the project value FieldName
// as it loads, or the hidden FieldName the opener sets), only when it differs from that
// variable's value and the grid holds a layer; a hand-back leaves the opener in the warning
// state.
class ConditionSurveyHelp : public screens::ScreenForm {
    Q_OBJECT
  public:
    ConditionSurveyHelp();
    // The window has no input box: a box's text loaded from the store selects no field.
    void controlChanged(QWidget*) override {}
    void formLoad() override;
    void formActivate() override;
    void formUnload(bool& cancel) override;
    // The grid writes its own cells: leaving it stores nothing more.
    void controlLostFocus(QWidget*) override {}
    screens::Grid* grid() const { return grid_; }

  protected:
    void helpClicked() override;
    // Notes the user's first choice of a cell: a click into the grid or a key moving in it.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    screens::Grid* grid_ = nullptr;
    // A cell was chosen: clicked, moved to by a key or made current; the cursor the grid puts
    // on its first cell as it takes the focus (autoCursor_ while it comes) is no choice.
    bool cellChosen_ = false;
    bool autoCursor_ = false;
    bool stale_ = false;      // the layers could not be computed again as the window was activated
    bool handsBack_ = false;  // the OK button is closing the window
    bool layersEdited_ = false;  // a layer was written or deleted here since the window opened
    // The served field's value as the field shows it; "" when no field is served.
    QString servedValue() const;
    void showServedValue();
};

}  // namespace kv::evaluation
