#pragma once
// The help calculators of the new pavement design: composite k-value (H_K), soil resilient
// modulus (H_SRM), the data-built help screens (H_SN, H_SRMII), the layer thickness
// determination (LayDet) and the layer coefficient chart (H_LDLayerCoef). Each is opened by its
// window name through the window registry, writes its value into the caller's variable when it
// closes, sets the caller's warning state by its change rule and activates the caller again.
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <optional>
#include <string>

#include "screens/coefficient_box.h"
#include "screens/screen_form.h"

class QChartView;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv::screens {
class Grid;
}

namespace kv::design {

// Window names.
inline constexpr const char* kKValueWindow = "H_K";
inline constexpr const char* kSoilModulusWindow = "H_SRM";
inline constexpr const char* kStructuralNumberWindow = "H_SN";
inline constexpr const char* kSecondLevelWindow = "H_SRMII";
inline constexpr const char* kLayerThicknessWindow = "LayDet";
inline constexpr const char* kLayerCoefWindow = "H_LDLayerCoef";

// Registers the calculators with the window registry and starts following window activation
// (a calculator learns its caller from the window active before it). Registering again is
// harmless.
void RegisterHelpCalculators();

// The window that was active before the current one (nullptr when none or closed).
screens::Form* PreviousActiveForm();

// Applies the calculator's change rule for a hand-back (differs: the caller's value changed) to
// the carried warnings and writes the project value FieldChanged.
void ApplyHandBackRule(const std::string& calculator, const std::string& caller,
                       const std::string& target, bool differs);

// The composite k-value calculator.
class KValueHelp : public screens::ScreenForm {
    Q_OBJECT
  public:
    KValueHelp();
    void formLoad() override;
    void formActivate() override;
    void formUnload(bool& cancel) override;
    void controlChanged(QWidget* control) override;
    void controlGotFocus(QWidget* control) override;
    void controlLostFocus(QWidget* control) override;
    // K shows the k computed before the switch in the new units, never a k computed again.
    void unitsSwitched() override;

    // Recomputes K from the five inputs once one of them was changed here; until then K shows
    // the served field's own value. Inputs stored as they were at the last computation give
    // the k computed then, shown in the units in force.
    void calcCompositeK();
    // Range test and formatting of the result box (bounds and format of the variable K).
    void initKValueHelp();

  protected:
    void helpClicked() override;

  private:
    // The captions and the table of moduli that name units, in the unit system in force.
    void showUnitTexts();
    // The served field's value as the field shows it.
    QString targetText() const;
    // The input's number as k is computed from it, in the units shown (englishUnit: its English
    // unit, nullptr for none): the stored value unrounded, never the box's rounded figure nor a
    // text typed and not yet checked; "" for an empty input.
    std::string inputText(const char* name, const char* englishUnit) const;
    // The k computed last as K shows it in the unit system in force; "" without one.
    QString heldKText() const;
    // While K shows the k computed last: that k in pci exactly, so that the field keeps the
    // number computed, whatever units it was shown in. nullopt otherwise (no k, or a k outside
    // the range of K, which the box's own bound replaces).
    std::optional<double> computedK() const;
    bool inputsEdited_ = false;  // an input was changed since the window opened
    // The last computation: its inputs and its k in pci, every digit; no k when the inputs give
    // none or nothing was computed yet.
    QString kInputs_;
    std::optional<double> kPci_;
    // The input that took the cursor last and its text then.
    QPointer<QLineEdit> focusedInput_;
    QString inputAtFocus_;
    QLabel* baseCaption_ = nullptr;  // the base thickness's caption, which names its unit
    QLabel* depthNote_ = nullptr;    // the note beside the depth to a rigid foundation
};

// The soil resilient modulus calculator.
struct SoilModulusTexts;

class SoilModulusHelp : public screens::ScreenForm {
    Q_OBJECT
  public:
    SoilModulusHelp();
    void formLoad() override;
    void formActivate() override;
    void formUnload(bool& cancel) override;
    void controlGotFocus(QWidget* control) override;
    void controlLostFocus(QWidget* control) override;
    // V shows again the modulus it showed before the switch, in the new units.
    void unitsSwitched() override;

    // Recomputes OCBR, ORVAL and V from CBR and RVAL and stores them; after the overflow message
    // all three are empty, so that no modulus of earlier inputs is shown or handed back.
    void calcMRFromCBRRValue();
    // The screen that handed the calculator its target ("" when unknown).
    QString caller() const { return callerName_; }
    // The captions that name a unit name the one the unit captions show now, and the window
    // takes the room they need.
    void showUnitCaptions();

