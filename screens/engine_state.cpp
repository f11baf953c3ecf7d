#include "screens/engine_state.h"

#include <QLineEdit>
#include <QVariant>

#include "calc/dispatch.h"
#include "screens/form.h"

namespace kv::screens {

QPointer<Form> CurrentForm;
int16_t CurrentFieldIndex = 0;
int16_t CurrentHelpFieldIndex = 0;

bool FormBalancedDeF = true;
bool FormBalancedDeR = true;
bool FormBalancedDeS = true;
bool FormBalancedDeS2 = true;
bool FormBalancedOvAA = true;
bool FormBalancedOvAAP = true;
bool FormBalancedOvAFP = true;
bool FormBalancedOvAP = true;
bool FormBalancedOvBP = true;
bool FormBalancedOvUP = true;
bool FormBalancedOvWT = true;

bool InputChangedWarning = false;
bool InputChangedWarning2 = false;

std::unique_ptr<db::Recordset> OutputFieldRecordset;

namespace {

const char* const kFieldIndexProperty = "kvFieldIndex";
const char* const kHelpFieldIndexProperty = "kvHelpFieldIndex";

struct FlagEntry {
    const char* screen;
    int label;
    bool* flag;
};

const FlagEntry kFlags[] = {
    {"DeF", 1, &FormBalancedDeF},     {"DeR", 1, &FormBalancedDeR},
    {"DeS", 1, &FormBalancedDeS},     {"DeS", 2, &FormBalancedDeS2},
    {"OvAA", 1, &FormBalancedOvAA},   {"OvAAP", 1, &FormBalancedOvAAP},
    {"OvAFP", 1, &FormBalancedOvAFP}, {"OvAP", 1, &FormBalancedOvAP},
    {"OvBP", 1, &FormBalancedOvBP},   {"OvUP", 1, &FormBalancedOvUP},
    {"OvWT", 1, &FormBalancedOvWT},
};

// Dim2 of the current screen for the calculations.
class CurrentFormContext : public calc::ScreenContext {
  public:
    std::optional<std::string> CurrentDim2() const override {
        Form* form = CurrentForm.data();
        if (!form) return std::nullopt;
        QLineEdit* dim2 = form->hiddenText("Dim2");
        if (!dim2) return std::nullopt;
        return dim2->text().toStdString();
    }
};

int IntProperty(const Form& form, const char* name) {
    const QVariant v = form.property(name);
    return v.isValid() ? v.toInt() : -1;
}

}  // namespace

bool* FormBalancedFlag(const QString& screenName, int label) {
    for (const FlagEntry& e : kFlags) {
        if (screenName == QLatin1String(e.screen) && e.label == label) return e.flag;
    }
    return nullptr;
}

void ResetEngineState() {
    for (const FlagEntry& e : kFlags) *e.flag = true;
    InputChangedWarning = false;
    InputChangedWarning2 = false;
    CurrentFieldIndex = 0;
    CurrentHelpFieldIndex = 0;
    CurrentForm = nullptr;
    OutputFieldRecordset.reset();
}

void InstallScreenContext() {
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
