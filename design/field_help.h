#pragma once
// Hand-over from the design screens to the windows of other subsystems that they do not own:
// the generic field help and the project window's overlay options.
#include <QString>

namespace kv::screens {
class Form;
}

namespace kv::design {

// Opens the field help window for the field at CurrentFieldIndex of the screen.
void OpenFieldHelp(screens::Form& form);

// Names the project variable into which a calculator stores its result (the screen engine's
// HelpTargetVariable).
void SetHelpTarget(const QString& variable);

}  // namespace kv::design