  private:
    void newHandover();
    // The variable the modulus goes to.
    QString targetName() const;
    // V shows the value of the variable the modulus goes to.
    void showServedValue();
    // Shows and stores the three moduli; an empty text empties its value.
    void showOutputs(const SoilModulusTexts& texts);
    QPointer<screens::Form> caller_;
    QString callerName_;
    bool resultReady_ = false;         // V was computed since the hand-over
    std::optional<double> resultPsi_;  // the modulus computed last in psi, every digit
    bool failed_ = false;              // the last computation since the hand-over failed
    QString inputAtFocus_;             // the CBR or R-value box's text when it took the focus
    QLabel* rValueCaption_ = nullptr;  // "Resilient Modulus, psi:"
    QLabel* rValueUnit_ = nullptr;     // the unit caption of ORVAL
};

// H_SN and H_SRMII: one project variable with its description, help text, value and units.
class DataHelpScreen : public screens::ScreenForm {
    Q_OBJECT
  public:
    // secondLevel: H_SRMII (records FieldName2 / FormName2, no change rule); else H_SN.
    explicit DataHelpScreen(bool secondLevel);
    void formLoad() override;
    void formActivate() override;
    void formUnload(bool& cancel) override;
    void controlGotFocus(QWidget* control) override;
    // The value box stores nothing itself: its text goes to the field's own entry at unload.
    void controlLostFocus(QWidget* control) override;
    // A typed value goes into the field before a command acts, as closing would send it then.
    void takeTypedEntry() override;
    // The value is shown again from the store, and closing with it hands nothing back.
    void unitsSwitched() override;

    QLineEdit* textBox() const { return textBox_; }
    QLabel* label(const QString& name) const;
    // Fills the window for the variable (InitHelpScreenLabels / InitHelpScreenLabels2).
    void fill(const QString& variable);

  private:
    bool secondLevel_;
    QLineEdit* textBox_ = nullptr;
    QPointer<screens::Form> caller_;
    // The caller's window name, so that a value typed here reaches its field after the caller
    // was closed.
    QString callerWindow_;
    // What the value box showed when it was last filled: closing with it hands nothing back.
    QString filledText_;
};

// Fills H_SN (InitHelpScreenLabels) or H_SRMII (InitHelpScreenLabels2) for a variable. For
// H_SRMII a closed window is loaded, filled and shown; an open one is refilled where it stands.
void InitHelpScreenLabels(DataHelpScreen& form, const QString& variable);
void InitHelpScreenLabels2(const QString& variable);

// The layer thickness determination.
class LayerThicknessScreen : public screens::ScreenForm {
    Q_OBJECT
  public:
    LayerThicknessScreen();
    void formLoad() override;
    void formActivate() override;
    void formUnload(bool& cancel) override;
    void controlChanged(QWidget* control) override;
    void mousePressEvent(QMouseEvent* event) override;

    screens::Grid* grid() const { return grid_; }
    // The structure check shown in Res.
    void checkStructure();
    QString caller() const { return callerName_; }

  protected:
    void helpClicked() override;

  private:
    void presetCoefficient(long row, const QString& material);
    // A layer was changed since the window opened: until then there is no structural number of
    // its own to hand back.
    bool layersEdited_ = false;
    // Column widths (2800 twips for the material, 1000 for the others, wider where a word of
    // the caption needs it), wrapped headings and room for all six rows.
    void layOutColumns();
    screens::Grid* grid_ = nullptr;
    QLineEdit* res_ = nullptr;
    QPointer<screens::Form> caller_;
    QString callerName_;
};

// The layer coefficient chart.
class LayerCoefChart : public screens::Form {
    Q_OBJECT
  public:
    LayerCoefChart();
    void formLoad() override;
    void formActivate() override;
    void formUnload(bool& cancel) override;
    void controlChanged(QWidget* control) override;
    void controlGotFocus(QWidget* control) override;
    void controlLostFocus(QWidget* control) override;
    void formKeyPress(int& keyAscii) override;
    // A typed value goes into the cell before a command acts, as closing would send it then.
    void takeTypedEntry() override;

    QLineEdit* textBox() const { return textBox_; }
    QChartView* chartView() const { return chart_; }
    QLabel* label(const QString& name) const;

  private:
    QLineEdit* textBox_ = nullptr;
    QChartView* chart_ = nullptr;
    std::optional<screens::CoefficientBox> box_;
};

// ShowFieldHelpGrid for the chart: the caller's SolveForField, its name, the row and column, the
// labels from table Variable and the row's value in the variable's format.
void ShowLayerCoefHelp(screens::Form& caller, LayerCoefChart& help, long row, int column);

}  // namespace kv::design
