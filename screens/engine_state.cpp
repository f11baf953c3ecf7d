/*
 * Holds the screen engine's shared globals and the helpers that reset them, check equation
 * bindings against the project store and record field positions on each window. The calculation
 * layer reaches the current screen only through CurrentFormContext, which InstallScreenContext
 * registers once. That context reads CurrentForm afresh on every call, so it follows whichever
 * form was set last. Per-window positions live as Qt dynamic properties on the Form, next to the
 * global last-position counters.
 */
#include "screens/engine_state.h"

#include <QLineEdit>
#include <QVariant>
#include <map>
#include <type_traits>
#include <variant>

#include "calc/dispatch.h"
#include "screens/form.h"
#include "screens/results_rule.h"
#include "screens/solve_bindings.h"
#include "store/project_files.h"
#include "store/project_store.h"

namespace kv::screens {

// A QPointer becomes null when its form is destroyed, so the context below returns nullopt instead
// of touching a deleted window.
QPointer<Form> CurrentForm;
int16_t CurrentFieldIndex = 0;
int16_t CurrentHelpFieldIndex = 0;

bool InputChangedWarning = false;
bool InputChangedWarning2 = false;

std::unique_ptr<db::Recordset> OutputFieldRecordset;

namespace {

const char* const kFieldIndexProperty = "kvFieldIndex";
const char* const kHelpFieldIndexProperty = "kvHelpFieldIndex";

// Dim2 of the current screen for the calculations.
class CurrentFormContext : public calc::ScreenContext {
  public:
    std::optional<std::string> CurrentDim2() const override {
        Form* form = CurrentForm.data();
        if (!form) return std::nullopt;
        // A screen without a hidden Dim2 box gives nullopt, while an empty box gives an empty
        // string.
        QLineEdit* dim2 = form->hiddenText("Dim2");
        if (!dim2) return std::nullopt;
        return dim2->text().toStdString();
    }
};

int IntProperty(const Form& form, const char* name) {
    const QVariant v = form.property(name);
    // Returns -1 when the property was never set on this window, which keeps it apart from a
    // recorded index of 0.
    return v.isValid() ? v.toInt() : -1;
}

}  // namespace

bool* FormBalancedFlag(const QString& screenName, int label) {
    EquationBinding* binding = FindEquationBinding(screenName, label);
    return binding ? &binding->balanced : nullptr;
}

bool EquationValuesStored(const QString& screenName) {
    const auto stored = [](const char* name) {
        return !store::GetProjectRawRValueAt(name, vb::Null, vb::Null).isNull();
    };
    // Only bindings of the named screen are checked, so a screen with none falls through to true.
    for (const EquationBinding* binding : EquationBindings()) {
        const EquationBinding& b = *binding;
        if (screenName != QLatin1String(b.screen)) continue;
        for (const std::string& name : EquationVariables(b)) {
            if (!stored(name.c_str())) return false;
        }
    }
    return true;
}

void ResetEngineState() {
    for (EquationBinding* b : EquationBindings()) b->balanced = true;
    InputChangedWarning = false;
    InputChangedWarning2 = false;
    CurrentFieldIndex = 0;
    CurrentHelpFieldIndex = 0;
    CurrentForm = nullptr;
    OutputFieldRecordset.reset();
}

void ResetBalancedStateWithEachProject() {
    // Runs on each project replacement. Unlike ResetEngineState, it leaves the field indexes,
    // CurrentForm and OutputFieldRecordset as they are.
    store::OnProjectReplaced("balanced flags", [] {
        for (EquationBinding* b : EquationBindings()) b->balanced = true;
        InputChangedWarning = false;
        InputChangedWarning2 = false;
    });
    KeepResultsWithEachProject();
}

void InstallScreenContext() {
    // The function-local static outlives every call, and the address check skips setting the
    // context again once it is installed.
    static CurrentFormContext context;
    if (&calc::screenContext() != &context) calc::SetScreenContext(&context);
}

int FormFieldIndex(const Form& form) {
    return IntProperty(form, kFieldIndexProperty);
}

void SetFormFieldIndex(Form& form, int index) {
    form.setProperty(kFieldIndexProperty, index);
}

int FormHelpFieldIndex(const Form& form) {
    return IntProperty(form, kHelpFieldIndexProperty);
}

void SetFormHelpFieldIndex(Form& form, int index) {
    form.setProperty(kHelpFieldIndexProperty, index);
}

}  // namespace kv::screens
