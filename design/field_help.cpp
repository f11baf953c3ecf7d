/*
 * Forwards the design screens' help requests to the screen engine: a calculator's target variable,
 * and the field help window.
 */
#include "design/field_help.h"

#include "screens/form.h"
#include "screens/help_state.h"
#include "screens/help_windows.h"
#include "screens/window_registry.h"

namespace kv::design {

void SetHelpTarget(const QString& variable) {
    screens::HelpTargetVariable = vb::Variant(variable.toStdString());
}

void OpenFieldHelp(screens::Form& form) {
    screens::ShowFieldHelp(form);
}

}  // namespace kv::design
